#include "SourcesUnderLockFixture.h"

namespace {

class SourcesUnderLock : public SourcesUnderLockRun
{
protected:
    // What every run must show, whatever else the machine is doing: the sources wait for the lock
    // within their share of it on the program's own clock, the operator's click and press get their
    // own answers, and the lock is told once, without a box. The figures (stalls, messages and polls
    // a second, gaps between polls) are the bench's: a busy machine moves them; the tick's one
    // schedule is proved on a test clock (PcTimingWindowTest).
    void expectSourcesLeaveTheLoop(const Figures& f)
    {
        const QString inUse = HeldMeet::readRefused(path).mid(QStringLiteral("Impossibile leggere i dati: ").size());
        // The first message waits whole; a few more meet the spell (how many, the machine decides).
        EXPECT_GE(f.messages, 3) << "the console's messages came too seldom to show the lock";
        EXPECT_GE(f.sourcesWaited, kBusy) << "the sources never waited the lock out";
        // The spell's first wait is whole; the rest keep to the share.
        EXPECT_LE(f.sourcesWaited,
                  std::max<qint64>(kBusy, f.span / ReadCheck::kSpellShare) + kBusy / Connection::kShortWaitPart)
            << "the sources together waited past their share of the lock";
        EXPECT_TRUE(f.menuOpened) << "the click on the menu was lost";
        EXPECT_EQ(f.pressWaited, kBusy) << "the press did not run its job";
        EXPECT_EQ(f.boxes, (QStringList{kConfirm, QStringLiteral("Cancellazione non eseguita: ") + inUse}))
            << "a source took the operator's input with a box, or the press had no box of its own";
        EXPECT_EQ(LockNotice::timesShown(), 1) << "the lock was told more than once";
        // A deadline against a hang only.
        EXPECT_TRUE(QTest::qWaitFor([] { return !LockNotice::isShown(); }, LockNotice::kFreeFor + 60000))
            << "the notice stayed on a free file";
        EXPECT_TRUE(eventLines().contains(QStringLiteral("Dato non registrato: ") +
                                          QString::fromLatin1(kTime.left(kTime.indexOf('\r')))))
            << "what the console could not store was not logged";
    }
};

} // namespace

// Another program holds the meet for ten seconds.
TEST_F(SourcesUnderLock, ASteadyLockLeavesTheOperatorTheLoopAndTheTickItsPace)
{
    constexpr qint64 kLength = 10000;
    const Figures f = run(
        kLength, [](qint64) { return true; }, kLength / 2);
    expectSourcesLeaveTheLoop(f);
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
    expectSourcesLeaveTheLoop(f);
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pc->txtTempo->text().isEmpty(); }, 60000)); // a hang's deadline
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
        // The wait's sleeps move the window's clock on: a busy machine's late wake-ups add to it
        // only, never past a tick unseen.
        Connection::setLockSleep([this](int ms) { avanti += ms; });
        const qsizetype pollsBefore = sonde.size();
        const qint64 waitedBefore = meet.busyWaited();
        waitFrom = adesso();
        Recordset r(QString(), &meet);
        EXPECT_FALSE(r.open(QStringLiteral("SELECT * FROM Crono")));
        Connection::setLockSleep(nullptr);
        EXPECT_GE(sonde.size() - pollsBefore, (meet.busyWaited() - waitedBefore) / 100 - 1)
            << "the tick did not run while the operator waited";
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
