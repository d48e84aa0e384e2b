/*
 * Drives the club window end to end against an open meet and checks what an operator would see:
 * the window's state word, the status panels, which command buttons show, the box colours and the
 * rows stored in Societa. The ClubWindow fixture opens the window through the main window's menu
 * action and then reads frmSocietaMan::instance(), so every helper and every open in a test works
 * on the same window object. Input comes from key clicks, typeText, Page Up, Page Down, Enter and
 * Escape, or from calling the button handlers directly. dlg records each message box and beep and
 * gives the answers set with answer(). Several checks rest on an order: a box's leave rule
 * (padding, capitals, the duplicate check) runs before a save started from inside that box.
 */
#include "support/OpenMeetTest.h"

#include "platform/Database.h"
#include "platform/ReadCheck.h"
#include "platform/StatusPanels.h"
#include "registry/frmSocietaMan.h"
#include "shell/FieldColours.h"
#include "shell/Globals.h"
#include "shell/Startup.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"
#include "support/HeldMeet.h"
#include "support/TypeText.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// The values colourOf reports for an enabled editing box: kNormal while it lacks the focus, kFocus
// while it holds it, as FieldColoursFollowTheFocusAndTheLock shows.
constexpr int kNormal = 0xC0FFFF;
constexpr int kFocus = 0xFFFF;

// Every helper goes through frmSocietaMan::instance(), so each one reads whatever window the last
// open() showed.
class ClubWindow : public OpenMeetTest
{
protected:
    frmSocietaMan& open()
    {
        // Opening by the menu action follows the same path an operator takes. EXPECT rather than
        // ASSERT records a hidden window yet still hands back the reference.
        frmMain::instance().trigger(QStringLiteral("MnuSocietaMan"));
        frmSocietaMan& w = frmSocietaMan::instance();
        EXPECT_TRUE(w.isVisible());
        return w;
    }
    // Panels as these tests use them: 1 holds the position ("Societa 2 di 2") or "Archivio Vuoto",
    // 2 the last check's message, 3 the mode ("Consultazione", "Nuova Società", "Modifica Dati").
    QString panel(int n) { return frmSocietaMan::instance().sbStato->panel(n); }
    // The command buttons the operator sees.
    QStringList shownButtons()
    {
        frmSocietaMan& w = frmSocietaMan::instance();
        QStringList out;
        // The names are collected in this fixed order, so every expected list must keep it.
        // isVisibleTo(&w) judges each button against the window itself rather than against the
        // screen.
        for (QPushButton* b : {w.cmdIndietro, w.cmdAvanti, w.cmdNuovo, w.cmdModifica, w.cmdSalva, w.cmdAnnulla,
                               w.cmdCancella, w.cmdEsci})
            if (b->isVisibleTo(&w))
                out.append(b->objectName());
        return out;
    }
    int colour(QWidget* f) { return FieldColours::colourOf(f); }
    void typeInto(QLineEdit* box, const QString& text)
    {
        // keyClicks alone does not move the focus, so the box is focused first and the leave rule
        // of the box it replaces runs just as it would for an operator.
        box->setFocus();
        typeText(box, text);
    }
    // ORDER BY ID gives rows in the order they were added, each as code and name joined by a bar,
    // e.g. "000012|PALLANUOTO CITTÀ".
    QStringList clubs() { return rows(QStringLiteral("SELECT CodSoc, Societa FROM Societa ORDER BY ID")); }
};

} // namespace

TEST_F(ClubWindow, EmptyTableShowsArchivioVuotoWithOnlyNuovoAndEsci)
{
    frmSocietaMan& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Società"));
    EXPECT_EQ(w.statoEdit(), QStringLiteral("LEGGO"));
    EXPECT_EQ(panel(1), QStringLiteral("Archivio Vuoto"));
    EXPECT_EQ(panel(3), QStringLiteral("Consultazione"));
    EXPECT_EQ(shownButtons(), (QStringList{"cmdNuovo", "cmdEsci"}));
    EXPECT_FALSE(w.txtCodSoc->isEnabled());
    EXPECT_EQ(colour(w.txtCodSoc), FieldColours::kWhite);
    // Page Up and Page Down over an empty list change nothing.
    w.grdSocieta->setFocus();
    press(Qt::Key_PageDown);
    press(Qt::Key_PageUp);
    EXPECT_EQ(w.statoEdit(), QStringLiteral("LEGGO"));
    EXPECT_EQ(panel(1), QStringLiteral("Archivio Vuoto"));
}

