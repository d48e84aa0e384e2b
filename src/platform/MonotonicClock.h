#pragma once

#include <QElapsedTimer>

// Milliseconds from the first call, never set back with the time of day: the one clock of the
// program's paces, waits and races.
inline qint64 monotonicMs()
{
    static const QElapsedTimer t = [] {
        QElapsedTimer e;
        e.start();
        return e;
    }();
    return t.elapsed();
}
