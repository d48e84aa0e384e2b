/*
 * Checks how Placings::calcolaPiazzamenti turns an ordered list of times into placings and points,
 * and checks three helpers: Placings::azzeraPunteggi, ResultLists::testoPunti and
 * ResultLists::distanceKey. Each row starts with nothing but a time, and every case lists its rows
 * in order of time. The call fills piazzamento and punteggio in place, and the tests then check
 * them row by row. In these cases "99.99.99" marks a row without a time, which gets placing 0 and
 * no points. The lifesaving cases check the quarter point given to late finishers.
 */
#include "resultprint/Placings.h"
#include "resultprint/ResultLists.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// One default ResultRow per string, in the list's order. Rows are given fastest first, so a row's
// position matches its placing unless it ties.
QVector<ResultRow> rowsWithTimes(const QStringList& times)
{
    QVector<ResultRow> rows;
    for (const QString& t : times) {
        ResultRow r;
        r.tempo = t;
        rows.append(r);
    }
    return rows;
}

// Placings are numbered from 1, with individual points p and relay points 2p. For example,
// table({10, 8}) gives {1,10,20} and {2,8,16}, which is why the relay test expects 20 and 16.
QVector<PointsRow> table(std::initializer_list<double> points)
{
    QVector<PointsRow> t;
    int n = 1;
    for (double p : points)
        t.append({n++, p, 2 * p});
    return t;
}

// placings and points run parallel to times, with one entry per row.
struct Case
{
    const char* name;
    QStringList times;
    std::vector<int> placings;
    std::vector<double> points;
};

} // namespace

TEST(Placings, TiesShareTheFirstPlacingAndTheMeanOfTheirPlacingsPoints)
{
    const auto pts = table({10, 8, 6, 5, 4});
    // In "four", placings 2 to 5 share (8+6+5+4)/4 = 5.75, and placing 6 lies beyond a table of
    // five, so it gets 0. In "at the table's end", the tie at 5 shares (4+0)/2 = 2.
    const Case cases[] = {
        {"pair", {"01.00.00", "01.00.00", "01.01.00"}, {1, 1, 3}, {9, 9, 6}},
        {"four",
         {"00.59.00", "01.00.00", "01.00.00", "01.00.00", "01.00.00", "01.02.00"},
         {1, 2, 2, 2, 2, 6},
         {10, 5.75, 5.75, 5.75, 5.75, 0}},
        {"at the table's end",
         {"00.50.00", "00.51.00", "00.52.00", "00.53.00", "00.54.00", "00.54.00"},
         {1, 2, 3, 4, 5, 5},
         {10, 8, 6, 5, 2, 2}},
        {"beyond the table",
         {"00.50.00", "00.51.00", "00.52.00", "00.53.00", "00.54.00", "00.55.00", "00.56.00", "00.56.00", "00.56.00"},
         {1, 2, 3, 4, 5, 6, 7, 7, 7},
         {10, 8, 6, 5, 4, 0, 0, 0, 0}},
        {"no time last", {"00.50.00", "99.99.99", "99.99.99"}, {1, 0, 0}, {10, 0, 0}},
    };
    for (const Case& c : cases) {
        auto rows = rowsWithTimes(c.times);
        // All three flags are false here, so the individual column of the table is used and
        // lifesaving scoring is off.
        Placings::calcolaPiazzamenti(rows, pts, false, false, false);
        for (int i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].piazzamento, c.placings[i]) << c.name << " row " << i;
            EXPECT_DOUBLE_EQ(rows[i].punteggio, c.points[i]) << c.name << " row " << i;
            EXPECT_TRUE(rows[i].placingSet && rows[i].pointsSet);
        }
    }
}

TEST(Placings, GroupsOfFiveOrMoreKeepAveragingOverTheWholeGroup)
{
    // Points 9,7,6,5,4,3,2,1: five tied from placing 2 share (7+6+5+4+3)/5, three tied from
    // placing 8 share (1+0+0)/3.
    auto rows = rowsWithTimes({"00.31.10", "00.31.50", "00.31.50", "00.31.50", "00.31.50", "00.31.50", "00.32.40",
                               "00.32.90", "00.32.90", "00.32.90", "99.99.99"});
    Placings::calcolaPiazzamenti(rows, table({9, 7, 6, 5, 4, 3, 2, 1}), false, false, false);
    const int placings[] = {1, 2, 2, 2, 2, 2, 7, 8, 8, 8, 0};
    const double points[] = {9, 5, 5, 5, 5, 5, 2, 1.0 / 3, 1.0 / 3, 1.0 / 3, 0};
    for (int i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].piazzamento, placings[i]) << i;
        EXPECT_DOUBLE_EQ(rows[i].punteggio, points[i]) << i;
    }
}

