/*
 * Drives the window that imports results from another meet through the main menu, as a user would.
 * The fixture fills the other meet (gara2) with two clubs, two athletes, an 800 m with every split
 * column filled and a relay team, and gives the open meet (gara1) one of those clubs under another
 * name. Each test opens the window with open(), selects the only other meet with choose(), clicks
 * cmdSalva, then reads the log boxes that expectLog captures and the open meet's tables. Covered:
 * the menu item's place, what the grids show, a second import adding nothing, matching without
 * letter case, a failed import rolling back, and each window keeping its own connection.
 */
#include "TransferFixture.h"

#include "platform/RecordsetModel.h"
#include "shell/Globals.h"
#include "shell/Startup.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"
#include "transfer/MeetImport.h"
#include "transfer/frmGestioneIscrizioni.h"
#include "transfer/frmImportORVEX.h"

#include <QAction>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Fixture for the import window. On top of the transfer fixture, it fills the other meet with rows
// to import and puts in the open meet a club whose code clashes with one of them.
class ImportWindow : public TransferTest
{
protected:
    void SetUp() override
    {
        TransferTest::SetUp();
        // The other meet: a club, two athletes, an 800 m swum with 16 splits and a relay.
        addClub(gara2(), QStringLiteral("000789"), QStringLiteral("NUOTO CLUB LATINA SSD"), QStringLiteral("LAZ"));
        // Club 000100 is in both meets under different names. The import reports it as already
        // present, and the open meet keeps "AQUA ROMA" without a region.
        addClub(gara2(), QStringLiteral("000100"), QStringLiteral("AQUA"), QStringLiteral("LAZ"));
        addClub(gara1(), QStringLiteral("000100"), QStringLiteral("AQUA ROMA"));
        addAthlete(gara2(), QStringLiteral("0012345"), QStringLiteral("ROSSI"), QStringLiteral("Mario"),
                   QStringLiteral("000789"));
        addAthlete(gara2(), QStringLiteral("0012346"), QStringLiteral("BIANCHI"), QStringLiteral("Luca"),
                   QStringLiteral("000789"));
        // The 800 m also carries result columns. The import keeps its time, heat, lane and splits,
        // but leaves placing, points, formatted time, date and CodGaraKTL null in the open meet.
        QVariantMap swim{{QStringLiteral("CodAtl"), QStringLiteral("0012345")},
                         {QStringLiteral("CodSoc"), QStringLiteral("000789")},
                         {QStringLiteral("FlagStaffetta"), QStringLiteral("A")},
                         {QStringLiteral("Gara"), QStringLiteral("SL800")},
                         {QStringLiteral("SessoGara"), QStringLiteral("M")},
                         {QStringLiteral("CategoriaGara"), QStringLiteral("Ragazzi")},
                         {QStringLiteral("Categoria"), QStringLiteral("RAGAZZI")},
                         {QStringLiteral("TempoIscrizione"), QStringLiteral("09.40.00")},
                         {QStringLiteral("TempoConseguito"), QStringLiteral("09.35.12")},
                         {QStringLiteral("TempoConseguitoForm"), QStringLiteral("9'35\"12")},
                         {QStringLiteral("Batteria"), 2},
                         {QStringLiteral("Corsia"), 4},
                         {QStringLiteral("Piazzamento"), 1},
                         {QStringLiteral("Punteggio"), 9.0},
                         {QStringLiteral("DataGara"), QStringLiteral("12/04/2026")},
                         {QStringLiteral("CodGaraKTL"), QStringLiteral("08")}};
        // An 800 m split every 25 m: every split column the meet file has is filled.
        for (int k = 1; k <= 29; ++k)
            swim.insert(QStringLiteral("Passaggio%1").arg(k), QStringLiteral("00.%1.00").arg(30 + k));
        // Split k holds 00.(30+k).00, so Passaggio1 is 00.31.00 and Passaggio29 is 00.59.00. The
        // thirtieth key is spelled in lower case, as the checks read it, and holds 01.00.00.
        swim.insert(QStringLiteral("passaggio30"), QStringLiteral("01.00.00"));
        addEntry(gara2(), swim);
        // The relay lists two swimmers, 0012347 and 0012348, that neither meet holds. Its leg
        // codes, team number, note and first leg name reach the open meet; fraz1 and temposqual do
        // not.
        addEntry(gara2(), {{QStringLiteral("CodAtl"), QStringLiteral("0012345")},
                           {QStringLiteral("CodAtl1"), QStringLiteral("0012346")},
                           {QStringLiteral("CodAtl2"), QStringLiteral("0012347")},
                           {QStringLiteral("CodAtl3"), QStringLiteral("0012348")},
                           {QStringLiteral("Staff1"), QStringLiteral("ROSSI Mario")},
                           {QStringLiteral("fraz1"), QStringLiteral("00.30.00")},
                           {QStringLiteral("temposqual"), QStringLiteral("02.01.00")},
                           {QStringLiteral("CodSoc"), QStringLiteral("000789")},
                           {QStringLiteral("ProgrStaf"), QStringLiteral("1")},
                           {QStringLiteral("FlagStaffetta"), QStringLiteral("S")},
                           {QStringLiteral("Gara"), QStringLiteral("SL4X50")},
                           {QStringLiteral("SessoGara"), QStringLiteral("M")},
                           {QStringLiteral("TempoConseguito"), QStringLiteral("02.02.00")},
                           {QStringLiteral("Note"), QStringLiteral("Squal. B")},
                           {QStringLiteral("Batteria"), 1},
                           {QStringLiteral("Corsia"), 3}});
    }

