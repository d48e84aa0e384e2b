/*
 * Keeps one global record of a timer, the callback that runs its tick from inside a wait, and a
 * clock, so that the timer's own firings and the runs from waits share one schedule. set() records
 * the timer and stamps the last run. The timer's handler asks dueOnTimer() before running its tick
 * and calls ran() after it. Waits call runIfDue() between their sleeps, which runs the tick on the
 * timer's thread once a whole interval has passed, then restarts the timer. clear() forgets the
 * record only for the timer that set it.
 */
#include "platform/PacedTick.h"

#include "platform/MonotonicClock.h"

#include <QPointer>
#include <QThread>
#include <QTimer>
#include <limits>

namespace {

struct Tick
{
    // QPointer turns null when the timer is destroyed, so every function tests it before use.
    QPointer<QTimer> timer;
    std::function<void()> inWait;
    std::function<qint64()> clock;
    qint64 last = 0;
    bool running = false;
};

Tick g_tick;

qint64 now()
{
    return g_tick.clock ? g_tick.clock() : monotonicMs();
}

// The timer's next tick comes one interval after the one just run, whoever ran it.
void restartTimer()
{
    // start() on an active timer restarts its full interval; a stopped timer stays stopped.
    if (g_tick.timer && g_tick.timer->isActive())
        g_tick.timer->start();
}

} // namespace

namespace PacedTick {

void set(QTimer* timer, std::function<void()> inWait, std::function<qint64()> clock)
{
    g_tick = Tick{timer, std::move(inWait), std::move(clock), 0, false};
    g_tick.last = now();
}

void clear(const QTimer* timer)
{
    if (g_tick.timer.data() == timer)
        g_tick = Tick();
}

bool dueOnTimer(const QTimer* timer)
{
    if (!g_tick.timer || g_tick.timer.data() != timer)
        return true;
    const int interval = g_tick.timer->interval();
    // With an interval of 100 ms, a firing is due once 90 ms have passed since the last run.
    return now() - g_tick.last >= interval - interval / 10;
}

void ran(const QTimer* timer)
{
    if (!g_tick.timer || g_tick.timer.data() != timer)
        return;
    g_tick.last = now();
    restartTimer();
}

int runIfDue()
{
    // Only the thread that runs the windows runs the tick.
    if (!g_tick.timer || !g_tick.inWait || g_tick.timer->interval() <= 0 ||
        g_tick.timer->thread() != QThread::currentThread())
        return std::numeric_limits<int>::max();
    const int interval = g_tick.timer->interval();
    if (!g_tick.running && now() - g_tick.last >= interval) {
        g_tick.last = now();
        g_tick.running = true;
        // A copy: the tick may end its own pacing.
        const std::function<void()> tick = g_tick.inWait;
        tick();
        g_tick.running = false;
        restartTimer();
    }
    // The tick may have ended its own pacing while it ran.
    if (!g_tick.timer)
        return std::numeric_limits<int>::max();
    // With an interval of 100 ms and a run 30 ms ago, this gives 70; it is never below 1, so a
    // caller never waits 0 ms.
    return int(std::max<qint64>(1, g_tick.timer->interval() - (now() - g_tick.last)));
}

} // namespace PacedTick
