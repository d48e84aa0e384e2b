#pragma once

#include <QRect>
#include <optional>

class QWidget;

// A window of its own (a document's window, a report's preview) opens whole in the part of the
// screen the desktop leaves to windows, its task bar aside: one laid out larger than that part
// opens only as large as it, so that no edge of it, nor a control along it, is out of sight.
namespace ScreenRoom {

// Sizes and places `window`, not yet shown, within the room of the screen the program works on.
void fit(QWidget* window);

// The room taken for every screen's instead of what the screen says, none to go back (tests).
void setRoom(std::optional<QRect> room);

} // namespace ScreenRoom
