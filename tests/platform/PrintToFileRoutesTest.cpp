// Prints to a file by the routes the operator takes: the desktop's print dialog and a report's
// print preview. The file holds the pages chosen, and a name the dialog hands over is judged by
// the one writer's rules before the dialog's own check makes or removes anything under it.

#include "platform/BandedReport.h"
#include "platform/Dialogs.h"
#include "platform/PrintJob.h"
#include "support/DocumentFiles.h"
#include "support/ScriptedDialogs.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPageRanges>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct DialogOutcome
{
    bool chosen = false;
    bool refusedOpen = false; // the dialog stayed open after its own accept
};

// Chooses the print dialog's own "print to a file" item, whatever printer it opened on.
void chooseFileItem(QPrintDialog& dialog)
{
    const QString item = QCoreApplication::translate("QPrintDialog", "Print to File (PDF)");
    for (auto* printers : dialog.findChildren<QComboBox*>(QStringLiteral("printers"))) {
        const int at = printers->findText(item);
        ASSERT_GE(at, 0) << "the print dialog has no item " << item.toStdString();
        printers->setCurrentIndex(at);
        return;
    }
    FAIL() << "the print dialog has no list of printers";
}

// The desktop's print dialog, its file box set to `name` and its own accept pressed; closed if
// it stays open.
DialogOutcome printDialogWith(QPrinter& printer, const QString& name)
{
    DialogOutcome out;
    QTimer::singleShot(0, [&out, name] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Beside a printer the dialog opens on it: the file item is chosen, as the operator would.
        chooseFileItem(*dialog);
        auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        if (box && box->isEnabled())
            box->setText(name);
        dialog->accept();
        out.refusedOpen = dialog->isVisible();
        if (dialog->isVisible())
            dialog->reject();
    });
    Dialogs::DesktopService desktop;
    out.chosen = desktop.choosePrinter(printer);
    return out;
}

// A report of one athlete a page, each page numbered "pag . n di N".
BandedReport pagedReport(Connection& db, const QTemporaryDir& dir)
{
    const QString dbPath = dir.filePath(QStringLiteral("r.db"));
    {
        QFile f(dbPath);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(db.openFile(dbPath));
    EXPECT_TRUE(db.executeScript(QStringLiteral("CREATE TABLE t (Atleta TEXT)")));
    for (int i = 0; i < 7; ++i)
        db.execute(QStringLiteral("INSERT INTO t VALUES (?)"), {QStringLiteral("ATL%1").arg(i, 3, 10, QChar(u'0'))});
    BandedReport r;
    r.caption = QStringLiteral("Prova");
    r.detail.height = 200;
    r.detail.items << ReportItem::field({QStringLiteral("Atleta")}, {0, 0, 80, 5});
    r.pageFooter.height = 6;
    r.pageFooter.items << ReportItem::label(QStringLiteral("lblPag"), QStringLiteral("pag .  %p  di   %P"),
                                            {150, 0, 40, 5});
    r.setData(runGrouped(db, QStringLiteral("SELECT Atleta FROM t ORDER BY Atleta"), {}));
    return r;
}

// The page number each page of a PDF shows, in the file's order; nothing without the text tool.
std::optional<QStringList> pageNumbers(const QString& pdf)
{
    const std::optional<QString> text = DocumentFiles::pdfText(pdf);
    if (!text)
        return std::nullopt;
    QStringList numbers;
    for (const QString& p : text->split(u'\f', Qt::SkipEmptyParts))
        if (!p.trimmed().isEmpty())
            numbers << p.simplified().section(QStringLiteral("pag . "), 1).section(u' ', 0, 0);
    return numbers;
}

} // namespace

