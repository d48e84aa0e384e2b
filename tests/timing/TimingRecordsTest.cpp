/*
 * Checks the TimingRecords calls on a fresh meet's Crono table, reading rows back through crono()
 * or a Recordset walked by column(). The writes are checked for replacing a start's rows, undoing
 * a failed call and refusing without a meet. The selections are checked for which rows each
 * returns and in what order, and stamps for staying unique through a " #n" suffix. Two pure
 * functions are also checked: one tells a start's writer from its stamp's form, the other picks
 * the newest start of a chosen source.
 */
#include "TimingFixture.h"

#include "platform/Database.h"
#include "shell/deOrvex.h"
#include "timing/TimingRecords.h"

#include <QDate>

using TimingRecords::Touch;

namespace {

// Joins two columns per row as "a/b", first row to last; the walk leaves the recordset at eof, so
// callers reopen it before reading a row again.
QStringList column(Recordset& rs, const char* a, const char* b)
{
    QStringList out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out.append(rs.text(QString::fromLatin1(a)) + u'/' + rs.text(QString::fromLatin1(b)));
    return out;
}

} // namespace

TEST_F(TimingTest, RecordingAStartAgainReplacesItsRowsAndKeepsOtherStarts)
{
    Connection& c = deOrvex::Manifestazione();
    ASSERT_TRUE(TimingRecords::recordStart(c, "10:00.00", {{"00.30.00", 1, 1}}));
    ASSERT_TRUE(TimingRecords::recordStart(c, "09:15.30", {{"00.31.00", 2, 1}, {"01.05.00", 2, 2}}));
    // The reset under 09:15.30 must go too when that start is recorded again.
    ASSERT_TRUE(TimingRecords::addReset(c, "09:15.30"));
    ASSERT_TRUE(TimingRecords::recordStart(c, "09:15.30", {{"00.32.00", 4, 1}}));
    // Only the 10:00.00 rows and the new 09:15.30 rows remain, the new ones after the older
    // start's in ID order.
    EXPECT_EQ(crono(), (QStringList{"Start|10:00.00|-|-|-|-", "Tempo|10:00.00|00.30.00|1|1|-", "Start|09:15.30|-|-|-|-",
                                    "Tempo|09:15.30|00.32.00|4|1|-"}));
}

TEST_F(TimingTest, AFailedStartLeavesTheTableAsItWas)
{
    Connection& c = deOrvex::Manifestazione();
    ASSERT_TRUE(TimingRecords::recordStart(c, "09:15.30", {{"00.31.00", 2, 1}}));
    // The trigger aborts any insert of lane 9, so the second touch fails after the first touch of
    // the same call was written.
    ASSERT_GE(c.execute("CREATE TRIGGER no_lane_9 BEFORE INSERT ON Crono WHEN NEW.Corsia = 9 "
                        "BEGIN SELECT RAISE(ABORT, 'corsia 9'); END"),
              0);
    QString error;
    EXPECT_FALSE(TimingRecords::recordStart(c, "09:15.30", {{"00.40.00", 1, 1}, {"00.41.00", 9, 1}}, &error));
    EXPECT_TRUE(error.contains("corsia 9"));
    // Neither the lane 1 touch nor any removal of the earlier rows survives: the whole call is
    // undone.
    EXPECT_EQ(crono(), (QStringList{"Start|09:15.30|-|-|-|-", "Tempo|09:15.30|00.31.00|2|1|-"}));
    // The failed call leaves no transaction open behind it.
    EXPECT_FALSE(c.inTransaction());
}

TEST_F(TimingTest, WritesWithoutAMeetSaySo)
{
    Connection& c = deOrvex::Manifestazione();
    // With the connection closed each write fails; only addTime's message is checked word for
    // word.
    c.close();
    QString error;
    EXPECT_FALSE(TimingRecords::addTime(c, "09:15.30", {"00.31.00", 2, 1}, &error));
    EXPECT_EQ(error, "Nessuna manifestazione aperta");
    EXPECT_FALSE(TimingRecords::recordStart(c, "09:15.30", {}, &error));
    EXPECT_FALSE(TimingRecords::deleteAll(c, &error));
}

