/*
 * Drives the entries-transfer window through its widgets, as an operator would, against two meet
 * databases from the fixture: gara1(), the open meet, and gara2(), the other meet. Each test
 * checks what the window shows and what ends up in each database. SetUp fills gara1 with three
 * clubs, two athletes of one club, four entries of that club spread over gatherings G1 and G2 (one
 * with a result time), one entry of a club that has no row, and a two-event programme. A test
 * opens the window through the main window's menu action and picks the other meet in the combo. It
 * then sets the action and the target, ticks clubs and presses the action button. Boxes are
 * answered and recorded through dlg, and logs are caught through expectLog into a LogSeen. Tests
 * that hold a file with HeldMeet or make it read-only compare checksums to show that neither file
 * was written.
 */
#include "TransferFixture.h"

#include "platform/StatusPanels.h"
#include "shell/Globals.h"
#include "shell/Startup.h"
#include "platform/ListRead.h"
#include "platform/ReadCheck.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"
#include "transfer/MeetTransfer.h"
#include "support/HeldMeet.h"
#include "transfer/frmGestioneIscrizioni.h"
#include "transfer/frmImportORVEX.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <functional>

using Dialogs::Answer;

namespace {

// Fixture that adds the shared gara1 rows and the small helpers that read and drive the window's
// lists, combos and buttons.
class TransferWindow : public TransferTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, so the meets that the rows below go into are ready.
        TransferTest::SetUp();
        // Only 000789 gets entries, so the entries list shows that club alone, while the clubs
        // target lists all three sorted by name.
        addClub(gara1(), QStringLiteral("000789"), QStringLiteral("NUOTO CLUB LATINA"));
        addClub(gara1(), QStringLiteral("000790"), QStringLiteral("AQUA TEAM"));
        addClub(gara1(), QStringLiteral("000791"), QStringLiteral("BLU SWIM"));
        addAthlete(gara1(), QStringLiteral("0012345"), QStringLiteral("ROSSI"), QStringLiteral("Mario"),
                   QStringLiteral("000789"));
        addAthlete(gara1(), QStringLiteral("0012346"), QStringLiteral("BIANCHI"), QStringLiteral("Luca"),
                   QStringLiteral("000789"));
        // ROSSI has SL100/G2 and DO50/G1, and BIANCHI has SL100/G2 with a result and RA50/G2. A
        // move filtered on G2 therefore takes ROSSI SL100 and BIANCHI RA50. It leaves ROSSI DO50
        // by its code and keeps BIANCHI SL100 here because of its result.
        for (const auto& [athlete, event, gathering, result] :
             {std::tuple{"0012345", "SL100", "G2", ""}, std::tuple{"0012345", "DO50", "G1", ""},
              std::tuple{"0012346", "SL100", "G2", "01.02.03"}, std::tuple{"0012346", "RA50", "G2", ""}})
            addEntry(gara1(), {{QStringLiteral("CodAtl"), QString::fromUtf8(athlete)},
                               {QStringLiteral("CodSoc"), QStringLiteral("000789")},
                               {QStringLiteral("FlagStaffetta"), QStringLiteral("A")},
                               {QStringLiteral("Gara"), QString::fromUtf8(event)},
                               {QStringLiteral("SessoGara"), QStringLiteral("M")},
                               {QStringLiteral("TempoIscrizione"), QStringLiteral("01.10.00")},
                               {QStringLiteral("Concentramento"), QString::fromUtf8(gathering)},
                               {QStringLiteral("TempoConseguito"), QString::fromUtf8(result)}});
        // An entry of a club missing from the clubs table gives no item.
        addEntry(gara1(), {{QStringLiteral("CodAtl"), QStringLiteral("0055555")},
                           {QStringLiteral("CodSoc"), QStringLiteral("000555")},
                           {QStringLiteral("FlagStaffetta"), QStringLiteral("A")},
                           {QStringLiteral("Gara"), QStringLiteral("SL50")},
                           {QStringLiteral("Concentramento"), QStringLiteral("G3")}});
        // The programme target lists these two events in this order, and the programme copy must
        // bring them into gara2.
        addProgramme(gara1(), 1, QStringLiteral("SL100"));
        addProgramme(gara1(), 2, QStringLiteral("DO50"));
    }

    // Opens the window the way the menu does and returns its single instance. After the window has
    // been unloaded, a call loads a fresh one.
    frmGestioneIscrizioni& open()
    {
        frmMain::instance().trigger(QStringLiteral("mnuGestIsc"));
        return frmGestioneIscrizioni::instance();
    }
    // The item must start with the head and then a space, so "QX-GARA2" cannot match a longer code
    // such as "QX-GARA20". If no item matches, the index is left as it was. Setting the index runs
    // the window's own handlers, just as a choice by hand would.
    void choose(frmGestioneIscrizioni& w, const QString& head)
    {
        for (int i = 0; i < w.cboManifestazione->count(); ++i)
            if (w.cboManifestazione->itemText(i).startsWith(head + u' '))
                w.cboManifestazione->setCurrentIndex(i);
    }
    QStringList items(QListWidget* l)
    {
        QStringList out;
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }
    QStringList comboItems(QComboBox* c)
    {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }
    // Each checked item adds one, because the comparison gives a bool that counts as 0 or 1.
    int ticked(QListWidget* l)
    {
        int n = 0;
        for (int i = 0; i < l->count(); ++i)
            n += l->item(i)->checkState() == Qt::Checked;
        return n;
    }
    // Ticks every item whose text starts with start; for example, "000789" ticks "000789 - NUOTO
    // CLUB LATINA". It never unticks an item.
    void tick(QListWidget* l, const QString& start)
    {
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->text().startsWith(start))
                l->item(i)->setCheckState(Qt::Checked);
    }
    // A real mouse click rather than a direct call, so a disabled button does nothing, as it would
    // for the operator.
    void press(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // The one box of a job refused because it would write the read-only file `path`.
    static QStringList refusedBox(const QString& path)
    {
        // The failure headline, a blank line, then readOnlyRefusal's own text for path.
        return {QStringLiteral("Trasferimento non riuscito: nessun dato è stato copiato.\r\n\r\n") +
                readOnlyRefusal(path)};
    }
};

} // namespace

