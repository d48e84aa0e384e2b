/*
 * Window-level tests of the results-by-code window. Each test fills the fresh meet database
 * through the fixture helpers, opens the window from its menu item, then drives it by clicks and
 * keys: choosing an event, selecting grid rows, typing codes and times, and using the buttons. It
 * then checks the database rows, the grid, the status panels, the shown buttons, the focus and the
 * messages recorded by the scripted dialogs. The ResultsWindow fixture adds a shared data set of
 * four entries and small readers for panels, split boxes and stored times. ScriptedDialogs answers
 * questions and counts beeps, so each test sets an answer before any click that asks.
 */
#include "ResultsFixture.h"

#include "platform/Database.h"
#include "platform/ListRead.h"
#include "platform/ReadCheck.h"
#include "platform/RecordsetModel.h"
#include "platform/StatusPanels.h"
#include "programme/EventCounts.h"
#include "programme/frmProgrammaGare.h"
#include "registry/frmAtletiMan.h"
#include "results/frmRisultatiPerCodice.h"
#include "shell/FieldColours.h"
#include "shell/Globals.h"
#include "shell/Startup.h"
#include "shell/frmMain.h"
#include "support/HeldMeet.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>

using Dialogs::Answer;
using namespace ResultRows;

namespace {

// The buttons a non-empty list shows while browsing, in the order shownButtons reports them.
const QStringList kBrowse{QStringLiteral("cmdIndietro"), QStringLiteral("cmdAvanti"),
                          QStringLiteral("cmdModifica"), QStringLiteral("cmdNuovo"),
                          QStringLiteral("cmdCancella"), QStringLiteral("cmdCancellaTutti"),
                          QStringLiteral("cmdEsci")};
// The grid column of the result time, where typeInTimeCell types and which the heading-order tests
// click.
constexpr int kTempo = 11;

class ResultsWindow : public ResultsTest
{
protected:
    // Four entries of DO200 F with no category, and rows of other events around them.
    void fourEntries()
    {
        // One club and four athletes with codes 000001 to 000004, each entered in DO200 F with no
        // category, running numbers 1 to 4 and the none time 99.99.99. Six Iscrizioni rows in all.
        addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
        const char* names[] = {"ALFA", "BETA", "GAMMA", "DELTA"};
        for (int i = 0; i < 4; ++i) {
            // The "00000" prefix yields six-digit codes only while i + 1 is a single digit, which
            // holds for these four.
            const QString code = QStringLiteral("00000%1").arg(i + 1);
            addAthlete(code, QString::fromUtf8(names[i]), QStringLiteral("Anna"), QStringLiteral("F"), 2010,
                       QStringLiteral("000001"), QStringLiteral("RAGAZZI"));
            addEntry(QStringLiteral("DO200"), QStringLiteral("F"), QString(), QString(),
                     {{"CodAtl", code}, {"CodSoc", "000001"}, {"Progr", i + 1}, {"TempoConseguito", "99.99.99"}});
        }
        // A second entry of athlete 000001 with category Ragazzi, and an M entry of an athlete
        // with no Atleti row. Neither belongs to DO200 F with an empty category.
        addEntry(QStringLiteral("DO200"), QStringLiteral("F"), QStringLiteral("Ragazzi"), QString(),
                 {{"CodAtl", "000001"}});
        addEntry(QStringLiteral("DO200"), QStringLiteral("M"), QString(), QString(), {{"CodAtl", "000009"}});
    }
    QString panel(int n) { return w().sbStato->panel(n); }
    // Filtering on CategoriaGara = '' skips athlete 000001's Ragazzi entry, so each code has one
    // row. value(0) gives an empty text when no row matches.
    QString tempoOf(const QString& code)
    {
        return read(QStringLiteral("SELECT TempoConseguito FROM Iscrizioni WHERE CodAtl = ? AND CategoriaGara = ''"),
                    {code})
            .value(0);
    }
    // Boxes 1 to 29 are counted, so the result runs from 0 to 29. Indexing starts at 1, and box 0
    // is never looked at.
    int visibleSplits()
    {
        int n = 0;
        for (int k = 1; k <= 29; ++k)
            n += w().txtPassaggio[size_t(k)]->isHidden() ? 0 : 1;
        return n;
    }
    // Starts typing into the current row's time cell.
    void typeInTimeCell(int row, const QString& digits)
    {
        QTableView* g = w().grdRisultati;
        g->setFocus();
        g->setCurrentIndex(g->model()->index(row, kTempo));
        QTest::keyClick(g, digits.at(0).toLatin1());
        QWidget* editor = QApplication::focusWidget();

        // If no editor took the focus, this helper returns here and the calling test reads an
        // unchanged time.
        ASSERT_NE(editor, g);
        for (QChar ch : digits.mid(1))
            QTest::keyClick(editor, ch.toLatin1());
    }
    // Moving the focus to the time box is what makes the window look up the typed code, as leaving
    // the box does for the operator.
    void codeAndLeave(const QString& code)
    {
        w().txtCodAtl->setFocus();
        type(code);
        w().txtTempo->setFocus();
    }
};

} // namespace

// Before an event is chosen the list is empty, so only Esci is offered. The window is in browsing
// state with the matching status panel.
TEST_F(ResultsWindow, FreshWindowOffersOnlyEsci)
{
    open();
    EXPECT_EQ(w().windowTitle(), QStringLiteral("ImmissioneRisultati per Codice"));
    EXPECT_EQ(shownButtons(), QStringList{QStringLiteral("cmdEsci")});
    EXPECT_EQ(w().statoEdit(), QStringLiteral("LEGGO"));
    EXPECT_EQ(panel(3), QStringLiteral("Consultazione"));
    EXPECT_EQ(w().tabIscrizioni->tabText(0), QStringLiteral("Atleti"));
    EXPECT_EQ(w().tabIscrizioni->tabText(1), QStringLiteral("Staffette"));
    // The scoreboard windows are installed at start-up.
    EXPECT_TRUE(w().mnuControlloGrafica1->isEnabled());
    EXPECT_TRUE(w().mnuGrafica1->isEnabled());
}

// An empty meet code stands for no open meet. The menu item then shows the message and loads no
// window.
TEST_F(ResultsWindow, NoMeetOpenSaysSo)
{
    codiceManifestazione = TextOrNumber(QString());
    frmMain::instance().trigger(QStringLiteral("mnuRismanuale"));
    EXPECT_FALSE(frmRisultatiPerCodice::isLoaded());
    EXPECT_EQ(dlg.messageTexts(), QStringList{QStringLiteral("Nessuna manifestazione aperta")});
}

