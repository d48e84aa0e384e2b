/*
 * Drives the main shell window through its menu items and checks several behaviours: the captions,
 * which items are enabled with and without an open meet, the different ways Esci and the close box
 * treat the settings file, a busy child window holding the shell open, the working-folder dialog
 * and the release-notes window. Each test builds its own TempStartup for a temporary start-up
 * state. Where a modal window would block, a ScriptedDialogs answers it with the lambdas queued by
 * onModal, taken in the order the windows open. Startup::Main is what shows the main window and
 * applies the settings and meet, so the tests that read the title, menus or settings run it first.
 * frmMain::instance() is one shared window reused by every test.
 */
#include "ShellWindowsSupport.h"

#include "platform/StatusPanels.h"
#include "shell/Globals.h"
#include "shell/Startup.h"
#include "shell/deOrvex.h"
#include "shell/frmDirectory.h"
#include "shell/frmImpostaDirectory.h"
#include "shell/frmMain.h"
#include "shell/frmVersione.h"
#include "support/ScriptedDialogs.h"
#include "support/TempStartup.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace shellwin;

namespace {

// Items the tests expect to be disabled whenever no meet is open. mnuProgrammaGare is left out of
// the open-meet check below because it also needs the programme window.
const QStringList kMeetMenus = {"mnuAnagrafeMan", "mnuIscrizioni", "mnuProgrammaGare"};

// A child that refuses to close while `busy`, as a record window does while editing.
class BusyChild : public QWidget
{
public:
    // Starts true, so the first close the window receives is refused. Tests clear it before
    // closing for real.
    bool busy = true;

protected:
    // Ignoring the event keeps the widget, and any close that goes through it, from completing.
    // Accepting lets the close proceed.
    void closeEvent(QCloseEvent* e) override
    {
        if (busy)
            e->ignore();
        else
            e->accept();
    }
};

} // namespace

// Looks each item up by object name and compares its caption exactly. The entries with empty
// captions (aaa, bbb, d1, ...) must still exist as named actions.
TEST(MainWindow, EveryItemShowsItsCaption)
{
    // Startup::Main is not called here, so the captions are those of the window as constructed,
    // before any settings or meet are applied.
    TempStartup t;
    frmMain& m = frmMain::instance();
    const QVector<QPair<const char*, const char*>> items = {
        {"mnuManif", "File"},
        {"mnuNuovaMan", "Nuovo"},
        {"mnuApriMan", "Apri"},
        {"mnuAnagrafeMan", "Manifestazione"},
        {"MnuSocietaMan", "Società"},
        {"MnuAtletiMan", "Atleti"},
        {"mnuPunteggi", "Punteggi classifica per Società"},
        {"mnuDatiMan", "Dati Manifestazione"},
        {"mnuImportAnagrafiche", "Import anagrafiche da file"},
        {"mnuIscrizioni", "Iscrizioni"},
        {"mnuIscrizioneAtleti", "Inserimento / Modifica"},
        {"aaa", ""},
        {"mnuIscDaFile", "Import da File"},
        {"bbb", ""},
        {"mnuGestIsc", "Gestione Concentramenti"},
        {"mnuGetsIscRis", "Gestione Iscrizioni/Risultati"},
        {"mnuControllo", "Controllo Iscrizioni"},
        {"mnuUltimiTempi", "Ultimi tempi"},
        {"ddd", ""},
        {"mnuStampeIsc", "Stampe"},
        {"fff", ""},
        {"mnuExportIsc", "Export Iscrizioni"},
        {"mnuProgrammaGare", "Programma Gare"},
        {"mnuGestGara", "Risultati"},
        {"mnuRismanuale", "Inserimento / Modifica per Gara"},
        {"d1", ""},
        {"mnuRisPerBatterie", "Inserimento / Modifica per Serie / Batterie"},
        {"mnuRS232Master", "Connessione Digitech MASTER"},
        {"mnud3", ""},
        {"mnuControlloRis", "Controllo Risultati"},
        {"mnuGestioneCat", "Gestione Iscrizioni/Risultati"},
        {"mnuClassifiche", "Classifica per società"},
        {"fdss", ""},
        {"mnuImportFile", "Import risultati da File"},
        {"mnuImportORVEX", "Import risultati da altra manifestazione"},
        {"er", ""},
        {"mnuExport", "Export risultati"},
        {"mnuExcel", "Excel"},
        {"mnuCSV", "CSV"},
        {"mnuConf", "Configurazione"},
        {"mnuSelDir", "Directory di lavoro"},
        {"mnuParametri", "Informazioni generali"},
        {"mnuGrafica1", "Grafica"},
        {"mnuControlloGrafica", "Controllo Grafica"},
        {"mnuGrafica", "Finestra Grafica"},
        {"mnuEsci", "Esci"},
    };
    for (const auto& [name, caption] : items) {
        QAction* a = m.menuItem(QString::fromUtf8(name));
        // ASSERT ends the test at the first absent name, because the next line would dereference a
        // null action.
        ASSERT_NE(a, nullptr) << name;
        EXPECT_EQ(a->text(), QString::fromUtf8(caption)) << name;
    }
    // The version caption carries 33 leading spaces before its text, so it is compared apart from
    // the table.
    EXPECT_EQ(m.menuItem(QStringLiteral("mnuVers"))->text(),
              QString(33, u' ') + QStringLiteral("Orvex2018  Vers.  20.02.00"));
}

