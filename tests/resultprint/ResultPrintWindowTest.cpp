/*
 * Drives the programme window through its print buttons and checks the print jobs it opens, the
 * window's state, the dialogs it raises and the placings and points it writes. The subclass hooks
 * DocumentWindow's show so each new document shown lands in `shown`, and the count of documents
 * there is the count of print jobs. SetUp adds the hook after the base setup and shows the main
 * window; TearDown closes the programme window, drops the hook and deletes document windows before
 * the base teardown. Most tests call twoEvents, open the window, tick boxes, select a row and
 * click, then read statoEditProgramma, the status panels, `dlg` and Iscrizioni columns.
 */
#include "ResultPrintFixture.h"

#include "platform/Database.h"
#include "platform/DocumentWindow.h"
#include "platform/StatusPanels.h"
#include "programme/frmProgrammaGare.h"
#include "shell/Globals.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"
#include "support/DocumentFiles.h"
#include "support/MainWindow.h"
#include "support/ProgrammeWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Event keys in the Gara|Sesso|Categoria|Anno|Livello form, with only race and sex filled.
const QString kDorso = QStringLiteral("DO50|F|||");
const QString kStile = QStringLiteral("SL50|F|||");

class ResultPrintWindowTest : public ResultPrintTest
{
protected:
    void SetUp() override
    {
        ResultPrintTest::SetUp();
        // A document is appended only when it differs from the last one appended, so several shows
        // of one job count once.
        DocumentWindow::setShowHook([this](DocumentWindow& w) {
            if (shown.isEmpty() || shown.last() != w.documentPointer())
                shown.append(w.documentPointer());
        });
        showMainWindow();
    }
    void TearDown() override
    {
        closeProgrammeAfterPrinting();
        DocumentWindow::setShowHook({});
        DocumentFiles::deleteDocumentWindows();
        ResultPrintTest::TearDown();
    }
    frmProgrammaGare& open() { return openProgrammeWindow(); }
    void select(frmProgrammaGare& w, int progressivo) { selectProgrammeEvent(w, progressivo); }
    // A hidden or disabled button fails the test with its object name, and the ASSERT returns
    // before the click.
    void click(QPushButton* b)
    {
        ASSERT_TRUE(b->isVisible()) << b->objectName().toStdString();
        ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void twoEvents()
    {
        // KTL codes run against programme order (22 for row 10, 11 for row 20), so a KTL listing
        // puts kStile first.
        addProgramme(10, kDorso, QStringLiteral("B "), {{"CodGaraKTL", "22"}});
        addProgramme(20, kStile, QStringLiteral("B "), {{"CodGaraKTL", "11"}});
        // One result per event, both in heat 1, so a per-heat print has one heat per event.
        dorso = addResult(kDorso, "DORSISTA", "00.38.20", {{"Batteria", 1}, {"Corsia", 4}});
        stile = addResult(kStile, "STILISTA", "00.33.10", {{"Batteria", 1}, {"Corsia", 3}});
    }
    static QStringList titles(const Document& d)
    {
        // A title is a line indented by 14 spaces that holds " m ", cut before the first "  (" and
        // trimmed; "              50 m Dorso Femmine  (" gives "50 m Dorso Femmine".
        QStringList out;
        for (const QString& l : d.lines())
            if (l.startsWith(QString(14, u' ')) && l.contains(QStringLiteral(" m ")))
                out.append(l.section(QStringLiteral("  ("), 0, 0).trimmed());
        return out;
    }
    QVector<std::shared_ptr<Document>> shown;
    // Iscrizioni IDs of the two results twoEvents adds.
    qint64 dorso = 0, stile = 0;
};

} // namespace

