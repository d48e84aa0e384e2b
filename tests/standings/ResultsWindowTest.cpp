/*
 * Google Test cases that drive the results window (frmGestioneRisultati) against a freshly opened
 * test meet. Each case adds entries, opens the window through a main-window menu item, and works
 * its grid and buttons. It then checks the text the grid shows, the selected row, the Iscrizioni
 * and tempGare tables, and the message boxes captured by ScriptedDialogs. The fixture's helpers
 * read the grid as pipe-joined lines, select rows, and type an admitted count into the editable
 * column. The last cases hold the meet file with HeldMeet to check how a press waits for the lock
 * and how the grid shows a list it could not read.
 */
#include "StandingsFixture.h"

#include "platform/Database.h"
#include "platform/ListRead.h"
#include "platform/ReadCheck.h"
#include "platform/RecordsetModel.h"
#include "shell/Globals.h"
#include "shell/Startup.h"
#include "shell/deOrvex.h"
#include "shell/frmElaborazioneInCorso.h"
#include "shell/frmMain.h"
#include "standings/frmGestioneRisultati.h"
#include "support/HeldMeet.h"
#include "support/MainWindow.h"
#include "support/ScriptedDialogs.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using Dialogs::Answer;
using Rows::addAthlete;
using Rows::addEntry;
using Rows::db;
using Rows::read;

namespace {

// Empty text rather than a null QVariant: it is the default year and always the level, while the
// entry time defaults to a null QVariant.
const QVariant E = QStringLiteral("");

// Fills only event, sex, category, year, level and entry time; callers set the other EntryRow
// fields (codAtl, flag, tempoConseguito) on the returned copy.
EntryRow entry(const QVariant& gara, const QVariant& sesso, const QVariant& categoria, const QVariant& anno = E,
               const QVariant& entryTime = QVariant())
{
    EntryRow e;
    e.gara = gara;
    e.sesso = sesso;
    e.categoria = categoria;
    e.anno = anno;
    e.livello = E;
    e.tempoIscrizione = entryTime;
    return e;
}

// Each test gets its own TempStartup and ScriptedDialogs, while the window itself is a singleton
// reached through frmGestioneRisultati::instance().
class ResultsWindow : public ::testing::Test
{
protected:
    // ASSERT_TRUE returns from SetUp when no meet opened, so the main window is only shown for a
    // meet that is open.
    void SetUp() override
    {
        ts.openMeet(QStringLiteral("TEST"));
        ASSERT_TRUE(meetIsOpen());
        showMainWindow();
    }
    // The window is a singleton, so closing it here keeps one test's grid and options out of the
    // next; it is skipped when the test already unloaded it.
    void TearDown() override
    {
        frmGestioneRisultati& w = frmGestioneRisultati::instance();
        if (w.isLoaded())
            w.cmdEsci_Click();
    }

    // Triggers the menu action by object name; EXPECT rather than ASSERT because the function must
    // still return the instance reference.
    frmGestioneRisultati& open(const char* item = "mnuGestioneCat")
    {
        frmMain::instance().trigger(QString::fromUtf8(item));
        frmGestioneRisultati& w = frmGestioneRisultati::instance();
        EXPECT_TRUE(w.isVisible());
        return w;
    }
    static frmGestioneRisultati& w() { return frmGestioneRisultati::instance(); }

    // What the grid shows, one row per line: Gara|Sesso|Categoria|Anno|Livello|N. Iscr.|N. Amm.
    QStringList grid()
    {
        // Columns 1 to 6 and 8 are the shown ones; 0 (ID) and 7 (N. Batt.) are hidden. For
        // example, one SL50 female entry with no year, level or count reads "SL50|F|Esordienti
        // A|||1|".
        QStringList out;
        QAbstractItemModel* m = w().grdGare->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cols;
            for (int c : {1, 2, 3, 4, 5, 6, 8})
                cols.append(m->data(m->index(r, c)).toString());
            out.append(cols.join(u'|'));
        }
        return out;
    }
    QString selected()
    {
        // A negative row means nothing is selected; an index past the grid gives an empty string
        // through QStringList::value.
        const int r = w().rigaSelezionata();
        return r < 0 ? QStringLiteral("<none>") : grid().value(r);
    }
    void select(int row)
    {
        // Focus goes to the grid first so that later key presses in typeAdmitted reach it.
        QTableView* g = w().grdGare;
        g->setFocus();
        g->setCurrentIndex(g->model()->index(row, 1));
    }
    // Types a count into the selected row's "N. Amm." cell and leaves the editor open.
    void typeAdmitted(const QString& text)
    {
        // The first character goes to the grid and opens the cell editor; the rest goes to that
        // editor. The text must not be empty, and a failed ASSERT only leaves this helper.
        QTableView* g = w().grdGare;
        g->setCurrentIndex(g->model()->index(w().rigaSelezionata(), 8));
        QTest::keyClick(g, text.at(0).toLatin1());
        QWidget* editor = g->indexWidget(g->currentIndex());
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, text.mid(1));
    }
    // Enter in the open editor: the grid takes the count once the event loop has run.
    void confirmAdmitted()
    {
        // Without processEvents, the value committed on Return would not yet be in the model when
        // the test reads the grid.
        QTableView* g = w().grdGare;
        QWidget* editor = g->indexWidget(g->currentIndex());
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    int entries() { return Rows::count(QStringLiteral("SELECT COUNT(*) FROM Iscrizioni")); }

    // TempStartup supplies and opens the meet; ScriptedDialogs captures each message box and
    // returns the answers that a test queues with answer().
    TempStartup ts;
    ScriptedDialogs dialogs;
};

} // namespace

