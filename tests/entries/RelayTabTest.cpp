/*
 * Drives the relay tab of the entries form through its widgets and slots, against a meet seeded
 * with three clubs and four athletes. Each test opens the form from the main menu and switches to
 * the relay page. It then starts a new team or reads saved ones, and checks the box contents, the
 * status panels, the focus and the rows written to Iscrizioni. The helpers type text followed by
 * Tab so that the form's leave-field handling runs, and they pick combo items while emitting
 * activated as a user's choice would. The athlete selector is scripted through dlg.onModal, with
 * one queued handler used per modal opening, in order.
 */
#include "support/OpenMeetTest.h"

#include "entries/frmIscrizioneAtleti.h"
#include "platform/Database.h"
#include "platform/StatusPanels.h"
#include "registry/frmSelezionaAtleta.h"
#include "shell/FieldColours.h"
#include "shell/Globals.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"
#include "support/TypeText.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

class RelayTab : public OpenMeetTest
{
protected:
    // Clubs are added out of name order and athletes out of code order (0000003 before 0000001),
    // so the tests can tell the form's own sorting from insertion order. ALTRO belongs to another
    // club, and NERI is the only woman of club 000020.
    void SetUp() override
    {
        OpenMeetTest::SetUp();
        addClub(QStringLiteral("000010"), QStringLiteral("POLISPORTIVA NUOTATORI"));
        addClub(QStringLiteral("000020"), QStringLiteral("ASD NUOTO CLUB"));
        addClub(QStringLiteral("000030"), QStringLiteral("NUOTATORI"));
        athlete(QStringLiteral("0000003"), QStringLiteral("ROSSI"), QStringLiteral("Leo"), QStringLiteral("M"),
                QStringLiteral("000020"));
        athlete(QStringLiteral("0000001"), QStringLiteral("BRUNI"), QStringLiteral("Ugo"), QStringLiteral("M"),
                QStringLiteral("000020"));
        athlete(QStringLiteral("0000002"), QStringLiteral("NERI"), QStringLiteral("Ada"), QStringLiteral("F"),
                QStringLiteral("000020"));
        athlete(QStringLiteral("0000009"), QStringLiteral("ALTRO"), QStringLiteral("Bo"), QStringLiteral("M"),
                QStringLiteral("000010"));
    }
    // The form is a single shared instance; closing it here keeps one test's tab, mode and box
    // contents from carrying into the next.
    void TearDown() override
    {
        frmMain::instance().closeChild(&frmIscrizioneAtleti::instance());
        OpenMeetTest::TearDown();
    }
    // Every athlete gets birth year 2009; the assertion stops the test unless the insert affects
    // exactly one row.
    void athlete(const QString& code, const QString& surname, const QString& name, const QString& sex,
                 const QString& club)
    {
        ASSERT_EQ(deOrvex::Manifestazione().execute(
                      QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, Anno, CodSoc) "
                                     "VALUES (?, ?, ?, ?, 2009, ?)"),
                      {code, surname, name, sex, club}),
                  1);
    }
    // The menu trigger loads and shows the form first; index 1 of the tab widget is the relay page
    // the tests work on.
    frmIscrizioneAtleti& openRelays()
    {
        frmMain::instance().trigger(QStringLiteral("mnuIscrizioneAtleti"));
        frmIscrizioneAtleti& w = frmIscrizioneAtleti::instance();
        w.tabIscrizioni->setCurrentIndex(1);
        return w;
    }
    // Panel 1 holds the record position or the empty-archive text, and panel 2 the last prompt the
    // form gave.
    QString panel(int n) { return frmIscrizioneAtleti::instance().sbStato->panel(n); }
    // In an editable combo the old text is selected first, so the typed keys replace it rather
    // than append to it. The closing Tab moves focus away, which is where the form checks the
    // field and fills the boxes that depend on it.
    void typeInto(QWidget* box, const QString& text)
    {
        box->setFocus();
        if (auto* c = qobject_cast<QComboBox*>(box); c && c->isEditable())
            c->lineEdit()->selectAll();
        typeText(box, text);
        tab();
    }
    // setCurrentIndex alone does not raise activated, which Qt emits only on a user's choice, so
    // it is emitted by hand to run the form's selection handler; a text not in the list fails the
    // test and names that text.
    void choose(QComboBox* box, const QString& text)
    {
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
        emit box->activated(i);
    }
    QStringList items(QComboBox* box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out.append(box->itemText(i));
        return out;
    }
    // The four leg name boxes in leg order; the form fills each from its leg code and leaves it
    // empty for a code it does not accept for the team.
    QStringList names()
    {
        frmIscrizioneAtleti& w = frmIscrizioneAtleti::instance();
        return {w.txtCognomeNomeStaf->text(), w.txtCognomeNomeStaf1->text(), w.txtCognomeNomeStaf2->text(),
                w.txtCognomeNomeStaf3->text()};
    }
};

} // namespace

