/*
 * Tests of the athlete window frmAtletiMan, opened from the main window's menu against an open
 * meet from OpenMeetTest. The fixture seeds clubs, athletes and entries with direct SQL and then
 * drives the window as the operator does: focus, typed keys, combo choices, mouse clicks and
 * direct calls to its button slots. Results are read back from the Atleti and Iscrizioni tables
 * through rows(), from the status bar panels, from field colours and from the texts and beeps
 * recorded in dlg. Rows are seeded before open(), because the list, the club boxes and the counts
 * each test checks are those the window reads. A few tests register a FakeCaller as the
 * IscrizioneAtleti pick caller to see where a double-clicked code goes.
 */
#include "support/OpenMeetTest.h"

#include "platform/Database.h"
#include "platform/ReadCheck.h"
#include "platform/StatusPanels.h"
#include "registry/RegistryRules.h"
#include "registry/frmAtletiMan.h"
#include "registry/frmSocietaMan.h"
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
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QRegularExpression>
#include <QTest>

namespace {

class AthleteWindow : public OpenMeetTest
{
protected:
    // Runs after every test, whatever state it left the window in, so that the next test starts
    // from a closed window, no caller windows and no registered pick caller.
    void TearDown() override
    {
        frmAtletiMan& a = frmAtletiMan::instance();
        // Cancelling before closing takes the window out of NUOVO or EDIT, so closing it never
        // leaves a half-typed row behind.
        a.cmdAnnulla_Click();
        frmMain::instance().closeChild(&a);
        for (QWidget* w : std::as_const(m_callers))
            frmMain::instance().closeChild(w);
        // The caller windows were created with no parent, so the fixture deletes them itself, and
        // their line edits go with them as Qt children.
        qDeleteAll(m_callers);
        // Registers an empty entry so that no later test calls lambdas that point into this test's
        // FakeCaller structs. Those structs are freed with m_fakes once the fixture is destroyed.
        frmAtletiMan::setPickCaller(QStringLiteral("IscrizioneAtleti"), {});
        OpenMeetTest::TearDown();
    }

    // Uses EXPECT_TRUE rather than ASSERT_TRUE because gtest's ASSERT macros can only be used in
    // functions that return void, and this one returns a reference.
    frmAtletiMan& open()
    {
        frmMain::instance().trigger(QStringLiteral("MnuAtletiMan"));
        frmAtletiMan& w = frmAtletiMan::instance();
        EXPECT_TRUE(w.isVisible());
        return w;
    }
    // Writes straight to the table and skips every check the window makes, so tests can hold rows
    // the window would refuse: unpadded codes such as "1" or "GAM", sex "X", or a club code with
    // no club. Because this helper returns void, an ASSERT failure ends the helper, not the test.
    void addAthlete(const QString& code, const QString& surname, const QString& name, const QString& sex,
                    const QString& club, int year = 2010, const QString& date = QString())
    {
        ASSERT_EQ(deOrvex::Manifestazione().execute(
                      QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, Anno, CodSoc, DataNascita) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                      {code, surname, name, sex, year, club, date}),
                  1);
    }
    // FlagStaffetta 'A' marks an individual entry. The club-move test sets it against a relay row
    // flagged 'S', which must not move.
    void addEntry(const QString& code, const QString& club, const QString& event)
    {
        ASSERT_EQ(deOrvex::Manifestazione().execute(
                      QStringLiteral("INSERT INTO Iscrizioni (CodAtl, CodSoc, Gara, FlagStaffetta) VALUES (?, ?, ?, 'A')"),
                      {code, club, event}),
                  1);
    }
    // The tests read panel 1 as the position or archive state ("Atleta 1 di 1", "Archivio Vuoto"),
    // panel 2 as the refusal message and panel 3 as the mode ("Nuovo Atleta").
    QString panel(int n) { return frmAtletiMan::instance().sbStato->panel(n); }
    void typeInto(QWidget* box, const QString& text)
    {
        // Gives the box the focus first, so the keys reach it and a later tab() leaves it, which
        // is when the window pads codes and sets letter case.
        box->setFocus();
        typeText(box, text);
    }
    void choose(QComboBox* box, const QString& text)
    {
        box->setFocus();
        // On an editable combo the current edit text is selected first, so the typed text replaces
        // it and is not appended to it.
        if (box->isEditable()) {
            box->lineEdit()->selectAll();
            typeText(box, text);
        } else {
            // findText returns -1 for a text not in the list, and setting index -1 leaves the
            // combo with no choice.
            box->setCurrentIndex(box->findText(text));
        }
    }
    // Fills a new athlete's boxes with valid values.
    void fillValid(frmAtletiMan& w, const QString& code)
    {
        // The code is passed in so that each loop iteration can use a new one and never hit
        // "Codice già in archivio". Surname and name are typed in lower case so the window's case
        // rules are exercised on every save.
        typeInto(w.txtCodAtl, code);
        typeInto(w.txtCognome, QStringLiteral("verdi"));
        typeInto(w.txtNome, QStringLiteral("luca"));
        choose(w.cboSesso, QStringLiteral("M"));
        choose(w.cboGiorno, QStringLiteral("05"));
        choose(w.cboMese, QStringLiteral("06"));
        choose(w.cboAnno, QStringLiteral("2009"));
        choose(w.cboCodSoc, QStringLiteral("000001"));
        // Leaves the club code box so the club name is filled in from it before any save. Saves
        // done with the focus still inside a box are tested on their own.
        tab();
    }
    QStringList athletes()
    {
        // rows() gives each row as its columns joined by '|', so every expected string in this
        // file follows this column order, e.g. "0004567|BIANCHI|Anna
        // Maria|F|2011|20110228|000001|ESORDIENTI A|ESORDIENTI A".
        return rows(QStringLiteral("SELECT CodAtl, Cognome, Nome, Sesso, Anno, DataNascita, CodSoc, Categoria, "
                                   "CategoriaKtl FROM Atleti ORDER BY ID"));
    }
    QStringList listedSurnames()
    {
        QStringList out;
        // Reads the recordset behind the grid, not the grid cells, so the result follows the
        // window's current letter filter, club filter and sort order.
        Recordset& r = frmAtletiMan::instance().lista();
        for (int i = 0; i < r.recordCount(); ++i)
            out.append(r.valueAt(i, QStringLiteral("Cognome")).toString());
        return out;
    }
    void selectRow(int row)
    {
        frmAtletiMan& w = frmAtletiMan::instance();
        // Only moves the current index, with no click, so the window's reaction to a current-row
        // change is tested apart from any mouse handling.
        w.grdAtleti->setCurrentIndex(w.grdAtleti->model()->index(row, 1));
    }
    void doubleClickRow(int row)
    {
        frmAtletiMan& w = frmAtletiMan::instance();
        selectRow(row);
        // Aims at the centre of the row's column-2 cell, so the clicks land on the row just
        // selected.
        const QRect rect = w.grdAtleti->visualRect(w.grdAtleti->model()->index(row, 2));
        // A single click comes before the double click, as with a real mouse, so the row is
        // current when the double click arrives.
        QTest::mouseClick(w.grdAtleti->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(w.grdAtleti->viewport(), Qt::LeftButton, {}, rect.center());
    }

    // A stand-in for a window that asks for an athlete: a code box in a child of the main window.
    struct FakeCaller
    {
        // The caller's top-level widget. The window must show it and make it active for the pick
        // to reach it.
        QWidget* window = nullptr;
        // The box that receives the picked code. When it is disabled, the caller reports that it
        // cannot take a code.
        QLineEdit* code = nullptr;
        // Takes the focus after a code is handed over, so a test can see that the take callback
        // ran and where the focus went.
        QLineEdit* other = nullptr;
        // Every code handed over, in order. It stays empty when the window refuses or skips the
        // pick.
        QStringList taken;
    };
    // Builds a caller and registers it under "IscrizioneAtleti" with three callbacks: the window
    // to hand the code to, whether its code box is enabled, and the action that takes a code. The
    // caller window is not shown here; tests that need it visible call showChild, and the
    // unknown-tag test leaves it hidden. The fixture owns both the struct and the window until
    // TearDown.
    FakeCaller* installCaller()
    {
        auto* c = new FakeCaller;
        c->window = new QWidget;
        c->code = new QLineEdit(c->window);
        c->other = new QLineEdit(c->window);
        // Places the second box below the first so the two edits do not overlap inside the 200 by
        // 80 window.
        c->other->move(0, 30);
        c->window->resize(200, 80);
        m_callers.append(c->window);
        m_fakes.emplace_back(c);
        frmAtletiMan::setPickCaller(QStringLiteral("IscrizioneAtleti"),
                                    {[c] { return c->window; }, [c] { return c->code->isEnabled(); },
                                     [c](const QString& code) {
                                         // The take action sets the code, records it in taken and
                                         // then moves the focus to the other box. The double-click
                                         // test checks that last step.
                                         c->code->setText(code);
                                         c->taken.append(code);
                                         c->other->setFocus();
                                     }});
        return c;
    }

    // The caller windows, closed and deleted in TearDown.
    QList<QWidget*> m_callers;
    // Owns the FakeCaller structs, so the pointers captured by the registered lambdas stay valid
    // until the fixture is destroyed.
    std::vector<std::unique_ptr<FakeCaller>> m_fakes;
};

} // namespace

