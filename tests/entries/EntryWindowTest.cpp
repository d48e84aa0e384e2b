/*
 * Drives the athlete entry window (frmIscrizioneAtleti) through its buttons, keys, filters and
 * grids, then checks the Iscrizioni, Atleti and Societa rows it leaves, its status panels, its
 * field colours and which buttons it shows. The EntryWindow fixture seeds two clubs, two athletes
 * and a limit of two events per athlete on the meet that OpenMeetTest opens. Its helpers insert
 * entries straight into the database, open the window from the main menu and pick an athlete in
 * frmAtletiMan the way an operator does. Both windows are reached through instance(), so TearDown
 * closes both after each test. Some tests hold the meet file through HeldMeet to check how a
 * locked meet is reported when the window reads and when it saves.
 */
#include "support/OpenMeetTest.h"

#include "entries/frmIscrizioneAtleti.h"
#include "platform/Database.h"
#include "platform/ListRead.h"
#include "platform/ReadCheck.h"
#include "platform/StatusPanels.h"
#include "platform/TextCase.h"
#include "platform/AnsiText.h"
#include "programme/EventCounts.h"
#include "registry/frmAtletiMan.h"
#include "registry/RegistryImport.h"
#include "registry/frmAtletiManNew.h"
#include "shell/FieldColours.h"
#include "shell/Globals.h"
#include "shell/Startup.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"
#include "support/BoxProbe.h"
#include "support/CodesHeldTwice.h"
#include "support/HeldMeet.h"
#include "support/TypeText.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

// Columns entries() reads back, joined with '|' as the expected strings show. Ordering by ID makes
// last() the row written most recently.
const QString kEntryColumns = QStringLiteral(
    "SELECT CodAtl, Gara, CodGaraKTL, TempoIscrizione, TempoIscrizioneForm, CodSoc, SessoGara, CategoriaGara, "
    "Categoria, AnnoGara, Batteria, BatteriaForm, Corsia, CorsiaForm, LivelloGara, FlagStaffetta FROM Iscrizioni "
    "ORDER BY ID");

// Each test gets the fixture's seeded clubs and athletes, a window that has not been opened yet,
// and the scripted dialogs `dlg` that record boxes, beeps and modal windows.
class EntryWindow : public OpenMeetTest
{
protected:
    void SetUp() override
    {
        // The base opens the meet first, because the inserts below need its connection.
        OpenMeetTest::SetUp();
        // With a limit of two, an athlete who already has two entries is refused a third with "Max
        // gare". Several tests depend on reaching that third save.
        maxGareAtleta = TextOrNumber(2);
        // The two clubs make the club filter list "tutte le società" plus two names, which the
        // tests count.
        addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
        addClub(QStringLiteral("000002"), QStringLiteral("DELFINI"));
        // ROSSI is male, in RAGAZZI and club 000001. BIANCHI is female, in ESORDIENTI A and club
        // 000002. Tests rely on these codes, sexes and categories, for example the event sex a new
        // entry takes.
        addAthlete(QStringLiteral("0000010"), QStringLiteral("ROSSI"), QStringLiteral("Mario"), QStringLiteral("M"),
                   QStringLiteral("000001"), QStringLiteral("RAGAZZI"));
        addAthlete(QStringLiteral("0000020"), QStringLiteral("BIANCHI"), QStringLiteral("Lia"), QStringLiteral("F"),
                   QStringLiteral("000002"), QStringLiteral("ESORDIENTI A"));
    }
    void TearDown() override
    {
        frmIscrizioneAtleti& w = frmIscrizioneAtleti::instance();
        // The entry window is closed first, then the athlete window it may have opened. Annulla
        // drops any pending edit there before that window closes.
        frmMain::instance().closeChild(&w);
        frmAtletiMan& a = frmAtletiMan::instance();
        a.cmdAnnulla_Click();
        frmMain::instance().closeChild(&a);
        OpenMeetTest::TearDown();
    }
    void addAthlete(const QString& code, const QString& surname, const QString& name, const QString& sex,
                    const QString& club, const QString& category)
    {
        // An ASSERT in this void helper ends only the helper, not the calling test. The insert
        // must touch exactly one row. Every athlete gets birth year 2010.
        ASSERT_EQ(deOrvex::Manifestazione().execute(
                      QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, Anno, CodSoc, Categoria) "
                                     "VALUES (?, ?, ?, ?, 2010, ?, ?)"),
                      {code, surname, name, sex, club, category}),
                  1);
    }
    // Inserts an entry with event sex M, time 01.00.00 in both time columns and heat and lane 0,
    // and returns max(ID) as the ID of the row just written. Flag "A" makes an individual entry;
    // the tests pass "S" for relays, which appear only on the relay list.
    qint64 addEntry(const QString& code, const QString& club, const QString& event, const QString& flag = "A",
                    const QVariant& result = QVariant(), const QVariant& note = QVariant())
    {
        Connection& db = deOrvex::Manifestazione();
        // A default QVariant binds as NULL. FiltersAndHeaderSortNarrowAndOrderTheList passes an
        // empty text to tell NULL apart from "".
        db.execute(QStringLiteral("INSERT INTO Iscrizioni (CodAtl, CodSoc, Gara, SessoGara, FlagStaffetta, "
                                  "TempoIscrizione, TempoIscrizioneForm, TempoConseguito, Note, Batteria, Corsia) "
                                  "VALUES (?, ?, ?, 'M', ?, '01.00.00', '01.00.00', ?, ?, 0, 0)"),
                   {code, club, event, flag, result, note});
        return db.scalar(QStringLiteral("SELECT max(ID) FROM Iscrizioni")).toLongLong();
    }
    // Opens the window by triggering its menu action, the operator's own path. EXPECT rather than
    // ASSERT lets the reference come back even when the window failed to show.
    frmIscrizioneAtleti& open()
    {
        // This runs the window's opening code, including the reads that a held meet refuses.
        frmMain::instance().trigger(QStringLiteral("mnuIscrizioneAtleti"));
        frmIscrizioneAtleti& w = frmIscrizioneAtleti::instance();
        EXPECT_TRUE(w.isVisible());
        return w;
    }
    // Panel texts as the tests use them: 1 holds the row counter, 2 the last refusal message and 3
    // the current mode.
    QString panel(int n) { return frmIscrizioneAtleti::instance().sbStato->panel(n); }
    // The athlete chosen as the operator does: "..." and a double click in the athlete window.
    void pick(const QString& surname)
    {
        frmIscrizioneAtleti& w = frmIscrizioneAtleti::instance();
        // The search button opens frmAtletiMan. It is enabled only while a new entry is being
        // typed.
        QTest::mouseClick(w.cmdCercaAtleta, Qt::LeftButton);
        frmAtletiMan& a = frmAtletiMan::instance();
        ASSERT_TRUE(a.isVisible());
        Recordset& r = a.lista();
        int row = -1;
        // Scans the athlete list for the surname. If two rows match, the last one wins.
        for (int i = 0; i < r.recordCount(); ++i)
            if (r.valueAt(i, QStringLiteral("Cognome")).toString() == surname)
                row = i;
        // A missing surname stops the helper here, before any double click.
        ASSERT_GE(row, 0);
        // Column 2 only makes the row current. The double click then acts on the current row and
        // hands that athlete back to the entry window.
        a.grdAtleti->setCurrentIndex(a.grdAtleti->model()->index(row, 2));
        a.grdAtleti_DblClick();
    }
    static QStringList items(const QComboBox* box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
    // Selects by exact item text. The assert makes a missing event or category fail here, so a
    // save never runs with the previous selection still in place.
    void choose(QComboBox* box, const QString& text)
    {
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
    }
    // Gives the time box focus and clears it, so the keystrokes pass through the box's key
    // handling and replace the old time rather than adding to it.
    void typeTime(const QString& t)
    {
        QLineEdit* box = frmIscrizioneAtleti::instance().txtTempo;
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, t);
    }
    // Returns every stored entry, individual or relay, in insertion order.
    QStringList entries() { return rows(kEntryColumns); }
    // A click on the grid row of the entry.
    void showRow(qint64 id)
    {
        frmIscrizioneAtleti& w = frmIscrizioneAtleti::instance();
        // findId also makes the entry current, so position() returns its row index in the list's
        // current order.
        ASSERT_TRUE(w.lista().findId(id));
        const int row = w.lista().position();
        w.cmdIndietro_Click();
        w.lista().moveFirst();
        w.grdIscrizioni->setCurrentIndex(w.grdIscrizioni->model()->index(row, 0));
        ASSERT_EQ(w.lista().value(QStringLiteral("ID")).toLongLong(), id);
    }
    // Returns "CodAtl Gara" for each row of the individual list, in its shown order. Relay rows
    // are held in listaStaf and never appear here.
    QStringList listedEvents()
    {
        QStringList out;
        Recordset& r = frmIscrizioneAtleti::instance().lista();
        for (int i = 0; i < r.recordCount(); ++i)
            out.append(r.valueAt(i, QStringLiteral("CodAtl")).toString() + u' ' +
                       r.valueAt(i, QStringLiteral("Gara")).toString());
        return out;
    }

    // The quick athlete window the entry window opens for a code the meet lacks, filled for NUOVI
    // Ada (F, 2011) of `club` and saved.
    void addNuoviAtTheQuickWindow(const QString& club)
    {
        // Registers a handler that runs when the quick window opens modally. Index 1 of the sex
        // box gives the F that later checks expect. trovaSocietaDaCodice resolves the club name
        // from the typed code before the save, so the entry window can show it.
        dlg.onModal([club](QWidget* win) {
            auto& q = static_cast<frmAtletiManNew&>(*win);
            q.txtCognome->setText(QStringLiteral("NUOVI"));
            q.txtNome->setText(QStringLiteral("Ada"));
            q.cboSesso->setCurrentIndex(1);
            q.txtAnno->setText(QStringLiteral("2011"));
            q.cboCodSoc->setEditText(club);
            q.trovaSocietaDaCodice();
            q.cmdSalva_Click();
        });
    }

    // Lists the action buttons visible within the window, in a fixed order, so tests can compare
    // the whole list. isVisibleTo judges each button against the window rather than the screen.
    QStringList shownButtons()
    {
        frmIscrizioneAtleti& w = frmIscrizioneAtleti::instance();
        QStringList out;
        for (QPushButton* b : {w.cmdIndietro, w.cmdAvanti, w.cmdModifica, w.cmdNuovo, w.cmdCancella, w.cmdAnnulla,
                               w.cmdSalva, w.cmdFineInserimento, w.cmdEsci})
            if (b->isVisibleTo(&w))
                out.append(b->objectName());
        return out;
    }
};

} // namespace

