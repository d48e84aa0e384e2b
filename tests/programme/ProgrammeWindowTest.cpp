/*
 * Drives the programme window through its single instance: its buttons, key presses, pastes and
 * combo choices. Results are checked through the Programma and Iscrizioni tables, the rows the
 * window lists, its status-bar panels, and the records of the scripted dialogs. Dialog records
 * pile up over a test, so beeps and message boxes are compared as counts before and after each
 * step. Several tests hold the meet file with HeldMeet, so that a read fails, and then check that
 * the grid is shown unread and that the next press only reads it again. ReadCheck::newAction marks
 * where the operator's next action begins.
 */
#include "ProgrammeFixture.h"

#include "entries/frmIscrizioneAtleti.h"
#include "platform/Database.h"
#include "platform/ListRead.h"
#include "platform/ReadCheck.h"
#include "platform/StatusPanels.h"
#include "programme/frmProgrammaGare.h"
#include "shell/FieldColours.h"
#include "shell/Globals.h"
#include "shell/Startup.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"
#include "support/ConnectionProbe.h"
#include "support/HeldMeet.h"
#include "support/TypeText.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <sqlite3.h>

namespace {

class ProgrammeWindow : public ProgrammeTest
{
protected:
    // The text of one status-bar panel; panel 1 names the current event and panel 2 carries
    // messages and refusals.
    QString panel(int n) { return frmProgrammaGare::instance().sbStato->panel(n); }
    // isVisibleTo judges each button against the window alone, so the result holds whether or not
    // the window itself is on screen; names keep the order of the list passed in.
    QStringList shown(std::initializer_list<QPushButton*> buttons)
    {
        QStringList out;
        for (QPushButton* b : buttons)
            if (b->isVisibleTo(&frmProgrammaGare::instance()))
                out.append(b->objectName());
        return out;
    }
    // setCurrentIndex alone does not emit activated, which Qt sends only on a user's choice, so
    // the signal is emitted by hand to run the window's handlers for a choice. An item that is not
    // in the list stops this helper through the ASSERT, not the whole test.
    void chooseItem(QComboBox* box, const QString& item)
    {
        const int i = box->findText(item);
        ASSERT_GE(i, 0) << item.toStdString();
        box->setCurrentIndex(i);
        emit box->activated(i);
    }
    int beeps()
    {
        int n = 0;
        for (const auto& r : dlg.records())
            n += r.kind == ScriptedDialogs::Record::Kind::Beep;
        return n;
    }
    // A press as the operator makes it: the loop runs between two presses.
    static void pressButton(QPushButton* b)
    {
        // Delivers the events posted by the step before, such as a deferred reload, so the click
        // sees the window as it stands after them and not halfway.
        QCoreApplication::sendPostedEvents();
        b->click();
    }
    // Shift+Insert into the focused box: a paste no key filter sees.
    void paste(const QString& text)
    {
        // Sets the application-wide clipboard, so each paste replaces whatever the previous one
        // left there.
        QApplication::clipboard()->setText(text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert, Qt::ShiftModifier);
    }
    int boxes()
    {
        int n = 0;
        for (const auto& r : dlg.records())
            n += r.kind == ScriptedDialogs::Record::Kind::Message;
        return n;
    }
};

} // namespace

// 12 SL50 entries plus 3 in small letters make 15; 1.5 absent rounds to 2, leaving 13, which fill
// 2 heats of 2 minutes. For SL200, 45 entries lose 4.5 -> 4, leaving 41, which need 6 heats at 4
// minutes, so 24. SL800 has no entries and keeps its own 30 minutes.
TEST_F(ProgrammeWindow, OpeningStoresEveryEventsCounts)
{
    addEvent(10, QStringLiteral("SL50"));
    addEvent(20, QStringLiteral("SL200"));
    addEvent(30, QStringLiteral("SL4X50"));
    addEvent(40, QStringLiteral("SL800"), 30);
    addEvent(50, QStringLiteral("SL5000"), 95);
    addEntries(QStringLiteral("SL50"), 12);
    addEntries(QStringLiteral("sl50"), 3); // typed in small letters: the same event
    addEntries(QStringLiteral("SL200"), 45);
    addEntries(QStringLiteral("SL4X50"), 6);
    addEntries(QStringLiteral("SL5000"), 9);
    frmProgrammaGare& w = open();
    EXPECT_EQ(rows(QStringLiteral("SELECT Gara, NumeroIscrizioni, NumeroBatterie, DurataGara FROM Programma ORDER BY "
                                  "ProgressivoGara")),
              (QStringList{"SL50|13|2|4", "SL200|41|6|24", "SL4X50|5|1|2", "SL800|0|0|30", "SL5000|8|1|95"}));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Programma Gare"));
    EXPECT_EQ(w.statoEditProgramma, QStringLiteral("LEGGO"));
    EXPECT_EQ(listed(), (QStringList{"10", "20", "30", "40", "50"}));
    EXPECT_EQ(w.txtProgressivoGara->text(), QStringLiteral("10"));
    EXPECT_EQ(w.cboGara->currentText(), QStringLiteral("SL50"));
    EXPECT_EQ(w.txtAssenti->text(), QStringLiteral("10"));
    EXPECT_FALSE(w.txtProgressivoGara->isEnabled());
    // Compared with its trailing blanks, exactly as the panel holds it.
    EXPECT_EQ(panel(1), QStringLiteral("50 m Stile libero   "));
}

TEST_F(ProgrammeWindow, KeyOfAnEventWithNoValuesIsStoredAsEmptyTexts)
{
    // Leaves the sex, category, year and level columns NULL; rows() would print them as "<null>",
    // so "|||" proves that opening wrote empty texts into them.
    ASSERT_EQ(deOrvex::Manifestazione().execute(
                  QStringLiteral("INSERT INTO Programma (ProgressivoGara, Gara) VALUES (10, 'SL50')")),
              1);
    open();
    EXPECT_EQ(rows(QStringLiteral("SELECT SessoGara, CategoriaGara, AnnoGara, LivelloGara FROM Programma")),
              (QStringList{"|||"}));
}

TEST_F(ProgrammeWindow, EmptyProgrammeOffersOnlyNewAndTheLoads)
{
    frmProgrammaGare& w = open();
    EXPECT_EQ(w.txtProgressivoGara->text(), QStringLiteral("10"));
    EXPECT_EQ(w.cboFiltroDa->count(), 1);
    EXPECT_EQ(w.cboFiltroDa->itemText(0), QStringLiteral("0"));
    EXPECT_EQ(w.cboFiltroA->itemText(0), QStringLiteral("99"));
    EXPECT_EQ(filtroDaProgressivo.toText(), QStringLiteral("0"));
    EXPECT_EQ(filtroAProgressivo.toText(), QStringLiteral("99"));
    EXPECT_EQ(shown({w.cmdNuovo, w.cmdModifica, w.cmdCancella, w.cmdSalva, w.cmdAnnulla, w.cmdEsci,
                     w.cmdAggiornaProgressivi, w.cmdProgrammaGare}),
              (QStringList{"cmdNuovo", "cmdEsci"}));
    EXPECT_TRUE(w.cmdCaricaGare->isEnabled());
    EXPECT_FALSE(w.cmdFinali->isEnabled());
    EXPECT_TRUE(w.cmdTempiLimite->isEnabled());
    EXPECT_FALSE(w.cmdFineStampa->isVisibleTo(&w));
}

