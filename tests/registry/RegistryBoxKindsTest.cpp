// The club, athlete, quick new-athlete and meet windows take only what their fields hold, whether
// the operator types, pastes (Shift+Insert) or saves with Page Down inside a box.

#include "support/OpenMeetTest.h"

#include "platform/Database.h"
#include "platform/StatusPanels.h"
#include "registry/frmAtletiMan.h"
#include "registry/frmAtletiManNew.h"
#include "registry/frmSocietaMan.h"
#include "shell/FieldColours.h"
#include "shell/deOrvex.h"
#include "shell/frmDatiManifestazione.h"
#include "shell/frmMain.h"
#include "support/TypeText.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Appends one UTF-16 code unit to a UTF-8 prefix, so a test string can carry a control character,
// even U+0000, which a QString holds like any other character: ctrl("1", 1) is the two characters
// '1' and U+0001.
QString ctrl(const char* before, char16_t c)
{
    return QString::fromUtf8(before) + QChar(c);
}

// What no code box takes: the pasted texts.
const QStringList& codeJunk()
{
    // Built once on first call and shared by both loops of the paste test. Every entry must be
    // refused whole and leave the box empty. If "12:30" or "-5" were kept as their digits "1230"
    // or "5", the test would fail just as it would for the letters.
    static const QStringList l{QStringLiteral("ab"),
                               QStringLiteral("A;B"),
                               QStringLiteral("12:30"),
                               QStringLiteral("-5"),
                               QString::fromUtf16(u"\uFF11\uFF12"),
                               ctrl("1", 1),
                               ctrl("1", 0)};
    return l;
}

// Extends OpenMeetTest with three helpers: window openers, direct inserts into the meet's Atleti
// and Iscrizioni tables, and readers that return a table's rows as texts to compare.
class RegistryBoxKinds : public OpenMeetTest
{
protected:
    // An assertion that fails in mid-edit leaves a window editing. Cancelling before close returns
    // it to the read state, so the next test does not find an edit already open.
    void TearDown() override
    {
        // The record windows are opened afresh on the next test's meet.
        for (RecordFrame* w : {static_cast<RecordFrame*>(&frmSocietaMan::instance()),
                               static_cast<RecordFrame*>(&frmAtletiMan::instance())}) {
            // LEGGO is the read state the tests compare statoEdit() with; any other state counts
            // as an edit that must be cancelled.
            if (w->statoEdit() != RecordFrame::LEGGO)
                w->cmdAnnulla_Click();
            w->close();
        }
        OpenMeetTest::TearDown();
    }
    static QString textOf(QWidget* box)
    {
        if (auto* c = qobject_cast<QComboBox*>(box))
            return c->currentText();
        return static_cast<QLineEdit*>(box)->text();
    }
    // Opens the window through the main window's menu action, the path the operator takes, then
    // returns the singleton the tests drive.
    frmSocietaMan& clubWindow()
    {
        frmMain::instance().trigger(QStringLiteral("MnuSocietaMan"));
        return frmSocietaMan::instance();
    }
    frmAtletiMan& athleteWindow()
    {
        frmMain::instance().trigger(QStringLiteral("MnuAtletiMan"));
        return frmAtletiMan::instance();
    }
    // Inserts the row straight into the table, bypassing the windows. The ASSERT_EQ on one
    // affected row ends only this helper when it fails; the calling test goes on, with the failure
    // recorded.
    void addAthlete(const QString& code, const QString& club)
    {
        ASSERT_EQ(deOrvex::Manifestazione().execute(
                      QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, Anno, DataNascita, CodSoc) "
                                     "VALUES (?, 'ROSSI', 'Mario', 'M', 2009, '20090605', ?)"),
                      {code, club}),
                  1);
    }
    // An individual entry (flag 'A') in SL50 that carries a club code. It shows whether changing
    // the athlete's club also changes the entry's club.
    void addEntry(const QString& code, const QString& club)
    {
        ASSERT_EQ(deOrvex::Manifestazione().execute(
                      QStringLiteral("INSERT INTO Iscrizioni (CodAtl, CodSoc, Gara, SessoGara, CategoriaGara, "
                                     "AnnoGara, LivelloGara, FlagStaffetta) VALUES (?, ?, 'SL50', 'M', '', '', '', "
                                     "'A')"),
                      {code, club}),
                  1);
    }
    // Each reader returns one text per row with its fields joined by '|', as the expectations
    // show. Clubs and entries come back in insertion order by ID.
    QStringList athletes() { return rows(QStringLiteral("SELECT CodAtl, Cognome, Nome, Anno, CodSoc FROM Atleti")); }
    QStringList clubs() { return rows(QStringLiteral("SELECT CodSoc, Societa FROM Societa ORDER BY ID")); }
    QStringList entryClubs() { return rows(QStringLiteral("SELECT CodAtl, CodSoc FROM Iscrizioni ORDER BY ID")); }
};

} // namespace

