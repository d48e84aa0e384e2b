/*
 * Tests of the programme window's prints: single event prints that keep adding to one document
 * until "Fine stampa", the whole programme from a template, the event list of headings, and the
 * failure paths of an unreadable template, a missing table and a read-only meet file. The fixture
 * records every document whose window is shown, in order, through DocumentWindow's show hook. A
 * document shown again is recorded again, so tests remove duplicates by pointer to count
 * documents. twoEvents seeds two events with one seeded swimmer each, and TearDown calls
 * closeProgrammeAfterPrinting before removing the hook.
 */
#include "StartListFixture.h"

#include "platform/Database.h"
#include "platform/DocumentWindow.h"
#include "platform/StatusPanels.h"
#include "programme/frmProgrammaGare.h"
#include "shell/Globals.h"
#include "shell/Startup.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"
#include "support/DocumentFiles.h"
#include "support/MainWindow.h"
#include "support/ProgrammeWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Backstroke is event 10 and freestyle event 20 in twoEvents, so press order and programme order
// can differ.
const QString kDorso = QStringLiteral("DO50|F|Ragazzi||");
const QString kStile = QStringLiteral("SL50|F|Ragazzi||");

class ProgrammePrintTest : public StartListTest
{
protected:
    void SetUp() override
    {
        StartListTest::SetUp();
        // Holding the shared_ptr keeps each shown document alive for checks after its window is
        // closed.
        DocumentWindow::setShowHook([this](DocumentWindow& w) { shown.append(w.documentPointer()); });
        showMainWindow();
    }
    void TearDown() override
    {
        closeProgrammeAfterPrinting();
        DocumentWindow::setShowHook({});
        DocumentFiles::deleteDocumentWindows();
        StartListTest::TearDown();
    }
    frmProgrammaGare& open() { return openProgrammeWindow(); }
    // Picks the event in the grid, as the operator does.
    void select(frmProgrammaGare& w, int progressivo) { selectProgrammeEvent(w, progressivo); }
    void click(QPushButton* b)
    {
        // The button must be visible, as the operator could not press a hidden one; an ASSERT here
        // only ends this helper, not the test.
        ASSERT_TRUE(b->isVisible()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Two events, each with one seeded swimmer.
    void twoEvents()
    {
        addProgramme(10, kDorso, QStringLiteral("S "));
        addProgramme(20, kStile, QStringLiteral("S "));
        // The entry time "00.38.20" is printed as "38.20" on the start list.
        addEntry(kDorso, {{"CodAtl", "1000001"},
                          {"CodSoc", "000001"},
                          {"Batteria", 1},
                          {"Corsia", 4},
                          {"TempoIscrizione", "00.38.20"}});
        addEntry(kStile, {{"CodAtl", "1000002"},
                          {"CodSoc", "000002"},
                          {"Batteria", 1},
                          {"Corsia", 3},
                          {"TempoIscrizione", "00.33.10"}});
    }
    static QStringList titles(const Document& d)
    {
        QStringList out;
        for (const QString& l : d.lines())
            if (l.startsWith(QStringLiteral("     ")) && l.contains(QStringLiteral(" m ")))
                out.append(l.trimmed());
        return out;
    }
    QVector<std::shared_ptr<Document>> shown;
};

} // namespace

TEST_F(ProgrammePrintTest, SingleEventPrintsAppendUntilFineStampa)
{
    twoEvents();
    frmProgrammaGare& w = open();
    EXPECT_FALSE(w.cmdFineStampa->isVisible());

    select(w, 20);
    // The first single event print puts the window in the STAMPA state, hides the other print
    // buttons and shows "Fine stampa".
    click(w.cmdProgrammaSingolaGara);
    EXPECT_EQ(w.statoEditProgramma, "STAMPA");
    EXPECT_EQ(w.frameStampa->title(), "Stampa in corso - 'Fine stampa' per terminare ");
    EXPECT_EQ(w.frameStampa->palette().color(QPalette::Window), QColor(255, 255, 0));
    EXPECT_EQ(w.sbStato->panel(2), "Stampa effettuata");
    EXPECT_TRUE(w.cmdFineStampa->isVisible());
    EXPECT_FALSE(w.cmdProgrammaGare->isVisible());
    EXPECT_FALSE(w.cmdElencoGare->isVisible());
    EXPECT_FALSE(w.listTipoDocumento->isEnabled());
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(dlg.beeps(), 1);
    // The document's window opens minimised.
    ASSERT_FALSE(shown.isEmpty());
    DocumentWindow* first = DocumentWindow::windowOf(*shown.last());
    ASSERT_NE(first, nullptr);
    // The document's window opens minimised, so the window the operator works in stays in front.
    EXPECT_TRUE(first->isMinimized());

    select(w, 10);
    // A second press while in STAMPA adds event 10 to the same document.
    click(w.cmdProgrammaSingolaGara);
    click(w.cmdFineStampa);
    EXPECT_EQ(w.statoEditProgramma, "LEGGO");
    EXPECT_EQ(w.frameStampa->title(), QString());
    EXPECT_EQ(w.sbStato->panel(2), QString());
    EXPECT_FALSE(w.cmdFineStampa->isVisible());
    EXPECT_TRUE(w.cmdProgrammaGare->isVisible());
    EXPECT_TRUE(w.stampaProgramma);

    // A press after "Fine stampa" starts a new document, so two distinct documents are expected.
    click(w.cmdProgrammaSingolaGara);
    w.cmdFineStampa_Click();
    QVector<const Document*> documents;
    for (const auto& d : shown)
        if (!documents.contains(d.get()))
            documents.append(d.get());
    ASSERT_EQ(documents.size(), 2);
    // The first holds both events in the order pressed, the second the event pressed after.
    const QStringList first2 = titles(*documents[0]);
    ASSERT_EQ(first2.size(), 2);
    EXPECT_TRUE(first2[0].contains(QStringLiteral("Stile libero")));
    EXPECT_TRUE(first2[1].contains(QStringLiteral("Dorso")));
    EXPECT_EQ(titles(*documents[1]).size(), 1);
    EXPECT_TRUE(documents[0]->lines().contains(
        QStringLiteral("        4  VERDI Anna                  2011  DELFINI NUOTO                 38.20")));
    // "Fine stampa" leaves the document and its window as they are.
    EXPECT_NE(DocumentWindow::windowOf(*documents[0]), nullptr);
}

TEST_F(ProgrammePrintTest, ClosedDocumentWindowComesBackAtTheNextPress)
{
    twoEvents();
    frmProgrammaGare& w = open();
    select(w, 10);
    w.cmdProgrammaSingolaGara_Click();
    ASSERT_FALSE(shown.isEmpty());
    const std::shared_ptr<Document> d = shown.last();
    // Closing the window does not end the STAMPA state; the next press shows the same document
    // again with both events in it.
    DocumentWindow::windowOf(*d)->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w.statoEditProgramma, "STAMPA");
    select(w, 20);
    w.cmdProgrammaSingolaGara_Click();
    EXPECT_EQ(shown.last(), d);
    EXPECT_NE(DocumentWindow::windowOf(*d), nullptr);
    EXPECT_EQ(titles(*d).size(), 2);
}