TEST_F(RelayTab, TeamWithSplitsIsSummedAndStored)
{
    frmIscrizioneAtleti& w = openRelays();
    // With no relay entries saved yet, panel 1 shows the empty-archive text.
    EXPECT_EQ(panel(1), QStringLiteral("Archivio Vuoto"));
    w.cmdNuovo_Click();
    EXPECT_TRUE(w.cmdCalcola->isVisible());
    // Typing the code fills the club name and loads the leg lists with the club's athletes of the
    // relay's sex, sorted by code: NERI is a woman and ALTRO belongs to another club, so two
    // remain.
    typeInto(w.cboCodSocStaf, QStringLiteral("000020"));
    EXPECT_EQ(w.cboSocietaStaf->currentText(), QStringLiteral("ASD NUOTO CLUB"));
    EXPECT_EQ(items(w.cboCodAtlStaf), (QStringList{"0000001", "0000003"})) << "the club's men in code order";
    choose(w.cboGaraStaf, QStringLiteral("MI4X100"));
    choose(w.cboProgrStaf, QStringLiteral("2"));
    // Leg 1 is typed rather than chosen, which covers the path where the code is checked when the
    // box loses focus.
    w.cboCodAtlStaf->setFocus();
    typeText(w.cboCodAtlStaf, QStringLiteral("0000003"));
    tab();
    choose(w.cboCodAtlStaf1, QStringLiteral("0000001"));
    EXPECT_EQ(names(), (QStringList{"ROSSI Leo", "BRUNI Ugo", "", ""}));
    // Each split is completed on leaving its box. Minutes are padded to two digits, hundredths are
    // padded on the right, and bare seconds get 00 minutes, so "58.44" becomes "00.58.44" and
    // "1.01.9" becomes "01.01.90".
    const QStringList typed{"1.05.2", "1.12.03", "1.01.9", "58.44"};
    const QStringList completed{"01.05.20", "01.12.03", "01.01.90", "00.58.44"};
    const std::array<QLineEdit*, 4> splits{w.txtFraz1, w.txtFraz2, w.txtFraz3, w.txtFraz4};
    for (int i = 0; i < 4; ++i) {
        splits[i]->setFocus();
        QTest::keyClicks(splits[i], typed[i]);
        tab();
        EXPECT_EQ(splits[i]->text(), completed[i]) << typed[i].toStdString();
    }
    // Calcola adds the four splits. Hundredths 20+03+90+44 = 157 give 57 and carry one second;
    // seconds 5+12+1+58+1 = 77 give 17 and carry one minute; minutes 1+1+1+0+1 = 4. The box shows
    // 4.17.57, with no leading zero on the minutes.
    QTest::mouseClick(w.cmdCalcola, Qt::LeftButton);
    EXPECT_EQ(w.txtTempoStaf->text(), QStringLiteral("4.17.57"));
    // The leg-3 name is given 50 characters while its code stays empty; the saved Staff3 is
    // expected to hold 45 of them.
    w.txtCognomeNomeStaf2->setText(QString(50, u'x'));
    // PageDown saves. The expected row stores the time padded to 04.17.57 in both time columns,
    // heat and lane as 0 with four blanks in their display columns, and S in FlagStaffetta.
    press(Qt::Key_PageDown);
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT CodAtl, CodAtl1, CodAtl2, CodAtl3, Staff1, Staff2, length(Staff3), Staff4, Gara, CodGaraKTL, "
                  "TempoIscrizione, TempoIscrizioneForm, CodSoc, SessoGara, ProgrStaf, Batteria, BatteriaForm, "
                  "Corsia, CorsiaForm, fraz1, fraz2, fraz3, fraz4, FlagStaffetta FROM Iscrizioni")),
              QStringList{"0000003|0000001|||ROSSI Leo|BRUNI Ugo|45||MI4X100|91|04.17.57|04.17.57|000020|M|2|0|    |"
                          "0|    |01.05.20|01.12.03|01.01.90|00.58.44|S"});
    // After a new team is saved, the form stays in NUOVO and keeps the sex, club and team number.
    // It clears the event and the splits and puts focus on the event list, ready for the club's
    // next team.
    EXPECT_EQ(w.statoEdit(), QStringLiteral("NUOVO"));
    EXPECT_TRUE(w.cmdFineInserimento->isVisible());
    EXPECT_EQ(w.cboSessoStaf->currentText(), QStringLiteral("M"));
    EXPECT_EQ(w.cboCodSocStaf->currentText(), QStringLiteral("000020")) << "the club stays";
    EXPECT_EQ(w.cboProgrStaf->currentText(), QStringLiteral("2"));
    EXPECT_EQ(w.cboGaraStaf->currentIndex(), -1);
    EXPECT_EQ(w.txtFraz1->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), w.cboGaraStaf);
    EXPECT_EQ(w.listaStaf().recordCount(), 1) << "the club's teams";

    // A second team with only club and event: empty legs and no time.
    choose(w.cboGaraStaf, QStringLiteral("SL4X50"));
    // A save with only a club and an event writes empty leg codes and names, 99.99.99 as the
    // no-time value, and "  ----  " as its display form.
    w.cmdSalva_Click();
    EXPECT_EQ(rows(QStringLiteral("SELECT CodAtl, Staff1, fraz1, TempoIscrizione, TempoIscrizioneForm, BatteriaForm, "
                                  "CorsiaForm FROM Iscrizioni ORDER BY ID DESC LIMIT 1")),
              QStringList{"|||99.99.99|  ----  |    |    "});
    // Escape leaves insert mode for LEGGO, and the record count now covers both saved teams.
    press(Qt::Key_Escape);
    EXPECT_EQ(w.statoEdit(), QStringLiteral("LEGGO"));
    EXPECT_EQ(panel(1), QStringLiteral("Iscrizione 1 di 2"));
}

