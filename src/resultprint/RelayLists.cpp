/*
 * Types relay result lists in two layouts, by event and by heat, handed out by
 * SplitLines::relayPerEvent and relayPerHeat as RelayList functions. Both layouts first read every
 * leg swimmer once with readSwimmers, then walk the rows in the given order, typing one block of
 * lines per team. The layout by event lays the splits out by the relay type in characters 4–5 of
 * gara ("10", "20" or "50"). It uses legValues for each leg's columns and legLaps for the time of
 * legs 2–4. The layout by heat starts a heading at each new heat and puts the time at the end of
 * each leg beside that leg's swimmer. The layout by event also rewrites short splits in the rows
 * it is given, through completeSplits, so they change before the caller stores them.
 */
#include "resultprint/SplitLines.h"

#include "platform/Columns.h"
#include "platform/Database.h"
#include "platform/Document.h"
#include "platform/PlainText.h"
#include "platform/TextCase.h"
#include "shell/ResultRule.h"
#include "shell/SwimTimes.h"

#include <QHash>
#include <QSet>
#include <optional>

// The relay result lists: each team on up to four lines, one per leg swimmer, with the splits
// and leg laps laid out by relay type.

namespace {

using Columns::blanks;
using Columns::fixed;

// One swimmer's printed columns, already padded so the monospaced lines stay aligned.
struct Swimmer
{
    QString name; // surname in capitals, a blank and the first name, 21 characters
    QString year;
    QString fullName; // surname as written, a blank and the first name, 27 characters
};

// The leg swimmers of the list's teams by code, each looked up through the index on the code
// (the first athlete of the file for a code given twice): a list reads its own swimmers, however
// many athletes the meet holds. A leg with no code has no swimmer.
std::optional<QHash<QString, Swimmer>> readSwimmers(Connection& c, const QVector<ResultRow>& rows, QString* error)
{
    // Each distinct non-empty code is queried once, whatever the number of teams or legs that use
    // it.
    QHash<QString, Swimmer> swimmers;
    QSet<QString> asked;
    for (const ResultRow& row : rows)
        for (const QString& code : row.codAtl) {
            if (code.isEmpty() || asked.contains(code))
                continue;
            asked.insert(code);
            const bool ok = c.query(
                QStringLiteral("SELECT Cognome, Nome, Anno FROM Atleti WHERE CodAtl = ? ORDER BY ID LIMIT 1"), {code},
                [&](const QueryRow& r) {
                    const QVariant anno = r.value(2);
                    // A missing or empty year prints as "0".
                    const QString year =
                        anno.isNull() || anno.toString().isEmpty() ? QStringLiteral("0") : anno.toString();
                    const QString cognome = r.text(0), nome = r.text(1);
                    swimmers.insert(code, Swimmer{fixed(fixed(TextCase::capitals(cognome) + QLatin1Char(' ') + nome, 20), 21),
                                                  year, fixed(fixed(cognome + QLatin1Char(' ') + nome, 26), 27)});
                    return false;
                });
            // The first failing query ends the read: nothing is returned, and the error receives
            // the connection's message when a pointer was given.
            if (!ok) {
                if (error)
                    *error = c.lastError();
                return std::nullopt;
            }
        }
    return swimmers;
}

// A code with no swimmer gives blank name columns of the usual widths and year "0", so the line
// keeps its layout.
Swimmer swimmerOf(const QHash<QString, Swimmer>& swimmers, const QString& code)
{
    return swimmers.value(code, Swimmer{blanks(21), QStringLiteral("0"), blanks(27)});
}

// k counts from 1; a null split reads as an empty string.
QString split(const ResultRow& row, int k)
{
    const QVariant& v = row.passaggio[k - 1];
    return v.isNull() ? QString() : v.toString();
}

// True for any non-empty string, since every non-empty QString compares greater than the empty
// one.
bool present(const QString& s)
{
    return s > QString();
}

bool isBlank(const QString& s)
{
    return s.trimmed().isEmpty();
}

// Split k as printed in a 9-character column.
QString printed(const ResultRow& row, int k)
{
    const QString s = split(row, k);
    return present(s) ? fixed(formattaTempo(s), 9) : blanks(9);
}

// Needs a disqualification note and a non-empty disqualified time; only then is the bracketed time
// printed.
bool disqualified(const ResultRow& row)
{
    return ResultRule::isDisqualification(row.note) && !row.temposqual.isNull() && present(row.temposqual.toString());
}

QString bracketedSqual(const ResultRow& row)
{
    return QLatin1Char('(') + row.temposqual.toString() + QLatin1Char(')');
}

// The columns of one leg's lines.
struct LegValues
{
    QString col1 = blanks(9), col2 = blanks(9), lap = blanks(9), col3 = blanks(9), col4 = blanks(9), lap2 = blanks(9);
};

struct Laps
{
    QString leg2 = blanks(9), leg3 = blanks(9), leg4 = blanks(9);
};

// The splits at the ends of legs 1, 2 and 3 of a relay type.
std::array<int, 3> legEnds(const QString& kind)
{
    if (kind == QLatin1String("10"))
        return {2, 4, 6};
    if (kind == QLatin1String("20"))
        return {4, 8, 12};
    return {1, 2, 3};
}

// The laps stay blank unless the team has a time and all three leg ends are present. Leg 2's lap
// runs from the end of leg 1 to the end of leg 2, and leg 4's from the end of leg 3 to the team's
// time. Leg 1 has no lap of its own.
Laps legLaps(const ResultRow& row, const QString& kind)
{
    Laps laps;
    const auto ends = legEnds(kind);
    QString a = split(row, ends[0]), b = split(row, ends[1]), c = split(row, ends[2]);
    if (!row.hasTime() || !present(a) || !present(b) || !present(c))
        return laps;
    QString b2 = b, c2 = c, t = row.tempo;
    laps.leg2 = differenzaTempo(a, b);
    laps.leg3 = differenzaTempo(b2, c);
    laps.leg4 = differenzaTempo(c2, t);
    return laps;
}

// For "10" a leg prints its two splits, 2·leg−1 and 2·leg, so leg 3 takes splits 5 and 6; leg 4's
// second column is the team time, shown only when split 6 exists. For "20" a leg prints four
// splits from 4·(leg−1)+1, so leg 2 takes 5–8, on two lines. For "50" a leg prints only split
// number leg, and leg 4 the team time or the disqualified time. Any other type stays blank.
LegValues legValues(const ResultRow& row, const QString& kind, int leg, const Laps& laps)
{
    LegValues v;
    const QString lap = leg == 2 ? laps.leg2 : leg == 3 ? laps.leg3 : leg == 4 ? laps.leg4 : blanks(9);
    if (kind == QLatin1String("10")) {
        v.col1 = printed(row, 2 * leg - 1);
        if (leg < 4)
            v.col2 = printed(row, 2 * leg);
        else
            v.col2 = row.hasTime() && present(split(row, 6)) ? fixed(formattaTempo(row.tempo), 9) : blanks(9);
        v.lap = lap;
    } else if (kind == QLatin1String("20")) {
        const int first = 4 * (leg - 1) + 1;
        v.col1 = printed(row, first);
        v.col2 = printed(row, first + 1);
        v.col3 = printed(row, first + 2);
        if (leg < 4)
            v.col4 = printed(row, first + 3);
        else
            v.col4 = row.hasTime() && present(split(row, 12)) ? fixed(formattaTempo(row.tempo), 9) : blanks(9);
        v.lap2 = lap;
    } else if (kind == QLatin1String("50")) {
        if (leg < 4) {
            v.col2 = printed(row, leg);
        } else {
            v.col2 = present(split(row, 3)) ? fixed(formattaTempo(row.tempo), 9) : blanks(9);
            if (!row.hasTime())
                v.col2 = row.temposqual.isNull() ? blanks(9) : fixed(row.temposqual.toString(), 9);
        }
        v.lap = lap;
    }
    return v;
}

// The 4 x 100, 4 x 200 and 4 x 50 headings of the split columns.
void typeRelayHeading(Document& d, const QString& kind)
{
    if (kind == QLatin1String("10")) {
        d.typeText(7, blanks(79) + QStringLiteral("50m") + blanks(6) + QStringLiteral("100m"));
    } else if (kind == QLatin1String("20")) {
        d.typeText(7, blanks(80) + QStringLiteral("50m") + blanks(4) + QStringLiteral("100m"));
        d.typeParagraph();
        d.typeText(blanks(79) + QStringLiteral("150m") + blanks(4) + QStringLiteral("200m"));
        d.typeParagraph();
    } else if (kind == QLatin1String("50")) {
        d.typeText(7, blanks(89) + QStringLiteral("50m"));
    }
}

// Splits written with one-digit minutes get their leading zero back.
void completeSplits(ResultRow& row)
{
    for (int k = 0; k < ResultRow::kWritableSplits; ++k) {
        const QString s = row.passaggio[k].isNull() ? QString() : row.passaggio[k].toString();
        if (s.size() == 7)
            row.passaggio[k] = QLatin1Char('0') + s;
    }
}

// The list by heat's split beside each swimmer: the time at the end of that swimmer's own leg,
// as the list by event takes the leg ends, and the team's time beside the last swimmer once the
// third leg's end is timed.
std::array<QString, 4> heatLegSlots(const ResultRow& row)
{
    std::array<QString, 4> beside;
    beside.fill(blanks(8));
    const auto ends = legEnds(row.gara.mid(4, 2));
    for (int l = 0; l < 3; ++l) {
        const QString s = split(row, ends[l]);
        if (present(s))
            beside[l] = fixed(s, 8);
    }
    if (present(split(row, ends[2])))
        beside[3] = fixed(row.tempo, 8);
    return beside;
}

// Five characters up to 99: 7 gives "  7. ", 12 gives " 12. ".
QString testoPosto(int n)
{
    return (n < 10 ? QStringLiteral("  ") : QStringLiteral(" ")) + QString::number(n) + QStringLiteral(". ");
}

bool stampaStaffette(Document& d, Connection& c, const ResultEvent&, QVector<ResultRow>& rows,
                     const ResultPrintOptions& o, const QString&, QString* error)
{
    const auto swimmers = readSwimmers(c, rows, error);
    if (!swimmers)
        return false;
    const bool on = o.passaggiStaf;
    d.typeParagraph();
    // The first row's relay type sets the heading and the layout of every team in the list.
    const QString kind = rows.isEmpty() ? QString() : rows.first().gara.mid(4, 2);
    if (!rows.isEmpty() && on)
        typeRelayHeading(d, kind);
    d.typeParagraph();

    // A placing prints only when the time field differs from the previous row's, while n still
    // counts every team. Times 1:00.00, 1:00.00 and 1:01.00 print "1.", blank and "3.".
    int n = 1;
    QString previous = QStringLiteral("77.77.77");
    for (ResultRow& row : rows) {
        const QString campo = ResultLists::campoTempo(row, o);
        std::array<Swimmer, 4> legs;
        for (int l = 0; l < 4; ++l)
            legs[l] = swimmerOf(*swimmers, row.codAtl[l]);
        const QString placing = row.hasTime() && campo != previous ? testoPosto(n) : blanks(5);
        previous = campo;

        d.typeText(9, placing + fixed(row.societa, 23) + QLatin1Char(' '));
        d.typeText(7, legs[0].year + QLatin1Char(' '));
        d.typeText(9, legs[0].name + QLatin1Char(' '));
        completeSplits(row);
        Laps laps;
        LegValues v;
        // Leg 1 has no lap, so the laps can stay empty until the later legs need them.
        if (on)
            v = legValues(row, kind, 1, laps);
        d.typeText(7, blanks(3));
        d.typeText(10, blanks(1));
        d.typeText(7, on ? v.col1 + QLatin1Char(' ') + v.col2 + blanks(4) + v.lap + QLatin1Char(' ') : blanks(7));
        d.typeText(9, QLatin1Char(' ') + campo + QLatin1Char(' '));
        ResultLists::typePunti(d, row, o);
        // Only type "20" fills col4 for leg 1, so only that type prints a second line for the
        // first swimmer.
        if (on && !isBlank(v.col4)) {
            d.setFontSize(7);
            d.typeParagraph();
            d.typeText(blanks(75) + v.col3 + QLatin1Char(' ') + v.col4);
            if (disqualified(row))
                d.typeText(blanks(16) + bracketedSqual(row));
        }
        d.typeParagraph();
        // A team whose first leg has no swimmer gets only its first line, and no empty line after
        // it.
        if (isBlank(legs[0].name)) {
            ++n;
            continue;
        }
        if (on)
            laps = legLaps(row, kind);
        for (int leg = 2; leg <= 4; ++leg) {
            if (on)
                v = legValues(row, kind, leg, laps);
            d.typeText(9, blanks(29));
            d.typeText(7, legs[leg - 1].year + QLatin1Char(' '));
            d.typeText(9, legs[leg - 1].name + QLatin1Char(' '));
            d.typeText(7, blanks(3));
            d.typeText(10, blanks(1));
            if (leg > 2)
                d.setFontSize(7);
            const QString after = leg == 2 ? QStringLiteral(" ") : QString();
            bool secondLine = false;
            if (on) {
                d.typeText(7, v.col1 + QLatin1Char(' ') + v.col2 + blanks(2) + v.lap + after);
                // In leg 4, col4 can hold the team time alone, so the second line depends on col3
                // instead.
                secondLine = !isBlank(leg == 4 ? v.col3 : v.col4);
                if (secondLine) {
                    d.setFontSize(7);
                    d.typeParagraph();
                    d.typeText(blanks(75) + v.col3 + QLatin1Char(' ') + v.col4 + blanks(2) + v.lap2 + after);
                }
            }
            // With no second line, the disqualified time goes beside leg 2.
            if (leg == 2 && on && !secondLine && disqualified(row))
                d.typeText(blanks(4) + bracketedSqual(row));
            d.typeParagraph();
        }
        // One empty line between teams.
        d.setFontSize(9);
        d.typeParagraph();
        ++n;
    }
    return true;
}

// The row's heat number decides the grouping: each change starts a heading, and numbering starts
// again from 1.
bool stampaStaffetteBatterie(Document& d, Connection& c, const ResultEvent&, QVector<ResultRow>& rows,
                             const ResultPrintOptions& o, const QString& heatWord, QString* error)
{
    const auto swimmers = readSwimmers(c, rows, error);
    if (!swimmers)
        return false;
    d.typeParagraph();
    int n = 1;
    QString previous = QStringLiteral("77.77.77");
    int heat = 0; // teams never seeded stand first, with no heading
    for (const ResultRow& row : rows) {
        const QString campo = ResultLists::campoTempo(row, o);
        std::array<QString, 4> names;
        std::array<QString, 4> legSlots;
        legSlots.fill(blanks(8));
        for (int l = 0; l < 4; ++l)
            names[l] = swimmerOf(*swimmers, row.codAtl[l]).fullName;
        if (o.passaggi && row.hasTime())
            legSlots = heatLegSlots(row);
        const bool firstOfHeat = row.batteria != heat;
        if (firstOfHeat) {
            if (row.batteria > 1)
                d.typeParagraph();
            d.typeText(9, blanks(14));
            d.setUnderline(true);
            d.typeText(QString::number(row.batteria) +
                       (heatWord == QLatin1String("SERIE") ? QStringLiteral("° serie") : QStringLiteral("° batteria")));
            d.setUnderline(false);
            d.typeParagraph();
            d.typeParagraph();
            n = 1;
            previous = QStringLiteral("77.77.77");
        }
        const QString position = row.hasTime() && campo != previous ? testoPosto(n) : blanks(5);
        previous = campo;
        // The word "corsia" stands only on a heat's first line; later lines get blanks of the same
        // width.
        d.typeText(9,
             position + (firstOfHeat ? QStringLiteral("corsia") : blanks(6)) + QLatin1Char(' ') +
                 QString::number(row.corsia) + QLatin1Char(' ') + fixed(row.societa, 20) + QLatin1Char(' ') + names[0]);
        heat = row.batteria;
        // Without splits the first swimmer's line gets a narrower gap before the time field.
        d.typeText(8, o.passaggi ? legSlots[0] + blanks(10) : blanks(7));
        d.typeText(9, campo + QLatin1Char(' '));
        d.typeParagraph();
        for (int l = 1; l < 4; ++l) {
            d.typeText(9, blanks(36) + names[l]);
            d.typeText(8, legSlots[l]);
            if (l < 3)
                d.typeParagraph();
        }
        // One empty line between teams.
        d.setFontSize(9);
        d.typeParagraph();
        d.typeParagraph();
        ++n;
    }
    return true;
}

} // namespace

namespace SplitLines {

RelayList relayPerEvent()
{
    return stampaStaffette;
}

RelayList relayPerHeat()
{
    return stampaStaffetteBatterie;
}

} // namespace SplitLines