TEST_F(ProgrammePrintTest, WholeProgrammePrintsTheListedEventsFromTheTemplate)
{
    twoEvents();
    addProgramme(30, QStringLiteral("RA50|F|Ragazzi||"), QStringLiteral("F "));
    // The template holds one paragraph of text and one empty paragraph, and it is the only
    // template in the folder.
    DocumentFiles::writeTemplate(ts.file(QStringLiteral("Carta intestata.dotx")),
                                 QStringLiteral("<w:p><w:r><w:t>SOCIETA ORGANIZZATRICE</w:t></w:r></w:p><w:p/>"));
    frmProgrammaGare& w = open();
    ASSERT_EQ(w.listTipoDocumento->count(), 1);
    // Only the events from 20 on are listed; the print walks them from the first.
    w.cboFiltroDa->setCurrentIndex(w.cboFiltroDa->findText(QStringLiteral("20")));
    w.cboFiltroDa_Click();
    select(w, 30);
    click(w.cmdProgrammaGare);

    ASSERT_EQ(shown.size(), 1);
    const Document& d = *shown[0];
    EXPECT_TRUE(d.templatePath().endsWith(QStringLiteral("Carta intestata.dotx")));
    // The template's text comes first, then the typed meet title.
    EXPECT_EQ(d.lines().mid(0, 2), (QStringList{"SOCIETA ORGANIZZATRICE", "     Trofeo Città di Prova"}));
    const QStringList t = titles(d);
    ASSERT_EQ(t.size(), 2);
    EXPECT_TRUE(t[0].contains(QStringLiteral("Stile libero")));
    EXPECT_TRUE(t[1].contains(QStringLiteral("Rana")));
    EXPECT_TRUE(d.lines().filter(QStringLiteral("NERI Sara")).size() == 1);
    EXPECT_EQ(w.statoEditProgramma, "LEGGO");
    EXPECT_EQ(w.sbStato->panel(2), "Stampa completata");
    EXPECT_EQ(frmProgrammaGare::rsProgrammaGare().position(), 0);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(w.wordDoc, shown[0]);
    // Saved, the template's text stays above the typed text.
    const QString path = ts.file(QStringLiteral("programma.docx"));
    // The document is saved as docx and read back to check that the template's text stays above
    // the typed text in the file.
    ASSERT_TRUE(d.saveDocx(path));
    const QStringList back = DocumentFiles::docxLines(path);
    ASSERT_GE(back.size(), 2);
    EXPECT_EQ(back.mid(0, 2), (QStringList{"SOCIETA ORGANIZZATRICE", "     Trofeo Città di Prova"}));
}

