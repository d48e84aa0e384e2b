#pragma once

#include <QObject>
#include <functional>

class QTimer;

// A tick that must keep its pace whatever the files do (the PC timing module's poll: a touch is
// timed by the tick that sees it). It reads no file, so the waits for another program's lock
// run it between their sleeps when it is due, and it runs there alone: no other timer, no
// input, no box, no statement.
//
// The owner's timer and the waits keep one schedule: a tick run inside a wait puts the timer's
// next tick one interval after it, and a timer's tick that comes sooner than that (it fell due
// during the wait and fires as soon as the wait returns) is left out, so the tick never runs
// twice in a row.
namespace PacedTick {

// The tick of `timer` (its owner's), every interval of the timer on `clock` (nullptr: the
// monotonic clock); `inWait` runs it from inside a wait.
void set(QTimer* timer, std::function<void()> inWait, std::function<qint64()> clock = nullptr);
void clear(const QTimer* timer);
// Whether the timer's tick that has just fired is due: false when the tick ran within the last
// interval (a coarse timer may fire a little early, so a tenth of the interval is let pass).
bool dueOnTimer(const QTimer* timer);
// The timer's own tick has just run: the next is due one interval from now.
void ran(const QTimer* timer);
// Runs the tick if it is due and not already running; the milliseconds until it is next due
// (a large number when there is none).
int runIfDue();

} // namespace PacedTick