// With the meet values blanked, each menu item shows the same message and the window never
// appears.
TEST_F(ResultsWindow, NoMeetOpenBothItemsSaySo)
{
    Startup::blankMeetValues();
    frmMain::instance().trigger(QStringLiteral("mnuGestioneCat"));
    frmMain::instance().trigger(QStringLiteral("mnuGetsIscRis"));
    EXPECT_EQ(dialogs.messageTexts(), (QStringList{"Nessuna manifestazione aperta", "Nessuna manifestazione aperta"}));
    EXPECT_FALSE(w().isVisible());
}

// The category list holds the stored text "ESORDIENTI A", while the grid shows "Esordienti A".
// Only column 8 (N. Amm.) accepts edits, and the first row is selected on opening.
TEST_F(ResultsWindow, OpensWithItsControlsOptionsAndColumns)
{
    addEntry(entry("SL50", "F", "ESORDIENTI A"));
    frmGestioneRisultati& f = open();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Gestione Risultati"));
    EXPECT_EQ(f.cmdAggregaAnno->text(), QStringLiteral("       Aggrega per ANNO     tutta la gara"));
    EXPECT_EQ(f.cmdAggregaAnnoRiga->text(), QStringLiteral("       Aggrega per ANNO     singola riga"));
    EXPECT_EQ(f.cmdAggregaSesso->text(), QStringLiteral("    Aggrega per SESSO    tutta la gara"));
    EXPECT_EQ(f.cmdAggregaSessoRiga->text(), QStringLiteral("     Aggrega per SESSO     singola riga"));
    EXPECT_EQ(f.cmdSeparaCategorie->text(), QStringLiteral("Separa per CATEGORIA "));
    EXPECT_EQ(f.cmdSeparaAnno->text(), QStringLiteral("Separa per ANNO "));
    EXPECT_EQ(f.Frame1->title(), QStringLiteral("Eliminazione non ammessi"));
    EXPECT_TRUE(f.chkSoloSelezionata->isChecked());
    EXPECT_TRUE(f.chkTempoIscrizione->isChecked());
    EXPECT_TRUE(f.cboCategoriaGara->isEditable());
    EXPECT_EQ(f.cboCategoriaGara->count(), 1);
    EXPECT_EQ(f.cboCategoriaGara->itemText(0), QStringLiteral("ESORDIENTI A"));
    EXPECT_EQ(f.cboCategoriaGara->currentText(), QString());

    QStringList headings, shown;
    QHeaderView* h = f.grdGare->horizontalHeader();
    for (int c = 0; c < f.grdGare->model()->columnCount(); ++c) {
        const QString t = f.grdGare->model()->headerData(c, Qt::Horizontal).toString();
        headings.append(t);
        if (!h->isSectionHidden(c))
            shown.append(t);
    }
    EXPECT_EQ(headings,
              (QStringList{"ID", "Gara", "Sesso", "Categoria", "Anno", "Livello", "N. Iscr.", "N. Batt.", "N. Amm."}));
    EXPECT_EQ(shown, (QStringList{"Gara", "Sesso", "Categoria", "Anno", "Livello", "N. Iscr.", "N. Amm."}));
    QAbstractItemModel* m = f.grdGare->model();
    for (int c = 0; c < m->columnCount(); ++c)
        EXPECT_EQ(m->flags(m->index(0, c)).testFlag(Qt::ItemIsEditable), c == 8) << c;
    EXPECT_EQ(grid(), (QStringList{"SL50|F|Esordienti A|||1|"}));
    EXPECT_EQ(selected(), QStringLiteral("SL50|F|Esordienti A|||1|"));
}

