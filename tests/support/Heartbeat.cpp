/*
 * Measures how long the event loop stood still: a repeating timer compares each beat's time with
 * the previous beat's, keeping the longest gap and the total stall.
 */
#include "support/Heartbeat.h"

#include <algorithm>

Heartbeat::Heartbeat(int intervalMs)
{
    m_timer.setInterval(intervalMs);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        const qint64 now = m_clock.elapsed();
        m_longest = std::max(m_longest, now - m_last);
        // At the default 20 ms interval, a 250 ms gap adds 230 ms to the stall and an 80 ms gap
        // adds nothing.
        if (now - m_last > kStall)
            m_stalled += now - m_last - m_timer.interval();
        m_last = now;
        ++m_beats;
    });
    m_clock.start();
    m_timer.start();
}

qint64 Heartbeat::longestGap() const
{
    return m_longest;
}