TEST_F(ProgrammeWindow, PrintFrameHoldsItsControlsAndTheTemplates)
{
    // Three files go into the template folder, but only the two with Word template or document
    // extensions are listed, and "A.dotx" comes first and is the chosen template.
    for (const char* f : {"b.docx", "A.dotx", "note.txt"}) {
        QFile file(ts.file(QString::fromLatin1(f)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    frmProgrammaGare& w = open();
    EXPECT_EQ(w.frameStampa->title(), QStringLiteral("Stampe"));
    ASSERT_EQ(w.listTipoDocumento->count(), 2);
    EXPECT_EQ(w.listTipoDocumento->item(0)->text(), QStringLiteral("A.dotx"));
    EXPECT_EQ(w.modelloScelto(), QStringLiteral("A.dotx"));
    EXPECT_EQ(w.chkPassaggiStaf->text(), QStringLiteral("Passaggi Stafffette"));
    EXPECT_TRUE(w.chkPassaggi->isChecked());
    EXPECT_FALSE(w.chkOraGara->isChecked());
    EXPECT_EQ(w.cmdRisultatiPerBatterie->text(), QStringLiteral("Ordine di arrivo per serie/batt"));
    EXPECT_TRUE(w.stampaProgramma);
    EXPECT_FALSE(w.StampaElenco);

    // The print mode: the record buttons go, the grid and the frame stay, "Fine stampa" shows.
    addEvent(10, QStringLiteral("SL50"));
    // Loads again so that the row added after opening is in the grid before print mode is set.
    w.Form_Load();
    w.statoEditProgramma = QStringLiteral("STAMPA");
    w.impostaBottoni();
    EXPECT_EQ(shown({w.cmdNuovo, w.cmdModifica, w.cmdCancella, w.cmdSalva, w.cmdAnnulla, w.cmdEsci, w.cmdFineStampa,
                     w.cmdAggiornaProgressivi, w.cmdProgrammaGare, w.cmdElencoGare, w.cmdRisultatiGaraCompleto}),
              (QStringList{"cmdFineStampa"}));
    EXPECT_TRUE(w.grdProgramma->isEnabled());
    EXPECT_TRUE(w.frameStampa->isEnabled());
    EXPECT_FALSE(w.listTipoDocumento->isEnabled());
    EXPECT_FALSE(w.cmdAggiornaOrari->isEnabled());
    EXPECT_FALSE(w.cmdCaricaGare->isEnabled());
    // Returns to read mode so that TearDown's cancel and close act on an ordinary window.
    w.statoEditProgramma = QStringLiteral("LEGGO");
    w.impostaBottoni();
}

TEST_F(ProgrammeWindow, NewRowIsSavedWithItsCountsAndFoundAgain)
{
    addEvent(10, QStringLiteral("SL50"));
    addEvent(20, QStringLiteral("SL100"));
    // The entries carry the category in small letters and only its first word, so the count can
    // only match the row saved below through the case-blind, cut category.
    for (int i = 0; i < 9; ++i)
        ASSERT_EQ(deOrvex::Manifestazione().execute(
                      QStringLiteral("INSERT INTO Iscrizioni (Gara, SessoGara, CategoriaGara, AnnoGara, LivelloGara) "
                                     "VALUES ('SL200', 'F', 'esordienti a', '', '')")),
                  1);
    frmProgrammaGare& w = open();
    QTest::mouseClick(w.cmdNuovo, Qt::LeftButton);
    EXPECT_EQ(w.statoEditProgramma, QStringLiteral("NUOVO"));
    // The next running number is the last one plus 10: 20 -> 30.
    EXPECT_EQ(w.txtProgressivoGara->text(), QStringLiteral("30"));
    EXPECT_EQ(w.cboTipoGara->currentText(), QStringLiteral("E1 - Elenco asc."));
    EXPECT_FALSE(w.grdProgramma->isEnabled());
    EXPECT_FALSE(w.cboFiltroDa->isEnabled());
    EXPECT_FALSE(w.cmdImportProgramma->isEnabled());
    EXPECT_TRUE(w.cmdTempiLimite->isEnabled());
    w.txtProgressivoGara->selectAll();
    typeInto(w.txtProgressivoGara, QStringLiteral("15"));
    chooseItem(w.cboGara, QStringLiteral("SL200"));
    chooseItem(w.cboSessoGara, QStringLiteral("F"));
    // Cut to the column's 12 characters, so it is stored as "Esordienti A" and matches the
    // entries: 9 entries lose 0.9 -> 1, leaving 8 in 1 heat of 4 minutes.
    w.cboCategoriaGara->setEditText(QStringLiteral("Esordienti A e B"));
    chooseItem(w.cboTipoGara, QStringLiteral("B   - Batterie"));
    typeInto(w.txtOraGara, QStringLiteral("09.3"));
    // Page Down saves as "Salva" does; "09.3" is stored as "09.30" and the type as "B " with its
    // blank.
    press(Qt::Key_PageDown);
    EXPECT_EQ(w.statoEditProgramma, QStringLiteral("LEGGO"));
    EXPECT_EQ(rows(QStringLiteral("SELECT ProgressivoGara, OraGara, Gara, CodGaraKTL, SessoGara, CategoriaGara, "
                                  "TipoGara, NumeroIscrizioni, NumeroBatterie, DurataGara FROM Programma WHERE Gara = "
                                  "'SL200'")),
              (QStringList{"15|09.30|SL200|02|F|Esordienti A|B |8|1|4"}));
    EXPECT_EQ(listed(), (QStringList{"10", "15", "20"}));
    // The saved row, number 15, is current, at position 1 between 10 and 20.
    EXPECT_EQ(frmProgrammaGare::rsProgrammaGare().position(), 1);
    EXPECT_EQ(w.cboGara->currentText(), QStringLiteral("SL200"));
}

TEST_F(ProgrammeWindow, SaveKeepsValuesNoListHoldsAndRefusesABadRunningNumber)
{
    Connection& db = deOrvex::Manifestazione();
    // Sex 'Q' and year '2015' are values the combo lists may not hold; the first save checks that
    // both come back unchanged.
    ASSERT_EQ(db.execute(QStringLiteral("INSERT INTO Programma (ProgressivoGara, Gara, SessoGara, CategoriaGara, "
                                        "AnnoGara, LivelloGara, TipoGara, DurataGara) VALUES "
                                        "(10, 'TA50', 'Q', '', '2015', '', 'M3', 0), "
                                        "(20, 'SL50', 'M', '', '', '', 'M1', 0)")),
              2);
    frmProgrammaGare& w = open();
    EXPECT_EQ(w.cboGara->currentText(), QStringLiteral("TA50"));
    EXPECT_EQ(w.cboAnnoGara->currentText(), QStringLiteral("2015"));
    EXPECT_EQ(w.cboTipoGara->currentText(), QStringLiteral("M3"));
    w.cmdModifica_Click();
    w.cmdSalva_Click();
    EXPECT_EQ(
        rows(QStringLiteral("SELECT Gara, SessoGara, AnnoGara, TipoGara FROM Programma ORDER BY ProgressivoGara")),
        (QStringList{"TA50|Q|2015|M3", "SL50|M||M1"}));

    // The older final code shows as a final and is saved as one.
    w.grdProgramma->selectRow(1);
    // A row stored with type 'M1' shows as the final, and the save below writes it as "F ".
    EXPECT_EQ(w.cboTipoGara->currentText(), QStringLiteral("F   - Finale"));
    EXPECT_EQ(w.cboGara->currentText(), QStringLiteral("SL50"));
    w.cmdModifica_Click();
    w.cmdSalva_Click();
    EXPECT_EQ(rows(QStringLiteral("SELECT TipoGara FROM Programma WHERE ProgressivoGara = 20")), (QStringList{"F "}));

    // An empty running number is refused: red, a beep, panel 2; nothing saved.
    w.cmdModifica_Click();
    // An empty running number is refused on save; so is "12ab" below, and the window stays in edit
    // mode both times.
    w.txtProgressivoGara->clear();
    const int before = beeps();
    w.cmdSalva_Click();
    EXPECT_EQ(w.statoEditProgramma, QStringLiteral("EDIT"));
    EXPECT_TRUE(w.isRosso(w.txtProgressivoGara));
    EXPECT_EQ(beeps(), before + 1);
    EXPECT_EQ(panel(2), QStringLiteral("Inserire il progressivo gara"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Programma WHERE ProgressivoGara IN (10, 20)")),
              (QStringList{"2"}));
    w.txtProgressivoGara->setText(QStringLiteral("12ab"));
    w.cmdSalva_Click();
    EXPECT_EQ(w.statoEditProgramma, QStringLiteral("EDIT"));
    // Escape cancels the edit and shows the stored row again, still number 20.
    press(Qt::Key_Escape);
    EXPECT_EQ(w.statoEditProgramma, QStringLiteral("LEGGO"));
    EXPECT_EQ(w.txtProgressivoGara->text(), QStringLiteral("20"));
}

TEST_F(ProgrammeWindow, StartTimeBoxCompletesOrRefusesWhenLeft)
{
    addEvent(10, QStringLiteral("SL50"));
    frmProgrammaGare& w = open();
    w.cmdModifica_Click();
    // Texts pasted into the box (the key filter takes a dot only third), then left.
    const auto leave = [&](const QString& pasted) {
        w.txtOraGara->setFocus();
        w.txtOraGara->clear();
        paste(pasted);
        w.txtDurataGara->setFocus();
        QApplication::processEvents();
        return w.txtOraGara->text();
    };
    EXPECT_EQ(leave(QStringLiteral("8")), QStringLiteral("08.00"));
    EXPECT_EQ(leave(QStringLiteral("7.4")), QStringLiteral("07.40"));
    EXPECT_EQ(leave(QStringLiteral("16.2")), QStringLiteral("16.20"));
    // The box completes "16." to "16.00" when it is left, where the pure check keeps it as typed.
    EXPECT_EQ(leave(QStringLiteral("16.")), QStringLiteral("16.00"));
    EXPECT_FALSE(w.isRosso(w.txtOraGara));
    EXPECT_EQ(leave(QStringLiteral("0.00")), QString());
    // A refused time beeps, turns the box red, keeps the focus in it and writes to panel 2, but
    // opens no message box.
    const int beepsBefore = beeps(), boxesBefore = boxes();
    leave(QStringLiteral("23.60"));
    EXPECT_TRUE(w.isRosso(w.txtOraGara));
    EXPECT_EQ(QApplication::focusWidget(), w.txtOraGara);
    EXPECT_EQ(beeps(), beepsBefore + 1);
    EXPECT_EQ(boxes(), boxesBefore);
    EXPECT_EQ(panel(2), QStringLiteral("Valore non valido: Ora"));
    // A refused time is not saved either.
    w.cmdSalva_Click();
    EXPECT_EQ(w.statoEditProgramma, QStringLiteral("EDIT"));
    EXPECT_EQ(rows(QStringLiteral("SELECT OraGara FROM Programma")), (QStringList{"<null>"}));
    w.cmdAnnulla_Click();
}

// What is typed or pasted into the start time and saved by Page Down, without leaving the box, is
// stored as hh.mm, or refused with the box red and named; a paste the box cannot hold is refused
// whole with a beep, and the stored time stays. Blanks pasted round a time are dropped, as round
// any value.
TEST_F(ProgrammeWindow, StartTimeIsStoredAsHoursAndMinutesWhateverIsTypedOrPasted)
{
    addEvent(10, QStringLiteral("SL50"), 0, QString(), QString(), QStringLiteral("10.00"));
    frmProgrammaGare& w = open();
    const struct
    {
        const char* input;
        bool paste;
        const char* stored; // nullptr: the save is refused
    } cases[] = {
        {"16.", false, "16.00"},  {"9", false, "09.00"},    {"14.3", true, "14.30"},  {"24.00", true, "24.00"},
        {"24.59", true, nullptr}, {"12.60", true, nullptr}, {"12.ab", true, "10.00"}, {"-1.30", true, "10.00"},
        {" 9.30", true, "09.30"}, {" 12 ", true, "12.00"},  {"12:30", true, "10.00"}, {"12/3", true, "10.00"},
        {"0", false, ""},
    };
    // Every case starts from "10.00" stored and reloaded, so no case sees what the one before it
    // wrote.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.paste ? "pasted " : "typed ") + c.input);
        ASSERT_EQ(deOrvex::Manifestazione().execute(QStringLiteral("UPDATE Programma SET OraGara = '10.00'")), 1);
        w.Form_Load();
        w.cmdModifica_Click();
        w.txtOraGara->setFocus();
        w.txtOraGara->selectAll();
        const int before = beeps();
        if (c.paste)
            paste(QString::fromUtf8(c.input));
        else
            typeText(w.txtOraGara, QString::fromUtf8(c.input));
        // Only a paste that the box refuses whole expects "10.00" as its result; such a paste must
        // beep and leave the old text in the box.
        const bool refusedPaste = c.stored && QString::fromUtf8(c.stored) == QLatin1String("10.00");
        if (refusedPaste) {
            EXPECT_EQ(w.txtOraGara->text(), QStringLiteral("10.00")) << "the paste reached the box";
            EXPECT_EQ(beeps(), before + 1);
        }
        press(Qt::Key_PageDown);
        // A null expected value means the text reached the box but fails on save, as "24.59" and
        // "12.60" do; the row must then keep "10.00".
        if (c.stored) {
            EXPECT_EQ(w.statoEditProgramma, QStringLiteral("LEGGO")) << panel(2).toStdString();
            // coalesce turns NULL into an empty text, so a cleared time, as typed "0", compares as
            // "".
            EXPECT_EQ(rows(QStringLiteral("SELECT coalesce(OraGara, '') FROM Programma")),
                      QStringList{QString::fromUtf8(c.stored)});
        } else {
            EXPECT_EQ(w.statoEditProgramma, QStringLiteral("EDIT"));
            EXPECT_TRUE(w.isRosso(w.txtOraGara));
            EXPECT_EQ(panel(2), QStringLiteral("Valore non valido: Ora"));
            EXPECT_EQ(rows(QStringLiteral("SELECT OraGara FROM Programma")), QStringList{"10.00"});
            w.cmdAnnulla_Click();
        }
    }
}

// A start time the operator does not touch is kept as stored, also one an older meet wrote as
// "10:15", and leaving its box says nothing.
TEST_F(ProgrammeWindow, AStoredStartTimeLeftUntouchedIsKept)
{
    addEvent(10, QStringLiteral("SL50"), 0, QString(), QString(), QStringLiteral("10:15"));
    frmProgrammaGare& w = open();
    w.cmdModifica_Click();
    const int before = beeps();
    // Enters, leaves and enters the box again without typing anything, so leaving it must neither
    // rewrite nor refuse the old colon form.
    w.txtOraGara->setFocus();
    w.txtDurataGara->setFocus();
    w.txtOraGara->setFocus();
    press(Qt::Key_PageDown);
    EXPECT_EQ(w.statoEditProgramma, QStringLiteral("LEGGO"));
    EXPECT_EQ(beeps(), before);
    EXPECT_EQ(rows(QStringLiteral("SELECT OraGara FROM Programma")), QStringList{"10:15"});
}

// A category typed or pasted with blanks round it, or in the capitals of a listed one, is that
// category; one that differs in an accented letter's case is another and keeps its letters, also
// while it is typed; a long one is cut as the column keeps it.
TEST_F(ProgrammeWindow, ACategoryIsStoredWithoutBlanksAndAsTheRuleOfEventKeysSays)
{
    addEvent(10, QStringLiteral("SL50"));
    frmProgrammaGare& w = open();
    // A lower-case accented category is added to the list, so that "Élite" can be checked as a
    // different category and "élite " as that one.
    w.cboCategoriaGara->addItem(QStringLiteral(u"élite"));
    const struct
    {
        const char* input;
        bool paste;
        const char* stored;
    } cases[] = {
        {"Ragazzi ", true, "Ragazzi"}, {" Ragazzi", true, "Ragazzi"},
        {"RAGAZZI", false, "Ragazzi"}, {"Ragazzi e Juniores", true, "Ragazzi e Ju"},
        {"Élite", false, "Élite"},     {"élite ", false, "élite"},
    };
    // The window is not reloaded between cases; each save writes over the single row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        w.cmdModifica_Click();
        w.cboCategoriaGara->setFocus();
        w.cboCategoriaGara->lineEdit()->selectAll();
        if (c.paste)
            paste(QString::fromUtf8(c.input));
        else
            typeText(w.cboCategoriaGara, QString::fromUtf8(c.input));
        // Typed text is checked before the save, because completion in the combo box could replace
        // a typed "Élite" with the listed "élite".
        if (!c.paste)
            EXPECT_EQ(w.cboCategoriaGara->currentText(), QString::fromUtf8(c.input))
                << "the list changed what was typed";
        press(Qt::Key_PageDown);
        EXPECT_EQ(w.statoEditProgramma, QStringLiteral("LEGGO"));
        EXPECT_EQ(rows(QStringLiteral("SELECT CategoriaGara FROM Programma")),
                  QStringList{QString::fromUtf8(c.stored)});
    }
}

TEST_F(ProgrammeWindow, StartTimeKeyFilterTakesADotOnlyAsThirdCharacter)
{
    frmProgrammaGare& w = open();
    w.cmdNuovo_Click();
    w.txtOraGara->clear();
    // The dot is refused in second place and taken in third, and the letter is refused: "1.6.3a5"
    // keeps 1, 6, ., 3, 5, giving "16.35".
    typeInto(w.txtOraGara, QStringLiteral("1.6.3a5"));
    EXPECT_EQ(w.txtOraGara->text(), QStringLiteral("16.35"));
    w.txtOraGara->clear();
    // A leading dot is dropped, so only "45" remains.
    typeInto(w.txtOraGara, QStringLiteral(".45"));
    EXPECT_EQ(w.txtOraGara->text(), QStringLiteral("45"));
    w.cmdAnnulla_Click();
}

TEST_F(ProgrammeWindow, DeleteMovesToThePreviousRowWithoutAsking)
{
    addEvent(10, QStringLiteral("SL50"));
    addEvent(20, QStringLiteral("SL100"));
    addEvent(30, QStringLiteral("SL200"));
    frmProgrammaGare& w = open();
    w.grdProgramma->selectRow(2);
    // No confirmation box is shown; after deleting the last row, the row before it (20) becomes
    // current.
    w.cmdCancella_Click();
    EXPECT_EQ(boxes(), 0);
    EXPECT_EQ(listed(), (QStringList{"10", "20"}));
    EXPECT_EQ(w.txtProgressivoGara->text(), QStringLiteral("20"));
    w.grdProgramma->selectRow(0);
    // With no row before the first, the row that follows it, 20, becomes current.
    w.cmdCancella_Click();
    EXPECT_EQ(w.txtProgressivoGara->text(), QStringLiteral("20"));
    w.cmdCancella_Click();
    EXPECT_EQ(listed(), QStringList());
    EXPECT_EQ(w.statoEditProgramma, QStringLiteral("LEGGO"));
    // With the programme empty, the delete button is hidden.
    EXPECT_FALSE(w.cmdCancella->isVisibleTo(&w));
}

TEST_F(ProgrammeWindow, WindowRefusesToCloseWhileARowIsOpen)
{
    frmProgrammaGare& w = open();
    w.cmdNuovo_Click();
    // closeChild returns false and says why while a new row is open; the window stays visible.
    EXPECT_FALSE(frmMain::instance().closeChild(&w));
    ASSERT_FALSE(dlg.records().isEmpty());
    EXPECT_EQ(dlg.records().last().message.text, QStringLiteral("Completare l'operazione prima di uscire"));
    EXPECT_TRUE(w.isVisible());
    w.cmdAnnulla_Click();
    w.grdProgramma->setFocus();
    // Once cancelled, Escape in the grid closes the window in read mode.
    press(Qt::Key_Escape);
    EXPECT_FALSE(frmProgrammaGare::isLoaded());
}

TEST_F(ProgrammeWindow, RangeFilterListsItsRowsAndOutlivesTheWindow)
{
    for (int p : {5, 10, 20, 100, 150})
        addEvent(p, QStringLiteral("SL50"));
    frmProgrammaGare& w = open();
    EXPECT_EQ(listed(), (QStringList{"5", "10", "20", "100", "150"}));
    // Typed text applies nothing.
    w.cboFiltroDa->setEditText(QStringLiteral("50"));
    EXPECT_EQ(listed().size(), 5);
    chooseItem(w.cboFiltroDa, QStringLiteral("10"));
    chooseItem(w.cboFiltroA, QStringLiteral("100"));
    EXPECT_EQ(listed(), (QStringList{"10", "20", "100"}));
    EXPECT_EQ(w.cboFiltroDa->currentText(), QStringLiteral("10"));
    // The range lives in the global filter values, so reopening the window lists the same rows.
    closeWindow();
    open();
    EXPECT_EQ(listed(), (QStringList{"10", "20", "100"}));
    // A header click reads again in running order.
    w.grdProgramma->horizontalHeader()->sectionClicked(4);
    EXPECT_EQ(listed(), (QStringList{"10", "20", "100"}));
    // A new row outside the range is saved but not listed; the first listed row is current.
    w.cmdNuovo_Click();
    // 110 is 10 past the last listed row, 100, even though 150 exists outside the range.
    EXPECT_EQ(w.txtProgressivoGara->text(), QStringLiteral("110"));
    w.cmdSalva_Click();
    EXPECT_EQ(listed(), (QStringList{"10", "20", "100"}));
    // The new row is not listed, so the first listed row becomes current.
    EXPECT_EQ(frmProgrammaGare::rsProgrammaGare().position(), 0);
    w.cmdFiltroTutti_Click();
    EXPECT_EQ(listed(), (QStringList{"5", "10", "20", "100", "110", "150"}));

    // Another meet lists its whole programme, and the open window follows it.
    chooseItem(w.cboFiltroA, QStringLiteral("20"));
    ts.makeMeet(QStringLiteral("ALTRO"));
    Startup::apriManifestazione(QStringLiteral("QX-ALTRO.mdb"));
    addEvent(300, QStringLiteral("SL50"));
    // Lets the open window react to the meet change before its list is read.
    QApplication::processEvents();
    EXPECT_EQ(listed(), (QStringList{"300"}));
}

TEST_F(ProgrammeWindow, TypeFilterListsFinalsOrRelays)
{
    // The level "Finali" makes the row a final; both SL4X50 and MI4x100, in any case, count as
    // relays.
    addEvent(10, QStringLiteral("SL50"), 0, QStringLiteral("Finali"));
    addEvent(20, QStringLiteral("SL4X50"));
    addEvent(30, QStringLiteral("MI4x100"));
    addEvent(40, QStringLiteral("SL100"));
    frmProgrammaGare& w = open();
    chooseItem(w.cboFiltroTipoGara, QStringLiteral("Finali"));
    EXPECT_EQ(listed(), (QStringList{"10"}));
    chooseItem(w.cboFiltroTipoGara, QStringLiteral("Staffette"));
    EXPECT_EQ(listed(), (QStringList{"20", "30"}));
    closeWindow();
    open();
    // After reopening, the combo shows no choice, yet the global type filter still applies.
    EXPECT_EQ(w.cboFiltroTipoGara->currentIndex(), -1);
    EXPECT_EQ(listed(), (QStringList{"20", "30"}));
    w.cmdFiltroTutti_Click();
    EXPECT_EQ(listed().size(), 4);
    // "Tutti" clears both the range and the type filter.
    EXPECT_EQ(filtroTipoGara, QString());
}

TEST_F(ProgrammeWindow, DoubleClickPassesTheEventFromTheGaraColumnOn)
{
    ASSERT_EQ(deOrvex::Manifestazione().execute(QStringLiteral(
                  "INSERT INTO Programma (ProgressivoGara, Gara, SessoGara, CategoriaGara, AnnoGara, LivelloGara) "
                  "VALUES (10, 'SL4X50', 'F', 'Ragazzi', '2010', 'Finali')")),
              1);
    frmProgrammaGare& w = open();
    QList<EventKey> got;
    // The hook stands in for opening the results window and records the event key it receives.
    frmProgrammaGare::setPresetRisultati([&got](const EventKey& k) { got.append(k); });
    // A double click outside the Gara column passes nothing on.
    w.grdProgramma->setCurrentIndex(w.grdProgramma->model()->index(0, 3));
    w.grdProgramma_DblClick();
    EXPECT_TRUE(got.isEmpty());
    w.grdProgramma->setCurrentIndex(w.grdProgramma->model()->index(0, 4));
    w.grdProgramma_DblClick();
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0], (EventKey{QStringLiteral("SL4X50"), QStringLiteral("F"), QStringLiteral("Ragazzi"),
                                QStringLiteral("2010"), QStringLiteral("Finali")}));
    // With the hook cleared, the last double click must open nothing and not fail.
    frmProgrammaGare::setPresetRisultati({});
    w.grdProgramma_DblClick(); // no results window yet: nothing opens
}