// Fault 1: pasted text went round the code boxes' digit filter.
TEST_F(RegistryBoxKinds, APasteIntoACodeBoxTakesOnlyDigitsAndBlanksRoundThemAreDropped)
{
    frmSocietaMan& clubs = clubWindow();
    clubs.cmdNuovo_Click();
    for (const QString& junk : codeJunk()) {
        SCOPED_TRACE(junk.toStdString());
        // The beep count is taken before each paste, so the check below proves that every refused
        // paste beeps exactly once.
        const int beeps = dlg.beeps();
        // The last argument pastes the text rather than typing it, which the pasted inputs of this
        // test need.
        replaceText(clubs.txtCodSoc, junk, true);
        EXPECT_EQ(clubs.txtCodSoc->text(), QString()) << "the paste reached the box";
        EXPECT_EQ(dlg.beeps(), beeps + 1);
    }
    // Blanks round the digits are dropped, and the club code is padded to six digits on save. " 12
    // " is stored as "000012", and the typed name "alfa" is stored as "ALFA".
    replaceText(clubs.txtCodSoc, QStringLiteral(" 12 "), true);
    replaceText(clubs.txtSocieta, QStringLiteral("alfa"), false);
    press(Qt::Key_PageDown);
    EXPECT_EQ(this->clubs(), QStringList{"000012|ALFA"});
    clubs.close();

    // The athlete window lists only the athlete added here, so Modifica edits that one. Athlete
    // codes have seven digits, so the same " 12 " becomes "0000012".
    addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
    addAthlete(QStringLiteral("0000001"), QStringLiteral("000001"));
    frmAtletiMan& w = athleteWindow();
    w.cmdModifica_Click();
    for (const QString& junk : codeJunk()) {
        SCOPED_TRACE(junk.toStdString());
        replaceText(w.txtCodAtl, junk, true);
        EXPECT_EQ(w.txtCodAtl->text(), QString()) << "the paste reached the box";
    }
    replaceText(w.txtCodAtl, QStringLiteral(" 12 "), true);
    press(Qt::Key_PageDown);
    EXPECT_EQ(athletes(), QStringList{"0000012|ROSSI|Mario|2009|000001"});
}

