/*
 * Drives the relay tab of the results-by-code window through its widgets and checks both what it
 * shows and what it writes to Iscrizioni. Each test seeds clubs, athletes and relay entries with
 * fixture helpers, opens the window on its second tab and picks an event and a sex in the two
 * relay combo boxes, which loads the team grid. The test then clicks, types, pastes or answers
 * queued modal windows, and compares grid columns, widget state, status panels and stored rows.
 * dlg counts beeps, records message texts, gives queued answers and runs queued callbacks, one for
 * each modal window the window opens.
 */
#include "ResultsFixture.h"

#include "platform/Database.h"
#include "platform/ListRead.h"
#include "platform/ReadCheck.h"
#include "platform/RecordsetModel.h"
#include "platform/StatusPanels.h"
#include "programme/frmProgrammaGare.h"
#include "registry/frmSelezionaAtleta.h"
#include "results/frmRisultatiPerCodice.h"
#include "shell/FieldColours.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "support/HeldMeet.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using Dialogs::Answer;
using namespace ResultRows;

namespace {

// Grid model column holding each team's achieved time: the header-sort test clicks it and reads
// the sorted times back from it.
constexpr int kTempo = 11;
// Grid model column whose edits are written to Punteggio, as the points checks read back.
constexpr int kPunti = 14;

// Adds a relay entry: FlagStaffetta "S" and CodSoc override any same keys in more. The category is
// taken from more, so a team without one gets an empty category. The returned value is the entry's
// ID, as the leg-name test compares it with the ID column.
qint64 addTeam(const QString& gara, const QString& sesso, const QString& codSoc, const QVariantMap& more = {})
{
    // The map comes in as const, so it is copied before the two keys are inserted.
    QVariantMap m = more;
    m.insert(QStringLiteral("FlagStaffetta"), QStringLiteral("S"));
    m.insert(QStringLiteral("CodSoc"), codSoc);
    // A CategoriaGara key missing from more gives an invalid QVariant, and toString turns it into
    // an empty string: the no-category group that the points queries filter with CategoriaGara =
    // ''.
    return addEntry(gara, sesso, m.value(QStringLiteral("CategoriaGara")).toString(), QString(), m);
}

class RelayResults : public ResultsTest
{
protected:
    // Three MI4X100 F teams with no category, one with a category, one of another sex.
    void teams()
    {
        // Club names sort AQUA, NUOTO, NUOVA, which is the grid order the tests expect when the
        // grid lists teams by club name.
        addClub(QStringLiteral("000045"), QStringLiteral("NUOTO LIBERO"));
        addClub(QStringLiteral("000012"), QStringLiteral("AQUA TEAM"));
        addClub(QStringLiteral("000030"), QStringLiteral("NUOVA PISCINA"));
        // 99.99.99 is the value a team with no time holds: editing shows it as an empty box, and a
        // time cell emptied in the grid is stored as it.
        addTeam(QStringLiteral("MI4X100"), QStringLiteral("F"), QStringLiteral("000045"),
                {{"TempoConseguito", "99.99.99"}, {"ProgrStaf", "1"}});
        addTeam(QStringLiteral("MI4X100"), QStringLiteral("F"), QStringLiteral("000012"),
                {{"TempoConseguito", "04.50.00"}, {"ProgrStaf", "1"}});
        addTeam(QStringLiteral("MI4X100"), QStringLiteral("F"), QStringLiteral("000030"),
                {{"TempoConseguito", "04.40.00"}, {"ProgrStaf", "1"}});
        // Has a category and no ProgrStaf, so it stays out of the no-category MI4X100 F list of
        // three.
        addTeam(QStringLiteral("MI4X100"), QStringLiteral("F"), QStringLiteral("000012"),
                {{"CategoriaGara", "Ragazzi"}});
        // The only male team: the M list for this event has one row.
        addTeam(QStringLiteral("MI4X100"), QStringLiteral("M"), QStringLiteral("000012"));
    }
    frmRisultatiPerCodice& openRelays()
    {
        open();
        // Index 1 is the relay tab: the programme preset test expects this index after turning to
        // relays.
        w().tabIscrizioni->setCurrentIndex(1);
        return w();
    }
    void chooseRelay(const QString& gara, const QString& sesso)
    {
        // The event box is set before the sex box. Each must already list the value, or findText
        // gives -1.
        for (const auto& [box, value] : {std::pair{w().cboGaraStaf, gara}, std::pair{w().cboSessoStaf, sesso}}) {
            const int i = box->findText(value);
            // ASSERT_GE in a void helper records a fatal failure and only returns from the helper,
            // so the calling test goes on with that box unchanged.
            ASSERT_GE(i, 0) << value.toStdString();
            box->setCurrentIndex(i);
        }
    }
    // Reads the display text of one model column in row order, so after a header sort it returns
    // the sorted order.
    QStringList gridColumn(int c)
    {
        QStringList out;
        QAbstractItemModel* m = w().grdRisultatiStaf->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out.append(m->data(m->index(r, c)).toString());
        return out;
    }
    // The captions of the split boxes shown, by box number.
    QStringList shownSplits()
    {
        // Returns "k:caption" for every split box 1 to 15 not hidden. In the layouts checked, each
        // leg's splits start at boxes 1, 5, 9 and 13: MI4X100 shows 1, 2, 5, 6, 9, 10, 13.
        // isHidden tests only the box's own hidden flag, so the result does not depend on whether
        // the window is on screen.
        QStringList out;
        for (int k = 1; k <= 15; ++k)
            if (!w().txtPassaggioStaf[size_t(k)]->isHidden())
                out.append(QStringLiteral("%1:%2").arg(k).arg(w().lblPassaggiStaf[size_t(k)]->text()));
        return out;
    }
    void typeInto(QWidget* box, const QString& text)
    {
        // type() takes no target widget, so the box is focused first to receive the keys.
        box->setFocus();
        type(text);
    }
    // Text of status panel n: panel 1 holds the "Iscrizione i di n" counter and panel 2 the
    // messages.
    QString panel(int n) { return w().sbStato->panel(n); }
};

} // namespace