TEST_F(RelayTab, CalcolaWithNoSplitLeavesTheTimeAndASavedTeamShowsAgain)
{
    frmIscrizioneAtleti& w = openRelays();
    w.cmdNuovo_Click();
    typeInto(w.cboCodSocStaf, QStringLiteral("000020"));
    choose(w.cboGaraStaf, QStringLiteral("SL4X100"));
    w.txtTempoStaf->setText(QStringLiteral("04.00.00"));
    // With every split empty, Calcola leaves the typed time as it was instead of writing a zero
    // total.
    w.cmdCalcola_Click();
    EXPECT_EQ(w.txtTempoStaf->text(), QStringLiteral("04.00.00"));
    w.txtFraz2->setText(QStringLiteral("01.00.00"));
    // A single split is the whole total, shown without the leading zero on the minutes.
    w.cmdCalcola_Click();
    EXPECT_EQ(w.txtTempoStaf->text(), QStringLiteral("1.00.00"));
    // The split is cleared before the save; reading the team back shows the computed time padded
    // to 01.00.00.
    w.txtFraz2->clear();
    w.cmdSalva_Click();
    w.cmdFineInserimento_Click();
    EXPECT_EQ(w.cboGaraStaf->currentText(), QStringLiteral("SL4X100"));
    EXPECT_EQ(w.txtTempoStaf->text(), QStringLiteral("01.00.00"));
    // Changing it keeps the values its lists lack.
    deOrvex::Manifestazione().execute(
        QStringLiteral("UPDATE Iscrizioni SET ProgrStaf = '55', Batteria = 70, TempoConseguito = '03.59.00'"));
    // Choosing index 0 of the club filter and running its click handler reloads the team list, so
    // the values written straight to the table are read back.
    w.cboFiltroSocieta->setCurrentIndex(0);
    w.cboFiltroSocieta_Click();
    // Team number 55 is not among the list's items, yet the box shows it.
    EXPECT_EQ(w.cboProgrStaf->currentText(), QStringLiteral("55"));
    // Edit mode starts on the club code box, not on the event list as a new team does.
    w.cmdModifica_Click();
    EXPECT_EQ(QApplication::focusWidget(), w.cboCodSocStaf);
    w.txtTempoStaf->setFocus();
    // Emptying the time and leaving the box puts back 99.99.99, the no-time value.
    w.txtTempoStaf->clear();
    tab();
    EXPECT_EQ(w.txtTempoStaf->text(), QStringLiteral("99.99.99"));
    w.cmdSalva_Click();
    EXPECT_EQ(w.statoEdit(), QStringLiteral("LEGGO"));
    // The edited save keeps the team number 55 and the heat 70 that the lists lack, writes the
    // heat as " 70" in BatteriaForm, and leaves TempoConseguito as it was.
    EXPECT_EQ(rows(QStringLiteral("SELECT ProgrStaf, Batteria, BatteriaForm, TempoIscrizione, TempoConseguito "
                                  "FROM Iscrizioni")),
              QStringList{"55|70| 70|99.99.99|03.59.00"});
}

