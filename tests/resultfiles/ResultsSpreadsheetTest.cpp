/*
 * Drives the results-spreadsheet export end to end through the main window's mnuExcel command,
 * then reads the written .xlsx back to check its cells, types, formatting and column widths. The
 * fixture replaces the desktop opener so each file the export hands over is recorded instead of
 * shown. The opener's return value can also simulate a desktop that fails to open the file. Each
 * test seeds athletes and entries into the meet database, calls export_() and inspects the sheet,
 * and TearDown removes the folders of every recorded file. One free-standing test checks the
 * leg-event and time-format helpers directly.
 */
#include "ResultFilesFixture.h"

#include "platform/Database.h"
#include "platform/Desktop.h"
#include "resultfiles/ResultsSpreadsheet.h"
#include "shell/Globals.h"
#include "shell/Startup.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"
#include "support/CodesHeldTwice.h"
#include "support/XlsxFiles.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Seeds category birth-year bounds and one club, and captures the opener so tests see the exported
// path.
class ResultsSpreadsheet : public ResultFilesFixture
{
protected:
    void SetUp() override
    {
        ResultFilesFixture::SetUp();
        // Ragazzi males 2010-2011, females 2011-2012; Esordienti A males 2012-2013.
        annoESBdaM = TextOrNumber(2014); annoESBaM = TextOrNumber(2015);
        annoESAdaM = TextOrNumber(2012); annoESAaM = TextOrNumber(2013);
        annoRdaM = TextOrNumber(2010); annoRaM = TextOrNumber(2011);
        annoJdaM = TextOrNumber(2008); annoJaM = TextOrNumber(2009);
        annoCdaM = TextOrNumber(2006); annoCaM = TextOrNumber(2007);
        annoSdaM = 2005;
        // Each female bound lies one year after the matching male one, e.g. Ragazzi males
        // 2010-2011 against females 2011-2012; athlete years in the tests are picked to fall
        // inside these ranges.
        annoESBdaF = TextOrNumber(2015); annoESBaF = TextOrNumber(2016);
        annoESAdaF = TextOrNumber(2013); annoESAaF = TextOrNumber(2014);
        annoRdaF = TextOrNumber(2011); annoRaF = TextOrNumber(2012);
        annoJdaF = TextOrNumber(2009); annoJaF = TextOrNumber(2010);
        annoCdaF = TextOrNumber(2007); annoCaF = TextOrNumber(2008);
        annoSdaF = 2006;
        // The path goes into both lists, and the lambda answers with opens. export_() clears only
        // opened, so written still holds every file for TearDown, even one the desktop refused.
        Desktop::setOpener([this](const QString& p) {
            opened << p;
            written << p;
            return opens;
        });
        // Every athlete inserted by athlete() and every entry added below belong to this club
        // code, so rows show its name in column G.
        addClub(QStringLiteral("000456"), QStringLiteral("NUOTO LIVORNO"));
    }
    void TearDown() override
    {
        // Reset first, since the lambda captures this.
        Desktop::setOpener({});
        // The export's fresh folders are the test's to clear.
        for (const QString& p : written)
            QDir(QFileInfo(p).absolutePath()).removeRecursively();
        ResultFilesFixture::TearDown();
    }
    void athlete(const QString& code, const QString& surname, const QString& name, const QString& sex, int year)
    {
        // Exactly one affected row is required; otherwise the test stops here.
        ASSERT_EQ(deOrvex::Manifestazione().execute(
                      QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, Anno, CodSoc) "
                                     "VALUES (?, ?, ?, ?, ?, '000456')"),
                      {code, surname, name, sex, year}),
                  1);
    }
    void individual(const QString& code, const QString& gara, const QVariant& tempo, double punti)
    {
        // Every individual entry is filed as a female Ragazzi event whatever the athlete's own sex
        // and year; FlagStaffetta "A" marks it as individual.
        addEntry({{"CodAtl", code}, {"CodSoc", "000456"}, {"FlagStaffetta", "A"}, {"Gara", gara},
                  {"SessoGara", "F"}, {"CategoriaGara", "Ragazzi"}, {"TempoConseguito", tempo}, {"Punteggio", punti}});
    }
    XlsxSheet export_()
    {
        // Cleared so the count below covers this export only; EXPECT rather than ASSERT lets the
        // test go on with whatever path is first, or an empty one.
        opened.clear();
        frmMain::instance().trigger(QStringLiteral("mnuExcel"));
        EXPECT_EQ(opened.size(), 1);
        return readXlsx(opened.value(0));
    }

    QStringList opened, written;
    bool opens = true;
};

} // namespace

