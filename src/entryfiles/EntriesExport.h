#pragma once

// "Iscrizioni" > "Export Iscrizioni": writes the open meet's entries into the federation entries
// file in the meets folder, with the main window disabled and the progress window shown, and
// reports the file and the rows written and left out.
void mnuExportIsc_Click();
