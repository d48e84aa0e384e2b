#pragma once

class frmProgrammaGare;

// Driving the events programme window as the operator does, for the tests that print from it.

// Opens the window from its menu item.
frmProgrammaGare& openProgrammeWindow();
// Picks the event with this running number in the grid.
void selectProgrammeEvent(frmProgrammaGare& w, int progressivo);
// Ends printing and closes the window when it is loaded, so that the next test finds it closed.
void closeProgrammeAfterPrinting();