TEST_F(ClubWindow, NewClubStoredWithPaddedCodeAndCapitalName)
{
    frmSocietaMan& w = open();
    QTest::mouseClick(w.cmdNuovo, Qt::LeftButton);
    EXPECT_EQ(w.statoEdit(), QStringLiteral("NUOVO"));
    EXPECT_EQ(panel(3), QStringLiteral("Nuova Società"));
    EXPECT_EQ(panel(1), QString());
    EXPECT_EQ(shownButtons(), (QStringList{"cmdSalva", "cmdAnnulla"}));
    EXPECT_EQ(QApplication::focusWidget(), w.txtCodSoc);
    EXPECT_EQ(colour(w.txtCodSoc), kFocus);
    // Leaving the code box pads it to six digits: "12" becomes "000012", and the box drops back
    // from the focus value to kNormal.
    QTest::keyClicks(w.txtCodSoc, QStringLiteral("12"));
    tab();
    EXPECT_EQ(w.txtCodSoc->text(), QStringLiteral("000012"));
    EXPECT_EQ(colour(w.txtCodSoc), kNormal);
    typeText(w.txtSocieta, QStringLiteral("pallanuoto città"));
    tab();
    // The name is put in capitals when the box is left, accent included: "città" becomes "CITTÀ".
    EXPECT_EQ(w.txtSocieta->text(), QStringLiteral("PALLANUOTO CITTÀ"));
    QTest::mouseClick(w.cmdSalva, Qt::LeftButton);

    EXPECT_EQ(clubs(), QStringList{"000012|PALLANUOTO CITTÀ"});
    EXPECT_EQ(w.statoEdit(), QStringLiteral("LEGGO"));
    EXPECT_EQ(panel(1), QStringLiteral("Societa 1 di 1"));
    EXPECT_EQ(panel(3), QStringLiteral("Consultazione"));
    EXPECT_EQ(shownButtons(),
              (QStringList{"cmdIndietro", "cmdAvanti", "cmdNuovo", "cmdModifica", "cmdCancella", "cmdEsci"}));
    EXPECT_FALSE(w.txtSocieta->isEnabled());
}

TEST_F(ClubWindow, SaveByPageDownInsideTheBoxesStillPadsAndCapitalises)
{
    frmSocietaMan& w = open();
    w.cmdNuovo_Click();
    QTest::keyClicks(w.txtCodSoc, QStringLiteral("7"));
    typeInto(w.txtSocieta, QStringLiteral("delfini"));
    // Page Down saves while the name box still holds the focus; the stored row shows that the save
    // ran the leave rules first: "7" became "000007" and "delfini" became "DELFINI".
    press(Qt::Key_PageDown); // the name box never left
    EXPECT_EQ(clubs(), QStringList{"000007|DELFINI"});

    w.cmdNuovo_Click();
    typeInto(w.txtSocieta, QStringLiteral("SQUALI"));
    w.txtCodSoc->setFocus();
    w.txtCodSoc->selectAll();
    QTest::keyClicks(w.txtCodSoc, QStringLiteral("8"));
    // Page Up saves in the same way from the code box, with "8" padded to "000008".
    press(Qt::Key_PageUp); // the code box never left
    EXPECT_EQ(clubs(), (QStringList{"000007|DELFINI", "000008|SQUALI"}));
    EXPECT_EQ(w.txtCodSoc->text(), QStringLiteral("000008"));
    // A new club goes at the end of the list, so after two adds the position is 2 of 2.
    EXPECT_EQ(panel(1), QStringLiteral("Societa 2 di 2")) << "the new club is the last row";
}

TEST_F(ClubWindow, EmptyCodeBoxLeftBecomesSixZerosAndLettersAreRefused)
{
    frmSocietaMan& w = open();
    w.cmdNuovo_Click();
    const int beeps = dlg.beeps();
    // Only digits are kept: of "a1-" the "1" stays, and each refused character beeps once, two
    // beeps in all.
    QTest::keyClicks(w.txtCodSoc, QStringLiteral("a1-"));
    EXPECT_EQ(w.txtCodSoc->text(), QStringLiteral("1"));
    EXPECT_EQ(dlg.beeps(), beeps + 2);
    w.txtCodSoc->clear();
    tab();
    // A code box left empty is padded just as a short code is, giving six zeros.
    EXPECT_EQ(w.txtCodSoc->text(), QStringLiteral("000000"));
}

TEST_F(ClubWindow, EmptyBoxesAtSavePaintRedBeepAndStoreNothing)
{
    frmSocietaMan& w = open();
    w.cmdNuovo_Click();
    int beeps = dlg.beeps();
    // The save checks the code first; each failed check sets panel 2, paints its box red, moves
    // the focus there and beeps once.
    press(Qt::Key_PageDown); // the focus is still in the empty code box
    EXPECT_EQ(panel(2), QStringLiteral("Inserire il Codice Società"));
    EXPECT_EQ(colour(w.txtCodSoc), FieldColours::kRed);
    EXPECT_EQ(QApplication::focusWidget(), w.txtCodSoc);
    EXPECT_EQ(dlg.beeps(), beeps + 1);

    // With the code now filled, the same save stops at the name instead, and the code box returns
    // to kNormal.
    QTest::keyClicks(w.txtCodSoc, QStringLiteral("5"));
    press(Qt::Key_PageDown);
    EXPECT_EQ(panel(2), QStringLiteral("Inserire denominazione della Società"));
    EXPECT_EQ(QApplication::focusWidget(), w.txtSocieta);
    EXPECT_EQ(colour(w.txtSocieta), FieldColours::kRed);
    EXPECT_EQ(colour(w.txtCodSoc), kNormal);
    EXPECT_EQ(w.statoEdit(), QStringLiteral("NUOVO"));
    EXPECT_TRUE(clubs().isEmpty());

    QTest::keyClicks(w.txtSocieta, QStringLiteral("alfa"));
    press(Qt::Key_PageDown);
    EXPECT_EQ(clubs(), QStringList{"000005|ALFA"});
    // A successful save clears the last check's message from panel 2.
    EXPECT_EQ(panel(2), QString()) << "a save empties the message";
}