// Checks the opening state in browse mode with three entries. One is a relay, so the individual
// counter reads 1 of 2.
TEST_F(EntryWindow, OpensOnTheIndividualEntriesWithTheLimitLabel)
{
    // The label shows the limit in force at opening, here 3 rather than the fixture's 2.
    maxGareAtleta = TextOrNumber(3);
    addEntry(QStringLiteral("0000020"), QStringLiteral("000002"), QStringLiteral("SL50"));
    addEntry(QStringLiteral("0000010"), QStringLiteral("000001"), QStringLiteral("DO100"));
    addEntry(QStringLiteral("0000010"), QStringLiteral("000001"), QStringLiteral("MI4X100"), QStringLiteral("S"));
    frmIscrizioneAtleti& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Iscrizione Atleti"));
    EXPECT_EQ(w.lblNumGareMan->text(), QStringLiteral("Numero massimo gare per atleta:  3"));
    EXPECT_EQ(w.tabIscrizioni->tabText(0), QStringLiteral("Atleti"));
    EXPECT_EQ(w.tabIscrizioni->tabText(1), QStringLiteral("Staffette"));
    // BIANCHI sorts before ROSSI. The relay MI4X100 appears on neither line.
    EXPECT_EQ(listedEvents(), (QStringList{"0000020 SL50", "0000010 DO100"})) << "by surname";
    EXPECT_EQ(panel(1), QStringLiteral("Iscrizione 1 di 2"));
    EXPECT_EQ(panel(3), QStringLiteral("Consultazione"));
    EXPECT_EQ(w.lblCognome->text(), QStringLiteral("BIANCHI"));
    EXPECT_EQ(w.lblSesso->text(), QStringLiteral("F"));
    // BIANCHI is female, but addEntry stored M as the entry's event sex, and the box shows the
    // stored value.
    EXPECT_EQ(w.cboSessoGara->currentText(), QStringLiteral("M")) << "the entry's own event sex is shown";
    // In browse mode the athlete of an entry cannot be changed, so the code box and its search
    // button are disabled.
    EXPECT_FALSE(w.txtCodAtl->isEnabled());
    EXPECT_FALSE(w.cmdCercaAtleta->isEnabled());
    EXPECT_EQ(shownButtons(), (QStringList{"cmdIndietro", "cmdAvanti", "cmdModifica", "cmdNuovo", "cmdCancella",
                                           "cmdEsci"}));
    EXPECT_EQ(w.cboFiltroSocieta->itemText(0), QStringLiteral("tutte le società"));
    EXPECT_EQ(w.cboFiltroSocieta->count(), 3);
    // Each combo holds one leading item plus the two seeded clubs or surnames.
    EXPECT_EQ(w.cboFiltroCognome->count(), 3) << "an empty entry and every surname of the meet";
}

// One insertion run: a club filter is set, ROSSI is picked, and entries are saved until the limit
// of two refuses the third.
TEST_F(EntryWindow, InsertionRunStoresEntriesAndRefusesDuplicatesAndTheLimit)
{
    addEntry(QStringLiteral("0000020"), QStringLiteral("000002"), QStringLiteral("SL50"));
    frmIscrizioneAtleti& w = open();
    // Sets a club filter. The saves later clear it, which the end of the test checks.
    w.cboFiltroSocieta->setCurrentIndex(1);
    w.cboFiltroSocieta_Click();
    QTest::mouseClick(w.cmdNuovo, Qt::LeftButton);
    EXPECT_EQ(panel(3), QStringLiteral("Nuova Iscrizione"));
    EXPECT_TRUE(w.cmdCercaAtleta->isEnabled());
    pick(QStringLiteral("ROSSI"));
    EXPECT_EQ(w.txtCodAtl->text(), QStringLiteral("0000010"));
    EXPECT_EQ(w.lblSocieta->text(), QStringLiteral("NUOTO CLUB"));
    EXPECT_EQ(QApplication::focusWidget(), w.cboGara);
    EXPECT_FALSE(frmAtletiMan::instance().isVisible());
    // Once the athlete is picked, the list narrows to his entries. ROSSI has none yet.
    EXPECT_TRUE(listedEvents().isEmpty()) << "only the athlete's entries";

    choose(w.cboGara, QStringLiteral("DO100"));
    // "1.12.4" is stored as 01.12.40 in both time columns, as the row below shows.
    typeTime(QStringLiteral("1.12.4"));
    // PageDown saves while editing. The expected row reads 21 as CodGaraKTL for DO100, M and
    // RAGAZZI from ROSSI, and heat and lane 0 with blank form columns.
    press(Qt::Key_PageDown);
    EXPECT_EQ(rows(kEntryColumns).last(),
              QStringLiteral("0000010|DO100|21|01.12.40|01.12.40|000001|M||RAGAZZI||0|  |0|  ||A"));
    // After a save the window stays in NUOVO for the next entry of the same athlete.
    EXPECT_EQ(w.statoEdit(), QStringLiteral("NUOVO"));
    EXPECT_TRUE(w.cmdFineInserimento->isVisible());
    EXPECT_EQ(w.txtCodAtl->text(), QStringLiteral("0000010")) << "the athlete stays";
    EXPECT_EQ(w.cboGara->currentIndex(), -1) << "the event is emptied";
    EXPECT_EQ(QApplication::focusWidget(), w.cboGara);
    EXPECT_EQ(listedEvents(), QStringList{"0000010 DO100"});

    // The same event with another event sex is a duplicate.
    choose(w.cboGara, QStringLiteral("DO100"));
    // Differing only in event sex still matches ROSSI's stored DO100, so the save is refused and
    // the event box turns red.
    choose(w.cboSessoGara, QStringLiteral("F"));
    w.cmdSalva_Click();
    EXPECT_EQ(panel(2), QStringLiteral("Gara già in archivio"));
    EXPECT_TRUE(w.isRosso(w.cboGara));
    EXPECT_EQ(entries().size(), 2);

    choose(w.cboGara, QStringLiteral("SL50"));
    choose(w.cboSessoGara, QStringLiteral("M"));
    // An empty time is saved as 99.99.99, with "  ----  " as its form. SL50 is ROSSI's second
    // entry, which reaches the limit.
    w.txtTempo->clear();
    w.cmdSalva_Click();
    EXPECT_EQ(panel(2), QString());
    EXPECT_EQ(rows(kEntryColumns).last(),
              QStringLiteral("0000010|SL50|00|99.99.99|  ----  |000001|M||RAGAZZI||0|  |0|  ||A"));

    // A third event for ROSSI. The save beeps once, says "Max gare", paints the code box red and
    // writes nothing, so the table stays at three rows.
    choose(w.cboGara, QStringLiteral("FA50"));
    const int beeps = dlg.beeps();
    w.cmdSalva_Click();
    EXPECT_EQ(panel(2), QStringLiteral("Max gare"));
    EXPECT_EQ(dlg.beeps(), beeps + 1);
    EXPECT_TRUE(w.isRosso(w.txtCodAtl));
    EXPECT_EQ(entries().size(), 3);

    // Esc ends the run: every entry, the filters cleared by the saves.
    press(Qt::Key_Escape);
    EXPECT_EQ(w.statoEdit(), QStringLiteral("LEGGO"));
    EXPECT_EQ(listedEvents().size(), 3);
    EXPECT_EQ(w.cboFiltroSocieta->currentIndex(), -1);
    EXPECT_EQ(w.txtCodAtl->text(), QStringLiteral("0000020"));
    press(Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible()) << "a second Esc closes the window";
}

