/*
 * Tests two registry windows: the quick athlete entry dialog frmAtletiManNew and the athlete
 * picker frmSelezionaAtleta. QuickAthlete tests call aggiungiAtleta, drive its modal window from a
 * dlg.onModal handler that types into the boxes, then check the returned Esito and the Atleti
 * rows. AthletePicker tests set the shared sel* globals with prepare, as a calling window would,
 * build a picker and read either its record list or the globals it writes back on a pick or
 * cancel. The picker reads the meet database, or, when selAnagrafe says principale, Anagrafe.mdb
 * in dirAnagrafe.
 */
#include "support/OpenMeetTest.h"

#include "platform/Database.h"
#include "registry/frmAtletiManNew.h"
#include "registry/frmSelezionaAtleta.h"
#include "shell/FieldColours.h"
#include "shell/Globals.h"
#include "shell/MeetDatabases.h"
#include "shell/deOrvex.h"
#include "support/CodesHeldTwice.h"
#include "support/TypeText.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace {

// The scripted service shows a modal window without activating it, as the desktop would.
template <class W>
W& activate(QWidget* win)
{
    // Both calls are made so that focus and the key presses sent afterwards reach the dialog; the
    // cast assumes the modal window shown is a W.
    win->activateWindow();
    QApplication::setActiveWindow(win);
    return static_cast<W&>(*win);
}

class QuickAthlete : public OpenMeetTest
{
protected:
    void typeInto(QWidget* box, const QString& text)
    {
        // Focus comes first so the typed keys reach this box rather than whichever widget held
        // focus before.
        box->setFocus();
        typeText(box, text);
    }
    // Fills every box with valid values, the year as given.
    void fill(frmAtletiManNew& w, const QString& year)
    {
        typeInto(w.txtCognome, QStringLiteral("neri"));
        typeInto(w.txtNome, QStringLiteral("gian luca"));
        w.cboSesso->setFocus();
        w.cboSesso->setCurrentIndex(0);
        typeInto(w.txtAnno, year);
        typeInto(w.cboCodSoc, QStringLiteral("000001"));
        tab();
    }
    QStringList athletes()
    {
        // rows joins each row's columns with '|' and shows null as <null>; date of birth and both
        // categories are read to prove the quick dialog leaves them null.
        return rows(QStringLiteral("SELECT CodAtl, Cognome, Nome, Sesso, Anno, CodSoc, DataNascita, Categoria, "
                                   "CategoriaKtl FROM Atleti ORDER BY ID"));
    }
};

class AthletePicker : public OpenMeetTest
{
protected:
    // Inserts one athlete through a bound query and requires exactly one changed row; the year
    // defaults to 2010.
    void addAthlete(Connection& db, const QString& code, const QString& surname, const QString& name,
                    const QString& sex, const QString& club, int year = 2010)
    {
        ASSERT_EQ(db.execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, Anno, CodSoc) "
                                            "VALUES (?, ?, ?, ?, ?, ?)"),
                             {code, surname, name, sex, year, club}),
                  1);
    }
    // Club 000001 gets two men and one woman; ALTRI belongs to 000002, which has no Societa row,
    // and must never appear in a list for 000001.
    void seedMeet()
    {
        Connection& db = deOrvex::Manifestazione();
        addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
        addAthlete(db, QStringLiteral("1"), QStringLiteral("ROSSI"), QStringLiteral("Mario"), QStringLiteral("M"),
                   QStringLiteral("000001"));
        addAthlete(db, QStringLiteral("2"), QStringLiteral("BIANCHI"), QStringLiteral("Lia"), QStringLiteral("F"),
                   QStringLiteral("000001"));
        addAthlete(db, QStringLiteral("3"), QStringLiteral("BIANCHI"), QStringLiteral("Aldo"), QStringLiteral("M"),
                   QStringLiteral("000001"));
        addAthlete(db, QStringLiteral("4"), QStringLiteral("ALTRI"), QStringLiteral("Ugo"), QStringLiteral("M"),
                   QStringLiteral("000002"));
    }
    void prepare(const QString& sex, const QString& code = QStringLiteral("0000009"))
    {
        // These globals are what a calling window leaves for the picker: caller name, club code
        // and name, sex filter and the athlete code it already holds, 0000009 unless given.
        selChiamante = TextOrNumber(QStringLiteral("Iscrizioni"));
        selCodSoc = TextOrNumber(QStringLiteral("000001"));
        selSocieta = TextOrNumber(QStringLiteral("NUOTO CLUB"));
        selSesso = sex;
        selCodAtl = TextOrNumber(code);
    }
    // One entry per record as surname, space, name, in the picker's own order, so comparing lists
    // also checks the sort.
    static QStringList listed(const frmSelezionaAtleta& w)
    {
        QStringList out;
        const Recordset& r = w.elenco();
        for (int i = 0; i < r.recordCount(); ++i)
            out.append(r.valueAt(i, QStringLiteral("Cognome")).toString() + u' ' +
                       r.valueAt(i, QStringLiteral("Nome")).toString());
        return out;
    }
};

} // namespace