TEST_F(ClubWindow, CodeBoxStillRedStopsTheSaveSilentlyUntilLeft)
{
    addClub(QStringLiteral("000001"), QStringLiteral("ALFA"));
    addClub(QStringLiteral("000002"), QStringLiteral("BETA"));
    frmSocietaMan& w = open();
    w.cmdModifica_Click();
    w.txtCodSoc->setFocus();
    w.txtCodSoc->selectAll();
    // Selecting everything first makes the typed "2" replace the code rather than append to it.
    QTest::keyClicks(w.txtCodSoc, QStringLiteral("2"));
    // Page Down leaves the box by its rule first: the code is padded, then found taken.
    press(Qt::Key_PageDown);
    EXPECT_EQ(w.txtCodSoc->text(), QStringLiteral("000002"));
    EXPECT_EQ(panel(2), QStringLiteral("Codice già in archivio"));
    ASSERT_EQ(colour(w.txtCodSoc), FieldColours::kRed);

    w.txtCodSoc->selectAll();
    // The box still shows red from the refused code, so this save stops without a beep or a new
    // message, even though "9" would be free.
    QTest::keyClicks(w.txtCodSoc, QStringLiteral("9"));
    const int beeps = dlg.beeps();
    press(Qt::Key_PageDown);
    EXPECT_EQ(w.statoEdit(), QStringLiteral("EDIT")) << "nothing more: the box is still red";
    EXPECT_EQ(dlg.beeps(), beeps);
    EXPECT_EQ(panel(2), QStringLiteral("Codice già in archivio"));
    EXPECT_EQ(clubs(), (QStringList{"000001|ALFA", "000002|BETA"}));

    // Leaving the box by Tab runs its check again on "000009", which passes and clears the red;
    // only then does Page Down save.
    tab();
    w.txtCodSoc->setFocus();
    press(Qt::Key_PageDown);
    EXPECT_EQ(w.statoEdit(), QStringLiteral("LEGGO"));
    // The changed club keeps its ID, so ALFA stays first with its new code.
    EXPECT_EQ(clubs(), (QStringList{"000009|ALFA", "000002|BETA"}));
}

TEST_F(ClubWindow, DuplicateCodeRefusedAlsoForClubsOutsideTheLetterFilter)
{
    addClub(QStringLiteral("000001"), QStringLiteral("ALFA"));
    addClub(QStringLiteral("000002"), QStringLiteral("BETA"));
    frmSocietaMan& w = open();
    // The B filter lists only BETA, yet the code check covers the whole table: "1" pads to
    // "000001", which ALFA holds outside the filter.
    w.cmdAlfa_Click(QStringLiteral("B"));
    ASSERT_EQ(w.lista().recordCount(), 1);
    w.cmdNuovo_Click();
    typeInto(w.txtCodSoc, QStringLiteral("1"));
    typeInto(w.txtSocieta, QStringLiteral("BIS"));
    const int beeps = dlg.beeps();
    press(Qt::Key_PageDown);
    EXPECT_EQ(panel(2), QStringLiteral("Codice già in archivio"));
    EXPECT_EQ(colour(w.txtCodSoc), FieldColours::kRed);
    // Only the code box turns red; when the failing box is not the focused one, the focus is not
    // moved into it.
    EXPECT_EQ(QApplication::focusWidget(), w.txtSocieta) << "the focus stays where it was";
    EXPECT_EQ(dlg.beeps(), beeps + 1);
    EXPECT_EQ(w.statoEdit(), QStringLiteral("NUOVO"));
    EXPECT_EQ(clubs(), (QStringList{"000001|ALFA", "000002|BETA"}));
}

