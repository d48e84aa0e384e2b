#include "resultprint/SplitLines.h"

#include "platform/Columns.h"
#include "platform/Document.h"
#include "shell/SwimTimes.h"

#include <QStringList>

namespace {

using Columns::blanks;
using Columns::fixed;

// Split k (1-based) as stored; "" when empty or missing.
QString split(const ResultRow& row, int k)
{
    const QVariant& v = row.passaggio[k - 1];
    return v.isNull() ? QString() : v.toString();
}

bool present(const QString& s)
{
    return s > QString();
}

// Slot `slot` (1-based) from split k through formattaTempo, when the split is present.
void fillFormatted(IndividualLine& l, int slot, int k)
{
    const QString s = split(l.row, k);
    if (present(s))
        l.slot[slot - 1] = fixed(formattaTempo(s), 8);
}

// The lap from split j to split k, when both are present; nine blanks otherwise. The stored
// texts are passed as copies, so the entry keeps them as they are.
QString lap(const ResultRow& row, int j, int k)
{
    QString from = split(row, j);
    QString to = split(row, k);
    return present(from) && present(to) ? differenzaTempo(from, to) : blanks(9);
}

// The lap from split j to the finish, when the swimmer has a time and both are present.
QString lapToFinish(const ResultRow& row, int j)
{
    QString from = split(row, j);
    QString finish = row.tempo;
    return row.hasTime() && present(from) && present(finish) ? differenzaTempo(from, finish) : blanks(9);
}

// The laps of the 200 m to 1500 m, in column order: split 1 to 2, then every even split e starts
// a 50-m lap (to e+1) and a 100-m lap (to e+2); the last even split's 100-m lap runs to the finish.
QStringList longLaps(const ResultRow& row, int lastEven)
{
    QStringList laps{lap(row, 1, 2)};
    for (int e = 2; e <= lastEven; e += 2) {
        laps << lap(row, e, e + 1);
        laps << (e < lastEven ? lap(row, e, e + 2) : lapToFinish(row, e));
    }
    return laps;
}

QString joined(const QStringList& laps, int from, int count)
{
    return laps.mid(from, count).join(QString());
}

QString withoutLeadingBlanks(const QString& s)
{
    int i = 0;
    while (i < s.size() && s.at(i) == QLatin1Char(' '))
        ++i;
    return s.mid(i);
}

void typeItalicLaps(Document& d, const QString& text)
{
    d.setFontSize(7);
    d.setItalic(true);
    d.typeText(text);
    d.setItalic(false);
}

// The start of a long distance's second line: the club, which the athlete's line leaves out.
void typeClub(Document& d, const IndividualLine& l, const QString& after)
{
    d.typeText(9, blanks(5));
    d.typeText(8, l.campoSocieta + after);
}

// The disqualified swimmer's time in brackets, upright, after `lead` blanks.
void typeSqual(Document& d, const ResultRow& row, int lead)
{
    if (ResultLists::stampaTempoSqual(row))
        d.typeText(7, blanks(lead) + QLatin1Char('(') + row.temposqual.toString() + QLatin1Char(')'));
}

// The three-slot column of the short distances: 30 characters at 7 points, then 9 points.
void typeShortColumn(Document& d, const IndividualLine& l)
{
    d.typeText(7, l.slot[0] + QLatin1Char(' ') + l.slot[1] + QLatin1Char(' ') + l.slot[2] + blanks(4));
    d.setFontSize(9);
}

void typeShortOrBlank(Document& d, const IndividualLine& l)
{
    if (l.options.passaggi) {
        typeShortColumn(d, l);
    } else {
        d.typeText(7, blanks(8));
        d.setFontSize(9);
    }
}

// The 5000 m and 3000 m rows: the time on the athlete's line after `lead` blanks, then
// fourteen slots from every second split on four lines below it.
void typeHundredsRows(Document& d, IndividualLine& l, int lead)
{
    for (int k = 1; k <= 14; ++k)
        fillFormatted(l, k, 2 * k);
    if (!l.options.passaggi) {
        d.typeText(9, blanks(8) + l.campoTempo);
        return;
    }
    d.typeText(9, blanks(lead) + l.campoTempo);
    d.typeParagraph();
    for (int from = 0; from < 14; from += 4) {
        d.typeText(9, blanks(46));
        d.setFontSize(7);
        d.typeText(l.slot[from]);
        for (int k = from + 1; k < qMin(from + 4, 14); ++k)
            d.typeText(QLatin1Char(' ') + l.slot[k]);
        d.typeParagraph();
    }
}

void part25(Document& d, IndividualLine& l)
{
    fillFormatted(l, 1, 1);
    typeShortOrBlank(d, l);
    d.typeText(l.campoTempo);
}

void partPD(Document& d, IndividualLine& l)
{
    // The blank column is typed whether split printing is on or not.
    typeShortColumn(d, l);
    d.typeText(l.campoTempo);
}

void part50(Document& d, IndividualLine& l)
{
    if (l.row.gara == QLatin1String("SL5000")) {
        typeHundredsRows(d, l, 40);
        return;
    }
    // The 50 m split prints as stored.
    const QString s = split(l.row, 1);
    if (present(s))
        l.slot[0] = fixed(s, 8);
    typeShortOrBlank(d, l);
    d.typeText(blanks(6) + l.campoTempo);
}

void part100(Document& d, IndividualLine& l)
{
    fillFormatted(l, 1, 1);
    // Split 1 and the second 50 m stand on the line whether split printing is on or not.
    d.typeText(7, l.slot[0] + blanks(2));
    typeItalicLaps(d, lapToFinish(l.row, 1));
    d.typeText(9, blanks(15) + l.campoTempo);
}

void partSpecial(Document& d, IndividualLine& l)
{
    fillFormatted(l, 1, 1);
    fillFormatted(l, 2, 2);
    typeShortOrBlank(d, l);
    d.typeText(l.campoTempo);
}

void part3000(Document& d, IndividualLine& l)
{
    typeHundredsRows(d, l, 30);
}

// The long distances type their own time, points and disqualified time, and put the club at the
// start of a second line; the list's row end adds only its new line.

void part200(Document& d, IndividualLine& l)
{
    for (int k = 1; k <= 3; ++k)
        fillFormatted(l, k, k);
    const QStringList laps = longLaps(l.row, 2);
    typeShortOrBlank(d, l);
    d.typeText(blanks(32) + l.campoTempo);
    ResultLists::typePunti(d, l.row, l.options);
    d.typeParagraph();
    // The club line is typed with split printing off too.
    typeClub(d, l, QString());
    if (l.options.passaggi)
        typeItalicLaps(d, blanks(11) + laps[0] + laps[1] + blanks(2) + laps[2]);
    typeSqual(d, l.row, 36);
    d.typeParagraph();
}

void part400(Document& d, IndividualLine& l)
{
    for (int k = 1; k <= 7; ++k)
        fillFormatted(l, k, k);
    const QStringList laps = longLaps(l.row, 6);
    if (!l.options.passaggi) {
        // One line at the year's size: no club, no disqualified time.
        d.typeText(7, blanks(9) + l.campoTempo);
        ResultLists::typePunti(d, l.row, l.options);
        return;
    }
    QString line1 = blanks(2) + l.slot[0];
    for (int k = 1; k < 7; ++k)
        line1 += QLatin1Char(' ') + l.slot[k];
    d.typeText(7, line1);
    d.typeText(9, blanks(8) + l.campoTempo);
    ResultLists::typePunti(d, l.row, l.options);
    d.typeParagraph();
    typeClub(d, l, QString());
    typeItalicLaps(d, blanks(13) + joined(laps, 0, 6) + blanks(1) + laps[6]);
    typeSqual(d, l.row, 2);
    d.typeParagraph();
}

// Slots `first` to `last` on a line of their own, below the athlete's line.
void typeSlotLine(Document& d, const IndividualLine& l, int first, int last)
{
    d.typeText(9, blanks(5));
    d.typeText(8, blanks(29));
    d.setFontSize(7);
    for (int k = first; k <= last; ++k)
        d.typeText(QLatin1Char(' ') + l.slot[k - 1]);
}

// `count` laps from `from` in italics, below a line of slots.
void typeLapLine(Document& d, const QStringList& laps, int from, int count)
{
    d.typeText(9, blanks(5));
    d.typeText(8, blanks(21));
    typeItalicLaps(d, blanks(10) + joined(laps, from, count));
}

// The 800 m and 1500 m start alike: slots 1-8 and the time, then the club with the laps below
// them and a little space after that line.
void typeFirstTwoLines(Document& d, const IndividualLine& l, const QStringList& laps)
{
    d.typeText(7, blanks(2) + withoutLeadingBlanks(l.slot[0]));
    for (int k = 1; k < 8; ++k)
        d.typeText(QLatin1Char(' ') + l.slot[k]);
    d.typeText(9, QLatin1Char(' ') + l.campoTempo);
    ResultLists::typePunti(d, l.row, l.options);
    d.typeParagraph();
    typeClub(d, l, QStringLiteral(" "));
    typeItalicLaps(d, blanks(10) + joined(laps, 0, 7));
    d.setSpaceAfter(3);
    typeSqual(d, l.row, 2);
    d.typeParagraph();
    d.setSpaceAfter(0);
}

// One line at 9 points after 8 blanks, with the points: split printing off.
void typeTimeOnly(Document& d, const IndividualLine& l)
{
    d.typeText(9, blanks(8) + l.campoTempo);
    ResultLists::typePunti(d, l.row, l.options);
}

void part800(Document& d, IndividualLine& l)
{
    for (int k = 1; k <= 16; ++k)
        fillFormatted(l, k, k);
    const QStringList laps = longLaps(l.row, 14);
    if (!l.options.passaggi) {
        // No new line of its own: the athletes follow one another without an empty line.
        typeTimeOnly(d, l);
        return;
    }
    typeFirstTwoLines(d, l, laps);
    typeSlotLine(d, l, 9, 16);
    d.typeParagraph();
    typeLapLine(d, laps, 7, 8);
    d.typeParagraph();
}

void part1500(Document& d, IndividualLine& l)
{
    // Slot 30 is as long as its split prints, and empty without one.
    l.slot[29] = QString();
    for (int k = 1; k <= 29; ++k)
        fillFormatted(l, k, k);
    const QString s30 = split(l.row, 30);
    if (present(s30))
        l.slot[29] = formattaTempo(s30);
    const QStringList laps = longLaps(l.row, 28);
    if (!l.options.passaggi) {
        typeTimeOnly(d, l);
        d.typeParagraph();
        return;
    }
    typeFirstTwoLines(d, l, laps);
    for (int line = 0; line < 2; ++line) {
        typeSlotLine(d, l, 9 + 8 * line, 16 + 8 * line);
        d.typeParagraph();
        typeLapLine(d, laps, 7 + 8 * line, 8);
        d.setSpaceAfter(3);
        d.typeParagraph();
        d.setSpaceAfter(0);
    }
    typeSlotLine(d, l, 25, 29);
    d.typeText(QLatin1Char(' ') + l.slot[29]);
    d.typeParagraph();
    typeLapLine(d, laps, 23, 6);
    d.typeParagraph();
}

} // namespace

namespace SplitLines {

QHash<QString, DistancePart> distanceParts()
{
    QHash<QString, DistancePart> parts;
    parts.insert(QStringLiteral("25"), part25);
    for (const char* pd : {"1", "2", "3", "4", "5"})
        parts.insert(QLatin1String(pd), partPD);
    parts.insert(QStringLiteral("50"), part50);
    parts.insert(QStringLiteral("10"), part100);
    parts.insert(QStringLiteral("ma"), partSpecial);
    parts.insert(QStringLiteral("po"), partSpecial);
    parts.insert(QStringLiteral("20"), part200);
    parts.insert(QStringLiteral("40"), part400);
    parts.insert(QStringLiteral("80"), part800);
    parts.insert(QStringLiteral("15"), part1500);
    parts.insert(QStringLiteral("30"), part3000);
    return parts;
}

} // namespace SplitLines