// Follows one new athlete from Nuovo to Salva. Leaving the code box pads "4567" to seven digits as
// "0004567". Leaving the names makes the surname upper case and each word of the name capitalised.
// Day 28, month 02 and year 2011 are stored as "20110228". The chosen category is stored in upper
// case in both category columns.
TEST_F(AthleteWindow, NewAthleteStoredWithPaddedCodeCapitalsDateAndCategory)
{
    addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
    frmAtletiMan& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Atleti"));
    EXPECT_EQ(panel(1), QStringLiteral("Archivio Vuoto"));
    QTest::mouseClick(w.cmdNuovo, Qt::LeftButton);
    EXPECT_EQ(panel(3), QStringLiteral("Nuovo Atleta"));
    typeInto(w.txtCodAtl, QStringLiteral("4567"));
    tab();
    EXPECT_EQ(w.txtCodAtl->text(), QStringLiteral("0004567"));
    typeInto(w.txtCognome, QStringLiteral("bianchi"));
    typeInto(w.txtNome, QStringLiteral("anna maria"));
    tab();
    EXPECT_EQ(w.txtCognome->text(), QStringLiteral("BIANCHI"));
    EXPECT_EQ(w.txtNome->text(), QStringLiteral("Anna Maria"));
    choose(w.cboSesso, QStringLiteral("F"));
    choose(w.cboGiorno, QStringLiteral("28"));
    choose(w.cboMese, QStringLiteral("02"));
    choose(w.cboAnno, QStringLiteral("2011"));
    // The category is set by index rather than by typing, so the stored upper-case text comes from
    // the save and not from the box.
    w.cboCategoria->setCurrentIndex(w.cboCategoria->findText(QStringLiteral("Esordienti A")));
    choose(w.cboCodSoc, QStringLiteral("000001"));
    tab();
    EXPECT_EQ(w.cboSocieta->currentText(), QStringLiteral("NUOTO CLUB"));
    QTest::mouseClick(w.cmdSalva, Qt::LeftButton);

    EXPECT_EQ(athletes(),
              QStringList{"0004567|BIANCHI|Anna Maria|F|2011|20110228|000001|ESORDIENTI A|ESORDIENTI A"});
    // A successful save returns the window to LEGGO, shows the row's position and clears the
    // message panel.
    EXPECT_EQ(w.statoEdit(), QStringLiteral("LEGGO"));
    EXPECT_EQ(panel(1), QStringLiteral("Atleta 1 di 1"));
    EXPECT_EQ(panel(2), QString());
    EXPECT_EQ(w.cboGiorno->currentText(), QStringLiteral("28"));
    EXPECT_EQ(w.cboSocieta->currentText(), QStringLiteral("NUOTO CLUB"));
}

// Opens and closes a row with the mouse three times: edit then save, edit then cancel, new then
// cancel. After each, the focus must be inside the window but not on cmdCancella, where a
// following Space or Enter would press delete and raise the confirmation box.
TEST_F(AthleteWindow, AfterASaveOrACancelTheFocusIsOnNoDeleteButton)
{
    addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
    addAthlete(QStringLiteral("0000001"), QStringLiteral("ROSSI"), QStringLiteral("Anna"), QStringLiteral("F"),
               QStringLiteral("000001"), 2010, QStringLiteral("20100315"));
    frmAtletiMan& w = open();
    // Each row opened and closed with the mouse, as the operator does.
    const std::pair<QPushButton*, QPushButton*> steps[] = {
        {w.cmdModifica, w.cmdSalva}, {w.cmdModifica, w.cmdAnnulla}, {w.cmdNuovo, w.cmdAnnulla}};
    for (const auto& [opens, closes] : steps) {
        // Names the step after its two buttons' captions, so a failure shows which pair was
        // clicked.
        const std::string step = (opens->text() + QStringLiteral(" ") + closes->text()).toStdString();
        QTest::mouseClick(opens, Qt::LeftButton);
        QTest::mouseClick(closes, Qt::LeftButton);
        EXPECT_EQ(w.statoEdit(), QStringLiteral("LEGGO")) << step;
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << step;
        EXPECT_NE(focus, w.cmdCancella) << step;
        EXPECT_TRUE(w.isAncestorOf(focus)) << step;
        // A Space or an Enter next asks nothing and deletes nothing.
        const QStringList before = athletes();
        ASSERT_EQ(before.size(), 1) << step;
        QTest::keyClick(focus, Qt::Key_Space);
        // Reads the focus widget again, because the Space may already have moved the focus away.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(dlg.messageTexts().isEmpty()) << step << dlg.messageTexts().join(u'|').toStdString();
        EXPECT_EQ(athletes(), before) << step;
    }
}

// Page Down saves while the code box still has the focus, so no focus-out has padded or recased
// anything yet. The save itself must still turn "12" into "0000012" and "verdi" and "luca" into
// "VERDI" and "Luca". The category stays empty because none was chosen.
TEST_F(AthleteWindow, SaveByPageDownInsideABoxStillPadsAndSetsCase)
{
    addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
    frmAtletiMan& w = open();
    w.cmdNuovo_Click();
    fillValid(w, QStringLiteral("88"));
    w.txtCodAtl->setFocus();
    w.txtCodAtl->selectAll();
    // selectAll makes the typed "12" replace the "88" that fillValid put in.
    QTest::keyClicks(w.txtCodAtl, QStringLiteral("12"));
    press(Qt::Key_PageDown);
    EXPECT_EQ(athletes(), QStringList{"0000012|VERDI|Luca|M|2009|20090605|000001||"});
}