// Checks the refusal order on a new entry: a missing code, then a missing event. When the event is
// both a duplicate and over the limit, both boxes turn red and the message is "Max gare".
TEST_F(EntryWindow, BothChecksFailingPaintBothBoxesAndSayMaxGare)
{
    // ROSSI starts at the limit with two entries, one of them SL50.
    addEntry(QStringLiteral("0000010"), QStringLiteral("000001"), QStringLiteral("DO100"));
    addEntry(QStringLiteral("0000010"), QStringLiteral("000001"), QStringLiteral("SL50"));
    frmIscrizioneAtleti& w = open();
    w.cmdNuovo_Click();
    w.cmdSalva_Click();
    EXPECT_EQ(panel(2), QStringLiteral("Inserire il Codice"));
    // A refused save of a new entry leaves the focus on the event list.
    EXPECT_EQ(QApplication::focusWidget(), w.cboGara) << "a new entry's save ends on the event list";
    pick(QStringLiteral("ROSSI"));
    w.cmdSalva_Click();
    EXPECT_EQ(panel(2), QStringLiteral("Inserire gara"));
    choose(w.cboGara, QStringLiteral("SL50"));
    w.cmdSalva_Click();
    EXPECT_EQ(panel(2), QStringLiteral("Max gare"));
    EXPECT_TRUE(w.isRosso(w.txtCodAtl));
    EXPECT_TRUE(w.isRosso(w.cboGara));
    EXPECT_EQ(entries().size(), 2);
}

// ROSSI holds two entries, which is the limit, yet a change to one of them saves. Values the
// window's lists lack (year 2015, heat 60, level Spareggio) and the stored TempoConseguito stay
// untouched.
TEST_F(EntryWindow, ChangingAnEntryIsNeverRefusedByTheLimitAndKeepsValuesTheListsLack)
{
    const qint64 id = addEntry(QStringLiteral("0000010"), QStringLiteral("000001"), QStringLiteral("TA50"));
    addEntry(QStringLiteral("0000010"), QStringLiteral("000001"), QStringLiteral("SL50"));
    deOrvex::Manifestazione().execute(QStringLiteral("UPDATE Iscrizioni SET AnnoGara = '2015', Batteria = 60, "
                                                     "LivelloGara = 'Spareggio', TempoConseguito = '00.59.00' "
                                                     "WHERE ID = ?"),
                                      {id});
    frmIscrizioneAtleti& w = open();
    showRow(id);
    EXPECT_EQ(w.cboGara->currentText(), QStringLiteral("TA50"));
    EXPECT_EQ(w.cboAnnoGara->currentText(), QStringLiteral("2015"));
    EXPECT_EQ(w.cboBatteria->currentText(), QStringLiteral("60"));
    QTest::mouseClick(w.cmdModifica, Qt::LeftButton);
    EXPECT_EQ(panel(3), QStringLiteral("Modifica Dati"));
    EXPECT_FALSE(w.txtCodAtl->isEnabled()) << "the athlete of an entry stays";
    // "58" followed by Tab becomes 00.58.00.
    typeTime(QStringLiteral("58"));
    tab();
    EXPECT_EQ(w.txtTempo->text(), QStringLiteral("00.58.00"));
    w.cmdSalva_Click();
    EXPECT_EQ(w.statoEdit(), QStringLiteral("LEGGO"));
    // The heat is written back into BatteriaForm as " 60". TempoConseguito keeps 00.59.00, which
    // the window never edits here.
    EXPECT_EQ(rows(QStringLiteral("SELECT Gara, AnnoGara, Batteria, BatteriaForm, LivelloGara, TempoIscrizione, "
                                  "TempoConseguito FROM Iscrizioni WHERE ID = ") +
                   QString::number(id)),
              QStringList{"TA50|2015|60| 60|Spareggio|00.58.00|00.59.00"});
    // After the save the recordset stays on the changed entry rather than going back to the first
    // row.
    EXPECT_EQ(w.lista().value(QStringLiteral("ID")).toLongLong(), id) << "the saved row stays current";
}

// Two identical SL50 rows exist. Saving the second without changing it finds the first as a
// duplicate, so the window stays in EDIT.
TEST_F(EntryWindow, ChangedEntryMatchingAnotherRowIsADuplicate)
{
    addEntry(QStringLiteral("0000010"), QStringLiteral("000001"), QStringLiteral("SL50"));
    const qint64 second = addEntry(QStringLiteral("0000010"), QStringLiteral("000001"), QStringLiteral("SL50"));
    frmIscrizioneAtleti& w = open();
    ASSERT_TRUE(w.lista().findId(second));
    w.cmdModifica_Click();
    w.cmdSalva_Click();
    EXPECT_EQ(panel(2), QStringLiteral("Gara già in archivio"));
    EXPECT_EQ(w.statoEdit(), QStringLiteral("EDIT"));
}

// The stored row has sl50 and ESORDIENTI A. The new entry has SL50 and Esordienti A. The duplicate
// check ignores letter case, so the save is refused.
TEST_F(EntryWindow, AnEntryDifferingOnlyInLetterCaseIsADuplicate)
{
    // As the regrouping by category writes it.
    const qint64 id = addEntry(QStringLiteral("0000010"), QStringLiteral("000001"), QStringLiteral("SL50"));
    deOrvex::Manifestazione().execute(
        QStringLiteral("UPDATE Iscrizioni SET CategoriaGara = 'ESORDIENTI A', Gara = 'sl50' WHERE ID = ?"), {id});
    frmIscrizioneAtleti& w = open();
    w.cmdNuovo_Click();
    pick(QStringLiteral("ROSSI"));
    choose(w.cboGara, QStringLiteral("SL50"));
    choose(w.cboCategoriaGara, QStringLiteral("Esordienti A"));
    w.cmdSalva_Click();
    EXPECT_EQ(panel(2), QStringLiteral("Gara già in archivio"));
    EXPECT_EQ(entries().size(), 1);
}

// "de Rossi" sorts between BIANCHI and ZANETTI. A plain code-point order would put a lowercase
// surname after every capitalised one.
TEST_F(EntryWindow, NamesWithAndWithoutCapitalsAreListedAsInADictionary)
{
    addAthlete(QStringLiteral("0000030"), QStringLiteral("de Rossi"), QStringLiteral("Ugo"), QStringLiteral("M"),
               QStringLiteral("000001"), QString());
    addAthlete(QStringLiteral("0000040"), QStringLiteral("ZANETTI"), QStringLiteral("Ivo"), QStringLiteral("M"),
               QStringLiteral("000001"), QString());
    addEntry(QStringLiteral("0000040"), QStringLiteral("000001"), QStringLiteral("SL50"));
    addEntry(QStringLiteral("0000030"), QStringLiteral("000001"), QStringLiteral("SL50"));
    addEntry(QStringLiteral("0000020"), QStringLiteral("000002"), QStringLiteral("SL50"));
    open();
    EXPECT_EQ(listedEvents(), (QStringList{"0000020 SL50", "0000030 SL50", "0000040 SL50"}));
}