TEST_F(ResultsSpreadsheet, IndividualRowHoldsTheResultAsTheOperatorReadsIt)
{
    athlete(QStringLiteral("0054321"), QStringLiteral("ROSSI"), QStringLiteral("Anna"), QStringLiteral("F"), 2012);
    individual(QStringLiteral("0054321"), QStringLiteral("FA50"), QStringLiteral("00.34.12"), 6.5);
    const XlsxSheet x = export_();
    ASSERT_TRUE(x.ok);
    EXPECT_EQ(QFileInfo(opened.value(0)).fileName(), QStringLiteral("Risultati_TEST.xlsx"));
    EXPECT_EQ(x.name, QStringLiteral("TEST"));
    EXPECT_EQ(x.row(1, u'O'), (QStringList{"Codice", "Cognome e Nome", "Sesso", "Categoria", "Anno", "Cod. Societa",
                                           "Societa", "Gara", "Tempo", "Note", "Punteggio", "Vasca", "Data", "Luogo",
                                           "Nome Manifestazione"}));
    // The stored time 00.34.12 prints as 00'34"12, and the female athlete born 2012 falls in
    // Ragazzi F (2011-2012), abbreviated RAG.
    EXPECT_EQ(x.row(2, u'O'), (QStringList{"0054321", "ROSSI Anna", "F", "RAG", "2012", "000456", "NUOTO LIVORNO",
                                           "FA50", "00'34\"12", "", "6.5", "50", "20/04/24", "LIVORNO",
                                           "COPPA ESTATE"}));
    // Codes stay text, year and points numbers.
    EXPECT_EQ(x.value("A2").typeId(), QMetaType::QString);
    EXPECT_EQ(x.value("F2").typeId(), QMetaType::QString);
    EXPECT_EQ(x.value("E2").typeId(), QMetaType::Double);
    EXPECT_EQ(x.value("K2").typeId(), QMetaType::Double);
    // An empty note writes no cell at all, so J2 is absent rather than holding an empty string.
    EXPECT_FALSE(x.values.contains("J2"));
}

TEST_F(ResultsSpreadsheet, HeadingIsFormattedAndColumnsFitted)
{
    athlete(QStringLiteral("0054321"), QStringLiteral("ROSSI"), QStringLiteral("Anna"), QStringLiteral("F"), 2012);
    individual(QStringLiteral("0054321"), QStringLiteral("FA50"), QStringLiteral("00.34.12"), 6.5);
    const XlsxSheet x = export_();
    // A, B, C, G and N sample the heading's yellow ARGB fill; O1, the last heading cell, has none.
    for (const char* a : {"A1", "B1", "C1", "G1", "N1"})
        EXPECT_EQ(x.fills.value(a), QStringLiteral("FFFFFF00")) << a;
    EXPECT_FALSE(x.fills.contains("O1"));
    EXPECT_EQ(x.aligns.value("C1"), QStringLiteral("center"));
    EXPECT_EQ(x.aligns.value("B1"), QStringLiteral("left"));
    EXPECT_EQ(x.aligns.value("B2"), QStringLiteral("left"));
    EXPECT_EQ(x.aligns.value("H2"), QStringLiteral("right"));
    // Column H is right-aligned both on its data cell and as a column default; columns count from
    // 1, so 8 is H.
    EXPECT_EQ(x.columnAligns.value(8), QStringLiteral("right"));
    // "Nome Manifestazione" is longer than "COPPA ESTATE"; "Sesso" than "F".
    EXPECT_GT(x.widths.value(15), x.widths.value(3));
    // "Nome Manifestazione" has 19 characters, so the fitted width covers at least the heading
    // text.
    EXPECT_GE(x.widths.value(15), 19.0);
}

TEST_F(ResultsSpreadsheet, EntriesWithoutResultTakeNoRow)
{
    athlete(QStringLiteral("0000001"), QStringLiteral("BIANCHI"), QStringLiteral("Eva"), QStringLiteral("F"), 2011);
    individual(QStringLiteral("0000001"), QStringLiteral("DO50"), QStringLiteral("99.99.99"), 0);
    individual(QStringLiteral("0000001"), QStringLiteral("FA50"), QVariant(), 0);
    individual(QStringLiteral("0000001"), QStringLiteral("RA50"), QStringLiteral(""), 0);
    individual(QStringLiteral("0000001"), QStringLiteral("SL50"), QStringLiteral("1.05.33"), 0);
    // The empty text is no result, as "99.99.99" and no value are; so is a time on a row with a status.
    individual(QStringLiteral("0000001"), QStringLiteral("SL100"), QStringLiteral("1.10.00"), 0);
    // The update must hit the SL100 entry; its status note then excludes the time it holds.
    ASSERT_GE(deOrvex::Manifestazione().execute(QStringLiteral("UPDATE Iscrizioni SET Note = 'Squal. V' WHERE Gara = 'SL100'")),
              1);
    const XlsxSheet x = export_();
    // SL50 is the only entry left, so it lands in row 2; its time, stored without a leading zero
    // as 1.05.33, prints as 1'05"33.
    EXPECT_EQ(x.value("H2").toString(), QStringLiteral("SL50"));
    EXPECT_EQ(x.value("I2").toString(), QStringLiteral("1'05\"33"));
    EXPECT_FALSE(x.values.contains("A3"));
}