// The second menu item only shows the window already loaded: DO50, added after loading, is
// missing, the option stays set, and the MDI area holds one subwindow for it.
TEST_F(ResultsWindow, BothMenusShowTheOneWindowWithoutRebuild)
{
    addEntry(entry("SL50", "F", "Ragazzi"));
    frmGestioneRisultati& f = open("mnuGetsIscRis");
    f.chkTutteLeGare->setChecked(true);
    addEntry(entry("DO50", "F", "Ragazzi"));
    open("mnuGestioneCat");
    EXPECT_EQ(grid(), (QStringList{"SL50|F|Ragazzi|||1|"}));
    EXPECT_TRUE(f.chkTutteLeGare->isChecked());
    QMdiArea* area = frmMain::instance().mdiArea();
    int mine = 0;
    for (QMdiSubWindow* s : area->subWindowList())
        mine += s->widget() == &f;
    EXPECT_EQ(mine, 1);

    // Closed and opened again: loaded afresh.
    f.cmdEsci_Click();
    EXPECT_FALSE(f.isVisible());
    open();
    // Reopened after cmdEsci, the window reads both events in Gara order and its options are back
    // to their defaults.
    EXPECT_EQ(grid(), (QStringList{"DO50|F|Ragazzi|||1|", "SL50|F|Ragazzi|||1|"}));
    EXPECT_TRUE(f.chkSoloSelezionata->isChecked());
}

// Grid rows are FA50, RA100 and SL50, so row 1 is RA100 with six entries. A count of 3 keeps the
// four fastest because two entries tie at third place. That leaves 1 + 4 + 1 = 6 entries in all.
TEST_F(ResultsWindow, TrimSelectedEventKeepsAdmittedAndStaysOnIt)
{
    addEntry(entry("FA50", "M", "Cadetti", E, "00.35.00"));
    for (const char* t : {"01.18.50", "01.20.00", "01.21.30", "01.21.30", "01.25.00", "99.99.99"})
        addEntry(entry("RA100", "F", "Cadetti", E, t));
    addEntry(entry("SL50", "M", "Cadetti", E, "99.99.99"));
    frmGestioneRisultati& f = open();
    select(1);
    typeAdmitted("3");
    // The count still in its editor counts all the same.
    QTest::mouseClick(f.cmdEliminaNonAmmessi, Qt::LeftButton);
    EXPECT_EQ(read(QStringLiteral("SELECT TempoIscrizione FROM Iscrizioni WHERE Gara = 'RA100' ORDER BY ID")),
              (QStringList{"01.18.50", "01.20.00", "01.21.30", "01.21.30"}));
    // The selection stays on RA100, which now shows 4 entries and no typed count.
    EXPECT_EQ(selected(), QStringLiteral("RA100|F|Cadetti|||4|"));
    EXPECT_EQ(entries(), 6);

    // "Tutte le gare" with nothing typed: nothing goes.
    f.chkTutteLeGare->setChecked(true);
    QTest::mouseClick(f.cmdEliminaNonAmmessi, Qt::LeftButton);
    EXPECT_EQ(entries(), 6);
    // With every event chosen and no count typed anywhere, no entry goes and no box appears, but
    // the selection moves back to the first row.
    EXPECT_EQ(selected(), QStringLiteral("FA50|M|Cadetti|||1|"));
    EXPECT_TRUE(dialogs.records().isEmpty());
}

// Rows are DO50 (two entries) and SL50 (three). SL50 gets 2, confirmed, and DO50 gets 1, left in
// its editor. The trim keeps the two fastest SL50 times and the single fastest DO50 time.
TEST_F(ResultsWindow, TrimAllEventsUsesTheCountsTypedInTheGrid)
{
    for (const char* t : {"00.30.00", "00.31.00", "00.32.00"})
        addEntry(entry("SL50", "F", "Ragazzi", E, t));
    for (const char* t : {"00.40.00", "00.41.00"})
        addEntry(entry("DO50", "F", "Ragazzi", E, t));
    frmGestioneRisultati& f = open();
    f.chkTutteLeGare->setChecked(true);
    select(1);
    typeAdmitted("2");
    confirmAdmitted();
    select(0);
    // Moving the selection to another row has already written the confirmed count to tempGare.
    EXPECT_EQ(read(QStringLiteral("SELECT NumeroAmmessi FROM tempGare WHERE Gara = 'SL50'")), (QStringList{"2"}));
    typeAdmitted("1");
    QTest::mouseClick(f.cmdEliminaNonAmmessi, Qt::LeftButton);
    EXPECT_EQ(read(QStringLiteral("SELECT TempoIscrizione FROM Iscrizioni ORDER BY ID")),
              (QStringList{"00.30.00", "00.31.00", "00.40.00"}));
    EXPECT_EQ(grid(), (QStringList{"DO50|F|Ragazzi|||1|", "SL50|F|Ragazzi|||2|"}));
}

