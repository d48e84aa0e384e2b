#pragma once

class QWidget;

// A window's controls keep their places when one of them is hidden or shown: a hidden control
// leaves its place empty, so no other control moves under the operator's pointer and a click
// aimed at one button never lands on the one that took its place.
namespace ControlPlaces {

// Makes every control laid out in `window` keep its place while hidden (its own windows and the
// parts Qt's controls are made of aside). The main window calls it for every window it shows.
void keep(QWidget* window);

} // namespace ControlPlaces
