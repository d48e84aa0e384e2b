#pragma once

#include <QPoint>
#include <QSize>
#include <optional>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

// The main window's work area keeps every control of its child windows within the operator's
// reach, whatever the screen and its scale: the area scrolls to any part of a window that reaches
// past it, a control the keyboard moves to is scrolled into view, and a window opens inside it.
namespace WorkArea {

// Gives the area its scroll bars (shown while a window reaches past it) and makes it follow the
// keyboard's focus. The main window calls it once.
void attach(QMdiArea* area);

// Where a window of size `frame` asked at `wanted` opens in an area of size `area`: at `wanted`
// while the whole window fits there, otherwise moved up and left just enough to lie inside the
// area; a window larger than the area opens at its top or left edge.
QPoint placeInside(const QSize& area, const QSize& frame, const QPoint& wanted);

// Moves a child window's frame to `wanted` (where it stands when none) by placeInside, in the
// part of the area shown.
void place(QMdiSubWindow* sub, std::optional<QPoint> wanted = std::nullopt);

// Scrolls the area that holds `control` so that the control is in view (as much of it as the
// area can show, its top-left corner first).
void scrollToShow(QWidget* control);

// The rule switched off shows the area as it was without it: no scroll bars, no follow of the
// focus, windows where they ask to be (tests).
void setEnabled(bool on);
bool enabled();

} // namespace WorkArea