TEST_F(ClubWindow, ChangedClubKeepsItsOwnCodeButCannotTakeAnother)
{
    addClub(QStringLiteral("000001"), QStringLiteral("ALFA"));
    addClub(QStringLiteral("000002"), QStringLiteral("BETA"));
    frmSocietaMan& w = open();
    // Modifica starts with the focus on the name, and a changed club saving its own unchanged code
    // is not counted as a duplicate.
    w.cmdModifica_Click();
    EXPECT_EQ(panel(3), QStringLiteral("Modifica Dati"));
    EXPECT_EQ(QApplication::focusWidget(), w.txtSocieta);
    w.txtSocieta->selectAll();
    QTest::keyClicks(w.txtSocieta, QStringLiteral("alfa nuova"));
    // Page Up saves in editing mode just as Page Down does.
    press(Qt::Key_PageUp);
    EXPECT_EQ(w.statoEdit(), QStringLiteral("LEGGO"));
    EXPECT_EQ(clubs(), (QStringList{"000001|ALFA NUOVA", "000002|BETA"}));

    w.cmdModifica_Click();
    w.txtCodSoc->setFocus();
    w.txtCodSoc->selectAll();
    // Taking another club's code while editing is refused just as it is for a new club.
    QTest::keyClicks(w.txtCodSoc, QStringLiteral("2"));
    press(Qt::Key_PageDown);
    EXPECT_EQ(panel(2), QStringLiteral("Codice già in archivio"));
    EXPECT_EQ(clubs(), (QStringList{"000001|ALFA NUOVA", "000002|BETA"}));
}

