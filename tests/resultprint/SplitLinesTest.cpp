/*
 * These tests check how the result print lays out an athlete's split and time columns for each
 * distance, and whether the split-printing option changes that layout. Each check empties or
 * builds the programme and results through the fixture, prints into a fresh Document and compares
 * the typed pieces of the athlete's line after the frame. A piece reads as a prefix ("7:", "9:")
 * followed by text, and "NL" starts a new line. Options carry over between prints, so every loop
 * sets them before printing.
 */
#include "ResultPrintFixture.h"

#include "platform/Database.h"
#include "shell/deOrvex.h"

namespace {

// Builds a run of n blanks, so the expected padding can be written as a width.
QString b(int n)
{
    return QString(n, QLatin1Char(' '));
}

// The pieces after the athlete's frame (placing and name, year, club) of a short distance.
QStringList afterFrame(const QStringList& pieces)
{
    // Drops the three frame pieces; an athlete line with three pieces or fewer yields an empty
    // list.
    return pieces.mid(3);
}

} // namespace

TEST_F(ResultPrintTest, ShortDistancesTypeTheirSplitColumnAndTime)
{
    const struct
    {
        const char* event;
        QVariantMap splits;
        const char* tempo;
        bool passaggi;
        QStringList expected;
    } cases[] = {
        {"SL25|F|||", {{"Passaggio1", "00.17.40"}}, "00.20.10", true, {"7:   17.40" + b(22), "9:   20.10"}},
        {"SL25|F|||", {{"Passaggio1", "00.17.40"}}, "00.20.10", false, {"7:" + b(8), "9:   20.10"}},
        // The 50 m split prints as stored; the time stands after six blanks.
        {"SL50|F|||", {{"Passaggio1", "00.16.02"}}, "00.33.48", true, {"7:00.16.02" + b(22), "9:" + b(6) + "   33.48"}},
        {"SL50|F|||", {{"Passaggio1", "00.16.02"}}, "00.33.48", false, {"7:" + b(8), "9:" + b(6) + "   33.48"}},
        // A split longer than a slot is cut to it.
        {"DO50|F|||",
         {{"Passaggio1", "00.16.02xyz"}},
         "00.33.48",
         true,
         {"7:00.16.02" + b(22), "9:" + b(6) + "   33.48"}},
        // PD types its blank column with split printing off too.
        {"PD3|F|||", {{"Passaggio1", "00.16.02"}}, "00.33.48", false, {"7:" + b(30), "9:   33.48"}},
        {"PSmat|F|||",
         {{"Passaggio1", "00.16.02"}, {"Passaggio2", "00.40.10"}},
         "00.50.00",
         true,
         {"7:   16.02    40.10" + b(13), "9:   50.00"}},
        {"PSpom|F|||",
         {{"Passaggio1", "00.16.02"}, {"Passaggio2", "00.40.10"}},
         "00.50.00",
         false,
         {"7:" + b(8), "9:   50.00"}},
        // No part for the key: no time at all.
        {"XX77|F|||", {{"Passaggio1", "00.16.02"}}, "00.50.00", true, {}},
    };
    // A fresh document and empty Iscrizioni and Programma tables keep one case's event and result
    // out of the next case's print.
    for (const auto& c : cases) {
        doc = std::make_unique<Document>();
        ASSERT_GE(deOrvex::Manifestazione().execute(QStringLiteral("DELETE FROM Iscrizioni")), 0);
        ASSERT_GE(deOrvex::Manifestazione().execute(QStringLiteral("DELETE FROM Programma")), 0);
        addProgramme(1, c.event, QStringLiteral("B "));
        addResult(c.event, "ROSSI", c.tempo, c.splits);
        options.passaggi = c.passaggi;
        ASSERT_TRUE(print()) << error.toStdString();
        // The event and the flag are streamed so that a failing case names itself.
        EXPECT_EQ(afterFrame(piecesOf("  1. ROSSI")), c.expected) << c.event << " " << c.passaggi;
    }
}