    // The window is reached through the main menu's action, which shows it. The reference returned
    // is the window's single instance.
    frmImportORVEX& open()
    {
        frmMain::instance().trigger(QStringLiteral("mnuImportORVEX"));
        return frmImportORVEX::instance();
    }
    // The fixture's gara2 must be the only other meet offered. Selecting it fills the three grids
    // and enables cmdSalva.
    void choose(frmImportORVEX& w)
    {
        ASSERT_EQ(w.cboManifestazione->count(), 1);
        w.cboManifestazione->setCurrentIndex(0);
    }
    // Headings of hidden columns are skipped and model order is kept. A visible column without a
    // heading still counts, as an empty string.
    QStringList shownHeadings(QTableView* g)
    {
        QStringList out;
        for (int c = 0; c < g->model()->columnCount(); ++c)
            if (!g->isColumnHidden(c))
                out << g->model()->headerData(c, Qt::Horizontal).toString();
        return out;
    }
};

} // namespace

// The action sits right after the results file import in the meet menu. It stays enabled with no
// meet open, because the check is made only when it is triggered.
TEST_F(ImportWindow, TheMenuItemFollowsTheResultsFileImportAndNeedsAnOpenMeet)
{
    QMenu* results = frmMain::instance().menu(QStringLiteral("mnuGestGara"));
    const QList<QAction*> actions = results->actions();
    const int file = actions.indexOf(frmMain::instance().menuItem(QStringLiteral("mnuImportFile")));
    ASSERT_GE(file, 0);
    EXPECT_EQ(actions.value(file + 1)->objectName(), QStringLiteral("mnuImportORVEX"));

    // No meet is open after this call, as the next assert requires.
    Startup::apriManifestazione(QStringLiteral("QX-NONE.mdb"));
    frmMain::instance().ImpostaMenuMain();
    ASSERT_FALSE(meetIsOpen());
    EXPECT_TRUE(frmMain::instance().menuItem(QStringLiteral("mnuImportORVEX"))->isEnabled());
    frmMain::instance().trigger(QStringLiteral("mnuImportORVEX"));
    // Triggered without a meet, the action shows only the "Nessuna manifestazione aperta" message,
    // and the window stays hidden.
    EXPECT_EQ(dlg.messageTexts(), QStringList{QStringLiteral("Nessuna manifestazione aperta")});
    EXPECT_FALSE(frmImportORVEX::instance().isVisible());
}

