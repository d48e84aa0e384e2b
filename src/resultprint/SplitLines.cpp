#include "resultprint/SplitLines.h"

#include "platform/Document.h"
#include "shell/SwimTimes.h"

namespace {

QString blanks(int n)
{
    return QString(qMax(0, n), QLatin1Char(' '));
}

QString fixed(const QString& s, int width)
{
    return s.left(width).leftJustified(width, QLatin1Char(' '));
}

void type(Document& d, double size, const QString& text)
{
    d.setFontSize(size);
    d.typeText(text);
}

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

// The three-slot column of the short distances: 30 characters at 7 points, then 9 points.
void typeShortColumn(Document& d, const IndividualLine& l)
{
    type(d, 7, l.slot[0] + QLatin1Char(' ') + l.slot[1] + QLatin1Char(' ') + l.slot[2] + blanks(4));
    d.setFontSize(9);
}

void typeShortOrBlank(Document& d, const IndividualLine& l)
{
    if (l.options.passaggi) {
        typeShortColumn(d, l);
    } else {
        type(d, 7, blanks(8));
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
        type(d, 9, blanks(8) + l.campoTempo);
        return;
    }
    type(d, 9, blanks(lead) + l.campoTempo);
    d.typeParagraph();
    for (int from = 0; from < 14; from += 4) {
        type(d, 9, blanks(46));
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
    QString lap = blanks(9);
    QString first = split(l.row, 1);
    QString finish = l.row.tempo;
    if (l.row.hasTime() && present(first) && present(finish))
        lap = differenzaTempo(first, finish);
    // Split 1 and the second 50 m stand on the line whether split printing is on or not.
    type(d, 7, l.slot[0] + blanks(2));
    d.setItalic(true);
    d.typeText(lap);
    d.setItalic(false);
    type(d, 9, blanks(15) + l.campoTempo);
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
    parts.insert(QStringLiteral("30"), part3000);
    return parts;
}

} // namespace SplitLines