TEST_F(ResultsSpreadsheet, AResultWhoseAthleteAndClubCodesAreHeldTwiceTakesOneRow)
{
    // The helper's rows repeat kAthlete and kClub, and the export must still give this one result
    // a single row.
    CodesHeldTwice::addCodesHeldTwice(deOrvex::Manifestazione());
    addEntry({{"CodAtl", CodesHeldTwice::kAthlete},
              {"CodSoc", CodesHeldTwice::kClub},
              {"FlagStaffetta", "A"},
              {"Gara", "FA50"},
              {"SessoGara", "F"},
              {"CategoriaGara", "Ragazzi"},
              {"TempoConseguito", "00.34.12"},
              {"Punteggio", 6.5}});
    const XlsxSheet x = export_();
    ASSERT_TRUE(x.ok);
    EXPECT_EQ(x.row(2, u'H'), (QStringList{CodesHeldTwice::kAthlete, "ROSSI Mario", "F", "RAG", "2011",
                                           CodesHeldTwice::kClub, CodesHeldTwice::kClubName, "FA50"}));
    EXPECT_FALSE(x.values.contains("A3"));
}

TEST_F(ResultsSpreadsheet, RelayWithFirstSwimmerGetsAFirstLegRow)
{
    athlete(QStringLiteral("0000007"), QStringLiteral("VERDI"), QStringLiteral("Luca"), QStringLiteral("M"), 2013);
    // This relay carries Passaggio1, which earns it a first-leg row; the MI4X50 entry below has
    // none.
    addEntry({{"CodAtl", "0000007"}, {"CodSoc", "000456"}, {"FlagStaffetta", "S"}, {"Gara", "SL4X50"},
              {"SessoGara", "M"}, {"CategoriaGara", "Esordienti A"}, {"TempoConseguito", "02.01.40"},
              {"Punteggio", 18.0}, {"Passaggio1", "00.30.10"}, {"Passaggio3", "01.32.00"}});
    addEntry({{"CodAtl", "0000007"}, {"CodSoc", "000456"}, {"FlagStaffetta", "S"}, {"Gara", "MI4X50"},
              {"SessoGara", "M"}, {"CategoriaGara", "Esordienti A"}, {"TempoConseguito", "02.20.00"},
              {"Punteggio", 14.0}, {"Passaggio3", ""}});
    const XlsxSheet x = export_();
    // Relay rows name the club in A and B, keep the full category text and leave the year empty.
    EXPECT_EQ(x.row(2, u'O'), (QStringList{"000456", "NUOTO LIVORNO", "M", "Esordienti A", "", "000456",
                                           "NUOTO LIVORNO", "MI4X50", "02'20\"00", "", "14", "50", "20/04/24",
                                           "LIVORNO", "COPPA ESTATE"}));
    EXPECT_EQ(x.row(3, u'O').mid(0, 8), (QStringList{"000456", "NUOTO LIVORNO", "M", "Esordienti A", "", "000456",
                                                     "NUOTO LIVORNO", "SL4X50"}));
    // The leg row is the athlete's own. Male and born 2013, he falls in Esordienti A males
    // 2012-2013, shown as ESA with year 13. The event comes from garaPrimaFrazione, the time from
    // Passaggio1, and points stay empty.
    EXPECT_EQ(x.row(4, u'O'), (QStringList{"0000007", "VERDI Luca", "M", "ESA", "13", "000456", "NUOTO LIVORNO",
                                           "SL50", "00'30\"10", "primo fraz.SL4X50", "", "50", "20/04/24", "LIVORNO",
                                           "COPPA ESTATE"}));
    // MI4X50 has no Passaggio1, so it gets no leg row and the sheet stops at row 4.
    EXPECT_FALSE(x.values.contains("A5"));
}