// Rossi and ROSSI, and Nuoto Cantù and NUOTO CANTÙ, must each give a single filter item. The case
// match has to cover the accented Ù.
TEST_F(EntryWindow, ASurnameOrClubWrittenInTwoCasesIsListedOnceInTheFilters)
{
    addAthlete(QStringLiteral("0000030"), QStringLiteral("Rossi"), QStringLiteral("Ugo"), QStringLiteral("M"),
               QStringLiteral("000003"), QString());
    addClub(QStringLiteral("000003"), QStringLiteral("Nuoto Cantù"));
    deOrvex::Manifestazione().execute(
        QStringLiteral("UPDATE Societa SET Societa = 'NUOTO CANTÙ' WHERE CodSoc = '000001'"));
    addEntry(QStringLiteral("0000010"), QStringLiteral("000001"), QStringLiteral("SL50"));
    addEntry(QStringLiteral("0000030"), QStringLiteral("000003"), QStringLiteral("SL50"));
    frmIscrizioneAtleti& w = open();
    const QStringList surnames = items(w.cboFiltroCognome), clubs = items(w.cboFiltroSocieta);
    EXPECT_EQ(surnames.filter(QStringLiteral("rossi"), Qt::CaseInsensitive).size(), 1) << surnames.join(u'|').toStdString();
    EXPECT_EQ(clubs.filter(QStringLiteral("cantù"), Qt::CaseInsensitive).size(), 1) << clubs.join(u'|').toStdString();
}

// Names read from the entries files often carry the typographic apostrophe: they sort where the
// typewriter apostrophe does, and a name written with either stays a name of its own.
TEST_F(EntryWindow, TheTypographicApostropheSortsAsTheTypewriterOneInTheFilters)
{
    // The two clubs differ only in their apostrophe, and both must stay listed.
    addClub(QStringLiteral("000003"), QStringLiteral("SANT'ANNA"));
    addClub(QStringLiteral("000004"), QStringLiteral("SANT’ANNA"));
    const char* const surnames[] = {"DE LUCA", "de Rossi", "DELL’ORTO", "D’AMICO", "D'AMICO", "ÉBOLI"};
    // Codes run from 0000030 up. code has already been incremented when it is tested, so the first
    // athlete (31 % 2 == 1) goes to club 000003 and the next to 000004, alternately.
    int code = 30;
    for (const char* surname : surnames) {
        const QString atl = QStringLiteral("00000%1").arg(code++);
        addAthlete(atl, QString::fromUtf8(surname), QStringLiteral("Ugo"), QStringLiteral("M"),
                   QStringLiteral("000003"), QString());
        addEntry(atl, code % 2 ? QStringLiteral("000003") : QStringLiteral("000004"), QStringLiteral("SL50"));
    }
    frmIscrizioneAtleti& w = open();
    // The expected order keeps D'AMICO and D’AMICO adjacent but separate, puts "de Rossi" among
    // the DE names regardless of case, and puts ÉBOLI after the D names and before ROSSI.
    EXPECT_EQ(items(w.cboFiltroCognome),
              (QStringList{"", "BIANCHI", "D'AMICO", QStringLiteral("D’AMICO"), "DE LUCA", "de Rossi",
                           QStringLiteral("DELL’ORTO"), QStringLiteral("ÉBOLI"), "ROSSI"}));
    EXPECT_EQ(items(w.cboFiltroSocieta),
              (QStringList{QStringLiteral("tutte le società"), "SANT'ANNA", QStringLiteral("SANT’ANNA")}));
}

// The club name exists under two codes that differ only in case. The filter lists the name once,
// and choosing it shows both clubs' entries on both tabs, while entries of the third club stay
// out.
TEST_F(EntryWindow, AClubNameInTwoCasesShowsBothClubsEntriesOnBothTabs)
{
    Connection& db = deOrvex::Manifestazione();
    CodesHeldTwice::addClubsDifferingInCase(db);
    addEntry(CodesHeldTwice::kBianchi, CodesHeldTwice::kCantu, QStringLiteral("SL50"));
    addEntry(CodesHeldTwice::kGalli, CodesHeldTwice::kCantuCapitals, QStringLiteral("SL50"));
    addEntry(QStringLiteral("0000010"), QStringLiteral("000001"), QStringLiteral("SL50"));
    for (const QString& club : {CodesHeldTwice::kCantu, CodesHeldTwice::kCantuCapitals, QStringLiteral("000001")})
        addEntry(QString(), club, QStringLiteral("SL4X50"), QStringLiteral("S"));
    frmIscrizioneAtleti& w = open();
    int listed = -1;
    // Item 0 is "tutte le società", so the search starts at 1 and fails if the name matches two
    // items.
    for (int i = 1; i < w.cboFiltroSocieta->count(); ++i)
        if (TextCase::compare(w.cboFiltroSocieta->itemText(i), CodesHeldTwice::kCantuName) == 0) {
            EXPECT_EQ(listed, -1) << "the name is listed once";
            listed = i;
        }
    ASSERT_GT(listed, 0);
    w.cboFiltroSocieta->setCurrentIndex(listed);
    w.cboFiltroSocieta_Click();
    EXPECT_EQ(listedEvents(), (QStringList{"0000221 SL50", "0000222 SL50"}));
    QStringList teams;
    for (int i = 0; i < w.listaStaf().recordCount(); ++i)
        teams << w.listaStaf().valueAt(i, QStringLiteral("CodSoc")).toString();
    // Sorted so the check does not depend on the relay list's own order.
    teams.sort();
    EXPECT_EQ(teams, (QStringList{"000021", "000022"}));
}

// The entry's athlete 0000099 and club 000077 exist in neither table. A change keeps the entry's
// club and category and adds no athlete or club row.
TEST_F(EntryWindow, EntryWhoseAthleteIsGoneKeepsItsClubAndCategoryAndAddsNothing)
{
    const qint64 id = addEntry(QStringLiteral("0000099"), QStringLiteral("000077"), QStringLiteral("SL50"));
    deOrvex::Manifestazione().execute(QStringLiteral("UPDATE Iscrizioni SET Categoria = 'CADETTI' WHERE ID = ?"), {id});
    frmIscrizioneAtleti& w = open();
    showRow(id);
    // With no athlete found, the athlete labels stay empty instead of showing the previous row's
    // athlete.
    EXPECT_EQ(w.lblCognome->text(), QString()) << "no labels of another athlete";
    w.cmdModifica_Click();
    choose(w.cboGara, QStringLiteral("DO50"));
    w.cmdSalva_Click();
    EXPECT_EQ(rows(QStringLiteral("SELECT Gara, CodSoc, Categoria FROM Iscrizioni WHERE ID = ") + QString::number(id)),
              QStringList{"DO50|000077|CADETTI"});
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM Atleti")), QStringList{"2"});
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM Societa")), QStringList{"2"});
    // Passes when no dialog was recorded at all or no message box was shown.
    EXPECT_TRUE(dlg.records().isEmpty() || dlg.messageTexts().isEmpty()) << "no quick window for a change";
}

// VERDI's club 000055 is missing from Societa. The save adds it with an empty name after the two
// seeded clubs.
TEST_F(EntryWindow, AthleteWithAMissingClubAddsTheClubAtTheSave)
{
    addAthlete(QStringLiteral("0000030"), QStringLiteral("VERDI"), QStringLiteral("Ugo"), QStringLiteral("M"),
               QStringLiteral("000055"), QString());
    frmIscrizioneAtleti& w = open();
    w.cmdNuovo_Click();
    pick(QStringLiteral("VERDI"));
    choose(w.cboGara, QStringLiteral("SL50"));
    w.cmdSalva_Click();
    EXPECT_EQ(rows(QStringLiteral("SELECT CodSoc, Societa FROM Societa ORDER BY ID")),
              (QStringList{"000001|NUOTO CLUB", "000002|DELFINI", "000055|"}));
}

