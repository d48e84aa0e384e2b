// A long job started in a window of its own, outside the main window (a document's window, a
// report's preview), shows its progress in front of that window, not behind it in the work area.

#include "ShellWindowsSupport.h"

#include "platform/Document.h"
#include "platform/DocumentWindow.h"
#include "platform/Progress.h"
#include "shell/frmElaborazioneInCorso.h"
#include "shell/frmMain.h"
#include "support/DocumentFiles.h"
#include "support/ScriptedDialogs.h"
#include "support/TempStartup.h"

#include <QApplication>
#include <QFile>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// What the operator sees of the progress window each time its bar moves.
struct Seen
{
    bool shown = false;
    bool ownWindow = false;
    bool toolOfStarter = false;
    bool overStarter = false;
    int value = 0;
};

class ProgressInFront : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frmMain::instance().show();
        shellwin::activate(&frmMain::instance());
    }
    void TearDown() override
    {
        QObject::disconnect(m_watch);
        DocumentFiles::deleteDocumentWindows();
    }

    // Records what shows at every step of the bar, the job started in `starter`.
    void watch(QWidget* starter)
    {
        frmElaborazioneInCorso& p = frmElaborazioneInCorso::instance();
        m_watch = QObject::connect(p.pgbAvanzamento, &QProgressBar::valueChanged, [this, &p, starter](int v) {
            Seen s;
            s.shown = p.isVisible();
            s.ownWindow = p.isWindow();
            s.toolOfStarter = p.windowHandle() && p.windowHandle()->transientParent() == starter->windowHandle() &&
                              p.windowType() == Qt::Tool;
            s.overStarter = starter->frameGeometry().contains(p.frameGeometry().center());
            s.value = v;
            seen.append(s);
        });
    }

    void expectInFrontAllAlong(QWidget* starter)
    {
        ASSERT_GE(seen.size(), 2) << "the bar advances";
        EXPECT_EQ(seen.last().value, 100);
        for (const Seen& s : seen) {
            EXPECT_TRUE(s.shown) << s.value;
            EXPECT_TRUE(s.ownWindow && s.toolOfStarter) << s.value << ": a tool window of the starting window";
            EXPECT_TRUE(s.overStarter) << s.value;
        }
        // At the end it goes, and the starting window is in front again.
        EXPECT_FALSE(frmElaborazioneInCorso::instance().isVisible());
        EXPECT_TRUE(starter->isEnabled());
    }

    TempStartup ts;
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    QList<Seen> seen;
    QMetaObject::Connection m_watch;
};

} // namespace

// A long document printed from its own window, that window in front: the progress window is in
// front of it and advances, and goes at the end.
TEST_F(ProgressInFront, ALongPrintFromADocumentsWindowShowsItsProgressInFrontOfIt)
{
    auto d = std::make_shared<Document>();
    for (int page = 1; page <= 12; ++page) {
        d->typeText(QStringLiteral("Pagina %1").arg(page));
        d->insertPageBreak();
    }
    DocumentWindow* w = DocumentWindow::present(d);
    shellwin::activate(w);
    watch(w);
    const QString pdf = dir.filePath(QStringLiteral("programma.pdf"));
    dialogs.answerPrinter(pdf);
    w->cmdStampa_Click();
    ASSERT_TRUE(QFile::exists(pdf));
    expectInFrontAllAlong(w);
}

// The same for a report's preview (the race cards), and for a job of the work area's windows the
// progress window stays in the work area.
TEST_F(ProgressInFront, APreviewsJobShowsInFrontOfThePreviewAndAWorkAreaJobInTheArea)
{
    QWidget preview;
    preview.setWindowTitle(QStringLiteral("Cartellini"));
    preview.resize(700, 500);
    preview.show();
    shellwin::activate(&preview);
    watch(&preview);
    {
        JobInProgress job(&preview, QStringLiteral("Cartellini"));
        for (int v = 10; v <= 100; v += 30)
            job.progress().setValue(v);
    }
    expectInFrontAllAlong(&preview);

    // A job of the main window's own windows: in its work area, as before.
    frmElaborazioneInCorso& p = frmElaborazioneInCorso::instance();
    p.begin();
    EXPECT_TRUE(p.isVisible());
    auto* sub = qobject_cast<QMdiSubWindow*>(p.parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->mdiArea(), frmMain::instance().mdiArea());
    p.end();
    EXPECT_FALSE(p.isVisible());
}
