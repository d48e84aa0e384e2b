#pragma once

// The mouse wheel over a box whose value a wheel step changes (a closed drop-down list, a spin box,
// a date box): the box takes it only while it has the focus, so a wheel turned to scroll a page or
// a grid never changes a value the operator did not touch. Without the focus the wheel goes on to
// what holds the box, which scrolls as it would beside the box. Lists, grids and an open drop-down
// scroll as ever. One rule for the whole program, watched for every widget.
namespace WheelRule {

// Watches the program's widgets (done once, as the program starts; later calls do nothing).
void install();

// Tests only: the rule off lets the wheel change a box without the focus, as before it existed.
void setEnabled(bool enabled);

} // namespace WheelRule