TEST_F(TransferWindow, AFreshWindowListsOnlyTheOtherMeetAndWaitsForIt)
{
    frmGestioneIscrizioni& w = open();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Gestione Iscrizioni"));
    // The window lives in an MDI sub-window placed at a fixed spot.
    auto* sub = qobject_cast<QMdiSubWindow*>(w.parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->pos(), QPoint(47, 67));
    // The open meet's code and name are shown, and the code can't be edited.
    EXPECT_EQ(w.txtCodManif->text(), QStringLiteral("GARA1"));
    EXPECT_EQ(w.txtManifestazione->text(), QStringLiteral("Regionale invernale"));
    EXPECT_FALSE(w.txtCodManif->isEnabled());

    // The open meet and the 13-character head are left out.
    EXPECT_EQ(comboItems(w.cboManifestazione),
              QStringList{QStringLiteral("QX-GARA2    - Trofeo di primavera 12/04/26 LATINA")});
    // Nothing is chosen at first, so the action button stays disabled and the target list stays
    // hidden until a meet is picked.
    EXPECT_EQ(w.cboManifestazione->currentIndex(), -1);
    EXPECT_EQ(w.cboManifestazione->font().family(), QStringLiteral("Courier New"));
    // Every meet file found is held here, including the open one and the one whose head is too
    // long for the combo, but the list is not shown.
    EXPECT_EQ(items(w.fileManif), (QStringList{QStringLiteral("QX-ABCDEFGHIJ.mdb"), QStringLiteral("QX-GARA1.mdb"),
                                               QStringLiteral("QX-GARA2.mdb")}));
    EXPECT_FALSE(w.fileManif->isVisible());

    EXPECT_EQ(w.cboTipoAzione->currentText(), QStringLiteral("Copia"));
    EXPECT_EQ(w.cboTarget->currentText(), QStringLiteral("iscrizioni gara"));
    // Targets by index: 0 programme, 1 clubs, 2 athletes, 3 entries. The tests below pick targets
    // by these numbers. The athletes text ends with a space.
    EXPECT_EQ(comboItems(w.cboTarget), (QStringList{QStringLiteral("programma gare"), QStringLiteral("società"),
                                                    QStringLiteral("atleti "), QStringLiteral("iscrizioni gara")}));
    // The empty first item means no filter. G3 is listed although its only entry belongs to a club
    // with no row.
    EXPECT_EQ(comboItems(w.cboConcentramento),
              (QStringList{QString(), QStringLiteral("G1"), QStringLiteral("G2"), QStringLiteral("G3")}));
    EXPECT_TRUE(w.cboConcentramento->currentText().isEmpty());
    EXPECT_EQ(w.lblInput->text(), QStringLiteral("Iscrizioni gara delle società:"));
    // Only clubs that have entries and a row in the clubs table are listed, so 000555 is absent.
    EXPECT_EQ(items(w.listSocieta), QStringList{QStringLiteral("000789 - NUOTO CLUB LATINA")});
    EXPECT_FALSE(w.listSocieta->isEnabled());
    EXPECT_FALSE(w.listSocietaTarget->isVisible());
    EXPECT_TRUE(w.lblTarget->text().isEmpty());
    EXPECT_FALSE(w.cmdSalva->isEnabled());
    EXPECT_EQ(w.cmdSalva->text(), QStringLiteral("Salva"));
}