TEST_F(QuickAthlete, TwoDigitYearsAreCompletedOtherLengthsKept)
{
    // The cases put the split for two-digit years between 20 and 21: 00 to 20 become 2000 to 2020,
    // and 21 to 99 become 1921 to 1999. Lengths 1 and 3 are kept as typed.
    const QList<std::pair<QString, QString>> cases{{"21", "1921"}, {"20", "2020"}, {"05", "2005"}, {"00", "2000"},
                                                   {"99", "1999"}, {"5", "5"},     {"199", "199"}, {"2011", "2011"}};
    for (const auto& [typed, stored] : cases)
        EXPECT_EQ(frmAtletiManNew::completaAnno(typed), stored) << typed.toStdString();
}

TEST_F(QuickAthlete, SavedAthleteKeepsTheCallersCodeAndHasNoDateOrCategory)
{
    addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
    // The handler runs when aggiungiAtleta shows its modal dialog; the caller's code 123 is shown
    // there locked.
    dlg.onModal([this](QWidget* win) {
        auto& w = activate<frmAtletiManNew>(win);
        EXPECT_EQ(w.txtCodAtl->text(), QStringLiteral("123"));
        EXPECT_FALSE(w.txtCodAtl->isEnabled());
        fill(w, QStringLiteral("21"));
        EXPECT_EQ(w.txtAnno->text(), QStringLiteral("1921"));
        EXPECT_EQ(w.txtCognome->text(), QStringLiteral("NERI"));
        EXPECT_EQ(w.cboSocieta->currentText(), QStringLiteral("NUOTO CLUB"));
        // PageUp saves from the keyboard; the stored row has the surname upper-cased and gian luca
        // as Gian Luca.
        press(Qt::Key_PageUp);
    });
    EXPECT_EQ(frmAtletiManNew::aggiungiAtleta(QStringLiteral("123")), frmAtletiManNew::Esito::Salvato);
    EXPECT_EQ(athletes(), QStringList{"123|NERI|Gian Luca|M|1921|000001|<null>|<null>|<null>"});
    EXPECT_TRUE(dlg.messageTexts().isEmpty());
}