TEST_F(RelayTab, UnknownClubCodeEmptiesTheNameAndTheSaveAsksForTheClub)
{
    frmIscrizioneAtleti& w = openRelays();
    w.cmdNuovo_Click();
    typeInto(w.cboCodSocStaf, QStringLiteral("000020"));
    EXPECT_EQ(items(w.cboCodAtlStaf).size(), 2);
    // A code that matches no club as typed is not padded with zeros to 000020. The name box
    // empties, but the leg lists loaded for the previous club stay.
    typeInto(w.cboCodSocStaf, QStringLiteral("20"));
    EXPECT_EQ(w.cboSocietaStaf->currentText(), QString()) << "no zeros are put in front";
    EXPECT_EQ(items(w.cboCodAtlStaf).size(), 2) << "the member lists stay";
    choose(w.cboGaraStaf, QStringLiteral("SL4X50"));
    // The beep count is read before the save, so exactly one beep from the refused save can be
    // checked.
    const int beeps = dlg.beeps();
    // The save is refused when no club matches: panel 2 asks for the club, one beep sounds,
    // nothing is written and focus goes to the event list.
    w.cmdSalva_Click();
    EXPECT_EQ(panel(2), QStringLiteral("Inserire società"));
    EXPECT_EQ(dlg.beeps(), beeps + 1);
    EXPECT_EQ(QApplication::focusWidget(), w.cboGaraStaf) << "a new team's save ends on the event list";
    EXPECT_TRUE(rows(QStringLiteral("SELECT ID FROM Iscrizioni")).isEmpty());
    typeInto(w.cboCodSocStaf, QStringLiteral("000030"));
    // With a valid club but no event chosen, the save asks for the event instead.
    w.cboGaraStaf->setCurrentIndex(-1);
    w.cmdSalva_Click();
    EXPECT_EQ(panel(2), QStringLiteral("Inserire gara"));
}

TEST_F(RelayTab, ClubNameLookupFindsByPartIgnoringCaseAndAChosenNameExactly)
{
    frmIscrizioneAtleti& w = openRelays();
    // The club code list holds every club, sorted by code.
    EXPECT_EQ(items(w.cboCodSocStaf), (QStringList{"000010", "000020", "000030"}));
    w.cmdNuovo_Click();
    // A typed name is matched as part of a club name, whatever its letter case. "nuoto" lies only
    // in ASD NUOTO CLUB, since NUOTATORI holds "NUOTA" but not "NUOTO".
    typeInto(w.cboSocietaStaf, QStringLiteral("nuoto"));
    EXPECT_EQ(w.cboCodSocStaf->currentText(), QStringLiteral("000020"));
    EXPECT_EQ(w.cboSocietaStaf->currentText(), QStringLiteral("ASD NUOTO CLUB"));
    // "NUOTATORI" lies inside an earlier club's name: chosen from the list, it is that club.
    choose(w.cboSocietaStaf, QStringLiteral("NUOTATORI"));
    // A name chosen from the list is matched whole, so POLISPORTIVA NUOTATORI, which comes earlier
    // and contains the text, is not the one taken.
    EXPECT_EQ(w.cboCodSocStaf->currentText(), QStringLiteral("000030"));
    // The percent sign is not a wildcard: no club contains "100%", so the code empties and the
    // typed text stays in the box.
    typeInto(w.cboSocietaStaf, QStringLiteral("100%"));
    EXPECT_EQ(w.cboCodSocStaf->currentText(), QString()) << "the typed text is taken literally";
    EXPECT_EQ(w.cboSocietaStaf->currentText(), QStringLiteral("100%"));
}

