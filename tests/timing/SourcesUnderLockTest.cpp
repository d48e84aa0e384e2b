#include "FakeModule.h"
#include "MasterWindowFixture.h"

#include "platform/Database.h"
#include "platform/LockNotice.h"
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

namespace {

constexpr int kBusy = 2000; // the program's own wait for a lock
const QByteArray kStart = startMessage("091530");
const QByteArray kTime = timeMessage(1, 1, "003000");
const QString kConfirm =
    QStringLiteral("Cancellazione di TUTTI i dati ricevuti da MASTER dall'inizio gara. Confermi cancellazione?");

// A click as the window system hands it over once the loop turns again: queued behind whatever
// the loop is busy with, never delivered at once.
void postClick(QWidget* w, QPoint at)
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
    qint64 longestGap = 0;    // the loop's longest stall
    qint64 stalled = 0;       // the loop's stalls in all, the operator's own wait left out
    qint64 sourcesWaited = 0; // the waits the console, the board and the tick asked for
    qint64 pressWaited = -1;
    int messages = 0;
    double pollsPerSecond = 0;
    qint64 longestPollGap = 0;
    bool menuOpened = false;
    QStringList boxes;
};

// The console receiving a time every half second, the board ticking every half second and the
// PC timing window polling its module every tenth of a second, on one open meet.
class SourcesUnderLock : public MasterWindowTest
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
        QCoreApplication::sendPostedEvents();
        f.boxes = dialogs.messageTexts();
        return f;
    }

    // What every run must show: the loop answers the operator, the sources tell the lock once
    // and without a box, the tick keeps its pace, and each click gets its own answer.
    void expectSourcesLeaveTheLoop(const Figures& f, qint64 length)
    {
        const QString inUse = HeldMeet::readRefused(path).mid(QStringLiteral("Impossibile leggere i dati: ").size());
        EXPECT_GE(f.messages, int(length / 1000)) << "the console's messages came too seldom to show the lock";
        std::cout << "messages " << f.messages << ", longest stall " << f.longestGap << " ms, stalled " << f.stalled
                  << " ms, sources waited " << f.sourcesWaited << " ms, press waited " << f.pressWaited << " ms, "
                  << f.pollsPerSecond << " polls/s, longest poll gap " << f.longestPollGap << " ms\n";
        EXPECT_LE(f.longestGap, kBusy * 7 / 4) << "the windows stood still longer than one wait";
        EXPECT_LT(f.sourcesWaited, length / 4) << "the sources together waited most of the lock";
        EXPECT_LT(f.stalled, length / 2) << "the loop was not free most of the time";
        EXPECT_GE(f.pollsPerSecond, 8.0) << "the timing tick lost its pace";
        EXPECT_LE(f.longestPollGap, 400) << "the timing tick stopped";
        EXPECT_TRUE(f.menuOpened) << "the click on the menu was lost";
        EXPECT_EQ(f.pressWaited, kBusy) << "the press did not run its job";
        EXPECT_EQ(f.boxes, (QStringList{kConfirm, QStringLiteral("Cancellazione non eseguita: ") + inUse}))
            << "a source took the operator's input with a box, or the press had no box of its own";
        EXPECT_EQ(LockNotice::timesShown(), 1) << "the lock was told more than once";
        EXPECT_TRUE(QTest::qWaitFor([] { return !LockNotice::isShown(); }, LockNotice::kFreeFor + 1500))
            << "the notice stayed on a free file";
        EXPECT_TRUE(eventLines().contains(QStringLiteral("Dato non registrato: ") +
                                          QString::fromLatin1(kTime.left(kTime.indexOf('\r')))))
            << "what the console could not store was not logged";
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

} // namespace

// Another program holds the meet for ten seconds.
TEST_F(SourcesUnderLock, ASteadyLockLeavesTheOperatorTheLoopAndTheTickItsPace)
{
    constexpr qint64 kLength = 10000;
    const Figures f = run(
        kLength, [](qint64) { return true; }, kLength / 2);
    expectSourcesLeaveTheLoop(f, kLength);
}

// Another program holds the meet two and a half seconds at a time and lets go for a fifth of a
// second in between: one spell of the lock, told once.
TEST_F(SourcesUnderLock, AFlappingLockIsOneSpellToldOnce)
{
    constexpr qint64 kHeld = 2500;
    constexpr qint64 kFree = 200;
    constexpr qint64 kLength = 3 * (kHeld + kFree);
    const Figures f = run(
        kLength, [](qint64 t) { return t % (kHeld + kFree) < kHeld; }, kHeld + kFree + 1000);
    expectSourcesLeaveTheLoop(f, kLength);
}

// The operator's action waits for the held meet while the PC timing runs a race: a pad touched
// during that wait is recorded with the time it was touched, to the tick's tenth.
TEST_F(SourcesUnderLock, APadTouchedWhileTheOperatorWaitsIsRecordedWithItsOwnTime)
{
    constexpr int kWait = 1000;
    constexpr qint64 kTouchFrom = 300; // into the wait
    constexpr qint64 kTouchTo = 600;
    Connection& meet = deOrvex::Manifestazione();
    frmGrafica::instance().close();
    w().Timer1->stop();
    // The start input: the clock runs from the poll that sees it.
    qint64 start = -1;
    allaSonda = [&] {
        if (start < 0) {
            start = adesso();
            modulo->risposta = QByteArray::fromHex("ff0000");
        } else {
            modulo->risposta = QByteArray::fromHex("ff8000");
        }
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pc->txtTempo->text().isEmpty(); }, 1000));
    avanti = 3000; // past the first seconds of a race, when a pad does not count yet
    qint64 waitFrom = -1;
    qint64 touched = -1;
    allaSonda = [&] {
        const qint64 now = adesso();
        const bool down = waitFrom >= 0 && now - waitFrom >= kTouchFrom && now - waitFrom < kTouchTo;
        if (down && touched < 0)
            touched = now;
        modulo->risposta = QByteArray::fromHex(down ? "fb8000" : "ff8000"); // lane 3's pad
    };
    QTest::qWait(300);
    {
        HeldMeet held(path);
        meet.setBusyTimeout(kWait);
        ReadCheck::newAction();
        const qsizetype pollsBefore = sonde.size();
        waitFrom = adesso();
        Recordset r(QString(), &meet);
        EXPECT_FALSE(r.open(QStringLiteral("SELECT * FROM Crono")));
        const qint64 waited = adesso() - waitFrom;
        EXPECT_GE(sonde.size() - pollsBefore, waited / 100 - 2) << "the tick did not run while the operator waited";
    }
    QCoreApplication::sendPostedEvents();
    ReadCheck::newAction();
    ASSERT_GE(touched, 0);
    // The tick that saw the pad first is at most a tenth after the touch began.
    const qint64 tenths = (touched - start) / 100;
    const QString recorded = pc->txtPin[3]->text();
    EXPECT_TRUE(recorded == ModuloPc::testoTempo(tenths) || recorded == ModuloPc::testoTempo(tenths + 1))
        << "recorded " << recorded.toStdString() << ", touched at " << ModuloPc::testoTempo(tenths).toStdString();
    EXPECT_EQ(pc->lblVasca[3]->text(), QStringLiteral("1"));
}