TEST_F(ProgrammeWindow, StartTimesChainWithinEachDate)
{
    const QString d1 = QStringLiteral("15/03/2026"), d2 = QStringLiteral("16/03/2026");
    // 10 starts at 15.40 and runs 25 minutes; 20 has no time and gets 16.05; the row with no event
    // keeps 16.30; 40 is an event, so its stored 07.00 is replaced by 16.30 + 20 = 16.50. 50 is on
    // a new date and keeps 09.00; 60 has no date and stays empty.
    addEvent(10, QStringLiteral("SL800"), 25, QString(), d1, QStringLiteral("15.40"));
    addEvent(20, QStringLiteral("SL3000"), 10, QString(), d1);
    addEvent(30, QString(), 20, QString(), d1, QStringLiteral("16.30"));
    addEvent(40, QStringLiteral("SL5000"), 15, QString(), d1, QStringLiteral("07.00"));
    addEvent(50, QStringLiteral("SL5000"), 30, QString(), d2, QStringLiteral("09.00"));
    addEvent(60, QStringLiteral("SL5000"), 30);
    frmProgrammaGare& w = open();
    QTest::mouseClick(w.cmdAggiornaOrari, Qt::LeftButton);
    EXPECT_EQ(rows(QStringLiteral("SELECT DataGara, OraGara FROM Programma ORDER BY ProgressivoGara")),
              (QStringList{d1 + "|15.40", d1 + "|16.05", d1 + "|16.30", d1 + "|16.50", d2 + "|09.00", "|"}));
    EXPECT_EQ(panel(2), QStringLiteral("Aggiornamento orari gara completato"));
    EXPECT_EQ(w.statoEditProgramma, QStringLiteral("LEGGO"));
}