// The grid shows the four DO200 F entries in surname order: ALFA, BETA, DELTA, GAMMA.
TEST_F(ResultsWindow, EventListsOnlyItsEntriesWithPositionAndSplits)
{
    fourEntries();
    open();
    chooseEvent(QStringLiteral("DO200"), QStringLiteral("F"));
    EXPECT_EQ(column(1), (QStringList{QStringLiteral("ALFA"), QStringLiteral("BETA"), QStringLiteral("DELTA"),
                                      QStringLiteral("GAMMA")}));
    EXPECT_EQ(column(5).value(0), QStringLiteral("NUOTO CLUB"));
    EXPECT_EQ(shownButtons(), kBrowse);
    // DO200 gives 200/50 − 1 = 3 split boxes. Box 3 is labelled 150m.
    EXPECT_EQ(visibleSplits(), 3);
    EXPECT_EQ(w().lblPassaggi[3]->text(), QStringLiteral("150m"));
    selectRow(1);
    // Grid row 1 is shown as entry 2 of 4, with BETA's code and the none time.
    EXPECT_EQ(panel(1), QStringLiteral("Iscrizione 2 di 4"));
    EXPECT_EQ(w().txtCodAtl->text(), QStringLiteral("000002"));
    EXPECT_EQ(w().lblCognome->text(), QStringLiteral("BETA"));
    EXPECT_EQ(w().txtTempo->text(), QStringLiteral("99.99.99"));
    // A 50 m event keeps the count of the event before.
    w().cboGara->setCurrentIndex(w().cboGara->findText(QStringLiteral("DO50")));
    // For DO50 splitCountForEvent gives no value, so three boxes stay. The empty list leaves only
    // Nuovo and Esci.
    EXPECT_EQ(visibleSplits(), 3);
    EXPECT_EQ(column(0), QStringList());
    EXPECT_EQ(shownButtons(), (QStringList{QStringLiteral("cmdNuovo"), QStringLiteral("cmdEsci")}));
}

TEST_F(ResultsWindow, HeaderClickOrdersAndRereads)
{
    fourEntries();
    open();
    chooseEvent(QStringLiteral("DO200"), QStringLiteral("F"));
    // The time is changed behind the window. The header click must read the database again for
    // DELTA's 01.10.00 to sort before the three 99.99.99 rows.
    db().execute(QStringLiteral("UPDATE Iscrizioni SET TempoConseguito = '01.10.00' WHERE CodAtl = '000004'"));
    w().grdRisultati_HeaderClick(kTempo);
    EXPECT_EQ(column(kTempo).value(0), QStringLiteral("01.10.00"));
    EXPECT_EQ(column(1).value(0), QStringLiteral("DELTA"));
    w().grdRisultati_HeaderClick(1);
    EXPECT_EQ(column(1).value(0), QStringLiteral("ALFA"));
}

