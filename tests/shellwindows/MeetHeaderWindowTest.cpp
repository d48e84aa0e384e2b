/*
 * Exercises the meet header form and MeetHeader, which together create a new meet database from
 * the template and rewrite the header of the open meet. A new meet is started by setting
 * statoEditManifestazioni to NUOVA, then calling apri and show. An edit comes from mnuDatiMan or
 * from EDIT plus impostaDaManifestazioneAperta, and its modal form is answered by lambdas queued
 * on ScriptedDialogs. Saving checks the fields in a fixed order; on the first failure it paints
 * that field red, beeps and writes nothing. Otherwise it creates or rewrites QX-<code>.mdb in the
 * meets folder and refreshes the globals, the main title and the settings. Tests read the result
 * back through headerValue and meetFiles to prove what was or was not written.
 */
#include "ShellWindowsSupport.h"

#include "platform/StatusPanels.h"
#include "shell/FieldColours.h"
#include "shell/Globals.h"
#include "shell/MeetHeader.h"
#include "shell/Startup.h"
#include "shell/deOrvex.h"
#include "shell/frmCalendario.h"
#include "shell/frmDatiManifestazione.h"
#include "shell/frmMain.h"
#include "support/ScriptedDialogs.h"
#include "support/TempStartup.h"
#include "support/TypeText.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace shellwin;

namespace {

// The start-up done with no settings file and the meets folder of the fixture.
void startWithMeetsFolder(TempStartup& t)
{
    // ASSERT inside a void helper returns only from the helper, so the calling test goes on even
    // if start-up failed.
    ASSERT_TRUE(Startup::Main());
    // Points the meets folder global at the fixture's folder, where Salva creates new meet files.
    dirManifestazioni = TextOrNumber(t.meetsFolder());
}

// Answers the date picker with a click on the day.
std::function<void(QWidget*)> pickDate(QDate day)
{
    // Emits the calendar's clicked signal directly instead of clicking a cell, so the day chosen
    // does not depend on the month shown or the widget's layout.
    return [day](QWidget* w) {
        auto* c = static_cast<frmCalendario*>(w);
        emit c->calCalendario->clicked(day);
    };
}

// Opens the form for a new meet without the menu, so it is not modal and tests can call
// cmdSalva_Click and read its state directly. It is shown and activated so focus-driven colours
// and key presses apply.
frmDatiManifestazione& openNew()
{
    frmDatiManifestazione& w = frmDatiManifestazione::instance();
    w.statoEditManifestazioni = QStringLiteral("NUOVA");
    w.apri();
    w.show();
    activate(&w);
    return w;
}

int meetFiles(const TempStartup& t)
{
    // Hidden files are counted too, so anything a save leaves in the meets folder is seen.
    return QDir(t.meetsFolder()).entryList(QDir::Files | QDir::Hidden).size();
}

} // namespace