TEST_F(ProgrammeWindow, RenumberingGivesFiveTenFifteenAndClearsTheRange)
{
    for (int p : {3, 8, 9, 40})
        addEvent(p, QStringLiteral("SL50"));
    frmProgrammaGare& w = open();
    // The range is set to cover all four rows before renumbering.
    chooseItem(w.cboFiltroA, QStringLiteral("40"));
    QTest::mouseClick(w.cmdAggiornaProgressivi, Qt::LeftButton);
    // New numbers go in ID order, 5 apart, starting at 5, and the range is set to the new first
    // and last numbers, 5..20.
    EXPECT_EQ(rows(QStringLiteral("SELECT ProgressivoGara FROM Programma ORDER BY ID")),
              (QStringList{"5", "10", "15", "20"}));
    EXPECT_EQ(listed(), (QStringList{"5", "10", "15", "20"}));
    EXPECT_EQ(filtroDaProgressivo.toText(), QStringLiteral("5"));
    EXPECT_EQ(filtroAProgressivo.toText(), QStringLiteral("20"));
    EXPECT_EQ(panel(2), QStringLiteral("Aggiornamento progressivi completato"));
}

TEST_F(ProgrammeWindow, ChangeAllGivesTheShownTypeToTheListedRows)
{
    for (int p : {10, 20, 30})
        addEvent(p, QStringLiteral("SL50"));
    frmProgrammaGare& w = open();
    chooseItem(w.cboFiltroA, QStringLiteral("20"));
    // The type at index 3 is stored as "B "; only rows 10 and 20 are listed, so row 30 keeps "E1".
    w.cboTipoGara->setCurrentIndex(3);
    QTest::mouseClick(w.cmdCambiaTutte, Qt::LeftButton);
    EXPECT_EQ(rows(QStringLiteral("SELECT TipoGara FROM Programma ORDER BY ProgressivoGara")),
              (QStringList{"B ", "B ", "E1"}));
}