TEST_F(TransferWindow, TheActionButtonFollowsTheMeetTheActionAndTheTarget)
{
    frmGestioneIscrizioni& w = open();
    // Picking the other meet enables the button, the source list and the target list.
    choose(w, QStringLiteral("QX-GARA2"));
    EXPECT_TRUE(w.cmdSalva->isEnabled());
    EXPECT_EQ(w.cmdSalva->text(), QStringLiteral("Copia"));
    EXPECT_TRUE(w.listSocieta->isEnabled());
    EXPECT_TRUE(w.listSocietaTarget->isVisible());
    EXPECT_EQ(w.lblTarget->text(), QStringLiteral("Iscrizioni gara delle società:"));

    // Action index 0 is move ("Spostamento") and 1 is copy, and the button text follows the
    // action.
    w.cboTipoAzione->setCurrentIndex(0);
    EXPECT_EQ(w.cmdSalva->text(), QStringLiteral("Spostamento"));
    w.cboTipoAzione->setCurrentIndex(1);
    EXPECT_EQ(w.cmdSalva->text(), QStringLiteral("Copia"));

    // With move chosen first, switching to the programme target sets the action back to copy.
    w.cboTipoAzione->setCurrentIndex(0);
    w.cboTarget->setCurrentIndex(0);
    EXPECT_EQ(w.cboTipoAzione->currentText(), QStringLiteral("Copia"));
    EXPECT_EQ(w.lblInput->text(), QStringLiteral("Gare in programma:"));
    // The programme events are listed in order but can't be ticked: the programme goes across
    // whole.
    EXPECT_EQ(items(w.listSocieta), (QStringList{QStringLiteral("SL100"), QStringLiteral("DO50")}));
    EXPECT_FALSE(w.listSocieta->isEnabled());
    EXPECT_FALSE(w.chkSelezionaTutto->isVisibleTo(&w));

    // With the clubs target, picking move afterwards still leaves copy.
    w.cboTarget->setCurrentIndex(1);
    w.cboTipoAzione->setCurrentIndex(0);
    EXPECT_EQ(w.cboTipoAzione->currentText(), QStringLiteral("Copia"));
    EXPECT_EQ(w.cmdSalva->text(), QStringLiteral("Copia"));
    EXPECT_EQ(items(w.listSocieta),
              (QStringList{QStringLiteral("000790 - AQUA TEAM"), QStringLiteral("000791 - BLU SWIM"),
                           QStringLiteral("000789 - NUOTO CLUB LATINA")}));
    EXPECT_TRUE(w.chkSelezionaTutto->isVisibleTo(&w));

    // Added straight into gara2 after the window opened, so this row appears only if the target
    // list is read again when the target changes.
    addAthlete(gara2(), QStringLiteral("0000001"), QStringLiteral("VERDI"), QStringLiteral("Anna"),
               QStringLiteral("000111"));
    w.cboTarget->setCurrentIndex(2);
    EXPECT_EQ(w.lblTarget->text(), QStringLiteral("Atleti in anagrafe manifestazione:"));
    EXPECT_EQ(items(w.listSocietaTarget), QStringList{QStringLiteral("VERDI Anna")});
    EXPECT_FALSE(w.listSocietaTarget->isEnabled());
}

TEST_F(TransferWindow, SelezionaTuttoTicksAndUnticksEveryClub)
{
    frmGestioneIscrizioni& w = open();
    choose(w, QStringLiteral("QX-GARA2"));
    w.cboTarget->setCurrentIndex(1);
    // Clicks at the left end of the check box, mid-height, rather than at its centre; a second
    // click unticks all.
    QTest::mouseClick(w.chkSelezionaTutto, Qt::LeftButton, {}, QPoint(6, w.chkSelezionaTutto->height() / 2));
    EXPECT_EQ(ticked(w.listSocieta), 3);
    QTest::mouseClick(w.chkSelezionaTutto, Qt::LeftButton, {}, QPoint(6, w.chkSelezionaTutto->height() / 2));
    EXPECT_EQ(ticked(w.listSocieta), 0);
}