TEST_F(AthleteWindow, EachFailedCheckPaintsItsFieldsAndSaysWhy)
{
    addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
    // Each case spoils one field of an otherwise valid athlete and lists the message expected in
    // panel 2 and the fields expected to turn red. The first field listed is where the focus must
    // land.
    struct Case
    {
        const char* name;
        std::function<void(frmAtletiMan&)> spoil;
        QString message;
        std::function<QList<QWidget*>(frmAtletiMan&)> red;
    };
    // setText moves no focus, so the empty code is never padded and reaches the save empty.
    const QList<Case> cases{
        // An empty code the operator leaves is padded; one the row holds is refused.
        {"code", [](frmAtletiMan& w) { w.txtCodAtl->setText(QString()); }, QStringLiteral("Inserire il Codice Atleta"),
         [](frmAtletiMan& w) { return QList<QWidget*>{w.txtCodAtl}; }},
        {"surname", [](frmAtletiMan& w) { w.txtCognome->clear(); }, QStringLiteral("Inserire il Cognome"),
         [](frmAtletiMan& w) { return QList<QWidget*>{w.txtCognome}; }},
        {"name", [](frmAtletiMan& w) { w.txtNome->clear(); }, QStringLiteral("Inserire il Nome"),
         [](frmAtletiMan& w) { return QList<QWidget*>{w.txtNome}; }},
        {"sex", [](frmAtletiMan& w) { w.cboSesso->setCurrentIndex(-1); }, QStringLiteral("Inserire Sesso (M/F)"),
         [](frmAtletiMan& w) { return QList<QWidget*>{w.cboSesso}; }},
        {"month", [](frmAtletiMan& w) { w.cboMese->setEditText(QString()); },
         QStringLiteral("Inserire Anno di Nascita"),
         [](frmAtletiMan& w) { return QList<QWidget*>{w.cboGiorno, w.cboMese, w.cboAnno}; }},
        {"year not a number", [](frmAtletiMan& w) { w.cboAnno->setEditText(QStringLiteral("20x1")); },
         QStringLiteral("Inserire Anno di Nascita"),
         [](frmAtletiMan& w) { return QList<QWidget*>{w.cboGiorno, w.cboMese, w.cboAnno}; }},
        {"club name", [](frmAtletiMan& w) { w.cboSocieta->setEditText(QString()); }, QStringLiteral("Inserire Società"),
         [](frmAtletiMan& w) { return QList<QWidget*>{w.cboCodSoc, w.cboSocieta}; }},
    };
    frmAtletiMan& w = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.cmdNuovo_Click();
        // Every case starts from a fresh NUOVO row with code "1". Each case is cancelled at the
        // end, so the code is never taken.
        fillValid(w, QStringLiteral("1"));
        c.spoil(w);
        // Exactly one beep per refused save: the count is taken just before the save.
        const int beeps = dlg.beeps();
        w.cmdSalva_Click();
        EXPECT_EQ(panel(2), c.message);
        EXPECT_EQ(dlg.beeps(), beeps + 1);
        for (QWidget* f : c.red(w))
            EXPECT_EQ(FieldColours::colourOf(f), FieldColours::kRed) << f->objectName().toStdString();
        EXPECT_EQ(QApplication::focusWidget(), c.red(w).first());
        EXPECT_EQ(w.statoEdit(), QStringLiteral("NUOVO"));
        // Refusals are shown in the status bar and by colour, never in a message box.
        EXPECT_TRUE(dlg.messageTexts().isEmpty());
        w.cmdAnnulla_Click();
    }
    // No case stored anything, so the table is still empty after all seven refusals.
    EXPECT_TRUE(athletes().isEmpty());
}

TEST_F(AthleteWindow, TakenCodeRefusedWhateverTheLetterFilterShows)
{
    addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
    addAthlete(QStringLiteral("0000077"), QStringLiteral("ROSSI"), QStringLiteral("Mario"), QStringLiteral("M"),
               QStringLiteral("000001"));
    frmAtletiMan& w = open();
    // The letter filter "B" hides ROSSI, so the archive looks empty, but the code check still runs
    // against the whole table.
    w.cmdAlfa_Click(QStringLiteral("B"));
    EXPECT_EQ(panel(1), QStringLiteral("Archivio Vuoto"));
    w.cmdNuovo_Click();
    fillValid(w, QStringLiteral("77"));
    w.txtCognome->setFocus();
    w.cmdSalva_Click();
    EXPECT_EQ(panel(2), QStringLiteral("Codice già in archivio"));
    EXPECT_EQ(FieldColours::colourOf(w.txtCodAtl), FieldColours::kRed);
    // A refused code moves no focus, unlike the other failed checks, which focus the first red
    // field.
    EXPECT_EQ(QApplication::focusWidget(), w.txtCognome) << "the focus stays where it was";
    EXPECT_EQ(athletes().size(), 1);

    // A changed athlete keeps his own code.
    w.cmdAnnulla_Click();
    // The "%" filter brings ROSSI back into the list, so Modifica edits his row.
    w.cmdAlfa_Click(QStringLiteral("%"));
    w.cmdModifica_Click();
    EXPECT_EQ(QApplication::focusWidget(), w.txtCognome);
    choose(w.cboGiorno, QStringLiteral("01"));
    choose(w.cboMese, QStringLiteral("01"));
    // Saving a changed athlete does not refuse the code he already holds. The year 2010 from his
    // row is kept and day 01 with month 01 makes "20100101".
    w.cmdSalva_Click();
    EXPECT_EQ(w.statoEdit(), QStringLiteral("LEGGO"));
    EXPECT_EQ(athletes(), QStringList{"0000077|ROSSI|Mario|M|2010|20100101|000001||"});
}

// The registry import stores six digits where this window pads to seven: the same number with
// other zeros is the same swimmer, so the window adds no second row for him.
TEST_F(AthleteWindow, NumberHeldWithOtherZerosIsATakenCode)
{
    addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
    addAthlete(QStringLiteral("012345"), QStringLiteral("ROSSI"), QStringLiteral("Mario"), QStringLiteral("M"),
               QStringLiteral("000001"));
    frmAtletiMan& w = open();
    w.cmdNuovo_Click();
    // "12345" is padded to "0012345", while the stored row holds "012345". Both are the number
    // 12345, so the save is refused.
    fillValid(w, QStringLiteral("12345"));
    w.txtCognome->setFocus();
    w.cmdSalva_Click();
    EXPECT_EQ(panel(2), QStringLiteral("Codice già in archivio"));
    EXPECT_EQ(athletes().size(), 1);
}

