// The timing console's line as its window reads it: each line up to a CR cut into its pieces (noise
// in front, messages, forms that do not read), what each message reads as, and the touch stored
// from a time. Nothing is undefined, the pieces hold the line's every character in order, every
// start's or time's form is read or told, every reading keeps its form, and a stored touch reads
// back as it was read.

#include "platform/Database.h"
#include "support/FuzzMeet.h"
#include "timing/MasterProtocol.h"
#include "timing/TimingRecords.h"

#include <QRegularExpression>
#include <QVector>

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

void checkTouch(Connection& meet, const Message& m, const QString& text)
{
    static const QRegularExpression time(QStringLiteral("^[0-9]{2}\\.[0-9]{2}\\.[0-9]{2}$"));
    checkForm(m.tempo, time, "touch time form");
    if (m.vasca < 0 || m.vasca > 255 || m.corsia < 0 || m.corsia * 256 + m.vasca > 99999)
        FuzzMeet::fail("lane or length beyond the number's five digits", text);
    storeAndReadBack(meet, m);
    // What the console would send for this touch reads back as the same touch.
    QString digits = m.tempo;
    digits.remove(u'.');
    const QString sent = QString::fromLatin1(timeMessage(m.corsia, m.vasca, digits).chopped(2));
    const Message back = parse(sent);
    if (back.kind != Kind::Time || back.corsia != m.corsia || back.vasca != m.vasca || back.tempo != m.tempo)
        FuzzMeet::fail("composed touch reads back otherwise", sent);
}

void readOneLine(Connection& meet, const QString& line)
{
    static const QRegularExpression stamp(QStringLiteral("^[0-9]{2}:[0-9]{2}\\.[0-9]{2}$"));
    const QVector<Piece> pieces = MasterProtocol::readLine(line);
    QString joined;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        const qsizetype at = joined.size();
        joined += p.text;
        if (p.text.isEmpty() && line.size() > 0)
            FuzzMeet::fail("empty piece", line);
        const bool form = formAt(line, at);
        switch (p.what) {
        case Piece::What::Noise:
            if (i != 0 || form)
                FuzzMeet::fail("noise that is not the line's front", line);
            for (qsizetype k = 0; k < p.text.size(); ++k)
                if (formAt(line, k))
                    FuzzMeet::fail("a message's form left as noise", line);
            break;
        case Piece::What::Unreadable:
            if (!form || (p.message.kind != Kind::Start && p.message.kind != Kind::Time))
                FuzzMeet::fail("unreadable piece of no start's or time's form", line);
            if (p.text.size() >= kMinimumLength && parse(p.text).kind != Kind::Other)
                FuzzMeet::fail("a whole message told as unreadable", line);
            for (qsizetype k = at + 1; k < at + p.text.size(); ++k)
                if (formAt(line, k) && line.size() - k >= kMinimumLength && parse(line.mid(k)).kind != Kind::Other)
                    FuzzMeet::fail("a message that reads hidden in an unreadable one", line);
            break;
        case Piece::What::Short:
        case Piece::What::Message: {
            const bool whole = p.text.size() >= kMinimumLength;
            if (whole != (p.what == Piece::What::Message))
                FuzzMeet::fail("a piece's length against its kind", line);
            if (!form && (pieces.size() != 1 || p.message.kind != Kind::Other))
                FuzzMeet::fail("a message where no form begins", line);
            if (form) {
                const Message again = parse(p.text);
                if (again.kind != p.message.kind || again.kind == Kind::Other)
                    FuzzMeet::fail("a form read otherwise than it reads", line);
                if (p.what == Piece::What::Short && again.kind != Kind::Reset)
                    FuzzMeet::fail("a start or time dropped as short", line);
            }
            if (p.what != Piece::What::Message)
                break;
            const Message& m = p.message;
            if (m.kind == Kind::Start)
                checkForm(m.timeStamp, stamp, "start time form");
            else if (m.kind == Kind::Time)
                checkTouch(meet, m, p.text);
            break;
        }
        }
    }
    if (joined != line)
        FuzzMeet::fail("the pieces do not make the line", line);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzMeet::setUp();
    Connection& meet = FuzzMeet::meet();
    // Bytes as characters one for one, the line noise among them.
    const QString input = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QString& line : input.split(u'\r'))
        readOneLine(meet, line);
    // The records grow with every touch: start the next input from none.
    if (!TimingRecords::deleteAll(meet))
        FuzzMeet::fail("timing records not emptied");
    return 0;
}