TEST_F(ImportWindow, SalvaWaitsForAMeetAndTheGridsShowItsRows)
{
    frmImportORVEX& w = open();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Import Risultati da altra manifestazione"));
    // The window opens inside an MDI subwindow placed at (33, 33).
    EXPECT_EQ(qobject_cast<QMdiSubWindow*>(w.parentWidget())->pos(), QPoint(33, 33));
    // Until a meet is chosen, cmdSalva stays disabled and the grids are empty.
    EXPECT_FALSE(w.cmdSalva->isEnabled());
    EXPECT_EQ(w.grdSocieta->model()->rowCount(), 0);
    choose(w);
    EXPECT_TRUE(w.cmdSalva->isEnabled());
    // Only visible columns are compared. The results grid has one visible column without a
    // heading, between Gara and Categoria Gara.
    EXPECT_EQ(shownHeadings(w.grdSocieta), (QStringList{QStringLiteral("CodSoc"), QStringLiteral("Societa")}));
    EXPECT_EQ(shownHeadings(w.grdAtleti),
              (QStringList{QStringLiteral("CodAtl"), QStringLiteral("Cognome"), QStringLiteral("Nome")}));
    EXPECT_EQ(
        shownHeadings(w.grdRisultati),
        (QStringList{QStringLiteral("CodAtl"), QStringLiteral("Cognome"), QStringLiteral("Nome"),
                     QStringLiteral("Societa"), QStringLiteral("Gara"), QString(), QStringLiteral("Categoria Gara"),
                     QStringLiteral("Livello"), QStringLiteral("Tempo"), QStringLiteral("Note")}));
    // Each grid shows the fixture's other meet: two clubs, two athletes, and two entries (the 800
    // m and the relay).
    EXPECT_EQ(w.grdSocieta->model()->rowCount(), 2);
    EXPECT_EQ(w.grdAtleti->model()->rowCount(), 2);
    EXPECT_EQ(w.grdRisultati->model()->rowCount(), 2);
    // Row 0 holds BIANCHI, not ROSSI with the lower code 0012345, so athletes are not listed by
    // code. Model column 2 also counts any hidden column before it.
    EXPECT_EQ(w.grdAtleti->model()->index(0, 2).data().toString(), QStringLiteral("BIANCHI"));
    // The results grid cannot be edited.
    EXPECT_EQ(w.grdRisultati->editTriggers(), QAbstractItemView::NoEditTriggers);
    // The import reads its own connection: the transfer connection is not touched.
    EXPECT_FALSE(deOrvex::trasfManif().isOpen());
}