TEST(MeetHeaderWindow, NuovoCreatesTheMeetWithTheDefaultsAndOpensIt)
{
    TempStartup t;
    ScriptedDialogs d;
    startWithMeetsFolder(t);
    // The file name is QX- plus the upper-cased code plus .mdb: typing test gives QX-TEST.mdb.
    const QString path = t.meetsFolder() + QStringLiteral("QX-TEST.mdb");

    // The first answer handles the form opened by mnuNuovaMan. The second, queued below, handles
    // the date picker that cmdCalendario opens from inside it, so the date is filled before Salva.
    d.onModal([](QWidget* w) {
        auto* f = static_cast<frmDatiManifestazione*>(w);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Dati Manifestazione"));
        EXPECT_TRUE(f->txtCodMan->isEnabled());
        // These are the selections a new meet starts with, and they are the values the header
        // table below expects to be stored.
        EXPECT_EQ(f->cboVascaMan->currentText(), QStringLiteral("25"));
        EXPECT_EQ(f->cboNumCorsieMan->currentText(), QStringLiteral("6"));
        EXPECT_EQ(f->cboCronoMan->currentText(), QStringLiteral("A - Automatico"));
        EXPECT_EQ(f->cboLinguaMan->currentText(), QStringLiteral("100"));
        EXPECT_EQ(f->cboNumGareMan->currentText(), QStringLiteral("3"));
        // Code and place are typed in lower case and stored in capitals (TEST, ROMA), while the
        // name keeps its case.
        QTest::keyClicks(f->txtCodMan, QStringLiteral("test"));
        typeText(f->txtNomeMan, QStringLiteral("Trofeo Città di Roma"));
        QTest::keyClicks(f->txtLuogoMan, QStringLiteral("roma"));
        QTest::mouseClick(f->cmdCalendario, Qt::LeftButton);
        // The picked day appears as dd/MM/yy: 13 December 2024 gives 13/12/24, in the field and in
        // the dataScelta global.
        EXPECT_EQ(f->txtDataMan->text(), QStringLiteral("13/12/24"));
        EXPECT_EQ(dataScelta.toText(), QStringLiteral("13/12/24"));
        shot(f, QStringLiteral("frmDatiManifestazione-nuova"));
        QTest::mouseClick(f->cmdSalva, Qt::LeftButton);
    });
    d.onModal(pickDate(QDate(2024, 12, 13)));
    frmMain::instance().trigger(QStringLiteral("mnuNuovaMan"));

    ASSERT_TRUE(QFile::exists(path));
    // One information message names the new code and the full path of the created file.
    EXPECT_EQ(d.messageTexts(), QStringList{QStringLiteral("Inserita manifestazione TEST\nCreato il file ") + path});
    EXPECT_EQ(d.messages().value(0).icon, Dialogs::Icon::Information);
    // Expected header columns. The timing item is stored as its leading letter (A from A -
    // Automatico), and each duration as a number.
    const QVector<QPair<const char*, QVariant>> expected = {
        {"codman", "TEST"},      {"nomeman", "Trofeo Città di Roma"},
        {"dataman", "13/12/24"}, {"luogoman", "ROMA"},
        {"numgareman", 3},       {"cronoman", "A"},
        {"vascaman", "25"},      {"numcorsieman", 6},
        {"linguaman", "100"},    {"durata25", 1.0},
        {"durata50", 1.0},       {"durata100", 2.0},
        {"durata200", 2.0},      {"durata400", 4.0},
        {"durata800", 8.0},      {"durata1500", 15.0},
        {"durata4x100", 4.0},    {"durata4x200", 4.0}};
    // Compared as strings so that 3 and "3", or 1.0 and 1, match whatever type the column returns.
    for (const auto& [column, value] : expected)
        EXPECT_EQ(headerValue(path, QString::fromUtf8(column)).toString(), value.toString()) << column;

    // The new meet is open and the settings name it.
    EXPECT_FALSE(frmDatiManifestazione::instance().isVisible());
    EXPECT_EQ(codiceManifestazione.toText(), QStringLiteral("TEST"));
    EXPECT_EQ(deOrvex::Manifestazione().dataSource(), path);
    EXPECT_EQ(frmMain::instance().windowTitle(), QStringLiteral("TEST-Trofeo Città di Roma  -  ROMA 13/12/24"));
    EXPECT_TRUE(frmMain::instance().menuItem(QStringLiteral("mnuAnagrafeMan"))->isEnabled());
    EXPECT_EQ(settingsValue(t, 4), QStringLiteral("TEST"));
    EXPECT_EQ(settingsValue(t, 2), t.meetsFolder());

    // The same code again, in any letter case, is refused and the file left as it was.
    d.clear();
    // d.clear was called first so that the beep count for this attempt starts from zero.
    d.onModal([](QWidget* w) {
        auto* f = static_cast<frmDatiManifestazione*>(w);
        QTest::keyClicks(f->txtCodMan, QStringLiteral("test"));
        f->txtNomeMan->setText(QStringLiteral("Altro"));
        f->txtLuogoMan->setText(QStringLiteral("MILANO"));
        f->txtDataMan->setText(QStringLiteral("01/01/25"));
        QTest::mouseClick(f->cmdSalva, Qt::LeftButton);
        // Typed as lower-case test, the code still matches the existing QX-TEST.mdb. The form
        // stays open with the code box red, and no message box appears.
        EXPECT_EQ(f->sbStato->panel(2), QStringLiteral("Codice già esistente"));
        EXPECT_EQ(FieldColours::colourOf(f->txtCodMan), FieldColours::kRed);
        EXPECT_TRUE(f->isVisible());
        // cmdEsci closes the modal form so the trigger returns.
        QTest::mouseClick(f->cmdEsci, Qt::LeftButton);
    });
    frmMain::instance().trigger(QStringLiteral("mnuNuovaMan"));
    EXPECT_TRUE(d.messageTexts().isEmpty());
    EXPECT_EQ(d.beeps(), 1);
    // The first meet's name is unchanged, so the refused save wrote nothing.
    EXPECT_EQ(headerValue(path, QStringLiteral("nomeman")).toString(), QStringLiteral("Trofeo Città di Roma"));

    // "Dati Manifestazione" after "Nuovo" opens on the new meet with its code locked.
    d.onModal([](QWidget* w) {
        // After a successful Nuovo, the edit form shows the new meet with the code box disabled
        // and white rather than red from the refused attempt.
        auto* f = static_cast<frmDatiManifestazione*>(w);
        EXPECT_FALSE(f->txtCodMan->isEnabled());
        EXPECT_EQ(FieldColours::colourOf(f->txtCodMan), FieldColours::kWhite);
        EXPECT_EQ(f->txtCodMan->text(), QStringLiteral("TEST"));
        EXPECT_EQ(f->txtDataMan->text(), QStringLiteral("13/12/24"));
        shot(f, QStringLiteral("frmDatiManifestazione-edit"));
        QTest::mouseClick(f->cmdEsci, Qt::LeftButton);
    });
    frmMain::instance().trigger(QStringLiteral("mnuDatiMan"));
}