TEST_F(RelayTab, SexChangeKeepsTheLegCodesAndRenamesThem)
{
    frmIscrizioneAtleti& w = openRelays();
    w.cmdNuovo_Click();
    typeInto(w.cboCodSocStaf, QStringLiteral("000020"));
    // NERI is a woman: in a men's relay her code stays in the box, but no name is shown for it.
    typeInto(w.cboCodAtlStaf, QStringLiteral("0000002"));
    EXPECT_EQ(names().first(), QString()) << "a woman in a men's relay has no name";
    // Switching to X keeps the leg codes, looks their names up again and reloads the leg lists
    // with the club's athletes of both sexes.
    choose(w.cboSessoStaf, QStringLiteral("X"));
    EXPECT_EQ(w.cboCodAtlStaf->currentText(), QStringLiteral("0000002"));
    EXPECT_EQ(names().first(), QStringLiteral("NERI Ada"));
    EXPECT_EQ(items(w.cboCodAtlStaf1), (QStringList{"0000001", "0000002", "0000003"}));
}

TEST_F(RelayTab, LegButtonWalksTheRemainingLegsAndAddsAnAthleteFromTheMainRegistry)
{
    // The main registry: a swimmer the meet lacks and one the meet has under another club.
    ASSERT_NO_FATAL_FAILURE(ts.makeMainRegistry(QStringLiteral("Anagrafe.mdb"),
                                                QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, "
                                                               "Anno, CodSoc) VALUES "
                                                               "('0700001', 'VERDI', 'Gino', 'F', 2008, '000020'), "
                                                               "('0000009', 'ALTRO', 'Bo', 'M', 2009, '000020')")));
    frmIscrizioneAtleti& w = openRelays();
    w.cmdNuovo_Click();
    typeInto(w.cboCodSocStaf, QStringLiteral("000020"));
    choose(w.cboSessoStaf, QStringLiteral("X"));
    w.cboCodAtlStaf->setEditText(QStringLiteral("0000003"));
    QStringList seenCodes;
    // Leg 2: from the main registry; leg 3: Annulla; leg 4: from the main registry again.
    dlg.onModal([&](QWidget* win) {
        auto& p = static_cast<frmSelezionaAtleta&>(*win);
        // Every opening of the selector records the starting code it was given. The first handler
        // also checks the club and the sex the form passes in.
        seenCodes.append(selCodAtl.toText());
        EXPECT_EQ(selCodSoc.toText(), QStringLiteral("000020"));
        EXPECT_EQ(selSesso, QStringLiteral("X"));
        // After the switch to the main registry, its swimmers of the club are listed; row 1 is
        // VERDI because ALTRO sorts first.
        p.optAnagrafePrincipale->click();
        p.grdSelezionaAtleta_DblClick(1); // VERDI (ALTRO comes first)
    });
    // The second opening is for leg 3: cancelling leaves that leg empty, and the walk goes on to
    // leg 4.
    dlg.onModal([&](QWidget* win) {
        seenCodes.append(selCodAtl.toText());
        static_cast<frmSelezionaAtleta&>(*win).cmdAnnulla_Click();
    });
    dlg.onModal([&](QWidget* win) {
        seenCodes.append(selCodAtl.toText());
        // Row 0 of the main registry is ALTRO, whom the meet already holds under club 000010.
        static_cast<frmSelezionaAtleta&>(*win).grdSelezionaAtleta_DblClick(0); // ALTRO
    });
    // One click on the leg-2 button opens the selector once for each remaining leg, 2 to 4, using
    // the three handlers in order.
    QTest::mouseClick(w.cmdTrovaAtletaStaf1, Qt::LeftButton);
    // None of the three openings is given a starting code.
    EXPECT_EQ(seenCodes, (QStringList{"", "", ""}));
    EXPECT_EQ(w.cboCodAtlStaf->currentText(), QStringLiteral("0000003")) << "leg 1 untouched";
    EXPECT_EQ(w.cboCodAtlStaf1->currentText(), QStringLiteral("0700001"));
    EXPECT_EQ(w.cboCodAtlStaf2->currentText(), QString());
    EXPECT_EQ(w.cboCodAtlStaf3->currentText(), QStringLiteral("0000009"));
    // VERDI is copied into the meet's Atleti with no birth date. ALTRO keeps his single row and
    // the meet's club 000010, not the registry's 000020.
    EXPECT_EQ(rows(QStringLiteral("SELECT CodAtl, Cognome, Nome, Sesso, Anno, CodSoc, DataNascita FROM Atleti "
                                  "WHERE CodAtl IN ('0700001', '0000009') ORDER BY ID")),
              (QStringList{"0000009|ALTRO|Bo|M|2009|000010|<null>", "0700001|VERDI|Gino|F|2008|000020|<null>"}))
        << "one row per code: the athlete of another club is not added again";
    // Leg 4 holds ALTRO's code, whose meet row is of club 000010, yet its name box stays empty.
    EXPECT_EQ(names(), (QStringList{"ROSSI Leo", "VERDI Gino", "", ""}));
}