TEST(PrintToFileRoutes, ThePrintDialogRefusesALinkToNothingWithTheWritersMessageAndKeepsTheLink)
{
    ScriptedDialogs dlg;
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("altrove.pdf"));
    const QString link = dir.filePath(QStringLiteral("Stampa.pdf"));
    ASSERT_TRUE(QFile::link(missing, link));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(link);

    const DialogOutcome refused = printDialogWith(printer, link);
    EXPECT_FALSE(refused.chosen);
    EXPECT_TRUE(refused.refusedOpen) << "the operator may give another name";
    EXPECT_EQ(dlg.messageTexts(), QStringList{QStringLiteral("Impossibile scrivere il file ") + link});
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), missing);
    EXPECT_FALSE(QFileInfo::exists(missing)) << "nothing made where the link points";

    // A new name passes, and the dialog's own check leaves nothing under it.
    dlg.clear();
    const QString fresh = dir.filePath(QStringLiteral("Nuovo.pdf"));
    const DialogOutcome taken = printDialogWith(printer, fresh);
    EXPECT_TRUE(taken.chosen);
    EXPECT_EQ(printer.outputFileName(), fresh);
    EXPECT_TRUE(dlg.messageTexts().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(fresh));
}

// A report of seven pages, printed from its preview to a file with pages 2 to 3 chosen: the
// file holds those two pages.
TEST(PrintToFileRoutes, ThePreviewsPrintToAFileHoldsThePagesChosen)
{
    ScriptedDialogs dlg;
    QTemporaryDir dir;
    Connection db{QStringLiteral("pages")};
    BandedReport r = pagedReport(db, dir);
    const int pages = int(r.layout().pages.size());
    ASSERT_GE(pages, 4);

    const QString target = dir.filePath(QStringLiteral("pagine.pdf"));
    bool printed = false;
    dlg.onEveryModeless([&](QWidget* w) {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(w);
        if (!preview)
            return;
        // As the print dialog leaves the preview's printer: pages 2 to 3, to a file.
        preview->printer()->setPageRanges(QPageRanges());
        QPageRanges chosen;
        chosen.addRange(2, 3);
        preview->printer()->setPageRanges(chosen);
        dlg.answerPrinter(target);
        const QString print = QCoreApplication::translate("QPrintPreviewDialog", "Print");
        for (QAction* a : preview->findChildren<QAction*>())
            if (a->text() == print) {
                a->trigger();
                printed = true;
            }
    });
    r.show();
    dlg.onEveryModeless({});
    ASSERT_TRUE(printed);
    ASSERT_TRUE(QFile::exists(target));
    const std::optional<QStringList> numbers = pageNumbers(target);
    if (!numbers)
        GTEST_SKIP() << "pdftotext is not available";
    EXPECT_EQ(*numbers, (QStringList{"2", "3"}));
}

// Copies asked of a print to a file are in the file, collated or not, with the pages chosen.
TEST(PrintToFileRoutes, APrintToAFileHoldsEveryCopyAsksCollatedOrNot)
{
    ScriptedDialogs dlg;
    QTemporaryDir dir;
    Connection db{QStringLiteral("copies")};
    const BandedReport r = pagedReport(db, dir);
    const struct
    {
        bool collate;
        QStringList pages;
    } cases[] = {{true, {"2", "3", "2", "3"}}, {false, {"2", "2", "3", "3"}}};
    for (const auto& c : cases) {
        const QString target = dir.filePath(c.collate ? QStringLiteral("a.pdf") : QStringLiteral("b.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(target);
        printer.setCopyCount(2);
        printer.setCollateCopies(c.collate);
        QPageRanges chosen;
        chosen.addRange(2, 3);
        printer.setPageRanges(chosen);
        ASSERT_TRUE(PrintJob::print(printer, [&r](QPagedPaintDevice& device) {
            r.paint(device, r.layout(device.pageLayout().paintRect(QPageLayout::Millimeter).size()));
        }));
        const std::optional<QStringList> numbers = pageNumbers(target);
        if (!numbers)
            GTEST_SKIP() << "pdftotext is not available";
        EXPECT_EQ(*numbers, c.pages) << c.collate;
    }
    EXPECT_TRUE(dlg.messageTexts().isEmpty());
}