// An athlete with two individual entries, another athlete's entry and a relay row whose first leg
// is his. The club change must move only his individual entries, and only when the athlete's row
// is saved too.
TEST_F(AthleteWindow, AnotherClubMovesTheAthletesIndividualEntriesTogetherWithTheSaveAndNoRelayTeam)
{
    addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
    addClub(QStringLiteral("000002"), QStringLiteral("DELFINI"));
    addAthlete(QStringLiteral("0000010"), QStringLiteral("ROSSI"), QStringLiteral("Mario"), QStringLiteral("M"),
               QStringLiteral("000001"), 2010, QStringLiteral("20100101"));
    addEntry(QStringLiteral("0000010"), QStringLiteral("000001"), QStringLiteral("SL50"));
    addEntry(QStringLiteral("0000010"), QStringLiteral("000001"), QStringLiteral("DO100"));
    addEntry(QStringLiteral("0000011"), QStringLiteral("000001"), QStringLiteral("SL50"));
    // He swims the first leg of his club's relay team: the team stays his former club's.
    ASSERT_EQ(deOrvex::Manifestazione().execute(
                  QStringLiteral("INSERT INTO Iscrizioni (CodAtl, CodAtl1, CodSoc, ProgrStaf, Gara, FlagStaffetta) "
                                 "VALUES ('0000010', '0000011', '000001', '1', 'SL4X50', 'S')")),
              1);
    const QString entries = QStringLiteral("SELECT FlagStaffetta, CodAtl, CodSoc FROM Iscrizioni ORDER BY ID");
    frmAtletiMan& w = open();

    // A save that fails leaves the entries as they were.
    ASSERT_TRUE(deOrvex::Manifestazione().executeScript(QStringLiteral(
        "CREATE TRIGGER no_change BEFORE UPDATE ON Atleti BEGIN SELECT RAISE(ABORT, 'bloccato'); END")));
    w.cmdModifica_Click();
    choose(w.cboCodSoc, QStringLiteral("000002"));
    tab();
    EXPECT_EQ(w.cboSocieta->currentText(), QStringLiteral("DELFINI"));
    // Sets the answer for the error box in advance, so the save does not wait on it.
    dlg.answer(Dialogs::Answer::OK);
    w.cmdSalva_Click();
    ASSERT_EQ(dlg.messageTexts().size(), 1);
    EXPECT_TRUE(dlg.messageTexts().first().startsWith(QStringLiteral("Impossibile salvare i dati: ")));
    EXPECT_EQ(w.statoEdit(), QStringLiteral("EDIT"));
    // After the failed save the four entries still hold club 000001, so the moved entries were not
    // kept without the athlete's row.
    EXPECT_EQ(rows(entries),
              (QStringList{"A|0000010|000001", "A|0000010|000001", "A|0000011|000001", "S|0000010|000001"}));

    ASSERT_TRUE(deOrvex::Manifestazione().executeScript(QStringLiteral("DROP TRIGGER no_change")));
    // The second save, with the same edits in the window, succeeds once the trigger is gone.
    w.cmdSalva_Click();
    EXPECT_EQ(w.statoEdit(), QStringLiteral("LEGGO"));
    // His two 'A' rows move to 000002. The other athlete's entry and the 'S' relay row, whose
    // CodAtl is his, keep 000001.
    EXPECT_EQ(rows(entries),
              (QStringList{"A|0000010|000002", "A|0000010|000002", "A|0000011|000001", "S|0000010|000001"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT CodSoc FROM Atleti")), QStringList{"000002"});
}

TEST_F(AthleteWindow, DeletionLandsOnTheRememberedNeighbourAndNoReadsTheListAgain)
{
    addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
    // Codes are the first three letters ("ALF", "BET", "GAM", "DEL"). The list is in surname
    // order, so GAMMA comes last, at row 3.
    for (const char* s : {"ALFA", "BETA", "GAMMA", "DELTA"})
        addAthlete(QString::fromUtf8(s).left(3), QString::fromUtf8(s), QStringLiteral("X"), QStringLiteral("M"),
                   QStringLiteral("000001"));
    addEntry(QStringLiteral("GAM"), QStringLiteral("000001"), QStringLiteral("SL50"));
    frmAtletiMan& w = open();
    EXPECT_EQ(listedSurnames(), (QStringList{"ALFA", "BETA", "DELTA", "GAMMA"}));
    selectRow(3); // GAMMA
    dlg.answer(Dialogs::Answer::Yes);
    w.cmdCancella_Click();
    ASSERT_EQ(dlg.messages().size(), 1);
    EXPECT_EQ(dlg.messages().first().text, QStringLiteral("Confermi cancellazione?"));
    // The check also pins which default button the confirmation box was asked for.
    EXPECT_EQ(dlg.messages().first().defaultButton, 2);
    EXPECT_EQ(listedSurnames(), (QStringList{"ALFA", "BETA", "DELTA"}));
    // After deleting the last row the window shows the row before it, DELTA, and the position
    // panel shows the list reduced to three.
    EXPECT_EQ(w.txtCognome->text(), QStringLiteral("DELTA"));
    EXPECT_EQ(panel(1), QStringLiteral("Atleta 3 di 3"));
    // Deleting an athlete leaves his entries in Iscrizioni.
    EXPECT_EQ(rows(QStringLiteral("SELECT CodAtl FROM Iscrizioni")), QStringList{"GAM"}) << "entries stay";

    // No deletes nothing and goes back to the row remembered by the last deletion.
    selectRow(0);
    dlg.answer(Dialogs::Answer::No);
    w.cmdCancella_Click();
    EXPECT_EQ(listedSurnames().size(), 3);
    // Answering No goes back to DELTA, the row remembered at the deletion, and not to row 0, which
    // was selected just before.
    EXPECT_EQ(w.txtCognome->text(), QStringLiteral("DELTA"));

    // Deleting the first row remembers none: the new first row is shown.
    selectRow(0);
    dlg.answer(Dialogs::Answer::Yes);
    w.cmdCancella_Click();
    EXPECT_EQ(w.txtCognome->text(), QStringLiteral("BETA"));
    // Deleting row 0 leaves idPrecedente at 0, and the window shows the new first row, BETA.
    EXPECT_EQ(frmAtletiMan::idPrecedente, 0);
}

TEST_F(AthleteWindow, ClubFilterListsOneClubAndIsLockedWhileARowIsTyped)
{
    addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
    addClub(QStringLiteral("000002"), QStringLiteral("DELFINI"));
    addClub(QStringLiteral("000003"), QStringLiteral("SENZA ATLETI"));
    addAthlete(QStringLiteral("1"), QStringLiteral("ROSSI"), QStringLiteral("A"), QStringLiteral("M"),
               QStringLiteral("000001"));
    addAthlete(QStringLiteral("2"), QStringLiteral("BRUNI"), QStringLiteral("B"), QStringLiteral("F"),
               QStringLiteral("000002"));
    addAthlete(QStringLiteral("3"), QStringLiteral("ARDITI"), QStringLiteral("C"), QStringLiteral("M"),
               QStringLiteral("000001"));
    frmAtletiMan& w = open();
    QStringList filter;
    for (int i = 0; i < w.cboFiltroSoc->count(); ++i)
        filter.append(w.cboFiltroSoc->itemText(i));
    // The filter lists "Tutte" and then, in name order, only the clubs that have athletes. SENZA
    // ATLETI is missing.
    EXPECT_EQ(filter, (QStringList{"Tutte", "DELFINI", "NUOTO CLUB"}));
    w.cboFiltroSoc->setCurrentIndex(2);
    w.cboFiltroSoc_Click();
    EXPECT_EQ(listedSurnames(), (QStringList{"ARDITI", "ROSSI"}));
    // The letter filter narrows the club filter's list further: of ARDITI and ROSSI only ROSSI
    // begins with R.
    w.cmdAlfa_Click(QStringLiteral("R"));
    EXPECT_EQ(listedSurnames(), QStringList{"ROSSI"});
    w.cmdModifica_Click();
    // The club filter is disabled while a row is being edited and enabled again by cancelling.
    EXPECT_FALSE(w.cboFiltroSoc->isEnabled());
    w.cmdAnnulla_Click();
    EXPECT_TRUE(w.cboFiltroSoc->isEnabled());
    // The club boxes offer every club, the ones without athletes too.
    EXPECT_EQ(w.cboCodSoc->count(), 3);
    EXPECT_NE(w.cboSocieta->findText(QStringLiteral("SENZA ATLETI")), -1);
}

TEST_F(AthleteWindow, EachRowIsListedOnceAndAClubNameInTwoCasesFiltersBothClubs)
{
    Connection& db = deOrvex::Manifestazione();
    // Both helpers write rows whose codes or club names repeat. The test checks only what the
    // window lists from them.
    CodesHeldTwice::addCodesHeldTwice(db);
    CodesHeldTwice::addClubsDifferingInCase(db);
    frmAtletiMan& w = open();
    // The athlete's code is held by two rows, his club's by two: each athlete row shows once.
    EXPECT_EQ(listedSurnames(), (QStringList{"BIANCHI", "GALLI", "ROSSI", "ROSSI"}));
    QStringList filter;
    for (int i = 0; i < w.cboFiltroSoc->count(); ++i)
        filter.append(w.cboFiltroSoc->itemText(i));
    // Club names that differ only in case give one filter entry between them.
    EXPECT_EQ(filter.filter(QStringLiteral("cantù"), Qt::CaseInsensitive).size(), 1) << filter.join(u'|').toStdString();
    EXPECT_EQ(filter.filter(CodesHeldTwice::kClubName).size(), 1);

    // Qt::MatchFixedString matches without regard to case, so the entry is found whichever case it
    // is shown in. Choosing it lists the athletes of both clubs.
    w.cboFiltroSoc->setCurrentIndex(w.cboFiltroSoc->findText(CodesHeldTwice::kCantuName, Qt::MatchFixedString));
    w.cboFiltroSoc_Click();
    EXPECT_EQ(listedSurnames(), (QStringList{"BIANCHI", "GALLI"}));
    w.cboFiltroSoc->setCurrentIndex(w.cboFiltroSoc->findText(CodesHeldTwice::kClubName));
    w.cboFiltroSoc_Click();
    EXPECT_EQ(listedSurnames(), (QStringList{"ROSSI", "ROSSI"}));
}

TEST_F(AthleteWindow, ClubListsHoldEveryClubWhateverTheClubWindowShows)
{
    addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
    addClub(QStringLiteral("000002"), QStringLiteral("DELFINI"));
    frmMain::instance().trigger(QStringLiteral("MnuSocietaMan"));
    // Narrows the club window to "D". The athlete window's club boxes must not follow it.
    frmSocietaMan::instance().cmdAlfa_Click(QStringLiteral("D"));
    frmAtletiMan& w = open();
    EXPECT_EQ(w.cboCodSoc->count(), 2);
    // The code box keeps table order, with 000001 first; the name box is sorted, with DELFINI
    // first.
    EXPECT_EQ(w.cboCodSoc->itemText(0), QStringLiteral("000001")) << "codes in table order";
    EXPECT_EQ(w.cboSocieta->itemText(0), QStringLiteral("DELFINI")) << "names in name order";
}

TEST_F(AthleteWindow, ClubBoxesCompleteEachOtherIgnoringCase)
{
    addClub(QStringLiteral("000009"), QStringLiteral("ROMA NUOTO"));
    addClub(QStringLiteral("000001"), QStringLiteral("RARI NANTES"));
    addClub(QStringLiteral("000002"), QStringLiteral("ROMA 70"));
    frmAtletiMan& w = open();
    w.cmdNuovo_Click();
    // Typing "roma" and leaving the box picks the first club in table order whose name begins with
    // it, ignoring case. That is 000009 ROMA NUOTO, inserted before 000002 ROMA 70.
    choose(w.cboSocieta, QStringLiteral("roma"));
    tab();
    EXPECT_EQ(w.cboCodSoc->currentText(), QStringLiteral("000009")) << "first in table order";
    EXPECT_EQ(w.cboSocieta->currentText(), QStringLiteral("ROMA NUOTO"));
    choose(w.cboSocieta, QStringLiteral("zeta"));
    tab();
    // An unknown name empties the code box but keeps the typed text in the name box.
    EXPECT_EQ(w.cboCodSoc->currentText(), QString());
    EXPECT_EQ(w.cboSocieta->currentText(), QStringLiteral("zeta"));
    choose(w.cboCodSoc, QStringLiteral("000002"));
    tab();
    EXPECT_EQ(w.cboSocieta->currentText(), QStringLiteral("ROMA 70"));
    // An unknown code empties the name box.
    choose(w.cboCodSoc, QStringLiteral("123"));
    tab();
    EXPECT_EQ(w.cboSocieta->currentText(), QString());
}

// A name that begins another club's name: clubs in table order 000010 "NUOTO ROMA", 000020 "NUOTO".
TEST_F(AthleteWindow, AClubNamePickedOrTypedWholeIsThatClubAndAPartFindsTheFirstItBegins)
{
    addClub(QStringLiteral("000010"), QStringLiteral("NUOTO ROMA"));
    addClub(QStringLiteral("000020"), QStringLiteral("NUOTO"));
    addClub(QStringLiteral("000030"), QStringLiteral("ROMA NUOTO"));
    // Each case says whether the name was picked from the list or typed, what was entered, and the
    // code and name expected after leaving the box. A whole name wins over a longer name it
    // begins: "NUOTO" gives 000020, although 000010 "NUOTO ROMA" comes first in table order. A
    // part gives the first match in table order: "NUO" gives 000010, and "roma" gives 000030,
    // since "NUOTO ROMA" does not begin with it.
    const struct
    {
        bool picked; // from the name list, else typed and left
        const char* text;
        const char* codSoc;
        const char* societa;
    } cases[] = {
        {true, "NUOTO", "000020", "NUOTO"},
        {false, "NUOTO", "000020", "NUOTO"},
        {false, "nuoto", "000020", "NUOTO"},
        {true, "NUOTO ROMA", "000010", "NUOTO ROMA"},
        {false, "Nuoto Roma", "000010", "NUOTO ROMA"},
        {false, "NUO", "000010", "NUOTO ROMA"},
        {false, "roma", "000030", "ROMA NUOTO"},
        {false, "NUOTO R", "000010", "NUOTO ROMA"},
    };
    frmAtletiMan& w = open();
    int code = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.picked ? "picked " : "typed ") + c.text);
        w.cmdNuovo_Click();
        // A new code for each iteration, so no save is refused as a taken code.
        fillValid(w, QString::number(++code));
        if (c.picked) {
            w.cboSocieta->setFocus();
            const int i = w.cboSocieta->findText(QString::fromUtf8(c.text));
            ASSERT_GE(i, 0);
            w.cboSocieta->setCurrentIndex(i);
            // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so
            // the pick from the list is emitted by hand.
            emit w.cboSocieta->activated(i);
            // The code must already be set when the pick is made, and the check after tab() shows
            // that leaving the box does not change it.
            EXPECT_EQ(w.cboCodSoc->currentText(), QString::fromUtf8(c.codSoc)) << "at the pick";
        } else {
            choose(w.cboSocieta, QString::fromUtf8(c.text));
        }
        tab();
        EXPECT_EQ(w.cboCodSoc->currentText(), QString::fromUtf8(c.codSoc));
        EXPECT_EQ(w.cboSocieta->currentText(), QString::fromUtf8(c.societa));
        // Each case is saved, and the stored club code must be the one the boxes showed.
        QTest::mouseClick(w.cmdSalva, Qt::LeftButton);
        EXPECT_EQ(w.statoEdit(), QStringLiteral("LEGGO"));
        EXPECT_EQ(rows(QStringLiteral("SELECT CodSoc FROM Atleti ORDER BY ID DESC LIMIT 1")),
                  QStringList{QString::fromUtf8(c.codSoc)});
    }
}