TEST(Placings, RelaysTakeTheRelayPointsOfTheTable)
{
    auto rows = rowsWithTimes({"02.00.00", "02.01.00"});
    Placings::calcolaPiazzamenti(rows, table({10, 8}), true, false, false);
    EXPECT_DOUBLE_EQ(rows[0].punteggio, 20);
    EXPECT_DOUBLE_EQ(rows[1].punteggio, 16);
}

TEST(Placings, TheFirstTableRowOfAPlacingCounts)
{
    // The rows are out of order and placing 1 appears twice. The first match, 9, wins over the
    // later 100, and a placing the table lacks (3) gives 0.
    QVector<PointsRow> t{{2, 7, 0}, {1, 9, 0}, {1, 100, 0}};
    EXPECT_DOUBLE_EQ(Placings::puntiPiazzamento(t, 1, false), 9);
    EXPECT_DOUBLE_EQ(Placings::puntiPiazzamento(t, 3, false), 0);
}

// From the 17th row (16th team) on every finisher takes 0.25; a faster one whose placing the table
// lacks takes 0.25 too, never less than a slower one.
TEST(Placings, LifesavingGivesAQuarterFromTheSeventeenthRowOrTheSixteenthTeamAndNeverLessBefore)
{
    QStringList times;
    // The times 00.30.00 to 00.49.00 rise strictly, so nothing ties.
    for (int i = 0; i < 20; ++i)
        times << QStringLiteral("00.%1.00").arg(30 + i);
    times[17] = QStringLiteral("99.99.99"); // the 18th row has no time
    for (bool relay : {false, true}) {
        auto rows = rowsWithTimes(times);
        Placings::calcolaPiazzamenti(rows, table({9, 7, 6, 5, 4, 3, 2, 1}), relay, true, false);
        for (int i = 0; i < 20; ++i) {
            // With the table 9,7,6,...,1, rows 2 to 8 take 8-i, and relays take double. Every
            // later row with a time takes 0.25, including rows 9 to 16 whose placings the table
            // lacks.
            double expected = i < 8 ? (relay ? 2.0 : 1.0) * (i == 0 ? 9 : 8 - i) : 0.25;
            if (i == 17)
                expected = 0;
            EXPECT_DOUBLE_EQ(rows[i].punteggio, expected) << "relay " << relay << " row " << i + 1;
        }
    }
}

// The cases of a lifesaving event of 20 finishers: tied swimmers score alike, whatever the walk's
// order within the tie.
TEST(Placings, LifesavingTiesScoreAlike)
{
    // Placing n is worth 21-n in both columns, so placing 16 gives 5 and placing 15 gives 6. These
    // are the figures the expected means use.
    QVector<PointsRow> twenty;
    for (int n = 1; n <= 20; ++n)
        twenty.append({n, double(21 - n), double(21 - n)});
    const auto eight = table({9, 7, 6, 5, 4, 3, 2, 1});
    const struct
    {
        const char* name;
        bool relay;
        int from, size; // the tie's first position and length
        QVector<PointsRow> pts;
        double each;
    } cases[] = {
        {"17-18", false, 17, 2, eight, 0.25},
        {"16-17 table of 8", false, 16, 2, eight, 0.25},
        {"16-17 table of 20", false, 16, 2, twenty, (5 + 0.25) / 2},
        {"16-18", false, 16, 3, eight, 0.25},
        {"16-18 table of 20", false, 16, 3, twenty, (5 + 0.25 + 0.25) / 3},
        {"relay 16-17", true, 16, 2, eight, 0.25},
        {"relay 15-16 table of 20", true, 15, 2, twenty, (6 + 0.25) / 2},
    };
    for (const auto& c : cases) {
        QStringList times;
        for (int i = 1; i <= 20; ++i)
            times << QStringLiteral("00.%1.00").arg(30 + (i >= c.from && i < c.from + c.size ? c.from : i));
        auto rows = rowsWithTimes(times);
        Placings::calcolaPiazzamenti(rows, c.pts, c.relay, true, false);
        // Walks the tie's rows with 0-based indices. Each must share the tie's first position as
        // its placing.
        for (int i = c.from - 1; i < c.from - 1 + c.size; ++i) {
            EXPECT_DOUBLE_EQ(rows[i].punteggio, c.each) << c.name << " row " << i + 1;
            EXPECT_EQ(rows[i].piazzamento, c.from) << c.name << " row " << i + 1;
        }
    }
}

