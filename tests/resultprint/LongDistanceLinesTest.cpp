#include "ResultPrintFixture.h"
#include "support/SourceScan.h"

#include "platform/Database.h"
#include "shell/deOrvex.h"
#include "support/DocumentFiles.h"

#include <QTemporaryDir>
#include <algorithm>

namespace {

QString b(int n)
{
    return QString(n, QLatin1Char(' '));
}

// Split k lies 30 s plus k hundredths after split k-1, so every lap names the two splits it
// was taken between: (e, e+1) is 30 s and e+1 hundredths, (e, e+2) 1 minute and 2e+3.
QVariantMap everySplit(int last)
{
    const char* const texts[] = {"00.30.01", "01.00.03", "01.30.06", "02.00.10", "02.30.15", "03.00.21",
                                 "03.30.28", "04.00.36", "04.30.45", "05.00.55", "05.30.66", "06.00.78",
                                 "06.30.91", "07.01.05", "07.31.20", "08.01.36", "08.31.53", "09.01.71",
                                 "09.31.90", "10.02.10", "10.32.31", "11.02.53", "11.32.76", "12.03.00",
                                 "12.33.25", "13.03.51", "13.33.78", "14.04.06", "14.34.35", "15.04.65"};
    QVariantMap m;
    for (int k = 1; k <= last; ++k)
        m.insert((k == 30 ? QStringLiteral("passaggio%1") : QStringLiteral("Passaggio%1")).arg(k), texts[k - 1]);
    return m;
}

QVariantMap with(QVariantMap m, const QVariantMap& more)
{
    for (auto it = more.constBegin(); it != more.constEnd(); ++it)
        m.insert(it.key(), it.value());
    return m;
}

const QString kFirst = QStringLiteral("9:  1. BIANCHI ANNALISA") + b(8);
const QString kUnplaced = QStringLiteral("9:") + b(5) + QStringLiteral("BIANCHI ANNALISA") + b(8);
const QString kClub = QStringLiteral("8:RARI NANTES TORINO") + b(10);
const QString kClubAndBlank = QStringLiteral("8:RARI NANTES TORINO") + b(11);

// The lines of slots 9-16, 17-24 and 25-30, and the lap lines below the lines of slots.
QStringList slotLine(const QString& texts)
{
    return {"9:" + b(5), "8:" + b(29), "7:" + texts, "NL"};
}
QStringList lapLine(const QString& laps)
{
    return {"9:" + b(5), "8:" + b(21), "7:/" + b(10) + laps + "/", "NL"};
}

class LongDistanceTest : public ResultPrintTest
{
protected:
    void SetUp() override
    {
        ResultPrintTest::SetUp();
        options.stampaPunteggi = true;
    }

    // A fresh list of one event, in a document from the shipped template: BIANCHI ANNALISA (2011,
    // RARI NANTES TORINO) with these columns, and below her ZETA, without time, splits or
    // disqualified time.
    void printList(const QString& event, const QVariantMap& values, bool passaggi)
    {
        doc = Document::fromTemplate(sourceDir() + QStringLiteral("/data/Standard.dotx"));
        ASSERT_TRUE(doc);
        for (const char* table : {"Iscrizioni", "Programma", "Atleti"})
            ASSERT_GE(deOrvex::Manifestazione().execute(QStringLiteral("DELETE FROM ") + QLatin1String(table)), 0);
        addProgramme(1, event, QStringLiteral("B "));
        addAthlete("0000001", "BIANCHI", "ANNALISA", 2011, "000001");
        addEntry(event, with(values, {{"CodAtl", "0000001"}, {"CodSoc", "000001"}}));
        addResult(event, "ZETA", "", {{"Note", "Squal. V"}});
        options.passaggi = passaggi;
        ASSERT_TRUE(print()) << error.toStdString();
    }
};

} // namespace

