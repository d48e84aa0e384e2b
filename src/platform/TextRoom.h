#pragma once

class QWidget;

// A window laid out for the program's usual text keeps every caption whole when the desktop makes
// the text larger: its controls' fixed sizes and places, its grids' columns and rows and its own
// fixed size grow by the text's ratio, so that labels, buttons and grid headings have the room the
// larger text needs. At the usual text size, or a smaller one, nothing changes.
namespace TextRoom {

// The point size of the text the windows were laid out for.
constexpr double kLaidOutPoints = 9.0;

// How much larger than kLaidOutPoints the application's text is (1 when it is not larger).
double ratio();

// Grows `window` to the application's text as above; a window grown before is grown only by what
// the text has grown since (and brought back by as much when the text is made smaller again). Whether it grew the
// window. The main window calls it for every window it opens.
bool fit(QWidget* window);

// The rule switched off leaves every window at its laid-out sizes (tests).
void setEnabled(bool on);
bool enabled();

} // namespace TextRoom
