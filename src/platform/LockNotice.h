#pragma once

#include <QString>

// What work without the operator's input (a line's messages, a timer's ticks) could not do
// because another program holds a file is told here, never in a box: a box would take the
// keyboard and the mouse, and the operator's click meant for a menu or a button would be lost
// under it. One notice for the whole program, on top, that takes neither keyboard nor mouse: a
// later failure updates its text rather than showing another; it goes once the file has stayed
// free for a moment (a lock that lets go only briefly keeps it).
namespace LockNotice {

// Shows the notice with this text, or updates it.
void tell(const QString& text);
// The lock is met again: the notice stays.
void fileHeld();
// The file was reached again: the notice goes unless the lock is met again within kFreeFor ms.
void fileFree();
inline constexpr int kFreeFor = 2000;
// Tests: how long the file must stay free (0: kFreeFor).
void setFreeFor(int ms);

bool isShown();
QString text();
// How many times the notice appeared (each showing after it had gone counts once).
int timesShown();
// Tests: the notice gone and its count back to nought.
void reset();

} // namespace LockNotice