// Day and month are lists that take typing: what is stored is eight digits yyyymmdd or nothing.
TEST_F(AthleteWindow, ATypedBirthDateIsStoredPaddedOrRefusedWithNothingSaved)
{
    addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
    const struct
    {
        const char *day, *month, *year;
        // Day and month are padded to two digits: "5" and "3" with 2009 give "20090305". February
        // 29 is refused in 2011 and 1900 and taken in 2012 and 2000, as leap years run. A zero
        // day, month 13, April 31, a three-digit day, a leading blank and a year of three or five
        // digits are all refused.
        const char* stored; // nullptr: refused
    } cases[] = {
        {"5", "3", "2009", "20090305"},  {"05", "3", "2009", "20090305"},  {"31", "12", "2009", "20091231"},
        {"31", "02", "2009", nullptr},   {"29", "02", "2012", "20120229"}, {"29", "02", "2011", nullptr},
        {"29", "2", "2000", "20000229"}, {"29", "02", "1900", nullptr},    {"31", "04", "2009", nullptr},
        {"xx", "06", "2009", nullptr},   {"05", "1x", "2009", nullptr},    {"0", "3", "2009", nullptr},
        {"5", "13", "2009", nullptr},    {"005", "3", "2009", nullptr},    {" 5", "3", "2009", nullptr},
        {"5", "3", "209", nullptr},      {"5", "3", "20091", nullptr},
    };
    frmAtletiMan& w = open();
    int code = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.day) + "/" + c.month + "/" + c.year);
        w.cmdNuovo_Click();
        fillValid(w, QString::number(++code));
        // Texts the boxes' keys refuse (letters, blanks) stand for a row that holds them.
        const auto put = [this](QComboBox* box, const char* text) {
            const QString t = QString::fromUtf8(text);
            // Any character other than a digit sends the text straight into the edit text, past
            // the keys' filter.
            if (t.contains(QRegularExpression(QStringLiteral("[^0-9]"))))
                box->setEditText(t);
            else
                choose(box, t);
        };
        put(w.cboGiorno, c.day);
        put(w.cboMese, c.month);
        choose(w.cboAnno, QString::fromUtf8(c.year));
        tab();
        // A snapshot taken before the save, so a refused case can show that the table did not
        // change.
        const QStringList before = athletes();
        const int beeps = dlg.beeps();
        QTest::mouseClick(w.cmdSalva, Qt::LeftButton);
        if (c.stored) {
            EXPECT_EQ(w.statoEdit(), QStringLiteral("LEGGO"));
            EXPECT_EQ(rows(QStringLiteral("SELECT DataNascita, Anno FROM Atleti ORDER BY ID DESC LIMIT 1")),
                      QStringList{QString::fromUtf8(c.stored) + u'|' + QString::fromUtf8(c.year)});
            // A stored case skips the refusal checks below, which apply only to refused dates.
            continue;
        }
        EXPECT_EQ(w.statoEdit(), QStringLiteral("NUOVO"));
        EXPECT_EQ(panel(2), QStringLiteral("Inserire Anno di Nascita"));
        EXPECT_EQ(dlg.beeps(), beeps + 1);
        for (QWidget* f : {w.cboGiorno, w.cboMese, w.cboAnno})
            EXPECT_EQ(FieldColours::colourOf(f), FieldColours::kRed) << f->objectName().toStdString();
        // A refused date paints all three date boxes and puts the focus on the day box.
        EXPECT_EQ(QApplication::focusWidget(), w.cboGiorno);
        EXPECT_EQ(athletes(), before) << "nothing saved";
        w.cmdAnnulla_Click();
    }

    // A changed athlete is held to the same rule, and Page Down saves the same way.
    w.cmdModifica_Click();
    choose(w.cboGiorno, QStringLiteral("30"));
    choose(w.cboMese, QStringLiteral("2"));
    press(Qt::Key_PageDown);
    EXPECT_EQ(w.statoEdit(), QStringLiteral("EDIT"));
    EXPECT_EQ(panel(2), QStringLiteral("Inserire Anno di Nascita"));
    choose(w.cboGiorno, QStringLiteral("1"));
    press(Qt::Key_PageDown);
    EXPECT_EQ(w.statoEdit(), QStringLiteral("LEGGO"));
    for (const QString& date : rows(QStringLiteral("SELECT DataNascita FROM Atleti")))
        EXPECT_TRUE(RegistryRules::isBirthDate(date)) << date.toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM Atleti WHERE DataNascita LIKE '____0201'")), QStringList{"1"});
}