TEST_F(ClubWindow, DeletionAsksAndMovesToThePreviousRow)
{
    for (const char* n : {"ALFA", "BETA", "GAMMA"})
        addClub(QStringLiteral("00000") + QChar(u'1' + (n[0] == 'B') + 2 * (n[0] == 'G')), QString::fromUtf8(n));
    frmSocietaMan& w = open();
    w.cmdAvanti_Click();
    w.cmdAvanti_Click();
    ASSERT_EQ(w.txtSocieta->text(), QStringLiteral("GAMMA"));

    // Answering No leaves the row and the position untouched; the question's buttons, icon and
    // default are checked here.
    dlg.answer(Dialogs::Answer::No);
    w.cmdCancella_Click();
    ASSERT_EQ(dlg.messages().size(), 1);
    const Dialogs::Message q = dlg.messages().first();
    EXPECT_EQ(q.text, QStringLiteral("Confermi cancellazione?"));
    EXPECT_EQ(q.buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(q.icon, Dialogs::Icon::Question);
    EXPECT_EQ(q.defaultButton, 2) << "No is the default";
    EXPECT_EQ(w.txtSocieta->text(), QStringLiteral("GAMMA"));
    EXPECT_EQ(panel(1), QStringLiteral("Societa 3 di 3"));

    dlg.answer(Dialogs::Answer::Yes);
    w.cmdCancella_Click();
    // After GAMMA, the last row, is deleted, the previous row, BETA, becomes current.
    EXPECT_EQ(w.txtSocieta->text(), QStringLiteral("BETA"));
    EXPECT_EQ(panel(1), QStringLiteral("Societa 2 di 2"));

    // Going back to ALFA, the first row, and deleting it leaves no previous row, so the new first
    // row, BETA, is shown.
    w.cmdIndietro_Click();
    dlg.answer(Dialogs::Answer::Yes);
    w.cmdCancella_Click();
    EXPECT_EQ(w.txtSocieta->text(), QStringLiteral("BETA")) << "the new first row";
    EXPECT_EQ(panel(1), QStringLiteral("Societa 1 di 1"));

    // clear() resets the messages and the beep count, so the counts below cover this deletion
    // alone: the question plus an information box with one beep when the table becomes empty.
    dlg.clear();
    dlg.answer(Dialogs::Answer::Yes);
    w.cmdCancella_Click();
    ASSERT_EQ(dlg.messages().size(), 2);
    EXPECT_EQ(dlg.messages()[1].text, QStringLiteral("L'archivio società è ora vuoto"));
    EXPECT_EQ(dlg.messages()[1].icon, Dialogs::Icon::Information);
    EXPECT_EQ(dlg.beeps(), 1);
    EXPECT_EQ(panel(1), QStringLiteral("Archivio Vuoto"));
    EXPECT_EQ(shownButtons(), (QStringList{"cmdNuovo", "cmdEsci"}));
    EXPECT_TRUE(clubs().isEmpty());
}

TEST_F(ClubWindow, KeysWhileBrowsingMoveAndClose)
{
    addClub(QStringLiteral("000001"), QStringLiteral("ALFA"));
    addClub(QStringLiteral("000002"), QStringLiteral("BETA"));
    frmSocietaMan& w = open();
    w.grdSocieta->setFocus();
    // At the first row Page Up stays put, and at the last row Page Down does not wrap around.
    press(Qt::Key_PageUp);
    EXPECT_EQ(panel(1), QStringLiteral("Societa 1 di 2")) << "no move before the first row";
    press(Qt::Key_PageDown);
    EXPECT_EQ(panel(1), QStringLiteral("Societa 2 di 2"));
    EXPECT_EQ(w.txtSocieta->text(), QStringLiteral("BETA"));
    EXPECT_EQ(w.grdSocieta->currentIndex().row(), 1) << "the grid follows";
    press(Qt::Key_PageDown);
    EXPECT_EQ(panel(1), QStringLiteral("Societa 2 di 2")) << "no wrap after the last row";
    press(Qt::Key_PageUp);
    EXPECT_EQ(w.txtSocieta->text(), QStringLiteral("ALFA"));
    const QString before = w.txtSocieta->text();
    // Enter while browsing neither starts editing nor changes the shown row.
    press(Qt::Key_Return);
    EXPECT_EQ(w.statoEdit(), QStringLiteral("LEGGO"));
    EXPECT_EQ(w.txtSocieta->text(), before);
    // Escape while browsing closes the window.
    press(Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(ClubWindow, KeysWhileEditingSaveCancelAndTab)
{
    addClub(QStringLiteral("000001"), QStringLiteral("ALFA"));
    frmSocietaMan& w = open();
    w.cmdNuovo_Click();
    QTest::keyClicks(w.txtCodSoc, QStringLiteral("3"));
    // Enter in the code box behaves like Tab: it pads the code, moves to the name box and puts no
    // character into it.
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.txtSocieta) << "Enter moves on like a Tab";
    EXPECT_EQ(w.txtCodSoc->text(), QStringLiteral("000003"));
    EXPECT_EQ(w.txtSocieta->text(), QString()) << "and types nothing";
    QTest::keyClicks(w.txtSocieta, QStringLiteral("ZETA"));
    // Escape while editing cancels and shows the stored row again, but unlike browsing it leaves
    // the window open.
    press(Qt::Key_Escape);
    EXPECT_EQ(w.statoEdit(), QStringLiteral("LEGGO"));
    EXPECT_EQ(w.txtSocieta->text(), QStringLiteral("ALFA")) << "what was typed is dropped";
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(clubs(), QStringList{"000001|ALFA"});

    w.cmdModifica_Click();
    w.txtSocieta->selectAll();
    QTest::keyClicks(w.txtSocieta, QStringLiteral("OMEGA"));
    // Page Down in editing mode saves the changed name.
    press(Qt::Key_PageDown);
    EXPECT_EQ(w.statoEdit(), QStringLiteral("LEGGO"));
    EXPECT_EQ(clubs(), QStringList{"000001|OMEGA"});
}

TEST_F(ClubWindow, FieldColoursFollowTheFocusAndTheLock)
{
    frmSocietaMan& w = open();
    w.cmdNuovo_Click();
    EXPECT_EQ(colour(w.txtCodSoc), kFocus);
    EXPECT_EQ(colour(w.txtSocieta), kNormal);
    w.txtSocieta->setFocus();
    EXPECT_EQ(colour(w.txtCodSoc), kNormal);
    EXPECT_EQ(colour(w.txtSocieta), kFocus);
    // After a cancel the boxes are locked and report kWhite; the shared background setting is
    // checked against the fixed value here.
    w.cmdAnnulla_Click();
    EXPECT_EQ(colour(w.txtCodSoc), FieldColours::kWhite);
    EXPECT_EQ(colour(w.txtSocieta), FieldColours::kWhite);
    EXPECT_EQ(coloreSfondo, QString::number(0xFFFFFF));
}

TEST_F(ClubWindow, RedFieldKeepsRedOnGettingTheFocusAndClearsOnLeaving)
{
    addClub(QStringLiteral("000001"), QStringLiteral("ALTRA"));
    frmSocietaMan& w = open();
    w.cmdNuovo_Click();
    typeInto(w.txtCodSoc, QStringLiteral("1"));
    typeInto(w.txtSocieta, QStringLiteral("X"));
    // "1" pads to the code ALTRA holds, so the save refuses it, paints the code box red and leaves
    // the focus in the name box.
    w.cmdSalva_Click(); // taken code: the code box turns red, the focus stays in the name box
    ASSERT_EQ(QApplication::focusWidget(), w.txtSocieta);
    ASSERT_EQ(colour(w.txtCodSoc), FieldColours::kRed);
    w.txtCodSoc->setFocus();
    // Getting the focus keeps the red rather than switching to kFocus; only leaving the box clears
    // it to kNormal, after which focusing it again shows kFocus.
    EXPECT_EQ(colour(w.txtCodSoc), FieldColours::kRed) << "red kept on getting the focus";
    w.txtSocieta->setFocus();
    EXPECT_EQ(colour(w.txtCodSoc), kNormal) << "and cleared on leaving";
    w.txtCodSoc->setFocus();
    EXPECT_EQ(colour(w.txtCodSoc), kFocus);
}

TEST_F(ClubWindow, CloseRefusedWhileARowIsTyped)
{
    frmSocietaMan& w = open();
    w.cmdNuovo_Click();
    // The window sits in an MDI subwindow; closing that subwindow while a new row is typed is
    // refused with one message, and the state stays NUOVO.
    auto* sub = qobject_cast<QMdiSubWindow*>(w.parentWidget());
    ASSERT_NE(sub, nullptr);
    sub->close();
    EXPECT_EQ(dlg.messageTexts(), QStringList{"Completare l'operazione prima di uscire"});
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.statoEdit(), QStringLiteral("NUOVO"));
}

TEST_F(ClubWindow, EsciOfTheMainWindowWhileEditingWritesSettingsAndStaysOpen)
{
    addClub(QStringLiteral("000001"), QStringLiteral("ALFA"));
    frmSocietaMan& w = open();
    w.cmdModifica_Click();
    // The settings file must not exist beforehand, so that its existence afterwards shows the main
    // window's exit writes it before the club window's refusal stops the exit.
    ASSERT_FALSE(QFile::exists(fileIni.toText()));
    frmMain::instance().trigger(QStringLiteral("mnuEsci"));
    EXPECT_TRUE(QFile::exists(fileIni.toText()));
    EXPECT_EQ(dlg.messageTexts(), QStringList{"Completare l'operazione prima di uscire"});
    EXPECT_TRUE(frmMain::instance().isVisible());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.statoEdit(), QStringLiteral("EDIT"));
}