TEST_F(QuickAthlete, EnterMovesOnAndAYearStillInItsBoxIsCompletedAtTheSave)
{
    addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
    dlg.onModal([this](QWidget* win) {
        auto& w = activate<frmAtletiManNew>(win);
        typeInto(w.txtCognome, QStringLiteral("neri"));
        // Return moves focus on like a tab, and the surname is already upper-cased on leaving its
        // box.
        press(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), w.txtNome);
        EXPECT_EQ(w.txtCognome->text(), QStringLiteral("NERI"));
        typeText(w.txtNome, QStringLiteral("ada"));
        w.cboSesso->setCurrentIndex(1);
        // Typing part of a club name and then moving to the year box fills in code 000001; the
        // year 05 is still in its box when PageDown saves and is stored as 2005.
        typeInto(w.cboSocieta, QStringLiteral("nuoto"));
        typeInto(w.txtAnno, QStringLiteral("05"));
        EXPECT_EQ(w.cboCodSoc->currentText(), QStringLiteral("000001"));
        press(Qt::Key_PageDown);
    });
    EXPECT_EQ(frmAtletiManNew::aggiungiAtleta(QStringLiteral("0000042")), frmAtletiManNew::Esito::Salvato);
    EXPECT_EQ(athletes(), QStringList{"0000042|NERI|Ada|F|2005|000001|<null>|<null>|<null>"});
}

TEST_F(QuickAthlete, MissingSurnameIsRedWithABeepAndNoMessage)
{
    addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
    dlg.onModal([this](QWidget* win) {
        auto& w = activate<frmAtletiManNew>(win);
        fill(w, QStringLiteral("2010"));
        w.txtCognome->clear();
        // Beeps are counted from here, so earlier ones don't matter; the empty surname gives one
        // beep, a red box with focus back in it, no message, and the window stays open.
        const int beeps = dlg.beeps();
        QTest::mouseClick(w.cmdSalva, Qt::LeftButton);
        EXPECT_EQ(dlg.beeps(), beeps + 1);
        EXPECT_TRUE(w.isRosso(w.txtCognome));
        EXPECT_EQ(QApplication::focusWidget(), w.txtCognome);
        EXPECT_TRUE(w.isVisible());
        // An unknown club code empties the name and stops the save at the club check.
        typeText(w.txtCognome, QStringLiteral("x"));
        w.cboCodSoc->setFocus();
        w.cboCodSoc->lineEdit()->selectAll();
        typeText(w.cboCodSoc, QStringLiteral("999"));
        tab();
        EXPECT_EQ(w.cboSocieta->currentText(), QString());
        // Runs the save handler directly instead of clicking; both club boxes turn red.
        w.cmdSalva_Click();
        EXPECT_TRUE(w.isRosso(w.cboSocieta));
        EXPECT_TRUE(w.isRosso(w.cboCodSoc));
        press(Qt::Key_Escape);
    });
    // Escape returns Annullato, and neither refused save left a row or a message.
    EXPECT_EQ(frmAtletiManNew::aggiungiAtleta(QStringLiteral("5")), frmAtletiManNew::Esito::Annullato);
    EXPECT_TRUE(athletes().isEmpty());
    EXPECT_TRUE(dlg.messageTexts().isEmpty());
}