TEST_F(ResultPrintWindowTest, SingleEventPrintsShareOneDocumentUntilFineStampa)
{
    twoEvents();
    frmProgrammaGare& w = open();
    w.chkSalvamento->setChecked(true);
    select(w, 20);
    // The first single print opens a job: the window enters STAMPA, stays enabled, hides the
    // complete-print button and, with chkSalvamento ticked, sets flagSalvamento.
    click(w.cmdRisultatiSingolaGara);
    EXPECT_EQ(w.statoEditProgramma, "STAMPA");
    EXPECT_EQ(w.frameStampa->title(), "Stampa in corso - 'Fine stampa' per terminare ");
    EXPECT_EQ(w.sbStato->panel(2), "Stampa effettuata");
    EXPECT_TRUE(w.isEnabled());
    EXPECT_FALSE(w.cmdRisultatiGaraCompleto->isVisible());
    EXPECT_TRUE(flagSalvamento);
    EXPECT_EQ(dlg.beeps(), 1);

    select(w, 10);
    // A per-heat print while the job is open adds to the same document, so `shown` still has one
    // entry and its titles follow print order, row 20 first.
    click(w.cmdRisultatiPerBatterie);
    EXPECT_EQ(dlg.beeps(), 2);
    ASSERT_EQ(shown.size(), 1);
    const std::shared_ptr<Document> first = shown.first();
    EXPECT_EQ(titles(*first), (QStringList{"50 m Stile libero Femmine", "50 m Dorso Femmine"}));
    EXPECT_TRUE(first->typedLines().contains(QString(14, u' ') + "1° batteria"));
    EXPECT_EQ(w.descrizioneGara, "50 m Dorso Femmine  ");

    // Fine stampa ends the job; the next print opens a second document and leaves the first with
    // its two titles.
    click(w.cmdFineStampa);
    EXPECT_EQ(w.statoEditProgramma, "LEGGO");
    click(w.cmdRisultatiSingolaGara);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_NE(shown[1], first);
    EXPECT_EQ(titles(*shown[1]), QStringList{"50 m Dorso Femmine"});
    EXPECT_EQ(titles(*first).size(), 2);
    EXPECT_TRUE(dlg.messageTexts().isEmpty());
}

TEST_F(ResultPrintWindowTest, ProgrammeAndResultOfOneEventGoIntoTheSameJob)
{
    twoEvents();
    frmProgrammaGare& w = open();
    select(w, 10);
    click(w.cmdProgrammaSingolaGara);
    click(w.cmdRisultatiSingolaGara);
    ASSERT_EQ(shown.size(), 1);
    const QStringList lines = shown.first()->typedLines();
    // The programme listing and the result list of row 10 share one job, so DORSISTA is on two
    // lines of one document.
    EXPECT_TRUE(lines.filter("DORSISTA").size() == 2) << lines.join('\n').toStdString();
}

TEST_F(ResultPrintWindowTest, PerHeatPrintLeavesTheLifesavingModeAsItWas)
{
    twoEvents();
    frmProgrammaGare& w = open();
    flagSalvamento = false;
    w.chkSalvamento->setChecked(true);
    click(w.cmdRisultatiPerBatterie);
    // Unlike a single print, a per-heat print leaves flagSalvamento unset even with chkSalvamento
    // ticked.
    EXPECT_FALSE(flagSalvamento);
    EXPECT_TRUE(w.stampaPerBatterie);
}

TEST_F(ResultPrintWindowTest, CompleteKtlPrintRelistsTheProgrammeInFederationOrder)
{
    twoEvents();
    addProgramme(30, "RA50|F|||", QStringLiteral("B "), {{"CodGaraKTL", "33"}});
    frmProgrammaGare& w = open();
    // A filter narrows the list; the KTL print drops it.
    Recordset& rs = frmProgrammaGare::rsProgrammaGare();
    rs.open(QStringLiteral("SELECT * FROM Programma WHERE ProgressivoGara = 30"));
    w.chkOrdinamentoKTL->setChecked(true);
    w.chkAggPunteggi->setChecked(true);
    select(w, 30);
    click(w.cmdRisultatiGaraCompleto);
    // A complete print ends its own job, so the state is back to LEGGO at once.
    EXPECT_EQ(w.statoEditProgramma, "LEGGO");
    EXPECT_EQ(w.sbStato->panel(2), "Stampa completata");
    EXPECT_TRUE(w.stampaCompleta);
    // After the print the list holds all three rows ordered by CodGaraKTL, 11, 22, 33, with the
    // first current.
    ASSERT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.position(), 0);
    EXPECT_EQ(rs.valueAt(0, "CodGaraKTL"), "11");
    EXPECT_EQ(rs.valueAt(2, "CodGaraKTL"), "33");
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(titles(*shown.first()),
              (QStringList{"50 m Stile libero Femmine", "50 m Dorso Femmine", "50 m Rana Femmine"}));
    int breaks = 0;
    for (const auto& p : shown.first()->paragraphs())
        breaks += p.hasPageBreak();
    // Three events in one document are expected to carry two page breaks.
    EXPECT_EQ(breaks, 2);
    // With chkAggPunteggi ticked the print writes placings and points: stile, alone in its event,
    // is placed 1 and dorso gets 9 points.
    EXPECT_EQ(column(stile, "Piazzamento").toInt(), 1);
    EXPECT_DOUBLE_EQ(column(dorso, "Punteggio").toDouble(), 9);

    // A later single print opens a job of its own.
    click(w.cmdRisultatiSingolaGara);
    EXPECT_EQ(shown.size(), 2);
}

