#include "TimingFixture.h"

#include "platform/Database.h"
#include "shell/deOrvex.h"
#include "timing/TimingRecords.h"

#include <QDate>

using TimingRecords::Touch;

namespace {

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
    ASSERT_TRUE(TimingRecords::addReset(c, "09:15.30"));
    ASSERT_TRUE(TimingRecords::recordStart(c, "09:15.30", {{"00.32.00", 4, 1}}));
    EXPECT_EQ(crono(), (QStringList{"Start|10:00.00|-|-|-|-", "Tempo|10:00.00|00.30.00|1|1|-", "Start|09:15.30|-|-|-|-",
                                    "Tempo|09:15.30|00.32.00|4|1|-"}));
}

TEST_F(TimingTest, AFailedStartLeavesTheTableAsItWas)
{
    Connection& c = deOrvex::Manifestazione();
    ASSERT_TRUE(TimingRecords::recordStart(c, "09:15.30", {{"00.31.00", 2, 1}}));
    ASSERT_GE(c.execute("CREATE TRIGGER no_lane_9 BEFORE INSERT ON Crono WHEN NEW.Corsia = 9 "
                        "BEGIN SELECT RAISE(ABORT, 'corsia 9'); END"),
              0);
    QString error;
    EXPECT_FALSE(TimingRecords::recordStart(c, "09:15.30", {{"00.40.00", 1, 1}, {"00.41.00", 9, 1}}, &error));
    EXPECT_TRUE(error.contains("corsia 9"));
    EXPECT_EQ(crono(), (QStringList{"Start|09:15.30|-|-|-|-", "Tempo|09:15.30|00.31.00|2|1|-"}));
    EXPECT_FALSE(c.inTransaction());
}

TEST_F(TimingTest, WritesWithoutAMeetSaySo)
{
    Connection& c = deOrvex::Manifestazione();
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
    for (const Touch& t : QVector<Touch>{
             {"00.31.00", 2, 1}, {"01.05.00", 2, 2}, {"00.30.50", 3, 1}, {"00.29.00", 0, 0}, {"01.04.00", 3, 2}})
        ASSERT_TRUE(TimingRecords::addTime(c, "09:15.30", t));
    ASSERT_TRUE(TimingRecords::addReset(c, "09:15.30"));
    ASSERT_TRUE(TimingRecords::addTime(c, "09:15.3", {"00.10.00", 5, 1}));

    Recordset rs(QString(), &c);
    ASSERT_TRUE(TimingRecords::openStarts(rs));
    EXPECT_EQ(column(rs, "Tipo", "TimeStamp"), (QStringList{"Start/09:15.30", "Start/10:00.00"}));
    ASSERT_TRUE(TimingRecords::openRecordsOfStart(rs, "09:15.30"));
    EXPECT_EQ(column(rs, "Tipo", "Tempo"), (QStringList{"Start/", "Reset/", "Tempo/00.29.00", "Tempo/00.30.50",
                                                        "Tempo/00.31.00", "Tempo/01.04.00", "Tempo/01.05.00"}));
    ASSERT_TRUE(TimingRecords::openTouchesByLength(rs, "09:15.30"));
    EXPECT_EQ(column(rs, "Corsia", "Vasca"), (QStringList{"2/1", "3/1", "2/2", "3/2"}));
    ASSERT_TRUE(TimingRecords::openTouches(rs, "09:15.30"));
    EXPECT_EQ(column(rs, "Corsia", "Vasca"), (QStringList{"2/1", "2/2", "3/1", "3/2"}));

    ASSERT_TRUE(TimingRecords::openStarts(rs));
    ASSERT_TRUE(TimingRecords::markLoaded(c, rs.value("ID").toLongLong()));
    EXPECT_EQ(crono().value(2), "Start|09:15.30|-|-|-|OK");
    ASSERT_TRUE(TimingRecords::deleteAll(c));
    EXPECT_TRUE(crono().isEmpty());
}

TEST_F(TimingTest, StartsOfEverySourceListInTheOrderTheyWereGiven)
{
    Connection& c = deOrvex::Manifestazione();
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    const QString yesterday = QDate::currentDate().addDays(-1).toString("yyyy-MM-dd");
    // Console "hh:mm.ss", ARES "hh:mm:ss" as cut from the file, the PC module with its date.
    for (const QString& ts : {today + " 12:36:28", QString("13:05.10"), QString("09:41:07"), yesterday + " 23:00:00",
                              QString("09:15.30"), QString("09:15:29"), QString(" 9:20:00"), today + " 09:16:00"})
        ASSERT_TRUE(TimingRecords::recordStart(c, ts));
    Recordset rs(QString(), &c);
    ASSERT_TRUE(TimingRecords::openStarts(rs));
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
    ASSERT_TRUE(TimingRecords::unusedTimeStamp(c, at, &free));
    EXPECT_EQ(free, at);
    ASSERT_TRUE(TimingRecords::recordStart(c, at, {{"01.01.20", 2, 1}}));
    ASSERT_TRUE(TimingRecords::recordStart(c, "2026-10-25 02:30:01"));
    ASSERT_TRUE(TimingRecords::unusedTimeStamp(c, at, &free));
    EXPECT_EQ(free, at + QStringLiteral(" #2"));
    ASSERT_TRUE(TimingRecords::recordStart(c, free, {{"01.05.00", 3, 1}}));
    // A touch alone (a console's, its start not stored) holds its stamp too.
    ASSERT_TRUE(TimingRecords::addTime(c, at + QStringLiteral(" #3"), {"00.10.00", 5, 1}));
    ASSERT_TRUE(TimingRecords::unusedTimeStamp(c, at, &free));
    EXPECT_EQ(free, at + QStringLiteral(" #4"));

    Recordset rs(QString(), &c);
    ASSERT_TRUE(TimingRecords::openStarts(rs));
    EXPECT_EQ(column(rs, "Tipo", "TimeStamp"), (QStringList{"Start/" + at, "Start/" + at + " #2",
                                                           "Start/2026-10-25 02:30:01"}));
    ASSERT_TRUE(TimingRecords::openTouches(rs, at));
    EXPECT_EQ(column(rs, "Corsia", "Tempo"), QStringList{"2/01.01.20"});
}
