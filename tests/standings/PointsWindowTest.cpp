/*
 * Drives the points window through the main menu and its grid as an operator would, then compares
 * what the grid shows with what the Punteggi table holds. Each test opens a meet and shows the
 * main window; open() triggers the menu item, type() opens a cell's editor with F2 and replaces
 * its text, enter() commits it with Return, and moving the current index to another row is what
 * stores the row. grid() and stored() give pipe-joined lines of the same shape, so the two compare
 * directly.
 */
#include "StandingsFixture.h"

#include "platform/Database.h"
#include "platform/RecordsetModel.h"
#include "shell/Globals.h"
#include "shell/Startup.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"
#include "standings/frmPunteggi.h"
#include "support/MainWindow.h"
#include "support/ScriptedDialogs.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using Rows::read;

namespace {

class PointsWindow : public ::testing::Test
{
protected:
    // The meet opened here is the one OpeningAnotherMeetStoresTheEditInTheOldMeetAndCloses later
    // reopens by its file name QX-TEST.mdb; with no meet open the menu item would refuse the
    // window.
    void SetUp() override
    {
        ts.openMeet(QStringLiteral("TEST"));
        ASSERT_TRUE(meetIsOpen());
        showMainWindow();
    }
    void TearDown() override
    {
        if (w().isLoaded())
            w().cmdEsci_Click();
    }
    // Every helper and test reaches the form through instance(), so they all look at the same
    // object, before and after it is closed and reopened.
    static frmPunteggi& w() { return frmPunteggi::instance(); }
    frmPunteggi& open()
    {
        frmMain::instance().trigger(QStringLiteral("mnuPunteggi"));
        EXPECT_TRUE(w().isVisible());
        return w();
    }
    // What the grid shows, one row per line.
    QStringList grid()
    {
        QStringList out;
        // Each cell is read as the model's display text; e.g. after typing '6,5' in the first row
        // the first line reads '1|6.5|18'.
        QAbstractItemModel* m = w().grdPunteggi->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cols;
            for (int c = 0; c < m->columnCount(); ++c)
                cols.append(m->data(m->index(r, c)).toString());
            out.append(cols.join(u'|'));
        }
        return out;
    }
    // Types into a cell as the operator does and leaves the editor open.
    void type(int row, int col, const QString& text)
    {
        QTableView* g = w().grdPunteggi;
        g->setFocus();
        g->setCurrentIndex(g->model()->index(row, col));
        // F2 opens the editor on the current cell; indexWidget then returns it, and the assertion
        // stops the test if no editor opened.
        QTest::keyClick(g, Qt::Key_F2);
        QWidget* editor = g->indexWidget(g->currentIndex());
        ASSERT_NE(editor, nullptr);
        // Ctrl+A then Delete empties the editor so the typed text replaces the old value; with an
        // empty text the editor is left blank, which the paste case relies on.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, text);
    }
    void enter()
    {
        QTableView* g = w().grdPunteggi;
        QWidget* editor = g->indexWidget(g->currentIndex());
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_Return);
        // Return commits the editor; processing events lets any refusal beep or message run before
        // the test counts them.
        QCoreApplication::processEvents();
    }
    QStringList stored()
    {
        return read(
            QStringLiteral("SELECT Piazzamento, PuntiGaraIndividuale, PuntiGaraStaffetta FROM Punteggi ORDER BY ID"));
    }

    TempStartup ts;
    // Records beeps, message texts and default buttons, and gives scripted answers to questions,
    // so refusals and confirmations need no real dialog.
    ScriptedDialogs dialogs;
};

} // namespace

TEST_F(PointsWindow, ShowsEveryPlacingWithTheThreeColumns)
{
    open();
    EXPECT_EQ(w().windowTitle(), QStringLiteral("Punteggi classifica per società"));
    QAbstractItemModel* m = w().grdPunteggi->model();
    ASSERT_EQ(m->columnCount(), 3);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Piazzamento"));
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Punti Gare Individuali"));
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Punti Staffette"));
    EXPECT_EQ(w().cmdEsci->text(), QStringLiteral("Esci"));
    ASSERT_EQ(grid().size(), stored().size());
    // Placing 1 of the test meet carries 9 points for individual events and 18 for relays, the
    // values later edits start from.
    EXPECT_EQ(grid().first(), QStringLiteral("1|9|18"));
}

TEST_F(PointsWindow, ChangedValueSurvivesReopening)
{
    open();
    type(0, 1, QStringLiteral("6,5"));
    enter();
    // Moving to another row stores the row.
    w().grdPunteggi->setCurrentIndex(w().grdPunteggi->model()->index(1, 1));
    EXPECT_EQ(stored().first(), QStringLiteral("1|6.5|18"));
    w().cmdEsci_Click();
    EXPECT_FALSE(w().isLoaded());
    open();
    EXPECT_EQ(grid().first(), QStringLiteral("1|6.5|18"));
}

TEST_F(PointsWindow, ValueNotOfItsColumnsKindIsRefusedWithABeep)
{
    open();
    const QStringList before = stored();
    struct Case
    {
        int col;
        const char* text;
    };
    // Placings are whole numbers 1 or more; points are 0 or more, finite, with "," or "." as mark.
    for (const Case& c :
         {Case{1, "abc"}, Case{2, ""}, Case{0, "2.5"}, Case{0, "x"}, Case{0, "0"}, Case{0, "-3"}, Case{0, "1e3"},
          Case{1, "-5"}, Case{1, "1e+300"}, Case{2, "1e3"}, Case{2, "inf"}, Case{1, "nan"}, Case{1, "1,5,0"}}) {
        // The trace names the refused text, e.g. '1e3', refused in both column kinds, or '1,5,0',
        // which has two marks.
        SCOPED_TRACE(c.text);
        dialogs.clear();
        // Every case edits row 2, so the final check of that one grid line covers them all.
        type(2, c.col, QString::fromUtf8(c.text));
        enter();
        EXPECT_EQ(dialogs.beeps(), 1);
        // Leaving for row 3 is when an accepted value would be stored; a refused one must leave
        // the table as before.
        w().grdPunteggi->setCurrentIndex(w().grdPunteggi->model()->index(3, 0));
    }
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(grid().value(2), before.value(2));
}