TEST_F(ImportWindow, MissingRowsArriveOnceWithResultsAndEverySplit)
{
    frmImportORVEX& w = open();
    choose(w);
    // expectLog records the next log the import shows: whether it was shown, its caption, and the
    // lines of its OK and KO boxes.
    LogSeen first;
    expectLog(&first);
    QTest::mouseClick(w.cmdSalva, Qt::LeftButton);
    ASSERT_TRUE(first.shown);
    EXPECT_EQ(first.caption, QStringLiteral("Iscrizioni inserite"));
    // Lines are fixed width. Club names are cut to 20 characters. An entry line holds the event in
    // 9 characters, the club cut to 15 within 16, and "surname name" in 20; the relay line leaves
    // the name field blank. Empty strings separate clubs, athletes and entries.
    EXPECT_EQ(
        first.ok,
        (QStringList{QStringLiteral("Società    000789 NUOTO CLUB LATINA SS inserita"), QString(),
                     QStringLiteral("Atleta 0012346 BIANCHI Luca          inserito"),
                     QStringLiteral("Atleta 0012345 ROSSI Mario") + QString(11, u' ') + QStringLiteral("inserito"),
                     QString(),
                     // Entries come by club name, surname, first name: the team's first leg is ROSSI too.
                     QStringLiteral("SL800    NUOTO CLUB LATI ROSSI Mario           inserita"),
                     QStringLiteral("SL4X50   NUOTO CLUB LATI") + QString(21, u' ') + QStringLiteral("  inserita")}));
    // Club 000100 is reported as already present, under the open meet's name. The two empty
    // strings keep the section layout even though no athlete or entry failed.
    EXPECT_EQ(first.ko, (QStringList{QStringLiteral("Società    000100 AQUA ROMA             già presente "), QString(),
                                     QString()}));
    // Club 000789 arrives with its full name and its region; 000100 keeps the open meet's row.
    EXPECT_EQ(rows(gara1(), QStringLiteral("SELECT CodSoc, Societa, Regione FROM Societa ORDER BY CodSoc")),
              (QStringList{QStringLiteral("000100|AQUA ROMA|"), QStringLiteral("000789|NUOTO CLUB LATINA SSD|LAZ")}));
    // Six athlete columns arrive. DataNascita and Categoria, which addAthlete fills in the other
    // meet, stay null here.
    EXPECT_EQ(rows(gara1(), QStringLiteral("SELECT CodAtl, Cognome, Nome, Sesso, Anno, CodSoc, DataNascita, Categoria "
                                           "FROM Atleti ORDER BY CodAtl")),
              (QStringList{QStringLiteral("0012345|ROSSI|Mario|M|2010|000789|<null>|<null>"),
                           QStringLiteral("0012346|BIANCHI|Luca|M|2010|000789|<null>|<null>")}));
    // From the 800 m, the time, heat, lane and all thirty splits arrive. Passaggio14 = 00.44.00
    // and Passaggio15 = 00.45.00 show that each split lands in its own column.
    EXPECT_EQ(rows(gara1(), QStringLiteral("SELECT Gara, TempoConseguito, Batteria, Corsia, Passaggio1, Passaggio14, "
                                           "Passaggio15, Passaggio29, passaggio30, Piazzamento, Punteggio, "
                                           "TempoConseguitoForm, DataGara, CodGaraKTL FROM Iscrizioni WHERE Gara = "
                                           "'SL800'")),
              QStringList{QStringLiteral("SL800|09.35.12|2|4|00.31.00|00.44.00|00.45.00|00.59.00|01.00.00|<null>|"
                                         "<null>|<null>|<null>|<null>")});
    // The relay brings every leg code, including the two swimmers neither meet holds, plus its
    // team number, note and first leg name. fraz1 and temposqual stay null.
    EXPECT_EQ(rows(gara1(), QStringLiteral("SELECT CodAtl, CodAtl1, CodAtl2, CodAtl3, ProgrStaf, Note, Staff1, fraz1, "
                                           "temposqual FROM Iscrizioni WHERE Gara = 'SL4X50'")),
              QStringList{QStringLiteral("0012345|0012346|0012347|0012348|1|Squal. B|ROSSI Mario|<null>|<null>")});

    // A second click finds every club, athlete and entry already present, so the OK box holds only
    // its two separators.
    LogSeen second;
    expectLog(&second);
    QTest::mouseClick(w.cmdSalva, Qt::LeftButton);
    ASSERT_TRUE(second.shown);
    EXPECT_EQ(second.ok, (QStringList{QString(), QString()}));
    // The KO box now holds all eight lines: index 3 is athlete BIANCHI and index 6 is the 800 m,
    // each marked "già presente".
    EXPECT_EQ(second.ko.size(), 8);
    EXPECT_EQ(second.ko.value(3), QStringLiteral("Atleta 0012346 BIANCHI Luca         già presente"));
    EXPECT_EQ(second.ko.value(6), QStringLiteral("SL800    NUOTO CLUB LATI ROSSI Mario") + QString(10, u' ') +
                                      QStringLiteral("già presente"));
    // The unchanged row counts show that the second run added nothing.
    EXPECT_EQ(count(gara1(), QStringLiteral("SELECT count(*) FROM Iscrizioni")), 2);
    EXPECT_EQ(count(gara1(), QStringLiteral("SELECT count(*) FROM Atleti")), 2);
    EXPECT_EQ(count(gara1(), QStringLiteral("SELECT count(*) FROM Societa")), 2);
}

TEST_F(ImportWindow, AnEntryAlreadyHereKeepsItsResultAndEventsMatchWithoutLetterCase)
{
    // The open meet already holds the 800 m with the event and sex in lower case and the category
    // in upper case, and with its own time 09.50.00. The import treats it as the same entry and
    // leaves that time alone.
    addEntry(gara1(), {{QStringLiteral("CodAtl"), QStringLiteral("0012345")},
                       {QStringLiteral("FlagStaffetta"), QStringLiteral("A")},
                       {QStringLiteral("Gara"), QStringLiteral("sl800")},
                       {QStringLiteral("SessoGara"), QStringLiteral("m")},
                       {QStringLiteral("CategoriaGara"), QStringLiteral("RAGAZZI")},
                       {QStringLiteral("TempoConseguito"), QStringLiteral("09.50.00")}});
    // A team numbered here and unnumbered there is another team.
    exec(gara2(), QStringLiteral("UPDATE Iscrizioni SET ProgrStaf = NULL WHERE FlagStaffetta = 'S'"));
    // The open meet's team is numbered 1 and has no result. The other meet's team, now without a
    // number, is imported as a third row carrying its time 02.02.00.
    addEntry(gara1(), {{QStringLiteral("CodSoc"), QStringLiteral("000789")},
                       {QStringLiteral("ProgrStaf"), QStringLiteral("1")},
                       {QStringLiteral("FlagStaffetta"), QStringLiteral("S")},
                       {QStringLiteral("Gara"), QStringLiteral("SL4X50")},
                       {QStringLiteral("SessoGara"), QStringLiteral("M")}});
    frmImportORVEX& w = open();
    choose(w);
    LogSeen seen;
    expectLog(&seen);
    QTest::mouseClick(w.cmdSalva, Qt::LeftButton);
    // In ID order: the two rows already held, unchanged, then the imported team. The 800 m is not
    // added again.
    EXPECT_EQ(rows(gara1(), QStringLiteral("SELECT Gara, TempoConseguito, IFNULL(ProgrStaf, '-') FROM Iscrizioni "
                                           "ORDER BY ID")),
              (QStringList{QStringLiteral("sl800|09.50.00|-"), QStringLiteral("SL4X50|<null>|1"),
                           QStringLiteral("SL4X50|02.02.00|-")}));
}