TEST_F(ClubWindow, LetterFilterListsNamesByInitialAndMarksOneButton)
{
    addClub(QStringLiteral("000003"), QStringLiteral("CORSARI"));
    addClub(QStringLiteral("000001"), QStringLiteral("AQUILE"));
    addClub(QStringLiteral("000002"), QStringLiteral("ALBATROS"));
    // A club with a code but no name is stored straight into the table, to show which lists
    // include it.
    deOrvex::Manifestazione().execute(QStringLiteral("INSERT INTO Societa (CodSoc) VALUES ('000004')"));
    frmSocietaMan& w = open();
    // There are 26 letter buttons, none of them for W, plus a "%" button.
    EXPECT_EQ(w.cmdAlfa.size(), 26);
    EXPECT_EQ(w.letterButton(QStringLiteral("W")), nullptr);
    EXPECT_EQ(w.lista().recordCount(), 4) << "the opening lists every club, unfiltered";
    // The unfiltered opening keeps the table's order, so CORSARI, added first, is shown first; a
    // letter filter sorts by name instead.
    EXPECT_EQ(w.txtSocieta->text(), QStringLiteral("CORSARI")) << "in the table's order";

    QTest::mouseClick(w.letterButton(QStringLiteral("A")), Qt::LeftButton);
    EXPECT_EQ(w.lista().recordCount(), 2);
    EXPECT_EQ(w.txtSocieta->text(), QStringLiteral("ALBATROS")) << "sorted by name";
    EXPECT_EQ(panel(1), QStringLiteral("Societa 1 di 2"));
    QTest::mouseClick(w.letterButton(QStringLiteral("%")), Qt::LeftButton);
    // "%" lists the three named clubs and leaves out the nameless one; exactly one button is bold
    // at a time, the one last clicked.
    EXPECT_EQ(w.lista().recordCount(), 3) << "every club with a name";
    int bold = 0;
    for (QPushButton* b : w.cmdAlfa)
        bold += b->font().bold();
    EXPECT_EQ(bold, 1);
    EXPECT_TRUE(w.letterButton(QStringLiteral("%"))->font().bold());

    QTest::mouseClick(w.letterButton(QStringLiteral("Z")), Qt::LeftButton);
    // A letter with no clubs shows the empty-table panel and the same two buttons as an empty
    // table.
    EXPECT_EQ(panel(1), QStringLiteral("Archivio Vuoto"));
    EXPECT_EQ(shownButtons(), (QStringList{"cmdNuovo", "cmdEsci"}));

    // While a row is typed the letters cannot re-read the list under it.
    w.cmdNuovo_Click();
    // While a row is typed the letters and the grid are disabled and the find boxes are hidden, so
    // the list cannot be re-read under the edit.
    EXPECT_FALSE(w.letterButton(QStringLiteral("A"))->isEnabled());
    EXPECT_FALSE(w.grdSocieta->isEnabled());
    EXPECT_FALSE(w.frameTrova->isVisibleTo(&w));
    w.cmdAnnulla_Click();
    EXPECT_TRUE(w.letterButton(QStringLiteral("A"))->isEnabled());
}

