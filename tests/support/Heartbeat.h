#pragma once

#include <QElapsedTimer>
#include <QTimer>

// A timer beating in the event loop, as the windows' own events wait there: the longest gap
// between two beats is the longest the windows could not answer the operator.
class Heartbeat
{
public:
    explicit Heartbeat(int intervalMs = 20);
    // The longest time between two beats so far (the first counted from the start), in milliseconds.
    qint64 longestGap() const;
    int beats() const { return m_beats; }
    // The time the loop stood still, in all: the gaps longer than kStall, each less one beat's
    // interval (a busy machine's ordinary delays are not counted).
    static constexpr qint64 kStall = 100;
    qint64 stalled() const { return m_stalled; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    int m_beats = 0;
    qint64 m_stalled = 0;
};