// The list runs from its first year to this year by the machine's clock, so a swimmer born this
// season can be picked.
TEST_F(AthleteWindow, TheYearListRunsFrom1950ToTheCurrentYear)
{
    addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
    frmAtletiMan& w = open();
    const int thisYear = QDate::currentDate().year();
    // One blank item plus every year from 1950 to this year inclusive, hence the +2: if the
    // current year were 1950 the list would hold two items.
    ASSERT_EQ(w.cboAnno->count(), thisYear - 1950 + 2);
    EXPECT_EQ(w.cboAnno->itemText(0), QString());
    for (int i = 1; i < w.cboAnno->count(); ++i)
        EXPECT_EQ(w.cboAnno->itemText(i), QString::number(1949 + i));
    w.cmdNuovo_Click();
    fillValid(w, QStringLiteral("1"));
    // Picks the last item, this year, and saves it with 01/01, so the stored date is this year
    // followed by "0101".
    w.cboAnno->setCurrentIndex(w.cboAnno->count() - 1);
    choose(w.cboGiorno, QStringLiteral("01"));
    choose(w.cboMese, QStringLiteral("01"));
    w.cmdSalva_Click();
    EXPECT_EQ(rows(QStringLiteral("SELECT Anno, DataNascita FROM Atleti")),
              QStringList{QStringLiteral("%1|%1%2").arg(thisYear).arg(QStringLiteral("0101"))});
}