TEST_F(ResultsWindow, TimeTypedInTheGridIsStoredAtOnceAndMovesOn)
{
    fourEntries();
    open();
    chooseEvent(QStringLiteral("DO200"), QStringLiteral("F"));
    // The four digits "5987" complete to 00.59.87, stored at once on Return without any save
    // button.
    typeInTimeCell(0, QStringLiteral("5987"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(tempoOf(QStringLiteral("000001")), QStringLiteral("00.59.87"));
    // Return moves to the next row in the same time column. The window stays in browsing state.
    EXPECT_EQ(w().grdRisultati->currentIndex().row(), 1);
    EXPECT_EQ(w().grdRisultati->currentIndex().column(), kTempo);
    EXPECT_EQ(column(kTempo).value(0), QStringLiteral("00.59.87"));
    EXPECT_EQ(w().statoEdit(), QStringLiteral("LEGGO"));

    // An emptied cell left with Tab holds no time, never an empty text.
    db().execute(QStringLiteral("UPDATE Iscrizioni SET TempoConseguito = '01.00.00' WHERE CodAtl = '000002'"));
    w().grdRisultati_HeaderClick(3); // reread in the same order
    // Typing "1" opens the editor, and Backspace empties it. Tab then stores the none time, not an
    // empty text.
    typeInTimeCell(1, QStringLiteral("1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(tempoOf(QStringLiteral("000002")), QStringLiteral("99.99.99"));

    // Six digits on the last row: stored, and the list stays there.
    typeInTimeCell(3, QStringLiteral("123456"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // "123456" fills the whole pattern as 12.34.56. Row 3 is the last of four, so the current row
    // cannot move on.
    EXPECT_EQ(tempoOf(QStringLiteral("000003")), QStringLiteral("12.34.56"));
    EXPECT_EQ(w().grdRisultati->currentIndex().row(), 3);
    // Only the time column of the row changed.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Iscrizioni WHERE Progr IS NOT NULL")), 4);
}

// With a new row open the grid opens no editor: the key leaves the focus on the grid, nothing is
// stored and the state stays NUOVO.
TEST_F(ResultsWindow, GridTakesNoTypingWhileARowIsOpen)
{
    fourEntries();
    open();
    chooseEvent(QStringLiteral("DO200"), QStringLiteral("F"));
    w().cmdNuovo->click();
    QTableView* g = w().grdRisultati;
    g->setFocus();
    g->setCurrentIndex(g->model()->index(0, kTempo));
    QTest::keyClick(g, '5');
    EXPECT_EQ(QApplication::focusWidget(), g);
    EXPECT_EQ(tempoOf(QStringLiteral("000001")), QStringLiteral("99.99.99"));
    EXPECT_EQ(w().statoEdit(), QStringLiteral("NUOVO"));
}

TEST_F(ResultsWindow, CancellaTuttiAsksAndDeletesOnlyTheEvent)
{
    // Four entries match SL50 M Esordienti A Finali. One has no level and one is a relay entry, so
    // they belong to other events: six rows, of which four belong to the chosen event.
    for (int i = 0; i < 4; ++i)
        addEntry(QStringLiteral("SL50"), QStringLiteral("M"), QStringLiteral("Esordienti A"), QStringLiteral("Finali"),
                 {{"CodAtl", QStringLiteral("00000%1").arg(i)}});
    addEntry(QStringLiteral("SL50"), QStringLiteral("M"), QStringLiteral("Esordienti A"), QString());
    addEntry(QStringLiteral("SL50"), QStringLiteral("M"), QStringLiteral("Esordienti A"), QStringLiteral("Finali"),
             {{"FlagStaffetta", "S"}});
    open();
    chooseEvent(QStringLiteral("SL50"), QStringLiteral("M"), QStringLiteral("Esordienti A"), QString(),
                QStringLiteral("Finali"));
    // Answering No deletes nothing.
    dlg.answer(Answer::No);
    w().cmdCancellaTutti->click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Iscrizioni")), 6);
    dlg.answer(Answer::Yes);
    const int beeps = dlg.beeps();
    // Answering Yes removes exactly the four rows of the event. The question is the second
    // recorded message, counts the rows it will delete and offers Yes and No with button 2 as the
    // default.
    w().cmdCancellaTutti->click();
    EXPECT_EQ(dlg.beeps(), beeps + 2);
    const auto boxes = dlg.messages();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[1].text, QStringLiteral("SEI SICURO DI VOLER CANCELLARE  4 ISCRIZIONI E RISULTATI DELLA GARA "
                                            "SL50 M Esordienti A Finali"));
    EXPECT_EQ(boxes[1].buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(boxes[1].defaultButton, 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Iscrizioni")), 2);
    // The emptied list drops to the buttons of an empty list.
    EXPECT_EQ(column(0), QStringList());
    EXPECT_EQ(shownButtons(), (QStringList{QStringLiteral("cmdNuovo"), QStringLiteral("cmdEsci")}));
}

TEST_F(ResultsWindow, DeletingARowLandsOnTheOneBefore)
{
    fourEntries();
    open();
    chooseEvent(QStringLiteral("DO200"), QStringLiteral("F"));
    // Row 2 holds DELTA in surname order. After the deletion the selection lands on the row before
    // it, BETA, now entry 2 of 3.
    selectRow(2); // DELTA
    dlg.answer(Answer::Yes);
    w().cmdCancella->click();
    EXPECT_EQ(dlg.messageTexts(), QStringList{QStringLiteral("Confermi cancellazione?")});
    EXPECT_EQ(column(1), (QStringList{QStringLiteral("ALFA"), QStringLiteral("BETA"), QStringLiteral("GAMMA")}));
    EXPECT_EQ(panel(1), QStringLiteral("Iscrizione 2 di 3"));
    EXPECT_EQ(w().lblCognome->text(), QStringLiteral("BETA"));
    // The first row deleted: the new first row.
    selectRow(0);
    dlg.answer(Answer::Yes);
    w().cmdCancella->click();
    EXPECT_EQ(panel(1), QStringLiteral("Iscrizione 1 di 2"));
    EXPECT_EQ(w().lblCognome->text(), QStringLiteral("BETA"));
}

TEST_F(ResultsWindow, NewResultAddsTheRowAndWarnsOfTheCategory)
{
    addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
    addAthlete(QStringLiteral("004711"), QStringLiteral("VERDI"), QStringLiteral("Marco"), QStringLiteral("M"), 2006,
               QStringLiteral("000001"), QStringLiteral("CADETTI"));
    open();
    chooseEvent(QStringLiteral("SL100"), QStringLiteral("M"), QStringLiteral("Juniores"));
    w().cmdNuovo->click();
    // Opening a new row shows only Annulla and Salva, and locks the relay tab and the event box.
    EXPECT_EQ(shownButtons(), (QStringList{QStringLiteral("cmdAnnulla"), QStringLiteral("cmdSalva")}));
    EXPECT_FALSE(w().tabIscrizioni->isTabEnabled(1));
    EXPECT_FALSE(w().cboGara->isEnabled());
    // The code "4711" is padded to the six digits 004711. The athlete's surname and club fill in.
    codeAndLeave(QStringLiteral("4711"));
    EXPECT_EQ(w().txtCodAtl->text(), QStringLiteral("004711"));
    EXPECT_EQ(w().lblCognome->text(), QStringLiteral("VERDI"));
    EXPECT_EQ(w().lblSocieta->text(), QStringLiteral("NUOTO CLUB"));
    // "022345" gives 02.23.45.
    type(QStringLiteral("022345"));
    EXPECT_EQ(w().txtTempo->text(), QStringLiteral("02.23.45"));
    w().cmdSalva->click();
    // The athlete's category CADETTI differs from the event's Juniores, so the save shows the
    // warning with an exclamation icon. The row is still written.
    EXPECT_EQ(dlg.messageTexts(), QStringList{QStringLiteral("Attenzione! E' stato inserito un risultato con categoria "
                                                             "atleta CADETTI diversa dalla categoria gara JUNIORES")});
    EXPECT_EQ(dlg.messages().value(0).icon, Dialogs::Icon::Exclamation);
    // The stored row has empty texts, not NULL (read shows NULL as "<null>"), for year, level,
    // disqualification time, note and splits. It has the none time as entry time, 0 for heat and
    // lane, the athlete's club and category, and the non-relay flag "A".
    const QStringList rows = read(QStringLiteral(
        "SELECT CodAtl, Gara, SessoGara, CategoriaGara, AnnoGara, LivelloGara, TempoConseguito, TempoIscrizione, "
        "temposqual, Note, Batteria, Corsia, CodSoc, Categoria, FlagStaffetta, Passaggio1, Passaggio29 FROM "
        "Iscrizioni"));
    EXPECT_EQ(rows,
              QStringList{QStringLiteral("004711|SL100|M|Juniores|||02.23.45|99.99.99|||0|0|000001|CADETTI|A||")});
    // After a save the window stays in NUOVO with an empty code box, ready for the next result,
    // and offers cmdFineInserimento.
    EXPECT_EQ(w().statoEdit(), QStringLiteral("NUOVO"));
    EXPECT_EQ(shownButtons(), (QStringList{QStringLiteral("cmdAnnulla"), QStringLiteral("cmdSalva"),
                                           QStringLiteral("cmdFineInserimento")}));
    EXPECT_EQ(w().txtCodAtl->text(), QString());
    EXPECT_EQ(column(0), QStringList{QStringLiteral("004711")});
    // Esc ends the insertion.
    press(Qt::Key_Escape);
    EXPECT_EQ(w().statoEdit(), QStringLiteral("LEGGO"));
    EXPECT_EQ(panel(1), QStringLiteral("Iscrizione 1 di 1"));
}

// A swimmer held under seven digits (the athlete window's, an entries file's) typed as his number
// is found, and his row is written under the code the meet holds.
TEST_F(ResultsWindow, CodeTypedWithOtherZerosFindsTheAthleteHeld)
{
    addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
    addAthlete(QStringLiteral("0004711"), QStringLiteral("VERDI"), QStringLiteral("Marco"), QStringLiteral("M"), 2006,
               QStringLiteral("000001"), QStringLiteral("JUNIORES"));
    open();
    chooseEvent(QStringLiteral("SL100"), QStringLiteral("M"), QStringLiteral("Juniores"));
    w().cmdNuovo->click();
    codeAndLeave(QStringLiteral("4711"));
    EXPECT_EQ(w().txtCodAtl->text(), QStringLiteral("0004711"));
    EXPECT_EQ(w().lblCognome->text(), QStringLiteral("VERDI"));
    type(QStringLiteral("022345"));
    w().cmdSalva->click();
    EXPECT_EQ(read(QStringLiteral("SELECT CodAtl, TempoConseguito FROM Iscrizioni")),
              QStringList{QStringLiteral("0004711|02.23.45")});
    // The row is written under 0004711, and no second athlete is added.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Atleti")), 1);
}

TEST_F(ResultsWindow, UnknownCodeIsRefusedAndNothingWritten)
{
    // No athlete exists. The code is padded to 000123 and refused with one beep as the focus
    // leaves it.
    open();
    chooseEvent(QStringLiteral("SL50"), QStringLiteral("M"));
    w().cmdNuovo->click();
    codeAndLeave(QStringLiteral("123"));
    EXPECT_EQ(w().txtCodAtl->text(), QStringLiteral("000123"));
    EXPECT_EQ(dlg.beeps(), 1);
    // Salva refuses the code again: status panel 2 asks for a valid code, the code box turns red
    // and takes the focus, and nothing is written to either table.
    w().cmdSalva->click();
    EXPECT_EQ(panel(2), QStringLiteral("Inserire un Codice valido"));
    EXPECT_TRUE(w().colori().isRed(w().txtCodAtl));
    EXPECT_EQ(QApplication::focusWidget(), w().txtCodAtl);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Iscrizioni")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Atleti")), 0);
    EXPECT_EQ(w().statoEdit(), QStringLiteral("NUOVO"));
    // Annulla clears the panel message.
    w().cmdAnnulla->click();
    EXPECT_EQ(panel(2), QString());
}

TEST_F(ResultsWindow, NewResultForAnEnteredAthleteKeepsHisRow)
{
    addAthlete(QStringLiteral("000042"), QStringLiteral("NERI"), QStringLiteral("Luca"), QStringLiteral("M"), 2008,
               QStringLiteral("000001"), QStringLiteral("RAGAZZI"));
    addAthlete(QStringLiteral("000043"), QStringLiteral("BIANCHI"), QStringLiteral("Ugo"), QStringLiteral("M"), 2008,
               QStringLiteral("000001"), QStringLiteral("RAGAZZI"));
    // BIANCHI has the only other entry in SL50 X. NERI's entry carries an entry time, heat 2, lane
    // 4, a split and a note.
    addEntry(QStringLiteral("SL50"), QStringLiteral("X"), QString(), QString(),
             {{"CodAtl", "000043"}, {"TempoConseguito", "99.99.99"}});
    const qint64 id = addEntry(QStringLiteral("SL50"), QStringLiteral("X"), QString(), QString(),
                               {{"CodAtl", "000042"},
                                {"TempoIscrizione", "02.30.00"},
                                {"Batteria", 2},
                                {"Corsia", 4},
                                {"Passaggio1", "01.10.00"},
                                {"Note", "Squal. V"}});
    open();
    chooseEvent(QStringLiteral("SL50"), QStringLiteral("X"));
    selectRow(0); // BIANCHI: the grid's row is not the athlete's
    w().cmdNuovo->click();
    // Code 42 finds NERI's own entry in the chosen event and loads its fields into the boxes,
    // rather than starting an empty new row.
    codeAndLeave(QStringLiteral("42"));
    EXPECT_EQ(w().cboSessoGara->currentText(), QStringLiteral("X"));
    EXPECT_EQ(w().txtTempoIscrizione->text(), QStringLiteral("02.30.00"));
    EXPECT_EQ(w().cboBatteria->currentText(), QStringLiteral("2"));
    selectRow(0); // a click elsewhere in the list changes nothing
    w().txtTempo->setFocus();
    w().txtTempo->selectAll();
    // "3012" completes to 00.30.12.
    type(QStringLiteral("3012"));
    w().cmdSalva->click();
    // The save updates NERI's existing row under its ID, keeping its entry time, heat, lane, note
    // and split. No third row is added, and BIANCHI's time is untouched.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Iscrizioni")), 2);
    EXPECT_EQ(read(QStringLiteral("SELECT ID, SessoGara, TempoConseguito, TempoIscrizione, Batteria, Corsia, Note, "
                                  "Passaggio1 FROM Iscrizioni WHERE CodAtl = '000042'")),
              QStringList{QString::number(id) + QStringLiteral("|X|00.30.12|02.30.00|2|4|Squal. V|01.10.00")});
    EXPECT_EQ(tempoOf(QStringLiteral("000043")), QStringLiteral("99.99.99"));
}

TEST_F(ResultsWindow, RunningNumberOpensTheRow)
{
    fourEntries();
    open();
    chooseEvent(QStringLiteral("DO200"), QStringLiteral("F"));
    w().txtProgressivo->setFocus();
    // Running number 3 with Return opens GAMMA's entry (code 000003) for change. The time box
    // starts empty, takes the focus, and the grid is disabled.
    type(QStringLiteral("3"));
    press(Qt::Key_Return);
    EXPECT_EQ(w().statoEdit(), QStringLiteral("EDIT"));
    EXPECT_EQ(w().txtCodAtl->text(), QStringLiteral("000003"));
    EXPECT_EQ(w().txtTempo->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), w().txtTempo);
    EXPECT_EQ(FieldColours::colourOf(w().txtProgressivo), FieldColours::kWhite);
    EXPECT_FALSE(w().grdRisultati->isEnabled());
    // Page Down saves the change and goes back to browsing on the same row.
    type(QStringLiteral("2512"));
    press(Qt::Key_PageDown);
    EXPECT_EQ(w().statoEdit(), QStringLiteral("LEGGO"));
    EXPECT_EQ(tempoOf(QStringLiteral("000003")), QStringLiteral("00.25.12"));
    EXPECT_EQ(w().txtCodAtl->text(), QStringLiteral("000003"));
    EXPECT_EQ(w().txtTempo->text(), QStringLiteral("00.25.12"));
    // After the save the focus returns to the running-number box, ready for the next number.
    EXPECT_EQ(QApplication::focusWidget(), w().txtProgressivo) << "the next result, never a delete button";
    // The same after "Salva": a Space or an Enter next asks nothing.
    w().txtProgressivo->clear();
    type(QStringLiteral("2"));
    press(Qt::Key_Return);
    // "3000" completes to 00.30.00. A mouse click on Salva leaves the focus in the running-number
    // box as Page Down does, so the Space and Return that follow open no question.
    type(QStringLiteral("3000"));
    QTest::mouseClick(w().cmdSalva, Qt::LeftButton);
    EXPECT_EQ(tempoOf(QStringLiteral("000002")), QStringLiteral("00.30.00"));
    EXPECT_EQ(QApplication::focusWidget(), w().txtProgressivo);
    press(Qt::Key_Space);
    press(Qt::Key_Return);
    EXPECT_TRUE(dlg.messageTexts().isEmpty());

    w().txtProgressivo->clear();
    // No entry has running number 9. Return beeps once, turns the box red and stays in browsing
    // state.
    type(QStringLiteral("9"));
    const int beeps = dlg.beeps();
    press(Qt::Key_Return);
    EXPECT_EQ(w().statoEdit(), QStringLiteral("LEGGO"));
    EXPECT_TRUE(w().colori().isRed(w().txtProgressivo));
    EXPECT_EQ(dlg.beeps(), beeps + 1);
}

TEST_F(ResultsWindow, AfterACancelTheFocusIsOnNoDeleteButton)
{
    fourEntries();
    open();
    chooseEvent(QStringLiteral("DO200"), QStringLiteral("F"));
    // A change or a new row given up with the mouse.
    for (QPushButton* opens : {w().cmdModifica, w().cmdNuovo}) {
        QTest::mouseClick(opens, Qt::LeftButton);
        QTest::mouseClick(w().cmdAnnulla, Qt::LeftButton);
        EXPECT_EQ(w().statoEdit(), QStringLiteral("LEGGO"));
        EXPECT_EQ(QApplication::focusWidget(), w().txtProgressivo) << opens->objectName().toStdString();
        // A Space or an Enter next asks nothing and deletes nothing.
        press(Qt::Key_Space);
        press(Qt::Key_Return);
        EXPECT_TRUE(dlg.messageTexts().isEmpty()) << dlg.messageTexts().join(u'|').toStdString();
        // All six rows from fourEntries remain.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Iscrizioni")), 6);
        w().txtProgressivo->clear();
    }
}

TEST_F(ResultsWindow, TheRowsRunningNumberShowsWhole)
{
    addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
    addAthlete(QStringLiteral("000001"), QStringLiteral("ALFA"), QStringLiteral("Anna"), QStringLiteral("F"), 2010,
               QStringLiteral("000001"), QStringLiteral("RAGAZZI"));
    // As long a number as the running-number box takes.
    addEntry(QStringLiteral("DO200"), QStringLiteral("F"), QString(), QString(),
             {{"CodAtl", "000001"}, {"CodSoc", "000001"}, {"Progr", 87654321}});
    open();
    chooseEvent(QStringLiteral("DO200"), QStringLiteral("F"));
    w().txtProgressivo->setFocus();
    type(QStringLiteral("87654321"));
    press(Qt::Key_Return);
    QLabel* l = w().lblProgr;
    ASSERT_EQ(l->text(), QStringLiteral("87654321"));
    // The label must be wide enough for the text's advance in its own font, and lie entirely
    // within its parent.
    EXPECT_GE(l->contentsRect().width(), l->fontMetrics().horizontalAdvance(l->text()));
    EXPECT_TRUE(l->parentWidget()->rect().contains(l->geometry()));
}

TEST_F(ResultsWindow, PageDownWhileBrowsingSavesNothingAndEscCloses)
{
    fourEntries();
    open();
    chooseEvent(QStringLiteral("DO200"), QStringLiteral("F"));
    selectRow(0);
    // In browsing state Page Down stores nothing and changes no state.
    press(Qt::Key_PageDown);
    EXPECT_EQ(w().statoEdit(), QStringLiteral("LEGGO"));
    // Esc cancels a change, then closes the window.
    w().grdRisultati_DblClick();
    EXPECT_EQ(w().statoEdit(), QStringLiteral("EDIT"));
    EXPECT_EQ(w().txtTempo->text(), QString());
    // The first Esc restores the shown time and re-enables the relay tab. A second Esc, from the
    // grid, closes the window.
    press(Qt::Key_Escape);
    EXPECT_EQ(w().statoEdit(), QStringLiteral("LEGGO"));
    EXPECT_EQ(w().txtTempo->text(), QStringLiteral("99.99.99"));
    EXPECT_TRUE(w().tabIscrizioni->isTabEnabled(1));
    w().grdRisultati->setFocus();
    press(Qt::Key_Escape);
    EXPECT_FALSE(frmRisultatiPerCodice::isLoaded());
}

TEST_F(ResultsWindow, PageDownLooksUpACodeTypedAfterTheLastLookup)
{
    fourEntries();
    open();
    chooseEvent(QStringLiteral("DO200"), QStringLiteral("F"));
    selectRow(0);
    w().cmdModifica->click();
    // The code is replaced by "2" and Page Down is pressed without leaving the box, so no lookup
    // has run for the new code.
    w().txtCodAtl->setFocus();
    w().txtCodAtl->clear();
    type(QStringLiteral("2"));
    press(Qt::Key_PageDown);
    // The row moves to the athlete whose code was typed, with his own data.
    EXPECT_EQ(read(QStringLiteral("SELECT CodAtl FROM Iscrizioni WHERE Progr = 1")),
              QStringList{QStringLiteral("000002")});
}

TEST_F(ResultsWindow, SaveFailureKeepsTheRowOpen)
{
    // NERI's club 000077 has no Societa row, so the save must add it before the entry. The trigger
    // then refuses the entry insert.
    addAthlete(QStringLiteral("000042"), QStringLiteral("NERI"), QStringLiteral("Luca"), QStringLiteral("M"), 2008,
               QStringLiteral("000077"), QStringLiteral("RAGAZZI"));
    open();
    chooseEvent(QStringLiteral("SL50"), QStringLiteral("M"));
    ASSERT_TRUE(db().executeScript(QStringLiteral(
        "CREATE TEMP TRIGGER stop BEFORE INSERT ON Iscrizioni BEGIN SELECT RAISE(ABORT, 'disco pieno'); END")));
    w().cmdNuovo->click();
    codeAndLeave(QStringLiteral("42"));
    type(QStringLiteral("3012"));
    w().cmdSalva->click();
    // The database message follows the fixed prefix. The row stays open in NUOVO with the typed
    // code and the time 00.30.12, and the club added before the failure is rolled back.
    EXPECT_EQ(dlg.messageTexts(), QStringList{QStringLiteral("Impossibile salvare i dati: disco pieno")});
    EXPECT_EQ(w().statoEdit(), QStringLiteral("NUOVO"));
    EXPECT_EQ(w().txtCodAtl->text(), QStringLiteral("000042"));
    EXPECT_EQ(w().txtTempo->text(), QStringLiteral("00.30.12"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Societa")), 0);
}

TEST_F(ResultsWindow, AthleteWindowPickFillsTheCodeOnlyWhileARowIsOpen)
{
    addAthlete(QStringLiteral("0000042"), QStringLiteral("NERI"), QStringLiteral("Luca"), QStringLiteral("M"), 2008,
               QStringLiteral("000001"), QStringLiteral("RAGAZZI"));
    open();
    chooseEvent(QStringLiteral("SL50"), QStringLiteral("M"));
    w().cmdNuovo->click();
    // Set directly, so the test can see that a pick empties it.
    w().txtTempo->setText(QStringLiteral("01.00.00"));
    // The search button records the results window as the caller in selChiamante and shows the
    // athlete window.
    w().cmdCercaAtleta->click();
    EXPECT_EQ(selChiamante.toText(), QStringLiteral("RisultatiPerCodice"));
    frmAtletiMan& a = frmAtletiMan::instance();
    ASSERT_TRUE(a.isVisible());
    a.grdAtleti->setCurrentIndex(a.grdAtleti->model()->index(0, 1));
    // The double click closes the athlete window and fills the code and surname of the first
    // athlete. The time box is emptied and the focus goes to the code box.
    a.grdAtleti_DblClick();
    EXPECT_FALSE(a.isVisible());
    EXPECT_EQ(w().txtCodAtl->text(), QStringLiteral("0000042"));
    EXPECT_EQ(w().lblCognome->text(), QStringLiteral("NERI"));
    EXPECT_EQ(w().txtTempo->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), w().txtCodAtl);

    // Browsing: the pick beeps and leaves both windows as they were.
    w().cmdAnnulla->click();
    // With no row open the same pick only beeps. The athlete window stays shown, and the test
    // closes it itself.
    frmMain::instance().showChild(&a);
    const int beeps = dlg.beeps();
    a.grdAtleti->setCurrentIndex(a.grdAtleti->model()->index(0, 1));
    a.grdAtleti_DblClick();
    EXPECT_EQ(dlg.beeps(), beeps + 1);
    EXPECT_TRUE(a.isVisible());
    EXPECT_TRUE(frmRisultatiPerCodice::isLoaded());
    frmMain::instance().closeChild(&a);
}

TEST_F(ResultsWindow, ProgrammeDoubleClickOpensTheWindowOnItsEvent)
{
    fourEntries();
    // One programme row for DO200 F with empty category, year and level.
    db().execute(QStringLiteral("INSERT INTO Programma (ProgressivoGara, Gara, SessoGara, CategoriaGara, AnnoGara, "
                                "LivelloGara, TipoGara) VALUES (1, 'DO200', 'F', '', '', '', 'S ')"));
    // An earlier choice of category must not narrow the preset event.
    open();
    // A category chosen before makes the grid show only the one Ragazzi entry.
    chooseEvent(QStringLiteral("DO200"), QStringLiteral("F"), QStringLiteral("Ragazzi"));
    EXPECT_EQ(column(0).size(), 1);
    frmMain::instance().closeChild(&w());

    frmProgrammaGare::mostra();
    frmProgrammaGare& p = frmProgrammaGare::instance();
    p.grdProgramma->setCurrentIndex(p.grdProgramma->model()->index(0, 5));
    // The preset opens a fresh window on the event's empty category, so all four entries show, on
    // the individual tab.
    p.grdProgramma_DblClick();
    ASSERT_TRUE(frmRisultatiPerCodice::isLoaded());
    EXPECT_EQ(w().cboGara->currentText(), QStringLiteral("DO200"));
    EXPECT_EQ(w().cboSessoGara->currentText(), QStringLiteral("F"));
    EXPECT_EQ(column(0).size(), 4);
    EXPECT_EQ(w().tabIscrizioni->currentIndex(), 0);

    // While a row is open a preset only beeps.
    w().cmdNuovo->click();
    const int beeps = dlg.beeps();
    // While a new row is open the preset is refused with one beep and the event box keeps DO200.
    w().preimposta(QStringLiteral("SL50"), QStringLiteral("M"), QString(), QString(), QString());
    EXPECT_EQ(dlg.beeps(), beeps + 1);
    EXPECT_EQ(w().cboGara->currentText(), QStringLiteral("DO200"));
    w().cmdAnnulla->click();
    // A value the lists lack is added, so the window shows that event.
    w().preimposta(QStringLiteral("DO200"), QStringLiteral("F"), QString(), QStringLiteral("2015"), QString());
    EXPECT_EQ(w().cboAnnoGara->currentText(), QStringLiteral("2015"));
    EXPECT_EQ(column(0).size(), 0);
    frmMain::instance().closeChild(&p);
}

// "ÉLITE" and "élite" are two events by the event index's rule: the window opened on one shows
// that one and its entries, whichever was shown before; "Ragazzi" and "RAGAZZI" are one.
TEST_F(ResultsWindow, APresetEventIsShownAsTheEventIndexTellsItsKeysApart)
{
    addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
    // Athletes 000001 to 000005, each in DO200 F under one of these category spellings.
    const std::pair<const char*, const char*> entries[] = {
        {"ALFA", "ÉLITE"}, {"BETA", "ÉLITE"}, {"GAMMA", "élite"}, {"DELTA", "Ragazzi"}, {"EPSILON", "RAGAZZI"}};
    int n = 0;
    for (const auto& [surname, category] : entries) {
        const QString code = QStringLiteral("00000%1").arg(++n);
        addAthlete(code, QString::fromUtf8(surname), QStringLiteral("Anna"), QStringLiteral("F"), 2010,
                   QStringLiteral("000001"), QStringLiteral("RAGAZZI"));
        addEntry(QStringLiteral("DO200"), QStringLiteral("F"), QString::fromUtf8(category), QString(),
                 {{"CodAtl", code}, {"CodSoc", "000001"}, {"Progr", n}});
    }
    open();
    // The cases alternate, so each preset starts from a different category than the one it asks
    // for.
    const struct
    {
        const char* category;
        const char* shown;
        QStringList surnames;
    } cases[] = {
        {"ÉLITE", "ÉLITE", {QStringLiteral("ALFA"), QStringLiteral("BETA")}},
        {"élite", "élite", {QStringLiteral("GAMMA")}},
        {"ÉLITE", "ÉLITE", {QStringLiteral("ALFA"), QStringLiteral("BETA")}},
        {"RAGAZZI", "Ragazzi", {QStringLiteral("DELTA"), QStringLiteral("EPSILON")}},
        {"élite", "élite", {QStringLiteral("GAMMA")}},
    };
    for (const auto& c : cases) {
        w().preimposta(QStringLiteral("DO200"), QStringLiteral("F"), QString::fromUtf8(c.category), QString(),
                       QString());
        EXPECT_EQ(w().cboCategoriaGara->currentText(), QString::fromUtf8(c.shown)) << c.category;
        // Sorted, because the check concerns which surnames show, not their order.
        QStringList shown = column(1);
        shown.sort();
        EXPECT_EQ(shown, c.surnames) << c.category;
    }
}

TEST_F(ResultsWindow, NewMeetRereadsTheListsAndDropsTheRowInProgress)
{
    fourEntries();
    open();
    chooseEvent(QStringLiteral("DO200"), QStringLiteral("F"));
    // The new meet is made and opened while a new row is open.
    w().cmdNuovo->click();
    ts.makeMeet(QStringLiteral("ALTRO"));
    Startup::apriManifestazione(QStringLiteral("QX-ALTRO.mdb"));
    // Pending events are let through so the window's reaction to the new meet runs before the
    // checks. It returns to browsing state with an empty grid and a disabled code box.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(w().statoEdit(), QStringLiteral("LEGGO"));
    EXPECT_EQ(column(0), QStringList());
    EXPECT_FALSE(w().txtCodAtl->isEnabled());
}

TEST_F(ResultsWindow, FieldColoursFollowTheFocusAndTheMode)
{
    fourEntries();
    open();
    chooseEvent(QStringLiteral("SL1500"), QStringLiteral("F"));
    // SL1500 gives 1500/50 − 1 = 29 boxes. While browsing they stay disabled, and so does the time
    // box.
    EXPECT_EQ(visibleSplits(), 29);
    EXPECT_EQ(FieldColours::colourOf(w().txtTempo), FieldColours::kWhite);
    EXPECT_FALSE(w().txtPassaggio[1]->isEnabled());
    // The split count can be changed while browsing, the boxes stay locked.
    w().cboPassaggi->setCurrentIndex(w().cboPassaggi->findText(QStringLiteral("7")));
    EXPECT_EQ(visibleSplits(), 7);
    EXPECT_FALSE(w().txtPassaggio[7]->isEnabled());
    // The blank item hides every split box.
    w().cboPassaggi->setCurrentIndex(w().cboPassaggi->findText(QStringLiteral(" ")));
    EXPECT_EQ(visibleSplits(), 0);
    w().cboPassaggi->setCurrentIndex(w().cboPassaggi->findText(QStringLiteral("3")));

    w().cmdNuovo->click();
    // In a new row each box has one colour without the focus and another with it, and a box that
    // loses the focus goes back to the first.
    const int normal = 0xC0FFFF, focus = 0xFFFF;
    EXPECT_EQ(FieldColours::colourOf(w().txtCodAtl), normal);
    w().txtTempo->setFocus();
    EXPECT_EQ(FieldColours::colourOf(w().txtTempo), focus);
    // Leaving an empty time box fills in the none time, but an empty split box stays empty.
    w().txtPassaggio[2]->setFocus();
    EXPECT_EQ(w().txtTempo->text(), QStringLiteral("99.99.99")) << "an empty result box left holds no time";
    EXPECT_EQ(FieldColours::colourOf(w().txtTempo), normal);
    EXPECT_EQ(FieldColours::colourOf(w().txtPassaggio[2]), focus);
    w().cboBatteria->setFocus();
    EXPECT_EQ(w().txtPassaggio[2]->text(), QString()) << "an empty split box stays empty";
    type(QStringLiteral("9"));
    w().txtTempoSqual->setFocus();
    EXPECT_EQ(FieldColours::colourOf(w().cboBatteria), normal);
    // "1234" in the disqualification time box completes to 12.34.00 when the focus leaves it.
    type(QStringLiteral("1234"));
    w().txtCodAtl->setFocus();
    EXPECT_EQ(w().txtTempoSqual->text(), QStringLiteral("12.34.00")) << "completed as the result is";
}

TEST_F(ResultsWindow, NewAthleteOfTheOtherSexListsHisEvent)
{
    // NERI is female with no club, and entered only in SL50 F. The event chosen is SL50 M.
    addAthlete(QStringLiteral("000042"), QStringLiteral("NERI"), QStringLiteral("Lia"), QStringLiteral("F"), 2008,
               QString(), QStringLiteral("RAGAZZI"));
    addEntry(QStringLiteral("SL50"), QStringLiteral("M"), QString(), QString(), {{"CodAtl", "000077"}});
    addEntry(QStringLiteral("SL50"), QStringLiteral("F"), QString(), QString(),
             {{"CodAtl", "000042"}, {"TempoIscrizione", "00.40.00"}});
    open();
    chooseEvent(QStringLiteral("SL50"), QStringLiteral("M"));
    w().cmdNuovo->click();
    // Her code moves the sex box to F and the grid to her event's list, with her entry time
    // loaded.
    codeAndLeave(QStringLiteral("42"));
    EXPECT_EQ(w().cboSessoGara->currentText(), QStringLiteral("F"));
    EXPECT_EQ(column(0), QStringList{QStringLiteral("000042")});
    EXPECT_EQ(w().txtTempoIscrizione->text(), QStringLiteral("00.40.00"));
    w().txtTempo->selectAll();
    // "3512" completes to 00.35.12. The save updates her F row and keeps its entry time.
    type(QStringLiteral("3512"));
    w().cmdSalva->click();
    EXPECT_EQ(read(QStringLiteral("SELECT SessoGara, TempoConseguito, TempoIscrizione FROM Iscrizioni WHERE CodAtl = "
                                  "'000042'")),
              QStringList{QStringLiteral("F|00.35.12|00.40.00")});
    // An athlete without a club adds none.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Societa")), 0);
}

TEST_F(ResultsWindow, ScoreboardItemsOpenWhatTheScoreboardInstalls)
{
    open();
    int controllo = 0, finestra = 0;
    // -1 is put in first so the check afterwards can show that neither item wrote the flag.
    flagChiusuraGrafica = -1;
    // Installed callbacks are what the menu items call. Each trigger calls its callback once.
    frmRisultatiPerCodice::setApriControlloGrafica([&] { ++controllo; });
    frmRisultatiPerCodice::setApriFinestraGrafica([&] { ++finestra; });
    EXPECT_TRUE(w().mnuControlloGrafica1->isEnabled());
    EXPECT_TRUE(w().mnuGrafica1->isEnabled());
    w().mnuControlloGrafica1->trigger();
    w().mnuGrafica1->trigger();
    EXPECT_EQ(controllo, 1);
    EXPECT_EQ(finestra, 1);
    EXPECT_EQ(flagChiusuraGrafica, -1) << "the scoreboard shown from here keeps its closing flag";
    // Installing an empty callback for the scoreboard window disables its menu item.
    frmRisultatiPerCodice::setApriControlloGrafica({});
    frmRisultatiPerCodice::setApriFinestraGrafica({});
    EXPECT_FALSE(w().mnuGrafica1->isEnabled());
}

TEST_F(ResultsWindow, ClosingDuringANewRowDiscardsItAndReopensFresh)
{
    fourEntries();
    open();
    chooseEvent(QStringLiteral("DO200"), QStringLiteral("F"));
    w().cmdNuovo->click();
    // A new row with a code found but never saved.
    codeAndLeave(QStringLiteral("1"));
    frmMain::instance().closeChild(&w());
    EXPECT_FALSE(frmRisultatiPerCodice::isLoaded());
    // Closing writes nothing: the six rows stay. Reopening starts with no event and only Esci.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Iscrizioni")), 6);
    open();
    EXPECT_EQ(w().statoEdit(), QStringLiteral("LEGGO"));
    EXPECT_EQ(w().cboGara->currentText(), QString());
    EXPECT_EQ(shownButtons(), QStringList{QStringLiteral("cmdEsci")});
}

TEST_F(ResultsWindow, HeatAndLaneBeyondTheListsSurviveASave)
{
    addAthlete(QStringLiteral("000042"), QStringLiteral("NERI"), QStringLiteral("Luca"), QStringLiteral("M"), 2008,
               QString(), QStringLiteral("RAGAZZI"));
    // Heat 60 and lane 12 are stored on the entry.
    addEntry(QStringLiteral("SL50"), QStringLiteral("M"), QString(), QString(),
             {{"CodAtl", "000042"}, {"Batteria", 60}, {"Corsia", 12}});
    open();
    chooseEvent(QStringLiteral("SL50"), QStringLiteral("M"));
    EXPECT_EQ(panel(1), QString()) << "no row shown yet";
    selectRow(0);
    // The heat box shows 60 for the selected row. Modifica followed by an unchanged Salva writes
    // back 60 and 12, not a value from the box's list.
    EXPECT_EQ(w().cboBatteria->currentText(), QStringLiteral("60"));
    w().cmdModifica->click();
    w().cmdSalva->click();
    EXPECT_EQ(read(QStringLiteral("SELECT Batteria, Corsia FROM Iscrizioni")), QStringList{QStringLiteral("60|12")});
}

// A result typed for a stored entry never moves it out of its event, whatever its athlete's
// sex: opened with Modifica, or found by the athlete's code while adding, the entry keeps its
// event key and stays in its event's list.
TEST_F(ResultsWindow, AResultForAStoredEntryKeepsItInItsEvent)
{
    addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
    addAthlete(QStringLiteral("000010"), QStringLiteral("ROSSI"), QStringLiteral("Mario"), QStringLiteral("M"), 2008,
               QStringLiteral("000001"), QStringLiteral("RAGAZZI"));
    addAthlete(QStringLiteral("000020"), QStringLiteral("BIANCHI"), QStringLiteral("Lia"), QStringLiteral("F"), 2008,
               QStringLiteral("000001"), QStringLiteral("RAGAZZI"));
    const struct
    {
        const char* athlete;
        const char* sesso;
    } cases[] = {
        {"000010", "X"}, // male, in a mixed event
        {"000010", "F"}, // male, in an "F" event
        {"000020", "M"}, // female, in an "M" event
        {"000010", "M"},
    };
    for (const auto& c : cases) {
        const QString code = QString::fromUtf8(c.athlete), sesso = QString::fromUtf8(c.sesso);
        SCOPED_TRACE(std::string(c.athlete) + " in SL50 " + c.sesso);
        // Every case starts from an empty Iscrizioni table and a single entry, whose ID is the one
        // the checks expect.
        db().execute(QStringLiteral("DELETE FROM Iscrizioni"));
        const qint64 id = addEntry(QStringLiteral("SL50"), sesso, QString(), QString(),
                                   {{"CodAtl", code}, {"CodSoc", "000001"}, {"TempoConseguito", "99.99.99"}});
        const EventKey key{QStringLiteral("SL50"), sesso, {}, {}, {}};
        open();
        chooseEvent(QStringLiteral("SL50"), sesso);
        ASSERT_EQ(column(0), QStringList{code});
        selectRow(0);
        // The sex label shows the athlete's own sex, while the event's sex box keeps the chosen
        // event.
        EXPECT_EQ(w().lblSesso->text(), code == QLatin1String("000010") ? QStringLiteral("M") : QStringLiteral("F"));
        EXPECT_EQ(w().cboSessoGara->currentText(), sesso) << "the row shown leaves the event as chosen";

        w().cmdModifica->click();
        w().txtTempo->setFocus();
        w().txtTempo->selectAll();
        // "3012" completes to 00.30.12. The row keeps its ID and SessoGara, and iscrizioniGara
        // still counts one entry for the event key.
        type(QStringLiteral("3012"));
        w().cmdSalva->click();
        EXPECT_EQ(read(QStringLiteral("SELECT ID, SessoGara, TempoConseguito FROM Iscrizioni")),
                  QStringList{QString::number(id) + u'|' + sesso + QStringLiteral("|00.30.12")});
        EXPECT_EQ(iscrizioniGara(db(), key), 1);
        EXPECT_EQ(column(0), QStringList{code}) << "the event's list still shows it";

        // Adding: the athlete's code finds his row in the chosen event, which takes the result.
        w().cmdNuovo->click();
        // In a new row the athlete's code finds his entry in the chosen event without moving the
        // sex box. "3115" completes to 00.31.15 and updates that same row.
        codeAndLeave(code);
        EXPECT_EQ(w().cboSessoGara->currentText(), sesso);
        w().txtTempo->selectAll();
        type(QStringLiteral("3115"));
        w().cmdSalva->click();
        EXPECT_EQ(read(QStringLiteral("SELECT ID, SessoGara, TempoConseguito FROM Iscrizioni")),
                  QStringList{QString::number(id) + u'|' + sesso + QStringLiteral("|00.31.15")});
        // Annulla ends the new-row sequence started after the save. The window is closed so the
        // next case opens a fresh one.
        w().cmdAnnulla->click();
        EXPECT_EQ(column(0), QStringList{code});
        frmMain::instance().closeChild(&w());
    }
}

// The event changed while another program holds the meet, which lets go at the box: the grid is
// unread and the buttons are those of an empty list. The operator's first click on the grid reads
// it, and the window is as choosing the event on a free meet leaves it: "Modifica", "Cancella",
// "Cancella tutti" and the arrows shown.
TEST_F(ResultsWindow, AListReadAtTheFirstTouchShowsTheButtonsItsRowsAllow)
{
    fourEntries();
    open();
    // With category Ragazzi only ALFA's entry shows, with the browsing buttons.
    chooseEvent(QStringLiteral("DO200"), QStringLiteral("F"), QStringLiteral("Ragazzi"));
    ASSERT_EQ(column(1), QStringList{QStringLiteral("ALFA")});
    ASSERT_EQ(shownButtons(), kBrowse);
    // The helper changes the category box to the empty item inside its callback, and the recorded
    // message has to be the refused-read text for the meet file.
    EXPECT_EQ(HeldMeet::letGoAtFirstBox(
                  meetPath, dlg,
                  [this] { w().cboCategoriaGara->setCurrentIndex(w().cboCategoriaGara->findText(QString())); }),
              QStringList{HeldMeet::readRefused(meetPath)});
    // The grid is marked unread, and its buttons are those of an empty list.
    EXPECT_TRUE(ListRead::shownUnread(w().grdRisultati));
    EXPECT_EQ(shownButtons(), (QStringList{QStringLiteral("cmdNuovo"), QStringLiteral("cmdEsci")}));

    dlg.clear();
    ReadCheck::newAction();
    // The first click on the grid reads the list without a message. The four entries show with the
    // browsing buttons.
    QTest::mouseClick(w().grdRisultati->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(dlg.messageTexts(), QStringList());
    EXPECT_FALSE(ListRead::shownUnread(w().grdRisultati));
    EXPECT_EQ(column(1), (QStringList{QStringLiteral("ALFA"), QStringLiteral("BETA"), QStringLiteral("DELTA"),
                                      QStringLiteral("GAMMA")}));
    EXPECT_EQ(shownButtons(), kBrowse);
}

// A result being changed, the focus in "Tempo": a wheel step over the heat, lane and note lists
// (which the mouse crosses on its way) changes none of them, and "Salva" stores them as they were.
TEST_F(ResultsWindow, AWheelOverTheHeatLaneAndNoteWithoutTheFocusChangesNothing)
{
    fourEntries();
    // ALFA's DO200 entry gets heat 1, lane 4 and a time, so Modifica opens it with known box
    // values.
    db().execute(QStringLiteral("UPDATE Iscrizioni SET Batteria = 1, Corsia = 4, TempoConseguito = '00.31.20' "
                                "WHERE CodAtl = '000001' AND CategoriaGara = ''"));
    open();
    chooseEvent(QStringLiteral("DO200"), QStringLiteral("F"));
    selectRow(0);
    w().cmdModifica->click();
    w().txtTempo->setFocus();
    ASSERT_TRUE(w().txtTempo->hasFocus());
    const QString before = w().cboBatteria->currentText() + u'|' + w().cboCorsia->currentText() + u'|' +
                           w().cboNote->currentText();
    for (QComboBox* box : {w().cboBatteria, w().cboCorsia, w().cboNote}) {
        const QPointF at(5, 5);
        // One downward wheel step (delta -120) sent straight to each box, which does not have the
        // focus.
        QWheelEvent step(at, box->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &step);
    }
    // None of the three boxes changed, and the time box kept the focus.
    EXPECT_EQ(w().cboBatteria->currentText() + u'|' + w().cboCorsia->currentText() + u'|' + w().cboNote->currentText(),
              before);
    EXPECT_TRUE(w().txtTempo->hasFocus());
    w().cmdSalva->click();
    // IFNULL turns a NULL note into an empty text, so an empty note and a missing one read the
    // same: heat 1, lane 4, no note.
    EXPECT_EQ(read(QStringLiteral("SELECT Batteria || '|' || Corsia || '|' || IFNULL(Note, '') FROM Iscrizioni "
                                  "WHERE CodAtl = '000001' AND CategoriaGara = ''")),
              QStringList{QStringLiteral("1|4|")});
}