TEST_F(TransferWindow, CopyingAClubWithItsAthletesTwiceAddsNothingTheSecondTime)
{
    frmGestioneIscrizioni& w = open();
    choose(w, QStringLiteral("QX-GARA2"));
    // Target 2 copies each ticked club together with its athletes.
    w.cboTarget->setCurrentIndex(2);
    tick(w.listSocieta, QStringLiteral("000789"));
    LogSeen first;
    expectLog(&first);
    press(w.cmdSalva);
    ASSERT_TRUE(first.shown);
    EXPECT_EQ(first.caption, QStringLiteral("Iscrizioni inserite"));
    const QString rossi =
        MeetTransfer::campoAtleta(QStringLiteral("0012345"), QStringLiteral("ROSSI"), QStringLiteral("Mario"));
    const QString bianchi =
        MeetTransfer::campoAtleta(QStringLiteral("0012346"), QStringLiteral("BIANCHI"), QStringLiteral("Luca"));
    // One line for the club, one for each athlete, then an empty closing line.
    EXPECT_EQ(first.ok,
              (QStringList{QStringLiteral("Società    000789 NUOTO CLUB LATINA        inserita"),
                           rossi + QStringLiteral("  inserito"), bianchi + QStringLiteral("  inserito"), QString()}));
    EXPECT_EQ(first.ko, QStringList{QString()});
    // After the job: lists read again, nothing ticked, the status empty, the window usable.
    EXPECT_EQ(ticked(w.listSocieta), 0);
    EXPECT_FALSE(w.chkSelezionaTutto->isChecked());
    // The target list has been read again and shows both athletes sorted by surname.
    EXPECT_EQ(items(w.listSocietaTarget), (QStringList{QStringLiteral("BIANCHI Luca"), QStringLiteral("ROSSI Mario")}));
    EXPECT_TRUE(w.sbStato->panel(1).isEmpty());
    EXPECT_TRUE(w.sbStato->panel(2).isEmpty());
    EXPECT_TRUE(w.isEnabled());

    tick(w.listSocieta, QStringLiteral("000789"));
    LogSeen second;
    expectLog(&second);
    press(w.cmdSalva);
    EXPECT_EQ(second.ok, QStringList{QString()});
    // The second run finds the club and both athletes already there, so each one goes to the
    // refused side with "già presente".
    EXPECT_EQ(second.ko, (QStringList{QStringLiteral("Società    000789 NUOTO CLUB LATINA   ") + QString(10, u' ') +
                                          QStringLiteral("già presente "),
                                      rossi + QStringLiteral(" già presente"),
                                      bianchi + QStringLiteral(" già presente"), QString()}));
    // Counts prove that the second run wrote no duplicate rows.
    EXPECT_EQ(count(gara2(), QStringLiteral("SELECT count(*) FROM Societa")), 1);
    EXPECT_EQ(count(gara2(), QStringLiteral("SELECT count(*) FROM Atleti")), 2);
}

TEST_F(TransferWindow, MovingOneGatheringCodeLeavesTheRestAndTheResults)
{
    frmGestioneIscrizioni& w = open();
    choose(w, QStringLiteral("QX-GARA2"));
    // Move, with only G2 entries.
    w.cboTipoAzione->setCurrentIndex(0);
    w.cboConcentramento->setCurrentText(QStringLiteral("G2"));
    tick(w.listSocieta, QStringLiteral("000789"));
    LogSeen seen;
    expectLog(&seen);
    press(w.cmdSalva);
    ASSERT_TRUE(seen.shown);
    // What stays in gara1: DO50 of gathering G1, and BIANCHI's SL100, held back by its result.
    EXPECT_EQ(rows(gara1(), QStringLiteral("SELECT CodAtl, Gara FROM Iscrizioni WHERE CodSoc = '000789' ORDER BY ID")),
              (QStringList{QStringLiteral("0012345|DO50"), QStringLiteral("0012346|SL100")}));
    // All three G2 entries are in gara2, including the one with a result, which was written there
    // but not deleted here.
    EXPECT_EQ(rows(gara2(), QStringLiteral("SELECT CodAtl, Gara, Concentramento FROM Iscrizioni ORDER BY ID")),
              (QStringList{QStringLiteral("0012345|SL100|G2"), QStringLiteral("0012346|SL100|G2"),
                           QStringLiteral("0012346|RA50|G2")}));
    EXPECT_TRUE(seen.ko.contains(MeetTransfer::campoIscrizione(QStringLiteral("0012346"), QStringLiteral("SL100")) +
                                 QStringLiteral(" non spostata: ha un risultato")));
    EXPECT_EQ(seen.ok.mid(4).size(), 3);
    // The filter is empty again; G2 stays listed while one of its entries is still here.
    EXPECT_TRUE(w.cboConcentramento->currentText().isEmpty());
    EXPECT_EQ(comboItems(w.cboConcentramento),
              (QStringList{QString(), QStringLiteral("G1"), QStringLiteral("G2"), QStringLiteral("G3")}));
}

TEST_F(TransferWindow, TheProgrammeIsReplacedOnlyAfterOk)
{
    // gara2 has a programme of its own beforehand, and OK must replace it whole.
    addProgramme(gara2(), 1, QStringLiteral("MI400"));
    frmGestioneIscrizioni& w = open();
    choose(w, QStringLiteral("QX-GARA2"));
    w.cboTarget->setCurrentIndex(0);
    const QStringList before = rows(gara2(), QStringLiteral("SELECT * FROM Programma"));

    // Cancel: exactly one box is shown and gara2's programme stays row for row as before.
    dlg.answer(Answer::Cancel);
    press(w.cmdSalva);
    ASSERT_EQ(dlg.messages().size(), 1);
    // A copy: messages() gives a list of its own, gone at the end of this line.
    const Dialogs::Message q = dlg.messages().first();
    EXPECT_EQ(q.text, QStringLiteral("Copia programma gara. Il programma gara della manifestazione QX-GARA2 verrà "
                                     "sostituito"));
    EXPECT_EQ(q.buttons, Dialogs::Buttons::OKCancel);
    EXPECT_EQ(q.icon, Dialogs::Icon::None);
    EXPECT_EQ(q.defaultButton, 1);
    EXPECT_TRUE(q.title.isEmpty());
    EXPECT_EQ(rows(gara2(), QStringLiteral("SELECT * FROM Programma")), before);

    const QString columns = QStringLiteral(
        "SELECT ProgressivoGara, OraGara, DataGara, Gara, CodGaraKTL, SessoGara, CategoriaGara, AnnoGara, LivelloGara, "
        "TipoGara, DurataGara, NumeroIscrizioni FROM Programma ORDER BY ProgressivoGara");
    // Run twice to show that a second copy replaces the programme rather than adding to it: the
    // same two rows each time.
    for (int i = 0; i < 2; ++i) {
        dlg.answer(Answer::OK);
        press(w.cmdSalva);
        EXPECT_EQ(rows(gara2(), columns),
                  (QStringList{QStringLiteral("1|09.05|15/03/2026|SL100|01|M|Ragazzi|||E1|2|<null>"),
                               QStringLiteral("2|09.10|15/03/2026|DO50|01|M|Ragazzi|||E1|4|<null>")}));
    }
    // A programme copy shows no log.
    EXPECT_EQ(logsShown(), 0);
    // The target list was read again and now shows the copied programme.
    EXPECT_EQ(items(w.listSocietaTarget), (QStringList{QStringLiteral("SL100"), QStringLiteral("DO50")}));
}

