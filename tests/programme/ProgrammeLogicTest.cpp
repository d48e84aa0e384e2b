/*
 * Checks the window's pure rules without a window: the expected swimmers, heats and minutes for
 * each event, the completion or refusal of a typed start time, the chaining of start times within
 * each date, and the completion of a typed year. Each table-driven test tags its failures with its
 * input, so the failing row can be named.
 */
#include "programme/EventCounts.h"
#include "programme/StartTimes.h"
#include "programme/frmTempiLimite.h"

#include <gtest/gtest.h>

namespace {

// Uses the same nine per-distance minutes that the fixture puts in the meet header, so these cases
// and the window tests agree.
CountSettings settings(int lanes, double absent)
{
    CountSettings s;
    s.lanes = lanes;
    s.absentPercent = absent;
    s.minutes = {1, 2, 3, 4, 6, 8, 15, 5, 10};
    return s;
}

} // namespace

TEST(EventCounts, ExpectedSwimmersHeatsAndMinutes)
{
    struct Case
    {
        int entries;
        const char* gara;
        double own;
        int lanes;
        double absent;
        double expected;
        int heats;
        double duration;
    } cases[] = {
        {25, "SL100", 0, 6, 10, 23, 4, 12},                                     // 2.5 absent -> 2
        {35, "SL100", 0, 6, 10, 31, 6, 18},                                     // 3.5 absent -> 4
        {5, "SL100", 7, 6, 10, 5, 1, 3},                                        // 0.5 absent -> 0
        {0, "SL100", 7, 6, 10, 0, 0, 7},                                        // no heat keeps its own minutes
        {12, "SL3000", 40, 6, 10, 11, 2, 40}, {12, "SL100", 0, 6, 0, 12, 2, 6}, // a multiple of the lanes
        {13, "SL100", 0, 6, 0, 13, 3, 9},                                       // one more needs one more heat
        {15, "SL50", 0, 8, 10, 13, 2, 4},     {45, "SL200", 0, 8, 10, 41, 6, 24},
        {6, "SL4X50", 0, 8, 10, 5, 1, 2}, // half of 5 minutes, 2.5 -> 2
        {8, "DO4X25", 0, 8, 0, 8, 1, 2},      {8, "SL4X200", 0, 8, 0, 8, 1, 10},
        {8, "SL6X50", 33, 8, 0, 8, 1, 33},    {16, "SL1500", 0, 8, 0, 16, 2, 30},
        {9, "SL5000", 95, 8, 10, 8, 1, 95},   {10, "SL50", 3, 8, 100, 0, 0, 3},
        {10, "SL50", 3, 8, 150, 0, 0, 3}, // never below no swimmers
        {8, "", 12.5, 8, 0, 8, 1, 12},    // an unknown distance rounds its own minutes
    };
    for (const Case& c : cases) {
        const EventCounts r = contaGara(c.entries, QString::fromLatin1(c.gara), c.own, settings(c.lanes, c.absent));
        EXPECT_EQ(r.expected, c.expected) << c.gara << " " << c.entries;
        EXPECT_EQ(r.heats, c.heats) << c.gara << " " << c.entries;
        EXPECT_EQ(r.duration, c.duration) << c.gara << " " << c.entries;
    }
}

// "16." is kept as typed and not refused here; the window's box completes it only when the box is
// left. Midnight, whether written "0", "0.00" or "00.00", clears the time, but "00.30" is kept.
TEST(StartTimes, TypedTimeIsCompletedOrRefused)
{
    struct Case
    {
        const char* typed;
        const char* text;
        bool refused;
    } cases[] = {
        {"8", "08.00", false},     {"9", "09.00", false},     {"14", "14.00", false},   {"7.4", "07.40", false},
        {"9.", "09.00", false},    {"9.30", "09.30", false},  {"16.2", "16.20", false}, {"16.", "16.", false},
        {"16.20", "16.20", false}, {"24.00", "24.00", false}, {".45", "45.00", true},   {"23.60", "23.60", true},
        {"25.00", "25.00", true},  {"14.75", "14.75", true},  {"0.00", "", false},      {"00.00", "", false},
        {"0", "", false},          {"", "", false},           {"123.4", "123.4", true}, {"1234.", "1234.", true},
        {"00.30", "00.30", false},
    };
    for (const Case& c : cases) {
        const StartTimeCheck r = controllaOraGara(QString::fromLatin1(c.typed));
        EXPECT_EQ(r.text.toStdString(), c.text) << c.typed;
        EXPECT_EQ(r.refused, c.refused) << c.typed;
    }
}

// Each event without a time starts when the one before it ends: 15.40 plus 25 minutes gives 16.05.
// A row with no event keeps its own time, and a new date restarts from its first row's time.
TEST(StartTimes, ChainStartsEachEventWhenTheOneBeforeEnds)
{
    const QString d1 = QStringLiteral("15/03/2026"), d2 = QStringLiteral("16/03/2026");
    const QVector<ChainRow> rows{{d1, QStringLiteral("15.40"), 25, QStringLiteral("SL50")},
                                 {d1, QString(), 10, QStringLiteral("SL100")},
                                 {d1, QStringLiteral("16.30"), 20, QString()}, // an interval keeps its time
                                 {d1, QString(), 15, QStringLiteral("DO50")},
                                 {d2, QStringLiteral("09.00"), 30, QStringLiteral("RA50")}};
    EXPECT_EQ(catenaOrari(rows),
              (QVector<QString>{QStringLiteral("15.40"), QStringLiteral("16.05"), QStringLiteral("16.30"),
                                QStringLiteral("16.50"), QStringLiteral("09.00")}));
    // Minutes carry into hours and wrap past midnight, a colon is read like a dot, and an empty
    // start counts as 00.00.
    EXPECT_EQ(fineGara(QStringLiteral("23.45"), 30), QStringLiteral("00.15"));
    EXPECT_EQ(fineGara(QStringLiteral("10:15"), 20), QStringLiteral("10.35"));
    EXPECT_EQ(fineGara(QStringLiteral("10.55"), 130), QStringLiteral("13.05"));
    EXPECT_EQ(fineGara(QString(), 12), QStringLiteral("00.12"));
}

// Two digits up to 20 go to the 2000s and from 21 to the 1900s; one digit goes to the 2000s, three
// digits get a leading 1, and four digits are kept.
TEST(TimeLimits, YearIsCompletedByItsLength)
{
    const std::pair<const char*, const char*> cases[] = {{"99", "1999"}, {"5", "2005"},   {"998", "1998"},
                                                         {"85", "1985"}, {"13", "2013"},  {"20", "2020"},
                                                         {"21", "1921"}, {"9999", "9999"}};
    for (const auto& [typed, year] : cases)
        EXPECT_EQ(frmTempiLimite::completaAnno(QString::fromLatin1(typed)).toStdString(), year) << typed;
}