TEST_F(ProgrammeWindow, FailedBulkWriteChangesNothingAndSaysWhy)
{
    for (int p : {10, 20, 30})
        addEvent(p, QStringLiteral("SL50"));
    frmProgrammaGare& w = open();
    // The trigger aborts the third renumbering, 30 -> 15, after 10 -> 5 and 20 -> 10 have been
    // written; the check below shows that those two are undone too. CREATE changes no rows, so
    // only a result of 0 or more is required.
    ASSERT_GE(deOrvex::Manifestazione().execute(QStringLiteral(
                  "CREATE TRIGGER no30 BEFORE UPDATE OF ProgressivoGara ON Programma WHEN NEW.ProgressivoGara = 15 "
                  "BEGIN SELECT RAISE(ABORT, 'bloccato'); END")),
              0);
    w.cmdAggiornaProgressivi_Click();
    EXPECT_EQ(rows(QStringLiteral("SELECT ProgressivoGara FROM Programma ORDER BY ID")),
              (QStringList{"10", "20", "30"}));
    ASSERT_FALSE(dlg.records().isEmpty());
    EXPECT_TRUE(dlg.records().last().message.text.startsWith(QStringLiteral("Impossibile salvare i dati: ")));
    // The list still shows the old numbers.
    EXPECT_EQ(listed(), (QStringList{"10", "20", "30"}));
}