TEST_F(ClubWindow, FindBoxesKeepOneTextAndMoveTheCurrentRow)
{
    addClub(QStringLiteral("000200"), QStringLiteral("ALFA"));
    addClub(QStringLiteral("000310"), QStringLiteral("BETA"));
    addClub(QStringLiteral("000100"), QStringLiteral("GAMMA"));
    frmSocietaMan& w = open();
    QTest::keyClicks(w.txtTrovaNome, QStringLiteral("g"));
    // Typing "g" in the name find box moves to GAMMA.
    EXPECT_EQ(w.txtSocieta->text(), QStringLiteral("GAMMA"));
    // Typing in the code box empties the name box. A code matches when it contains the typed text:
    // in ID order ALFA's 000200 has no "1", so BETA's 000310 is the first match, at grid row 1.
    QTest::keyClicks(w.txtTrovaCodice, QStringLiteral("1"));
    EXPECT_EQ(w.txtTrovaNome->text(), QString());
    EXPECT_EQ(w.txtSocieta->text(), QStringLiteral("BETA")) << "first code containing 1";
    EXPECT_EQ(w.grdSocieta->currentIndex().row(), 1);
    QTest::keyClicks(w.txtTrovaCodice, QStringLiteral("9"));
    // With "19" no code matches, and the current row goes back to the first one.
    EXPECT_EQ(w.txtSocieta->text(), QStringLiteral("ALFA")) << "no match: the first row";
}

TEST_F(ClubWindow, HeaderClickSortsByRegionAndIdKeepsTheOrder)
{
    addClub(QStringLiteral("000001"), QStringLiteral("ALFA"), QStringLiteral("VEN"));
    addClub(QStringLiteral("000002"), QStringLiteral("BETA"), QStringLiteral("LAZ"));
    addClub(QStringLiteral("000003"), QStringLiteral("CIGNI"), QStringLiteral("EMR"));
    frmSocietaMan& w = open();
    auto names = [&w] {
        QStringList out;
        for (int r = 0; r < w.lista().recordCount(); ++r)
            out.append(w.lista().valueAt(r, QStringLiteral("Societa")).toString());
        return out;
    };
    QHeaderView* h = w.grdSocieta->horizontalHeader();
    // Each click lands 5 pixels inside the left edge of the section and 5 pixels down, so it hits
    // that section's header.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(3) + 5, 5));
    EXPECT_EQ(w.ordinamento, QStringLiteral("Regione"));
    // Sorting by Regione gives EMR, LAZ, VEN, that is CIGNI, BETA, ALFA.
    EXPECT_EQ(names(), (QStringList{"CIGNI", "BETA", "ALFA"}));
    // A click on section 0 changes neither the sort column nor the order of the rows.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(0) + 5, 5));
    EXPECT_EQ(w.ordinamento, QStringLiteral("Regione"));
    EXPECT_EQ(names(), (QStringList{"CIGNI", "BETA", "ALFA"}));
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(1) + 5, 5));
    EXPECT_EQ(names(), (QStringList{"ALFA", "BETA", "CIGNI"}));
}

TEST_F(ClubWindow, ShownAgainAfterClosingOpensAfresh)
{
    addClub(QStringLiteral("000001"), QStringLiteral("ALFA"));
    addClub(QStringLiteral("000002"), QStringLiteral("BETA"));
    frmSocietaMan& w = open();
    // A letter filter is set and the window is closed, then a club is added while it is hidden.
    w.cmdAlfa_Click(QStringLiteral("B"));
    w.cmdEsci_Click();
    EXPECT_FALSE(w.isVisible());
    addClub(QStringLiteral("000003"), QStringLiteral("CIGNI"));
    frmSocietaMan& again = open();
    // The window opens again as the same object, with no letter filter, the club added meanwhile
    // listed, and still only one subwindow in the MDI area.
    EXPECT_EQ(&again, &w);
    EXPECT_EQ(w.filtroLettera, QString());
    EXPECT_EQ(w.lista().recordCount(), 3);
    EXPECT_EQ(panel(1), QStringLiteral("Societa 1 di 3"));
    EXPECT_EQ(frmMain::instance().mdiArea()->subWindowList().count(qobject_cast<QMdiSubWindow*>(w.parentWidget())), 1);
}

