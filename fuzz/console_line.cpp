// The timing console's line as its window reads it: each line up to a CR, where a message's own
// form begins in it, what the message reads as, and the touch stored from a time. Nothing is
// undefined, every reading keeps its form, and a stored touch reads back as it was read.

#include "platform/Database.h"
#include "support/FuzzMeet.h"
#include "timing/MasterProtocol.h"
#include "timing/TimingRecords.h"

#include <QRegularExpression>

namespace {

using namespace MasterProtocol;

const QString kStart = QStringLiteral("00:00.00");

void checkForm(const QString& text, const QRegularExpression& form, const char* what)
{
    if (!form.match(text).hasMatch())
        FuzzMeet::fail(what, text);
}

// The touch is stored as the window stores it and must come back unchanged.
void storeAndReadBack(Connection& meet, const Message& m)
{
    QString error;
    if (!TimingRecords::addTime(meet, kStart, {m.tempo, m.corsia, m.vasca}, &error))
        FuzzMeet::fail("touch not stored", error);
    const QString stored =
        meet.scalar(QStringLiteral("SELECT Tempo || '|' || Corsia || '|' || Vasca FROM Crono ORDER BY ID DESC LIMIT 1"))
            .toString();
    const QString read = m.tempo + u'|' + QString::number(m.corsia) + u'|' + QString::number(m.vasca);
    if (stored != read)
        FuzzMeet::fail("stored touch differs", stored + QStringLiteral(" / ") + read);
}

void readLine(Connection& meet, const QString& line)
{
    static const QRegularExpression stamp(QStringLiteral("^[0-9]{2}:[0-9]{2}\\.[0-9]{2}$"));
    static const QRegularExpression time(QStringLiteral("^[0-9]{2}\\.[0-9]{2}\\.[0-9]{2}$"));
    const qsizetype start = formStart(line);
    const QString message = start > 0 ? line.mid(start) : line;
    if (start >= 0 && (message.size() < kMinimumLength || message.size() > kMaximumLength || message[3] != u' '))
        FuzzMeet::fail("message form found where none begins", line);
    const Message m = parse(message);
    if (start >= 0 && m.kind == Kind::Other)
        FuzzMeet::fail("message form of no message", line);
    switch (m.kind) {
    case Kind::Start:
        checkForm(m.timeStamp, stamp, "start time form");
        break;
    case Kind::Time: {
        checkForm(m.tempo, time, "touch time form");
        if (m.vasca < 0 || m.vasca > 256)
            FuzzMeet::fail("length out of its lane", message);
        storeAndReadBack(meet, m);
        // What the console would send for this touch reads back as the same touch.
        if (m.corsia >= 0 && m.vasca < 256 && qint64(m.corsia) * 256 + m.vasca < 100000) {
            QString digits = m.tempo;
            digits.remove(u'.');
            const QString sent = QString::fromLatin1(timeMessage(m.corsia, m.vasca, digits).chopped(2));
            const Message back = parse(sent);
            if (back.kind != Kind::Time || back.corsia != m.corsia || back.vasca != m.vasca || back.tempo != m.tempo)
                FuzzMeet::fail("composed touch reads back otherwise", sent);
        }
        break;
    }
    case Kind::Reset:
    case Kind::Other:
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzMeet::setUp();
    Connection& meet = FuzzMeet::meet();
    // Bytes as characters one for one, the line noise among them.
    const QString input = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QString& line : input.split(u'\r'))
        readLine(meet, line);
    // The records grow with every touch: start the next input from none.
    if (!TimingRecords::deleteAll(meet))
        FuzzMeet::fail("timing records not emptied");
    return 0;
}
