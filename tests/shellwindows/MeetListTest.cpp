/*
 * Checks how a meets folder becomes the list of meets and what choosing a row does: which files
 * become rows, how a file that is no database, an old one or one held by another program is shown,
 * and what a choice leaves in the open meet, the globals and the settings file. Most tests build a
 * temporary start-up folder with TempStartup, start with Startup::Main, trigger "mnuApriMan" to
 * show the single frmSelManif, and then pick a row by selection and button, click or double click.
 * Results are read back through the grid's model, the ScriptedDialogs record of message boxes, and
 * numbered lines of the settings file via settingsValue. The held-meet tests call
 * ReadCheck::newAction before each listing and each click.
 */
#include "ShellWindowsSupport.h"

#include "platform/AnsiText.h"
#include "platform/Database.h"
#include "platform/ListRead.h"
#include "platform/ReadCheck.h"
#include "platform/Progress.h"
#include "platform/RecordsetModel.h"
#include "platform/StatusPanels.h"
#include "shell/Globals.h"
#include "shell/MeetDatabases.h"
#include "shell/MeetList.h"
#include "shell/Startup.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"
#include "shell/frmSelManif.h"
#include "support/HeldMeet.h"
#include "support/ScriptedDialogs.h"
#include "support/TempStartup.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace shellwin;

namespace {

// A folder holding a meet of the current layout, one of an older version and one whose
// name is too long to be a meet file.
void makeMixedFolder(TempStartup& t)
{
    // The first meet gets a full header so the rebuild test can check every listed column. The
    // third name plus its prefix is 12 characters, and the listing skips it: it is counted in
    // skipped and never shown as a row.
    TempStartup::Header h;
    h.code = QStringLiteral("NUOVA");
    h.name = QStringLiteral("Trofeo nuovo");
    h.place = QStringLiteral("PISA");
    h.date = QStringLiteral("01/02/26");
    t.makeMeet(h);
    t.makeOldMeet(QStringLiteral("VECCHIA"));
    t.makeMeet(QStringLiteral("NOVECARAT")); // "QX-NOVECARAT": 12 characters
}

// Reads each row's display text in one column through the model, in model order, so checks compare
// text and not cells or widgets.
QStringList column(const QTableView* grid, int col)
{
    QStringList out;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        out << grid->model()->index(r, col).data().toString();
    return out;
}

// Column 0 holds the meet code as listed. Gives -1 when no row has it; tests ASSERT_GE before
// indexing with it, or expect -1 to prove a row is absent.
int rowOf(const QTableView* grid, const QString& codman)
{
    return column(grid, 0).indexOf(codman);
}

// The start-up on the fixture's meets folder with one meet open.
void startWithOpenMeet(TempStartup& t, const QString& code)
{
    // Names the folder and the meet code in the settings file before the start, so Startup::Main
    // opens that meet; the last check proves the start took that code.
    writeSettings(t, t.meetsFolder(), code);
    ASSERT_TRUE(Startup::Main());
    ASSERT_EQ(codiceManifestazione.toText(), code);
}

} // namespace

