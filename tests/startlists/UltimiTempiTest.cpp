/*
 * Checks the "Ultimi tempi" print, where each programme event becomes one fixed-width line with
 * the time of the entrant it picks, under the meet heading. The fixture installs a show hook that
 * records every document a document window shows. run() triggers the menu item and reads back the
 * lines of the newest recorded document. The cases cover the column widths, which entrant is
 * picked for seeded and unseeded events, which programme rows are read, the failure messages, the
 * menu wiring and the folder proposed on save.
 */
#include "StartListFixture.h"

#include "platform/Database.h"
#include "platform/DocumentWindow.h"
#include "shell/Globals.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"
#include "startlists/UltimiTempi.h"
#include "support/DocumentFiles.h"

#include <QApplication>
#include <QFileInfo>

namespace {

class UltimiTempiTest : public StartListTest
{
protected:
    // Installs the show hook only after the base set-up has run, so that only documents shown
    // during the test are recorded.
    void SetUp() override
    {
        StartListTest::SetUp();
        DocumentWindow::setShowHook([this](DocumentWindow& w) { shown.append(w.documentPointer()); });
    }
    void TearDown() override
    {
        // The hook holds a pointer to this fixture, so it is removed before the windows are
        // deleted and the base fixture is torn down.
        DocumentWindow::setShowHook({});
        DocumentFiles::deleteDocumentWindows();
        StartListTest::TearDown();
    }
    // Gives an empty list when the action showed no document. When several documents were shown it
    // reads the newest, so each call reads the document it produced.
    QStringList run()
    {
        frmMain::instance().trigger(QStringLiteral("mnuUltimiTempi"));
        return shown.isEmpty() ? QStringList() : shown.last()->lines();
    }
    // Every document shown since SetUp, oldest first; tests compare these pointers to tell
    // separate documents apart.
    QVector<std::shared_ptr<Document>> shown;
};

// One entry row for club 000001 at running order progr; tempo may be an empty QString, for an
// entrant with no time.
QVariantMap entry(const QString& atl, int progr, const QVariant& tempo)
{
    return {{"CodAtl", atl}, {"CodSoc", "000001"}, {"Progr", progr}, {"TempoIscrizione", tempo}};
}

} // namespace

