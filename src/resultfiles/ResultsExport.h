#pragma once

// "Risultati" > "Export risultati" > "CSV": writes the open meet's results into the federation
// results file in the meets folder, with the main window disabled and the progress window shown,
// and reports the file and the rows written and left out.
void mnuCSV_Click();