TEST(MeetList, RebuildListsCurrentAndOldFilesAndSkipsLongNames)
{
    // Of the four files, NUOVA, the junk file and VECCHIA are listed (3) and NOVECARAT is skipped
    // (1). The junk file has a lower-case name and a capital extension, so the listing must match
    // the extension whatever its case.
    TempStartup t;
    makeMixedFolder(t);
    QFile junk(t.meetsFolder() + QStringLiteral("qx-rotto.MDB"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a database");
    junk.close();

    Connection list(QStringLiteral("list"));
    ASSERT_TRUE(list.openFile(t.file(QStringLiteral("QXvuoto.mdb"))));
    // A row already in the list table: after the rebuild the table holds exactly the three rows
    // below, so earlier rows do not survive a rebuild.
    list.execute(QStringLiteral("INSERT INTO InfGenMan (codman) VALUES ('QX-STALE')"));
    NoProgress p;
    // The rebuild writes into the given connection the rows for the names that meetFiles finds;
    // NoProgress is passed because no window reports progress here.
    const auto out = MeetList::rebuild(list, t.meetsFolder(), MeetList::meetFiles(t.meetsFolder()), p);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(out.listed, 3);
    EXPECT_EQ(out.skipped, 1);

    Recordset r(QStringLiteral("r"), &list);
    ASSERT_TRUE(
        r.open(QStringLiteral("SELECT codman, nomeman, dataman, luogoman, passaggi FROM InfGenMan ORDER BY codman")));
    ASSERT_EQ(r.recordCount(), 3);
    EXPECT_EQ(r.valueAt(0, QStringLiteral("codman")).toString(), QStringLiteral("QX-NUOVA"));
    EXPECT_EQ(r.valueAt(0, QStringLiteral("nomeman")).toString(), QStringLiteral("Trofeo nuovo"));
    EXPECT_EQ(r.valueAt(0, QStringLiteral("dataman")).toString(), QStringLiteral("01/02/26"));
    EXPECT_EQ(r.valueAt(0, QStringLiteral("luogoman")).toString(), QStringLiteral("PISA"));
    // "*" in passaggi marks a meet of the current layout; the old meet and the unread file both
    // get null there, which the window shows as an empty second column.
    EXPECT_EQ(r.valueAt(0, QStringLiteral("passaggi")).toString(), QStringLiteral("*"));
    // A file that is no database is listed marked unread (no blank row), with its name as the
    // file gives it (and in its place whatever its letter case).
    EXPECT_EQ(r.valueAt(1, QStringLiteral("codman")).toString(), QStringLiteral("qx-rotto"));
    EXPECT_EQ(out.unread, QStringList{QStringLiteral("qx-rotto")});
    EXPECT_TRUE(r.valueAt(1, QStringLiteral("passaggi")).isNull());
    EXPECT_EQ(r.valueAt(2, QStringLiteral("codman")).toString(), QStringLiteral("QX-VECCHIA"));
    EXPECT_TRUE(r.valueAt(2, QStringLiteral("passaggi")).isNull());
}

TEST(MeetListWindow, ListsTheMeetsFolderWithoutTouchingTheOpenMeet)
{
    // The open meet's connection, its file and one of its recordsets are kept so the test can show
    // that listing the folder never re-points, closes or reopens them.
    TempStartup t;
    ScriptedDialogs d;
    makeMixedFolder(t);
    t.makeMeet(QStringLiteral("APERTA"));
    startWithOpenMeet(t, QStringLiteral("APERTA"));
    Connection& meet = deOrvex::Manifestazione();
    const QString meetFile = meet.dataSource();
    Recordset& atleti = deOrvex::rs(QStringLiteral("rsAtletiMan"));
    ASSERT_TRUE(atleti.isOpen());
    int closes = 0;
    // The meet connection outlives the test: the count is connected through an object of the
    // test's own, so no later close writes to this frame once it is gone.
    QObject counting;
    // The lambda's receiver is the local QObject, so the connection is dropped when that object is
    // destroyed at the end of the test.
    QObject::connect(&meet, &Connection::aboutToClose, &counting, [&closes] { ++closes; });

    frmMain::instance().trigger(QStringLiteral("mnuApriMan"));
    frmSelManif& w = frmSelManif::instance();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Apri Manifestazione"));
    // While listing, the window reports the state "LEGGO".
    EXPECT_EQ(w.statoSelManif(), QStringLiteral("LEGGO"));
    auto* model = w.grdManif->model();
    // Five columns, the second with an empty heading: it shows the passaggi mark.
    ASSERT_EQ(model->columnCount(), 5);
    QStringList headings;
    for (int c = 0; c < 5; ++c)
        headings << model->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headings, (QStringList{"CodMan", "", "NomeMan", "DataMan", "LuogoMan"}));
    // Three rows: NUOVA, VECCHIA and the open meet APERTA; the long name is left out. Two of them
    // carry "*": NUOVA and APERTA.
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_EQ(column(w.grdManif, 1).count(QStringLiteral("*")), 2);
    const int old = rowOf(w.grdManif, QStringLiteral("QX-VECCHIA"));
    ASSERT_GE(old, 0);
    EXPECT_EQ(column(w.grdManif, 1)[old], QString());
    EXPECT_EQ(rowOf(w.grdManif, QStringLiteral("QX-NOVECARAT")), -1);
    shot(w.parentWidget(), QStringLiteral("frmSelManif"));

    // The open meet's connection and recordsets were never re-pointed or closed.
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(meet.dataSource(), meetFile);
    EXPECT_TRUE(atleti.isOpen());
    EXPECT_EQ(codiceManifestazione.toText(), QStringLiteral("APERTA"));

    // Shown again while open: brought to the front, not listed again.
    t.makeMeet(QStringLiteral("ALTRA"));
    frmMain::instance().trigger(QStringLiteral("mnuApriMan"));
    EXPECT_EQ(model->rowCount(), 3);

    // Closing hides both the form and its MDI parent window; the open meet is untouched, so the
    // menu items that need a meet stay enabled.
    QTest::mouseClick(w.cmdEsci, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.parentWidget()->isVisible());
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(meet.dataSource(), meetFile);
    EXPECT_EQ(codiceManifestazione.toText(), QStringLiteral("APERTA"));
    EXPECT_TRUE(frmMain::instance().menuItem(QStringLiteral("mnuAnagrafeMan"))->isEnabled());

    // Opened again after closing: listed afresh.
    frmMain::instance().trigger(QStringLiteral("mnuApriMan"));
    // Four rows after reopening: the three from before plus ALTRA, since a hidden window lists the
    // folder again when shown.
    EXPECT_EQ(model->rowCount(), 4);
    // Leaves the single window hidden, so a later trigger lists the folder afresh.
    w.cmdEsci_Click();
}

// A file in the meets folder that is no meet is listed as one that cannot be read, not as a
// blank row; the other meets are listed as they are.
TEST(MeetListWindow, AFileThatIsNoMeetIsListedUnread)
{
    TempStartup t;
    ScriptedDialogs d;
    makeMixedFolder(t);
    // Here the junk file is named in capitals like a meet. Column 2, the meet name, shows
    // ListRead::unreadText for it, while the old meet, readable but of an older layout, shows its
    // own name.
    QFile junk(t.meetsFolder() + QStringLiteral("QX-ROTTO.mdb"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a database");
    junk.close();
    t.makeMeet(QStringLiteral("APERTA"));
    startWithOpenMeet(t, QStringLiteral("APERTA"));

    frmMain::instance().trigger(QStringLiteral("mnuApriMan"));
    frmSelManif& w = frmSelManif::instance();
    ASSERT_TRUE(w.isVisible());
    const int row = rowOf(w.grdManif, QStringLiteral("QX-ROTTO"));
    ASSERT_GE(row, 0);
    EXPECT_EQ(column(w.grdManif, 2)[row], ListRead::unreadText());
    const int old = rowOf(w.grdManif, QStringLiteral("QX-VECCHIA"));
    ASSERT_GE(old, 0);
    EXPECT_NE(column(w.grdManif, 2)[old], ListRead::unreadText());
    w.cmdEsci_Click();
}

TEST(MeetListWindow, ChoosingAnOldMeetShowsTheRefusalAndLeavesNoMeetOpen)
{
    TempStartup t;
    ScriptedDialogs d;
    makeMixedFolder(t);
    t.makeMeet(QStringLiteral("APERTA"));
    startWithOpenMeet(t, QStringLiteral("APERTA"));
    frmMain::instance().trigger(QStringLiteral("mnuApriMan"));
    frmSelManif& w = frmSelManif::instance();
    w.grdManif->selectRow(rowOf(w.grdManif, QStringLiteral("QX-VECCHIA")));
    QTest::mouseClick(w.cmdSeleziona, Qt::LeftButton);

    EXPECT_EQ(d.messageTexts(), QStringList{QStringLiteral(
                                    "Non è possibile caricare manifestazioni create con ORVEX Vers. 16 o inferiore.")});
    EXPECT_EQ(codiceManifestazione.toText(), QString());
    EXPECT_FALSE(deOrvex::Manifestazione().isOpen());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(frmMain::instance().windowTitle(), QStringLiteral("Selezionare una manifestazione"));
    EXPECT_FALSE(frmMain::instance().menuItem(QStringLiteral("mnuAnagrafeMan"))->isEnabled());
    EXPECT_EQ(settingsValue(t, 4), QString());
}

TEST(MeetListWindow, ChoosingACurrentMeetOpensItAndWritesTheSettings)
{
    TempStartup t;
    ScriptedDialogs d;
    makeMixedFolder(t);
    // Starts with no meet open and sets the meets folder global directly, so the list reads the
    // fixture's folder.
    ASSERT_TRUE(Startup::Main());
    dirManifestazioni = TextOrNumber(t.meetsFolder());
    frmMain::instance().trigger(QStringLiteral("mnuApriMan"));
    frmSelManif& w = frmSelManif::instance();
    const int row = rowOf(w.grdManif, QStringLiteral("QX-NUOVA"));
    ASSERT_GE(row, 0);
    // A double click on the row chooses it.
    const QModelIndex cell = w.grdManif->model()->index(row, 2);
    w.grdManif->setCurrentIndex(cell);
    emit w.grdManif->doubleClicked(cell);

    EXPECT_TRUE(d.messageTexts().isEmpty());
    EXPECT_EQ(codiceManifestazione.toText(), QStringLiteral("NUOVA"));
    EXPECT_EQ(fileManifestazione.toText(), QStringLiteral("QX-NUOVA.mdb"));
    // The main title is built as code, "-", the name, then place and date after "  -  ".
    EXPECT_EQ(frmMain::instance().windowTitle(), QStringLiteral("NUOVA-Trofeo nuovo  -  PISA 01/02/26"));
    EXPECT_TRUE(frmMain::instance().menuItem(QStringLiteral("mnuAnagrafeMan"))->isEnabled());
    EXPECT_EQ(settingsValue(t, 2), t.meetsFolder());
    EXPECT_EQ(settingsValue(t, 4), QStringLiteral("NUOVA"));
    EXPECT_FALSE(w.isVisible());
}

// A meets folder as clubs carry it: a meet and its copy (one header code, two files), a file
// named in small letters, one whose extension is in capitals. Each meet chosen in the list opens
// as it is named, the settings name that file, and the next start opens that same file.
TEST(MeetListWindow, TheMeetChosenIsTheMeetTheNextStartOpens)
{
    TempStartup t;
    ScriptedDialogs d;
    // QX-MOVE2.mdb is a copy of QX-MOVE.mdb, so both files carry the header code MOVE.
    TempStartup::Header h;
    h.code = QStringLiteral("MOVE");
    h.name = QStringLiteral("Trofeo originale");
    const QString original = t.makeMeet(h);
    ASSERT_TRUE(QFile::copy(original, t.meetsFolder() + QStringLiteral("QX-MOVE2.mdb")));
    ASSERT_TRUE(QFile::rename(t.makeMeet(QStringLiteral("LOW")), t.meetsFolder() + QStringLiteral("qx-low.mdb")));
    ASSERT_TRUE(QFile::rename(t.makeMeet(QStringLiteral("CAPS")), t.meetsFolder() + QStringLiteral("QX-CAPS.MDB")));
    const struct
    {
        const char* row;
        const char* file;
        const char* line4;
        const char* code;
    } cases[] = {
        {"QX-MOVE2", "QX-MOVE2.mdb", "MOVE2", "MOVE"},
        {"qx-low", "qx-low.mdb", "qx-low.mdb", "LOW"},
        {"QX-CAPS", "QX-CAPS.MDB", "QX-CAPS.MDB", "CAPS"},
        {"QX-MOVE", "QX-MOVE.mdb", "MOVE", "MOVE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case starts with no meet named in the settings, so the opened meet comes only from
        // the choice.
        writeSettings(t, t.meetsFolder(), QString());
        ASSERT_TRUE(Startup::Main());
        frmMain::instance().trigger(QStringLiteral("mnuApriMan"));
        frmSelManif& w = frmSelManif::instance();
        const int row = rowOf(w.grdManif, QString::fromUtf8(c.row));
        ASSERT_GE(row, 0) << column(w.grdManif, 0).join(u',').toStdString();
        w.grdManif->setCurrentIndex(w.grdManif->model()->index(row, 0));
        w.cmdSeleziona_Click();
        EXPECT_TRUE(d.messageTexts().isEmpty()) << d.messageTexts().join(u'|').toStdString();
        EXPECT_EQ(fileManifestazione.toText(), QString::fromUtf8(c.file));
        EXPECT_EQ(codiceManifestazione.toText(), QString::fromUtf8(c.code));
        EXPECT_EQ(settingsValue(t, 4), QString::fromUtf8(c.line4));

        // The next start.
        resetProcessWideValues();
        ASSERT_TRUE(Startup::Main());
        EXPECT_TRUE(d.messageTexts().isEmpty()) << d.messageTexts().join(u'|').toStdString();
        EXPECT_EQ(fileManifestazione.toText(), QString::fromUtf8(c.file));
        EXPECT_EQ(codiceManifestazione.toText(), QString::fromUtf8(c.code));
        EXPECT_EQ(frmMain::instance().sbStato()->panel(2), QString::fromUtf8(c.file));
        // "Esci" writes the same setting again.
        ASSERT_TRUE(Startup::salvaIni());
        EXPECT_EQ(settingsValue(t, 4), QString::fromUtf8(c.line4));
    }
}

// A file name the settings could not carry whole is refused at the choice, with a word; a file
// gone since the list was made is told by its name, and no meet is then open.
TEST(MeetListWindow, AMeetTheSettingsCannotNameOrThatIsGoneIsTold)
{
    TempStartup t;
    ScriptedDialogs d;
    t.makeMeet(QStringLiteral("TEST"));
    startWithOpenMeet(t, QStringLiteral("TEST"));
    // The renamed file has a space before ".mdb", so its listed code ends in a space.
    ASSERT_TRUE(QFile::rename(t.makeMeet(QStringLiteral("SPAZIO")), t.meetsFolder() + QStringLiteral("QX-SPAZIO .mdb")));
    const QString gone = t.makeMeet(QStringLiteral("VIA"));
    frmMain::instance().trigger(QStringLiteral("mnuApriMan"));
    frmSelManif& w = frmSelManif::instance();

    w.grdManif->setCurrentIndex(w.grdManif->model()->index(rowOf(w.grdManif, QStringLiteral("QX-SPAZIO ")), 0));
    w.cmdSeleziona_Click();
    EXPECT_EQ(d.messageTexts(),
              QStringList{QStringLiteral("Il nome del file QX-SPAZIO .mdb ha uno spazio all'inizio o alla fine, o prima "
                                         "di \".mdb\": le impostazioni non lo possono conservare. Rinominare il file "
                                         "e riprovare.")});
    // The refusal leaves the open meet TEST open and the settings as they were.
    EXPECT_EQ(codiceManifestazione.toText(), QStringLiteral("TEST"));
    EXPECT_EQ(settingsValue(t, 4), QStringLiteral("TEST"));

    d.clear();
    // The file is deleted after the list was made, so the row is still there when chosen.
    ASSERT_TRUE(QFile::remove(gone));
    w.grdManif->setCurrentIndex(w.grdManif->model()->index(rowOf(w.grdManif, QStringLiteral("QX-VIA")), 0));
    w.cmdSeleziona_Click();
    EXPECT_EQ(d.messageTexts(), QStringList{QStringLiteral("Impossibile aprire la manifestazione QX-VIA.mdb: il file "
                                                           "non è più nella cartella ") +
                                            t.meetsFolder()});
    // The failed open leaves no meet open, so TEST was closed before the missing file was found.
    EXPECT_FALSE(meetIsOpen());
}

TEST(MeetListWindow, AnOpenedFolderBecomesTheMeetsFolderEvenWithoutAChoice)
{
    TempStartup t;
    ScriptedDialogs d;
    // The subfolder holds one meet under a lower-case name; at first the list shows only APERTA,
    // from the meets folder itself.
    QDir(t.meetsFolder()).mkdir(QStringLiteral("2025"));
    const QString sub = t.meetsFolder() + QStringLiteral("2025");
    {
        TempStartup::Header h;
        h.code = QStringLiteral("SUB");
        t.makeMeet(h);
        QFile::rename(t.meetsFolder() + QStringLiteral("QX-SUB.mdb"), sub + QStringLiteral("/qx-sub.mdb"));
    }
    t.makeMeet(QStringLiteral("APERTA"));
    startWithOpenMeet(t, QStringLiteral("APERTA"));
    frmMain::instance().trigger(QStringLiteral("mnuApriMan"));
    frmSelManif& w = frmSelManif::instance();
    EXPECT_EQ(w.grdManif->model()->rowCount(), 1);

    QListWidgetItem* item = w.cboDirectory->findItems(QStringLiteral("2025"), Qt::MatchExactly).value(0);
    ASSERT_NE(item, nullptr);
    // Activating a folder entry makes it the meets folder at once, with a trailing separator, and
    // lists it, even though no meet is chosen before "Esci".
    emit w.cboDirectory->itemActivated(item);
    EXPECT_EQ(dirManifestazioni.toText(), sub + QDir::separator());
    EXPECT_EQ(column(w.grdManif, 0), QStringList{QStringLiteral("qx-sub")});
    QTest::mouseClick(w.cmdEsci, Qt::LeftButton);

    // The open meet stays open; the next settings write records the new folder.
    EXPECT_EQ(codiceManifestazione.toText(), QStringLiteral("APERTA"));
    EXPECT_EQ(frmMain::instance().sbStato()->panel(1), t.meetsFolder());
    frmMain::instance().trigger(QStringLiteral("mnuEsci"));
    EXPECT_EQ(settingsValue(t, 2), sub + QDir::separator());
}

TEST(MeetListWindow, AnUnreadableMeetsFolderListsNothing)
{
    TempStartup t;
    ScriptedDialogs d;
    makeMixedFolder(t);
    ASSERT_TRUE(Startup::Main());
    // The meets folder points at a folder that does not exist: the listing gives one message box
    // and no rows.
    dirManifestazioni = TextOrNumber(t.folder() + QStringLiteral("sparita") + QDir::separator());
    frmMain::instance().trigger(QStringLiteral("mnuApriMan"));
    frmSelManif& w = frmSelManif::instance();
    EXPECT_EQ(d.messages().size(), 1);
    EXPECT_TRUE(d.messageTexts().value(0).startsWith(QStringLiteral("Impossibile leggere la cartella")));
    EXPECT_EQ(w.grdManif->model()->rowCount(), 0);
    // Choosing from an empty list does nothing.
    w.cmdSeleziona_Click();
    // Choosing with no row only beeps, once, and leaves the meets folder as it was.
    EXPECT_EQ(d.beeps(), 1);
    EXPECT_EQ(dirManifestazioni.toText(), t.folder() + QStringLiteral("sparita") + QDir::separator());
    w.cmdEsci_Click();
}

TEST(MeetListWindow, StartupAndMeetsFoldersHoldingSemicolonsAndQuotesOpenListAndSave)
{
    TempStartup t;
    ScriptedDialogs d;
    // The program started in "avvio d'oggi;2", its meets in "gare;2026" below it.
    const QString home = t.folder() + QStringLiteral("avvio d'oggi;2") + QDir::separator();
    const QString meets = home + QStringLiteral("gare;2026") + QDir::separator();
    ASSERT_TRUE(QDir().mkpath(meets));
    QString err;
    ASSERT_TRUE(MeetDatabases::ensureStartupDatabases(home, &err)) << err.toStdString();
    for (const char* code : {"UNO", "DUE"})
        ASSERT_TRUE(QFile::rename(t.makeMeet(QString::fromUtf8(code)),
                                  meets + QStringLiteral("QX-") + QString::fromUtf8(code) + QStringLiteral(".mdb")));
    QStringList lines{QStringLiteral("1  "), QStringLiteral("2  ") + meets, QStringLiteral("3  "),
                      QStringLiteral("4  UNO")};
    for (int i = 5; i <= 36; ++i)
        lines << QString::number(i).leftJustified(3, u' ') + QStringLiteral(" 0");
    ASSERT_TRUE(AnsiText::writeLines(home + QStringLiteral("Orvex.ini"), lines));
    // The start runs with the start-up folder current, so it reads that Orvex.ini and uses that
    // folder's QXvuoto.mdb for the list.
    ASSERT_TRUE(QDir::setCurrent(home));

    ASSERT_TRUE(Startup::Main());
    EXPECT_TRUE(d.messageTexts().isEmpty()) << d.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(codiceManifestazione.toText(), QStringLiteral("UNO"));
    EXPECT_TRUE(deOrvex::conSelManif().isOpen());
    EXPECT_EQ(deOrvex::conSelManif().dataSource(), home + QStringLiteral("QXvuoto.mdb"));

    frmMain::instance().trigger(QStringLiteral("mnuApriMan"));
    frmSelManif& w = frmSelManif::instance();
    EXPECT_EQ(column(w.grdManif, 0), (QStringList{QStringLiteral("QX-DUE"), QStringLiteral("QX-UNO")}));
    const int row = rowOf(w.grdManif, QStringLiteral("QX-DUE"));
    ASSERT_GE(row, 0);
    const QModelIndex cell = w.grdManif->model()->index(row, 2);
    w.grdManif->setCurrentIndex(cell);
    emit w.grdManif->doubleClicked(cell);
    EXPECT_TRUE(d.messageTexts().isEmpty()) << d.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(codiceManifestazione.toText(), QStringLiteral("DUE"));
    // Choosing DUE rewrites the fourth line, index 3, as "4  DUE".
    EXPECT_EQ(AnsiText::readLines(home + QStringLiteral("Orvex.ini")).lines.value(3), QStringLiteral("4  DUE"));

    // A save on the open meet reaches its file.
    Recordset& clubs = deOrvex::rs(QStringLiteral("rsSocietaMan"));
    ASSERT_TRUE(clubs.isOpen());
    clubs.addNew();
    clubs.setValue(QStringLiteral("CodSoc"), QStringLiteral("000042"));
    clubs.setValue(QStringLiteral("Societa"), QStringLiteral("SOC. D'ESEMPIO; 2"));
    ASSERT_TRUE(clubs.update()) << clubs.lastError().toStdString();
    Connection check(QStringLiteral("check"));
    ASSERT_TRUE(check.openFile(meets + QStringLiteral("QX-DUE.mdb")));
    EXPECT_EQ(check.scalar(QStringLiteral("SELECT Societa FROM Societa WHERE CodSoc = '000042'")).toString(),
              QStringLiteral("SOC. D'ESEMPIO; 2"));
    w.cmdEsci_Click();
}

// A folder of three meets, one held by another program: the list is read, the held meet one row
// shown unread (its details not read), the others listed with theirs. A click chooses the row
// clicked; choosing the held meet gives the read's box and leaves the open meet open; once the
// other program has let go, choosing it opens it; another meet chosen opens that one.
TEST(MeetListWindow, AMeetHeldByAnotherProgramIsOneRowUnreadAndTheOthersCanBeChosen)
{
    TempStartup t;
    ScriptedDialogs d;
    for (const char* code : {"UNO", "DUE", "TRE"}) {
        TempStartup::Header h;
        h.code = QString::fromLatin1(code);
        h.name = QStringLiteral("Trofeo ") + h.code;
        t.makeMeet(h);
    }
    startWithOpenMeet(t, QStringLiteral("UNO"));
    const QString held = t.meetsFolder() + QStringLiteral("QX-DUE.mdb");
    // Another program holds QX-DUE.mdb for as long as this object lives; reset() releases it
    // later.
    auto other = std::make_unique<HeldMeet>(held);
    ASSERT_TRUE(other->isHeld());
    ReadCheck::newAction();
    frmMain::instance().trigger(QStringLiteral("mnuApriMan"));
    frmSelManif& w = frmSelManif::instance();
    EXPECT_EQ(d.messageTexts(), QStringList());
    // Listing with a held file gives no message box and no unread notice for the whole list; only
    // DUE's row shows the unread text in place of its name.
    EXPECT_FALSE(ListRead::shownUnread(w.grdManif));
    EXPECT_EQ(ListRead::shownLine(w.grdManif), QString());
    EXPECT_EQ(column(w.grdManif, 0), (QStringList{"QX-DUE", "QX-TRE", "QX-UNO"}));
    EXPECT_EQ(column(w.grdManif, 2), (QStringList{ListRead::unreadText(), "Trofeo TRE", "Trofeo UNO"}));

    // A click chooses the row clicked, at once.
    const auto clickRow = [&w](int row) {
        ReadCheck::newAction();
        const QRect cell = w.grdManif->visualRect(w.grdManif->model()->index(row, 2));
        QTest::mouseClick(w.grdManif->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_EQ(w.grdManif->currentIndex().row(), row);
    };
    clickRow(0);
    d.clear();
    QTest::mouseClick(w.cmdSeleziona, Qt::LeftButton);
    // Choosing the held meet shows the same refusal as a direct read of the file, leaves UNO open
    // and keeps the window shown for another choice.
    EXPECT_EQ(d.messageTexts(), QStringList{HeldMeet::readRefused(held)});
    EXPECT_EQ(codiceManifestazione.toText(), QStringLiteral("UNO"));
    EXPECT_TRUE(deOrvex::Manifestazione().isOpen());
    EXPECT_TRUE(w.isVisible());

    clickRow(1);
    d.clear();
    QTest::mouseClick(w.cmdSeleziona, Qt::LeftButton);
    EXPECT_EQ(d.messageTexts(), QStringList());
    EXPECT_EQ(codiceManifestazione.toText(), QStringLiteral("TRE"));

    // Once the file is let go, the window, hidden since TRE was chosen, lists afresh and reads
    // DUE's name.
    other.reset();
    ReadCheck::newAction();
    frmMain::instance().trigger(QStringLiteral("mnuApriMan"));
    EXPECT_EQ(column(w.grdManif, 2), (QStringList{"Trofeo DUE", "Trofeo TRE", "Trofeo UNO"}));
    clickRow(0);
    QTest::mouseClick(w.cmdSeleziona, Qt::LeftButton);
    EXPECT_EQ(codiceManifestazione.toText(), QStringLiteral("DUE"));
}

// The held meet chosen after the other program has let go: its header read then, it opens.
TEST(MeetListWindow, AMeetListedWhileHeldOpensOnceTheOtherProgramHasLetGo)
{
    TempStartup t;
    ScriptedDialogs d;
    for (const char* code : {"UNO", "DUE"})
        t.makeMeet(QString::fromLatin1(code));
    startWithOpenMeet(t, QStringLiteral("UNO"));
    {
        // The file is held only while the list is made and is let go at the end of the block,
        // before the choice.
        HeldMeet other(t.meetsFolder() + QStringLiteral("QX-DUE.mdb"));
        ASSERT_TRUE(other.isHeld());
        ReadCheck::newAction();
        frmMain::instance().trigger(QStringLiteral("mnuApriMan"));
    }
    frmSelManif& w = frmSelManif::instance();
    ASSERT_EQ(column(w.grdManif, 0), (QStringList{"QX-DUE", "QX-UNO"}));
    ReadCheck::newAction();
    // DUE's row was listed unread; choosing it reads the header then, and it opens without a
    // message.
    w.grdManif->setCurrentIndex(w.grdManif->model()->index(0, 2));
    d.clear();
    QTest::mouseClick(w.cmdSeleziona, Qt::LeftButton);
    EXPECT_EQ(d.messageTexts(), QStringList());
    EXPECT_EQ(codiceManifestazione.toText(), QStringLiteral("DUE"));
}
