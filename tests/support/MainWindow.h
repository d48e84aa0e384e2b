#pragma once

// The main window with the menus of the open meet, shown and made the active window, as the
// operator finds it after start-up.
void showMainWindow();