TEST(UltimiTempiLine, ColumnsAreCutOrFilledToTheirWidths)
{
    struct Case
    {
        const char *gara, *sesso, *categoria, *anno, *livello, *tempo, *line;
    };
    // The expectations fix the columns: event 8 characters, sex 1, a blank, category 13, year 4, a
    // blank, level 13, then the time. Longer values are cut, so "MI4X100XYZ" keeps "MI4X100X" and
    // "20111" keeps "2011".
    const Case cases[] = {
        {"DO50", "F", "Ragazzi", "2011", "Finali", "00.41.10", "DO50    F Ragazzi      2011 Finali       00.41.10"},
        // Twelve characters leave one blank, eleven leave two; an empty sex still has its blank.
        {"SL100", "", "Esordienti A", "", "Semi-Finali", "99.99.99",
         "SL100    Esordienti A      Semi-Finali  99.99.99"},
        {"MI4X100XYZ", "M", "Assoluti Maschile", "20111", "", "", "MI4X100XM Assoluti Masc2011              "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UltimiTempi::eventLine(c.gara, c.sesso, c.categoria, c.anno, c.livello, c.tempo),
                  QString::fromUtf8(c.line))
            << c.gara;
}

TEST_F(UltimiTempiTest, EachEventShowsItsLastEntrantsTime)
{
    addAthlete(QStringLiteral("1000003"), QStringLiteral("ROSSI"), QStringLiteral("Elena"), 2010,
               QStringLiteral("000001"));
    // Seeded: the last in running order, whatever its time.
    addProgramme(10, QStringLiteral("DO50|F|Ragazzi|2011|Finali"), QStringLiteral("S "));
    // Progr 2 runs after Progr 1, so 00.41.10 is expected although 00.45.00 is slower. The second
    // entry's key differs from the programme's only in letter case.
    addEntry(QStringLiteral("DO50|F|Ragazzi|2011|Finali"),
             entry(QStringLiteral("1000001"), 2, QStringLiteral("00.41.10")));
    addEntry(QStringLiteral("do50|f|ragazzi|2011|finali"),
             entry(QStringLiteral("1000002"), 1, QStringLiteral("00.45.00")));
    // Not seeded: the slowest, and an entrant without time ("99.99.99") is slowest of all.
    addProgramme(20, QStringLiteral("SL50|F|Ragazzi||"), QStringLiteral("E1"));
    addEntry(QStringLiteral("SL50|F|Ragazzi||"), entry(QStringLiteral("1000001"), 0, QStringLiteral("00.35.00")));
    addEntry(QStringLiteral("SL50|F|Ragazzi||"), entry(QStringLiteral("1000002"), 0, QStringLiteral("99.99.99")));
    // The last entrant's time is empty: nothing is typed.
    addProgramme(30, QStringLiteral("RA50|F|Ragazzi||"), QStringLiteral("E1"));
    // Progr 3 has no time and Progr 1 has 00.50.00. The expected line has a blank time column, so
    // the entry without a time is the one picked.
    addEntry(QStringLiteral("RA50|F|Ragazzi||"), entry(QStringLiteral("1000003"), 3, QString()));
    addEntry(QStringLiteral("RA50|F|Ragazzi||"), entry(QStringLiteral("1000001"), 1, QStringLiteral("00.50.00")));
    // No entries.
    addProgramme(40, QStringLiteral("FA50|F|Ragazzi||"), QStringLiteral("E1"));
    // A meet code is required; MenuItemIsWiredUnderIscrizioni shows that an empty code gives only
    // a message.
    codiceManifestazione = TextOrNumber(QStringLiteral("TEST"));

    const QStringList lines = run();
    // Expected order: the heading, the title, a blank line, one line per event in programme order,
    // then a trailing blank. The 13 spaces are the empty level column.
    EXPECT_EQ(lines, (QStringList{
                         "     Trofeo Città di Prova",
                         "Ultimi tempi",
                         "",
                         "DO50    F Ragazzi      2011 Finali       00.41.10",
                         "SL50    F Ragazzi           " + QString(13, u' ') + "99.99.99",
                         "RA50    F Ragazzi           " + QString(13, u' '),
                         "FA50    F Ragazzi           " + QString(13, u' '),
                         "",
                     }));
    // Only the heading is expected in bold, set in 10-point Courier New; the title is not bold,
    // and no template is attached.
    const Document& d = *shown.last();
    EXPECT_TRUE(d.paragraphs()[0].runs.last().bold);
    EXPECT_FALSE(d.paragraphs()[1].runs.last().bold);
    EXPECT_EQ(d.paragraphs()[0].runs.last().font, "Courier New");
    EXPECT_EQ(d.paragraphs()[0].runs.last().size, 10);
    EXPECT_TRUE(d.templatePath().isEmpty());
}

TEST_F(UltimiTempiTest, ReadsTheProgrammeWindowsListAndLeavesItsRowPut)
{
    addProgramme(10, QStringLiteral("DO50|F|Ragazzi||"), QStringLiteral("E1"));
    addProgramme(20, QStringLiteral("SL50|F|Ragazzi||"), QStringLiteral("E1"));
    addProgramme(30, QStringLiteral("RA50|F|Ragazzi||"), QStringLiteral("E1"));
    codiceManifestazione = TextOrNumber(QStringLiteral("TEST"));
    // The programme window's recordset is opened on events 20 and up and left on its last row. The
    // print must list only these two events and leave the row where it was.
    Recordset& shownList = deOrvex::rs(QStringLiteral("rsProgrammaGare"));
    ASSERT_TRUE(shownList.open(
        QStringLiteral("SELECT * FROM Programma WHERE ProgressivoGara >= ? ORDER BY ProgressivoGara"), {20}));
    shownList.moveLast();

    const QStringList first = run();
    // Three heading lines, two events and the trailing blank make six.
    ASSERT_EQ(first.size(), 6);
    EXPECT_TRUE(first[3].startsWith(QStringLiteral("SL50")));
    EXPECT_TRUE(first[4].startsWith(QStringLiteral("RA50")));
    // moveLast on two rows gives position 1, and the print must leave it there.
    EXPECT_EQ(shownList.position(), 1);
    // A second run starts again from the first row and gives a second document.
    EXPECT_EQ(run(), first);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_NE(shown[0], shown[1]);
}

TEST_F(UltimiTempiTest, EmptyProgrammeGivesTheHeadingAlone)
{
    codiceManifestazione = TextOrNumber(QStringLiteral("TEST"));
    EXPECT_EQ(run(), (QStringList{"     Trofeo Città di Prova", "Ultimi tempi", "", ""}));
}

TEST_F(UltimiTempiTest, DatabaseFailureIsReportedAndShowsNothing)
{
    codiceManifestazione = TextOrNumber(QStringLiteral("TEST"));
    // Dropping the table makes the print's query fail.
    deOrvex::Manifestazione().execute(QStringLiteral("DROP TABLE Programma"));
    run();
    EXPECT_TRUE(shown.isEmpty());
    ASSERT_EQ(dlg.messageTexts().size(), 1);
    EXPECT_TRUE(dlg.messageTexts()[0].startsWith(QStringLiteral("Stampa non riuscita: ")));
}

TEST_F(UltimiTempiTest, MenuItemIsWiredUnderIscrizioni)
{
    EXPECT_TRUE(frmMain::instance().isWired(QStringLiteral("mnuUltimiTempi")));
    // With an empty meet code the print stops before any document is shown, leaving only this one
    // message.
    codiceManifestazione = TextOrNumber(QString());
    run();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(dlg.messageTexts(), QStringList{QStringLiteral("Nessuna manifestazione aperta")});
}

TEST_F(UltimiTempiTest, SaveProposesTheMeetsFolderFirst)
{
    run();
    ASSERT_EQ(shown.size(), 1);
    DocumentWindow* w = DocumentWindow::windowOf(*shown.last());
    ASSERT_NE(w, nullptr);
    // The save dialog is answered with no file, so only its prompt is recorded. The folder of that
    // prompt must be the meets folder.
    dlg.answerSaveFile(std::nullopt);
    w->cmdSalva_Click();
    ASSERT_EQ(dlg.records().size(), 1);
    EXPECT_EQ(QFileInfo(dlg.records().last().prompt).absolutePath(), QFileInfo(ts.meetsFolder()).absolutePath());
}