TEST_F(LongDistanceTest, LongDistancesTypeSplitsTimePointsClubLapsAndDisqualifiedTime)
{
    const struct
    {
        const char* name;
        const char* event;
        QVariantMap values;
        bool passaggi;
        QStringList expected; // from the athlete's line; "NL" between paragraphs
    } cases[] = {
        {"200 m",
         "SL200|F|||",
         {{"Passaggio1", "00.33.10"},
          {"Passaggio2", "01.10.45"},
          {"Passaggio3", "01.48.02"},
          {"TempoConseguito", "02.24.61"},
          {"Punteggio", 7}},
         true,
         {kFirst, "7:2011   33.10  1.10.45  1.48.02    ", "9:" + b(32) + " 2.24.61", "7:  7", "NL", "9:" + b(5), kClub,
          "7:/" + b(11) + "  (37.35)  (37.57)  (1.14.16)/", "NL"}},
        // The club line stays with split printing off; the disqualified time ends it.
        {"200 m off, disqualified",
         "SL200|F|||",
         {{"Passaggio1", "00.33.10"}, {"Note", "Squal. R"}, {"temposqual", "02.31.07"}},
         false,
         {kUnplaced, "7:2011" + b(8), "9:" + b(32) + "  Squal. R", "NL", "9:" + b(5), kClub,
          "7:" + b(36) + "(02.31.07)", "NL"}},
        {"400 m",
         "MI400|F|||",
         {{"Passaggio1", "00.30.10"},
          {"Passaggio2", "01.04.20"},
          {"Passaggio3", "01.40.40"},
          {"Passaggio4", "02.16.70"},
          {"Passaggio5", "02.53.10"},
          {"Passaggio6", "03.29.60"},
          {"Passaggio7", "04.06.20"},
          {"TempoConseguito", "04.41.90"},
          {"Punteggio", 6}},
         true,
         {kFirst, "7:2011     30.10  1.04.20  1.40.40  2.16.70  2.53.10  3.29.60  4.06.20", "9:" + b(8) + " 4.41.90",
          "7:  6", "NL", "9:" + b(5), kClub,
          "7:/" + b(13) + "  (34.10)  (36.20)(1.12.50)  (36.40)(1.12.90)  (36.60) (1.12.30)/", "NL"}},
        {"400 m, disqualified",
         "SL400|F|||",
         {{"Passaggio1", "00.30.10"}, {"Passaggio2", "01.04.20"}, {"Note", "SQ. R"}, {"temposqual", "04.50.00"}},
         true,
         {kUnplaced, "7:2011     30.10  1.04.20" + b(45), "9:" + b(8) + "  SQ. R", "NL", "9:" + b(5), kClub,
          "7:/" + b(13) + "  (34.10)" + b(55) + "/", "7:  (04.50.00)", "NL"}},
        // Off: one line at the year's size, no club.
        {"400 m off",
         "SL400|F|||",
         {{"TempoConseguito", "05.02.18"}, {"Punteggio", 6}},
         false,
         {kFirst, "7:2011" + b(9) + " 5.02.18  6"}},
        {"400 m off, disqualified",
         "SL400|F|||",
         {{"Note", "Squal. R"}, {"temposqual", "04.50.00"}},
         false,
         {kUnplaced, "7:2011" + b(9) + "  Squal. R"}},
        // Splits past 800 m are not read.
        {"800 m", "SL800|F|||", with(everySplit(29), {{"TempoConseguito", "08.32.36"}, {"Punteggio", 5}}), true,
         QStringList{kFirst, "7:2011  30.01  1.00.03  1.30.06  2.00.10  2.30.15  3.00.21  3.30.28  4.00.36",
                     "9:  8.32.36", "7:  5", "NL", "9:" + b(5), kClubAndBlank,
                     "7:/" + b(10) + "  (30.02)  (30.03)(1.00.07)  (30.05)(1.00.11)  (30.07)(1.00.15)/", "NL"} +
             slotLine("  4.30.45  5.00.55  5.30.66  6.00.78  6.30.91  7.01.05  7.31.20  8.01.36") +
             lapLine("  (30.09)(1.00.19)  (30.11)(1.00.23)  (30.13)(1.00.27)  (30.15)(1.31.31)")},
        // Off: no line end of its own, so no empty line under the athlete.
        {"800 m off",
         "SL800|F|||",
         with(everySplit(16), {{"TempoConseguito", "08.32.36"}, {"Punteggio", 5}}),
         false,
         {kFirst, "7:2011", "9:" + b(8) + " 8.32.36", "7:  5"}},
        {"1500 m", "SL1500|F|||", with(everySplit(30), {{"TempoConseguito", "15.35.00"}, {"Punteggio", 5}}), true,
         QStringList{kFirst, "7:2011  30.01  1.00.03  1.30.06  2.00.10  2.30.15  3.00.21  3.30.28  4.00.36",
                     "9: 15.35.00", "7:  5", "NL", "9:" + b(5), kClubAndBlank,
                     "7:/" + b(10) + "  (30.02)  (30.03)(1.00.07)  (30.05)(1.00.11)  (30.07)(1.00.15)/", "NL"} +
             slotLine("  4.30.45  5.00.55  5.30.66  6.00.78  6.30.91  7.01.05  7.31.20  8.01.36") +
             lapLine("  (30.09)(1.00.19)  (30.11)(1.00.23)  (30.13)(1.00.27)  (30.15)(1.00.31)") +
             slotLine("  8.31.53  9.01.71  9.31.90 10.02.10 10.32.31 11.02.53 11.32.76 12.03.00") +
             lapLine("  (30.17)(1.00.35)  (30.19)(1.00.39)  (30.21)(1.00.43)  (30.23)(1.00.47)") +
             slotLine(" 12.33.25 13.03.51 13.33.78 14.04.06 14.34.35 15.04.65") +
             lapLine("  (30.25)(1.00.51)  (30.27)(1.00.55)  (30.29)(1.30.94)")},
        // Splits every 100 m only: the 50-m laps are blank, the 100-m laps computed.
        {"1500 m, every 100 m",
         "SL1500|F|||",
         {{"Passaggio2", "01.08.40"},
          {"Passaggio4", "02.19.95"},
          {"Passaggio6", "03.32.05"},
          {"Passaggio8", "04.44.35"},
          {"TempoConseguito", "17.58.21"}},
         true,
         QStringList{kFirst, "7:2011" + b(4) + "1.08.40" + b(11) + "2.19.95" + b(11) + "3.32.05" + b(11) + "4.44.35",
                     "9: 17.58.21", "NL", "9:" + b(5), kClubAndBlank,
                     "7:/" + b(28) + "(1.11.55)" + b(9) + "(1.12.10)" + b(9) + "(1.12.30)/", "NL"} +
             slotLine(b(72)) + lapLine(b(72)) + slotLine(b(72)) + lapLine(b(72)) + slotLine(b(46)) + lapLine(b(54))},
        // No split at all: slot 1 trims to nothing, slot 30 is empty; the disqualified time ends line 2.
        {"1500 m, disqualified",
         "SL1500|F|||",
         {{"Note", "Squal. R"}, {"temposqual", "17.40.00"}},
         true,
         QStringList{kUnplaced, "7:2011" + b(2 + 63), "9:   Squal. R", "NL", "9:" + b(5), kClubAndBlank,
                     "7:/" + b(73) + "/", "7:  (17.40.00)", "NL"} +
             slotLine(b(72)) + lapLine(b(72)) + slotLine(b(72)) + lapLine(b(72)) + slotLine(b(46)) + lapLine(b(54))},
        // Off: one line, its own line end and the list's, so an empty line follows.
        {"1500 m off",
         "SL1500|F|||",
         with(everySplit(30),
              {{"TempoConseguito", "15.35.00"}, {"Punteggio", 5}, {"temposqual", "15.35.00"}}),
         false,
         {kFirst, "7:2011", "9:" + b(8) + "15.35.00", "7:  5", "NL"}},
    };
    for (const auto& c : cases) {
        printList(c.event, c.values, c.passaggi);
        const QString start = c.expected.first().mid(2);
        const int newLines = int(c.expected.count("NL"));
        EXPECT_EQ(piecesOf(start, newLines), c.expected) << c.name;
        // The swimmer below starts right after: no line more, no line less.
        const int i = paragraphIndex(start);
        ASSERT_GE(i, 0) << c.name;
        EXPECT_TRUE(doc->paragraphs().value(i + newLines + 1).text().startsWith(b(5) + "ZETA")) << c.name;
    }
}