// Row 1 is SL50, the last row, whose only entry has no achieved time. Trimming by achieved time
// removes the whole event, so the selection falls back to DO50, now the last row.
TEST_F(ResultsWindow, TrimOfTheLastEventDeletedWhollySelectsTheNewLastRow)
{
    addEntry(entry("DO50", "F", "Ragazzi", E, "00.40.00"));
    addEntry(entry("SL50", "F", "Ragazzi", E, "99.99.99"));
    frmGestioneRisultati& f = open();
    select(1);
    f.chkTempoConseguito->setChecked(true);
    QTest::mouseClick(f.cmdEliminaNonAmmessi, Qt::LeftButton);
    // By achieved time, the event without results goes whole; its place was the last.
    EXPECT_EQ(entries(), 1);
    EXPECT_EQ(selected(), QStringLiteral("DO50|F|Ragazzi|||1|"));
}

// Rows sort as DO50, SL100 2010 and SL100 2011, so row 2 is an SL100 row. Merging by year folds
// both SL100 rows into one with 3 entries; splitting restores them and selects the first, 2010.
TEST_F(ResultsWindow, MergeAndSplitByYearOfAnEvent)
{
    addAthlete("0001", "M", 2010);
    addAthlete("0002", "M", 2010);
    addAthlete("0003", "M", 2011);
    for (const auto& [atl, year] : {std::pair{"0001", "2010"}, {"0002", "2010"}, {"0003", "2011"}}) {
        EntryRow e = entry("SL100", "M", E, year);
        e.codAtl = QString::fromUtf8(atl);
        addEntry(e);
    }
    addEntry(entry("DO50", "F", E));
    frmGestioneRisultati& f = open();
    select(2);
    QTest::mouseClick(f.cmdAggregaAnno, Qt::LeftButton);
    EXPECT_EQ(grid(), (QStringList{"DO50|F||||1|", "SL100|M||||3|"}));
    EXPECT_EQ(selected(), QStringLiteral("SL100|M||||3|"));

    QTest::mouseClick(f.cmdSeparaAnno, Qt::LeftButton);
    EXPECT_EQ(grid(), (QStringList{"DO50|F||||1|", "SL100|M||2010||2|", "SL100|M||2011||1|"}));
    EXPECT_EQ(selected(), QStringLiteral("SL100|M||2010||2|"));
}

// Categories that differ only in case fall into one row, counted together and shown in mixed case.
TEST_F(ResultsWindow, CategoriesDifferingInCaseShowAsOneRow)
{
    addEntry(entry("SL50", "F", "ESORDIENTI B"));
    addEntry(entry("SL50", "F", "Esordienti B"));
    open();
    EXPECT_EQ(grid(), (QStringList{"SL50|F|Esordienti B|||2|"}));
}

// Row 1 is DO50 Ragazzi, whose two entries differ only in the case of the category. Merging sex on
// that row alone gives it sex X and leaves the Esordienti A row and the relay as they were.
TEST_F(ResultsWindow, MergeSexSingleRowTouchesThatRowOnlyAndSelectsSoloOption)
{
    addEntry(entry("DO50", "F", "Esordienti A"));
    addEntry(entry("DO50", "F", "Ragazzi"));
    addEntry(entry("DO50", "F", "RAGAZZI"));
    EntryRow relay = entry("MI4X50", "F", "Ragazzi");
    // Flag "S" marks this entry as the relay event that the second half of the test expects every
    // regroup button to leave alone.
    relay.flag = QStringLiteral("S");
    addEntry(relay);
    frmGestioneRisultati& f = open();
    f.chkTutteLeGare->setChecked(true);
    select(1);
    ASSERT_EQ(selected(), QStringLiteral("DO50|F|Ragazzi|||2|"));
    QTest::mouseClick(f.cmdAggregaSessoRiga, Qt::LeftButton);
    EXPECT_EQ(grid(), (QStringList{"DO50|F|Esordienti A|||1|", "DO50|X|Ragazzi|||2|", "MI4X50|F|Ragazzi|||1|"}));
    EXPECT_EQ(selected(), QStringLiteral("DO50|X|Ragazzi|||2|"));
    EXPECT_TRUE(f.chkSoloSelezionata->isChecked());

    // A relay event is never changed by a regroup button.
    select(2);
    for (QPushButton* b :
         {f.cmdSeparaCategorie, f.cmdAggregaCategoria, f.cmdAggregaCategoriaRiga, f.cmdSeparaAnno, f.cmdAggregaAnno,
          f.cmdAggregaAnnoRiga, f.cmdSeparaSesso, f.cmdAggregaSesso, f.cmdAggregaSessoRiga}) {
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(selected(), QStringLiteral("MI4X50|F|Ragazzi|||1|")) << b->objectName().toStdString();
    }
}

