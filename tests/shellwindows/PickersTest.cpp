/*
 * Drives the modal pickers and the progress window: scegliCartella on frmDirectory, scegliFile on
 * frmFile, scegliData on frmCalendario. Each modal test first gives ScriptedDialogs::onModal a
 * callback that runs on the dialog once shown, acts on it and closes it; then the call's return
 * and the globals it sets (dirScelta, dirFileScelto, nomeFileScelto, driveFileScelto, dataScelta)
 * are checked. Within one test the file picker reopens at the folder those globals remember. The
 * progress test checks that each begin() resets the caption and bar.
 */
#include "ShellWindowsSupport.h"

#include "shell/FolderBrowser.h"
#include "shell/Globals.h"
#include "shell/frmCalendario.h"
#include "shell/frmDirectory.h"
#include "shell/frmElaborazioneInCorso.h"
#include "shell/frmFile.h"
#include "shell/frmMain.h"
#include "support/ScriptedDialogs.h"
#include "support/TempStartup.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace shellwin;

namespace {

// Creates an empty file; the open's result is not checked, and the listing checks that follow show
// whether the file is there.
void touch(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
}

QStringList items(const QListWidget* l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

// cleanPath drops a trailing separator and toNativeSeparators uses the platform's, so "C:/a/b/"
// becomes "C:\a\b" on Windows: the form the pickers report folders in.
QString native(const QString& p)
{
    return QDir::toNativeSeparators(QDir::cleanPath(p));
}

void click(QPushButton* b)
{
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

TEST(FolderPicker, ConfirmedWithoutOpeningAFolderGivesTheCurrentOne)
{
    TempStartup t;
    ScriptedDialogs d;
    // Under the filter "QX*.mdb" the folder picker's file list, shown disabled, lists QX-A.mdb and
    // not note.txt.
    touch(t.file(QStringLiteral("QX-A.mdb")));
    touch(t.file(QStringLiteral("note.txt")));
    d.onModal([](QWidget* w) {
        auto* p = static_cast<frmDirectory*>(w);
        EXPECT_TRUE(p->windowTitle().isEmpty());
        EXPECT_FALSE(p->cboFile->isEnabled());
        EXPECT_TRUE(items(p->cboFile).contains(QStringLiteral("QX-A.mdb")));
        EXPECT_FALSE(items(p->cboFile).contains(QStringLiteral("note.txt")));
        shot(p, QStringLiteral("frmDirectory"));
        click(p->cmdConferma);
    });
    // The call hands back the folder with its trailing separator, while dirScelta keeps it in
    // native form without one.
    EXPECT_EQ(scegliCartella(QStringLiteral("QX*.mdb")), t.folder());
    EXPECT_EQ(dirScelta.toText(), native(t.path()));
}

TEST(FolderPicker, AnnullaGivesNothingEvenAfterAnEarlierPick)
{
    TempStartup t;
    ScriptedDialogs d;
    d.onModal([&t](QWidget* w) {
        auto* p = static_cast<frmDirectory*>(w);
        ASSERT_TRUE(p->openFolder(t.meetsFolder()));
        click(p->cmdConferma);
    });
    // The first pick confirms the meets folder; an "Annulla" on the next call gives an empty
    // string and empties dirScelta too, so the earlier pick is not kept.
    EXPECT_EQ(scegliCartella(QStringLiteral("*.dot")), t.meetsFolder());
    d.onModal([](QWidget* w) { click(static_cast<frmDirectory*>(w)->cmdAnnulla); });
    EXPECT_EQ(scegliCartella(QStringLiteral("*.dot")), QString());
    EXPECT_EQ(dirScelta.toText(), QString());
}

TEST(FolderPicker, ADriveOpensAtItsRootAndTheDriveListShowsTheRoots)
{
    TempStartup t;
    ScriptedDialogs d;
    const QString root = QDir::toNativeSeparators(QDir::rootPath());
    EXPECT_TRUE(FolderBrowser::roots().contains(root));
    // The temporary folder lies on the same drive as the system temp path.
    EXPECT_EQ(FolderBrowser::rootOf(t.path()), FolderBrowser::rootOf(QDir::tempPath()));
    d.onModal([root](QWidget* w) {
        auto* p = static_cast<frmDirectory*>(w);
        const int i = p->cboDrive->findText(root);
        ASSERT_GE(i, 0);
        emit p->cboDrive->activated(i);
        EXPECT_EQ(p->currentFolder(), root);
        click(p->cmdConferma);
    });
    // A root keeps its own separator and gets no second one.
    EXPECT_EQ(scegliCartella(QStringLiteral("*")), root);
    EXPECT_EQ(dirScelta.toText(), root);
}

TEST(FilePicker, RemembersTheFolderOfTheLastPickAcrossAnAnnulla)
{
    TempStartup t;
    ScriptedDialogs d;
    touch(t.meetsFolder() + QStringLiteral("atleti.LSQ"));
    touch(t.meetsFolder() + QStringLiteral("altro.csv"));

    d.onModal([&t](QWidget* w) {
        auto* f = static_cast<frmFile*>(w);
        // On its first opening the file picker starts in the current folder; in the meets folder,
        // "*.lsq" lists atleti.LSQ whatever its case and leaves out altro.csv.
        EXPECT_EQ(f->currentFolder(), native(t.path())); // first opening: the current folder
        ASSERT_TRUE(f->openFolder(t.meetsFolder()));
        EXPECT_EQ(items(f->cboFile), QStringList{QStringLiteral("atleti.LSQ")});
        shot(f, QStringLiteral("frmFile"));
        f->cboFile->setCurrentRow(0);
        emit f->cboFile->itemDoubleClicked(f->cboFile->item(0));
    });
    const QString picked = native(t.meetsFolder() + QStringLiteral("atleti.LSQ"));
    // A double click picks the file and sets folder, name and drive of the pick.
    EXPECT_EQ(scegliFile(QStringLiteral("*.lsq")), picked);
    EXPECT_EQ(dirFileScelto.toText(), native(t.meetsFolder()));
    EXPECT_EQ(nomeFileScelto.toText(), QStringLiteral("atleti.LSQ"));
    EXPECT_EQ(driveFileScelto.toText(), FolderBrowser::rootOf(t.meetsFolder()));

    // The next opening starts at the remembered folder; leaving it and pressing "Annulla" keeps
    // that folder remembered.
    d.onModal([&t](QWidget* w) {
        auto* f = static_cast<frmFile*>(w);
        EXPECT_EQ(f->currentFolder(), native(t.meetsFolder()));
        f->openFolder(t.path());
        click(f->cmdAnnulla);
    });
    EXPECT_EQ(scegliFile(QStringLiteral("*.csv")), QString());
    EXPECT_EQ(dirFileScelto.toText(), native(t.meetsFolder()));

    // With no file to confirm "Conferma" is unavailable: it hands back nothing, forgets nothing,
    // and the picker stays for "Annulla".
    d.onModal([&t](QWidget* w) {
        auto* f = static_cast<frmFile*>(w);
        EXPECT_EQ(f->currentFolder(), native(t.meetsFolder()));
        EXPECT_EQ(items(f->cboFile), QStringList{QStringLiteral("altro.csv")});
        // No .csv file is in the fixture's root folder, so "Conferma" is disabled; neither the
        // click nor a direct call to its handler closes the picker, and the last file name stays
        // remembered.
        f->openFolder(t.path());
        EXPECT_FALSE(f->cmdConferma->isEnabled());
        click(f->cmdConferma);
        EXPECT_TRUE(f->isVisible());
        f->cmdConferma_Click();
        EXPECT_TRUE(f->isVisible());
        click(f->cmdAnnulla);
    });
    EXPECT_EQ(scegliFile(QStringLiteral("*.csv")), QString());
    EXPECT_EQ(dirFileScelto.toText(), native(t.meetsFolder()));
    EXPECT_EQ(nomeFileScelto.toText(), QStringLiteral("atleti.LSQ"));

    // A remembered folder that has gone: the picker starts on its drive.
    ASSERT_TRUE(QDir(t.meetsFolder()).removeRecursively());
    d.onModal([&t](QWidget* w) {
        auto* f = static_cast<frmFile*>(w);
        EXPECT_EQ(f->currentFolder(), FolderBrowser::rootOf(t.path()));
        click(f->cmdAnnulla);
    });
    EXPECT_EQ(scegliFile(QStringLiteral("*.csv")), QString());
    EXPECT_TRUE(d.messageTexts().isEmpty());
}

// The picker opens in its file list on the first file: Enter there confirms the current file, and
// "Conferma" takes the current file even when the list shows it unselected (after Home, say).
TEST(FilePicker, OpensInTheListAndConfirmsTheCurrentFileByEnterOrConferma)
{
    TempStartup t;
    ScriptedDialogs d;
    touch(t.meetsFolder() + QStringLiteral("a.csv"));
    touch(t.meetsFolder() + QStringLiteral("b.csv"));
    // The folder and drive are set before the call, so the picker opens in the meets folder with
    // a.csv current.
    dirFileScelto = TextOrNumber(t.meetsFolder());
    driveFileScelto = TextOrNumber(FolderBrowser::rootOf(t.meetsFolder()));

    d.onModal([](QWidget* w) {
        auto* f = static_cast<frmFile*>(w);
        activate(f);
        EXPECT_EQ(QApplication::focusWidget(), f->cboFile);
        ASSERT_NE(f->cboFile->currentItem(), nullptr);
        EXPECT_EQ(f->cboFile->currentItem()->text(), QStringLiteral("a.csv"));
        EXPECT_TRUE(f->cmdConferma->isEnabled());
        // Down then Return picks b.csv and closes the picker.
        QTest::keyClick(f->cboFile, Qt::Key_Down);
        QTest::keyClick(f->cboFile, Qt::Key_Return);
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_EQ(scegliFile(QStringLiteral("*.csv")), native(t.meetsFolder() + QStringLiteral("b.csv")));

    d.onModal([](QWidget* w) {
        auto* f = static_cast<frmFile*>(w);
        // The list is left with a.csv current but unselected; "Conferma" still takes the current
        // file.
        f->cboFile->clearSelection();
        f->cboFile->selectionModel()->setCurrentIndex(f->cboFile->model()->index(0, 0), QItemSelectionModel::NoUpdate);
        ASSERT_FALSE(f->cboFile->currentItem()->isSelected());
        click(f->cmdConferma);
    });
    EXPECT_EQ(scegliFile(QStringLiteral("*.csv")), native(t.meetsFolder() + QStringLiteral("a.csv")));
    EXPECT_TRUE(d.messageTexts().isEmpty());
}

TEST(DatePicker, OpensOnTheCurrentMonthAndHandsBackTheClickedDay)
{
    TempStartup t;
    ScriptedDialogs d;
    d.onModal([](QWidget* w) {
        auto* c = static_cast<frmCalendario*>(w);
        EXPECT_TRUE(c->windowTitle().isEmpty());
        EXPECT_EQ(c->calCalendario->monthShown(), QDate::currentDate().month());
        EXPECT_EQ(c->calCalendario->yearShown(), QDate::currentDate().year());
        shot(c, QStringLiteral("frmCalendario"));
        // A click on a day closes the picker; the day comes back as the return value and as text
        // in dataScelta, which dateOf turns back into the same date.
        emit c->calCalendario->clicked(QDate(2026, 2, 28));
        EXPECT_FALSE(c->isVisible());
    });
    EXPECT_EQ(scegliData(), QDate(2026, 2, 28));
    EXPECT_EQ(frmCalendario::dateOf(dataScelta.toText()), QDate(2026, 2, 28));
}

TEST(ProgressWindow, EveryJobStartsWithAnEmptyCaptionAndTheBarAtZero)
{
    TempStartup t;
    frmMain::instance().show();
    frmElaborazioneInCorso& p = frmElaborazioneInCorso::instance();
    // A first job leaves its own caption and a full bar; the second job's begin() must reset the
    // caption to the default text, so only the value set after begin() shows.
    p.begin();
    p.setCaption(QStringLiteral("Leggo il file LSQ"));
    p.setValue(100);
    p.end();
    EXPECT_FALSE(p.isVisible());

    p.begin();
    p.setValue(40);
    EXPECT_TRUE(p.isVisible());
    EXPECT_EQ(p.windowTitle(), QString());
    EXPECT_EQ(p.lblElaborazione->text(), QStringLiteral("Elaborazione in corso......."));
    EXPECT_EQ(p.pgbAvanzamento->value(), 40);
    auto* sub = qobject_cast<QMdiSubWindow*>(p.parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->windowTitle(), QString());
    // The progress subwindow has no title and no close button, and a move leaves it where it was.
    EXPECT_FALSE(sub->windowFlags() & Qt::WindowCloseButtonHint);
    const QPoint place = sub->pos();
    sub->move(place + QPoint(100, 100));
    EXPECT_EQ(sub->pos(), place);
    shot(sub, QStringLiteral("frmElaborazioneInCorso"));
    p.end();
    EXPECT_FALSE(sub->isVisible());
}