TEST_F(ResultPrintWindowTest, CompletePrintFollowsTheLastPerHeatChoice)
{
    twoEvents();
    frmProgrammaGare& w = open();
    click(w.cmdRisultatiPerBatterie);
    click(w.cmdFineStampa);
    // The per-heat choice outlives Fine stampa, so the complete print lists both events by heat,
    // one "1° batteria" line each.
    click(w.cmdRisultatiGaraCompleto);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1]->typedLines().filter(QString(14, u' ') + "1° batteria").size(), 2);
}

TEST_F(ResultPrintWindowTest, FailedPrintSaysWhyAndLeavesNoJobOpen)
{
    twoEvents();
    // Without Punteggi the points update fails once chkAggPunteggi is ticked.
    ASSERT_GE(deOrvex::Manifestazione().execute("DROP TABLE Punteggi"), 0);
    frmProgrammaGare& w = open();
    w.chkAggPunteggi->setChecked(true);
    click(w.cmdRisultatiSingolaGara);
    ASSERT_EQ(dlg.messageTexts().size(), 1);
    // The failed print says why, returns to LEGGO with no Fine stampa button or busy cursor, and
    // writes no placing.
    EXPECT_TRUE(dlg.messageTexts().first().startsWith("Stampa non riuscita: "));
    EXPECT_EQ(w.statoEditProgramma, "LEGGO");
    EXPECT_TRUE(w.isEnabled());
    EXPECT_FALSE(w.cmdFineStampa->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(column(dorso, "Piazzamento").isNull());

    dlg.clear();
    // A complete print fails the same way and leaves status panel 2 empty.
    click(w.cmdRisultatiGaraCompleto);
    ASSERT_EQ(dlg.messageTexts().size(), 1);
    EXPECT_TRUE(dlg.messageTexts().first().startsWith("Stampa non riuscita: "));
    EXPECT_EQ(w.statoEditProgramma, "LEGGO");
    EXPECT_EQ(w.sbStato->panel(2), "");
}

TEST_F(ResultPrintWindowTest, UnreadableTemplateOpensNoJob)
{
    twoEvents();
    // A .dotx holding plain text is the only template in dirModelli, so the window picks it.
    QDir(ts.path()).mkdir("modelli");
    QFile bad(ts.path() + "/modelli/Rotto.dotx");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("non un modello");
    bad.close();
    dirModelli = ts.path() + "/modelli/";
    frmProgrammaGare& w = open();
    ASSERT_EQ(w.modelloScelto(), "Rotto.dotx");
    // Neither print can open the template: each gives one message and no document window is shown.
    click(w.cmdRisultatiSingolaGara);
    EXPECT_EQ(dlg.messageTexts(), QStringList{"Impossibile aprire il file " + ts.path() + "/modelli/Rotto.dotx"});
    EXPECT_EQ(w.statoEditProgramma, "LEGGO");
    EXPECT_TRUE(w.isEnabled());
    EXPECT_TRUE(shown.isEmpty());

    dlg.clear();
    click(w.cmdRisultatiGaraCompleto);
    EXPECT_EQ(dlg.messageTexts().size(), 1);
    EXPECT_EQ(w.statoEditProgramma, "LEGGO");
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(ResultPrintWindowTest, FailureInsideAnOpenJobKeepsTheJobOpen)
{
    twoEvents();
    frmProgrammaGare& w = open();
    // A job is opened first, so the failure below happens inside it.
    click(w.cmdRisultatiSingolaGara);
    ASSERT_EQ(w.statoEditProgramma, "STAMPA");
    ASSERT_GE(deOrvex::Manifestazione().execute("DROP TABLE Punteggi"), 0);
    w.chkAggPunteggi->setChecked(true);
    click(w.cmdRisultatiSingolaGara);
    ASSERT_EQ(dlg.messageTexts().size(), 1);
    EXPECT_TRUE(dlg.messageTexts().first().startsWith("Stampa non riuscita: "));
    // The failed print keeps the job: the state stays STAMPA and Fine stampa stays visible.
    EXPECT_EQ(w.statoEditProgramma, "STAMPA");
    EXPECT_TRUE(w.cmdFineStampa->isVisible());
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(ResultPrintWindowTest, PrintBoxesStartAsLaidOutAtEveryOpening)
{
    twoEvents();
    // Stored placing and points let the end of the test check that a print after reopening leaves
    // them alone.
    ASSERT_GE(
        deOrvex::Manifestazione().execute("UPDATE Iscrizioni SET Piazzamento = 1, Punteggio = 9 WHERE ID = ?", {dorso}),
        0);
    frmProgrammaGare& w = open();
    QList<QCheckBox*> boxes{w.chkOraGara,        w.chkNumeroSerie, w.chkPassaggi,       w.chkPassaggiStaf,
                            w.chkOrdinamentoKTL, w.chkAggPunteggi, w.chkStampaPunteggi, w.chkAzzeraPunteggi};
    // Each of the eight boxes is flipped from its laid-out state.
    for (QCheckBox* b : boxes)
        b->setChecked(!b->isChecked());
    // A filter change reloads the list but is no new opening: the ticks stay.
    click(w.cmdFiltroTutti);
    EXPECT_FALSE(w.chkPassaggi->isChecked());
    EXPECT_TRUE(w.chkAzzeraPunteggi->isChecked());

    click(w.cmdEsci);
    ASSERT_FALSE(w.isVisible());
    // Reopening resets the boxes: only chkPassaggi and chkPassaggiStaf start ticked.
    open();
    for (QCheckBox* b : boxes) {
        const bool laidOut = b == w.chkPassaggi || b == w.chkPassaggiStaf;
        EXPECT_EQ(b->isChecked(), laidOut) << b->objectName().toStdString();
    }

    // A result print after the reopening keeps the stored points.
    select(w, 10);
    // chkAggPunteggi is unticked again after reopening, so the print keeps Punteggio 9.
    click(w.cmdRisultatiSingolaGara);
    EXPECT_DOUBLE_EQ(column(dorso, "Punteggio").toDouble(), 9);
}

TEST_F(ResultPrintWindowTest, WindowKeepsItsLayoutThroughAPrint)
{
    twoEvents();
    frmProgrammaGare& w = open();
    const auto geometries = [&w] {
        // Pending events are processed first so the layout from the last click is applied before
        // geometry is read.
        QApplication::processEvents();
        return QList<QRect>{w.frameStampa->geometry(), w.grdProgramma->geometry(), w.cmdCaricaGare->geometry()};
    };
    // Where each shown control of the "Stampe" frame stands.
    const auto frameControls = [&w] {
        QApplication::processEvents();
        QStringList out;
        for (QWidget* c : w.frameStampa->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QRect g = c->geometry();
            if (c->isVisible())
                out << QStringLiteral("%1 %2,%3 %4x%5")
                           .arg(c->objectName())
                           .arg(g.x())
                           .arg(g.y())
                           .arg(g.width())
                           .arg(g.height());
        }
        return out;
    };
    const QList<QRect> before = geometries();
    const QStringList controlsBefore = frameControls();
    // At least 15 visible controls make the comparison cover the frame's layout.
    ASSERT_GE(controlsBefore.size(), 15);
    select(w, 10);
    click(w.cmdRisultatiSingolaGara);
    // The buttons a print hides leave their places empty; the rows stay where they were.
    EXPECT_EQ(geometries().mid(0, 2), before.mid(0, 2));
    click(w.cmdFineStampa);
    EXPECT_EQ(w.frameStampa->title(), "");
    EXPECT_EQ(geometries(), before);
    // The empty caption moves no control of the frame.
    EXPECT_EQ(frameControls(), controlsBefore);

    // Every opening shows the frame's caption again, on the window's colour.
    click(w.cmdEsci);
    ASSERT_FALSE(w.isVisible());
    open();
    EXPECT_EQ(w.frameStampa->title(), "Stampe");
    // The frame's background must equal the application palette's Button colour.
    EXPECT_EQ(w.frameStampa->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(frameControls(), controlsBefore);
}

TEST_F(ResultPrintWindowTest, SingleEventPrintsActOnTheRowTheListHighlightsAfterAWholeProgrammePrint)
{
    const QStringList events{"SL50|F|||", "DO50|F|||", "RA50|F|||", "FA50|F|||", "SL100|M|||"};
    QVector<qint64> winners;
    for (int i = 0; i < events.size(); ++i) {
        addProgramme(10 * (i + 1), events[i], QStringLiteral("B "));
        // The PRIMA entrant has the lower time, so a points print places them first.
        winners << addResult(events[i], QStringLiteral("PRIMA%1").arg(i + 1), "01.00.00");
        addResult(events[i], QStringLiteral("SECONDA%1").arg(i + 1), "01.01.00");
    }
    frmProgrammaGare& w = open();
    Recordset& rs = frmProgrammaGare::rsProgrammaGare();
    // Returns the row only when exactly one row is selected and it is the current row; otherwise
    // -1.
    const auto highlighted = [&w] {
        const QModelIndexList rows = w.grdProgramma->selectionModel()->selectedRows();
        return rows.size() == 1 && rows.first().row() == w.grdProgramma->currentIndex().row() ? rows.first().row() : -1;
    };
    select(w, 50);
    // Row 50 is the fifth programme row, index 4.
    ASSERT_EQ(highlighted(), 4);

    click(w.cmdElencoGare);
    // The whole-programme print leaves the programme on its first row: the list highlights it.
    EXPECT_EQ(rs.position(), 0);
    EXPECT_EQ(highlighted(), 0);
    EXPECT_EQ(w.sbStato->panel(1).trimmed(), "50 m Stile libero Femmine");

    w.chkAggPunteggi->setChecked(true);
    click(w.cmdRisultatiSingolaGara);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(titles(*shown.last()), QStringList{"50 m Stile libero Femmine"});
    // The single print acts on row 0 only: its winner is placed 1 and the others read 0, which
    // also covers a null column.
    for (int i = 0; i < events.size(); ++i)
        EXPECT_EQ(column(winners[i], "Piazzamento").toInt(), i == 0 ? 1 : 0) << events[i].toStdString();

    // The operator highlights row 5 again: the next list and its placings are that event's.
    const QRect cell = w.grdProgramma->visualRect(w.grdProgramma->model()->index(4, 2));
    // Clicks the centre of the cell at row index 4, column 2 of the grid.
    QTest::mouseClick(w.grdProgramma->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(highlighted(), 4);
    // The clicked cell stays current (a double click from the Gara column on opens the results).
    EXPECT_EQ(w.grdProgramma->currentIndex().column(), 2);
    click(w.cmdRisultatiSingolaGara);
    // The job opened above is still open, so the last document holds both titles; only row 4's
    // winner gets a placing.
    EXPECT_EQ(titles(*shown.last()), (QStringList{"50 m Stile libero Femmine", "100 m Stile libero Maschi"}));
    EXPECT_EQ(column(winners[4], "Piazzamento").toInt(), 1);
    EXPECT_EQ(column(winners[3], "Piazzamento").toInt(), 0);
}