TEST_F(ClubWindow, ClickOnAGridRowShowsIt)
{
    addClub(QStringLiteral("000001"), QStringLiteral("ALFA"));
    addClub(QStringLiteral("000002"), QStringLiteral("BETA"));
    frmSocietaMan& w = open();
    // The click goes to the centre of column 2 in row 1, so the row shown must follow the grid.
    const QRect cell = w.grdSocieta->visualRect(w.grdSocieta->model()->index(1, 2));
    QTest::mouseClick(w.grdSocieta->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(w.txtSocieta->text(), QStringLiteral("BETA"));
    EXPECT_EQ(panel(1), QStringLiteral("Societa 2 di 2"));
}

TEST_F(ClubWindow, AnotherMeetOpenedUnderTheWindowIsListed)
{
    addClub(QStringLiteral("000001"), QStringLiteral("ALFA"));
    frmSocietaMan& w = open();
    {
        // The second meet is made and filled through its own named connection, which is closed at
        // the end of this scope, before the program opens it.
        Connection other(QStringLiteral("other"));
        ASSERT_TRUE(other.openFile(ts.makeMeet(QStringLiteral("ALTRO"))));
        other.execute(QStringLiteral("INSERT INTO Societa (CodSoc, Societa) VALUES ('000009', 'NONA')"));
    }
    Startup::apriManifestazione(QStringLiteral("QX-ALTRO.mdb"));
    // Processing events lets the window's response to the newly opened meet run before its boxes
    // are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(w.txtSocieta->text(), QStringLiteral("NONA"));
    EXPECT_EQ(panel(1), QStringLiteral("Societa 1 di 1"));
}

// A save whose check of the code could not read the table stores nothing, even when the other
// program has let the file go by the time the box is closed; once the lock has gone the same
// save finds the code taken.
TEST_F(ClubWindow, ASaveWhoseCodeCheckCouldNotReadStoresNothing)
{
    addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
    frmSocietaMan& w = open();
    w.cmdNuovo_Click();
    typeInto(w.txtCodSoc, QStringLiteral("1"));
    typeInto(w.txtSocieta, QStringLiteral("altra"));
    // letGoAtFirstBox runs the save while the meet is held and returns the messages shown; the one
    // expected message is the save refusal, and nothing is stored even though the file is free by
    // the time that box closes.
    EXPECT_EQ(HeldMeet::letGoAtFirstBox(meetPath, dlg, [&w] { w.cmdSalva_Click(); }),
              QStringList{HeldMeet::saveRefused(meetPath)});
    EXPECT_EQ(w.statoEdit(), QStringLiteral("NUOVO"));
    EXPECT_EQ(clubs(), QStringList{QStringLiteral("000001|NUOTO CLUB")});

    dlg.clear();
    // Once the file is free the same save can read the table, finds "000001" already taken and
    // still stores nothing.
    w.cmdSalva_Click();
    EXPECT_EQ(panel(2), QStringLiteral("Codice già in archivio"));
    EXPECT_EQ(w.statoEdit(), QStringLiteral("NUOVO"));
    EXPECT_EQ(clubs(), QStringList{QStringLiteral("000001|NUOTO CLUB")});
    w.cmdAnnulla_Click();
}

// "Salva" while another program holds the meet: one box, saying the file is in use and that
// nothing was saved; nothing is stored, and once the lock goes the same "Salva" stores the club.
TEST_F(ClubWindow, ASaveOnAHeldMeetSaysInOneBoxThatNothingWasSaved)
{
    addClub(QStringLiteral("000001"), QStringLiteral("ALFA"));
    frmSocietaMan& w = open();
    w.cmdNuovo_Click();
    typeInto(w.txtCodSoc, QStringLiteral("2"));
    typeInto(w.txtSocieta, QStringLiteral("BETA"));
    {
        HeldMeet held(meetPath);
        ASSERT_TRUE(held.isHeld());
        dlg.clear();
        // Each save is marked as the start of a new operator action, here and again for the second
        // save below.
        ReadCheck::newAction();
        w.cmdSalva_Click();
        // The cause is what readRefused says after its "Impossibile leggere i dati: " prefix; the
        // save's message must wrap that same cause in its own words.
        const QString reason =
            HeldMeet::readRefused(meetPath).mid(QStringLiteral("Impossibile leggere i dati: ").size());
        EXPECT_EQ(dlg.messageTexts(), QStringList{QStringLiteral("Impossibile salvare: ") + reason +
                                                  QStringLiteral(". Nessun dato è stato salvato.")});
        EXPECT_EQ(w.statoEdit(), QStringLiteral("NUOVO"));
    }
    // Once the held file is let go, nothing from the refused save has been stored, and the next
    // save runs with no message and adds BETA.
    EXPECT_EQ(clubs(), QStringList{"000001|ALFA"});
    dlg.clear();
    ReadCheck::newAction();
    w.cmdSalva_Click();
    EXPECT_EQ(dlg.messageTexts(), QStringList());
    EXPECT_EQ(clubs(), (QStringList{"000001|ALFA", "000002|BETA"}));
}

// Capitals never make a name longer: "ß" stays, so a 30-letter name is stored as its 30 letters.
TEST_F(ClubWindow, CapitalsKeepANamesLengthWithSharpS)
{
    frmSocietaMan& w = open();
    QTest::mouseClick(w.cmdNuovo, Qt::LeftButton);
    QTest::keyClicks(w.txtCodSoc, QStringLiteral("13"));
    tab();
    const QString name = QStringLiteral("sc große welle nuoto bolzano 1");
    // Full Unicode upper-casing turns "ß" into "SS", which would make this 30-letter name 31
    // letters long; the stored row must keep the "ß" and the 30 letters.
    ASSERT_EQ(name.size(), 30);
    typeText(w.txtSocieta, name);
    tab();
    EXPECT_EQ(w.txtSocieta->text(), QStringLiteral("SC GROßE WELLE NUOTO BOLZANO 1"));
    QTest::mouseClick(w.cmdSalva, Qt::LeftButton);
    EXPECT_EQ(clubs(), QStringList{"000013|SC GROßE WELLE NUOTO BOLZANO 1"});
}
