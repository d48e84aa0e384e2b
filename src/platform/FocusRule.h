#pragma once

#include <QList>

class QAbstractItemView;
class QWidget;

// How the keyboard alone works every window, one rule for the whole program, watched for every
// widget:
// - Tab and Shift+Tab go through a window's controls in screen order (top to bottom, left to
//   right), reckoned as the key is pressed, so a control shown or moved by a mode takes its place;
//   the order wraps round inside the window and never leaves it for another one.
// - A grid gives the focus back: a list to pick from gives Tab to the next control at once (its
//   current row, which may choose what the window shows, stays); a grid whose cells are typed into
//   walks them and is left at its last and first cell. Ctrl+Tab and Ctrl+Shift+Tab always leave a
//   grid or a text box that takes Tab. A window that gives Tab a job of its own (a time typed into a
//   cell) does it before this rule sees the key.
// - A window shown with none of its controls holding the focus opens on the first one.
// - Escape that no control and no window key used acts as the window's "Esci" ("Annulla" in a
//   window that has no "Esci").
namespace FocusRule {

// Watches the program's widgets (done once, as the program starts; later calls do nothing).
void install();

// Tests only: the rule off leaves Tab, Shift+Tab and Escape to the toolkit's defaults.
void setEnabled(bool enabled);

// The controls of a window Tab reaches now (shown, enabled, taking the focus by Tab), in screen
// order. `window` is a top-level window or the window shown inside the main window's frame.
QList<QWidget*> chain(QWidget* window);

// The window a widget belongs to, as the rule reckons it (the frame of the main window holds one).
QWidget* windowOf(QWidget* w);

// Sets the toolkit's tab order of a window to its screen order, for code that moves the focus
// without a key (the rule reckons it again at every Tab).
void setScreenOrder(QWidget* window);

// A grid edited in its cells whose rows the operator still picks from like a list: Tab leaves it at
// once instead of walking its cells.
void tabLeavesAtOnce(QAbstractItemView* grid);

// The button Escape presses in a window: its "Esci", or its "Annulla" when it has no "Esci"; none
// when that button is hidden or disabled.
QWidget* exitButton(QWidget* window);

} // namespace FocusRule