TEST_F(TransferWindow, AFailedJobSaysSoAndShowsNoLog)
{
    // A SQLite trigger aborts any insert of an RA50 entry into gara2, so the job fails partway
    // through the club's entries.
    exec(gara2(), QStringLiteral("CREATE TRIGGER guasto BEFORE INSERT ON Iscrizioni WHEN NEW.Gara = 'RA50' "
                                 "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END"));
    frmGestioneIscrizioni& w = open();
    choose(w, QStringLiteral("QX-GARA2"));
    w.cboTipoAzione->setCurrentIndex(0);
    tick(w.listSocieta, QStringLiteral("000789"));
    const QStringList before = rows(gara1(), QStringLiteral("SELECT * FROM Iscrizioni ORDER BY ID"));
    press(w.cmdSalva);
    ASSERT_EQ(dlg.messages().size(), 1);
    EXPECT_TRUE(dlg.messages().first().text.startsWith(
        QStringLiteral("Trasferimento non riuscito: nessun dato è stato copiato.\r\n\r\n")));
    EXPECT_TRUE(dlg.messages().first().text.contains(QLatin1String("disco pieno")));
    EXPECT_EQ(logsShown(), 0);
    // Nothing of the failed job remains: gara1 is as before, and gara2 has neither the entries
    // written before RA50 nor the club.
    EXPECT_EQ(rows(gara1(), QStringLiteral("SELECT * FROM Iscrizioni ORDER BY ID")), before);
    EXPECT_EQ(count(gara2(), QStringLiteral("SELECT count(*) FROM Iscrizioni")), 0);
    EXPECT_EQ(count(gara2(), QStringLiteral("SELECT count(*) FROM Societa")), 0);
    // The window is usable again after the failure box.
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(TransferWindow, AChosenFileThatCannotBeOpenedIsNotChosen)
{
    frmGestioneIscrizioni& w = open();
    ASSERT_EQ(w.cboManifestazione->count(), 1);
    // The file is replaced with plain text after the window has listed it, so the failure comes
    // only when the meet is chosen.
    QFile::remove(gara2Path);
    QFile f(gara2Path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a database at all, just text that happens to be here");
    f.close();
    w.cboManifestazione->setCurrentIndex(0);
    ASSERT_EQ(dlg.messageTexts(), QStringList{QStringLiteral("Impossibile aprire il file ") + gara2Path +
                                              QStringLiteral(": il file è danneggiato")});
    // The failed choice is undone, leaving the window as before any choice.
    EXPECT_EQ(w.cboManifestazione->currentIndex(), -1);
    EXPECT_FALSE(w.cmdSalva->isEnabled());
    EXPECT_FALSE(w.listSocietaTarget->isVisible());
}

// The other meet chosen in either window that reads it, damaged or held by another program that
// lets go at the box: one box says what happened (the file damaged, the file in use), and the meet
// is left unchosen; chosen again once free, it opens without a word.
TEST_F(TransferWindow, AnOtherMeetThatCannotBeReadGivesOneBoxSayingWhy)
{
    // One window that reads the other meet: a label for the trace, a step that opens it and
    // returns its meet combo, and access to the connection it opens.
    struct Window
    {
        const char* what;
        std::function<QComboBox*()> open;
        std::function<Connection&()> other;
    };
    const Window windows[] = {
        {"transfer", [this] { return open().cboManifestazione; },
         []() -> Connection& { return deOrvex::trasfManif(); }},
        {"results import",
         [] {
             frmMain::instance().trigger(QStringLiteral("mnuImportORVEX"));
             return frmImportORVEX::instance().cboManifestazione;
         },
         []() -> Connection& { return frmImportORVEX::instance().altraManifestazione(); }},
    };
    // The sound bytes are kept so that the file can be restored after the damaged round.
    QFile f(gara2Path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray sound = f.readAll();
    f.close();
    // A failing ASSERT inside this lambda ends only the lambda, not the test.
    const auto writeFile = [this](const QByteArray& bytes) {
        QFile out(gara2Path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    };
    for (const Window& win : windows) {
        SCOPED_TRACE(win.what);
        QComboBox* combo = win.open();
        ASSERT_EQ(combo->count(), 1);

        // Round one: the file damaged.
        writeFile("not a database at all, just text that happens to be here");
        dlg.clear();
        ReadCheck::newAction();
        combo->setCurrentIndex(0);
        ReadCheck::newAction();
        EXPECT_EQ(dlg.messageTexts(), QStringList{QStringLiteral("Impossibile aprire il file ") + gara2Path +
                                                  QStringLiteral(": il file è danneggiato")});
        EXPECT_EQ(combo->currentIndex(), -1);
        EXPECT_FALSE(win.other().isOpen());
        writeFile(sound);

        // Round two: the file held by another program until the first box, whose texts are
        // returned and compared.
        dlg.clear();
        EXPECT_EQ(HeldMeet::letGoAtFirstBox(gara2Path, dlg, [&] { combo->setCurrentIndex(0); }),
                  QStringList{HeldMeet::readRefused(gara2Path)});
        EXPECT_EQ(combo->currentIndex(), -1);
        EXPECT_FALSE(win.other().isOpen());

        // Round three: the file is free, so the meet opens with no box and the connection is open.
        dlg.clear();
        combo->setCurrentIndex(0);
        EXPECT_TRUE(dlg.messageTexts().isEmpty()) << dlg.messageTexts().join(u'/').toStdString();
        EXPECT_TRUE(win.other().isOpen());
    }
}

TEST_F(TransferWindow, OpeningAnotherMeetClosesTheWindow)
{
    frmGestioneIscrizioni& w = open();
    choose(w, QStringLiteral("QX-GARA2"));
    ASSERT_TRUE(deOrvex::trasfManif().isOpen());
    // Making GARA2 the open meet unloads the window and closes its connection to the other meet.
    Startup::apriManifestazione(QStringLiteral("QX-GARA2.mdb"));
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.isLoaded());
    EXPECT_FALSE(deOrvex::trasfManif().isOpen());

    // Opened again on GARA2, it lists GARA1 and no longer GARA2.
    frmGestioneIscrizioni& again = open();
    // After reopening, the combo lists GARA1 alone.
    EXPECT_EQ(comboItems(again.cboManifestazione).size(), 1);
    EXPECT_TRUE(again.cboManifestazione->itemText(0).startsWith(QLatin1String("QX-GARA1    - ")));
    EXPECT_EQ(again.txtCodManif->text(), QStringLiteral("GARA2"));
}

TEST_F(TransferWindow, AReadOnlyOpenMeetIsCopiedFromButNeverWritten)
{
    // gara1 is made read-only and then opened as the meet, so every job reads from a file that
    // can't be written.
    markReadOnly(gara1Path, true);
    Startup::apriManifestazione(QFileInfo(gara1Path).fileName());
    ASSERT_TRUE(meetIsOpen());
    dlg.clear();
    // Checksums prove that neither file is touched by the refused move.
    const QString before1 = checksum(gara1Path);
    frmGestioneIscrizioni& w = open();
    choose(w, QStringLiteral("QX-GARA2"));
    tick(w.listSocieta, QStringLiteral("000789"));
    LogSeen seen;
    expectLog(&seen);
    press(w.cmdSalva);
    ASSERT_TRUE(seen.shown) << dlg.messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(seen.ok.mid(4).size(), 4);
    // The copy reads from the read-only meet and writes all four of 000789's entries into gara2.
    EXPECT_EQ(count(gara2(), QStringLiteral("SELECT count(*) FROM Iscrizioni")), 4);

    // A move would delete the entries here: refused, naming this meet's file, nothing written.
    const QString before2 = checksum(gara2Path);
    w.cboTipoAzione->setCurrentIndex(0);
    tick(w.listSocieta, QStringLiteral("000789"));
    press(w.cmdSalva);
    // The move is refused, and the box names the open meet's file.
    EXPECT_EQ(dlg.messageTexts(), refusedBox(gara1Path));
    // Still only the copy's log.
    EXPECT_EQ(logsShown(), 1);
    EXPECT_EQ(checksum(gara1Path), before1);
    EXPECT_EQ(checksum(gara2Path), before2);
    markReadOnly(gara1Path, false);
}

TEST_F(TransferWindow, AReadOnlyOtherMeetIsNeverWritten)
{
    // Here the other meet is read-only: both copy and move must be refused, naming gara2.
    markReadOnly(gara2Path, true);
    const QString before1 = checksum(gara1Path);
    const QString before2 = checksum(gara2Path);
    frmGestioneIscrizioni& w = open();
    choose(w, QStringLiteral("QX-GARA2"));
    for (const int action : {1, 0}) {
        SCOPED_TRACE(action == 0 ? "move" : "copy");
        dlg.clear();
        w.cboTipoAzione->setCurrentIndex(action);
        tick(w.listSocieta, QStringLiteral("000789"));
        press(w.cmdSalva);
        EXPECT_EQ(dlg.messageTexts(), refusedBox(gara2Path));
    }
    // No log was shown for either refused job.
    EXPECT_EQ(logsShown(), 0);
    EXPECT_EQ(checksum(gara1Path), before1);
    EXPECT_EQ(checksum(gara2Path), before2);
    markReadOnly(gara2Path, false);
}

TEST_F(TransferWindow, AMeetInUseByAnotherProgramIsTheOneTheBoxNames)
{
    frmGestioneIscrizioni& w = open();
    choose(w, QStringLiteral("QX-GARA2"));
    // The jobs wait for the other program only briefly.
    deOrvex::trasfManif().setBusyTimeout(50);
    const QString before1 = checksum(gara1Path);
    const QString before2 = checksum(gara2Path);
    // Action 0, a move, holds gara2; action 1, a copy, holds gara1. Each round checks that the box
    // names the held file.
    for (const int action : {0, 1}) {
        SCOPED_TRACE(action == 0 ? "move, the other meet in use" : "copy, the open meet in use");
        const QString held = action == 0 ? gara2Path : gara1Path;
        dlg.clear();
        w.cboTipoAzione->setCurrentIndex(action);
        // The lists the last refused job could not read again are read at the operator's touch.
        ReadCheck::newAction();
        // Clicks near the bottom of the list, below its items, so the list is touched without
        // ticking anything.
        QTest::mouseClick(w.listSocieta->viewport(), Qt::LeftButton, {},
                          QPoint(2, w.listSocieta->viewport()->height() - 2));
        tick(w.listSocieta, QStringLiteral("000789"));
        // The club is ticked before the lock is taken, so any refusal comes from the held file.
        ASSERT_EQ(ticked(w.listSocieta), 1);
        // The hold lasts until the end of this round.
        HeldMeet other(held);
        ASSERT_TRUE(other.isHeld());
        press(w.cmdSalva);
        ASSERT_FALSE(dlg.messageTexts().isEmpty());
        // The box names the held file with native separators.
        EXPECT_EQ(dlg.messageTexts().first(),
                  QStringLiteral("Trasferimento non riuscito: nessun dato è stato copiato.\r\n\r\nil file ") +
                      QDir::toNativeSeparators(held) +
                      QStringLiteral(" è in uso da un altro programma; riprovare quando l'altro programma ha finito"));
    }
    EXPECT_EQ(logsShown(), 0);
    EXPECT_EQ(checksum(gara1Path), before1);
    EXPECT_EQ(checksum(gara2Path), before2);
}

TEST_F(TransferWindow, CodesDifferingOnlyInLetterCaseListFilterAndMatchAsOne)
{
    // Two entries of one athlete in SL50, or of one relay team without swimmers in SL4X50, that
    // only their gathering code tells apart; every job filtered by each code the list shows.
    struct Case
    {
        // Label for the trace.
        const char* what;
        bool relay;
        bool move;
        // The two entries' gathering codes, in the order the entries are added.
        QString codes[2];
        // The combo items expected on opening, the empty no-filter item first.
        QStringList listed;
    };
    const QString g1 = QStringLiteral("G1");
    const QString e1 = QStringLiteral("É1");
    // Whichever case comes first, "G1" and "g1" appear as one listed code, G1.
    const Case cases[] = {
        {"athlete, moved", false, true, {g1, QStringLiteral("g1")}, {QString(), g1}},
        {"team, moved", true, true, {g1, QStringLiteral("g1")}, {QString(), g1}},
        {"athlete, copied", false, false, {g1, QStringLiteral("g1")}, {QString(), g1}},
        {"team, copied", true, false, {QStringLiteral("g1"), g1}, {QString(), g1}},
        // NOCASE leaves accented letters as they are: two codes, each its own row.
        {"athlete, accented, moved", false, true, {e1, QStringLiteral("é1")}, {QString(), e1, QStringLiteral("é1")}},
        {"team, accented, copied", true, false, {QStringLiteral("é1"), e1}, {QString(), e1, QStringLiteral("é1")}},
    };
    // Each entry has its own time, which tells the two apart and orders the rows that are
    // compared.
    const QString times[] = {QStringLiteral("01.01.00"), QStringLiteral("01.02.00")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no entries in either meet.
        exec(gara1(), QStringLiteral("DELETE FROM Iscrizioni"));
        exec(gara2(), QStringLiteral("DELETE FROM Iscrizioni"));
        for (int i = 0; i < 2; ++i)
            addEntry(gara1(), {{QStringLiteral("CodAtl"), c.relay ? QVariant() : QStringLiteral("0012345")},
                               {QStringLiteral("CodSoc"), QStringLiteral("000789")},
                               {QStringLiteral("FlagStaffetta"), c.relay ? QStringLiteral("S") : QStringLiteral("A")},
                               {QStringLiteral("ProgrStaf"), c.relay ? QStringLiteral("1") : QVariant()},
                               {QStringLiteral("Gara"), c.relay ? QStringLiteral("SL4X50") : QStringLiteral("SL50")},
                               {QStringLiteral("SessoGara"), QStringLiteral("M")},
                               {QStringLiteral("TempoIscrizione"), times[i]},
                               {QStringLiteral("Concentramento"), c.codes[i]}});
        const QStringList entries{times[0] + u'|' + c.codes[0], times[1] + u'|' + c.codes[1]};
        const QString stored = QStringLiteral("SELECT TempoIscrizione, Concentramento FROM Iscrizioni ORDER BY "
                                              "TempoIscrizione");

        frmGestioneIscrizioni& w = open();
        // The gathering combo is filled on opening, before the other meet is chosen.
        EXPECT_EQ(comboItems(w.cboConcentramento), c.listed);
        choose(w, QStringLiteral("QX-GARA2"));
        w.cboTipoAzione->setCurrentIndex(c.move ? 0 : 1);
        // Copies run twice: the second finds each entry's own row.
        for (int round = 0; round < (c.move ? 1 : 2); ++round)
            for (const QString& code : c.listed.mid(1)) {
                const int item = w.cboConcentramento->findText(code);
                if (item < 0)
                    continue; // moved away with the entries of a code listed before it
                w.cboConcentramento->setCurrentIndex(item);
                tick(w.listSocieta, QStringLiteral("000789"));
                LogSeen seen;
                expectLog(&seen);
                press(w.cmdSalva);
                EXPECT_TRUE(seen.shown) << code.toStdString();
            }
        EXPECT_TRUE(dlg.messageTexts().isEmpty()) << dlg.messageTexts().join(u'\n').toStdString();
        // gara2 ends up with exactly the two entries, with their codes unchanged, whether moved or
        // copied twice.
        EXPECT_EQ(rows(gara2(), stored), entries);
        // A move leaves gara1 empty, and a copy leaves both entries there.
        EXPECT_EQ(rows(gara1(), stored), c.move ? QStringList() : entries);
        // After a move, only the no-filter item remains because no codes are left.
        EXPECT_EQ(comboItems(w.cboConcentramento), c.move ? QStringList{QString()} : c.listed);
        // Closing unloads the window, so the next case's open() reads everything afresh.
        press(w.cmdEsci);
        ASSERT_FALSE(w.isLoaded());
    }
}

// A job refused while another program holds the open meet reads the window's lists again while
// the lock still holds: they are left unread, never shown as an empty meet, and read again before
// they are used, so "Seleziona tutto" and "Spostamento" then carry every club's entries.
TEST_F(TransferWindow, ListsReadDuringALockAreReadAgainBeforeTheyAreUsed)
{
    frmGestioneIscrizioni& w = open();
    choose(w, QStringLiteral("QX-GARA2"));
    w.cboTipoAzione->setCurrentIndex(0);
    // The club list as read before the lock, to compare after the lists are read again.
    const QStringList listed = items(w.listSocieta);
    ASSERT_FALSE(listed.isEmpty());
    tick(w.listSocieta, QStringLiteral("000789"));
    const QString before1 = checksum(gara1Path);
    {
        // The open meet is held until this block's closing brace.
        HeldMeet held(gara1Path);
        ASSERT_TRUE(held.isHeld());
        ReadCheck::newAction();
        dlg.clear();
        press(w.cmdSalva);
        // Exactly one box says that a file is in use.
        EXPECT_EQ(dlg.messageTexts().filter(QStringLiteral(" in uso da un altro programma")).size(), 1);
        EXPECT_EQ(logsShown(), 0);
        EXPECT_TRUE(ListRead::shownUnread(w.listSocieta)) << "unread, not an empty meet";
    }
    // The refused job wrote nothing to the held file.
    EXPECT_EQ(checksum(gara1Path), before1);

    ReadCheck::newAction();
    dlg.clear();
    // Ticking all, the first use after the lock, must read the lists again before it ticks.
    QTest::mouseClick(w.chkSelezionaTutto, Qt::LeftButton, {}, QPoint(6, w.chkSelezionaTutto->height() / 2));
    EXPECT_EQ(items(w.listSocieta), listed);
    EXPECT_FALSE(ListRead::shownUnread(w.listSocieta));
    // Every listed club is ticked, not just 000789.
    EXPECT_EQ(ticked(w.listSocieta), listed.size());
    LogSeen seen;
    expectLog(&seen);
    press(w.cmdSalva);
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(dlg.messageTexts(), QStringList());
    // Every listed club's entries moved but the one with a result.
    EXPECT_EQ(rows(gara1(), QStringLiteral("SELECT CodAtl, Gara FROM Iscrizioni ORDER BY ID")),
              (QStringList{QStringLiteral("0012346|SL100"), QStringLiteral("0055555|SL50")}));

    // Nothing ticked on lists that were read: the job runs and shows its empty log.
    ASSERT_FALSE(ListRead::shownUnread(w.listSocieta));
    LogSeen empty;
    expectLog(&empty);
    // Pressing with nothing ticked still runs the job and shows a log.
    press(w.cmdSalva);
    EXPECT_TRUE(empty.shown);
}