// The main registry holds a swimmer under six digits the meet holds under seven: the leg takes the
// meet's code and no second row is added for him.
TEST_F(RelayTab, MainRegistryPickOfANumberHeldWithOtherZerosTakesTheMeetsCode)
{
    // The registry holds the swimmer under the six-digit code 000009, while the meet holds him
    // under 0000009.
    ASSERT_NO_FATAL_FAILURE(ts.makeMainRegistry(QStringLiteral("Anagrafe.mdb"),
                                                QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, "
                                                               "Anno, CodSoc) VALUES "
                                                               "('000009', 'ALTRO', 'Bo', 'M', 2009, '000020')")));
    frmIscrizioneAtleti& w = openRelays();
    w.cmdNuovo_Click();
    typeInto(w.cboCodSocStaf, QStringLiteral("000020"));
    choose(w.cboSessoStaf, QStringLiteral("X"));
    // Only the first opening, for leg 2, picks a swimmer; the openings for legs 3 and 4 are
    // cancelled.
    dlg.onModal([](QWidget* win) {
        auto& p = static_cast<frmSelezionaAtleta&>(*win);
        p.optAnagrafePrincipale->click();
        p.grdSelezionaAtleta_DblClick(0);
    });
    dlg.onModal([](QWidget* win) { static_cast<frmSelezionaAtleta&>(*win).cmdAnnulla_Click(); });
    dlg.onModal([](QWidget* win) { static_cast<frmSelezionaAtleta&>(*win).cmdAnnulla_Click(); });
    QTest::mouseClick(w.cmdTrovaAtletaStaf1, Qt::LeftButton);
    // The leg takes the meet's seven-digit code, no copy is added to Atleti and no message box is
    // shown.
    EXPECT_EQ(w.cboCodAtlStaf1->currentText(), QStringLiteral("0000009"));
    EXPECT_EQ(rows(QStringLiteral("SELECT CodAtl FROM Atleti WHERE Cognome = 'ALTRO'")), QStringList{"0000009"});
    EXPECT_TRUE(dlg.messageTexts().isEmpty());
}