// A meet file held by another program: the window says so instead of listing nothing, no job
// over the unread list reports success, and once the lock goes the same steps work.
TEST_F(ProgrammeWindow, AMeetInUseIsToldAndNoJobReportsSuccess)
{
    addEvent(10, QStringLiteral("SL50"));
    addEntries(QStringLiteral("SL50"), 3);
    const QString path =
        QString::fromUtf8(sqlite3_db_filename(ConnectionProbe::handle(deOrvex::Manifestazione()), "main"));
    // Counts the entries given a place (Progr above 0) by a heat recalculation.
    const QString seeded = QStringLiteral("SELECT count(*) FROM Iscrizioni WHERE Progr > 0");
    HeldMeet held(path);
    ASSERT_TRUE(held.isHeld());
    frmProgrammaGare& w = open();
    // Opening shows the in-use message once instead of an empty programme without a word.
    EXPECT_EQ(dlg.messageTexts(), QStringList{HeldMeet::readRefused(path)});
    EXPECT_TRUE(listed().isEmpty());

    for (QPushButton* job : {w.cmdRicalcolaBatterie, w.cmdAggiornaOrari, w.cmdProgrammaGare}) {
        SCOPED_TRACE(job->objectName().toStdString());
        dlg.clear();
        // OK is queued for any confirmation; with the file held, each job must show only the
        // in-use message, leave panel 2 empty and stay in read mode.
        ReadCheck::newAction(); // the operator's next click
        dlg.answer(Dialogs::Answer::OK);
        if (job == w.cmdRicalcolaBatterie)
            w.cmdRicalcolaBatterie_Click();
        else if (job == w.cmdAggiornaOrari)
            w.cmdAggiornaOrari_Click();
        else
            w.cmdProgrammaGare_Click();
        EXPECT_EQ(dlg.messageTexts(), QStringList{HeldMeet::readRefused(path)});
        EXPECT_EQ(panel(2), QString());
        EXPECT_EQ(w.statoEditProgramma, QStringLiteral("LEGGO"));
    }
    held.release();
    // No job seeded anything while the file was held.
    EXPECT_EQ(rows(seeded), QStringList{"0"});

    dlg.clear();
    ReadCheck::newAction(); // the operator's next click
    dlg.answer(Dialogs::Answer::OK);
    // With the lock gone, the same job asks for confirmation, reads the list and seeds all 3
    // entries: 0.3 absent rounds to 0, so 3 swimmers in 1 heat.
    w.cmdRicalcolaBatterie_Click();
    EXPECT_EQ(dlg.messageTexts(),
              QStringList{QStringLiteral("Confermi ricalcolo di tutte le batterie della manifestazione?")});
    EXPECT_EQ(panel(2), QStringLiteral("Ricalcolo effettuato per tutte le gare in programma"));
    EXPECT_EQ(listed(), QStringList{"10"});
    EXPECT_EQ(rows(seeded), QStringList{"3"});
    EXPECT_EQ(rows(QStringLiteral("SELECT NumeroIscrizioni, NumeroBatterie FROM Programma")), QStringList{"3|1"});
}