// With no settings file, start-up opens no meet, so the title asks for one and the meet menus stay
// off.
TEST(MainWindow, WithNoMeetOnlyTheMeetMenusAreDisabled)
{
    TempStartup t;
    ScriptedDialogs d;
    ASSERT_TRUE(Startup::Main());
    frmMain& m = frmMain::instance();
    EXPECT_EQ(m.windowTitle(), QStringLiteral("Selezionare una manifestazione"));
    for (const QString& n : kMeetMenus)
        EXPECT_FALSE(m.menuItem(n)->isEnabled()) << n.toStdString();
    // Menus and items that do not depend on a meet stay enabled.
    for (const char* n : {"mnuManif", "mnuGestGara", "mnuConf", "mnuGrafica1", "mnuEsci", "mnuVers", "mnuNuovaMan",
                          "mnuApriMan", "mnuSelDir", "mnuParametri", "mnuExport"})
        EXPECT_TRUE(m.menuItem(QString::fromUtf8(n))->isEnabled()) << n;
    // Disabled by definition, whatever is wired.
    for (const char* n : {"aaa", "bbb", "d1", "mnud3", "mnuControllo", "mnuControlloRis"})
        EXPECT_FALSE(m.menuItem(QString::fromUtf8(n))->isEnabled()) << n;
    // A meet command does nothing while its menu is disabled.
    m.trigger(QStringLiteral("mnuDatiMan"));
    // ScriptedDialogs records the dialogs shown. An empty record proves the disabled meet command
    // opened nothing.
    EXPECT_TRUE(d.records().isEmpty());
}

TEST(MainWindow, WithAMeetOpenTheMeetMenusFollowIt)
{
    TempStartup t;
    ScriptedDialogs d;
    // makeMeet creates the TEST meet file and writeSettings names it, so Startup::Main opens it.
    // The title is then built as code, name, two-space dash, place and date: TEST-Meeting di prova
    // -  ROMA 15/03/26.
    t.makeMeet(QStringLiteral("TEST"));
    writeSettings(t, t.meetsFolder(), QStringLiteral("TEST"));
    ASSERT_TRUE(Startup::Main());
    frmMain& m = frmMain::instance();
    EXPECT_EQ(m.windowTitle(), QStringLiteral("TEST-Meeting di prova  -  ROMA 15/03/26"));
    // "Programma Gare" also needs the programme window, which is not part of the shell.
    for (const char* n : {"mnuAnagrafeMan", "mnuIscrizioni"})
        EXPECT_TRUE(m.menuItem(QString::fromUtf8(n))->isEnabled()) << n;
    EXPECT_TRUE(m.menuItem(QStringLiteral("mnuDatiMan"))->isEnabled());
    // Status panel 1 holds the meets folder and panel 2 the meet's file name, QX- plus the code
    // plus .mdb.
    EXPECT_EQ(m.sbStato()->panel(1), t.meetsFolder());
    EXPECT_EQ(m.sbStato()->panel(2), QStringLiteral("QX-TEST.mdb"));

    // The menus follow the open meet only when they are refreshed.
    Startup::blankMeetValues();
    // blankMeetValues clears the meet globals but leaves the menus alone. Items stay enabled until
    // ImpostaMenuMain reads the cleared values and turns the meet menus and title back to the
    // no-meet state.
    EXPECT_TRUE(m.menuItem(QStringLiteral("mnuIscrizioni"))->isEnabled());
    m.ImpostaMenuMain();
    for (const QString& n : kMeetMenus)
        EXPECT_FALSE(m.menuItem(n)->isEnabled()) << n.toStdString();
    EXPECT_EQ(m.windowTitle(), QStringLiteral("Selezionare una manifestazione"));
}