// Fault 2: Page Down inside a club code box saved the typed code without its lookup; a club name
// typed and saved by Page Down was dropped.
TEST_F(RegistryBoxKinds, PageDownInsideAClubBoxLooksTheClubUpBeforeTheSave)
{
    // Two clubs, one athlete in the first club and one entry for that athlete. Each save then
    // shows whether the athlete's club and the entry's club move together.
    addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
    addClub(QStringLiteral("000002"), QStringLiteral("ALTRO NUOTO"));
    addAthlete(QStringLiteral("0000001"), QStringLiteral("000001"));
    addEntry(QStringLiteral("0000001"), QStringLiteral("000001"));
    frmAtletiMan& w = athleteWindow();
    // A code no club has: refused, nothing stored. A seventh digit never reaches the box (it beeps),
    // so "0000002" is the code "000000", which no club has either.
    const struct
    {
        const char* typed;
        const char* message;
    } refused[] = {{"999", "Inserire Società"}, {"2", "Inserire Società"}, {"0000002", "Inserire Società"}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.typed);
        w.cmdModifica_Click();
        // Typed codes are not padded in this box. "2" is refused even though club 000002 exists,
        // and "999" matches no club.
        replaceText(w.cboCodSoc, QString::fromUtf8(c.typed), false);
        press(Qt::Key_PageDown);
        // A refused save keeps the window editing, puts the message in status panel 2 and marks
        // the box through isRosso; nothing is stored.
        EXPECT_EQ(w.statoEdit(), QStringLiteral("EDIT"));
        EXPECT_EQ(w.sbStato->panel(2), QString::fromUtf8(c.message));
        EXPECT_TRUE(w.isRosso(w.cboCodSoc));
        EXPECT_EQ(athletes(), QStringList{"0000001|ROSSI|Mario|2009|000001"});
        EXPECT_EQ(entryClubs(), QStringList{"0000001|000001"});
        w.cmdAnnulla_Click();
    }
    // A code with a blank after it, pasted: that club, its name shown, the entries with it.
    w.cmdModifica_Click();
    // The trailing blank is dropped and the lookup finds club 000002, whose name fills the name
    // box. The entry's club then changes along with the athlete's.
    replaceText(w.cboCodSoc, QStringLiteral("000002 "), true);
    press(Qt::Key_PageDown);
    EXPECT_EQ(w.statoEdit(), QStringLiteral("LEGGO"));
    EXPECT_EQ(w.cboSocieta->currentText(), QStringLiteral("ALTRO NUOTO"));
    EXPECT_EQ(athletes(), QStringList{"0000001|ROSSI|Mario|2009|000002"});
    EXPECT_EQ(entryClubs(), QStringList{"0000001|000002"});
    // A name typed and saved by Page Down is looked up, not dropped.
    w.cmdModifica_Click();
    // The lookup ignores case. "nuoto c" fits NUOTO CLUB and not ALTRO NUOTO, so the code box is
    // filled with 000001.
    replaceText(w.cboSocieta, QStringLiteral("nuoto c"), false);
    press(Qt::Key_PageDown);
    EXPECT_EQ(w.statoEdit(), QStringLiteral("LEGGO"));
    EXPECT_EQ(w.cboCodSoc->currentText(), QStringLiteral("000001"));
    EXPECT_EQ(athletes(), QStringList{"0000001|ROSSI|Mario|2009|000001"});
    // A name no club has, saved by Page Down: refused, nothing stored.
    w.cmdModifica_Click();
    replaceText(w.cboSocieta, QStringLiteral("ZETA"), false);
    press(Qt::Key_PageDown);
    EXPECT_EQ(w.statoEdit(), QStringLiteral("EDIT"));
    EXPECT_EQ(athletes(), QStringList{"0000001|ROSSI|Mario|2009|000001"});
    w.cmdAnnulla_Click();
}