TEST_F(AthleteWindow, RowWithoutBirthDateShowsEmptyDayAndMonth)
{
    addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
    addAthlete(QStringLiteral("1"), QStringLiteral("ALFA"), QStringLiteral("A"), QStringLiteral("M"),
               QStringLiteral("000001"), 2008, QStringLiteral("20080315"));
    // BETA has no birth date, sex "X", and a club code that belongs to no club.
    addAthlete(QStringLiteral("2"), QStringLiteral("BETA"), QStringLiteral("B"), QStringLiteral("X"),
               QStringLiteral("000077"), 2009);
    frmAtletiMan& w = open();
    EXPECT_EQ(w.cboGiorno->currentText(), QStringLiteral("15"));
    EXPECT_EQ(w.cboSesso->currentText(), QStringLiteral("M"));
    EXPECT_EQ(w.cboMese->currentText(), QStringLiteral("03"));
    w.cmdAvanti_Click();
    // Moving to BETA empties day and month rather than keeping ALFA's, selects no sex because "X"
    // is not in the list, and leaves the club name empty.
    EXPECT_EQ(w.cboGiorno->currentText(), QString());
    EXPECT_EQ(w.cboMese->currentText(), QString());
    EXPECT_EQ(w.cboAnno->currentText(), QStringLiteral("2009"));
    EXPECT_EQ(w.cboSesso->currentIndex(), -1);
    EXPECT_EQ(w.cboSocieta->currentText(), QString());
    w.cmdModifica_Click();
    choose(w.cboSesso, QStringLiteral("F"));
    w.cmdSalva_Click();
    // Fixing only the sex still fails, because a row without day and month has no valid birth
    // date.
    EXPECT_EQ(panel(2), QStringLiteral("Inserire Anno di Nascita"));
}

TEST_F(AthleteWindow, DoubleClickHandsTheCodeToTheCallerAndCloses)
{
    addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
    addAthlete(QStringLiteral("0000001"), QStringLiteral("ALFA"), QStringLiteral("A"), QStringLiteral("M"),
               QStringLiteral("000001"));
    addAthlete(QStringLiteral("0000002"), QStringLiteral("BETA"), QStringLiteral("B"), QStringLiteral("M"),
               QStringLiteral("000001"));
    FakeCaller* caller = installCaller();
    frmMain::instance().showChild(caller->window);
    // The global tag names the caller a double-click should serve. It must match the name the
    // caller was registered under.
    selChiamante = TextOrNumber(QStringLiteral("IscrizioneAtleti"));
    frmAtletiMan& w = open();
    // In surname order row 1 is BETA, so code "0000002" is handed over. The window then hides, and
    // the focus goes where the take action put it.
    doubleClickRow(1);
    EXPECT_EQ(caller->code->text(), QStringLiteral("0000002"));
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), caller->other);
}

TEST_F(AthleteWindow, CallerThatCannotTakeTheCodeIsRaisedAndKeepsWhatWasTyped)
{
    addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
    addAthlete(QStringLiteral("0000001"), QStringLiteral("ALFA"), QStringLiteral("A"), QStringLiteral("M"),
               QStringLiteral("000001"));
    FakeCaller* caller = installCaller();
    frmMain::instance().showChild(caller->window);
    caller->code->setText(QStringLiteral("typed"));
    // A disabled code box makes the caller report that it cannot take a code.
    caller->code->setEnabled(false);
    selChiamante = TextOrNumber(QStringLiteral("IscrizioneAtleti"));
    frmAtletiMan& w = open();
    const int beeps = dlg.beeps();
    doubleClickRow(0);
    // The refusal gives one beep and calls no take action, so the typed text stays in the caller's
    // box.
    EXPECT_EQ(dlg.beeps(), beeps + 1);
    EXPECT_TRUE(caller->taken.isEmpty());
    EXPECT_EQ(caller->code->text(), QStringLiteral("typed"));
    EXPECT_TRUE(caller->window->isVisible());
    EXPECT_TRUE(w.isVisible());
    // The caller is raised as the active subwindow while the athlete window stays open.
    EXPECT_EQ(frmMain::instance().mdiArea()->activeSubWindow()->widget(), caller->window);
}

TEST_F(AthleteWindow, DoubleClickDoesNothingForAnUnknownTagOrAClosedCaller)
{
    addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
    addAthlete(QStringLiteral("0000001"), QStringLiteral("ALFA"), QStringLiteral("A"), QStringLiteral("M"),
               QStringLiteral("000001"));
    FakeCaller* caller = installCaller();
    frmAtletiMan& w = open();
    // The empty tag and the other names match no registered caller. "IscrizioneAtleti" matches,
    // but its window was never shown. In every case the double-click must do nothing and give no
    // beep.
    for (const char* tag : {"", "Iscrizioni", "RisultatiPerCodice", "IscrizioneAtleti"}) {
        SCOPED_TRACE(tag);
        selChiamante = TextOrNumber(QString::fromUtf8(tag));
        const int beeps = dlg.beeps();
        doubleClickRow(0);
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(caller->taken.isEmpty());
        EXPECT_EQ(dlg.beeps(), beeps);
    }
}

TEST_F(AthleteWindow, HeaderClicksSortByCodeSurnameOrClub)
{
    addClub(QStringLiteral("000001"), QStringLiteral("ZETA"));
    addClub(QStringLiteral("000002"), QStringLiteral("ALFA"));
    addAthlete(QStringLiteral("3"), QStringLiteral("ARDITI"), QStringLiteral("A"), QStringLiteral("M"),
               QStringLiteral("000001"));
    addAthlete(QStringLiteral("1"), QStringLiteral("BRUNI"), QStringLiteral("B"), QStringLiteral("M"),
               QStringLiteral("000002"));
    addAthlete(QStringLiteral("2"), QStringLiteral("CORTI"), QStringLiteral("C"), QStringLiteral("M"),
               QStringLiteral("000001"));
    frmAtletiMan& w = open();
    auto clickHeader = [&](int section) {
        QHeaderView* h = w.grdAtleti->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(section) + 5, 5));
    };
    // Section 1 sorts by code: "1" BRUNI, "2" CORTI, "3" ARDITI.
    clickHeader(1);
    EXPECT_EQ(w.ordinamento, QStringLiteral("Codatl"));
    EXPECT_EQ(listedSurnames(), (QStringList{"BRUNI", "CORTI", "ARDITI"}));
    // Section 7 sorts by club name, so BRUNI, of club ALFA, comes first.
    clickHeader(7);
    EXPECT_EQ(listedSurnames().first(), QStringLiteral("BRUNI")) << "club ALFA first";
    // Section 4 is not a sort column: ordinamento keeps "Societa".
    clickHeader(4); // not a sort column: the order stays
    EXPECT_EQ(w.ordinamento, QStringLiteral("Societa"));
    clickHeader(2);
    EXPECT_EQ(listedSurnames(), (QStringList{"ARDITI", "BRUNI", "CORTI"}));
}