TEST(MainWindow, EsciWritesTheSettingsAndTheCloseBoxDoesNot)
{
    TempStartup t;
    ScriptedDialogs d;
    t.makeMeet(QStringLiteral("TEST"));
    ASSERT_TRUE(Startup::Main());
    // The meets folder is set after start-up, so that a settings file written by Esci has a known
    // value to compare at index 2.
    dirManifestazioni = TextOrNumber(t.meetsFolder());
    frmMain& m = frmMain::instance();

    // The close box hides the window but leaves the settings file empty.
    m.close();
    EXPECT_FALSE(m.isVisible());
    EXPECT_TRUE(settingsFile(t).isEmpty());

    // Running start-up again shows the same shared window, which the second half reuses.
    ASSERT_TRUE(Startup::Main());
    EXPECT_TRUE(m.isVisible());
    m.trigger(QStringLiteral("mnuEsci"));
    EXPECT_FALSE(m.isVisible());
    // ASSERT on the size stops the test before settingsValue reads a file that was not fully
    // written.
    ASSERT_EQ(settingsFile(t).size(), 36);
    EXPECT_EQ(settingsValue(t, 2), t.meetsFolder());
}

TEST(MainWindow, EsciWithABusyChildWritesTheSettingsAndStaysOpen)
{
    TempStartup t;
    ScriptedDialogs d;
    ASSERT_TRUE(Startup::Main());
    frmMain& m = frmMain::instance();
    // A BusyChild starts busy, so it refuses the close that Esci passes on to the children.
    auto* child = new BusyChild;
    m.showChild(child);
    m.trigger(QStringLiteral("mnuEsci"));
    // Esci writes the settings even though the busy child then keeps the main window and itself
    // open.
    EXPECT_EQ(settingsFile(t).size(), 36);
    EXPECT_TRUE(m.isVisible());
    EXPECT_TRUE(child->isVisible());

    child->busy = false;
    // Once the child is no longer busy, closeChild succeeds and reports true.
    EXPECT_TRUE(m.closeChild(child));
    EXPECT_FALSE(child->isVisible());
    // The MDI frame that held the child must be hidden as well, not left standing empty.
    for (QMdiSubWindow* s : m.mdiArea()->subWindowList())
        if (s->widget() == child)
            EXPECT_FALSE(s->isVisible()) << "a closed child leaves no empty frame";
}

TEST(MainWindow, DirectoryDiLavoroCancelledStillWritesAndStartsAgain)
{
    TempStartup t;
    ScriptedDialogs d;
    t.makeMeet(QStringLiteral("TEST"));
    writeSettings(t, t.meetsFolder(), QStringLiteral("TEST"));
    ASSERT_TRUE(Startup::Main());
    // Both values are set by hand so the test can see that cancelling re-runs start-up: they come
    // back as 8 and 3.
    numeroFinalisti = TextOrNumber(5);
    numeroBatterieRotazione = 999;
    frmMain& m = frmMain::instance();
    // Removing the settings file shows that the cancelled dialog still writes it again, with the
    // meet code TEST at index 4.
    QFile::remove(t.file(QStringLiteral("Orvex.ini")));

    // The answer is used by the first modal window the trigger opens. ScriptedDialogs passes a
    // plain QWidget, hence the cast.
    d.onModal([](QWidget* w) {
        auto* dir = static_cast<frmImpostaDirectory*>(w);
        EXPECT_EQ(dir->windowTitle(), QStringLiteral("Imposta cartelle di lavoro"));
        QTest::mouseClick(dir->cmdAnnulla, Qt::LeftButton);
    });
    m.trigger(QStringLiteral("mnuSelDir"));
    EXPECT_EQ(numeroFinalisti.toNumber(), 8);
    EXPECT_EQ(numeroBatterieRotazione, 3);
    EXPECT_EQ(settingsValue(t, 4), QStringLiteral("TEST"));
    EXPECT_EQ(codiceManifestazione.toText(), QStringLiteral("TEST"));
    // The meet reopened by the restart enables its menus again.
    EXPECT_TRUE(m.menuItem(QStringLiteral("mnuAnagrafeMan"))->isEnabled());
}