TEST_F(TimingTest, SelectionsGiveTheRowsAndOrderEachReaderNeeds)
{
    Connection& c = deOrvex::Manifestazione();
    ASSERT_TRUE(TimingRecords::recordStart(c, "10:00.00", {{"00.30.00", 1, 1}}));
    ASSERT_TRUE(TimingRecords::recordStart(c, "09:15.30"));
    // The lane 0, length 0 touch is stored under the start but left out of both touch selections
    // below.
    for (const Touch& t : QVector<Touch>{
             {"00.31.00", 2, 1}, {"01.05.00", 2, 2}, {"00.30.50", 3, 1}, {"00.29.00", 0, 0}, {"01.04.00", 3, 2}})
        ASSERT_TRUE(TimingRecords::addTime(c, "09:15.30", t));
    ASSERT_TRUE(TimingRecords::addReset(c, "09:15.30"));
    // A stamp one digit short is not taken for 09:15.30: its row shows in none of the selections.
    ASSERT_TRUE(TimingRecords::addTime(c, "09:15.3", {"00.10.00", 5, 1}));

    Recordset rs(QString(), &c);
    ASSERT_TRUE(TimingRecords::openStarts(rs));
    // Starts list by time of day, not by ID: 09:15.30 was recorded after 10:00.00.
    EXPECT_EQ(column(rs, "Tipo", "TimeStamp"), (QStringList{"Start/09:15.30", "Start/10:00.00"}));
    ASSERT_TRUE(TimingRecords::openRecordsOfStart(rs, "09:15.30"));
    // Every row of the start: Start, then Reset, then touches by time, lane 0's included.
    EXPECT_EQ(column(rs, "Tipo", "Tempo"), (QStringList{"Start/", "Reset/", "Tempo/00.29.00", "Tempo/00.30.50",
                                                        "Tempo/00.31.00", "Tempo/01.04.00", "Tempo/01.05.00"}));
    ASSERT_TRUE(TimingRecords::openTouchesByLength(rs, "09:15.30"));
    // By length first; within length 1, 2/1 comes before 3/1 though 3/1's 00.30.50 is the shorter
    // time.
    EXPECT_EQ(column(rs, "Corsia", "Vasca"), (QStringList{"2/1", "3/1", "2/2", "3/2"}));
    ASSERT_TRUE(TimingRecords::openTouches(rs, "09:15.30"));
    EXPECT_EQ(column(rs, "Corsia", "Vasca"), (QStringList{"2/1", "2/2", "3/1", "3/2"}));

    ASSERT_TRUE(TimingRecords::openStarts(rs));
    // openStarts' first row is the 09:15.30 start, third in ID order, so that row's Caricato turns
    // to OK.
    ASSERT_TRUE(TimingRecords::markLoaded(c, rs.value("ID").toLongLong()));
    EXPECT_EQ(crono().value(2), "Start|09:15.30|-|-|-|OK");
    ASSERT_TRUE(TimingRecords::deleteAll(c));
    EXPECT_TRUE(crono().isEmpty());
}