// A name that begins another club's name: clubs in table order 000010 "NUOTO ROMA", 000020 "NUOTO".
TEST_F(QuickAthlete, AClubNamePickedOrTypedWholeIsThatClubAndAPartFindsTheFirstItBegins)
{
    addClub(QStringLiteral("000010"), QStringLiteral("NUOTO ROMA"));
    addClub(QStringLiteral("000020"), QStringLiteral("NUOTO"));
    // Each case picks a name from the list or types it and tabs out. A whole name, in any letter
    // case, selects that exact club although NUOTO also begins NUOTO ROMA; the part NUO takes the
    // first club in table order whose name begins with it, 000010.
    const struct
    {
        bool picked; // from the name list, else typed and left
        const char* text;
        const char* codSoc;
        const char* societa;
    } cases[] = {
        {true, "NUOTO", "000020", "NUOTO"},     {false, "NUOTO", "000020", "NUOTO"},
        {false, "nuoto", "000020", "NUOTO"},    {true, "NUOTO ROMA", "000010", "NUOTO ROMA"},
        {false, "NUO", "000010", "NUOTO ROMA"},
    };
    // A counter gives each saved athlete its own code, 1 to 5, so each case's row is the last one
    // inserted.
    int code = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.picked ? "picked " : "typed ") + c.text);
        dlg.onModal([&](QWidget* win) {
            auto& w = activate<frmAtletiManNew>(win);
            fill(w, QStringLiteral("2010"));
            w.cboSocieta->setFocus();
            if (c.picked) {
                const int i = w.cboSocieta->findText(QString::fromUtf8(c.text));
                ASSERT_GE(i, 0);
                w.cboSocieta->setCurrentIndex(i);
                // setCurrentIndex does not emit activated, which Qt sends only for a user's
                // choice, so the signal is emitted by hand to act as a pick from the list.
                emit w.cboSocieta->activated(i);
                EXPECT_EQ(w.cboCodSoc->currentText(), QString::fromUtf8(c.codSoc)) << "at the pick";
            } else {
                // Selecting all first makes the typed text replace the name fill put there instead
                // of adding to it.
                w.cboSocieta->lineEdit()->selectAll();
                typeText(w.cboSocieta, QString::fromUtf8(c.text));
            }
            tab();
            EXPECT_EQ(w.cboCodSoc->currentText(), QString::fromUtf8(c.codSoc));
            EXPECT_EQ(w.cboSocieta->currentText(), QString::fromUtf8(c.societa));
            QTest::mouseClick(w.cmdSalva, Qt::LeftButton);
        });
        const QString codAtl = QString::number(++code);
        EXPECT_EQ(frmAtletiManNew::aggiungiAtleta(codAtl), frmAtletiManNew::Esito::Salvato);
        EXPECT_EQ(rows(QStringLiteral("SELECT CodAtl, CodSoc FROM Atleti ORDER BY ID DESC LIMIT 1")),
                  QStringList{codAtl + u'|' + QString::fromUtf8(c.codSoc)});
    }
}

TEST_F(QuickAthlete, EveryOpeningStartsEmptyAndTheCloseBoxStoresNothing)
{
    addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
    dlg.onModal([this](QWidget* win) {
        auto& w = activate<frmAtletiManNew>(win);
        fill(w, QStringLiteral("2010"));
        QTest::mouseClick(w.cmdAnnulla, Qt::LeftButton);
    });
    // The cancel button returns Annullato.
    EXPECT_EQ(frmAtletiManNew::aggiungiAtleta(QStringLiteral("5")), frmAtletiManNew::Esito::Annullato);
    // A club added between openings must show in the next dialog, so the club lists are loaded on
    // each opening.
    addClub(QStringLiteral("000002"), QStringLiteral("DELFINI"));
    dlg.onModal([](QWidget* win) {
        auto& w = activate<frmAtletiManNew>(win);
        // Texts, sex choice and box colours start fresh and are not carried over from the
        // cancelled filling.
        EXPECT_EQ(w.txtCognome->text(), QString());
        EXPECT_EQ(w.cboSesso->currentIndex(), -1);
        EXPECT_EQ(w.cboCodSoc->count(), 2) << "fresh club lists";
        EXPECT_EQ(FieldColours::colourOf(w.txtNome), 0xC0FFFF);
        w.close();
    });
    // The close box gives a third outcome, Chiuso, separate from the cancel button's Annullato,
    // and also stores nothing.
    EXPECT_EQ(frmAtletiManNew::aggiungiAtleta(QStringLiteral("6")), frmAtletiManNew::Esito::Chiuso);
    EXPECT_TRUE(athletes().isEmpty());
}

