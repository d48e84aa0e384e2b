/*
 * Tests readAresFile on lines held in memory and importAres on files written by
 * AnsiText::writeLines, reading the records back through the fixture's crono(). aresLines builds
 * each file from a fixed five-line head, then the start line at index 5, the lane-order line at
 * index 6 and the length lines laid out by lengthLine. The cases cover which cells become touches,
 * lane order, start lines that are refused, an import run twice, refused files and file names in
 * another letter case.
 */
#include "TimingFixture.h"

#include "platform/AnsiText.h"
#include "shell/Globals.h"
#include "shell/deOrvex.h"
#include "timing/AresImport.h"

#include <QDir>

namespace {

// A length line: "  n  :" then ten columns of twelve characters, each text placed at the
// column's first position.
QString lengthLine(int n, const QStringList& columns)
{
    // n is right-aligned in three places, so n = 1 gives "  1  :    ", ten characters before the
    // first 12-character column.
    QString line = QStringLiteral("%1  :    ").arg(n, 3);
    for (const QString& c : columns)
        line += c.leftJustified(12);
    return line;
}

QStringList aresLines(const QString& startLine, const QString& orderLine, const QStringList& lengths)
{
    QStringList lines{"ARES 21", "Gara 12", "", "200 m Stile libero", ""};
    lines << startLine << orderLine << lengths;
    return lines;
}

// "Partiti" and its time at 14-21; lane order upward.
const QString kPartiti = QStringLiteral("Partiti      09:41:07  del 14.12");
// "Corsia" plus 24 spaces puts the '2' at index 30. The tests read this line as lanes counted
// upward, while a bare "Lane" line counts down from the highest lane.
const QString kUpward = QStringLiteral("Corsia") + QString(24, u' ') + u'2';

} // namespace

TEST_F(TimingTest, AresColumnsGiveLaneLengthAndTimeUnderTheFilesStart)
{
    // With six lanes, columns 7 and 8 are never read, and "--.--", "-" and empty cells give no
    // touch. "1:02.3" completes to 01.02.30. The length numbered 3 is expected as vasca 2 because
    // the all-empty length 2 gave no touch.
    const QStringList lines =
        aresLines(kPartiti, kUpward,
                  {"Vasca: corsie e tempi", // a heading with ":" at 6 and no time column
                   lengthLine(1, {"   32.45", "", "   --.--", "  1:02.3", "", "   31.90", "   30.00", "   29.00"}), "",
                   lengthLine(2, {"", "", "", "", "", "", "", ""}),
                   lengthLine(3, {" 1:05.32", "", "   -", "2:07.10", "", " 1:03.99"})});
    const AresFile f = readAresFile(lines, 6);
    ASSERT_TRUE(f.hasStart);
    EXPECT_EQ(f.timeStamp, "09:41:07");
    QStringList got;
    for (const auto& t : f.touches)
        got.append(QStringLiteral("%1 %2 %3").arg(t.corsia).arg(t.vasca).arg(t.tempo));
    EXPECT_EQ(got, (QStringList{"1 1 00.32.45", "4 1 01.02.30", "6 1 00.31.90", "1 2 01.05.32", "4 2 02.07.10",
                                "6 2 01.03.99"}));
}

TEST_F(TimingTest, AresStartedLineAndDownwardOrder)
{
    const QStringList lines =
        aresLines("Started       10:02:33", "Lane", {lengthLine(1, {"   32.45", "", "", "", "", "", "", "   33.00"})});
    const AresFile eight = readAresFile(lines, 8);
    ASSERT_TRUE(eight.hasStart);
    EXPECT_EQ(eight.timeStamp, "10:02:33");
    ASSERT_EQ(eight.touches.size(), 2);
    EXPECT_EQ(eight.touches[0].corsia, 8);
    EXPECT_EQ(eight.touches[0].tempo, "00.32.45");
    EXPECT_EQ(eight.touches[1].corsia, 1);
    // Fewer lanes: columns beyond them are never read, the order still runs from the highest.
    const AresFile five = readAresFile(lines, 5);
    ASSERT_EQ(five.touches.size(), 1);
    EXPECT_EQ(five.touches[0].corsia, 5);
}

