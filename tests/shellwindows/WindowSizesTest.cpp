#include "shell/frmMain.h"
#include "support/OpenMeetTest.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

namespace {

class WindowSizes : public OpenMeetTest
{
};

} // namespace

// On a 1280 x 800 screen the main window leaves its work area to the windows its menus open:
// each one opens whole inside it, nothing cut off at the right or the bottom.
TEST_F(WindowSizes, EveryWindowFitsA1280By800Screen)
{
    frmMain& m = frmMain::instance();
    m.showNormal();
    // The screen less the main window's own title bar.
    m.setGeometry(0, 0, 1280, 770);
    QApplication::processEvents();
    const QSize area = m.mdiArea()->viewport()->size();
    ASSERT_LE(area.width(), 1280);
    ASSERT_LE(area.height(), 770);
    const char* const items[] = {"mnuApriMan",        "MnuSocietaMan",     "MnuAtletiMan",   "mnuPunteggi",
                                 "mnuIscrizioneAtleti", "mnuGestIsc",      "mnuStampeIsc",   "mnuProgrammaGare",
                                 "mnuRismanuale",     "mnuRisPerBatterie", "mnuRS232Master", "mnuGestioneCat",
                                 "mnuClassifiche",    "mnuImportFile",     "mnuImportORVEX", "mnuControlloGrafica"};
    for (const char* item : items) {
        m.trigger(QString::fromUtf8(item));
        QApplication::processEvents();
        QMdiSubWindow* sub = m.mdiArea()->activeSubWindow();
        ASSERT_NE(sub, nullptr) << item;
        const QSize needed = sub->frameSize().expandedTo(sub->minimumSizeHint());
        EXPECT_LE(needed.width(), area.width()) << item;
        EXPECT_LE(needed.height(), area.height()) << item;
        m.closeChild(sub->widget());
    }
}