// "Cambia Tutte" refused while another program holds the file, which lets go while the box is
// open: the list it could not read again is shown unread, not as an empty programme, and the
// operator's first click on it reads it whole; the same job then changes every event.
TEST_F(ProgrammeWindow, AListReadDuringALockIsShownUnreadAndReadAgainOnTheFirstClick)
{
    addEvent(10, QStringLiteral("SL50"));
    addEvent(20, QStringLiteral("SL100"));
    frmProgrammaGare& w = open();
    ASSERT_EQ(listed(), (QStringList{"10", "20"}));
    EXPECT_FALSE(ListRead::shownUnread(w.grdProgramma));
    const QString path = deOrvex::Manifestazione().dataSource();
    const QString types = QStringLiteral("SELECT TipoGara FROM Programma ORDER BY ProgressivoGara");
    const QStringList before = rows(types);
    w.cboTipoGara->setCurrentIndex(w.cboTipoGara->findText(QStringLiteral("B   - Batterie")));
    // letGoAtFirstBox releases the lock when the first box shows and returns the texts of the
    // boxes; exactly one of them names the file as in use.
    EXPECT_EQ(HeldMeet::letGoAtFirstBox(path, dlg, [&w] { w.cmdCambiaTutte->click(); })
                  .filter(QStringLiteral(" in uso da un altro programma"))
                  .size(),
              1);
    // The refused job wrote nothing, and the list it could not read is marked unread, not shown as
    // an empty programme.
    EXPECT_EQ(rows(types), before);
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_TRUE(ListRead::shownUnread(w.grdProgramma)) << "unread, not an empty programme";

    dlg.clear();
    // A click in the grid reads the list again without a message.
    QTest::mouseClick(w.grdProgramma->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(listed(), (QStringList{"10", "20"}));
    EXPECT_FALSE(ListRead::shownUnread(w.grdProgramma));
    EXPECT_EQ(dlg.messageTexts(), QStringList());

    // The type box follows the row shown: chosen again.
    w.cboTipoGara->setCurrentIndex(w.cboTipoGara->findText(QStringLiteral("B   - Batterie")));
    w.cmdCambiaTutte->click();
    EXPECT_EQ(rows(types), (QStringList{"B ", "B "}));
}

// "Cambia Tutte" while another program holds the meet: the press waits for the lock once, its job
// and the window's reloads after it together; the reloads then fail at once, each a failed read:
// the list is shown unread and one box names the file.
TEST_F(ProgrammeWindow, CambiaTutteWaitsForTheLockOncePerPress)
{
    addEvent(10, QStringLiteral("SL50"));
    addEvent(20, QStringLiteral("SL100"));
    frmProgrammaGare& w = open();
    Connection& meet = deOrvex::Manifestazione();
    const QString types = QStringLiteral("SELECT TipoGara FROM Programma ORDER BY ProgressivoGara");
    const QStringList before = rows(types);
    w.cboTipoGara->setCurrentIndex(w.cboTipoGara->findText(QStringLiteral("B   - Batterie")));
    {
        HeldMeet held(meet.dataSource());
        ASSERT_TRUE(held.isHeld());
        ReadCheck::newAction();
        dlg.clear();
        const qint64 waited = meet.busyWaited();
        w.cmdCambiaTutte->click();
        QCoreApplication::sendPostedEvents();
        // The connection's busy-wait counter grows by exactly 50 over the whole press: only the
        // job waited, and the reloads after it did not add their own waits.
        EXPECT_EQ(meet.busyWaited() - waited, 50);
        EXPECT_EQ(dlg.messageTexts().filter(QStringLiteral(" in uso da un altro programma")).size(), 1)
            << dlg.messageTexts().join(u'\n').toStdString();
        EXPECT_TRUE(ListRead::shownUnread(w.grdProgramma));
    }
    ReadCheck::newAction();
    EXPECT_EQ(rows(types), before);
}

// After a "Cambia Tutte" refused while another program held the file (it let go while the box was
// open), "Modifica" and "Cancella" read the unread list first, and that press only reads it: the
// operator sees the row it would edit or delete, and the next press edits or deletes it.
TEST_F(ProgrammeWindow, ModificaAndCancellaAfterARefusedJobOnlyReadTheListThenActAtTheNextPress)
{
    addEvent(10, QStringLiteral("SL50"));
    addEvent(20, QStringLiteral("SL100"));
    frmProgrammaGare& w = open();
    const QString path = deOrvex::Manifestazione().dataSource();
    // Leaves the grid unread through a refused "Cambia Tutte" and clears the dialog records, so
    // each block below starts from the same state.
    const auto refuseCambiaTutte = [&] {
        EXPECT_EQ(HeldMeet::letGoAtFirstBox(path, dlg, [&w] { w.cmdCambiaTutte->click(); })
                      .filter(QStringLiteral(" in uso da un altro programma"))
                      .size(),
                  1);
        EXPECT_TRUE(ListRead::shownUnread(w.grdProgramma));
        dlg.clear();
    };

    refuseCambiaTutte();
    // The first press only reads the list and stays in read mode; the second one enters edit mode.
    pressButton(w.cmdModifica);
    EXPECT_EQ(dlg.messageTexts(), QStringList());
    EXPECT_FALSE(ListRead::shownUnread(w.grdProgramma));
    EXPECT_EQ(listed(), (QStringList{"10", "20"}));
    EXPECT_EQ(w.statoEditProgramma, frmProgrammaGare::LEGGO);
    pressButton(w.cmdModifica);
    EXPECT_EQ(w.statoEditProgramma, frmProgrammaGare::EDIT);
    w.cmdAnnulla->click();

    refuseCambiaTutte();
    const QString events = QStringLiteral("SELECT Gara FROM Programma ORDER BY ProgressivoGara");
    // The first press only reads the list, and both rows remain; the second deletes the current
    // row, the first one, SL50.
    pressButton(w.cmdCancella);
    EXPECT_EQ(dlg.messageTexts(), QStringList());
    EXPECT_EQ(listed(), (QStringList{"10", "20"}));
    EXPECT_EQ(rows(events), (QStringList{"SL50", "SL100"}));
    EXPECT_EQ(w.statoEditProgramma, frmProgrammaGare::LEGGO);
    pressButton(w.cmdCancella);
    EXPECT_EQ(rows(events), (QStringList{"SL100"}));
}

// The operator chose the third event; "Ricalcola Singola Gara", refused while another program held
// the meet (it let go at the box), left the grid unread. The next press of a job only reads the
// grid, back on the event he chose, and does nothing else; the press after it acts on that event,
// never on the first one the reading lists.
TEST_F(ProgrammeWindow, AJobRetriedAfterALockOnlyReadsTheListThenActsOnTheEventChosenBeforeIt)
{
    for (int i = 1; i <= 3; ++i) {
        addEvent(i * 10, QStringLiteral("SL%1").arg(i));
        addEntries(QStringLiteral("SL%1").arg(i), 3);
    }
    frmProgrammaGare& w = open();
    const QString path = deOrvex::Manifestazione().dataSource();
    const QString seeded = QStringLiteral("SELECT DISTINCT Gara FROM Iscrizioni WHERE Progr > 0 ORDER BY Gara");
    const QString types = QStringLiteral("SELECT TipoGara FROM Programma ORDER BY ProgressivoGara");
    const QString current = QStringLiteral("SELECT Gara FROM Programma WHERE ProgressivoGara = ?");
    struct Case
    {
        QPushButton* job;
        // Checks, after the second press, that the job acted on SL3, the third event.
        std::function<void()> actedOnTheChosenEvent;
    };
    QString finalsOf;
    const std::vector<Case> cases = {
        {w.cmdRicalcolaSingolaGara, [&] { EXPECT_EQ(rows(seeded), QStringList{"SL3"}); }},
        {w.cmdCambiaTutte,
         [&] {
             EXPECT_EQ(rows(types), (QStringList{"B ", "B ", "B "}));
         }},
        {w.cmdFinali, [&] { EXPECT_TRUE(finalsOf.startsWith(QStringLiteral("3 m"))) << finalsOf.toStdString(); }},
    };
    // Records the event description of any modal that has one; the finals window shows it, and
    // SL3's begins with "3 m".
    dlg.onEveryModal([&finalsOf](QWidget* modal) {
        if (auto* l = modal->findChild<QLabel*>(QStringLiteral("lblDescrizioneGara")))
            finalsOf = l->text();
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.job->objectName().toStdString());
        // Every case starts with no entry seeded and the window freshly loaded.
        ASSERT_TRUE(deOrvex::Manifestazione().execute(QStringLiteral("UPDATE Iscrizioni SET Progr = 0")) >= 0);
        finalsOf.clear();
        w.Form_Load();
        // Makes the third row, SL3, current before the refused job.
        w.grdProgramma->setCurrentIndex(w.grdProgramma->model()->index(2, 1));
        ASSERT_EQ(w.rsProgrammaGare().text(QStringLiteral("Gara")), QStringLiteral("SL3"));
        w.cboTipoGara->setCurrentIndex(w.cboTipoGara->findText(QStringLiteral("B   - Batterie")));
        EXPECT_EQ(HeldMeet::letGoAtFirstBox(path, dlg, [&w] { w.cmdRicalcolaSingolaGara->click(); })
                      .filter(QStringLiteral(" in uso da un altro programma"))
                      .size(),
                  1);
        ASSERT_TRUE(ListRead::shownUnread(w.grdProgramma));
        const QStringList typesBefore = rows(types);

        dlg.clear();
        ReadCheck::newAction();
        // The reload sets the type box from the row shown, so it is chosen again before each
        // press.
        w.cboTipoGara->setCurrentIndex(w.cboTipoGara->findText(QStringLiteral("B   - Batterie")));
        pressButton(c.job);
        EXPECT_FALSE(ListRead::shownUnread(w.grdProgramma));
        EXPECT_EQ(listed(), (QStringList{"10", "20", "30"}));
        // The read returns to SL3 in row 2, not to the first row the read lists.
        EXPECT_EQ(w.rsProgrammaGare().text(QStringLiteral("Gara")), QStringLiteral("SL3"));
        EXPECT_EQ(w.grdProgramma->currentIndex().row(), 2);
        EXPECT_EQ(dlg.messageTexts(), QStringList());
        // The first press after the read seeds nothing, changes no type and opens no finals
        // window.
        EXPECT_EQ(rows(seeded), QStringList());
        EXPECT_EQ(rows(types), typesBefore);
        EXPECT_EQ(finalsOf, QString());
        EXPECT_NE(panel(2), QStringLiteral("Ricalcolo serie/batterie EFFETTUATO"));

        ReadCheck::newAction();
        w.cboTipoGara->setCurrentIndex(w.cboTipoGara->findText(QStringLiteral("B   - Batterie")));
        pressButton(c.job);
        c.actedOnTheChosenEvent();
        // Running number 10 still holds SL1, so no job renumbered or changed the first row.
        EXPECT_EQ(rows(current, {10}), QStringList{"SL1"});
    }
    // The hook captures a local by reference, so it is cleared before that local goes out of
    // scope.
    dlg.onEveryModal({});
}

// The running number and the minutes take only whole numbers, pasted as well as typed: a paste
// with a letter is refused whole with a beep and the stored value stays; blanks pasted round the
// digits are dropped.
TEST_F(ProgrammeWindow, RunningNumberAndMinutesTakeOnlyWholeNumbersPastedOrTyped)
{
    addEvent(10, QStringLiteral("SL50"), 0, QString(), QString(), QStringLiteral("10.00"));
    // Every case starts from running number 10 and 5 minutes stored.
    ASSERT_EQ(deOrvex::Manifestazione().execute(QStringLiteral("UPDATE Programma SET DurataGara = 5")), 1);
    frmProgrammaGare& w = open();
    const struct
    {
        const char* input;
        const char* progressivo; // stored after the paste into the running number and Page Down
        const char* durata;      // the same for the minutes
    } cases[] = {
        {"ab", "10", "5"}, {"1a", "10", "5"}, {"-3", "10", "5"}, {"1,5", "10", "5"}, {" 20 ", "20", "20"},
    };
    // Each paste is tried in the running number and in the minutes box in turn, with the row reset
    // and reloaded each time.
    for (const auto& c : cases)
        for (QLineEdit* box : {w.txtProgressivoGara, w.txtDurataGara}) {
            SCOPED_TRACE(box->objectName().toStdString() + " pasted " + c.input);
            ASSERT_EQ(deOrvex::Manifestazione().execute(
                          QStringLiteral("UPDATE Programma SET ProgressivoGara = 10, DurataGara = 5")),
                      1);
            w.Form_Load();
            w.cmdModifica_Click();
            box->setFocus();
            box->selectAll();
            const int before = beeps();
            paste(QString::fromUtf8(c.input));
            // A case whose expected running number is the old "10" is a paste refused whole, so it
            // must beep exactly once; " 20 " is taken without a beep.
            const bool refused = QString::fromUtf8(c.progressivo) == QLatin1String("10");
            EXPECT_EQ(beeps(), before + (refused ? 1 : 0));
            press(Qt::Key_PageDown);
            // Every save succeeds, whether the paste was refused or taken.
            EXPECT_EQ(w.statoEditProgramma, QStringLiteral("LEGGO")) << panel(2).toStdString();
            const bool progr = box == w.txtProgressivoGara;
            // The other box keeps its stored value: 10 for the running number, 5 for the minutes.
            EXPECT_EQ(rows(QStringLiteral("SELECT ProgressivoGara || '/' || DurataGara FROM Programma")),
                      QStringList{QString::fromUtf8(progr ? c.progressivo : "10") + u'/' +
                                  QString::fromUtf8(progr ? "5" : c.durata)});
        }
}

// An entry open in the entry window while "Ricalcola Batterie" reseeds its event: the entry's
// save writes its new time and leaves the heat and lane the seeding gave, so no lane holds two.
TEST_F(ProgrammeWindow, AnEntrySavedAfterAReseedingKeepsTheHeatAndLaneTheSeedingGave)
{
    addEvent(10, QStringLiteral("SL50"));
    ASSERT_EQ(deOrvex::Manifestazione().execute(QStringLiteral("UPDATE Programma SET TipoGara = 'B '")), 1);
    addEntries(QStringLiteral("SL50"), 12);
    frmProgrammaGare& p = open();
    // OK answers the recalculation's confirmation; with type 'B ', the 12 entries are given heats
    // and lanes.
    dlg.answer(Dialogs::Answer::OK);
    p.cmdRicalcolaBatterie_Click();
    const QString place = QStringLiteral("SELECT Batteria || '/' || Corsia FROM Iscrizioni WHERE ID = ?");
    const QString twice = QStringLiteral("SELECT Batteria, Corsia FROM Iscrizioni GROUP BY Batteria, Corsia "
                                         "HAVING count(*) > 1");
    ASSERT_EQ(rows(twice), QStringList());
    // The first entry is moved by hand into the lane of the last one, which takes its place.
    Connection& db = deOrvex::Manifestazione();
    const qint64 first = db.scalar(QStringLiteral("SELECT min(ID) FROM Iscrizioni")).toLongLong();
    const qint64 last = db.scalar(QStringLiteral("SELECT max(ID) FROM Iscrizioni")).toLongLong();
    const QString seeded = rows(place, {first}).value(0);
    const QString other = rows(place, {last}).value(0);
    ASSERT_NE(seeded, other);
    // ?1 and ?2 bind the first and the last entry, so the first is moved into the last one's heat
    // and lane.
    ASSERT_EQ(
        db.execute(QStringLiteral("UPDATE Iscrizioni SET Batteria = (SELECT Batteria FROM Iscrizioni WHERE ID = ?2),"
                                  " Corsia = (SELECT Corsia FROM Iscrizioni WHERE ID = ?2) WHERE ID = ?1"),
                   {first, last}),
        1);
    // The last entry takes the first one's seeded place, whose text "heat/lane" is split back into
    // two numbers.
    ASSERT_EQ(db.execute(QStringLiteral("UPDATE Iscrizioni SET Batteria = ?, Corsia = ? WHERE ID = ?"),
                         {seeded.section(u'/', 0, 0).toInt(), seeded.section(u'/', 1, 1).toInt(), last}),
              1);

    // The entry window opens the first entry in "Modifica".
    frmMain::instance().trigger(QStringLiteral("mnuIscrizioneAtleti"));
    frmIscrizioneAtleti& e = frmIscrizioneAtleti::instance();
    ASSERT_TRUE(e.lista().findId(first));
    // Makes the entry found by its ID current in the grid before "Modifica".
    e.grdIscrizioni->setCurrentIndex(e.grdIscrizioni->model()->index(e.lista().position(), 0));
    e.cmdModifica_Click();
    // The entry form shows the hand-moved place, as it stands before the next recalculation.
    ASSERT_EQ(e.cboBatteria->currentText() + u'/' + e.cboCorsia->currentText(), other);

    // The programme window's job puts both back.
    dlg.answer(Dialogs::Answer::OK);
    p.cmdRicalcolaBatterie_Click();
    // A second recalculation puts both entries back in their seeded places while the entry form
    // still holds the old place.
    ASSERT_EQ(rows(place, {first}), QStringList{seeded});
    ASSERT_EQ(rows(place, {last}), QStringList{other});

    // A new time and "Salva": the time is written, the seeding's heat and lane stand.
    dlg.clear();
    e.txtTempo->setText(QStringLiteral("00.58.00"));
    e.cmdSalva_Click();
    EXPECT_EQ(dlg.messageTexts(), QStringList());
    // The save writes the new time but keeps the heat and lane that the recalculation gave, not
    // the place the form loaded.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT Batteria || '/' || Corsia, TempoIscrizione FROM Iscrizioni WHERE ID = ?"), {first}),
        QStringList{seeded + QStringLiteral("|00.58.00")});
    // No heat and lane pair is held by two entries.
    EXPECT_EQ(rows(twice), QStringList());
    EXPECT_EQ(e.statoEdit(), QStringLiteral("LEGGO"));
    frmMain::instance().closeChild(&e);
}