TEST_F(ImportWindow, AFailedImportChangesNothingInTheOpenMeet)
{
    // The trigger aborts the 800 m insert into the open meet with "disco pieno". Club 000789 and
    // the athletes, which the log lists before the entries, are gone too, so the whole import
    // rolls back.
    exec(gara1(), QStringLiteral("CREATE TRIGGER guasto BEFORE INSERT ON Iscrizioni WHEN NEW.Gara = 'SL800' "
                                 "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END"));
    frmImportORVEX& w = open();
    choose(w);
    QTest::mouseClick(w.cmdSalva, Qt::LeftButton);
    // Exactly one message box appears, starting with the failure text and a blank line; the rest
    // of its text is not checked.
    ASSERT_EQ(dlg.messages().size(), 1);
    EXPECT_TRUE(dlg.messages().first().text.startsWith(
        QStringLiteral("Import non riuscito: nessun dato è stato importato.\r\n\r\n")));
    // No log window is shown for the failed import.
    EXPECT_EQ(logsShown(), 0);
    EXPECT_EQ(count(gara1(), QStringLiteral("SELECT count(*) FROM Iscrizioni")), 0);
    EXPECT_EQ(count(gara1(), QStringLiteral("SELECT count(*) FROM Atleti")), 0);
    // Only the fixture's club 000100 remains.
    EXPECT_EQ(count(gara1(), QStringLiteral("SELECT count(*) FROM Societa")), 1);
    // The window stays enabled after the failure.
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(ImportWindow, BothWindowsKeepTheirOwnOtherMeet)
{
    // A meet with code GARA3 is also made, so each window's list offers two other meets.
    TempStartup::Header h;
    h.code = QStringLiteral("GARA3");
    ts.makeMeet(h);
    frmImportORVEX& w = open();
    w.cboManifestazione->setCurrentIndex(0); // QX-GARA2
    // The entries management window works on deOrvex::trasfManif(). Choosing QX-GARA3 there must
    // not move the import window off QX-GARA2.
    frmMain::instance().trigger(QStringLiteral("mnuGestIsc"));
    frmGestioneIscrizioni& t = frmGestioneIscrizioni::instance();
    t.cboManifestazione->setCurrentIndex(1); // QX-GARA3
    EXPECT_TRUE(deOrvex::trasfManif().dataSource().endsWith(QLatin1String("QX-GARA3.mdb")));
    EXPECT_TRUE(w.altraManifestazione().dataSource().endsWith(QLatin1String("QX-GARA2.mdb")));
    LogSeen seen;
    expectLog(&seen);
    // The import still reads QX-GARA2, so its two entries reach the open meet.
    QTest::mouseClick(w.cmdSalva, Qt::LeftButton);
    EXPECT_EQ(count(gara1(), QStringLiteral("SELECT count(*) FROM Iscrizioni")), 2);

    // Another meet opened: both windows close and let go of their files.
    Startup::apriManifestazione(QStringLiteral("QX-GARA3.mdb"));
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(t.isVisible());
    // Both connections are closed, not only hidden with their windows.
    EXPECT_FALSE(w.altraManifestazione().isOpen());
    EXPECT_FALSE(deOrvex::trasfManif().isOpen());
}