// An unknown code opens the quick athlete window with that code filled in. Annulla or the close
// box empties the code box; a save there fills the labels from the new athlete.
TEST_F(EntryWindow, UnknownCodeOpensTheQuickWindowAndItsAnnullaEmptiesTheCodeBox)
{
    frmIscrizioneAtleti& w = open();
    w.cmdNuovo_Click();
    dlg.onModal([](QWidget* win) {
        auto& q = static_cast<frmAtletiManNew&>(*win);
        EXPECT_EQ(q.txtCodAtl->text(), QStringLiteral("555"));
        q.cmdAnnulla_Click();
    });
    // The text is set and the validate handler called directly, as leaving the box would do.
    w.txtCodAtl->setText(QStringLiteral("555"));
    w.txtCodAtl_Validate();
    EXPECT_EQ(w.txtCodAtl->text(), QString());

    // The same path again, this time saving NUOVI of club 000002 at the quick window.
    addNuoviAtTheQuickWindow(QStringLiteral("000002"));
    w.txtCodAtl->setText(QStringLiteral("556"));
    w.txtCodAtl_Validate();
    EXPECT_EQ(w.lblCognome->text(), QStringLiteral("NUOVI"));
    EXPECT_EQ(w.lblSocieta->text(), QStringLiteral("DELFINI"));
    // The event sex comes from the new athlete, who is F.
    EXPECT_EQ(w.cboSessoGara->currentText(), QStringLiteral("F"));
    int modals = 0;
    for (const auto& r : dlg.records())
        modals += r.kind == ScriptedDialogs::Record::Kind::Modal;
    // One modal window for each code, 555 and 556.
    EXPECT_EQ(modals, 2);

    // Closed by its close box: the code is dropped as after Annulla, and the labels stay empty.
    w.cmdAnnulla_Click();
    // The earlier Annulla ended the run, so Nuovo starts a new entry.
    w.cmdNuovo_Click();
    dlg.onModal([](QWidget* win) { win->close(); });
    w.txtCodAtl->setText(QStringLiteral("557"));
    w.txtCodAtl_Validate();
    EXPECT_EQ(w.txtCodAtl->text(), QString());
    EXPECT_EQ(w.lblCognome->text(), QString());
    choose(w.cboGara, QStringLiteral("SL50"));
    w.cmdSalva_Click();
    // The dropped code leaves the entry without an athlete. Atleti holds the two seeded athletes
    // plus NUOVI.
    EXPECT_EQ(panel(2), QStringLiteral("Inserire il Codice"));
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM Atleti")), QStringList{"3"});
}