TEST_F(LongDistanceTest, NoSplitLapOrSlotCarriesOverToTheSwimmerBelow)
{
    for (const char* ev : {"SL200|F|||", "SL400|F|||", "SL800|F|||", "SL1500|F|||"}) {
        printList(ev, with(everySplit(30), {{"TempoConseguito", "15.35.00"}}), true);
        const int z = paragraphIndex(b(5) + "ZETA");
        ASSERT_GE(z, 0) << ev;
        for (int k = z; k < doc->paragraphs().size(); ++k) {
            QString rest = doc->paragraphs()[k].text();
            for (const char* own : {"ZETA Anna", "2010", "Squal. V", "RARI NANTES TORINO"})
                rest.remove(QLatin1String(own));
            EXPECT_EQ(rest.trimmed(), QString()) << ev << " line " << k - z;
        }
    }
}

TEST_F(LongDistanceTest, EightHundredAndFifteenHundredSpaceOutTheLinesUnderTheirFirstLaps)
{
    const struct
    {
        const char* event;
        QVector<double> spaceAfter; // of the athlete's lines, 0 where unset
    } cases[] = {
        {"SL800|F|||", {0, 3, 0, 0, 0}},
        {"SL1500|F|||", {0, 3, 0, 3, 0, 3, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        printList(c.event, with(everySplit(30), {{"TempoConseguito", "15.35.00"}}), true);
        const int i = paragraphIndex("  1. BIANCHI");
        ASSERT_GE(i, 0);
        QVector<double> seen;
        for (int k = i; k < i + c.spaceAfter.size(); ++k)
            seen << doc->paragraphs()[k].spaceAfter.value_or(0);
        EXPECT_EQ(seen, c.spaceAfter) << c.event;

        // On the .pdf page each spaced line stands that much further from the next than the line
        // step. Every line of the swimmer holds 7-point words (year, slots or laps), whose bottoms
        // give the lines' places.
        QTemporaryDir dir;
        const auto words = DocumentFiles::savePdfAndReadWords(*doc, dir.filePath(QStringLiteral("lista.pdf")));
        if (!words)
            GTEST_SKIP() << "poppler-utils are not installed";
        double athlete = -1;
        for (const DocumentFiles::PdfWord& w : *words)
            if (w.text == QLatin1String("BIANCHI"))
                athlete = w.box.bottom();
        ASSERT_GT(athlete, 0) << c.event;
        QVector<double> lines;
        for (const DocumentFiles::PdfWord& w : *words) {
            const bool sevenPoints = w.box.height() > 7.5 && w.box.height() < 8.5;
            if (w.page == 1 && sevenPoints && w.box.bottom() > athlete - 5 &&
                (lines.isEmpty() || w.box.bottom() > lines.last() + 1))
                lines << w.box.bottom();
        }
        ASSERT_GE(lines.size(), c.spaceAfter.size() - 1) << c.event;
        // Without the space after, a baseline stands below the one above by the depth of the
        // line above and the height of its own, each from the largest size of its text (blanks
        // lift no line): Courier reaches 0.833 of its size above the baseline, 0.300 below.
        const auto largest = [this](int paragraph) {
            double size = 0;
            for (const DocumentRun& r : doc->paragraphs()[paragraph].runs)
                if (!r.text.trimmed().isEmpty())
                    size = std::max(size, r.size);
            return size;
        };
        for (int k = 0; k + 2 < c.spaceAfter.size(); ++k) {
            const double step = 0.3003 * largest(i + k) + 0.8325 * largest(i + k + 1);
            EXPECT_NEAR(lines[k + 1] - lines[k] - step, c.spaceAfter[k], 0.5)
                << c.event << ", from line " << k + 1 << " (line step " << step << " pt)";
        }
    }
}

TEST_F(LongDistanceTest, AMeetFileWithoutTheThirtiethSplitPrintsItsSlotEmpty)
{
    ASSERT_GE(deOrvex::Manifestazione().execute(QStringLiteral("ALTER TABLE Iscrizioni DROP COLUMN passaggio30")), 0)
        << deOrvex::Manifestazione().lastError().toStdString();
    printList("SL1500|F|||", with(everySplit(29), {{"TempoConseguito", "15.35.00"}}), true);
    const int i = paragraphIndex("  1. BIANCHI");
    ASSERT_GE(i, 0);
    EXPECT_EQ(doc->paragraphs()[i + 6].text(), b(34) + " 12.33.25 13.03.51 13.33.78 14.04.06 14.34.35 ");
}