TEST_F(RegistryBoxKinds, TheQuickAthleteWindowLooksTheClubUpBeforeAPageDownSave)
{
    // Both club names begin with NUOTO. The round "NUOTO " therefore shows that the trimmed name
    // picks the club named exactly NUOTO, 000002.
    addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
    addClub(QStringLiteral("000002"), QStringLiteral("NUOTO"));
    // Numbers each round's athlete code: round 1 gives "0000001", round 4 gives "0000004".
    int round = 0;
    // Each round: the club box's text, and what the save stores (empty: refused).
    const struct
    {
        bool nameBox;
        const char* text;
        const char* club;
    } cases[] = {{false, "999", ""}, {false, "000002 ", "000002"}, {true, "NUOTO ", "000002"}, {true, "ZETA", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The handler is registered before aggiungiAtleta opens the modal quick window, because
        // the handler is what fills that window and presses Page Down in it.
        dlg.onModal([&](QWidget* win) {
            // The window is made active so that the Page Down press reaches it.
            win->activateWindow();
            QApplication::setActiveWindow(win);
            auto& w = static_cast<frmAtletiManNew&>(*win);
            nameQuickAthlete(w);
            replaceText(w.txtAnno, QStringLiteral("2005"), false);
            // A valid club code goes in first. The name rounds then change a window that already
            // holds a club, and the code rounds overwrite it.
            replaceText(w.cboCodSoc, QStringLiteral("000001"), false);
            QWidget* box = c.nameBox ? static_cast<QWidget*>(w.cboSocieta) : w.cboCodSoc;
            // Codes, which begin with '0', are pasted; names and "999" are typed.
            replaceText(box, QString::fromUtf8(c.text), c.text[0] == '0');
            press(Qt::Key_PageDown);
            // An empty club means the save is refused: the window must still be open, and
            // cancelling it lets aggiungiAtleta return without storing a row.
            if (*c.club == 0) {
                EXPECT_TRUE(w.isVisible()) << "saved a club no one has";
                w.cmdAnnulla_Click();
            }
        });
        const QString code = QStringLiteral("00000%1").arg(++round, 2, 10, QLatin1Char('0'));
        frmAtletiManNew::aggiungiAtleta(code);
        const QStringList stored = rows(QStringLiteral("SELECT CodSoc FROM Atleti WHERE CodAtl = '%1'").arg(code));
        // A refused round leaves no Atleti row under that round's code, so the query returns an
        // empty list.
        EXPECT_EQ(stored, *c.club ? QStringList{QString::fromUtf8(c.club)} : QStringList());
    }
}

// Faults 4 and 5: control characters never reach a name box; names of blanks alone are refused
// as empty names are.
TEST_F(RegistryBoxKinds, NameBoxesTakeNoControlCharacterAndRefuseBlanksAlone)
{
    frmSocietaMan& clubs = clubWindow();
    clubs.cmdNuovo_Click();
    // Each control character follows "ALFA" in a single paste. The whole paste is refused with one
    // beep; it is not stripped down to "ALFA".
    for (char16_t c : {u'\u0001', u'\u0000', u'\u001F', u'\u007F'}) {
        const int beeps = dlg.beeps();
        replaceText(clubs.txtSocieta, ctrl("ALFA", c), true);
        EXPECT_EQ(clubs.txtSocieta->text(), QString()) << int(c);
        EXPECT_EQ(dlg.beeps(), beeps + 1);
    }
    // The club window pads the typed code "7" to "000007" when it saves.
    replaceText(clubs.txtCodSoc, QStringLiteral("7"), false);
    // A name of three blanks is refused with the same message as an empty name, and no club row is
    // written.
    replaceText(clubs.txtSocieta, QStringLiteral("   "), true);
    press(Qt::Key_PageDown);
    EXPECT_EQ(clubs.sbStato->panel(2), QStringLiteral("Inserire denominazione della Società"));
    EXPECT_TRUE(this->clubs().isEmpty());
    // Surrounding blanks are trimmed and the name is uppercased, so "  alfa  " is stored as
    // "ALFA".
    replaceText(clubs.txtSocieta, QStringLiteral("  alfa  "), false);
    press(Qt::Key_PageDown);
    EXPECT_EQ(this->clubs(), QStringList{"000007|ALFA"});
    clubs.close();

    // The athlete belongs to club 000007, the club just saved through the window.
    addAthlete(QStringLiteral("0000001"), QStringLiteral("000007"));
    frmAtletiMan& w = athleteWindow();
    const struct
    {
        QLineEdit* box;
        const char* message;
    } names[] = {{w.txtCognome, "Inserire il Cognome"}, {w.txtNome, "Inserire il Nome"}};
    for (const auto& n : names) {
        SCOPED_TRACE(n.box->objectName().toStdString());
        w.cmdModifica_Click();
        // The pasted surname carrying U+0001 never reaches the box, which stays empty.
        replaceText(n.box, ctrl("ROSSI", 1), true);
        EXPECT_EQ(n.box->text(), QString());
        replaceText(n.box, QStringLiteral("   "), true);
        press(Qt::Key_PageDown);
        EXPECT_EQ(w.sbStato->panel(2), QString::fromUtf8(n.message));
        EXPECT_EQ(w.statoEdit(), QStringLiteral("EDIT"));
        EXPECT_EQ(athletes(), QStringList{"0000001|ROSSI|Mario|2009|000007"});
        w.cmdAnnulla_Click();
    }
    // A stored name the operator does not touch is kept as stored, blanks and all.
    ASSERT_EQ(deOrvex::Manifestazione().execute(QStringLiteral("UPDATE Atleti SET Nome = 'Mario  '")), 1);
    w.close();
    athleteWindow();
    ASSERT_EQ(w.lista().recordCount(), 1);
    w.cmdModifica_Click();
    // Only the surname is touched. It is stored uppercased as "VERDI", while Nome keeps both of
    // its trailing blanks.
    replaceText(w.txtCognome, QStringLiteral("verdi"), false);
    press(Qt::Key_PageDown);
    EXPECT_EQ(athletes(), QStringList{"0000001|VERDI|Mario  |2009|000007"});
}

TEST_F(RegistryBoxKinds, TheMeetsNameAndPlaceTakeNoControlCharacterAndRefuseBlanksAlone)
{
    // A snapshot of the meet's name and place. It is compared after the window closes through
    // Esci, to show that no refused save wrote anything.
    const QStringList before = rows(QStringLiteral("SELECT nomeman, luogoman FROM InfGenMan"));
    dlg.onModal([&](QWidget* win) {
        win->activateWindow();
        QApplication::setActiveWindow(win);
        auto& w = static_cast<frmDatiManifestazione&>(*win);
        for (QLineEdit* box : {w.txtNomeMan, w.txtLuogoMan}) {
            SCOPED_TRACE(box->objectName().toStdString());
            const QString old = box->text();
            // The cursor is moved to the end with nothing selected, so the refused paste of U+0001
            // must leave the old text whole.
            box->setFocus();
            box->end(false);
            pasteText(box, QChar(1));
            EXPECT_EQ(box->text(), old);
        }
        replaceText(w.txtNomeMan, QStringLiteral("   "), true);
        press(Qt::Key_PageDown);
        EXPECT_EQ(w.sbStato->panel(2), QStringLiteral("Inserire descrizione della manifestazione"));
        replaceText(w.txtNomeMan, QStringLiteral("TROFEO"), false);
        // A tab followed by a blank is still blanks alone, so the place is refused just like an
        // empty place.
        replaceText(w.txtLuogoMan, QStringLiteral("\t "), true);
        press(Qt::Key_PageDown);
        EXPECT_EQ(w.sbStato->panel(2), QStringLiteral("Inserire luogo manifestazione"));
        w.cmdEsci->click();
    });
    // Opening the meet window from the menu runs the handler registered above.
    frmMain::instance().trigger(QStringLiteral("mnuDatiMan"));
    EXPECT_EQ(rows(QStringLiteral("SELECT nomeman, luogoman FROM InfGenMan")), before);
}

// Fault 8 (quick new-athlete window): a pasted year that is no year was stored as year 0.
TEST_F(RegistryBoxKinds, TheQuickAthleteWindowStoresOnlyYears)
{
    addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
    // "12" is stored as 2012, and " 1999 " is trimmed to 1999. One digit, three digits, "0000",
    // blanks, letters and the escaped non-ASCII bytes are all refused.
    const struct
    {
        const char* pasted;
        const char* stored; // nullptr: refused
    } cases[] = {{"ab", nullptr},   {"\xEF\xBC\x91\xEF\xBC\x92", nullptr},
                 {"   ", nullptr},  {"1", nullptr},
                 {"12", "2012"},    {" 1999 ", "1999"},
                 {"0000", nullptr}, {"123", nullptr}};
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted);
        dlg.onModal([&](QWidget* win) {
            win->activateWindow();
            QApplication::setActiveWindow(win);
            auto& w = static_cast<frmAtletiManNew&>(*win);
            nameQuickAthlete(w);
            replaceText(w.cboCodSoc, QStringLiteral("000001"), false);
            replaceText(w.txtAnno, QString::fromUtf8(c.pasted), true);
            press(Qt::Key_PageDown);
            if (!c.stored) {
                EXPECT_TRUE(w.isVisible()) << "saved";
                // A refused year keeps the window open and marks the year box.
                EXPECT_TRUE(w.isRosso(w.txtAnno));
                w.cmdAnnulla_Click();
            }
        });
        // Codes run from "0000101" in round 1 to "0000108" in round 8.
        const QString code = QStringLiteral("00001%1").arg(++round, 2, 10, QLatin1Char('0'));
        frmAtletiManNew::aggiungiAtleta(code);
        EXPECT_EQ(rows(QStringLiteral("SELECT Anno FROM Atleti WHERE CodAtl = '%1'").arg(code)),
                  c.stored ? QStringList{QString::fromUtf8(c.stored)} : QStringList());
    }
}