TEST_F(PointsWindow, EditPendingAtClosingIsStored)
{
    open();
    // Committed but the row never left: closing must still store 20 in the relay column.
    type(0, 2, QStringLiteral("20"));
    enter();
    w().cmdEsci_Click();
    EXPECT_EQ(stored().first(), QStringLiteral("1|9|20"));
}

TEST_F(PointsWindow, OpeningAnotherMeetStoresTheEditInTheOldMeetAndCloses)
{
    ts.makeMeet(QStringLiteral("ALTRA"));
    open();
    type(0, 1, QStringLiteral("4"));
    enter();
    // The row holding the edit was never left when the meet changes; the edit goes to the meet
    // that was open, and the window closes.
    Startup::apriManifestazione(QStringLiteral("QX-ALTRA.mdb"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(w().isLoaded());
    EXPECT_EQ(stored().first(), QStringLiteral("1|9|18")); // the new meet is untouched
    Startup::apriManifestazione(QStringLiteral("QX-TEST.mdb"));
    EXPECT_EQ(stored().first(), QStringLiteral("1|4|18"));
}

TEST_F(PointsWindow, EmptyTableShowsAnEmptyGrid)
{
    ASSERT_GE(Rows::db().execute(QStringLiteral("DELETE FROM Punteggi")), 0);
    open();
    EXPECT_TRUE(grid().isEmpty());
}

TEST_F(PointsWindow, NoMeetOpenTheItemIsRefused)
{
    // With the meet values blanked, the menu item finds no meet and shows a message instead of the
    // window.
    Startup::blankMeetValues();
    frmMain::instance().trigger(QStringLiteral("mnuPunteggi"));
    EXPECT_FALSE(w().isVisible());
    EXPECT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("Nessuna manifestazione aperta")});
}

// A placing another row holds is refused with a word and a beep, typed or pasted: stored, the list
// would give both rows the first one's points and the missing placing none.
TEST_F(PointsWindow, APlacingAnotherRowHoldsIsRefusedWithAWord)
{
    open();
    const QStringList before = stored();
    ASSERT_GE(before.size(), 3);
    for (bool paste : {false, true}) {
        SCOPED_TRACE(paste ? "pasted" : "typed");
        dialogs.clear();
        // In the paste case the cell is emptied and its editor left open, ready for Shift+Insert.
        type(1, 0, paste ? QString() : QStringLiteral("1"));
        if (paste) {
            QApplication::clipboard()->setText(QStringLiteral("1"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert, Qt::ShiftModifier);
        }
        enter();
        EXPECT_EQ(dialogs.beeps(), 1);
        EXPECT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("Il piazzamento 1 è già presente")});
        w().grdPunteggi->setCurrentIndex(w().grdPunteggi->model()->index(2, 0));
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(grid().value(1), before.value(1));
    }
    // A row's own placing, and a placing no row holds, are taken.
    dialogs.clear();
    // Retyping row 0's own placing is no duplicate, since the row being edited is not counted
    // against itself.
    type(0, 0, QStringLiteral("1"));
    enter();
    type(1, 0, QStringLiteral("40"));
    enter();
    w().grdPunteggi->setCurrentIndex(w().grdPunteggi->model()->index(2, 0));
    EXPECT_EQ(dialogs.beeps(), 0);
    EXPECT_TRUE(dialogs.messageTexts().isEmpty());
    EXPECT_EQ(stored().value(1).section(u'|', 0, 0), QStringLiteral("40"));
}

// "Aggiungi" adds the placing after the last one, with no points, to be typed; "Elimina" deletes
// the current placing once the operator confirms.
TEST_F(PointsWindow, APlacingRowIsAddedAndDeleted)
{
    open();
    const QStringList before = stored();
    const int n = int(before.size());
    QTest::mouseClick(w().cmdAggiungi, Qt::LeftButton);
    ASSERT_EQ(stored().size(), n + 1);
    // With n placings the new row is placing n+1 with 0 and 0 points, e.g. '21|0|0' when the table
    // held 20.
    EXPECT_EQ(stored().last(), QStringLiteral("%1|0|0").arg(n + 1));
    EXPECT_EQ(w().grdPunteggi->currentIndex().row(), n);
    type(n, 1, QStringLiteral("0,5"));
    enter();
    w().grdPunteggi->setCurrentIndex(w().grdPunteggi->model()->index(0, 0));
    EXPECT_EQ(stored().last(), QStringLiteral("%1|0.5|0").arg(n + 1));

    w().grdPunteggi->setCurrentIndex(w().grdPunteggi->model()->index(n, 0));
    // The first Elimina is answered No: the question names the placing, its recorded default
    // button is checked, and nothing is deleted.
    dialogs.answer(Dialogs::Answer::No);
    QTest::mouseClick(w().cmdElimina, Qt::LeftButton);
    EXPECT_EQ(dialogs.messages().last().text, QStringLiteral("Elimino il piazzamento %1?").arg(n + 1));
    EXPECT_EQ(dialogs.messages().last().defaultButton, 2);
    EXPECT_EQ(stored().size(), n + 1);
    dialogs.answer(Dialogs::Answer::Yes);
    QTest::mouseClick(w().cmdElimina, Qt::LeftButton);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(grid().size(), n);
}
