#include "platform/PacedTick.h"

#include "platform/MonotonicClock.h"

#include <QPointer>
#include <QThread>
#include <limits>

namespace {

struct Tick
{
    QPointer<const QObject> owner;
    std::function<void()> inWait;
    int interval = 0;
    qint64 last = 0;
    bool running = false;
};

Tick g_tick;

} // namespace

namespace PacedTick {

void set(const QObject* owner, std::function<void()> inWait, int intervalMs)
{
    g_tick = Tick{owner, std::move(inWait), intervalMs, monotonicMs(), false};
}

void clear(const QObject* owner)
{
    if (g_tick.owner == owner)
        g_tick = Tick();
}

void ran(const QObject* owner)
{
    if (g_tick.owner == owner)
        g_tick.last = monotonicMs();
}

int runIfDue()
{
    // Only the thread that runs the windows runs the tick.
    if (!g_tick.owner || !g_tick.inWait || g_tick.interval <= 0 || g_tick.owner->thread() != QThread::currentThread())
        return std::numeric_limits<int>::max();
    if (!g_tick.running && monotonicMs() - g_tick.last >= g_tick.interval) {
        g_tick.last = monotonicMs();
        g_tick.running = true;
        // A copy: the tick may end its own pacing.
        const std::function<void()> tick = g_tick.inWait;
        tick();
        g_tick.running = false;
    }
    if (!g_tick.owner)
        return std::numeric_limits<int>::max();
    return int(std::max<qint64>(1, g_tick.interval - (monotonicMs() - g_tick.last)));
}

} // namespace PacedTick