TEST_F(ProgrammePrintTest, EventListTypesHeadingsOnly)
{
    twoEvents();
    frmProgrammaGare& w = open();
    // With series numbers on, each event heading gets one "n. " line, so two events give two.
    w.chkNumeroSerie->setChecked(true);
    click(w.cmdElencoGare);
    ASSERT_EQ(shown.size(), 1);
    const Document& d = *shown[0];
    EXPECT_EQ(titles(d).size(), 2);
    EXPECT_TRUE(d.lines().filter(QStringLiteral("VERDI")).isEmpty());
    EXPECT_EQ(d.lines().filter(QStringLiteral("n. ")).size(), 2);
    EXPECT_FALSE(w.StampaElenco);
    EXPECT_EQ(w.sbStato->panel(2), "Stampa completata");
    // Without a template in the folder the document is a plain one.
    EXPECT_TRUE(d.templatePath().isEmpty());
}

TEST_F(ProgrammePrintTest, UnreadableTemplateOpensNoPrint)
{
    twoEvents();
    // A file with the template extension but no template content becomes the chosen template.
    QFile f(ts.file(QStringLiteral("Rotto.dotx")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("non un modello");
    f.close();
    frmProgrammaGare& w = open();
    ASSERT_EQ(w.modelloScelto(), "Rotto.dotx");
    click(w.cmdProgrammaSingolaGara);
    EXPECT_EQ(dlg.messageTexts(),
              QStringList{QStringLiteral("Impossibile aprire il file ") + ts.folder() + QStringLiteral("Rotto.dotx")});
    EXPECT_EQ(w.statoEditProgramma, "LEGGO");
    EXPECT_FALSE(w.cmdFineStampa->isVisible());
    EXPECT_TRUE(w.isEnabled());
    EXPECT_TRUE(shown.isEmpty());
    click(w.cmdProgrammaGare);
    // The second print button raises the same message again, so there are two texts, and no
    // document is shown.
    EXPECT_EQ(dlg.messageTexts().size(), 2);
    EXPECT_EQ(w.statoEditProgramma, "LEGGO");
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(ProgrammePrintTest, FailedPrintIsReportedAndClosesTheJobItOpened)
{
    twoEvents();
    frmProgrammaGare& w = open();
    // Renaming the entries table makes the print's query fail; it is renamed back at the end so
    // later steps see it.
    deOrvex::Manifestazione().execute(QStringLiteral("ALTER TABLE Iscrizioni RENAME TO Altro"));
    click(w.cmdProgrammaSingolaGara);
    ASSERT_EQ(dlg.messageTexts().size(), 1);
    EXPECT_TRUE(dlg.messageTexts()[0].startsWith(QStringLiteral("Stampa non riuscita: ")));
    EXPECT_EQ(w.statoEditProgramma, "LEGGO");
    EXPECT_TRUE(w.isEnabled());
    deOrvex::Manifestazione().execute(QStringLiteral("ALTER TABLE Altro RENAME TO Iscrizioni"));
}

// A meet file marked read-only opens to look up and print: the programme window shows the counts
// it works out without trying to store them, and the start lists, an entry without an entry time
// included, print as they do on the same meet writable, the file left byte for byte as it was.
TEST_F(ProgrammePrintTest, AReadOnlyMeetShowsItsCountsAndPrintsAsAWritableOne)
{
    twoEvents();
    const QString farfalla = QStringLiteral("FA50|F|Ragazzi||");
    addProgramme(30, farfalla, QStringLiteral("E1"));
    addEntry(farfalla, {{"CodAtl", "1000001"}, {"CodSoc", "000001"}});
    addEntry(farfalla, {{"CodAtl", "1000002"}, {"CodSoc", "000002"}, {"TempoIscrizione", "00.35.00"}});
    addEntry(farfalla, {{"CodAtl", "1000003"}, {"CodSoc", "000002"}, {"TempoIscrizione", ""}});
    // Gives an empty array when the file cannot be opened, so two failed reads would compare
    // equal.
    auto checksum = [&] {
        QFile f(meetPath);
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                           : QByteArray();
    };
    // The counts the list shows, then the paragraphs of "Programma singola gara" on the list
    // event and of "Programma Gare Completo".
    auto useAsOperator = [&](QStringList* counts) {
        frmProgrammaGare& w = open();
        const Recordset& rs = frmProgrammaGare::rsProgrammaGare();
        for (int row = 0; row < rs.recordCount(); ++row)
            counts->append(rs.valueAt(row, QStringLiteral("NumeroIscrizioni")).toString() + u'|' +
                           rs.valueAt(row, QStringLiteral("NumeroBatterie")).toString() + u'|' +
                           rs.valueAt(row, QStringLiteral("DurataGara")).toString());
        w.chkNumeroSerie->setChecked(true);
        select(w, 30);
        click(w.cmdProgrammaSingolaGara);
        click(w.cmdFineStampa);
        click(w.cmdProgrammaGare);
        QVector<const Document*> documents;
        for (const auto& d : shown)
            if (!documents.contains(d.get()))
                documents.append(d.get());
        EXPECT_EQ(documents.size(), 2);
        QStringList paragraphs;
        for (const Document* d : documents)
            paragraphs += d->lines();
        frmMain::instance().closeChild(&w);
        return paragraphs;
    };

    // Reopening with read-only permissions makes the connection read-only; the checksum taken
    // after opening must stay the same through both prints.
    ASSERT_TRUE(QFile::setPermissions(meetPath, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    Startup::apriManifestazione(QFileInfo(meetPath).fileName());
    ASSERT_TRUE(deOrvex::Manifestazione().isReadOnly());
    const QByteArray before = checksum();
    dlg.clear();
    QStringList shownCounts;
    const QStringList readOnly = useAsOperator(&shownCounts);
    EXPECT_TRUE(dlg.messageTexts().isEmpty()) << dlg.messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(checksum(), before) << "the file is left as it was";
    // Cleared so the writable run collects only its own documents.
    shown.clear();

    ASSERT_TRUE(QFile::setPermissions(meetPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    Startup::apriManifestazione(QFileInfo(meetPath).fileName());
    ASSERT_FALSE(deOrvex::Manifestazione().isReadOnly());
    QStringList storedCounts;
    const QStringList writable = useAsOperator(&storedCounts);
    EXPECT_EQ(shownCounts, storedCounts);
    // Events 10 and 20 have one entry each, which gives 1|1|1, and event 30 has three entries,
    // which gives 3|1|1.
    EXPECT_EQ(shownCounts, (QStringList{"1|1|1", "1|1|1", "3|1|1"}));
    EXPECT_EQ(readOnly, writable);
    // The two event 30 entries without an entry time, one NULL and one empty, print as "   ---  "
    // in both the single and the complete print: 2 × 2 = 4 lines.
    EXPECT_EQ(readOnly.filter(QStringLiteral("   ---  ")).size(), 4) << readOnly.join(u'\n').toStdString();
    // The writable meet stores '99.99.99' for those same two entries.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Iscrizioni WHERE TempoIscrizione = '99.99.99'")), 2)
        << "the writable meet stores what the print shows";
}
