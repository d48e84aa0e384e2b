/*
 * Tests arrival positions on heat sheets. HeatSheets::arrivalNotes is tested alone on lists of
 * results, and HeatSheets::sheetData on three entries the HeatSheetTiesTest fixture seeds into
 * heat 1 of SL50. Manual timing ("M") compares results at the tenth, so 40.12 and 40.14 tie there;
 * automatic timing ("A") ties only equal hundredths.
 */
#include "TimingFixture.h"

#include "platform/Database.h"
#include "shell/deOrvex.h"
#include "timing/HeatSheets.h"

// A heat sheet ranks the results it prints: under manual timing two results printed alike (one
// tenth) share the arrival position.

TEST(HeatSheetTies, ArrivalPositionsCompareTheResultsAsPrinted)
{
    // "-  1 -" is a position and "-    -" a result tied with the row above. The next distinct
    // result still counts every row before it, so it gets 3. "99.99.99" gets "" and no position.
    const struct
    {
        const char* name;
        QStringList results;
        bool manual;
        QStringList expected;
    } cases[] = {
        {"one tenth, manual", {"00.40.12", "00.40.14", "00.41.00"}, true, {"-  1 -", "-    -", "-  3 -"}},
        {"one tenth, automatic", {"00.40.12", "00.40.14", "00.41.00"}, false, {"-  1 -", "-  2 -", "-  3 -"}},
        {"a tenth apart, manual", {"00.40.12", "00.40.22", "00.41.00"}, true, {"-  1 -", "-  2 -", "-  3 -"}},
        {"equal, automatic", {"00.40.12", "00.40.12", "00.41.00"}, false, {"-  1 -", "-    -", "-  3 -"}},
        {"equal, manual", {"00.40.12", "00.40.12", "00.41.00"}, true, {"-  1 -", "-    -", "-  3 -"}},
        {"no result after a tie, manual", {"00.40.12", "00.40.19", "99.99.99"}, true, {"-  1 -", "-    -", ""}},
    };
    // The empty braces pass no notes, so only the results and the timing decide each mark.
    for (const auto& c : cases)
        EXPECT_EQ(HeatSheets::arrivalNotes(c.results, {}, c.manual), c.expected) << c.name;
}

namespace {

class HeatSheetTiesTest : public TimingTest
{
protected:
    void SetUp() override
    {
        TimingTest::SetUp();
        openMeet();
        Connection& db = deOrvex::Manifestazione();
        db.execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, CodSoc) VALUES"
                                  " ('1', 'ROSSI', 'Ugo', 'M', '01'), ('2', 'BIANCHI', 'Pio', 'M', '01'),"
                                  " ('3', 'VERDI', 'Ivo', 'M', '01')"));
        db.execute(QStringLiteral("INSERT INTO Societa (CodSoc, Societa) VALUES ('01', 'NUOTO CLUB')"));
        // The times go to lanes 3, 4 and 5 in that order, so lane 4 holds the fastest result,
        // 00.40.12.
        const char* const times[] = {"00.40.14", "00.40.12", "00.41.00"};
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(db.execute(QStringLiteral("INSERT INTO Iscrizioni (Gara, SessoGara, CategoriaGara, AnnoGara, "
                                                "LivelloGara, FlagStaffetta, CodAtl, CodSoc, Batteria, Corsia, "
                                                "TempoConseguito) VALUES ('SL50', 'M', '', '', '', 'A', ?, '01', 1, "
                                                "?, ?)"),
                                 {QString::number(i + 1), i + 3, QString::fromLatin1(times[i])}),
                      1);
    }
};

} // namespace

// The sheet of the heat: its printed results and arrival positions, under both timings.
TEST_F(HeatSheetTiesTest, TheSheetOfAHeatGivesResultsPrintedAlikeOnePosition)
{
    for (const char* crono : {"M", "A"}) {
        HeatSheets::Request r;
        r.key = EventKey{QStringLiteral("SL50"), QStringLiteral("M"), QString(), QString(), QString()};
        r.oneHeat = true;
        r.batteria = QStringLiteral("1");
        r.crono = QString::fromLatin1(crono);
        const GroupedResult g = HeatSheets::sheetData(deOrvex::Manifestazione(), r);
        ASSERT_TRUE(g.ok);
        // Columns are found by name in g.fields. The expected rows come in result order: printed
        // at the tenth and sharing position 1 under manual timing, ranked 1, 2, 3 under automatic
        // timing.
        const int note = int(g.fields.indexOf(QStringLiteral("Note")));
        const int form = int(g.fields.indexOf(QStringLiteral("TempoConseguitoForm")));
        QStringList lines;
        for (const QVector<QVariant>& row : g.detail)
            lines << row[form].toString() + u' ' + row[note].toString();
        if (r.crono == QLatin1String("M"))
            EXPECT_EQ(lines, (QStringList{"00.40.10 -  1 -", "00.40.10 -    -", "00.41.00 -  3 -"}));
        else
            EXPECT_EQ(lines, (QStringList{"00.40.12 -  1 -", "00.40.14 -  2 -", "00.41.00 -  3 -"}));
    }
}