// Ties of 2, 3 and 4 at every position from 14 to 19 (13 to 18 for relays), with and without
// lifesaving, with tables of 8 and 16 placings: a tied group scores alike and the points never
// rise as the time grows.
TEST(Placings, TiedGroupsScoreAlikeAndPointsNeverRiseWithTheTime)
{
    QVector<PointsRow> sixteen;
    for (int n = 1; n <= 16; ++n)
        sixteen.append({n, double(17 - n) * 1.5, double(17 - n) * 3});
    const auto eight = table({9, 7, 6, 5, 4, 3, 2, 1});
    // The loops cover 2 × 2 × 2 × 3 × 6 = 144 combinations, each with 22 rows.
    for (bool relay : {false, true})
        for (bool lifesaving : {false, true})
            for (const QVector<PointsRow>* pts : {&eight, static_cast<const QVector<PointsRow>*>(&sixteen)})
                for (int size : {2, 3, 4})
                    for (int from = relay ? 13 : 14; from <= (relay ? 18 : 19); ++from) {
                        SCOPED_TRACE(testing::Message()
                                     << "relay " << relay << " lifesaving " << lifesaving << " table " << pts->size()
                                     << " tie of " << size << " from " << from);
                        QStringList times;
                        for (int i = 1; i <= 22; ++i)
                            times << QStringLiteral("00.%1.00").arg(30 + (i >= from && i < from + size ? from : i));
                        auto rows = rowsWithTimes(times);
                        Placings::calcolaPiazzamenti(rows, *pts, relay, lifesaving, false);
                        // Compares the other members of the tie, 0-based indices from to
                        // from+size-2, with its first member at index from-1.
                        for (int i = from; i < from - 1 + size; ++i)
                            EXPECT_DOUBLE_EQ(rows[i].punteggio, rows[from - 1].punteggio) << "row " << i + 1;
                        for (int i = 1; i < rows.size(); ++i)
                            EXPECT_LE(rows[i].punteggio, rows[i - 1].punteggio) << "row " << i + 1;
                        // Row 22 never ties and lies beyond both tables, so with lifesaving it
                        // must take exactly the quarter point.
                        if (lifesaving)
                            EXPECT_DOUBLE_EQ(rows.last().punteggio, 0.25);
                    }
}

TEST(Placings, ZeroingClearsPointsAndKeepsPlacings)
{
    auto rows = rowsWithTimes({"00.30.00", "00.31.00"});
    rows[0].piazzamento = 4;
    rows[0].punteggio = 3;
    // Only the points are cleared. The placing value stays, placingSet becomes false and pointsSet
    // stays true.
    Placings::azzeraPunteggi(rows);
    EXPECT_EQ(rows[0].piazzamento, 4);
    EXPECT_DOUBLE_EQ(rows[0].punteggio, 0);
    EXPECT_FALSE(rows[0].placingSet);
    EXPECT_TRUE(rows[0].pointsSet);
}

TEST(ResultListsText, PointsPrintToHundredthsRoundingHalvesToEven)
{
    const struct
    {
        double points;
        const char* text;
    } cases[] = {{9, "  9"},       {5.75, "  5.75"}, {1.0 / 3, "  .33"}, {2.0 / 3, "  .67"},
                 {0.125, "  .12"}, {0.375, "  .38"}, {12.5, "  12.5"},   {0.25, "  .25"}};
    for (const auto& c : cases)
        EXPECT_EQ(ResultLists::testoPunti(c.points).toStdString(), c.text) << c.points;
}

TEST(ResultListsText, DistanceKeyIsTheTwoCharactersFromTheThird)
{
    // Takes the third and fourth characters, or fewer when the name ends sooner. So "SL1500" gives
    // "15" and "PD1" gives "1".
    EXPECT_EQ(ResultLists::distanceKey("SL50").toStdString(), "50");
    EXPECT_EQ(ResultLists::distanceKey("SL5000").toStdString(), "50");
    EXPECT_EQ(ResultLists::distanceKey("PD1").toStdString(), "1");
    EXPECT_EQ(ResultLists::distanceKey("PSmat").toStdString(), "ma");
    EXPECT_EQ(ResultLists::distanceKey("SL1500").toStdString(), "15");
}
