// Prints through a real print queue: the CUPS scheduler of the test's own (CupsScheduler), a PDF
// queue as the default destination, held stopped so the document each job handed over is read
// back. Skipped where the scheduler cannot be had. The page that reaches the queue is the
// window's (a template's, a report's own) when nobody touched the dialog's page, the operator's
// when he chose one in the printer's page properties; a queue that refuses the job, or is gone,
// is told by name and nothing is told as printed.

#include "platform/BandedReport.h"
#include "platform/DocumentWindow.h"
#include "platform/PrintJob.h"
#include "platform/TextPrinter.h"
#include "support/CupsScheduler.h"
#include "support/DocumentFiles.h"
#include "support/QStringPrinter.h"
#include "support/SourceScan.h"
#include "support/ScriptedDialogs.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QString kQueue = QStringLiteral("Coda");

class PrintQueueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!cups.available())
            GTEST_SKIP() << "no print system of the test's own: " << cups.why().toStdString();
        ASSERT_TRUE(cups.addQueue(kQueue));
    }
    void TearDown() override { DocumentFiles::deleteDocumentWindows(); }

    // The page of the newest job the queue holds, in points as it stands (width x height).
    std::optional<QSizeF> lastJobsPage()
    {
        const QStringList jobs = cups.jobDocuments();
        if (jobs.isEmpty())
            return std::nullopt;
        return DocumentFiles::pdfPageSize(jobs.last());
    }

    QTemporaryDir dir;
    CupsScheduler cups;
    ScriptedDialogs dlg;
};

// A template of the given page (twips), landscape when wider than high.
QString templateOf(const QTemporaryDir& dir, const QString& name, int w, int h)
{
    const QString path = dir.filePath(name + QStringLiteral(".dotx"));
    DocumentFiles::writeTemplate(
        path, QStringLiteral("<w:p/>"), false,
        QStringLiteral("<w:sectPr><w:pgSz w:w=\"%1\" w:h=\"%2\"%3/><w:pgMar w:top=\"720\" w:right=\"720\" "
                       "w:bottom=\"720\" w:left=\"720\"/></w:sectPr>")
            .arg(w)
            .arg(h)
            .arg(w > h ? QStringLiteral(" w:orient=\"landscape\"") : QString()));
    return path;
}

// The print dialog accepted as it opened, on the queue it opened on.
void acceptUntouched(QPrintDialog& dialog)
{
    dialog.accept();
}

// The operator opens the printer's page properties, picks `paper` there and prints.
std::function<void(QPrintDialog&)> acceptWithPaper(const QString& paper, bool* picked)
{
    return [paper, picked](QPrintDialog& dialog) {
        QTimer::singleShot(0, [paper, picked] {
            auto* properties = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!properties)
                return;
            if (auto* sizes = properties->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"))) {
                const int at = sizes->findText(paper);
                if (at >= 0) {
                    sizes->setCurrentIndex(at);
                    *picked = true;
                }
            }
            properties->accept();
        });
        if (auto* button = dialog.findChild<QPushButton*>(QStringLiteral("properties")))
            button->click();
        dialog.accept();
    };
}

} // namespace

// A document printed through the dialog untouched reaches the queue on its template's page:
// A4 and Letter, portrait and landscape, though the queue's own paper is A4 portrait.
TEST_F(PrintQueueTest, ADocumentReachesTheQueueOnItsTemplatesPage)
{
    const struct
    {
        const char* name;
        int w, h;
        QSizeF points;
        QPageSize::PageSizeId paper;
        QPageLayout::Orientation orientation;
    } cases[] = {{"a4", 11906, 16838, {595, 842}, QPageSize::A4, QPageLayout::Portrait},
                 {"a4orizzontale", 16838, 11906, {842, 595}, QPageSize::A4, QPageLayout::Landscape},
                 {"lettera", 12240, 15840, {612, 792}, QPageSize::Letter, QPageLayout::Portrait},
                 {"letteraorizzontale", 15840, 12240, {792, 612}, QPageSize::Letter, QPageLayout::Landscape}};
    dlg.printThroughDesktopDialog(acceptUntouched);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<Document> d = Document::fromTemplate(templateOf(dir, QString::fromLatin1(c.name), c.w, c.h));
        ASSERT_TRUE(d);
        // The template's page as its file means it: a standard paper, turned when wide.
        EXPECT_EQ(d->pageLayout().pageSize().id(), c.paper);
        EXPECT_EQ(d->pageLayout().orientation(), c.orientation);
        d->typeText(QStringLiteral("Ordine di arrivo"));
        const int before = int(cups.jobDocuments().size());
        DocumentWindow::present(d)->cmdStampa_Click();
        ASSERT_EQ(cups.jobDocuments().size(), before + 1) << dlg.messageTexts().join(u'\n').toStdString();
        const auto page = lastJobsPage();
        if (!page)
            GTEST_SKIP() << "poppler-utils are not installed";
        EXPECT_NEAR(page->width(), c.points.width(), 1);
        EXPECT_NEAR(page->height(), c.points.height(), 1);
    }
    EXPECT_TRUE(dlg.messageTexts().isEmpty()) << dlg.messageTexts().join(u'\n').toStdString();
}