TEST_F(RelayTab, MeetRegistryPickAddsNobody)
{
    frmIscrizioneAtleti& w = openRelays();
    w.cmdNuovo_Click();
    typeInto(w.cboCodSocStaf, QStringLiteral("000020"));
    // Started from leg 1, the walk covers all four legs, so four handlers are queued.
    for (int i = 0; i < 4; ++i)
        dlg.onModal([](QWidget* win) {
            auto& p = static_cast<frmSelezionaAtleta&>(*win);
            // Row 0 of the meet registry is BRUNI, the club's lowest code, so every leg gets him
            // and Atleti keeps its four rows.
            p.optAnagrafeManifestazione->click();
            p.grdSelezionaAtleta_DblClick(0);
        });
    w.cmdTrovaAtletaStaf_Click();
    // The selector is told that the entries form opened it.
    EXPECT_EQ(selChiamante.toText(), QStringLiteral("Iscrizioni"));
    EXPECT_EQ(names(), (QStringList{"BRUNI Ugo", "BRUNI Ugo", "BRUNI Ugo", "BRUNI Ugo"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM Atleti")), QStringList{"4"});
}

TEST_F(RelayTab, HeaderClickOnTheClubSortsBySexFirstAndTeamNumbersAsText)
{
    Connection& db = deOrvex::Manifestazione();
    // Four relay rows that mix sex, club, team number and event are inserted out of the order the
    // sort should give.
    for (const char* row : {"000020|F|2|SL4X50", "000010|M|10|SL4X50", "000020|M|2|SL4X50", "000020|M|10|DO4X50"}) {
        const QStringList v = QString::fromUtf8(row).split(u'|');
        db.execute(QStringLiteral("INSERT INTO Iscrizioni (CodSoc, SessoGara, ProgrStaf, Gara, FlagStaffetta) "
                                  "VALUES (?, ?, ?, ?, 'S')"),
                   {v[0], v[1], v[2], v[3]});
    }
    frmIscrizioneAtleti& w = openRelays();
    QHeaderView* h = w.grdIscrizioniStaf->horizontalHeader();
    // The click lands five pixels into section 1, the Società heading.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(1) + 5, 5));
    QStringList order;
    for (int i = 0; i < w.listaStaf().recordCount(); ++i)
        order.append(w.listaStaf().valueAt(i, QStringLiteral("SessoGara")).toString() + u' ' +
                     w.listaStaf().valueAt(i, QStringLiteral("CodSoc")).toString() + u' ' +
                     w.listaStaf().valueAt(i, QStringLiteral("ProgrStaf")).toString());
    // The rows come by sex, then by club name (ASD NUOTO CLUB before POLISPORTIVA NUOTATORI), then
    // by team number compared as text, so "10" comes before "2".
    EXPECT_EQ(order, (QStringList{"F 000020 2", "M 000020 10", "M 000020 2", "M 000010 10"}));
    // After the sort the form stands on the first of the four rows.
    EXPECT_EQ(panel(1), QStringLiteral("Iscrizione 1 di 4"));
}

TEST_F(RelayTab, GridShowsItsNineteenColumnsWithHeatAndLaneAsNumbers)
{
    Connection& db = deOrvex::Manifestazione();
    // An imported team has no heat or lane at all; a typed one has 0.
    db.execute(QStringLiteral("INSERT INTO Iscrizioni (CodSoc, SessoGara, ProgrStaf, Gara, FlagStaffetta) "
                              "VALUES ('000020', 'M', '1', 'SL4X50', 'S')"));
    // This team has an explicit heat of 3 and a lane of 0, while the first one leaves both NULL.
    db.execute(QStringLiteral("INSERT INTO Iscrizioni (CodSoc, SessoGara, ProgrStaf, Gara, FlagStaffetta, Batteria, "
                              "Corsia) VALUES ('000010', 'M', '1', 'SL4X50', 'S', 3, 0)"));
    frmIscrizioneAtleti& w = openRelays();
    QAbstractItemModel* m = w.grdIscrizioniStaf->model();
    QStringList headings;
    for (int c = 0; c < m->columnCount(); ++c)
        headings.append(m->headerData(c, Qt::Horizontal).toString());
    // Two headings are empty, and several keep the lower-case names of their columns.
    EXPECT_EQ(headings, (QStringList{"Cod. Società", "Società", "", "Staffetta", "Sesso", "Categoria", "", "Livello",
                                     "Batteria", "Corsia", "TipoGara", "Tempo", "codatl1", "codatl2", "codatl3",
                                     "Cognome", "nome", "Anno", "societa"}));
    QStringList rowsShown;
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        // Heat and lane show as numbers, 0 where the column is NULL. The type, name and year
        // columns stay empty for these rows, and the last column shows the club's name.
        for (int c : {0, 8, 9, 10, 15, 16, 17, 18})
            cells.append(m->index(r, c).data().toString());
        rowsShown.append(cells.join(u'|'));
    }
    EXPECT_EQ(rowsShown, (QStringList{"000020|0|0|||||ASD NUOTO CLUB", "000010|3|0|||||POLISPORTIVA NUOTATORI"}));
    // No heading is cut.
    for (int c = 0; c < m->columnCount(); ++c)
        EXPECT_GE(w.grdIscrizioniStaf->columnWidth(c),
                  w.grdIscrizioniStaf->horizontalHeader()->fontMetrics().horizontalAdvance(headings[c]))
            << headings[c].toStdString();
}