TEST(MainWindow, DirectoryDiLavoroToAFolderWithoutTheMeetLeavesNoMeetOpen)
{
    TempStartup t;
    ScriptedDialogs d;
    t.makeMeet(QStringLiteral("TEST"));
    writeSettings(t, t.meetsFolder(), QStringLiteral("TEST"));
    QDir(t.path()).mkdir(QStringLiteral("altre"));
    // A folder that holds no meet file. t.folder() is joined directly to the folder's name.
    const QString other = t.folder() + QStringLiteral("altre");
    ASSERT_TRUE(Startup::Main());

    // The two answers are taken in order. cmdWorkDirectory opens the folder picker as a nested
    // modal, which the second lambda answers. Only then does cmdSalva run.
    d.onModal([](QWidget* w) {
        auto* dir = static_cast<frmImpostaDirectory*>(w);
        QTest::mouseClick(dir->cmdWorkDirectory, Qt::LeftButton);
        QTest::mouseClick(dir->cmdSalva, Qt::LeftButton);
    });
    d.onModal([other](QWidget* w) {
        auto* picker = static_cast<frmDirectory*>(w);
        // ASSERT inside a lambda returns only from the lambda, so a failed openFolder leaves the
        // picker unconfirmed.
        ASSERT_TRUE(picker->openFolder(other));
        QTest::mouseClick(picker->cmdConferma, Qt::LeftButton);
    });
    frmMain::instance().trigger(QStringLiteral("mnuSelDir"));
    // The saved folder gains a trailing separator, in the settings and in the global alike.
    EXPECT_EQ(settingsValue(t, 2), other + QDir::separator());
    EXPECT_EQ(dirManifestazioni.toText(), other + QDir::separator());
    // No QX-TEST file exists in the new folder, so the code is blank, the title asks for a meet
    // and no meet database is open.
    EXPECT_EQ(codiceManifestazione.toText(), QString());
    EXPECT_EQ(frmMain::instance().windowTitle(), QStringLiteral("Selezionare una manifestazione"));
    EXPECT_FALSE(deOrvex::Manifestazione().isOpen());
}

TEST(MainWindow, VersionItemShowsTheReleaseNotes)
{
    TempStartup t;
    frmMain& m = frmMain::instance();
    // Shown without Startup::Main, since the main window only has to be visible to host the notes
    // as an MDI child.
    m.show();
    m.trigger(QStringLiteral("mnuVers"));
    frmVersione& v = frmVersione::instance();
    EXPECT_TRUE(v.isVisible());
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Aggiornamenti"));
    EXPECT_TRUE(v.txtNote->isReadOnly());
    EXPECT_TRUE(v.txtNote->toPlainText().startsWith(QStringLiteral("Vers. 20.02.00")));
    // The notes window becomes the active subwindow of the MDI area.
    EXPECT_EQ(m.mdiArea()->activeSubWindow()->widget(), &v);
    shot(m.mdiArea()->activeSubWindow(), QStringLiteral("frmVersione"));
    // Shown again: brought to the front, not copied.
    const int windows = m.mdiArea()->subWindowList().size();
    // Counting subwindows across a second trigger shows that the one frmVersione instance is
    // reused rather than a new frame added.
    m.trigger(QStringLiteral("mnuVers"));
    EXPECT_EQ(m.mdiArea()->subWindowList().size(), windows);
    m.closeChild(&v);
    // The notes are closed first, and an item with an empty caption must then neither fail nor
    // open anything.
    m.trigger(QStringLiteral("ddd")); // a blank item does nothing
}