// The common database failures are told in Italian with the file's path, change nothing, and
// come once the save's writes have ended, so the box itself never keeps the file locked.
TEST_F(AthleteWindow, AFailedSaveSaysWhyInItalianAndChangesNothing)
{
    enum class Cause { ReadOnly, Locked, DiskFull };
    // Each cause is paired with the end of the Italian sentence the failed save must show after
    // the file's path.
    const std::pair<Cause, QString> cases[] = {
        {Cause::ReadOnly, QStringLiteral(" è di sola lettura e non può essere modificato")},
        {Cause::Locked, QStringLiteral(" è in uso da un altro programma; riprovare quando l'altro programma ha finito")},
        {Cause::DiskFull, QStringLiteral(" è pieno")},
    };
    addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
    addAthlete(QStringLiteral("0000010"), QStringLiteral("ROSSI"), QStringLiteral("Mario"), QStringLiteral("M"),
               QStringLiteral("000001"));
    const QString path = QDir::toNativeSeparators(meetPath);
    for (const auto& [cause, why] : cases) {
        SCOPED_TRACE(why.toStdString());
        // A second connection, used only by the locked case to hold a write on the same file.
        Connection other(QStringLiteral("other"));
        Connection& db = deOrvex::Manifestazione();
        if (cause == Cause::ReadOnly) {
            // With write permission removed, the meet is reopened and must say once that it is
            // read-only but still open.
            ASSERT_TRUE(QFile::setPermissions(meetPath, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
            dlg.clear();
            Startup::apriManifestazione(QFileInfo(meetPath).fileName());
            ASSERT_TRUE(meetIsOpen()) << "the meet still opens, to look up and to print";
            ASSERT_EQ(dlg.messageTexts(),
                      QStringList{QStringLiteral("Il file ") + path +
                                  QStringLiteral(" è di sola lettura: la manifestazione si può consultare e stampare, "
                                                 "ma non modificare.")});
        } else if (cause == Cause::Locked) {
            ASSERT_TRUE(other.openFile(meetPath));
            // BEGIN IMMEDIATE starts a write transaction that stays open, and the short busy
            // timeout makes the save fail quickly instead of waiting.
            ASSERT_TRUE(other.executeScript(QStringLiteral("BEGIN IMMEDIATE; DELETE FROM Crono;")));
            db.setBusyTimeout(50);
        } else {
            // SQLite's max_page_count is capped at the current page count, so the file cannot
            // grow.
            db.execute(QStringLiteral("PRAGMA max_page_count = ") +
                       db.scalar(QStringLiteral("PRAGMA page_count")).toString());
            // Fill the pages the file may have, so the next athlete needs one more.
            for (int i = 0; i < 100000 && db.execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, CodSoc) "
                                                                    "VALUES ('9', 'RIEMPITIVO', '000001')")) == 1;
                 ++i) {
            }
        }
        const QStringList before = athletes();
        frmAtletiMan& w = open();
        w.cmdNuovo_Click();
        fillValid(w, QStringLiteral("77"));
        // boxesWhile records every box shown during the save and whether db had no transaction
        // open at each one. heldAtEveryBox is true only when no write was still open while a box
        // was up.
        const BoxesShown shown =
            boxesWhile([&] { w.cmdSalva_Click(); }, [&] { return !db.inTransaction(); }, dlg);
        // Only the disk-full text speaks of the disk that holds the file. The other two speak of
        // the file itself.
        const QString expected = QStringLiteral("Impossibile salvare i dati: ") +
                                 (cause == Cause::DiskFull ? QStringLiteral("il disco che contiene il file ")
                                                           : QStringLiteral("il file ")) +
                                 path + why;
        EXPECT_EQ(shown.texts, QStringList{expected});
        EXPECT_TRUE(shown.heldAtEveryBox) << "no write open behind the box";
        EXPECT_EQ(w.statoEdit(), QStringLiteral("NUOVO"));
        // Ends the other connection's transaction before the next case opens a new one.
        other.close();
        EXPECT_EQ(athletes(), before);
        w.cmdAnnulla_Click();
        // Restores write permission and reopens the meet, so the cases that follow can write.
        if (cause == Cause::ReadOnly) {
            ASSERT_TRUE(QFile::setPermissions(meetPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            Startup::apriManifestazione(QFileInfo(meetPath).fileName());
        }
    }
}

// The athletes and the club lists of a meet file held by another program are not read: the
// opening says why, once, and claims no empty archive; once the lock goes a new athlete's club
// is found in the window left open, and the next opening lists every athlete.
TEST_F(AthleteWindow, AMeetInUseIsToldAtOpeningAndReadOnceTheLockGoes)
{
    addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
    addAthlete(QStringLiteral("0000010"), QStringLiteral("ROSSI"), QStringLiteral("Mario"), QStringLiteral("M"),
               QStringLiteral("000001"));
    {
        // The file is held for the whole block and released at its end.
        HeldMeet held(meetPath);
        ASSERT_TRUE(held.isHeld());
        frmAtletiMan& w = open();
        EXPECT_EQ(dlg.messageTexts(), QStringList{HeldMeet::readRefused(meetPath)});
        // While held, nothing is listed and no club codes are loaded, and panel 1 stays empty
        // rather than claiming "Archivio Vuoto".
        EXPECT_EQ(w.lista().recordCount(), 0);
        EXPECT_EQ(w.cboCodSoc->count(), 0);
        EXPECT_EQ(panel(1), QString()) << "not read, so not known to be empty";
        // No new athlete while the list he would join cannot be read.
        dlg.clear();
        // Marks the start of a new operator action, so the refusal can be shown again for this
        // click.
        ReadCheck::newAction(); // the operator's next click
        w.cmdNuovo_Click();
        EXPECT_EQ(dlg.messageTexts(), QStringList{HeldMeet::readRefused(meetPath)});
        // Nuovo is refused while the list cannot be read, so the window stays in LEGGO.
        EXPECT_EQ(w.statoEdit(), QStringLiteral("LEGGO"));
    }
    // The window left open: a new athlete finds his club once the lock has gone.
    dlg.clear();
    ReadCheck::newAction(); // the operator's next click
    // The same window, never closed, is used once the lock is gone.
    frmAtletiMan& w = frmAtletiMan::instance();
    w.cmdNuovo_Click();
    fillValid(w, QStringLiteral("77"));
    w.cmdSalva_Click();
    EXPECT_EQ(athletes().size(), 2);
    EXPECT_EQ(dlg.messageTexts(), QStringList());
    // The save reads the list at last: the panel counts both the seeded athlete and the new one.
    EXPECT_EQ(panel(1), QStringLiteral("Atleta 2 di 2"));
    frmMain::instance().closeChild(&w);

    open();
    EXPECT_TRUE(dlg.messageTexts().isEmpty());
    // Reopening shows no message and lists both athletes from the first row.
    EXPECT_EQ(panel(1), QStringLiteral("Atleta 1 di 2"));
}

// A save whose check of the code could not read the table stores nothing, even when the other
// program has let the file go by the time the box is closed; once the lock has gone the same
// save finds the code taken.
TEST_F(AthleteWindow, ASaveWhoseCodeCheckCouldNotReadStoresNothing)
{
    addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
    addAthlete(QStringLiteral("0000001"), QStringLiteral("ROSSI"), QStringLiteral("Mario"), QStringLiteral("M"),
               QStringLiteral("000001"));
    frmAtletiMan& w = open();
    w.cmdNuovo_Click();
    // Code "1" pads to "0000001", already held by ROSSI, but the first save cannot read the table
    // to find that out.
    fillValid(w, QStringLiteral("1"));
    const QStringList before = athletes();
    ASSERT_EQ(before.size(), 1);
    // letGoAtFirstBox runs the save while the file is held and releases it at the first box. The
    // only box shown must be the save refusal.
    EXPECT_EQ(HeldMeet::letGoAtFirstBox(meetPath, dlg, [&w] { w.cmdSalva_Click(); }),
              QStringList{HeldMeet::saveRefused(meetPath)});
    EXPECT_EQ(w.statoEdit(), QStringLiteral("NUOVO"));
    // Nothing is stored, although the file was free again by the time the box was closed.
    EXPECT_EQ(athletes(), before);

    dlg.clear();
    w.cmdSalva_Click();
    // With the file free, the same save reads the table and refuses the code as taken, and still
    // stores nothing.
    EXPECT_EQ(panel(2), QStringLiteral("Codice già in archivio"));
    EXPECT_EQ(w.statoEdit(), QStringLiteral("NUOVO"));
    EXPECT_EQ(athletes(), before);
}