TEST_F(TimingTest, StartsOfEverySourceListInTheOrderTheyWereGiven)
{
    Connection& c = deOrvex::Manifestazione();
    // Built from today's date, so the dated stamps fall among the undated ones whatever day the
    // test runs.
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    const QString yesterday = QDate::currentDate().addDays(-1).toString("yyyy-MM-dd");
    // Console "hh:mm.ss", ARES "hh:mm:ss" as cut from the file, the PC module with its date.
    for (const QString& ts : {today + " 12:36:28", QString("13:05.10"), QString("09:41:07"), yesterday + " 23:00:00",
                              QString("09:15.30"), QString("09:15:29"), QString(" 9:20:00"), today + " 09:16:00"})
        ASSERT_TRUE(TimingRecords::recordStart(c, ts));
    Recordset rs(QString(), &c);
    ASSERT_TRUE(TimingRecords::openStarts(rs));
    // Yesterday's dated stamp comes first; the rest interleave by time of day, whether ':' or '.'
    // stands before the seconds, they carry today's date, or a space stands for a leading zero.
    EXPECT_EQ(column(rs, "Tipo", "TimeStamp"),
              (QStringList{"Start/" + yesterday + " 23:00:00", "Start/09:15:29", "Start/09:15.30",
                           "Start/" + today + " 09:16:00", "Start/ 9:20:00", "Start/09:41:07",
                           "Start/" + today + " 12:36:28", "Start/13:05.10"}));
}

// A start given at a second a stored record already holds (the clock went back) takes the next
// free stamp; it lists after the plain stamp and before the next second.
TEST_F(TimingTest, AStampAlreadyHeldGivesTheNextFreeOneThatListsInItsSecond)
{
    Connection& c = deOrvex::Manifestazione();
    const QString at = QStringLiteral("2026-10-25 02:30:00");
    QString free;
    // With nothing stored at that second, the stamp itself is free.
    ASSERT_TRUE(TimingRecords::unusedTimeStamp(c, at, &free));
    EXPECT_EQ(free, at);
    ASSERT_TRUE(TimingRecords::recordStart(c, at, {{"01.01.20", 2, 1}}));
    ASSERT_TRUE(TimingRecords::recordStart(c, "2026-10-25 02:30:01"));
    ASSERT_TRUE(TimingRecords::unusedTimeStamp(c, at, &free));
    // The plain stamp counts as the first, so the next free one is #2.
    EXPECT_EQ(free, at + QStringLiteral(" #2"));
    ASSERT_TRUE(TimingRecords::recordStart(c, free, {{"01.05.00", 3, 1}}));
    // A touch alone (a console's, its start not stored) holds its stamp too.
    ASSERT_TRUE(TimingRecords::addTime(c, at + QStringLiteral(" #3"), {"00.10.00", 5, 1}));
    ASSERT_TRUE(TimingRecords::unusedTimeStamp(c, at, &free));
    // Both #2 (a start) and #3 (a touch alone) are held, giving #4.
    EXPECT_EQ(free, at + QStringLiteral(" #4"));

    Recordset rs(QString(), &c);
    ASSERT_TRUE(TimingRecords::openStarts(rs));
    EXPECT_EQ(column(rs, "Tipo", "TimeStamp"), (QStringList{"Start/" + at, "Start/" + at + " #2",
                                                           "Start/2026-10-25 02:30:01"}));
    ASSERT_TRUE(TimingRecords::openTouches(rs, at));
    // The suffix keeps the races apart: the lane 3 touch of the #2 start is not among `at`'s
    // touches.
    EXPECT_EQ(column(rs, "Corsia", "Tempo"), QStringList{"2/01.01.20"});
}

TEST(StartSources, EachWriterIsToldByTheFormOfItsTimeStamp)
{
    using TimingRecords::StartSource;
    // Console stamps are two-digit hours and minutes with '.' before two-digit seconds; PC stamps
    // carry a date and seconds, with or without " #n"; any other form here (a one-digit hour, a
    // letter for a digit, a date without seconds) reads as ARES.
    const std::pair<const char*, StartSource> cases[] = {
        {"23:58.10", StartSource::Console},
        {"00:00.00", StartSource::Console},
        {"2026-12-16 20:33:00", StartSource::PcModule},
        {"2026-10-25 02:30:00 #2", StartSource::PcModule},
        {"09:41:07", StartSource::Ares},
        {"9:41.07", StartSource::Ares},
        {"23:58.1O", StartSource::Ares},
        {"2026-12-16 20:33", StartSource::Ares},
    };
    for (const auto& [stamp, source] : cases)
        EXPECT_EQ(TimingRecords::sourceOf(QString::fromLatin1(stamp)), source) << stamp;
    EXPECT_EQ(TimingRecords::sourceName(StartSource::Console), QStringLiteral("console"));
    EXPECT_EQ(TimingRecords::sourceName(StartSource::PcModule), QStringLiteral("PC"));
    EXPECT_EQ(TimingRecords::sourceName(StartSource::Ares), QStringLiteral("ARES"));
}

