// The desktop's print dialog accepted by its own "Print" button, as the operator does: the file's
// name is judged by the one writer before the dialog's own field check opens anything under it.

#include "platform/BandedReport.h"
#include "platform/Dialogs.h"
#include "platform/DocumentWindow.h"
#include "support/DocumentFiles.h"
#include "support/ScriptedDialogs.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Boxes are scripted, but the printer is chosen in the desktop's own dialog.
class DesktopPrintDialogs : public ScriptedDialogs
{
public:
    bool choosePrinter(QPrinter& printer) override { return Dialogs::DesktopService().choosePrinter(printer); }
};

struct Pressed
{
    bool seen = false;       // a print dialog was open
    bool stayedOpen = false; // still open after its button was pressed
};

// At the next print dialog: print to a file named `name`, then its own accepting button pressed;
// closed if it stays open.
void pressPrintToFile(Pressed* out, const QString& name)
{
    QTimer::singleShot(0, [out, name] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        out->seen = true;
        // The file item is the last of the printers' list, whatever printers the machine has.
        if (auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers")))
            printers->setCurrentIndex(printers->count() - 1);
        auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        if (box && box->isEnabled())
            box->setText(name);
        QPushButton* print = nullptr;
        for (auto* buttons : dialog->findChildren<QDialogButtonBox*>())
            if (QPushButton* b = buttons->button(QDialogButtonBox::Ok))
                print = b;
        if (print)
            QTest::mouseClick(print, Qt::LeftButton);
        out->stayedOpen = dialog->isVisible();
        if (dialog->isVisible())
            dialog->reject();
    });
}

std::shared_ptr<Document> oneLineDocument()
{
    auto d = std::make_shared<Document>();
    d->typeText(QStringLiteral("Ultimi tempi"));
    return d;
}

class PrintDialogButton : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::link(missing, link));
        ASSERT_TRUE(QFileInfo(link).isSymLink());
    }
    void TearDown() override { DocumentFiles::deleteDocumentWindows(); }

    void expectLinkKeptAndWritersWord()
    {
        EXPECT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("Impossibile scrivere il file ") + link});
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), missing);
        EXPECT_FALSE(QFileInfo::exists(missing)) << "nothing made where the link points";
    }

    QTemporaryDir dir;
    DesktopPrintDialogs dialogs;
    const QString missing = dir.filePath(QStringLiteral("altrove.pdf"));
    const QString link = dir.filePath(QStringLiteral("Stampa.pdf"));
};

} // namespace

TEST_F(PrintDialogButton, TheDocumentWindowsPrintRefusesALinkToNothingAndKeepsIt)
{
    DocumentWindow* w = DocumentWindow::present(oneLineDocument());
    Pressed pressed;
    pressPrintToFile(&pressed, link);
    QTest::mouseClick(w->cmdStampa, Qt::LeftButton);
    ASSERT_TRUE(pressed.seen);
    EXPECT_TRUE(pressed.stayedOpen) << "the operator may give another name";
    expectLinkKeptAndWritersWord();

    // A name the writer takes passes the button and the dialog's own check: the document is printed.
    dialogs.clear();
    const QString fresh = dir.filePath(QStringLiteral("Nuovo.pdf"));
    Pressed taken;
    pressPrintToFile(&taken, fresh);
    QTest::mouseClick(w->cmdStampa, Qt::LeftButton);
    ASSERT_TRUE(taken.seen);
    EXPECT_FALSE(taken.stayedOpen);
    EXPECT_TRUE(dialogs.messageTexts().isEmpty());
    EXPECT_TRUE(QFileInfo(fresh).isFile());
}

TEST_F(PrintDialogButton, AReportPreviewsPrintRefusesALinkToNothingAndKeepsIt)
{
    Connection db{QStringLiteral("preview")};
    const QString dbPath = dir.filePath(QStringLiteral("r.db"));
    {
        QFile f(dbPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(db.openFile(dbPath));
    ASSERT_TRUE(db.executeScript(QStringLiteral("CREATE TABLE t (Atleta TEXT); INSERT INTO t VALUES ('ATL1')")));
    BandedReport r;
    r.caption = QStringLiteral("Prova");
    r.detail.height = 10;
    r.detail.items << ReportItem::field({QStringLiteral("Atleta")}, {0, 0, 80, 5});
    r.setData(runGrouped(db, QStringLiteral("SELECT Atleta FROM t"), {}));

    Pressed pressed;
    bool triggered = false;
    dialogs.onEveryModeless([&](QWidget* w) {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(w);
        if (!preview)
            return;
        const QString print = QCoreApplication::translate("QPrintPreviewDialog", "Print");
        for (QAction* a : preview->findChildren<QAction*>())
            if (a->text() == print && !triggered) {
                triggered = true;
                pressPrintToFile(&pressed, link);
                a->trigger();
            }
    });
    r.show();
    dialogs.onEveryModeless({});
    ASSERT_TRUE(triggered);
    ASSERT_TRUE(pressed.seen);
    EXPECT_TRUE(pressed.stayedOpen);
    expectLinkKeptAndWritersWord();
}