TEST(MeetHeaderWindow, ExistingFileInAnyLetterCaseIsRefused)
{
    TempStartup t;
    ScriptedDialogs d;
    startWithMeetsFolder(t);
    // The name differs from QX-GARA.mdb only in letter case. The content keep lets the test prove
    // the file was not overwritten.
    QFile f(t.meetsFolder() + QStringLiteral("qx-gara.MDB"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep");
    f.close();
    frmDatiManifestazione& w = openNew();
    w.txtCodMan->setText(QStringLiteral("gara"));
    w.txtNomeMan->setText(QStringLiteral("Nome"));
    w.txtLuogoMan->setText(QStringLiteral("Luogo"));
    w.txtDataMan->setText(QStringLiteral("01/01/25"));
    w.cmdSalva_Click();
    EXPECT_EQ(w.sbStato->panel(2), QStringLiteral("Codice già esistente"));
    // Still only the one pre-existing file: no second file with different case was created beside
    // it.
    EXPECT_EQ(meetFiles(t), 1);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("keep"));
    w.hide();
}

TEST(MeetHeaderWindow, CodesThatCannotNameAFileAreRefused)
{
    TempStartup t;
    ScriptedDialogs d;
    startWithMeetsFolder(t);
    // Each code holds a character outside ASCII letters, digits, - and _. Each must be refused
    // before any file is made.
    for (const char* code : {"a/b", "..", "a b", "a.b", "a*", "c:x", "città", "a\\b"}) {
        frmDatiManifestazione& w = openNew();
        w.txtCodMan->setText(QString::fromUtf8(code));
        w.txtNomeMan->setText(QStringLiteral("Nome"));
        w.txtLuogoMan->setText(QStringLiteral("Luogo"));
        w.txtDataMan->setText(QStringLiteral("01/01/25"));
        w.cmdSalva_Click();
        EXPECT_EQ(w.sbStato->panel(2), QStringLiteral("Codice non valido: solo lettere, cifre, - e _")) << code;
        EXPECT_EQ(FieldColours::colourOf(w.txtCodMan), FieldColours::kRed) << code;
        EXPECT_TRUE(w.isVisible()) << code;
        EXPECT_EQ(meetFiles(t), 0) << code;
        // No QX- file may appear in the parent folder either; a code such as .. or a/b must not
        // place a file outside the meets folder.
        EXPECT_TRUE(QDir(t.folder()).entryList({QStringLiteral("QX-*")}, QDir::Files).isEmpty()) << code;
    }
    EXPECT_TRUE(d.messageTexts().isEmpty());
    frmDatiManifestazione::instance().hide();
}

TEST(MeetHeader, CodeRuleTable)
{
    // isValidCode accepts 1 to 8 of upper-case ASCII letters, digits, - and _: 12345678 passes,
    // 123456789 and the empty code fail. Lower case fails here because the form upper-cases the
    // code before checking.
    const QVector<QPair<const char*, bool>> cases = {
        {"TEST", true},  {"A-B_1", true}, {"12345678", true}, {"123456789", false}, {"", false},
        {"test", false}, {"A B", false},  {"A/B", false},     {"A.B", false},       {"À", false}};
    for (const auto& [code, ok] : cases)
        EXPECT_EQ(MeetHeader::isValidCode(QString::fromUtf8(code)), ok) << code;
}

TEST(MeetHeaderWindow, ChecksRunInOrderAndTheFolderIsKeptEvenWhenRefused)
{
    // Each row fills one more field than the row before. The refusal therefore names the first
    // empty field in the order code, name, place, date, and that field turns red.
    struct Case
    {
        const char* code;
        const char* name;
        const char* place;
        const char* date;
        const char* message;
        const char* field;
    };
    const Case cases[] = {
        {"", "", "", "", "Inserire codice", "txtCodMan"},
        {"A", "", "", "", "Inserire descrizione della manifestazione", "txtNomeMan"},
        {"A", "Nome", "", "", "Inserire luogo manifestazione", "txtLuogoMan"},
        {"A", "Nome", "Luogo", "", "Inserire data manifestazione", "txtDataMan"},
    };
    TempStartup t;
    ScriptedDialogs d;
    startWithMeetsFolder(t);
    int beeps = 0;
    for (const Case& c : cases) {
        frmDatiManifestazione& w = openNew();
        // The form's folder is set to the parent while the global still points at the meets
        // folder. After every refused save the global equals the form's folder, so the folder is
        // taken over before the field checks run.
        w.txtWorkDirectory->setText(t.folder());
        dirManifestazioni = TextOrNumber(t.meetsFolder());
        w.txtCodMan->setText(QString::fromUtf8(c.code));
        w.txtNomeMan->setText(QString::fromUtf8(c.name));
        w.txtLuogoMan->setText(QString::fromUtf8(c.place));
        w.txtDataMan->setText(QString::fromUtf8(c.date));
        w.cmdSalva_Click();
        EXPECT_EQ(w.sbStato->panel(2), QString::fromUtf8(c.message));
        auto* field = w.findChild<QWidget*>(QString::fromUtf8(c.field));
        EXPECT_EQ(FieldColours::colourOf(field), FieldColours::kRed) << c.field;
        // Each refusal beeps exactly once, so the running count rises by one per case.
        EXPECT_EQ(d.beeps(), ++beeps);
        EXPECT_EQ(dirManifestazioni.toText(), t.folder());
        EXPECT_EQ(meetFiles(t), 0);
    }
    EXPECT_TRUE(d.messageTexts().isEmpty());
    frmDatiManifestazione::instance().hide();
}

TEST(MeetHeaderWindow, PageDownSavesInCapitalsEscClosesEnterMovesOn)
{
    TempStartup t;
    ScriptedDialogs d;
    startWithMeetsFolder(t);
    frmDatiManifestazione& w = openNew();
    w.txtCodMan->setFocus();
    QTest::keyClicks(w.txtCodMan, QStringLiteral("kb"));
    // Return moves focus to the next field, and leaving the code box upper-cases kb to KB.
    QTest::keyClick(w.txtCodMan, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.txtNomeMan);
    EXPECT_EQ(w.txtCodMan->text(), QStringLiteral("KB")); // capitals when the box is left
    w.txtNomeMan->setText(QStringLiteral("Nome"));
    w.txtDataMan->setText(QStringLiteral("02/02/25"));

    // Esc leaves without writing anything.
    QTest::keyClick(w.txtNomeMan, Qt::Key_Escape);
    // The Esc above closed the form, and no file was written.
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(meetFiles(t), 0);

    frmDatiManifestazione& again = openNew();
    again.txtCodMan->setText(QStringLiteral("kb"));
    again.txtNomeMan->setText(QStringLiteral("Nome"));
    again.txtDataMan->setText(QStringLiteral("02/02/25"));
    again.txtLuogoMan->setFocus();
    QTest::keyClicks(again.txtLuogoMan, QStringLiteral("milano"));
    // PageDown saves as Salva does. The place typed as milano is stored as MILANO, the file is
    // QX-KB.mdb and the form closes.
    QTest::keyClick(again.txtLuogoMan, Qt::Key_PageDown);
    EXPECT_FALSE(again.isVisible());
    const QString path = t.meetsFolder() + QStringLiteral("QX-KB.mdb");
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(headerValue(path, QStringLiteral("codman")).toString(), QStringLiteral("KB"));
    EXPECT_EQ(headerValue(path, QStringLiteral("luogoman")).toString(), QStringLiteral("MILANO"));
}

TEST(MeetHeaderWindow, FocusColourIsNeverLaidOverRed)
{
    TempStartup t;
    ScriptedDialogs d;
    startWithMeetsFolder(t);
    frmDatiManifestazione& w = openNew();
    w.txtNomeMan->setFocus();
    // Only the focused field takes the focus colour; the others keep the normal colour.
    EXPECT_EQ(FieldColours::colourOf(w.txtNomeMan), FieldColours::focusColour());
    EXPECT_EQ(FieldColours::colourOf(w.cboNumCorsieMan), FieldColours::normalColour());
    // With no code the save is refused. Focus moves to the code box, which shows red rather than
    // the focus colour, and the name box goes back to normal on losing focus.
    w.cmdSalva_Click(); // no code: red, with the focus
    EXPECT_EQ(QApplication::focusWidget(), w.txtCodMan);
    EXPECT_EQ(FieldColours::colourOf(w.txtCodMan), FieldColours::kRed);
    EXPECT_EQ(FieldColours::colourOf(w.txtNomeMan), FieldColours::normalColour());
    w.txtNomeMan->setFocus();
    // Red lasts only until the field is left. Coming back to it then gives the focus colour.
    EXPECT_EQ(FieldColours::colourOf(w.txtCodMan), FieldColours::normalColour()); // left: normal again
    w.txtCodMan->setFocus();
    EXPECT_EQ(FieldColours::colourOf(w.txtCodMan), FieldColours::focusColour());
    w.hide();
}

TEST(MeetHeaderWindow, DefaultsAndStoredValuesShowAsItemsOrTheFirstItem)
{
    TempStartup t;
    ScriptedDialogs d;
    startWithMeetsFolder(t);
    // Default durations given as a number, a comma text, zero and a value the list does not offer.
    durataDefault25 = TextOrNumber(2.5);
    durataDefault50 = TextOrNumber(QStringLiteral("1,5"));
    durataDefault100 = TextOrNumber(0);
    durataDefault400 = TextOrNumber(11); // no such item
    frmDatiManifestazione& w = openNew();
    // Decimal values are shown with a comma: 2.5 appears as 2,5.
    EXPECT_EQ(w.cboDurata[0]->currentText(), QStringLiteral("2,5"));
    EXPECT_EQ(w.cboDurata[1]->currentText(), QStringLiteral("1,5"));
    // Zero for one box and 11 for another match no item, and those boxes show 2 and 4 instead. The
    // box with no default set shows 15.
    EXPECT_EQ(w.cboDurata[2]->currentText(), QStringLiteral("2"));
    EXPECT_EQ(w.cboDurata[4]->currentText(), QStringLiteral("4"));
    EXPECT_EQ(w.cboDurata[6]->currentText(), QStringLiteral("15"));
    // No box is editable, so only listed values can be chosen.
    for (QComboBox* c : w.cboDurata)
        EXPECT_FALSE(c->isEditable());
    w.hide();
}

TEST(MeetHeaderWindow, EditRewritesTheOpenMeetsHeader)
{
    TempStartup t;
    ScriptedDialogs d;
    // Header overrides that makeMeet writes into the new file: code, the first duration, lanes,
    // timing, linguaman and number of events.
    TempStartup::Header h;
    h.code = QStringLiteral("GARA");
    h.durations[0] = 1.5;
    h.lanes = 8;
    h.timing = QStringLiteral("M");
    h.splits = QStringLiteral("Inglese");
    h.events = 99;
    const QString path = t.makeMeet(h);
    writeSettings(t, t.meetsFolder(), QStringLiteral("GARA"));
    ASSERT_TRUE(Startup::Main());

    d.onModal([](QWidget* w) {
        auto* f = static_cast<frmDatiManifestazione*>(w);
        EXPECT_FALSE(f->txtCodMan->isEnabled());
        EXPECT_EQ(f->txtCodMan->text(), QStringLiteral("GARA"));
        EXPECT_EQ(f->txtNomeMan->text(), QStringLiteral("Meeting di prova"));
        EXPECT_EQ(f->cboDurata[0]->currentText(), QStringLiteral("1,5"));
        EXPECT_EQ(f->cboNumCorsieMan->currentText(), QStringLiteral("8"));
        // The stored M shows as the item beginning with M. The stored Inglese shows as 100, and
        // 100 is what the save writes back.
        EXPECT_EQ(f->cboCronoMan->currentText(), QStringLiteral("M - Manuale"));
        EXPECT_EQ(f->cboLinguaMan->currentText(), QStringLiteral("100"));
        EXPECT_EQ(f->cboNumGareMan->currentText(), QStringLiteral("99"));
        f->txtNomeMan->setText(QStringLiteral("Meeting rinominato"));
        // cboDurata index 8 maps to durata4x200 and index 0 to durata25, as the checks after the
        // save show.
        f->cboDurata[8]->setCurrentText(QStringLiteral("7"));
        f->cboVascaMan->setCurrentText(QStringLiteral("50"));
        QTest::mouseClick(f->cmdSalva, Qt::LeftButton);
    });
    frmMain::instance().trigger(QStringLiteral("mnuDatiMan"));

    EXPECT_TRUE(d.messageTexts().isEmpty());
    // A single header row proves the save rewrote the row in place rather than adding one.
    EXPECT_EQ(headerValue(path, QStringLiteral("count(*)")).toInt(), 1);
    EXPECT_EQ(headerValue(path, QStringLiteral("codman")).toString(), QStringLiteral("GARA"));
    EXPECT_EQ(headerValue(path, QStringLiteral("nomeman")).toString(), QStringLiteral("Meeting rinominato"));
    EXPECT_EQ(headerValue(path, QStringLiteral("durata25")).toDouble(), 1.5);
    EXPECT_EQ(headerValue(path, QStringLiteral("durata4x200")).toDouble(), 7.0);
    EXPECT_EQ(headerValue(path, QStringLiteral("vascaman")).toString(), QStringLiteral("50"));
    EXPECT_EQ(headerValue(path, QStringLiteral("linguaman")).toString(), QStringLiteral("100"));
    // The globals and the main title follow the saved values without a restart.
    EXPECT_EQ(nomeManifestazione.toText(), QStringLiteral("Meeting rinominato"));
    EXPECT_EQ(lunghezzaVasca, QStringLiteral("50"));
    EXPECT_EQ(frmMain::instance().windowTitle(), QStringLiteral("GARA-Meeting rinominato  -  ROMA 15/03/26"));
}

// "Salva" on the open copy of a meet (its own file, the other's header code) writes the copy's
// header and keeps the copy open: the settings name the copy, which the next start opens.
TEST(MeetHeaderWindow, SavingACopysHeaderKeepsTheCopyOpen)
{
    TempStartup t;
    ScriptedDialogs d;
    TempStartup::Header h;
    h.code = QStringLiteral("MOVE");
    const QString original = t.makeMeet(h);
    const QString copy = t.meetsFolder() + QStringLiteral("QX-MOVE2.mdb");
    // The copy has its own file name but keeps the header code MOVE. The settings name the copy by
    // its file code MOVE2.
    ASSERT_TRUE(QFile::copy(original, copy));
    writeSettings(t, t.meetsFolder(), QStringLiteral("MOVE2"));
    ASSERT_TRUE(Startup::Main());
    // Start-up opens the file named by the settings even though the header inside it says MOVE.
    ASSERT_EQ(fileManifestazione.toText(), QStringLiteral("QX-MOVE2.mdb"));

    d.onModal([](QWidget* w) {
        auto* f = static_cast<frmDatiManifestazione*>(w);
        f->txtNomeMan->setText(QStringLiteral("Copia prima delle serie"));
        QTest::mouseClick(f->cmdSalva, Qt::LeftButton);
    });
    frmMain::instance().trigger(QStringLiteral("mnuDatiMan"));

    EXPECT_TRUE(d.messageTexts().isEmpty());
    // Only the copy's header changes; the original file keeps its name.
    EXPECT_EQ(headerValue(copy, QStringLiteral("nomeman")).toString(), QStringLiteral("Copia prima delle serie"));
    EXPECT_EQ(headerValue(original, QStringLiteral("nomeman")).toString(), QStringLiteral("Meeting di prova"));
    EXPECT_EQ(fileManifestazione.toText(), QStringLiteral("QX-MOVE2.mdb"));
    EXPECT_EQ(nomeManifestazione.toText(), QStringLiteral("Copia prima delle serie"));
    // The settings still name MOVE2, so the next start opens the copy again.
    EXPECT_EQ(settingsValue(t, 4), QStringLiteral("MOVE2"));
}

TEST(MeetHeaderWindow, MissingTemplateMakesNoMeetAndKeepsTheOpenOne)
{
    TempStartup t;
    ScriptedDialogs d;
    t.makeMeet(QStringLiteral("OLD"));
    writeSettings(t, t.meetsFolder(), QStringLiteral("OLD"));
    ASSERT_TRUE(Startup::Main());
    // Without the template, creation fails only after every field check has passed.
    ASSERT_TRUE(QFile::remove(t.file(QStringLiteral("QXTemplate.mdb"))));
    frmDatiManifestazione& w = openNew();
    w.txtCodMan->setText(QStringLiteral("NEW"));
    w.txtNomeMan->setText(QStringLiteral("Nome"));
    w.txtLuogoMan->setText(QStringLiteral("Luogo"));
    w.txtDataMan->setText(QStringLiteral("01/01/25"));
    w.cmdSalva_Click();
    // Exactly one message, marked critical. No new file is made, and the meet OLD stays open and
    // current, with the form left visible.
    ASSERT_EQ(d.messages().size(), 1);
    EXPECT_EQ(d.messages()[0].icon, Dialogs::Icon::Critical);
    EXPECT_FALSE(QFile::exists(t.meetsFolder() + QStringLiteral("QX-NEW.mdb")));
    EXPECT_EQ(meetFiles(t), 1);
    EXPECT_EQ(codiceManifestazione.toText(), QStringLiteral("OLD"));
    EXPECT_TRUE(deOrvex::Manifestazione().isOpen());
    EXPECT_TRUE(w.isVisible());
    w.hide();
}

TEST(MeetHeader, CreateNeverReplacesAndLeavesNothingOnFailure)
{
    TempStartup t;
    MeetHeaderValues v;
    v.code = QStringLiteral("X");
    const QString target = t.meetsFolder() + QStringLiteral("QX-X.mdb");
    QString err;
    // A template that is no database: nothing is left behind.
    QFile bad(t.file(QStringLiteral("bad.mdb")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a database");
    bad.close();
    // A template that is not a database makes create return false with an error text and leaves
    // the meets folder empty.
    EXPECT_FALSE(MeetHeader::create(bad.fileName(), target, v, &err));
    EXPECT_FALSE(err.isEmpty());
    EXPECT_TRUE(QDir(t.meetsFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    const QString templ = t.file(QStringLiteral("QXTemplate.mdb"));
    ASSERT_TRUE(MeetHeader::create(templ, target, v, &err)) << err.toStdString();
    // A second create onto the existing target fails instead of replacing it, and so does a target
    // in a folder that does not exist.
    EXPECT_FALSE(MeetHeader::create(templ, target, v, &err));
    EXPECT_FALSE(MeetHeader::create(templ, t.folder() + QStringLiteral("none/QX-X.mdb"), v, &err));
    // After the three failures only the file from the one successful create remains.
    EXPECT_EQ(QDir(t.meetsFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("QX-X.mdb")});
}

TEST(MeetHeaderWindow, EditWithNoMeetOpenRefusesAndWritesNothing)
{
    TempStartup t;
    ScriptedDialogs d;
    const QString path = t.makeMeet(QStringLiteral("GARA"));
    writeSettings(t, t.meetsFolder(), QStringLiteral("GARA"));
    ASSERT_TRUE(Startup::Main());
    frmDatiManifestazione& w = frmDatiManifestazione::instance();
    // Opens in edit mode filled from the open meet, then blanks the meet globals so the save finds
    // no meet behind the window.
    w.statoEditManifestazioni = QStringLiteral("EDIT");
    w.apri();
    w.impostaDaManifestazioneAperta();
    w.show();
    Startup::blankMeetValues(); // the meet went away under the window
    w.txtNomeMan->setText(QStringLiteral("Cambiato"));
    w.cmdSalva_Click();
    // The save refuses with one message, and the file's name column is left as it was.
    EXPECT_EQ(d.messageTexts(), QStringList{QStringLiteral("Nessuna manifestazione aperta")});
    EXPECT_EQ(headerValue(path, QStringLiteral("nomeman")).toString(), QStringLiteral("Meeting di prova"));
    w.hide();
}

// A lane count the list does not offer (another tool's text, none, another number) is told at
// opening; the window shows no item and says what the file holds, and Salva writes nothing until
// the operator chooses one.
TEST(MeetHeaderWindow, AStoredLaneCountTheListLacksIsShownAsNoneAndNeverWrittenOver)
{
    // Three stored lane counts the list lacks: text, NULL and the number 7.
    for (const QVariant& stored : {QVariant(QStringLiteral("otto")), QVariant(), QVariant(7)}) {
        SCOPED_TRACE(stored.toString().toStdString());
        TempStartup t;
        ScriptedDialogs d;
        const QString path = t.makeMeet(QStringLiteral("GARA"));
        {
            // The block ends the connection's lifetime before start-up opens the same file.
            Connection c(QStringLiteral("x"));
            ASSERT_TRUE(c.openFile(path));
            // The update must touch exactly the one header row.
            ASSERT_EQ(c.execute(QStringLiteral("UPDATE InfGenMan SET numcorsieman = ?"), {stored}), 1);
        }
        writeSettings(t, t.meetsFolder(), QStringLiteral("GARA"));
        ASSERT_TRUE(Startup::Main());
        // How the refusal names the stored value: nessun valore for NULL, quoted text for a
        // string, the bare number otherwise. Start-up reports it in one message.
        const QString told = stored.isNull()                          ? QStringLiteral("nessun valore")
                             : stored.typeId() == QMetaType::QString ? QStringLiteral("\"otto\"")
                                                                     : QStringLiteral("7");
        EXPECT_EQ(d.messageTexts(), QStringList{MeetHeader::laneCountRefusal(told)});

        d.clear();
        d.onModal([&told](QWidget* w) {
            auto* f = static_cast<frmDatiManifestazione*>(w);
            // Index -1 means no item is selected, so a save cannot write a listed value the file
            // never held.
            EXPECT_EQ(f->cboNumCorsieMan->currentIndex(), -1);
            EXPECT_EQ(f->sbStato->panel(2),
                      QStringLiteral("Il file ha come numero di corsie ") + told + QStringLiteral(": scegliere 5, 6, 8 o 10"));
            // Salva with no lane item is refused with Inserire numero corsie and keeps the form
            // open. Choosing 8 lets the second Salva write it.
            QTest::mouseClick(f->cmdSalva, Qt::LeftButton);
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(f->sbStato->panel(2), QStringLiteral("Inserire numero corsie"));
            f->cboNumCorsieMan->setCurrentText(QStringLiteral("8"));
            QTest::mouseClick(f->cmdSalva, Qt::LeftButton);
        });
        frmMain::instance().trigger(QStringLiteral("mnuDatiMan"));
        EXPECT_TRUE(d.messageTexts().isEmpty());
        EXPECT_EQ(headerValue(path, QStringLiteral("numcorsieman")).toInt(), 8);
        // Both the file and the numeroCorsie global hold 8 after the save.
        EXPECT_EQ(numeroCorsie, 8);
    }
}

// "Salva" after the meets folder is changed writes the open meet's own file, then opens the file of
// that name in the new folder, or none: a box says which file holds the header and which is open.
TEST(MeetHeaderWindow, SalvaAfterAChangeOfFolderSaysWhichFileItWroteAndWhichIsOpen)
{
    for (const bool olderCopyThere : {false, true}) {
        SCOPED_TRACE(olderCopyThere ? "an older copy in the new folder" : "no such file in the new folder");
        TempStartup t;
        ScriptedDialogs d;
        TempStartup::Header h;
        h.code = QStringLiteral("GARA");
        const QString path = t.makeMeet(h);
        // A second folder. When olderCopyThere is set, it holds a copy of QX-GARA.mdb made before
        // the rename.
        const QString folder = t.folder() + QStringLiteral("altra/");
        ASSERT_TRUE(QDir().mkpath(folder));
        if (olderCopyThere)
            ASSERT_TRUE(QFile::copy(path, folder + QStringLiteral("QX-GARA.mdb")));
        writeSettings(t, t.meetsFolder(), QStringLiteral("GARA"));
        ASSERT_TRUE(Startup::Main());
        d.onModal([&folder](QWidget* w) {
            auto* f = static_cast<frmDatiManifestazione*>(w);
            f->txtNomeMan->setText(QStringLiteral("Meeting rinominato"));
            // Changing the folder in the form does not redirect the header: the open file in the
            // first folder is the one rewritten.
            f->txtWorkDirectory->setText(folder);
            QTest::mouseClick(f->cmdSalva, Qt::LeftButton);
        });
        frmMain::instance().trigger(QStringLiteral("mnuDatiMan"));
        EXPECT_EQ(headerValue(path, QStringLiteral("nomeman")).toString(), QStringLiteral("Meeting rinominato"));
        // The message names the file written, then either the file now open in the new folder or
        // that none is open. Paths are shown with native separators.
        const QString now = olderCopyThere ? QStringLiteral("Ora è aperta la manifestazione del file ") +
                                                 QDir::toNativeSeparators(folder + QStringLiteral("QX-GARA.mdb")) +
                                                 u'.'
                                           : QStringLiteral("Nessuna manifestazione è aperta.");
        EXPECT_EQ(d.messageTexts(), QStringList{QStringLiteral("Dati della manifestazione salvati nel file ") +
                                                QDir::toNativeSeparators(path) + u'\n' + now});
        // A meet is open afterwards only when the new folder held a file of that name.
        EXPECT_EQ(meetIsOpen(), olderCopyThere);
    }
}