// The same pieces are expected with split printing on and off. The lap is time minus split:
// 1.16.92 − 36.05 = 40.87.
TEST_F(ResultPrintTest, HundredMetresTypeSplitOneAndTheSecondFiftyWhateverTheBox)
{
    addProgramme(1, "SL100|F|||", QStringLiteral("B "));
    addResult("SL100|F|||", "ROSSI", "01.16.92", {{"Passaggio1", "00.36.05"}, {"Punteggio", 7}});
    addResult("SL100|F|||", "VERDI", "01.20.00");
    options.stampaPunteggi = true;
    // Only the document is renewed between passes; both results stay stored.
    for (bool on : {true, false}) {
        doc = std::make_unique<Document>();
        options.passaggi = on;
        ASSERT_TRUE(print());
        EXPECT_EQ(afterFrame(piecesOf("  1. ROSSI")),
                  (QStringList{"7:   36.05  ", "7:/  (40.87)/", "9:" + b(15) + " 1.16.92", "7:  7"}))
            << on;
        // The athlete below has no split: blank slot, blank lap.
        EXPECT_EQ(afterFrame(piecesOf("  2. VERDI")),
                  (QStringList{"7:" + b(10), "7:/" + b(9) + "/", "9:" + b(15) + " 1.20.00"}));
    }
}

TEST_F(ResultPrintTest, ThreeThousandAndFiveThousandPutEveryHundredOnFourLines)
{
    QVariantMap splits;
    // Minutes are k/2 with two digits, and seconds are 30 for odd k and 10 for even k. So k=1
    // gives 00.30.00, k=2 gives 01.10.00 and k=28 gives 14.10.00. Only the even splits are
    // expected to print, four to a line: 4+4+4+2.
    for (int k = 1; k <= 29; ++k)
        splits.insert(QStringLiteral("Passaggio%1").arg(k),
                      QStringLiteral("%1.%2.00").arg(k / 2, 2, 10, QLatin1Char('0')).arg(k % 2 ? 30 : 10));
    splits.insert("Punteggio", 5);
    options.stampaPunteggi = true;
    for (const char* ev : {"SL3000|F|||", "SL5000|F|||"}) {
        doc = std::make_unique<Document>();
        ASSERT_GE(deOrvex::Manifestazione().execute(QStringLiteral("DELETE FROM Iscrizioni")), 0);
        ASSERT_GE(deOrvex::Manifestazione().execute(QStringLiteral("DELETE FROM Programma")), 0);
        addProgramme(1, ev, QStringLiteral("B "));
        addResult(ev, "ROSSI", "20.00.00", splits);
        // A swimmer with odd splits only gets all slots blank.
        addResult(ev, "VERDI", "", {{"Note", "Non part."}, {"Passaggio1", "00.40.00"}, {"Passaggio3", "02.00.00"}});
        ASSERT_TRUE(print());
        // The final time stands after 30 blanks for 3000 and after 40 for 5000.
        const int lead = QString(ev).startsWith("SL3000") ? 30 : 40;
        EXPECT_EQ(afterFrame(piecesOf("  1. ROSSI", 5)),
                  (QStringList{"9:" + b(lead) + "20.00.00", "NL", "9:" + b(46), "7: 1.10.00  2.10.00  3.10.00  4.10.00",
                               "NL", "9:" + b(46), "7: 5.10.00  6.10.00  7.10.00  8.10.00", "NL", "9:" + b(46),
                               "7: 9.10.00 10.10.00 11.10.00 12.10.00", "NL", "9:" + b(46), "7:13.10.00 14.10.00", "NL",
                               "7:  5"}))
            << ev;
        // VERDI's slots print blank: three full lines of 35 and a closing line of 17.
        EXPECT_EQ(afterFrame(piecesOf(b(5) + "VERDI", 4)),
                  (QStringList{"9:" + b(lead) + "  Non part.", "NL", "9:" + b(46), "7:" + b(35), "NL", "9:" + b(46),
                               "7:" + b(35), "NL", "9:" + b(46), "7:" + b(35), "NL", "9:" + b(46), "7:" + b(17)}))
            << ev;

        // With split printing off, only the time after 8 blanks and the score remain. The flag is
        // turned back on so that the next event prints splits.
        doc = std::make_unique<Document>();
        options.passaggi = false;
        ASSERT_TRUE(print());
        EXPECT_EQ(afterFrame(piecesOf("  1. ROSSI")), (QStringList{"9:" + b(8) + "20.00.00", "7:  5"})) << ev;
        options.passaggi = true;
    }
}