TEST_F(AthletePicker, ListsOneClubOfTheChosenSexBySurnameThenName)
{
    seedMeet();
    // Sex X lists both sexes while M lists only the men; ALTRI of club 000002 is left out both
    // times.
    prepare(QStringLiteral("X"));
    {
        frmSelezionaAtleta w;
        EXPECT_EQ(listed(w), (QStringList{"BIANCHI Aldo", "BIANCHI Lia", "ROSSI Mario"}));
        EXPECT_EQ(w.lblCaption->text(), QStringLiteral("NUOTO CLUB"));
        EXPECT_TRUE(w.optAnagrafeManifestazione->isChecked());
        // The meet registry is the default choice, and the window writes it to selAnagrafe.
        EXPECT_EQ(selAnagrafe.toText(), QStringLiteral("manifestazione"));
    }
    prepare(QStringLiteral("M"));
    frmSelezionaAtleta w;
    EXPECT_EQ(listed(w), (QStringList{"BIANCHI Aldo", "ROSSI Mario"}));
}

TEST_F(AthletePicker, AnAthleteWhoseCodeAndClubCodeAreHeldTwiceIsListedOnce)
{
    // With an athlete whose codes are held twice, the picker must still list one row and show the
    // club name that goes with kClub.
    CodesHeldTwice::addCodesHeldTwice(deOrvex::Manifestazione());
    prepare(QStringLiteral("X"));
    selCodSoc = TextOrNumber(CodesHeldTwice::kClub);
    frmSelezionaAtleta w;
    EXPECT_EQ(listed(w), QStringList{"ROSSI Mario"});
    EXPECT_EQ(w.elenco().valueAt(0, QStringLiteral("Societa")).toString(), CodesHeldTwice::kClubName);
}