// The start "Aggiorna Crono" stands on: a table of lists (ID, TimeStamp, loaded), the start the
// list stood on and the start chosen.
TEST(StartSources, TheNewestStartOfTheSourceChosenIsToldByItsId)
{
    using TimingRecords::StartRow;
    using TimingRecords::StartSource;
    // Each case gives the start rows, the ID the list stood on (0 for none) and the source asked
    // for, and expects the chosen row's ID, or 0 when there are no rows.
    struct Case
    {
        const char* what;
        QVector<StartRow> starts;
        qint64 standing;
        StartSource chosen;
        qint64 expected;
    };
    const StartSource console = StartSource::Console;
    // IDs, not clock times, order the starts: after midnight 00:01.10 (ID 2) beats 23:58.10. A PC
    // start at the console start's second, or one second behind it, yields the console's ID. A
    // later PC start the list stands on is kept, loaded or not, but a newer console start beats
    // it. With no start of the chosen source, the standing ID is kept, or ID 4 is picked when
    // nothing stands.
    const Case cases[] = {
        {"after midnight", {{1, "23:58.10", true}, {2, "00:01.10", false}}, 1, console, 2},
        {"a second day", {{1, "18:30.00", true}, {2, "09:20.00", false}}, 0, console, 2},
        {"a start recorded again is added anew",
         {{3, "09:20.00", true}, {5, "08:00.00", false}, {6, "09:20.00", false}},
         5,
         console,
         6},
        {"the PC's backup saved after the console's race",
         {{1, "20:33.00", false}, {2, "2026-12-16 20:33:00", false}},
         2,
         console,
         1},
        {"the PC's clock a second behind", {{1, "20:33.00", false}, {2, "2026-12-16 20:32:59", false}}, 2, console, 1},
        {"a race the console missed, saved by the PC",
         {{1, "20:33.00", true}, {2, "2026-12-16 20:33:00", false}, {3, "2026-12-16 20:36:00", false}},
         3,
         console,
         3},
        {"that PC start loaded: never back on the previous race",
         {{1, "20:33.00", true}, {2, "2026-12-16 20:33:00", false}, {3, "2026-12-16 20:36:00", true}},
         3,
         console,
         3},
        {"the list on a PC start, the console's newest not loaded",
         {{1, "20:33.00", true}, {2, "2026-12-16 20:36:00", false}, {3, "20:39.00", false}},
         2,
         console,
         3},
        {"the list on a PC start older than the console's newest",
         {{1, "2026-12-16 20:30:00", false}, {2, "20:33.00", true}},
         1,
         console,
         2},
        {"the list on an older console start", {{1, "20:30.00", true}, {2, "20:33.00", true}}, 1, console, 2},
        {"no console start yet", {{1, "09:41:07", false}, {2, "2026-12-16 08:00:00", false}}, 2, console, 2},
        {"an ARES file chosen",
         {{1, "09:41:07", false}, {2, "10:02.00", false}, {3, "08:15:00", false}},
         2,
         StartSource::Ares,
         3},
        {"no start of the source chosen", {{4, "09:41:07", false}, {2, "09:50:00", false}}, 0, console, 4},
        {"no start at all", {}, 0, console, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimingRecords::newestStart(c.starts, c.chosen, c.standing), c.expected) << c.what;
}
