#pragma once

// The console, the board and the PC timing window running on one open meet while another
// program holds it: shared by the tests of the rules and the bench that measures the figures.

#include "FakeModule.h"
#include "MasterWindowFixture.h"

#include "platform/Database.h"
#include "platform/LockNotice.h"
#include "platform/MonotonicClock.h"
#include "platform/ReadCheck.h"
#include "shell/Globals.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"
#include "support/Heartbeat.h"
#include "support/HeldMeet.h"
#include "timing/MasterProtocol.h"
#include "timing/ModuloPc.h"
#include "timing/frmDigitechMaster.h"
#include "timing/frmGrafica.h"
#include "timing/frmRilevazioneTempi.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <iostream>
#include <optional>

using namespace MasterProtocol;

inline constexpr int kBusy = 2000; // the program's own wait for a lock
inline const QByteArray kStart = startMessage("091530");
inline const QByteArray kTime = timeMessage(1, 1, "003000");
inline const QString kConfirm =
    QStringLiteral("Cancellazione di TUTTI i dati ricevuti da MASTER dall'inizio gara. Confermi cancellazione?");

// A click as the window system hands it over once the loop turns again: queued behind whatever
// the loop is busy with, never delivered at once.
inline void postClick(QWidget* w, QPoint at)
{
    const QPointF local(at);
    const QPointF global(w->mapToGlobal(at));
    QCoreApplication::postEvent(
        w, new QMouseEvent(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(
        w, new QMouseEvent(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

// What one run under a lock showed.
struct Figures
{
    static constexpr qint64 kDoublePoll = 60;
    qint64 longestGap = 0;    // the loop's longest stall
    qint64 stalled = 0;       // the loop's stalls in all, the operator's own wait left out
    qint64 sourcesWaited = 0; // the waits the console, the board and the tick asked for
    qint64 pressWaited = -1;
    int messages = 0;
    double pollsPerSecond = 0;
    qint64 longestPollGap = 0;
    int doublePolls = 0; // polls less than kDoublePoll ms after the one before
    qint64 shortestPollGap = -1;
    qint64 span = 0; // the run's length on the program's own clock
    bool menuOpened = false;
    QStringList boxes;
};

// The console receiving a time every half second, the board ticking every half second and the
// PC timing window polling its module every tenth of a second, on one open meet.
class SourcesUnderLockRun : public MasterWindowTest
{
protected:
    void SetUp() override
    {
        MasterWindowTest::SetUp();
        useFake();
        openWindow();
        fake->feed(kStart);
        Connection& meet = deOrvex::Manifestazione();
        path = meet.dataSource();
        // The board's header asks for a tick every half second.
        ASSERT_EQ(meet.execute(QStringLiteral("UPDATE Grafica SET progressivo = '1', cognomenome = '100 m Dorso' "
                                              "WHERE ID = (SELECT MIN(ID) FROM Grafica)")),
                  1);
        flagChiusuraGrafica = 0;
        frmGrafica::mostra();
        ASSERT_EQ(frmGrafica::instance().Timer1->interval(), 500);
        orologio.start();
        frmRilevazioneTempi::setOrologio([this] { return adesso(); });
        frmRilevazioneTempi::setLineFactory([this] {
            auto f = std::make_unique<FakeModule>();
            modulo = f.get();
            return f;
        });
        frmRilevazioneTempi::mostra();
        pc = frmRilevazioneTempi::aperta();
        ASSERT_TRUE(pc && pc->Timer1->isActive());
        modulo->allaSonda = [this] {
            sonde.append(adesso());
            if (allaSonda)
                allaSonda();
        };
        dialogs.clear();
        ReadCheck::newAction();
    }
    void TearDown() override
    {
        modulo->allaSonda = {};
        if (frmGrafica::instance().isVisible())
            frmGrafica::instance().close();
        if (pc)
            pc->cmdEsci_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frmRilevazioneTempi::setLineFactory(nullptr);
        frmRilevazioneTempi::setOrologio(nullptr);
        QFile::remove(frmGrafica::filePicture());
        MasterWindowTest::TearDown();
    }

    // Runs the sources for `length` ms while another program holds the meet whenever `heldAt`
    // says so. Right after the lock is first taken the operator clicks the "File" menu while the
    // console's first message waits for the file; at `pressAt` he presses "Cancella dati
    // ricevuti" (confirmed), queued behind a message too.
    Figures run(qint64 length, const std::function<bool(qint64)>& heldAt, qint64 pressAt)
    {
        Figures f;
        Connection& meet = deOrvex::Manifestazione();
        frmMain::instance().show();
        QMenuBar* bar = frmMain::instance().menuBar();
        QMenu* file = frmMain::instance().menu(QStringLiteral("mnuManif"));
        QPushButton* cancella = w().cmdCancella;
        qint64 beforePress = 0;
        QObject watcher;
        QObject::connect(cancella, &QPushButton::pressed, &watcher, [&] { beforePress = meet.busyWaited(); });
        // Connected after the window's own handler: runs once the press has had its answer.
        QObject::connect(cancella, &QPushButton::clicked, &watcher,
                         [&] { f.pressWaited = meet.busyWaited() - beforePress; });

        std::optional<HeldMeet> held;
        bool menuClicked = false;
        bool pressed = false;
        qint64 nextMessage = 0;
        const qint64 waitedBefore = meet.busyWaited();
        const qsizetype pollsBefore = sonde.size();
        const qint64 pollsFrom = adesso();
        const qint64 spanFrom = monotonicMs();
        QElapsedTimer clock;
        QEventLoop loop;
        QTimer driver;
        driver.setInterval(20);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            const qint64 t = clock.elapsed();
            if (auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                f.menuOpened = f.menuOpened || open == file;
                open->close();
            }
            if (t >= length) {
                held.reset();
                loop.quit();
                return;
            }
            if (heldAt(t) && !held) {
                held.emplace(path);
                meet.setBusyTimeout(kBusy);
            } else if (!heldAt(t) && held) {
                held.reset();
            }
            if (held && !menuClicked) {
                menuClicked = true;
                postClick(bar, bar->actionGeometry(file->menuAction()).center());
                nextMessage = t; // the click waits behind this message
            }
            if (held && !pressed && t >= pressAt) {
                pressed = true;
                dialogs.answer(Dialogs::Answer::Yes);
                postClick(cancella, cancella->rect().center());
                nextMessage = t;
            }
            if (t >= nextMessage) {
                nextMessage = t + 500;
                fake->feed(kTime);
                ++f.messages;
            }
        });
        const Heartbeat heartbeat;
        clock.start();
        driver.start();
        loop.exec();
        f.span = monotonicMs() - spanFrom;
        f.longestGap = heartbeat.longestGap();
        f.stalled = heartbeat.stalled() - std::max<qint64>(f.pressWaited, 0);
        f.sourcesWaited = meet.busyWaited() - waitedBefore - std::max<qint64>(f.pressWaited, 0);
        const qint64 pollsTo = adesso();
        QList<qint64> polls = sonde.mid(pollsBefore);
        f.pollsPerSecond = polls.size() * 1000.0 / double(pollsTo - pollsFrom);
        polls.prepend(pollsFrom);
        polls.append(pollsTo);
        for (qsizetype i = 1; i < polls.size(); ++i)
            f.longestPollGap = std::max(f.longestPollGap, polls.at(i) - polls.at(i - 1));
        // Between polls only: the run's ends are no polls.
        for (qsizetype i = 2; i + 1 < polls.size(); ++i) {
            const qint64 gap = polls.at(i) - polls.at(i - 1);
            f.doublePolls += gap < Figures::kDoublePoll;
            f.shortestPollGap = f.shortestPollGap < 0 ? gap : std::min(f.shortestPollGap, gap);
        }
        QCoreApplication::sendPostedEvents();
        f.boxes = dialogs.messageTexts();
        return f;
    }

    // The window's clock: real time, moved on by `avanti`.
    qint64 adesso() const { return orologio.elapsed() + avanti; }

    QString path;
    QElapsedTimer orologio;
    qint64 avanti = 0;
    FakeModule* modulo = nullptr;
    QPointer<frmRilevazioneTempi> pc;
    QList<qint64> sonde; // when each poll of the module was sent, on the window's clock
    std::function<void()> allaSonda;
};