TEST_F(ResultsSpreadsheet, FirstLegRowShowsTheSplitAtTheFirstLegsDistance)
{
    athlete(QStringLiteral("0000007"), QStringLiteral("VERDI"), QStringLiteral("Luca"), QStringLiteral("M"), 2013);
    const QMap<QString, QVariant> splits{
        {"Passaggio1", "00.29.00"}, {"Passaggio2", "01.01.00"}, {"Passaggio3", "01.33.00"}, {"Passaggio4", "02.05.00"}};
    // The four splits lie 50 m apart, and the first leg's distance picks one. SL4X50 and SL6X50
    // take Passaggio1, SL4X100 takes Passaggio2 (100/50) and SL4X200 Passaggio4. SL4X25, shorter
    // than a split, still takes Passaggio1.
    const std::pair<const char*, const char*> cases[] = {{"SL4X50", "02.05.00"},
                                                         {"SL4X100", "04.20.00"},
                                                         {"SL4X200", "09.00.00"},
                                                         {"SL6X50", "03.10.00"},
                                                         {"SL4X25", "01.00.00"}};
    for (const auto& c : cases) {
        QMap<QString, QVariant> v = splits;
        v.insert({{"CodAtl", "0000007"},
                  {"CodSoc", "000456"},
                  {"FlagStaffetta", "S"},
                  {"Gara", c.first},
                  {"SessoGara", "M"},
                  {"TempoConseguito", c.second}});
        addEntry(v);
    }
    // A relay whose first-leg split is missing.
    addEntry({{"CodAtl", "0000007"},
              {"CodSoc", "000456"},
              {"FlagStaffetta", "S"},
              {"Gara", "DO4X100"},
              {"SessoGara", "M"},
              {"TempoConseguito", "05.00.00"},
              {"Passaggio2", ""},
              {"Passaggio3", "01.40.00"}});
    const XlsxSheet x = export_();
    QMap<QString, QString> firstLegs;
    // Rows are walked from 2 while column A is filled; mid(11) strips the 11-character prefix
    // "primo fraz." to leave the relay event as the key.
    for (int r = 2; x.values.contains(QStringLiteral("A%1").arg(r)); ++r)
        if (x.value(QStringLiteral("J%1").arg(r)).toString().startsWith("primo fraz."))
            firstLegs.insert(x.value(QStringLiteral("J%1").arg(r)).toString().mid(11),
                             x.value(QStringLiteral("I%1").arg(r)).toString());
    // DO4X100 still gets a leg row, its time empty because Passaggio2 is empty.
    EXPECT_EQ(firstLegs, (QMap<QString, QString>{{"SL4X50", "00'29\"00"},
                                                 {"SL4X100", "01'01\"00"},
                                                 {"SL4X200", "02'05\"00"},
                                                 {"SL6X50", "00'29\"00"},
                                                 {"SL4X25", "00'29\"00"},
                                                 {"DO4X100", ""}}));
}

TEST(ResultsSpreadsheetForms, LegEventsAndCategoryAbbreviations)
{
    // The first leg keeps the stroke and takes the per-swimmer distance; medley opens with
    // backstroke, so MI4X50 gives DO50, while XL4X80 yields only its letters.
    EXPECT_EQ(garaPrimaFrazione("SL4X100"), "SL100");
    EXPECT_EQ(garaPrimaFrazione("SL4X200"), "SL200");
    EXPECT_EQ(garaPrimaFrazione("MI4X50"), "DO50");
    EXPECT_EQ(garaPrimaFrazione("SL4X25"), "SL25");
    EXPECT_EQ(garaPrimaFrazione("XL4X80"), "XL");
    EXPECT_EQ(tempoFoglio("01.05.33"), "01'05\"33");
}

TEST_F(ResultsSpreadsheet, NoMeetOpenSaysSoAndWritesNothing)
{
    // With the meet values cleared, the command writes nothing: no path reaches the opener and the
    // message names the missing meet.
    Startup::blankMeetValues();
    opened.clear();
    frmMain::instance().trigger(QStringLiteral("mnuExcel"));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(lastMessage(), QStringLiteral("Nessuna manifestazione aperta"));
}

TEST_F(ResultsSpreadsheet, FileTheDesktopCannotOpenIsNamedInABox)
{
    // The opener still records the path before returning false, so the message can be checked
    // against it; with no entries added, only the heading row exists.
    opens = false;
    const XlsxSheet x = export_();
    EXPECT_TRUE(x.ok);
    EXPECT_EQ(lastMessage(), QStringLiteral("Creato il file ") + opened.value(0));
    EXPECT_EQ(x.row(1, u'A'), QStringList{"Codice"});
    EXPECT_FALSE(x.values.contains("A2"));
}