TEST_F(AthletePicker, PickFromTheMeetHandsBackTheCodeAndClearsTheNames)
{
    seedMeet();
    prepare(QStringLiteral("F"));
    // Values from an earlier pick, set so the test can see them cleared.
    selCognome = TextOrNumber(QStringLiteral("OLD"));
    selNome = TextOrNumber(QStringLiteral("Old"));
    selAnno = 1999;
    selSessoAtleta = QStringLiteral("M");
    dlg.onModal([](QWidget* win) {
        auto& w = static_cast<frmSelezionaAtleta&>(*win);
        // Clicks the centre of row 0, column 2; with sex F the only row is BIANCHI Lia, code 2,
        // and the double-click picks her and hides the window.
        const QRect rect = w.grdSelezionaAtleta->visualRect(w.grdSelezionaAtleta->model()->index(0, 2));
        QTest::mouseClick(w.grdSelezionaAtleta->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(w.grdSelezionaAtleta->viewport(), Qt::LeftButton, {}, rect.center());
    });
    frmSelezionaAtleta w;
    Dialogs::showModal(&w);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(selCodAtl.toText(), QStringLiteral("2"));
    EXPECT_EQ(selCognome.toText(), QString());
    EXPECT_EQ(selNome.toText(), QString());
    // A pick from the meet hands back the code alone and empties the names, year and sex.
    EXPECT_EQ(selAnno, 0);
    EXPECT_EQ(selSessoAtleta, QString());
}

TEST_F(AthletePicker, AnnullaHandsBackTheIncomingCodeAndTheRegistryChoiceStays)
{
    seedMeet();
    prepare(QStringLiteral("X"), QStringLiteral("0000077"));
    selCognome = TextOrNumber(QStringLiteral("KEEP"));
    dirAnagrafe = TextOrNumber(ts.folder());
    {
        frmSelezionaAtleta w;
        // The option writes selAnagrafe at once; Annulla then leaves selCodAtl and selCognome as
        // they came in, and the next picker opens on the same registry because it reads
        // selAnagrafe.
        w.optAnagrafePrincipale->click();
        EXPECT_EQ(selAnagrafe.toText(), QStringLiteral("principale"));
        QTest::mouseClick(w.cmdAnnulla, Qt::LeftButton);
        EXPECT_EQ(selCodAtl.toText(), QStringLiteral("0000077"));
        EXPECT_EQ(selCognome.toText(), QStringLiteral("KEEP"));
    }
    frmSelezionaAtleta again;
    EXPECT_TRUE(again.optAnagrafePrincipale->isChecked());
}

TEST_F(AthletePicker, MissingMainRegistryShowsWhereItWasLookedForAndAnEmptyList)
{
    seedMeet();
    prepare(QStringLiteral("X"));
    // The folder has no Anagrafe.mdb: the list is empty and the label shows folder() followed
    // directly by that file name.
    dirAnagrafe = TextOrNumber(ts.folder());
    selAnagrafe = TextOrNumber(QStringLiteral("principale"));
    frmSelezionaAtleta w;
    EXPECT_EQ(w.elenco().recordCount(), 0);
    EXPECT_EQ(w.lblAnagrafe->text(),
              QStringLiteral("Anagrafe principale non trovata: ") + ts.folder() + QStringLiteral("Anagrafe.mdb"));
    // Switching back to the meet lists its three athletes of club 000001 and empties the label.
    w.optAnagrafeManifestazione->click();
    EXPECT_EQ(w.elenco().recordCount(), 3);
    EXPECT_TRUE(w.lblAnagrafe->text().isEmpty());
}

TEST_F(AthletePicker, PickFromTheMainRegistryHandsBackNamesYearAndSex)
{
    seedMeet();
    // Found whatever the letter case of its name.
    const QString path = ts.file(QStringLiteral("ANAGRAFE.MDB"));
    ASSERT_TRUE(MeetDatabases::create(path, MeetDatabases::Schema::MainRegistry));
    {
        // A separate connection seeds the main registry and is closed before the picker opens the
        // same file.
        Connection main(QStringLiteral("test"));
        ASSERT_TRUE(main.openFile(path));
        // Only VERDI is a woman of club 000001; ZETA is a man and ALTRA belongs to another club.
        addAthlete(main, QStringLiteral("0700001"), QStringLiteral("VERDI"), QStringLiteral("Ada"),
                   QStringLiteral("F"), QStringLiteral("000001"), 2007);
        addAthlete(main, QStringLiteral("0700002"), QStringLiteral("ZETA"), QStringLiteral("Bo"), QStringLiteral("M"),
                   QStringLiteral("000001"), 2006);
        addAthlete(main, QStringLiteral("0700003"), QStringLiteral("ALTRA"), QStringLiteral("Cy"), QStringLiteral("F"),
                   QStringLiteral("000009"), 2006);
        main.close();
    }
    dirAnagrafe = TextOrNumber(ts.folder());
    selAnagrafe = TextOrNumber(QStringLiteral("principale"));
    prepare(QStringLiteral("F"));
    frmSelezionaAtleta w;
    EXPECT_EQ(listed(w), QStringList{"VERDI Ada"});
    EXPECT_TRUE(w.lblAnagrafe->text().isEmpty());
    // Calls the double-click handler with row 0; a pick from the main registry hands back names,
    // year and sex as well as the code.
    w.grdSelezionaAtleta_DblClick(0);
    EXPECT_EQ(selCodAtl.toText(), QStringLiteral("0700001"));
    EXPECT_EQ(selCognome.toText(), QStringLiteral("VERDI"));
    EXPECT_EQ(selNome.toText(), QStringLiteral("Ada"));
    EXPECT_EQ(selAnno, 2007);
    EXPECT_EQ(selSessoAtleta, QStringLiteral("F"));
}

TEST_F(AthletePicker, PlacedBesideTheEntryWindowOrFurtherRight)
{
    seedMeet();
    prepare(QStringLiteral("X"));
    frmSelezionaAtleta left;
    // With caller Risultati the window sits 6000/15 - 200/15 = 400 - 13 = 387 pixels further
    // right, by integer division, at the same height.
    selChiamante = TextOrNumber(QStringLiteral("Risultati"));
    frmSelezionaAtleta right;
    EXPECT_EQ(right.pos().x() - left.pos().x(), 6000 / 15 - 200 / 15);
    EXPECT_EQ(left.pos().y(), right.pos().y());
}