// A new entry's athlete typed as his number, or with other leading zeros than the meet holds (the
// registry import stores six digits, this window's quick athlete seven), is the athlete the meet
// holds: the box takes his code, the entry is saved under it, and no second athlete is offered.
TEST_F(EntryWindow, ACodeTypedWithOtherLeadingZerosNamesTheAthleteTheMeetHolds)
{
    // A six-digit code beside the fixture's seven-digit ones.
    addAthlete(QStringLiteral("012345"), QStringLiteral("VERDI"), QStringLiteral("Ugo"), QStringLiteral("M"),
               QStringLiteral("000001"), QStringLiteral("RAGAZZI"));
    frmIscrizioneAtleti& w = open();
    w.cmdNuovo_Click();
    // Each case gives the typed text, the code the box must show afterwards, the surname the
    // labels must show and an event not yet used by that athlete.
    const struct
    {
        const char* typed;
        const char* held;
        const char* surname;
        const char* event;
    } cases[] = {{"10", "0000010", "ROSSI", "SL50"},
                 {"12345", "012345", "VERDI", "SL50"},
                 {"0012345", "012345", "VERDI", "DO50"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        w.txtCodAtl->setText(QString::fromLatin1(c.typed));
        // "10" resolves to 0000010, and both "12345" and "0012345" resolve to 012345, by value
        // rather than text.
        w.txtCodAtl_Validate();
        EXPECT_EQ(w.txtCodAtl->text(), QString::fromLatin1(c.held));
        EXPECT_EQ(w.lblCognome->text(), QString::fromLatin1(c.surname));
        choose(w.cboGara, QString::fromLatin1(c.event));
        w.cmdSalva_Click();
        EXPECT_EQ(panel(2), QString());
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT CodAtl, Gara FROM Iscrizioni ORDER BY ID")),
              (QStringList{"0000010|SL50", "012345|SL50", "012345|DO50"}));
    // Still three athletes, so no athlete was added for any typed form.
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM Atleti")), QStringList{"3"});
    for (const auto& r : dlg.records())
        EXPECT_NE(r.kind, ScriptedDialogs::Record::Kind::Modal) << "no athlete window is opened";
}

// A swimmer added at this window and entered, whom the next registry issue lacks, keeps his
// athlete row and club through the import, which names him in its closing box; a swimmer not
// entered is replaced as the issue says.
TEST_F(EntryWindow, AnAthleteAddedHereAndEnteredOutlivesARegistryIssueLackingHim)
{
    // The club is known at the meet but absent from the import file below.
    addClub(QStringLiteral("000777"), QStringLiteral("FINESTRA NUOTO"));
    frmIscrizioneAtleti& w = open();
    w.cmdNuovo_Click();
    addNuoviAtTheQuickWindow(QStringLiteral("000777"));
    w.txtCodAtl->setText(QStringLiteral("0000556"));
    w.txtCodAtl_Validate();
    ASSERT_EQ(w.lblCognome->text(), QStringLiteral("NUOVI"));
    choose(w.cboGara, QStringLiteral("SL50"));
    w.cmdSalva_Click();
    // The entry holds NUOVI under the code typed at the window and the club chosen in the quick
    // window.
    ASSERT_EQ(rows(QStringLiteral("SELECT CodAtl, CodSoc FROM Iscrizioni")), QStringList{"0000556|000777"});
    w.cmdAnnulla_Click();

    // A registry file with one athlete, VERDI, of club 100002. ROSSI, BIANCHI and their clubs are
    // absent from it.
    const QString path = ts.file(QStringLiteral("anagrafe.lsq"));
    ASSERT_TRUE(AnsiText::writeLines(
        path, {QStringLiteral("CODICE;COGNOME;NOME;SESSO;ANNO;;;CAT;SOC;NOMESOC;;;SOC2;NOMESOC2;;;"),
               QStringLiteral("1000009;VERDI;mario;M;2010;;;R;100002;SECONDA;;;;;;;")}));
    const auto out = RegistryImport(deOrvex::Manifestazione()).run(path, nullptr);
    ASSERT_EQ(out.result, RegistryImport::Result::Completed) << out.message.toStdString();
    // The closing message counts the import and names the kept athlete and club, each line
    // separated by an em dash.
    EXPECT_EQ(out.message, QStringLiteral("Operazione completata 1\n\nAtleti iscritti non presenti nel file, mantenuti: "
                                          "1 \u2014 0000556 NUOVI Ada\n\nSocietà delle iscrizioni non presenti nel "
                                          "file, mantenute: 1 \u2014 000777 FINESTRA NUOTO"));
    // ROSSI and BIANCHI are gone, NUOVI stays with his club, and the imported first name "mario"
    // is stored as Mario.
    EXPECT_EQ(rows(QStringLiteral("SELECT CodAtl, Cognome, Nome, Sesso, Anno, CodSoc FROM Atleti ORDER BY CodAtl")),
              (QStringList{"0000556|NUOVI|Ada|F|2011|000777", "1000009|VERDI|Mario|M|2010|100002"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT CodSoc, Societa FROM Societa ORDER BY CodSoc")),
              (QStringList{"000777|FINESTRA NUOTO", "100002|SECONDA"}));
}

// With the box ticked before the pick, the entry takes the athlete's category ESORDIENTI A, shown
// as the list item Esordienti A. CategoriaGara stores the item and Categoria the athlete's text.
TEST_F(EntryWindow, CategoryCheckBoxCopiesTheAthletesCategoryIgnoringCase)
{
    frmIscrizioneAtleti& w = open();
    w.cmdNuovo_Click();
    w.chkCategoriaGara->click();
    pick(QStringLiteral("BIANCHI"));
    EXPECT_EQ(w.cboCategoriaGara->currentText(), QStringLiteral("Esordienti A"));
    choose(w.cboGara, QStringLiteral("SL50"));
    w.cmdSalva_Click();
    EXPECT_EQ(rows(QStringLiteral("SELECT CategoriaGara, Categoria, SessoGara FROM Iscrizioni")),
              QStringList{"Esordienti A|ESORDIENTI A|F"});
    // The category stays selected after the save, ready for the next entry of the run.
    EXPECT_EQ(w.cboCategoriaGara->currentText(), QStringLiteral("Esordienti A")) << "kept for the next entry";
}

// PageUp does nothing in any mode. PageDown saves only in EDIT or NUOVO, never while browsing.
TEST_F(EntryWindow, PageUpNeverActsAndPageDownSavesOnlyWhileEditing)
{
    addEntry(QStringLiteral("0000010"), QStringLiteral("000001"), QStringLiteral("SL50"));
    addEntry(QStringLiteral("0000020"), QStringLiteral("000002"), QStringLiteral("DO50"));
    frmIscrizioneAtleti& w = open();
    w.grdIscrizioni->setFocus();
    press(Qt::Key_PageDown);
    EXPECT_EQ(w.statoEdit(), QStringLiteral("LEGGO"));
    w.cmdAvanti_Click();
    // The counter before PageUp, to show the key did not move the row.
    const QString before = panel(1);
    press(Qt::Key_PageUp);
    EXPECT_EQ(panel(1), before);
    w.cmdModifica_Click();
    typeTime(QStringLiteral("1"));
    press(Qt::Key_PageUp);
    // In EDIT, PageUp neither saves nor leaves edit mode.
    EXPECT_EQ(w.statoEdit(), QStringLiteral("EDIT"));
    w.cmdAnnulla_Click();
    w.cmdNuovo_Click();
    pick(QStringLiteral("ROSSI"));
    choose(w.cboGara, QStringLiteral("FA50"));
    press(Qt::Key_PageUp);
    // PageUp did not save the filled-in new entry; PageDown did, bringing the count from 2 to 3.
    EXPECT_EQ(entries().size(), 2);
    press(Qt::Key_PageDown);
    EXPECT_EQ(entries().size(), 3);
}

// Enter in the time box acts as Tab: the box loses focus and an empty time becomes 99.99.99 on
// leaving. Esc then cancels the edit without writing anything.
TEST_F(EntryWindow, EscCascadeEnterAsTabAndTheTimeBoxOnLeaving)
{
    addEntry(QStringLiteral("0000010"), QStringLiteral("000001"), QStringLiteral("SL50"));
    frmIscrizioneAtleti& w = open();
    w.cmdModifica_Click();
    w.txtTempo->setFocus();
    w.txtTempo->clear();
    press(Qt::Key_Return);
    EXPECT_EQ(w.txtTempo->text(), QStringLiteral("99.99.99"));
    EXPECT_NE(QApplication::focusWidget(), w.txtTempo);
    press(Qt::Key_Escape);
    EXPECT_EQ(w.statoEdit(), QStringLiteral("LEGGO"));
    // The cancel shows the stored row again, and the table was never written.
    EXPECT_EQ(w.txtTempo->text(), QStringLiteral("01.00.00")) << "the stored row again";
    EXPECT_EQ(rows(QStringLiteral("SELECT TempoIscrizione FROM Iscrizioni")), QStringList{"01.00.00"});
    // A letter in the code box beeps.
    w.cmdNuovo_Click();
    w.txtCodAtl->setFocus();
    const int beeps = dlg.beeps();
    // Only digits are taken in the code box. A letter costs one beep.
    QTest::keyClick(w.txtCodAtl, Qt::Key_A);
    EXPECT_EQ(dlg.beeps(), beeps + 1);
    // Esc from NUOVO goes back to browse mode.
    press(Qt::Key_Escape);
    EXPECT_EQ(w.statoEdit(), QStringLiteral("LEGGO"));
}

// A box painted red by a refused save stays red when it gets focus and loses the red once focus
// leaves. The sex box shows no focus colour.
TEST_F(EntryWindow, FieldColoursFollowTheFocusWithTheListedExceptions)
{
    addEntry(QStringLiteral("0000010"), QStringLiteral("000001"), QStringLiteral("DO100"));
    addEntry(QStringLiteral("0000010"), QStringLiteral("000001"), QStringLiteral("SL50"));
    frmIscrizioneAtleti& w = open();
    w.cmdNuovo_Click();
    pick(QStringLiteral("ROSSI"));
    choose(w.cboGara, QStringLiteral("FA50"));
    // ROSSI already has two entries, so this save is refused with Max gare.
    w.cmdSalva_Click(); // "Max gare": code box red, focus on the event list
    EXPECT_TRUE(w.isRosso(w.txtCodAtl));
    w.txtCodAtl->setFocus();
    EXPECT_EQ(FieldColours::colourOf(w.txtCodAtl), FieldColours::kRed) << "keeps red on getting the focus";
    w.cboLivelloGara->setFocus();
    // These are the values the window sets when the focus leaves the code box and when the level
    // box gets it.
    EXPECT_EQ(FieldColours::colourOf(w.txtCodAtl), 0xC0FFFF);
    EXPECT_EQ(FieldColours::colourOf(w.cboLivelloGara), 0xFFFF);
    w.cboSessoGara->setFocus();
    EXPECT_EQ(FieldColours::colourOf(w.cboSessoGara), 0xC0FFFF) << "the sex box has no focus colour";
}

// Deletes from the last row and checks the confirmation box, the row landed on and the
// empty-archive state.
TEST_F(EntryWindow, DeletionAsksAndLandsOnThePreviousRow)
{
    addEntry(QStringLiteral("0000020"), QStringLiteral("000002"), QStringLiteral("SL50"));
    addEntry(QStringLiteral("0000010"), QStringLiteral("000001"), QStringLiteral("DO50"));
    addEntry(QStringLiteral("0000010"), QStringLiteral("000001"), QStringLiteral("SL50"));
    frmIscrizioneAtleti& w = open();
    // The third Avanti is one past the last row and must not move.
    w.cmdAvanti_Click();
    w.cmdAvanti_Click();
    w.cmdAvanti_Click();
    EXPECT_EQ(panel(1), QStringLiteral("Iscrizione 3 di 3")) << "stays on the last row";
    dlg.answer(Dialogs::Answer::Yes);
    // Yes removes ROSSI SL50, the last row, and the window lands on ROSSI DO50, now the second of
    // two.
    w.cmdCancella_Click();
    ASSERT_EQ(dlg.messages().size(), 1);
    EXPECT_EQ(dlg.messages().first().text, QStringLiteral("Confermi cancellazione?"));
    EXPECT_EQ(dlg.messages().first().defaultButton, 2);
    EXPECT_EQ(panel(1), QStringLiteral("Iscrizione 2 di 2"));
    EXPECT_EQ(w.cboGara->currentText(), QStringLiteral("DO50"));
    // No keeps both rows.
    dlg.answer(Dialogs::Answer::No);
    w.cmdCancella_Click();
    EXPECT_EQ(panel(1), QStringLiteral("Iscrizione 1 di 2"));
    // Two Yes answers queued for the two deletions that follow.
    dlg.answer({Dialogs::Answer::Yes, Dialogs::Answer::Yes});
    w.cmdCancella_Click();
    w.cmdCancella_Click();
    EXPECT_EQ(panel(1), QStringLiteral("Archivio Vuoto"));
    // With no rows left, only Nuovo and Esci are shown.
    EXPECT_EQ(shownButtons(), (QStringList{"cmdNuovo", "cmdEsci"}));
}

TEST_F(EntryWindow, FiltersAndHeaderSortNarrowAndOrderTheList)
{
    // BIANCHI has a result, ROSSI's DO50 has NULL and his SL50 has an empty text, which the "no
    // result" filter must treat alike.
    addEntry(QStringLiteral("0000020"), QStringLiteral("000002"), QStringLiteral("SL50"), "A", "00.40.00");
    addEntry(QStringLiteral("0000010"), QStringLiteral("000001"), QStringLiteral("DO50"));
    addEntry(QStringLiteral("0000010"), QStringLiteral("000001"), QStringLiteral("SL50"), "A", "");
    frmIscrizioneAtleti& w = open();
    w.cboFiltroCognome->setFocus();
    // Typing "RO" narrows the list to ROSSI's two entries.
    QTest::keyClicks(w.cboFiltroCognome, QStringLiteral("RO"));
    EXPECT_EQ(listedEvents(), (QStringList{"0000010 DO50", "0000010 SL50"}));
    // The filter matches by the one form of a text: an invisible character or a no-break blank
    // pasted in finds what the letters name; the box keeps what was typed.
    for (const QString& typed : {QStringLiteral("R\u200BO"), QStringLiteral("\u00A0RO\u200E")}) {
        w.cboFiltroCognome->setEditText(typed);
        EXPECT_EQ(listedEvents(), (QStringList{"0000010 DO50", "0000010 SL50"})) << typed.toStdString();
        EXPECT_EQ(w.cboFiltroCognome->currentText(), typed);
    }
    w.cboFiltroCognome->setEditText(QString());
    EXPECT_EQ(listedEvents().size(), 3);
    // The ticked box lists only entries without a result, which leaves out BIANCHI's 00.40.00.
    w.chkSenzaRisultato->click();
    EXPECT_EQ(listedEvents(), (QStringList{"0000010 DO50", "0000010 SL50"}))
        << "no value and the empty text are both no result";
    w.chkSenzaRisultato->click();
    w.cboFiltroSocieta->setCurrentIndex(w.cboFiltroSocieta->findText(QStringLiteral("DELFINI")));
    w.cboFiltroSocieta_Click();
    EXPECT_EQ(listedEvents(), QStringList{"0000020 SL50"});
    w.cboFiltroSocieta->setCurrentIndex(0);
    w.cboFiltroSocieta_Click();
    // A click 5 pixels inside header section 6 sorts by event, so ordinamento starts with Gara and
    // DO50 comes first.
    QTest::mouseClick(w.grdIscrizioni->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(w.grdIscrizioni->horizontalHeader()->sectionViewportPosition(6) + 5, 5));
    EXPECT_EQ(w.ordinamento, QStringLiteral("Gara, SessoGara, CategoriaGara, LivelloGara, TempoIscrizione"));
    EXPECT_EQ(listedEvents().first(), QStringLiteral("0000010 DO50"));
}

// The counter and buttons follow the tab shown. The relay tab has no rows here, so it says
// "Archivio Vuoto" and hides Modifica. While editing, the relay tab is disabled.
TEST_F(EntryWindow, TabChangeFollowsTheShownList)
{
    addEntry(QStringLiteral("0000010"), QStringLiteral("000001"), QStringLiteral("SL50"));
    frmIscrizioneAtleti& w = open();
    w.tabIscrizioni->setCurrentIndex(1);
    EXPECT_EQ(panel(1), QStringLiteral("Archivio Vuoto"));
    EXPECT_FALSE(w.cmdModifica->isVisibleTo(&w));
    w.tabIscrizioni->setCurrentIndex(0);
    EXPECT_EQ(panel(1), QStringLiteral("Iscrizione 1 di 1"));
    EXPECT_TRUE(w.cmdModifica->isVisibleTo(&w));
    w.cmdModifica_Click();
    EXPECT_FALSE(w.tabIscrizioni->isTabEnabled(1));
    w.cmdAnnulla_Click();
    EXPECT_TRUE(w.tabIscrizioni->isTabEnabled(1));
}

// Annulla takes the entry window back to browse while the athlete window stays open. A double
// click there then beeps, closes neither window and leaves the current entry's code as it was.
TEST_F(EntryWindow, PickIntoABrowsingWindowBeepsAndLosesNothing)
{
    addEntry(QStringLiteral("0000010"), QStringLiteral("000001"), QStringLiteral("SL50"));
    frmIscrizioneAtleti& w = open();
    w.cmdNuovo_Click();
    QTest::mouseClick(w.cmdCercaAtleta, Qt::LeftButton);
    w.cmdAnnulla_Click();
    frmAtletiMan& a = frmAtletiMan::instance();
    const int beeps = dlg.beeps();
    a.grdAtleti_DblClick();
    EXPECT_EQ(dlg.beeps(), beeps + 1);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(a.isVisible());
    EXPECT_EQ(w.txtCodAtl->text(), QStringLiteral("0000010"));
}

// A meet opened from outside replaces the one under the window. The window drops the typed new
// entry, lists the new meet's two entries, and a later Salva writes nothing.
TEST_F(EntryWindow, AnotherMeetOpenedUnderTheWindowDropsTheTypedEntryAndListsTheNewMeet)
{
    addEntry(QStringLiteral("0000010"), QStringLiteral("000001"), QStringLiteral("SL50"));
    frmIscrizioneAtleti& w = open();
    w.cmdNuovo_Click();
    pick(QStringLiteral("ROSSI"));
    {
        Connection other(QStringLiteral("other"));
        ASSERT_TRUE(other.openFile(ts.makeMeet(QStringLiteral("ALTRO"))));
        other.execute(QStringLiteral("INSERT INTO Iscrizioni (CodAtl, Gara, FlagStaffetta) VALUES ('7', 'FA50', 'A'), "
                                     "('8', 'FA50', 'A')"));
    }
    // processEvents lets the window react to the meet change before the checks run.
    Startup::apriManifestazione(QStringLiteral("QX-ALTRO.mdb"));
    QCoreApplication::processEvents();
    EXPECT_EQ(w.statoEdit(), QStringLiteral("LEGGO"));
    // The first of the new meet's two entries is shown.
    EXPECT_EQ(w.txtCodAtl->text(), QStringLiteral("7"));
    EXPECT_EQ(panel(1), QStringLiteral("Iscrizione 1 di 2"));
    w.cmdSalva_Click();
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM Iscrizioni")), QStringList{"2"}) << "nothing written";
}

// Each visible heading of both grids must fit its column with at least 12 pixels to spare.
TEST_F(EntryWindow, NoGridHeadingIsCut)
{
    frmIscrizioneAtleti& w = open();
    for (QTableView* grid : {w.grdIscrizioni, w.grdIscrizioniStaf}) {
        QAbstractItemModel* m = grid->model();
        for (int c = 0; c < m->columnCount(); ++c) {
            if (grid->isColumnHidden(c))
                continue;
            const QString heading = m->headerData(c, Qt::Horizontal).toString();
            EXPECT_GE(grid->columnWidth(c), grid->horizontalHeader()->fontMetrics().horizontalAdvance(heading) + 12)
                << heading.toStdString();
        }
    }
}

// A trigger makes every insert into Iscrizioni fail. The save shows one error box, no transaction
// is open while any box is up, the window stays in NUOVO and no row is written.
TEST_F(EntryWindow, AFailedSaveEndsItsWritesBeforeTheBox)
{
    Connection& db = deOrvex::Manifestazione();
    ASSERT_TRUE(db.executeScript(QStringLiteral(
        "CREATE TRIGGER no_entry BEFORE INSERT ON Iscrizioni BEGIN SELECT RAISE(ABORT, 'bloccato'); END")));
    frmIscrizioneAtleti& w = open();
    w.cmdNuovo_Click();
    pick(QStringLiteral("ROSSI"));
    choose(w.cboGara, QStringLiteral("SL50"));
    // boxesWhile runs the save and checks the predicate at each box the dialogs show.
    const BoxesShown shown = boxesWhile([&] { w.cmdSalva_Click(); }, [&] { return !db.inTransaction(); }, dlg);
    ASSERT_EQ(shown.texts.size(), 1);
    EXPECT_TRUE(shown.texts.first().startsWith(QStringLiteral("Impossibile salvare i dati: ")));
    EXPECT_TRUE(shown.heldAtEveryBox) << "no write open behind the box";
    EXPECT_EQ(w.statoEdit(), QStringLiteral("NUOVO"));
    EXPECT_TRUE(entries().isEmpty());
}

// The entries of a meet file held by another program are not read: the opening says why, once
// (its filter, entry and relay lists are one step), and claims no empty archive; the next
// opening after the lock goes lists them.
TEST_F(EntryWindow, AMeetInUseIsToldAtOpeningAndListedOnceTheLockGoes)
{
    // The entry is stored before the lock, so only the lock keeps it from being read.
    addEntry(QStringLiteral("0000010"), QStringLiteral("000001"), QStringLiteral("SL50"));
    {
        // The meet stays held until the end of this block.
        HeldMeet held(meetPath);
        ASSERT_TRUE(held.isHeld());
        frmIscrizioneAtleti& w = open();
        // Exactly one message, the refused read, even though the filters, entries and relays are
        // all read at opening.
        EXPECT_EQ(dlg.messageTexts(), QStringList{HeldMeet::readRefused(meetPath)});
        EXPECT_EQ(w.grdIscrizioni->model()->rowCount(), 0);
        EXPECT_EQ(panel(1), QString()) << "not read, so not known to be empty";
        frmMain::instance().closeChild(&w);
    }
    dlg.clear();
    frmIscrizioneAtleti& w = open();
    EXPECT_TRUE(dlg.messageTexts().isEmpty());
    EXPECT_EQ(w.grdIscrizioni->model()->rowCount(), 1);
    EXPECT_EQ(panel(1), QStringLiteral("Iscrizione 1 di 1"));
    // Once read, the club filter holds "tutte le società" and the one club with an entry.
    EXPECT_EQ(w.cboFiltroSocieta->count(), 2);
}

// "Salva" while another program holds the meet, which lets go at the first box: the one box says
// that nothing was saved, and nothing was; the entry stays typed, and the next "Salva" stores it.
TEST_F(EntryWindow, ASaveOnAHeldMeetSaysNothingWasSaved)
{
    frmIscrizioneAtleti& w = open();
    w.cmdNuovo_Click();
    pick(QStringLiteral("ROSSI"));
    choose(w.cboGara, QStringLiteral("SL50"));
    // The lock is released when the first box appears, so the message list holds only the refused
    // save.
    EXPECT_EQ(HeldMeet::letGoAtFirstBox(meetPath, dlg, [&] { w.cmdSalva_Click(); }),
              QStringList{HeldMeet::saveRefused(meetPath)});
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_EQ(w.statoEdit(), QStringLiteral("NUOVO"));
    dlg.clear();
    // The same entry, still typed, is saved now that the meet is free.
    w.cmdSalva_Click();
    EXPECT_TRUE(dlg.messageTexts().isEmpty()) << dlg.messageTexts().join(u'/').toStdString();
    EXPECT_EQ(entries().size(), 1);
}

// A stored entry stays in its event whatever its athlete's sex: shown, changed in its time only
// and saved, it writes its event key back as stored and its event still counts it.
TEST_F(EntryWindow, ChangingOnlyTheTimeKeepsAStoredEntryInItsEvent)
{
    // Each case pairs an athlete with a stored event sex. The comment on each line gives the
    // reason for that case.
    const struct
    {
        const char* athlete;
        const char* sesso;
    } cases[] = {
        {"0000010", "X"}, // ROSSI, male, in a mixed event
        {"0000010", "F"}, // a male athlete in an "F" event, as an entries file can leave him
        {"0000020", "M"}, // BIANCHI, female, in an "M" event
        {"0000010", "M"}, // ROSSI in his own sex's event
        {"0000010", ""},  // no event sex at all, which the box cannot show
    };
    Connection& db = deOrvex::Manifestazione();
    for (const auto& c : cases) {
        const QString sesso = QString::fromUtf8(c.sesso);
        SCOPED_TRACE(std::string(c.athlete) + " in SL50 " + c.sesso);
        // Each round starts from an empty table so the row check sees only this case's entry.
        db.execute(QStringLiteral("DELETE FROM Iscrizioni"));
        const QString club =
            c.athlete == QLatin1String("0000010") ? QStringLiteral("000001") : QStringLiteral("000002");
        const qint64 id = addEntry(QString::fromUtf8(c.athlete), club, QStringLiteral("SL50"));
        db.execute(QStringLiteral("UPDATE Iscrizioni SET SessoGara = ?, CategoriaGara = 'Ragazzi' WHERE ID = ?"),
                   {sesso, id});
        frmIscrizioneAtleti& w = open();
        showRow(id);
        // An empty event sex is shown as M, the box being unable to show an empty value.
        const QString shown = sesso.isEmpty() ? QStringLiteral("M") : sesso;
        EXPECT_EQ(w.cboSessoGara->currentText(), shown) << "the entry's own event sex is shown";
        QTest::mouseClick(w.cmdModifica, Qt::LeftButton);
        typeTime(QStringLiteral("00.40.00"));
        // SessoGara, Gara and CategoriaGara are written back as stored, including the empty sex.
        // Only the time changes.
        QTest::mouseClick(w.cmdSalva, Qt::LeftButton);
        EXPECT_EQ(w.statoEdit(), QStringLiteral("LEGGO"));
        EXPECT_EQ(rows(QStringLiteral("SELECT Gara, SessoGara, CategoriaGara, TempoIscrizione FROM Iscrizioni")),
                  QStringList{QStringLiteral("SL50|") + sesso + QStringLiteral("|Ragazzi|00.40.00")});
        // The stored event key still counts the entry once after the save.
        EXPECT_EQ(iscrizioniGara(db, EventKey{QStringLiteral("SL50"), sesso, QStringLiteral("Ragazzi"), {}, {}}), 1);
        EXPECT_EQ(w.cboSessoGara->currentText(), shown) << "the saved row shown again";
        // Closing the window lets the next round's open() read the table again.
        frmMain::instance().closeChild(&w);
    }
}

// The key's boxes the operator sets while changing an entry are saved, and so is the category
// the ticked box takes from the athlete; a new entry still takes its athlete's sex.
TEST_F(EntryWindow, TheOperatorsKeyChoicesAndANewEntrysAthleteSexAreSaved)
{
    const qint64 id = addEntry(QStringLiteral("0000010"), QStringLiteral("000001"), QStringLiteral("SL50"));
    // The entry's event sex F is changed to X and saved. CategoriaGara stays empty because the
    // category box was not ticked.
    deOrvex::Manifestazione().execute(QStringLiteral("UPDATE Iscrizioni SET SessoGara = 'F' WHERE ID = ?"), {id});
    frmIscrizioneAtleti& w = open();
    showRow(id);
    QTest::mouseClick(w.cmdModifica, Qt::LeftButton);
    choose(w.cboSessoGara, QStringLiteral("X"));
    QTest::mouseClick(w.cmdSalva, Qt::LeftButton);
    EXPECT_EQ(rows(QStringLiteral("SELECT SessoGara, CategoriaGara FROM Iscrizioni")), QStringList{"X|"});

    // With the box ticked, showing the row proposes ROSSI's category, and saving the unchanged
    // edit stores Ragazzi. The box is unticked again afterwards.
    w.chkCategoriaGara->click();
    showRow(id);
    EXPECT_EQ(w.cboCategoriaGara->currentText(), QStringLiteral("Ragazzi"));
    QTest::mouseClick(w.cmdModifica, Qt::LeftButton);
    QTest::mouseClick(w.cmdSalva, Qt::LeftButton);
    EXPECT_EQ(rows(QStringLiteral("SELECT SessoGara, CategoriaGara FROM Iscrizioni")), QStringList{"X|Ragazzi"});
    w.chkCategoriaGara->click();

    w.cmdNuovo_Click();
    // M is chosen before the pick; picking BIANCHI replaces it with her F, which the save then
    // stores.
    choose(w.cboSessoGara, QStringLiteral("M"));
    pick(QStringLiteral("BIANCHI"));
    EXPECT_EQ(w.cboSessoGara->currentText(), QStringLiteral("F")) << "proposed for the new entry";
    choose(w.cboGara, QStringLiteral("DO50"));
    w.cmdSalva_Click();
    EXPECT_EQ(rows(QStringLiteral("SELECT CodAtl, Gara, SessoGara FROM Iscrizioni WHERE CodAtl = '0000020'")),
              QStringList{"0000020|DO50|F"});
}

// The window opened while another program holds the meet, which lets go at the box: the grid is
// unread and only "Nuovo" and "Esci" are shown. The operator's first click on the grid reads it,
// and the window is as an opening on the free meet leaves it: the counter and "Modifica",
// "Cancella" and the arrows.
TEST_F(EntryWindow, AListReadAtTheFirstTouchShowsTheButtonsItsRowsAllow)
{
    addEntry(QStringLiteral("0000010"), QStringLiteral("000001"), QStringLiteral("SL50"));
    addEntry(QStringLiteral("0000020"), QStringLiteral("000002"), QStringLiteral("SL100"));
    // The buttons this test compares, in a fixed order.
    const auto shown = [](frmIscrizioneAtleti& w) {
        QStringList out;
        for (QPushButton* b : {w.cmdNuovo, w.cmdModifica, w.cmdCancella, w.cmdAvanti, w.cmdIndietro, w.cmdEsci})
            if (b->isVisibleTo(&w))
                out.append(b->objectName());
        return out;
    };
    const QStringList whole{QStringLiteral("cmdNuovo"), QStringLiteral("cmdModifica"), QStringLiteral("cmdCancella"),
                            QStringLiteral("cmdAvanti"), QStringLiteral("cmdIndietro"), QStringLiteral("cmdEsci")};
    frmIscrizioneAtleti* opened = nullptr;
    // The lock is released at the refused-read box, so the window opens with its grid unread.
    EXPECT_EQ(HeldMeet::letGoAtFirstBox(meetPath, dlg, [&] { opened = &open(); }),
              QStringList{HeldMeet::readRefused(meetPath)});
    ASSERT_TRUE(opened);
    frmIscrizioneAtleti& w = *opened;
    // Unread, the grid offers only Nuovo and Esci.
    EXPECT_TRUE(ListRead::shownUnread(w.grdIscrizioni));
    EXPECT_EQ(shown(w), (QStringList{QStringLiteral("cmdNuovo"), QStringLiteral("cmdEsci")}));

    dlg.clear();
    ReadCheck::newAction();
    // The first click on the grid reads the list without a box. The counter and the full button
    // set then appear as after an opening on a free meet.
    QTest::mouseClick(w.grdIscrizioni->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(dlg.messageTexts(), QStringList());
    EXPECT_FALSE(ListRead::shownUnread(w.grdIscrizioni));
    EXPECT_EQ(w.grdIscrizioni->model()->rowCount(), 2);
    EXPECT_EQ(panel(1), QStringLiteral("Iscrizione 1 di 2"));
    EXPECT_EQ(shown(w), whole);
}