// Four CADETTI entries alternate between DO50 and SL50, plus one SL50 Ragazzi entry. The category
// typed in mixed case still matches them, and the box counts 4.
TEST_F(ResultsWindow, CategoryDeletionAsksAndRebuildsWhateverTheAnswer)
{
    for (int i = 0; i < 4; ++i)
        addEntry(entry(i % 2 ? "SL50" : "DO50", "M", "CADETTI"));
    addEntry(entry("SL50", "M", "Ragazzi"));
    frmGestioneRisultati& f = open();
    select(2);
    typeAdmitted("3");
    f.cboCategoriaGara->setEditText(QStringLiteral("Cadetti"));
    // Answering No deletes nothing, but the window is rebuilt anyway: the typed 3 is dropped, row
    // 0 is selected and the category text is cleared.
    dialogs.answer(Answer::No);
    QTest::mouseClick(f.cmdEliminaPerCategoria, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages().size(), 1);
    const Dialogs::Message m = dialogs.messages().first();
    EXPECT_EQ(m.text, QStringLiteral("Attenzione!\n\rVerranno cancellate n.    4   iscrizioni/risultati gara della "
                                     "categoria Cadetti\r\n\r\nConferma? \r\n"));
    EXPECT_EQ(m.title, QStringLiteral("Cancellazione iscrizioni/risultati"));
    EXPECT_EQ(m.icon, Dialogs::Icon::Exclamation);
    EXPECT_EQ(m.buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(m.defaultButton, 2);
    EXPECT_EQ(entries(), 5);
    // Rebuilt: the typed count is gone and the grid is back on its first row.
    EXPECT_EQ(grid(), (QStringList{"DO50|M|Cadetti|||2|", "SL50|M|Cadetti|||2|", "SL50|M|Ragazzi|||1|"}));
    EXPECT_EQ(w().rigaSelezionata(), 0);
    EXPECT_EQ(f.cboCategoriaGara->currentText(), QString());

    f.cboCategoriaGara->setEditText(QStringLiteral("Cadetti"));
    // Answering Yes deletes the four Cadetti entries, leaving only the Ragazzi event in the grid.
    dialogs.answer(Answer::Yes);
    QTest::mouseClick(f.cmdEliminaPerCategoria, Qt::LeftButton);
    EXPECT_EQ(entries(), 1);
    EXPECT_EQ(grid(), (QStringList{"SL50|M|Ragazzi|||1|"}));
}

TEST_F(ResultsWindow, CategoryDeletionWithNoTextDoesNothing)
{
    addEntry(entry("SL50", "M", "Cadetti"));
    frmGestioneRisultati& f = open();
    typeAdmitted("2");
    confirmAdmitted();
    // Both empty text and a single blank return before any box is shown.
    for (const QString& text : {QString(), QStringLiteral(" ")}) {
        f.cboCategoriaGara->setEditText(text);
        QTest::mouseClick(f.cmdEliminaPerCategoria, Qt::LeftButton);
    }
    EXPECT_TRUE(dialogs.records().isEmpty());
    // Not even rebuilt: the typed count is still there.
    EXPECT_EQ(grid(), (QStringList{"SL50|M|Cadetti|||1|2"}));
}

// Row 1 is SL50. Only that event's achieved time 00.29.00 becomes its entry time, with the form
// columns set as shown, while SL100 keeps its own times.
TEST_F(ResultsWindow, MoveTimesOfTheSelectedEvent)
{
    EntryRow a = entry("SL100", "M", "Ragazzi", E, "01.00.00");
    a.tempoConseguito = QStringLiteral("00.58.40");
    addEntry(a);
    EntryRow b = entry("SL50", "M", "Ragazzi", E, "00.30.00");
    b.tempoConseguito = QStringLiteral("00.29.00");
    addEntry(b);
    frmGestioneRisultati& f = open();
    select(1);
    QTest::mouseClick(f.cmdSpostaTempo, Qt::LeftButton);
    EXPECT_EQ(read(QStringLiteral("SELECT TempoIscrizione, TempoIscrizioneForm, TempoConseguito, "
                                  "TempoConseguitoForm FROM Iscrizioni ORDER BY ID")),
              (QStringList{"01.00.00|<null>|00.58.40|<null>", "00.29.00|00.29.00||  ---  "}));
    EXPECT_EQ(selected(), QStringLiteral("SL50|M|Ragazzi|||1|"));
}

// A zero-delay timer can only fire once events are processed, which happens while the progress
// window is up during the operation. At that moment it records which controls are enabled.
TEST_F(ResultsWindow, WindowIsLockedWhileAnOperationRuns)
{
    addEntry(entry("SL50", "M", "Ragazzi"));
    frmGestioneRisultati& f = open();
    QStringList seen;
    // Runs inside the operation, when the progress window lets timers through.
    QTimer::singleShot(0, [&] {
        for (QWidget* c : std::initializer_list<QWidget*>{f.grdGare, f.cmdAggregaAnno, f.cmdEsci, f.cboCategoriaGara,
                                                          f.chkTutteLeGare, f.Frame1})
            if (c->isEnabled())
                seen.append(c->objectName());
        seen.append(QStringLiteral("progress:") + (frmElaborazioneInCorso::instance().isVisible()
                                                       ? QStringLiteral("shown")
                                                       : QStringLiteral("hidden")));
    });
    QTest::mouseClick(f.cmdAggregaAnno, Qt::LeftButton);
    // Only the progress marker is recorded, so every listed control was disabled during the run;
    // afterwards the controls are enabled again and the progress window is hidden.
    EXPECT_EQ(seen, (QStringList{"progress:shown"}));
    EXPECT_TRUE(f.cmdEsci->isEnabled());
    EXPECT_TRUE(f.grdGare->isEnabled());
    EXPECT_FALSE(frmElaborazioneInCorso::instance().isVisible());
}

// With no rows there is no selected event, so these buttons must return before any operation
// processes events.
TEST_F(ResultsWindow, EmptyTableSelectedEventOperationsDoNothing)
{
    frmGestioneRisultati& f = open();
    EXPECT_TRUE(grid().isEmpty());
    EXPECT_EQ(f.cboCategoriaGara->count(), 0);
    bool clicking = true;
    // An operation would let this timer run while the buttons are being clicked.
    QTimer::singleShot(0, [&clicking] { EXPECT_FALSE(clicking) << "an operation ran"; });
    for (QPushButton* b :
         {f.cmdAggregaAnno, f.cmdAggregaSessoRiga, f.cmdSeparaSesso, f.cmdEliminaNonAmmessi, f.cmdSpostaTempo})
        QTest::mouseClick(b, Qt::LeftButton);
    // The pending timer fires only here, after the clicks, and then sees clicking set to false.
    clicking = false;
    QCoreApplication::processEvents();
    // "Tutte le gare" runs and finds nothing to change.
    f.chkTutteLeGare->setChecked(true);
    QTest::mouseClick(f.cmdSpostaTempo, Qt::LeftButton);
    EXPECT_TRUE(dialogs.records().isEmpty());
}

// Opening another meet file unloads the window, not only hiding it.
TEST_F(ResultsWindow, OpeningAnotherMeetClosesTheWindow)
{
    ts.makeMeet(QStringLiteral("ALTRA"));
    open();
    Startup::apriManifestazione(QStringLiteral("QX-ALTRA.mdb"));
    EXPECT_FALSE(w().isVisible());
    EXPECT_FALSE(w().isLoaded());
}

// A whole number such as 7 is taken. Each listed text is refused whole with one message naming the
// column, and the cell keeps 7.
TEST_F(ResultsWindow, AdmittedCountTakesAWholeNumberAndRefusesAnythingElseWithAMessage)
{
    addEntry(entry("SL50", "M", "Cadetti"));
    open();
    typeAdmitted("7");
    confirmAdmitted();
    EXPECT_EQ(grid(), (QStringList{"SL50|M|Cadetti|||1|7"}));
    // Text that is no count is refused whole, with a message naming the column: never read as the
    // digits it holds.
    for (const char* typed : {"x7y", "2,5", "-2", "2a", "2.0", "1e3"}) {
        SCOPED_TRACE(typed);
        const int before = int(dialogs.messageTexts().size());
        typeAdmitted(QString::fromLatin1(typed));
        confirmAdmitted();
        EXPECT_EQ(grid(), (QStringList{"SL50|M|Cadetti|||1|7"}));
        ASSERT_EQ(dialogs.messageTexts().size(), before + 1);
        EXPECT_EQ(dialogs.messageTexts().last(), QStringLiteral("Valore non valido: N. Amm."));
    }
    // Pushes the pending cell value to tempGare so the table shows what the grid took.
    w().model()->commitPending();
    EXPECT_EQ(read(QStringLiteral("SELECT NumeroAmmessi FROM tempGare")), (QStringList{"7"}));
    // Blanks round a count are dropped; rubbed out, the cell holds no count.
    typeAdmitted("3 ");
    confirmAdmitted();
    EXPECT_EQ(grid(), (QStringList{"SL50|M|Cadetti|||1|3"}));
    typeAdmitted("0");
    QWidget* editor = w().grdGare->indexWidget(w().grdGare->currentIndex());
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_Backspace);
    confirmAdmitted();
    EXPECT_EQ(grid(), (QStringList{"SL50|M|Cadetti|||1|"}));
    w().model()->commitPending();
    EXPECT_EQ(read(QStringLiteral("SELECT NumeroAmmessi FROM tempGare")), (QStringList{"<null>"}));
}