// A row typed with the event key another row holds is refused with a word, new or changed: a second
// row would call its swimmers twice. The row itself, saved again, is no other row.
TEST_F(ProgrammeWindow, ARowWithTheKeyOfAnotherRowIsRefused)
{
    addEvent(10, QStringLiteral("SL100"));
    addEvent(20, QStringLiteral("SL200"));
    frmProgrammaGare& w = open();
    // A new row for SL100, which row 10 already holds, is refused with a message naming 10, and
    // the window stays in new-row mode with the table unchanged.
    w.cmdNuovo_Click();
    chooseItem(w.cboGara, QStringLiteral("SL100"));
    dlg.clear();
    w.cmdSalva_Click();
    EXPECT_EQ(
        dlg.messageTexts(),
        QStringList{QStringLiteral("La gara è già nel programma con il progressivo 10: ogni gara ha una sola riga")});
    EXPECT_EQ(w.statoEditProgramma, QStringLiteral("NUOVO"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Programma")), QStringList{"2"});
    press(Qt::Key_Escape);

    // Changing row 20 to SL100 is refused the same way, and both events stay as they were.
    w.grdProgramma->selectRow(1);
    w.cmdModifica_Click();
    chooseItem(w.cboGara, QStringLiteral("SL100"));
    dlg.clear();
    w.cmdSalva_Click();
    EXPECT_EQ(dlg.messageTexts().size(), 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT Gara FROM Programma ORDER BY ProgressivoGara")),
              (QStringList{"SL100", "SL200"}));
    press(Qt::Key_Escape);

    // Saving row 10 unchanged does not count as a clash with itself and returns to read mode.
    w.grdProgramma->selectRow(0);
    w.cmdModifica_Click();
    dlg.clear();
    w.cmdSalva_Click();
    EXPECT_TRUE(dlg.messageTexts().isEmpty()) << dlg.messageTexts().join(u'/').toStdString();
    EXPECT_EQ(w.statoEditProgramma, QStringLiteral("LEGGO"));
}