TEST_F(TimingTest, AresLinesThatHoldNoStartGiveNothing)
{
    const QStringList cols{lengthLine(1, {"   32.45"})};
    for (const QStringList& lines :
         {QStringList{"a", "b", "c", "d", "e", kPartiti}, aresLines("Risultati 09:41:07", kUpward, cols),
          aresLines("Partiti", kUpward, cols), aresLines("Partiti            ", kUpward, cols)}) {
        const AresFile f = readAresFile(lines, 6);
        EXPECT_FALSE(f.hasStart) << lines.value(5).toStdString();
        EXPECT_TRUE(f.touches.isEmpty());
    }
}

TEST_F(TimingTest, ImportingAnAresFileTwiceKeepsOneStartWithTheSecondTimes)
{
    openMeet();
    const QString path = ts.file("ares012.txt");
    // Column 3's "--.--" and column 7's "30.00" are not among the expected records; only lane 1's
    // two lengths are.
    ASSERT_TRUE(AnsiText::writeLines(
        path,
        aresLines(kPartiti, kUpward,
                  {lengthLine(1, {"   32.45", "", "   --.--", "", "", "", "   30.00"}), lengthLine(2, {"1:05.32"})})));
    // An unrelated start stays.
    ASSERT_TRUE(TimingRecords::recordStart(deOrvex::Manifestazione(), "08:00:00", {{"00.40.00", 2, 1}}));
    AresImportResult r = importAres(path);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.timeStamp, "09:41:07");
    const QStringList once = crono();
    // Each line reads kind, stamp, time, lane, length and then '-' for the loaded mark. The second
    // import must leave exactly this list, with no second copy of the start.
    EXPECT_EQ(once, (QStringList{"Start|08:00:00|-|-|-|-", "Tempo|08:00:00|00.40.00|2|1|-", "Start|09:41:07|-|-|-|-",
                                 "Tempo|09:41:07|00.32.45|1|1|-", "Tempo|09:41:07|01.05.32|1|2|-"}));
    r = importAres(path);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(crono(), once);
}

TEST_F(TimingTest, RefusedAresFilesSayWhyAndChangeNothing)
{
    openMeet();
    ASSERT_TRUE(TimingRecords::recordStart(deOrvex::Manifestazione(), "09:41:07", {{"00.40.00", 2, 1}}));
    const QStringList before = crono();
    const QString shortFile = ts.file("ares_short.txt");
    ASSERT_TRUE(AnsiText::writeLines(shortFile, {"1", "2", "3", "4", "5", kPartiti}));
    const QString noStart = ts.file("ares_nostart.txt");
    ASSERT_TRUE(AnsiText::writeLines(noStart, aresLines("Classifica", kUpward, {lengthLine(1, {"   32.45"})})));
    // A missing file and a directory path are refused as files that cannot be opened. The six-line
    // file and the "Classifica" file are refused as holding no start, and each leaves timeStamp
    // empty.
    const struct
    {
        QString path;
        QString message;
    } cases[] = {
        {ts.file("ares_missing.txt"), "Impossibile aprire il file " + ts.file("ares_missing.txt")},
        {ts.path() + QDir::separator(), "Impossibile aprire il file " + ts.path() + QDir::separator()},
        {shortFile, "Il file " + shortFile + " non contiene una partenza ARES"},
        {noStart, "Il file " + noStart + " non contiene una partenza ARES"},
    };
    for (const auto& c : cases) {
        const AresImportResult r = importAres(c.path);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, c.message);
        EXPECT_TRUE(r.timeStamp.isEmpty());
    }
    // The start recorded here carries 09:41:07, the same stamp as kPartiti, and it is still
    // unchanged.
    EXPECT_EQ(crono(), before);
}

TEST_F(TimingTest, AresFileNamesFoundWhateverTheirLetterCase)
{
    openMeet();
    ASSERT_TRUE(
        AnsiText::writeLines(ts.file("ARES7.TXT"), aresLines(kPartiti, kUpward, {lengthLine(1, {"   32.45"})})));
    // The file is written in upper case and opened in lower case. The two records are the start
    // and its single touch.
    const AresImportResult r = importAres(ts.file("ares7.txt"));
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(crono().size(), 2);
}