TEST_F(RelayResults, EventListsItsTeamsByClubNameWithTheLegSplitLayout)
{
    teams();
    openRelays();
    // Until an event is chosen, the grid is empty and no split box shows.
    EXPECT_EQ(w().grdRisultatiStaf->model()->rowCount(), 0);
    EXPECT_EQ(shownSplits(), QStringList());
    chooseRelay(QStringLiteral("MI4X100"), QStringLiteral("F"));
    // The Ragazzi team and the male team do not match MI4X100 F with no category, so three rows
    // remain, ordered by club name.
    EXPECT_EQ(gridColumn(1), (QStringList{"AQUA TEAM", "NUOTO LIBERO", "NUOVA PISCINA"}));
    EXPECT_EQ(gridColumn(10), (QStringList{"", "", ""})) << "entries carry no event type";
    for (int c : {8, 9, 10, 16, 17, 18})
        EXPECT_TRUE(w().grdRisultatiStaf->isColumnHidden(c)) << c;
    EXPECT_EQ(w().grdRisultatiStaf->model()->columnCount(), 19);
    // Captions step by 50m, one per shown box: seven boxes take MI4X100 up to 350m.
    EXPECT_EQ(shownSplits(), (QStringList{"1:50m", "2:100m", "5:150m", "6:200m", "9:250m", "10:300m", "13:350m"}));
    EXPECT_TRUE(w().cmdNuovo->isVisible());

    // SL4X200 fills all 15 boxes. The 13th shown caption is box 13 at 13 × 50 = 650m.
    w().cboGaraStaf->setCurrentIndex(w().cboGaraStaf->findText(QStringLiteral("SL4X200")));
    EXPECT_EQ(shownSplits().size(), 15);
    EXPECT_EQ(shownSplits().value(12), QStringLiteral("13:650m"));
    w().cboGaraStaf->setCurrentIndex(w().cboGaraStaf->findText(QStringLiteral("FA4X50")));
    // FA4X50 shows only the first box of the first three legs: 50, 100 and 150m.
    EXPECT_EQ(shownSplits(), (QStringList{"1:50m", "5:100m", "9:150m"}));
    // An empty event hides every split box and the Nuovo button.
    w().cboGaraStaf->setCurrentIndex(w().cboGaraStaf->findText(QString()));
    EXPECT_EQ(shownSplits(), QStringList());
    EXPECT_FALSE(w().cmdNuovo->isVisible());
}

TEST_F(RelayResults, TempoHeaderSortsByResultThenClubNoTimeLast)
{
    teams();
    // Adds a team with an empty time, and a second AQUA TEAM team that ties NUOVA PISCINA at
    // 04.40.00.
    addTeam(QStringLiteral("MI4X100"), QStringLiteral("F"), QStringLiteral("000030"),
            {{"TempoConseguito", ""}, {"ProgrStaf", "2"}});
    addTeam(QStringLiteral("MI4X100"), QStringLiteral("F"), QStringLiteral("000012"),
            {{"TempoConseguito", "04.40.00"}, {"ProgrStaf", "2"}});
    openRelays();
    chooseRelay(QStringLiteral("MI4X100"), QStringLiteral("F"));
    QHeaderView* h = w().grdRisultatiStaf->horizontalHeader();
    // Clicks 5 pixels inside the tempo header section, found through its viewport position.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(kTempo) + 5, 5));
    // Traced order: the empty time first, then ascending times, with 99.99.99 last. The 04.40.00
    // tie is broken by club name, AQUA TEAM before NUOVA PISCINA.
    EXPECT_EQ(gridColumn(kTempo), (QStringList{"", "04.40.00", "04.40.00", "04.50.00", "99.99.99"}));
    EXPECT_EQ(gridColumn(1), (QStringList{"NUOVA PISCINA", "AQUA TEAM", "NUOVA PISCINA", "AQUA TEAM", "NUOTO LIBERO"}));
    // Sorting moves the selection to the first of the five rows.
    EXPECT_EQ(panel(1), QStringLiteral("Iscrizione 1 di 5"));
}

TEST_F(RelayResults, ClubSearchFindsTheTeamAndEnterOpensItForItsTime)
{
    teams();
    openRelays();
    chooseRelay(QStringLiteral("MI4X100"), QStringLiteral("F"));
    // Lower-case "nuo" matches NUOTO LIBERO and not NUOVA PISCINA, the first matching club in grid
    // order. The record, the club box and the counter all follow the matched row.
    typeInto(w().txtCercaSoc, QStringLiteral("nuo"));
    EXPECT_EQ(w().rsIscrizioniStaf().text(QStringLiteral("CodSoc")), QStringLiteral("000045"));
    EXPECT_EQ(w().grdRisultatiStaf->currentIndex().row(), 1);
    EXPECT_EQ(w().cboSocietaStaf->currentText(), QStringLiteral("NUOTO LIBERO"));
    EXPECT_EQ(panel(1), QStringLiteral("Iscrizione 2 di 3"));
    // No club begins with the text: back to the first team.
    typeInto(w().txtCercaSoc, QStringLiteral("x"));
    EXPECT_EQ(w().grdRisultatiStaf->currentIndex().row(), 0);
    // The search matches by the one form of a text: "NUO" with an invisible character in it.
    w().txtCercaSoc->setText(QStringLiteral("NU\u200BO"));
    EXPECT_EQ(w().grdRisultatiStaf->currentIndex().row(), 1);
    // The box keeps the text as it was set; only the match ignores the invisible character.
    EXPECT_EQ(w().txtCercaSoc->text(), QStringLiteral("NU\u200BO"));
    typeInto(w().txtCercaSoc, QStringLiteral("x"));
    EXPECT_EQ(w().grdRisultatiStaf->currentIndex().row(), 0);
    w().txtCercaSoc->setText(QStringLiteral("NUO"));

    // Return on the matched team opens it for editing and puts the focus on its time.
    press(Qt::Key_Return);
    EXPECT_EQ(w().statoEdit(), QStringLiteral("EDIT"));
    EXPECT_EQ(w().txtTempoStaf->text(), QString()) << "the no-time text is emptied";
    EXPECT_EQ(QApplication::focusWidget(), w().txtTempoStaf);
    // While editing, the find-athlete button is enabled and the browse tab is disabled.
    EXPECT_TRUE(w().cmdTrovaAtletaStaf->isEnabled());
    EXPECT_FALSE(w().tabIscrizioni->isTabEnabled(0));
}