// Dropping tempGare after the window is loaded makes the year merge fail. The failure gives one
// critical box, the entry keeps year 2011, the button is enabled again and the progress window is
// hidden.
TEST_F(ResultsWindow, FailedOperationSaysSoAndChangesNothing)
{
    addEntry(entry("SL50", "M", "Cadetti", "2011"));
    frmGestioneRisultati& f = open();
    ASSERT_GE(db().execute(QStringLiteral("DROP TABLE tempGare")), 0);
    QTest::mouseClick(f.cmdAggregaAnno, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().first().text.startsWith(
        QStringLiteral("Operazione non eseguita, nessuna iscrizione è stata modificata: ")));
    EXPECT_EQ(dialogs.messages().first().icon, Dialogs::Icon::Critical);
    EXPECT_EQ(read(QStringLiteral("SELECT AnnoGara FROM Iscrizioni")), (QStringList{"2011"}));
    EXPECT_TRUE(f.cmdAggregaAnno->isEnabled());
    EXPECT_FALSE(frmElaborazioneInCorso::instance().isVisible());
}

// "Sposta TEMPO CONSEGUITO su TEMPO ISCRIZIONE" while another program holds the meet: the press
// waits for the lock once, its job and the window's reloads after it together, and nothing moves.
TEST_F(ResultsWindow, MoveTimesWaitsForTheLockOncePerPress)
{
    // One SL50 entry with both times, so a move that went through would change the table and the
    // final read would differ.
    EntryRow a = entry("SL50", "M", "Ragazzi", E, "00.30.00");
    a.tempoConseguito = QStringLiteral("00.29.00");
    addEntry(a);
    frmGestioneRisultati& f = open();
    select(0);
    const QString times = QStringLiteral("SELECT TempoIscrizione, TempoConseguito FROM Iscrizioni");
    const QStringList before = read(times);
    Connection& meet = deOrvex::Manifestazione();
    {
        // While held is in scope, another holder has the meet file; the lock is released when the
        // block ends.
        HeldMeet held(meet.dataSource());
        ASSERT_TRUE(held.isHeld());
        ReadCheck::newAction();
        dialogs.clear();
        // Only the growth of the wait counter during this press is checked, so waits from earlier
        // reads in the test do not count.
        const qint64 waited = meet.busyWaited();
        QTest::mouseClick(f.cmdSpostaTempo, Qt::LeftButton);
        // The window's reloads posted after the job run here, so their waits are counted in the
        // same press.
        QCoreApplication::sendPostedEvents();
        // The job and the reloads together add exactly 50 to the wait counter, and the user sees
        // one "in use" box.
        EXPECT_EQ(meet.busyWaited() - waited, 50);
        EXPECT_EQ(dialogs.messageTexts().filter(QStringLiteral(" in uso da un altro programma")).size(), 1)
            << dialogs.messageTexts().join(u'\n').toStdString();
    }
    ReadCheck::newAction();
    // After release, the times read exactly as before the press, so the refused job changed
    // nothing.
    EXPECT_EQ(read(times), before);
}

