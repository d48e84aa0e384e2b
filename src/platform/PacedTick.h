#pragma once

#include <QObject>
#include <functional>

// A tick that must keep its pace whatever the files do (the PC timing module's poll: a touch is
// timed by the tick that sees it). It reads no file, so the waits for another program's lock
// run it between their sleeps when it is due, and it runs there alone: no other timer, no
// input, no box, no statement.
namespace PacedTick {

// The tick of `owner`, every `intervalMs`; `inWait` runs it from inside a wait (nullptr: none).
void set(const QObject* owner, std::function<void()> inWait, int intervalMs);
void clear(const QObject* owner);
// The owner's own timer has just run the tick: the next is due one interval from now.
void ran(const QObject* owner);
// Runs the tick if it is due and not already running; the milliseconds until it is next due
// (a large number when there is none).
int runIfDue();

} // namespace PacedTick