// A paper the operator picks himself in the printer's page properties stands.
TEST_F(PrintQueueTest, APaperTheOperatorPicksInThePagePropertiesStands)
{
    std::shared_ptr<Document> d = Document::fromTemplate(templateOf(dir, QStringLiteral("lettera"), 12240, 15840));
    ASSERT_TRUE(d);
    d->typeText(QStringLiteral("Ordine di arrivo"));
    bool picked = false;
    dlg.printThroughDesktopDialog(acceptWithPaper(QStringLiteral("A5"), &picked));
    DocumentWindow::present(d)->cmdStampa_Click();
    ASSERT_TRUE(picked) << "the page properties offer no A5";
    ASSERT_EQ(cups.jobDocuments().size(), 1);
    const auto page = lastJobsPage();
    if (!page)
        GTEST_SKIP() << "poppler-utils are not installed";
    EXPECT_NEAR(page->width(), 420, 1);
    EXPECT_NEAR(page->height(), 595, 1);
}

// A banded report printed from its preview's own print button reaches the queue on its own A4
// page in its orientation.
TEST_F(PrintQueueTest, AReportFromItsPreviewReachesTheQueueOnItsOwnPage)
{
    for (const auto orientation : {QPageLayout::Landscape, QPageLayout::Portrait}) {
        BandedReport r;
        r.caption = QStringLiteral("Prova");
        r.orientation = orientation;
        r.detail.height = 10;
        r.detail.items << ReportItem::field({QStringLiteral("Atleta")}, {0, 0, 80, 5});
        r.setRows({QStringLiteral("Atleta")}, {{QStringLiteral("ROSSI")}});
        dlg.printThroughDesktopDialog(acceptUntouched);
        bool printed = false;
        dlg.onEveryModeless([&](QWidget* w) {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(w);
            if (!preview)
                return;
            const QString print = QCoreApplication::translate("QPrintPreviewDialog", "Print");
            for (QAction* a : preview->findChildren<QAction*>())
                if (a->text() == print) {
                    a->trigger();
                    printed = true;
                }
        });
        const int before = int(cups.jobDocuments().size());
        r.show();
        dlg.onEveryModeless({});
        ASSERT_TRUE(printed);
        ASSERT_EQ(cups.jobDocuments().size(), before + 1);
        const auto page = lastJobsPage();
        if (!page)
            GTEST_SKIP() << "poppler-utils are not installed";
        const bool wide = orientation == QPageLayout::Landscape;
        EXPECT_NEAR(page->width(), wide ? 842 : 595, 1);
        EXPECT_NEAR(page->height(), wide ? 595 : 842, 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A print the queue does not take is told by the printer's name and is not told as printed:
// a queue that refuses jobs or is gone before the pages are drawn (nothing is drawn), or that
// refuses them or goes while they are drawn. A stopped queue holds the job: it is taken.
TEST_F(PrintQueueTest, APrintTheQueueDoesNotTakeIsToldByThePrintersName)
{
    enum class When { Before, WhileDrawn };
    const struct
    {
        const char* name;
        When when;
        std::function<bool(CupsScheduler&)> act;
        bool taken;
        QString word;
    } cases[] = {
        {"held by a stopped queue", When::Before, [](CupsScheduler&) { return true; }, true, QString()},
        {"refused before", When::Before, [](CupsScheduler& c) { return c.reject(kQueue); }, false,
         QStringLiteral("non accetta lavori")},
        {"gone before", When::Before, [](CupsScheduler& c) { return c.remove(kQueue); }, false,
         QStringLiteral("non esiste")},
        {"refused while drawn", When::WhileDrawn, [](CupsScheduler& c) { return c.reject(kQueue); }, false,
         QStringLiteral("ha rifiutato il lavoro")},
        {"gone while drawn", When::WhileDrawn, [](CupsScheduler& c) { return c.remove(kQueue); }, false,
         QStringLiteral("non esiste")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dlg.clear();
        cups.remove(kQueue);
        ASSERT_TRUE(cups.addQueue(kQueue));
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(kQueue);
        ASSERT_EQ(printer.outputFormat(), QPrinter::NativeFormat);
        if (c.when == When::Before)
            ASSERT_TRUE(c.act(cups));
        const QStringList before = cups.jobDocuments();
        bool drawn = false;
        const bool printed = PrintJob::print(printer, [&](QPagedPaintDevice& device) {
            if (c.when == When::WhileDrawn)
                EXPECT_TRUE(c.act(cups));
            QPainter p(&device);
            p.drawText(QPointF(100, 100), QStringLiteral("Lista di partenza"));
            drawn = true;
        });
        EXPECT_EQ(printed, c.taken);
        QStringList fresh = cups.jobDocuments();
        for (const QString& old : before)
            fresh.removeAll(old);
        EXPECT_EQ(int(fresh.size()), c.taken ? 1 : 0);
        if (c.taken) {
            EXPECT_TRUE(dlg.messageTexts().isEmpty()) << dlg.messageTexts().join(u'\n').toStdString();
            continue;
        }
        EXPECT_EQ(drawn, c.when == When::WhileDrawn) << "nothing drawn for a queue that cannot take it";
        EXPECT_EQ(dlg.messageTexts(),
                  QStringList{QStringLiteral("Stampa non riuscita: la stampante \"Coda\" ") + c.word});
    }
}

// Plain-text lines go to the default queue the same way: taken by a stopped queue, told by the
// printer's name by one that refuses them.
TEST_F(PrintQueueTest, PlainTextLinesToAQueueThatRefusesThemAreToldByThePrintersName)
{
    QString error;
    ASSERT_TRUE(TextPrinter::print({QStringLiteral("Iscrizioni NON salvate")}, &error)) << error.toStdString();
    EXPECT_EQ(cups.jobDocuments().size(), 1);
    ASSERT_TRUE(cups.reject(kQueue));
    EXPECT_FALSE(TextPrinter::print({QStringLiteral("Iscrizioni NON salvate")}, &error));
    EXPECT_EQ(error, QStringLiteral("La stampante \"Coda\" non accetta lavori"));
    EXPECT_EQ(cups.jobDocuments().size(), 1);
}

// Every print the program sends to a printer asks the print system whether it was taken: each
// source that makes a printer, or draws on a preview's, prints through the one print path or
// asks the print system itself.
TEST(PrintQueueScan, EveryPrintToAPrinterAsksThePrintSystem)
{
    static const QRegularExpression makesPrinter(
        QStringLiteral(R"(\bQPrinter\s+\w+\s*[;({]|new\s+QPrinter\b|paintRequested)"));
    QStringList printing, unchecked;
    const int files = forEachSource([&](const QString& relative, const QString& text) {
        if (!relative.endsWith(QLatin1String(".cpp")) || relative == QLatin1String("platform/PrintJob.cpp"))
            return;
        const QString code = codeOnly(text);
        if (!code.contains(makesPrinter))
            return;
        printing << relative;
        if (!code.contains(QLatin1String("PrintJob::print(")) && !code.contains(QLatin1String("PrintSystem::jobRefusal(")))
            unchecked << relative;
    });
    ASSERT_GT(files, 0) << "the sources were not found";
    EXPECT_TRUE(printing.contains(QStringLiteral("platform/DocumentWindow.cpp"))) << printing.join(u' ').toStdString();
    EXPECT_TRUE(printing.contains(QStringLiteral("platform/BandedReport.cpp"))) << printing.join(u' ').toStdString();
    EXPECT_TRUE(printing.contains(QStringLiteral("platform/TextPrinter.cpp"))) << printing.join(u' ').toStdString();
    EXPECT_TRUE(unchecked.isEmpty()) << unchecked.join(u' ').toStdString();
}