TEST_F(RelayResults, GridTakesTimesAndNumericPointsOnly)
{
    teams();
    // Every entry starts with 5 points, the value a refused points edit must leave.
    db().execute(QStringLiteral("UPDATE Iscrizioni SET Punteggio = 5"));
    openRelays();
    chooseRelay(QStringLiteral("MI4X100"), QStringLiteral("F"));
    QTableView* g = w().grdRisultatiStaf;
    // The first key opens the cell editor and takes the focus, so each later key goes to the
    // editor through focusWidget.
    const auto typeInCell = [g](int row, int col, const QString& keys) {
        g->setFocus();
        g->setCurrentIndex(g->model()->index(row, col));
        for (QChar ch : keys)
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
    };
    // Reads one column of the given club's no-category MI4X100 F team. read returns rows as
    // strings; value(0) is the first row, or empty when no row matches.
    const auto stored = [](const char* club, const char* column) {
        return read(QStringLiteral("SELECT ") + QString::fromLatin1(column) +
                        QStringLiteral(" FROM Iscrizioni WHERE CodSoc = ? AND Gara = 'MI4X100' AND SessoGara = 'F'"
                                       " AND CategoriaGara = ''"),
                    {QString::fromLatin1(club)})
            .value(0);
    };
    // Row 0 is AQUA TEAM (000012). Its typed digits "4122" are stored as 00.41.22 when Tab leaves
    // the cell, and Tab moves to row 1.
    typeInCell(0, kTempo, QStringLiteral("4122"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(stored("000012", "TempoConseguito"), QStringLiteral("00.41.22"));
    EXPECT_EQ(g->currentIndex().row(), 1);
    // A cell emptied before Tab holds no time.
    db().execute(QStringLiteral("UPDATE Iscrizioni SET TempoConseguito = '01.00.00' WHERE CodSoc = '000045'"));
    w().grdRisultatiStaf_HeaderClick(4); // read again in the same order
    // Row 1 is NUOTO LIBERO: "1" typed, then erased with Backspace, leaves an empty cell before
    // Tab.
    typeInCell(1, kTempo, QStringLiteral("1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(stored("000045", "TempoConseguito"), QStringLiteral("99.99.99"));

    // Points: text that is no points keeps the old value with a beep, never the digits it holds; a
    // number is stored.
    int beeps = dlg.beeps();
    // Row 2 is NUOVA PISCINA (000030). "a7" is refused as a whole, not read as 7: the old 5 stays
    // and one beep sounds.
    typeInCell(2, kPunti, QStringLiteral("a7"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Each points edit moves the current cell to row 0 before the stored value is read back.
    g->setCurrentIndex(g->model()->index(0, kPunti));
    EXPECT_EQ(stored("000030", "Punteggio"), QStringLiteral("5"));
    EXPECT_EQ(dlg.beeps(), beeps + 1);
    typeInCell(2, kPunti, QStringLiteral("7"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    g->setCurrentIndex(g->model()->index(0, kPunti));
    EXPECT_EQ(stored("000030", "Punteggio"), QStringLiteral("7"));
    beeps = dlg.beeps();
    // "1.2.3" is refused too. The beep count is only required to rise, not to rise by exactly one.
    typeInCell(2, kPunti, QStringLiteral("1.2.3"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    g->setCurrentIndex(g->model()->index(0, kPunti));
    EXPECT_EQ(stored("000030", "Punteggio"), QStringLiteral("7"));
    EXPECT_GT(dlg.beeps(), beeps);
    // Pasted as well as typed: points as the points table takes them, 0 or more and finite.
    for (const char* pasted : {"-5", "1e3", "inf", "nan", ""}) {
        SCOPED_TRACE(pasted);
        beeps = dlg.beeps();
        g->setFocus();
        g->setCurrentIndex(g->model()->index(2, kPunti));
        g->edit(g->currentIndex());
        auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(e, nullptr);
        e->selectAll();
        QApplication::clipboard()->setText(QString::fromLatin1(pasted));
        // An empty string has a null first character, so that case deletes the selection instead
        // of pasting.
        if (*pasted)
            QTest::keyClick(e, Qt::Key_Insert, Qt::ShiftModifier);
        else
            e->del();
        QTest::keyClick(e, Qt::Key_Return);
        g->setCurrentIndex(g->model()->index(0, kPunti));
        EXPECT_EQ(stored("000030", "Punteggio"), QStringLiteral("7"));
        EXPECT_EQ(dlg.beeps(), beeps + 1);
    }
    // A comma is taken as the decimal separator: "1,5" is stored as 1.5.
    typeInCell(2, kPunti, QStringLiteral("1,5"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    g->setCurrentIndex(g->model()->index(0, kPunti));
    EXPECT_EQ(stored("000030", "Punteggio"), QStringLiteral("1.5"));
    // A locked column takes nothing: a letter beeps, no search moves the row.
    beeps = dlg.beeps();
    // Column 1 shows the club name and is locked: typing "n" beeps, leaves the row where it is and
    // changes no stored value.
    typeInCell(0, 1, QStringLiteral("n"));
    EXPECT_EQ(dlg.beeps(), beeps + 1);
    EXPECT_EQ(g->currentIndex().row(), 0);
    EXPECT_EQ(stored("000012", "ProgrStaf"), QStringLiteral("1"));
}

TEST_F(RelayResults, NewTeamIsSavedWithDefaultsAndTheWindowStaysNew)
{
    addClub(QStringLiteral("000045"), QStringLiteral("NUOTO LIBERO"));
    // With the first name, the full name runs past 45 characters, the length Staff1 is cut to on
    // save.
    const QString longSurname = QStringLiteral("DELLA ROCCA DI SAN GIOVANNI MARIA");
    addAthlete(QStringLiteral("000101"), longSurname, QStringLiteral("Francesca Paola"), QStringLiteral("F"), 2009,
               QStringLiteral("000045"), QString());
    addAthlete(QStringLiteral("000102"), QStringLiteral("BIANCHI"), QStringLiteral("Eva"), QStringLiteral("F"), 2009,
               QStringLiteral("000045"), QString());
    openRelays();
    chooseRelay(QStringLiteral("MI4X100"), QStringLiteral("F"));
    w().cmdNuovo->click();
    // "45" alone does not find club 000045: the club box stays empty until the full code is typed.
    typeInto(w().cboCodSocStaf, QStringLiteral("45"));
    w().cboSocietaStaf->setFocus();
    EXPECT_EQ(w().cboSocietaStaf->currentText(), QString());
    w().cboCodSocStaf->setEditText(QString());
    typeInto(w().cboCodSocStaf, QStringLiteral("000045"));
    w().cboSocietaStaf->setFocus();
    EXPECT_EQ(w().cboSocietaStaf->currentText(), QStringLiteral("NUOTO LIBERO"));
    // Once the club is set, its two athletes fill the code list of leg 1.
    EXPECT_EQ(w().cboCodAtlStaf->count(), 2);

    // Leg 1's button walks all four legs; Annulla on leg 2 keeps its code.
    w().cboCodAtlStaf1->setEditText(QStringLiteral("000102"));
    int shown = 0;
    // The four callbacks run in turn, one for each leg's selection window: leg 1 picks row 1, legs
    // 2 to 4 cancel.
    dlg.onModal([&](QWidget* win) {
        ++shown;
        static_cast<frmSelezionaAtleta&>(*win).grdSelezionaAtleta_DblClick(1); // DELLA ROCCA (BIANCHI first)
    });
    dlg.onModal([&](QWidget* win) {
        ++shown;
        static_cast<frmSelezionaAtleta&>(*win).cmdAnnulla_Click();
    });
    for (int i = 0; i < 2; ++i)
        dlg.onModal([&](QWidget* win) {
            ++shown;
            static_cast<frmSelezionaAtleta&>(*win).cmdAnnulla_Click();
        });
    w().cmdTrovaAtletaStaf->click();
    EXPECT_EQ(shown, 4);
    // The selection window records "Risultati" as its caller.
    EXPECT_EQ(selChiamante.toText(), QStringLiteral("Risultati"));
    EXPECT_EQ(w().cboCodAtlStaf->currentText(), QStringLiteral("000101"));
    EXPECT_EQ(w().cboCodAtlStaf1->currentText(), QStringLiteral("000102"));
    // The field shows the full name; only the saved Staff1 is cut.
    EXPECT_EQ(w().txtCognomeNomeStaf->text(), longSurname + QStringLiteral(" Francesca Paola"));
    EXPECT_TRUE(w().txtCognomeNomeStaf->isReadOnly());

    // The save writes: empty category, 99.99.99 as both achieved and entry time, "  ----  " as the
    // form time, batteria and corsia 0, Staff1 cut to 45 characters, and Staff2 as surname and
    // name.
    w().cmdSalva->click();
    const QStringList cols{"FlagStaffetta",
                           "CodSoc",
                           "Gara",
                           "SessoGara",
                           "CategoriaGara",
                           "TempoConseguito",
                           "TempoIscrizione",
                           "TempoIscrizioneForm",
                           "Batteria",
                           "Corsia",
                           "CodAtl",
                           "CodAtl1",
                           "Staff1",
                           "Staff2",
                           "Passaggio1",
                           "Note",
                           "temposqual"};
    // Columns are joined with "|" per row, the same separator the expected string uses.
    const QStringList saved =
        read(QStringLiteral("SELECT ") + cols.join(u',') + QStringLiteral(" FROM Iscrizioni ORDER BY ID"));
    ASSERT_EQ(saved.size(), 1);
    const QString staff1 = (longSurname + QStringLiteral(" Francesca Paola")).left(45);
    EXPECT_EQ(saved[0], QStringLiteral("S|000045|MI4X100|F||99.99.99|99.99.99|  ----  |0|0|000101|000102|") + staff1 +
                            QStringLiteral("|BIANCHI Eva|||"));
    EXPECT_EQ(staff1.size(), 45);
    // After a save in NUOVO, the window stays in NUOVO, clears the club and leg fields and returns
    // the focus to the club code for the next team.
    EXPECT_EQ(w().statoEdit(), QStringLiteral("NUOVO"));
    EXPECT_EQ(w().cboCodSocStaf->currentText(), QString());
    EXPECT_EQ(w().cboCodAtlStaf->currentText(), QString());
    EXPECT_EQ(w().txtCognomeNomeStaf->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), w().cboCodSocStaf);
    EXPECT_TRUE(w().cmdFineInserimento->isVisible());
    EXPECT_EQ(w().rsIscrizioniStaf().recordCount(), 1);

    // The same team saved again is a second row; Fine Inserimento returns to browsing.
    typeInto(w().cboCodSocStaf, QStringLiteral("000045"));
    w().cboSocietaStaf->setFocus();
    press(Qt::Key_PageDown);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Iscrizioni WHERE CodSoc = '000045'")), 2);
    press(Qt::Key_Escape);
    EXPECT_EQ(w().statoEdit(), QStringLiteral("LEGGO"));
    EXPECT_EQ(w().grdRisultatiStaf->model()->rowCount(), 2);
}

TEST_F(RelayResults, ChangeStoresTheSplitTypedLastAndKeepsTheOtherColumns)
{
    addClub(QStringLiteral("000045"), QStringLiteral("NUOTO LIBERO"));
    // Punteggio, Concentramento and the others are columns no box edits. The save must carry them
    // through unchanged, including Passaggio8's 00.99.99.
    addTeam(QStringLiteral("SL4X100"), QStringLiteral("M"), QStringLiteral("000045"),
            {{"TempoConseguito", "99.99.99"},
             {"Passaggio1", "00.30.00"},
             {"Passaggio8", "00.99.99"},
             {"Punteggio", 12},
             {"Concentramento", "NORD"},
             {"ProgrStaf", "55"},
             {"Batteria", 30},
             {"Corsia", 4}});
    openRelays();
    chooseRelay(QStringLiteral("SL4X100"), QStringLiteral("M"));
    EXPECT_EQ(w().txtPassaggioStaf[1]->text(), QStringLiteral("00.30.00"));
    EXPECT_EQ(w().cboProgrStaf->currentText(), QStringLiteral("55"));
    EXPECT_EQ(w().cboBatteriaStaf->currentText(), QStringLiteral("30"));
    w().cmdModifica->click();
    EXPECT_EQ(QApplication::focusWidget(), w().cboCodSocStaf);
    // SL4X100's box 13 is saved in Passaggio7, while box 1 shows Passaggio1, so box numbers and
    // Passaggio columns do not match one to one.
    typeInto(w().txtPassaggioStaf[13], QStringLiteral("3125"));
    press(Qt::Key_PageDown);
    EXPECT_EQ(w().statoEdit(), QStringLiteral("LEGGO"));
    EXPECT_EQ(read(QStringLiteral("SELECT Passaggio1, Passaggio7, Passaggio8, Punteggio, Concentramento, ProgrStaf, "
                                  "Batteria, Corsia, TempoConseguito FROM Iscrizioni")),
              QStringList{QStringLiteral("00.30.00|00.31.25|00.99.99|12|NORD|55|30|4|99.99.99")});
    // While browsing, the time box shows 99.99.99 as stored and is disabled; only edit mode shows
    // it empty.
    EXPECT_EQ(w().txtTempoStaf->text(), QStringLiteral("99.99.99"));
    EXPECT_FALSE(w().txtTempoStaf->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), w().txtCercaSoc);
    // "Annulla" after "Modifica" leaves it where a save does, never on a delete button.
    QTest::mouseClick(w().cmdModifica, Qt::LeftButton);
    QTest::mouseClick(w().cmdAnnulla, Qt::LeftButton);
    EXPECT_EQ(w().statoEdit(), QStringLiteral("LEGGO"));
    EXPECT_EQ(QApplication::focusWidget(), w().txtCercaSoc);
}

TEST_F(RelayResults, SaveWithoutClubSaysInserireSocietaAndWritesNothing)
{
    openRelays();
    // An event and sex with no teams, so nothing exists before the save.
    chooseRelay(QStringLiteral("SL4X50"), QStringLiteral("M"));
    w().cmdNuovo->click();
    // "1234" is completed to 12.34.00 when the save button takes the focus.
    typeInto(w().txtTempoStaf, QStringLiteral("1234"));
    const int beeps = dlg.beeps();
    w().cmdSalva->click();
    // A save without a club writes nothing. It shows the message in panel 2, beeps once, paints
    // the club code red, puts the focus there and stays in NUOVO.
    EXPECT_EQ(panel(2), QStringLiteral("Inserire società"));
    EXPECT_EQ(dlg.beeps(), beeps + 1);
    EXPECT_EQ(QApplication::focusWidget(), w().cboCodSocStaf);
    EXPECT_EQ(FieldColours::colourOf(w().cboCodSocStaf), FieldColours::kRed);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Iscrizioni")), 0);
    EXPECT_EQ(w().statoEdit(), QStringLiteral("NUOVO"));
    EXPECT_EQ(w().txtTempoStaf->text(), QStringLiteral("12.34.00")) << "completed when left";
    // Leaving the red box gives the editable colour; coming back, the focus colour covers the red.
    w().txtTempoIscrizioneStaf->setFocus();
    EXPECT_EQ(FieldColours::colourOf(w().cboCodSocStaf), 0xC0FFFF);
    EXPECT_EQ(FieldColours::colourOf(w().txtTempoIscrizioneStaf), 0xFFFF);
    // The box is painted red again before it is refocused, so the next check shows the focus
    // colour replacing red, not red already gone.
    w().colori().paintRed(w().cboCodSocStaf);
    w().cboCodSocStaf->setFocus();
    EXPECT_EQ(FieldColours::colourOf(w().cboCodSocStaf), 0xFFFF);
    // Annulla clears the message, and a locked club box is white again.
    w().cmdAnnulla->click();
    EXPECT_EQ(panel(2), QString());
    EXPECT_EQ(FieldColours::colourOf(w().cboCodSocStaf), FieldColours::kWhite);
}

TEST_F(RelayResults, SaveFailureSaysWhyAndKeepsTheTeamOpen)
{
    addClub(QStringLiteral("000045"), QStringLiteral("NUOTO LIBERO"));
    openRelays();
    chooseRelay(QStringLiteral("SL4X50"), QStringLiteral("M"));
    // A temporary trigger aborts every insert with the text "disco pieno", so the save fails
    // inside the database.
    ASSERT_TRUE(db().executeScript(QStringLiteral(
        "CREATE TEMP TRIGGER stop BEFORE INSERT ON Iscrizioni BEGIN SELECT RAISE(ABORT, 'disco pieno'); END")));
    w().cmdNuovo->click();
    typeInto(w().cboCodSocStaf, QStringLiteral("000045"));
    typeInto(w().txtTempoStaf, QStringLiteral("5012"));
    w().cmdSalva->click();
    // The message joins a fixed prefix with the database's error text.
    EXPECT_EQ(dlg.messageTexts(), QStringList{QStringLiteral("Impossibile salvare i dati: disco pieno")});
    // The failed save keeps the window in NUOVO with the club and the completed time still in
    // their boxes.
    EXPECT_EQ(w().statoEdit(), QStringLiteral("NUOVO"));
    EXPECT_EQ(w().cboSocietaStaf->currentText(), QStringLiteral("NUOTO LIBERO"));
    EXPECT_EQ(w().txtTempoStaf->text(), QStringLiteral("00.50.12"));
}

TEST_F(RelayResults, MainRegistryPickAddsOnlyAnAthleteTheMeetLacksWithHisOwnSex)
{
    // The main registry holds VERDI, who is not in the meet, and ALTRO, who is already in the meet
    // under club 000099.
    ASSERT_NO_FATAL_FAILURE(ts.makeMainRegistry(QStringLiteral("Anagrafe.mdb"),
                                                QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, "
                                                               "Anno, CodSoc) VALUES "
                                                               "('0700001', 'VERDI', 'Gino', 'F', 2008, '000045'), "
                                                               "('0000009', 'ALTRO', 'Bo', 'M', 2009, '000045')")));
    addClub(QStringLiteral("000045"), QStringLiteral("NUOTO LIBERO"));
    addAthlete(QStringLiteral("0000009"), QStringLiteral("ALTRO"), QStringLiteral("Bo"), QStringLiteral("M"), 2009,
               QStringLiteral("000099"), QString());
    openRelays();
    // X events take athletes of either sex.
    chooseRelay(QStringLiteral("MI4X50"), QStringLiteral("X"));
    w().cmdNuovo->click();
    typeInto(w().cboCodSocStaf, QStringLiteral("000045"));
    w().cboSocietaStaf->setFocus();
    // Two callbacks for the leg 3 button: it walks legs 3 and 4, and each window switches to the
    // main registry before the double-click.
    dlg.onModal([](QWidget* win) {
        auto& p = static_cast<frmSelezionaAtleta&>(*win);
        p.optAnagrafePrincipale->click();
        p.grdSelezionaAtleta_DblClick(1); // VERDI
    });
    dlg.onModal([](QWidget* win) {
        auto& p = static_cast<frmSelezionaAtleta&>(*win);
        p.optAnagrafePrincipale->click();
        p.grdSelezionaAtleta_DblClick(0); // ALTRO, in the meet under another club
    });
    w().cmdTrovaAtletaStaf2->click();
    EXPECT_EQ(w().cboCodAtlStaf2->currentText(), QStringLiteral("0700001"));
    EXPECT_EQ(w().cboCodAtlStaf3->currentText(), QStringLiteral("0000009"));
    // ALTRO stays a single row with his meet club 000099. VERDI is added with his registry sex F
    // and club 000045.
    EXPECT_EQ(read(QStringLiteral("SELECT CodAtl, Sesso, CodSoc FROM Atleti ORDER BY ID")),
              (QStringList{"0000009|M|000099", "0700001|F|000045"}));
    EXPECT_EQ(w().txtCognomeNomeStaf2->text(), QStringLiteral("VERDI Gino"));
}

TEST_F(RelayResults, CancellaShowsThePreviousTeam)
{
    teams();
    openRelays();
    chooseRelay(QStringLiteral("MI4X100"), QStringLiteral("F"));
    w().grdRisultatiStaf->setFocus();
    // Row 2 is NUOVA PISCINA, the last team.
    w().grdRisultatiStaf->setCurrentIndex(w().grdRisultatiStaf->model()->index(2, 1));
    EXPECT_EQ(w().cboSocietaStaf->currentText(), QStringLiteral("NUOVA PISCINA"));
    // Queues Yes for the delete confirmation.
    dlg.answer(Answer::Yes);
    w().cmdCancella->click();
    // After the delete, the grid shows the previous team, NUOTO LIBERO, in row 1, and the counter
    // shows 2 of 2. Four of the five entries remain.
    EXPECT_EQ(gridColumn(1), (QStringList{"AQUA TEAM", "NUOTO LIBERO"}));
    EXPECT_EQ(w().cboSocietaStaf->currentText(), QStringLiteral("NUOTO LIBERO"));
    EXPECT_EQ(w().cboCodSocStaf->currentText(), QStringLiteral("000045"));
    EXPECT_EQ(panel(1), QStringLiteral("Iscrizione 2 di 2"));
    EXPECT_EQ(w().grdRisultatiStaf->currentIndex().row(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Iscrizioni")), 4);
}

TEST_F(RelayResults, ProgrammePresetTurnsToTheRelayTabAndLeavesTheLevel)
{
    teams();
    // One programme row for the MI4X100 F Ragazzi event.
    db().execute(QStringLiteral("INSERT INTO Programma (ProgressivoGara, Gara, SessoGara, CategoriaGara, AnnoGara, "
                                "LivelloGara, TipoGara) VALUES (1, 'MI4X100', 'F', 'Ragazzi', '', 'Finali', 'F ')"));
    openRelays();
    // The level and the first tab are set beforehand, so the preset can be seen both to switch
    // tabs and to keep the level.
    w().cboLivelloGaraStaf->setCurrentIndex(w().cboLivelloGaraStaf->findText(QStringLiteral("Eliminatorie")));
    w().tabIscrizioni->setCurrentIndex(0);
    frmProgrammaGare::mostra();
    frmProgrammaGare& p = frmProgrammaGare::instance();
    // The preset is made by double-clicking a cell of the programme grid.
    p.grdProgramma->setCurrentIndex(p.grdProgramma->model()->index(0, 5));
    p.grdProgramma_DblClick();
    EXPECT_EQ(w().tabIscrizioni->currentIndex(), 1);
    EXPECT_EQ(w().cboGaraStaf->currentText(), QStringLiteral("MI4X100"));
    EXPECT_EQ(w().cboSessoStaf->currentText(), QStringLiteral("F"));
    EXPECT_EQ(w().cboCategoriaGaraStaf->currentText(), QStringLiteral("Ragazzi"));
    EXPECT_EQ(w().cboLivelloGaraStaf->currentText(), QStringLiteral("Eliminatorie"));
    // With the level still at Eliminatorie, no team matches. Index 0 of the level box then lists
    // the one Ragazzi team.
    EXPECT_EQ(w().grdRisultatiStaf->model()->rowCount(), 0);
    w().cboLivelloGaraStaf->setCurrentIndex(0);
    EXPECT_EQ(gridColumn(5), QStringList{QStringLiteral("Ragazzi")});
    // Closes the programme window that mostra opened as a child of the main window.
    frmMain::instance().closeChild(&p);
}

// A team's leg names are not lost to a lookup that finds nothing: legs whose swimmers are not
// athletes of the club, and a team whose codes the time move cleared, keep their four names
// through Modifica and Salva (a long imported name whole); a leg code the operator changes takes
// the name of the club's athlete, or none.
TEST_F(RelayResults, AChangedTeamKeepsTheLegNamesNoAthleteGives)
{
    // 000101 and 000105 belong to the club, and 000102 to another club. 000103 and 000104 are no
    // athlete at all.
    addClub(QStringLiteral("000045"), QStringLiteral("NUOTO LIBERO"));
    addAthlete(QStringLiteral("000101"), QStringLiteral("ROSSI"), QStringLiteral("Eva"), QStringLiteral("F"), 2009,
               QStringLiteral("000045"), QString());
    addAthlete(QStringLiteral("000102"), QStringLiteral("VERDI"), QStringLiteral("Lia"), QStringLiteral("F"), 2009,
               QStringLiteral("000099"), QString()); // registered under another club
    addAthlete(QStringLiteral("000105"), QStringLiteral("NERI"), QStringLiteral("Ada"), QStringLiteral("F"), 2009,
               QStringLiteral("000045"), QString());
    // 49 characters, more than the 45 a new team's Staff1 is cut to; here it must survive whole.
    const QString imported = QStringLiteral("DELLA ROCCA DI SAN GIOVANNI MARIA Francesca Paola");
    ASSERT_EQ(imported.size(), 49);
    const QStringList names{QStringLiteral("ROSSI Eva"), QStringLiteral("VERDI Lia"), imported,
                            QStringLiteral("GIALLI Ida")};
    const qint64 team = addTeam(QStringLiteral("SL4X100"), QStringLiteral("F"), QStringLiteral("000045"),
                                {{"ProgrStaf", "1"},
                                 {"CodAtl", "000101"},
                                 {"CodAtl1", "000102"},
                                 {"CodAtl2", "000103"},
                                 {"CodAtl3", "000104"},
                                 {"Staff1", names[0]},
                                 {"Staff2", names[1]},
                                 {"Staff3", names[2]},
                                 {"Staff4", names[3]},
                                 {"TempoConseguito", "99.99.99"}});
    // As the results management's time move leaves a team: no codes, the names kept.
    const qint64 moved = addTeam(QStringLiteral("SL4X100"), QStringLiteral("F"), QStringLiteral("000045"),
                                 {{"ProgrStaf", "2"},
                                  {"CodAtl", ""},
                                  {"CodAtl1", ""},
                                  {"CodAtl2", ""},
                                  {"CodAtl3", ""},
                                  {"Staff1", "BIANCHI Eva"},
                                  {"Staff2", "NERI Ada"},
                                  {"Staff3", "GALLI Pia"},
                                  {"Staff4", "MORO Ida"},
                                  {"TempoIscrizione", "04.10.00"}});
    // Reads the four stored leg names of one entry, split on "|".
    const auto staff = [](qint64 id) {
        return read(QStringLiteral("SELECT Staff1, Staff2, Staff3, Staff4 FROM Iscrizioni WHERE ID = ?"), {id})
            .value(0)
            .split(u'|');
    };
    const auto shown = [] {
        return QStringList{w().txtCognomeNomeStaf->text(), w().txtCognomeNomeStaf1->text(),
                           w().txtCognomeNomeStaf2->text(), w().txtCognomeNomeStaf3->text()};
    };
    // Read before the window opens, so the comparison is with the names as stored.
    const QStringList movedNames = staff(moved);
    openRelays();
    // The window keeps the event boxes of its last use: the whole key is chosen.
    for (QComboBox* box : {w().cboCategoriaGaraStaf, w().cboAnnoGaraStaf, w().cboLivelloGaraStaf})
        box->setCurrentIndex(box->findText(QString()));
    // Choosing another event first makes the SL4X100 choice a real change: setCurrentIndex to the
    // index already current emits no change signal.
    chooseRelay(QStringLiteral("MI4X100"), QStringLiteral("M"));
    chooseRelay(QStringLiteral("SL4X100"), QStringLiteral("F"));
    ASSERT_EQ(w().grdRisultatiStaf->model()->rowCount(), 2);
    // For each team, Modifica then Salva with nothing typed must leave its four names as they
    // were.
    for (int row : {0, 1}) {
        const qint64 id = row == 0 ? team : moved;
        const QStringList expected = row == 0 ? names : movedNames;
        w().grdRisultatiStaf->setCurrentIndex(w().grdRisultatiStaf->model()->index(row, 1));
        EXPECT_EQ(w().rsIscrizioniStaf().value(QStringLiteral("ID")).toLongLong(), id);
        EXPECT_EQ(shown(), expected) << "shown as stored";
        w().cmdModifica->click();
        w().cmdSalva->click();
        EXPECT_EQ(w().statoEdit(), QStringLiteral("LEGGO"));
        EXPECT_EQ(staff(id), expected) << row;
    }

    // The operator's new codes: a club athlete gives his name, a swimmer of another club none
    // (typed short, stored as the meet holds him); a code of nobody is refused and stores nothing.
    w().grdRisultatiStaf->setCurrentIndex(w().grdRisultatiStaf->model()->index(0, 1));
    w().cmdModifica->click();
    // Clears the leg code, types the new one, then moves the focus to the time box so the leg box
    // is left.
    const auto typeLeg = [this](QComboBox* box, const QString& code) {
        box->setFocus();
        box->setEditText(QString());
        type(code);
        w().txtTempoStaf->setFocus();
    };
    typeLeg(w().cboCodAtlStaf1, QStringLiteral("000105"));
    typeLeg(w().cboCodAtlStaf3, QStringLiteral("000999"));
    // 000105 gives NERI Ada. 000999 finds nobody, so leg 4's name is emptied and panel 2 names
    // Frazione 4.
    EXPECT_EQ(shown(), (QStringList{names[0], QStringLiteral("NERI Ada"), names[2], QString()}));
    EXPECT_TRUE(w().sbStato->panel(2).contains(QStringLiteral("Frazione 4")));
    // A snapshot of the whole row: the refused save must leave every column as it was.
    const QStringList before = read(QStringLiteral("SELECT * FROM Iscrizioni WHERE ID = ?"), {team});
    w().cmdSalva->click();
    EXPECT_EQ(read(QStringLiteral("SELECT * FROM Iscrizioni WHERE ID = ?"), {team}), before);
    // "102" is stored as 000102, a swimmer of another club, so leg 4 keeps an empty name.
    typeLeg(w().cboCodAtlStaf3, QStringLiteral("102"));
    w().cmdSalva->click();
    EXPECT_EQ(staff(team), (QStringList{names[0], QStringLiteral("NERI Ada"), names[2], QString()}));
    EXPECT_EQ(read(QStringLiteral("SELECT CodAtl1, CodAtl3 FROM Iscrizioni WHERE ID = ?"), {team}),
              QStringList{QStringLiteral("000105|000102")});
}

// The relay event changed while another program holds the meet, which lets go at the box: the
// grid is unread and the buttons are those of an empty list. The operator's first click on the
// grid reads it, and the window is as choosing the event on a free meet leaves it: the buttons
// the teams allow, the first team in the fields and its place in the counter.
TEST_F(RelayResults, AListReadAtTheFirstTouchShowsTheButtonsAndTheTeamItsRowsAllow)
{
    teams();
    openRelays();
    chooseRelay(QStringLiteral("MI4X100"), QStringLiteral("M"));
    // The male event has one team and, with it, the browse buttons.
    ASSERT_EQ(gridColumn(0).size(), 1);
    const QStringList browse = shownButtons();
    ASSERT_TRUE(browse.contains(QStringLiteral("cmdModifica")));
    // The sex change runs while another program holds the meet. The only dialog expected is the
    // one readRefused gives for the meet path.
    EXPECT_EQ(HeldMeet::letGoAtFirstBox(
                  meetPath, dlg,
                  [this] { w().cboSessoStaf->setCurrentIndex(w().cboSessoStaf->findText(QStringLiteral("F"))); }),
              QStringList{HeldMeet::readRefused(meetPath)});
    // The grid is marked unread, and only Nuovo and Esci are shown, as for an empty list.
    EXPECT_TRUE(ListRead::shownUnread(w().grdRisultatiStaf));
    EXPECT_EQ(shownButtons(), (QStringList{QStringLiteral("cmdNuovo"), QStringLiteral("cmdEsci")}));

    dlg.clear();
    ReadCheck::newAction();
    // A click on the grid reads the list with no message. The buttons, the counter and the first
    // team then match a free meet.
    QTest::mouseClick(w().grdRisultatiStaf->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(dlg.messageTexts(), QStringList());
    EXPECT_FALSE(ListRead::shownUnread(w().grdRisultatiStaf));
    EXPECT_EQ(gridColumn(0).size(), 3);
    EXPECT_EQ(shownButtons(), browse);
    EXPECT_EQ(panel(1), QStringLiteral("Iscrizione 1 di 3"));
    EXPECT_EQ(w().cboSocietaStaf->currentText(), QStringLiteral("AQUA TEAM"));
}