// "Sposta TEMPO CONSEGUITO su TEMPO ISCRIZIONE" refused while another program holds the file,
// which lets go while the box is open: the grid is shown unread, not as a meet without events; the
// first click in it reads it, and a press of a button only reads it: the next press does its job.
TEST_F(ResultsWindow, AMoveRefusedWhileHeldLeavesTheGridUnreadUntilATouchOrAPressReadsIt)
{
    EntryRow a = entry("SL100", "M", "Ragazzi", E, "01.00.00");
    a.tempoConseguito = QStringLiteral("00.58.40");
    addEntry(a);
    EntryRow b = entry("SL50", "M", "Ragazzi", E, "00.30.00");
    b.tempoConseguito = QStringLiteral("00.29.00");
    addEntry(b);
    frmGestioneRisultati& f = open();
    const QStringList listed = grid();
    ASSERT_EQ(listed.size(), 2);
    f.chkTutteLeGare->setChecked(true);
    const QString times = QStringLiteral("SELECT TempoIscrizione FROM Iscrizioni ORDER BY ID");
    // Each call holds the file, clicks the move and lets go at the first box. Neither time moves,
    // and the grid is left showing its unread line, not an empty list.
    const auto refuseMove = [&] {
        const QStringList boxes =
            HeldMeet::letGoAtFirstBox(db().dataSource(), dialogs, [&f] { f.cmdSpostaTempo->click(); });
        EXPECT_EQ(boxes.filter(QStringLiteral(" in uso da un altro programma")).size(), 1);
        EXPECT_EQ(read(times), (QStringList{"01.00.00", "00.30.00"}));
        EXPECT_TRUE(ListRead::shownUnread(f.grdGare)) << "unread, not a meet without events";
        EXPECT_EQ(ListRead::shownLine(f.grdGare), QStringLiteral("(elenco non letto)"));
        dialogs.clear();
    };

    refuseMove();
    // A click in the grid reads it again without any box and restores the same two lines.
    QTest::mouseClick(f.grdGare->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(dialogs.messageTexts(), QStringList());
    EXPECT_FALSE(ListRead::shownUnread(f.grdGare));
    EXPECT_EQ(grid(), listed);

    refuseMove();
    ReadCheck::newAction();
    // Right after a refusal, a press only reads the grid: the two entry times are unchanged.
    f.cmdSpostaTempo->click();
    EXPECT_EQ(dialogs.messageTexts(), QStringList());
    EXPECT_FALSE(ListRead::shownUnread(f.grdGare));
    EXPECT_EQ(grid(), listed);
    EXPECT_EQ(read(times), (QStringList{"01.00.00", "00.30.00"}));
    ReadCheck::newAction();
    QCoreApplication::sendPostedEvents();
    // The next press does its job; with every event chosen, both achieved times become entry
    // times.
    f.cmdSpostaTempo->click();
    EXPECT_EQ(read(times), (QStringList{"00.58.40", "00.29.00"}));
}

// A job refused while another program holds the file, the grid scrolled down to the chosen
// event: the grid read again fails and shows its one line "(elenco non letto)" in sight, not an
// empty grey area.
TEST_F(ResultsWindow, AGridScrolledDownShowsItsUnreadLineInSightAfterARefusedJob)
{
    // Forty events make the grid tall enough to scroll, and the checks below require the scrollbar
    // to be off its top.
    for (int i = 1; i <= 40; ++i) {
        EntryRow e = entry(QStringLiteral("SL%1").arg(i), "M", "Ragazzi", E, "01.00.00");
        e.tempoConseguito = QStringLiteral("00.58.40");
        addEntry(e);
    }
    frmGestioneRisultati& f = open();
    ASSERT_EQ(grid().size(), 40);
    f.grdGare->setCurrentIndex(f.grdGare->model()->index(39, 0));
    f.grdGare->scrollToBottom();
    ASSERT_GT(f.grdGare->verticalScrollBar()->value(), 0);
    f.chkTutteLeGare->setChecked(true);
    const QStringList boxes =
        HeldMeet::letGoAtFirstBox(db().dataSource(), dialogs, [&f] { f.cmdSpostaTempo->click(); });
    EXPECT_EQ(boxes.filter(QStringLiteral(" in uso da un altro programma")).size(), 1);
    ASSERT_TRUE(ListRead::shownUnread(f.grdGare));
    EXPECT_EQ(ListRead::shownLine(f.grdGare), QStringLiteral("(elenco non letto)"));
    // The unread line is a QLabel that is a direct child of the viewport; its geometry must lie
    // within the viewport's rect, not in the area scrolled out of sight.
    auto* line = f.grdGare->viewport()->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(line);
    EXPECT_TRUE(f.grdGare->viewport()->rect().contains(line->geometry())) << line->y();
}
