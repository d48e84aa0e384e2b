#include "timing/AresImport.h"

#include "platform/AnsiText.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/PlainText.h"
#include "shell/Globals.h"
#include "shell/SwimTimes.h"
#include "shell/deOrvex.h"

#include <QFileInfo>

namespace {

constexpr int kColumns = 10;

// The eight characters of a column from its 1-based position, cut before the text rule runs.
QString column(const QString& line, int c)
{
    return PlainText::clean(line.mid(10 + 12 * (c - 1), 8));
}

// A heading's words under a column are no time: a time holds digits 0-9, "." and ":" only (other
// scripts' digits are no time the program can store).
bool looksLikeTime(const QString& text)
{
    QString digits = text;
    digits.remove(u'.');
    digits.remove(u':');
    return Numbers::isDigits(digits, int(digits.size()));
}

// Digits of another script or superscript ones: a time the program cannot store, not a heading's
// word.
bool otherDigits(const QString& text)
{
    for (QChar ch : text)
        if (ch.isNumber() && !Numbers::isDigits(QString(ch), 1))
            return true;
    return false;
}

QChar at(const QString& line, int position)
{
    return position <= line.size() ? line[position - 1] : QChar();
}

} // namespace

AresFile readAresFile(const QStringList& lines, int laneCount)
{
    AresFile f;
    if (lines.size() < 7)
        return f;
    const QString& start = lines[5];
    if (start.startsWith(QLatin1String("Started")))
        f.timeStamp = start.mid(14, 8);
    else if (start.startsWith(QLatin1String("Partiti")))
        f.timeStamp = start.mid(13, 8);
    // A start with no time would gather times that no start lists.
    if (f.timeStamp.trimmed().isEmpty()) {
        f.timeStamp.clear();
        return f;
    }
    f.hasStart = true;
    const bool upward = at(lines[6], 31) == u'2';
    const int lanes = qBound(0, laneCount, kColumns);
    int length = 1;
    for (int i = 7; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (at(line, 6) != u':')
            continue;
        bool any = false;
        for (int c = 1; c <= lanes; ++c) {
            const QString text = column(line, c).trimmed();
            if (otherDigits(text)) {
                f.refusal = QStringLiteral("Tempo [ ") + text + QStringLiteral(" ]  non corretto alla riga ") +
                            QString::number(i + 1);
                f.touches.clear();
                return f;
            }
            if (text.isEmpty() || at(line, 14 + 12 * (c - 1)) == u'-' || !looksLikeTime(text))
                continue;
            f.touches.append({normalizzaTempo(text), upward ? c : lanes - c + 1, length});
            any = true;
        }
        if (any)
            ++length;
    }
    return f;
}

AresImportResult importAres(const QString& path)
{
    return importAres(path, deOrvex::Manifestazione(), numeroCorsie);
}

AresImportResult importAres(const QString& path, Connection& c, int laneCount)
{
    AresImportResult r;
    const QString file = Paths::resolve(path);
    AnsiText::ReadResult read;
    if (QFileInfo(file).isFile())
        read = AnsiText::readLines(file);
    if (!read.ok) {
        r.message = QStringLiteral("Impossibile aprire il file ") + path;
        return r;
    }
    // Control bytes would shift the columns, and a time would be read from the wrong lane.
    if (!AnsiText::textLines(&read.lines)) {
        r.message = AnsiText::notTextMessage(path);
        return r;
    }
    const AresFile ares = readAresFile(read.lines, laneCount);
    if (!ares.refusal.isEmpty()) {
        r.message = QStringLiteral("Il file ") + path + QStringLiteral(": ") + ares.refusal;
        return r;
    }
    if (!ares.hasStart) {
        r.message = QStringLiteral("Il file ") + path + QStringLiteral(" non contiene una partenza ARES");
        return r;
    }
    QString error;
    if (!TimingRecords::recordStart(c, ares.timeStamp, ares.touches, &error)) {
        r.message = QStringLiteral("Tempi del file ") + path + QStringLiteral(" non registrati: ") + error;
        return r;
    }
    r.ok = true;
    r.timeStamp = ares.timeStamp;
    return r;
}
