#include "ShellWindowsSupport.h"

#include "programme/frmProgrammaGare.h"
#include "results/frmRisultatiPerCodice.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "support/FakeSerialLine.h"
#include "support/OpenMeetTest.h"
#include "timing/frmRilevazioneTempi.h"
#include "timing/frmRisultatiPerBatteria.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTableView>
#include <gtest/gtest.h>
#include <typeinfo>

namespace {

class WindowSizes : public OpenMeetTest
{
protected:
    // On a 1280 x 800 screen the main window leaves its work area to the windows it shows.
    QSize mainWindowOnTheScreen()
    {
        frmMain& m = frmMain::instance();
        m.showNormal();
        // The screen less the main window's own title bar.
        m.setGeometry(0, 0, 1280, 770);
        QApplication::processEvents();
        return m.mdiArea()->viewport()->size();
    }

    // The window opens whole inside the work area, nothing cut off at the right or the bottom,
    // and every caption and grid heading it shows can be read whole.
    static void expectWhole(QWidget* w, const QSize& area, const std::string& name)
    {
        QApplication::processEvents();
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        QWidget* frame = sub ? static_cast<QWidget*>(sub) : w;
        const QSize needed = frame->frameSize().expandedTo(frame->minimumSizeHint());
        EXPECT_LE(needed.width(), area.width()) << name;
        EXPECT_LE(needed.height(), area.height()) << name;
        shellwin::shot(frame, QString::fromStdString(name));
        for (const QString& cut : shellwin::cutTexts(w))
            ADD_FAILURE() << name << ": " << cut.toStdString();
    }
};

} // namespace

// Each window the menus open opens whole inside the main window's work area.
TEST_F(WindowSizes, EveryWindowFitsA1280By800Screen)
{
    frmMain& m = frmMain::instance();
    const QSize area = mainWindowOnTheScreen();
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
        expectWhole(sub->widget(), area, item);
        m.closeChild(sub->widget());
    }
}

// The same for the windows other windows open, on a meet of 10 lanes.
TEST_F(WindowSizes, WindowsOpenedFromOtherWindowsFitToo)
{
    frmMain& m = frmMain::instance();
    const QSize area = mainWindowOnTheScreen();
    numeroCorsie = 10;

    // From the heat results window: the PC timing window and the scoreboard control window.
    frmRilevazioneTempi::setLineFactory([] { return std::make_unique<FakeSerialLine>(); });
    m.trigger(QStringLiteral("mnuRisPerBatterie"));
    frmRisultatiPerBatteria& heats = frmRisultatiPerBatteria::instance();
    heats.mnuRilTempi->trigger();
    QPointer<frmRilevazioneTempi> pc = frmRilevazioneTempi::aperta();
    ASSERT_TRUE(pc);
    for (int lane = 1; lane <= 8; ++lane)
        EXPECT_TRUE(pc->cmdCorsia[lane]->isVisibleTo(pc)) << lane;
    expectWhole(pc, area, "frmRilevazioneTempi");
    pc->cmdEsci->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmRilevazioneTempi::setLineFactory(nullptr);
    heats.mnuContrGraf->trigger();
    expectWhole(m.mdiArea()->activeSubWindow()->widget(), area, "mnuContrGraf");
    m.closeChild(m.mdiArea()->activeSubWindow()->widget());
    m.closeChild(&heats);

    // From the results window: the athlete window as a picker.
    m.trigger(QStringLiteral("mnuRismanuale"));
    frmRisultatiPerCodice& results = frmRisultatiPerCodice::instance();
    results.cmdCercaAtleta_Click();
    QWidget* picker = m.mdiArea()->activeSubWindow()->widget();
    EXPECT_NE(picker, &results);
    expectWhole(picker, area, "cmdCercaAtleta");
    m.closeChild(picker);
    m.closeChild(&results);

    // From the programme window: the entry time limits.
    m.trigger(QStringLiteral("mnuProgrammaGare"));
    frmProgrammaGare& programme = frmProgrammaGare::instance();
    programme.cmdTempiLimite_Click();
    QWidget* limits = m.mdiArea()->activeSubWindow()->widget();
    EXPECT_NE(limits, &programme);
    expectWhole(limits, area, "cmdTempiLimite");
    m.closeChild(limits);
    m.closeChild(&programme);
}
