#pragma once

#include <QString>

class Spreadsheet;

// The open meet's results copied into a spreadsheet: a heading row, one row per entry with a
// result, and a first-leg row under each relay team with a first swimmer and its third split,
// showing the split at the end of the first leg.
void mnuExcel_Click();

// The rows of the export put into a sheet (the meet's entries through the shared recordsets).
void riempiFoglioRisultati(Spreadsheet& sheet);

// "mm.ss.cc" -> mm'ss"cc; a time of another length is read as m.ss.cc.
QString tempoFoglio(const QString& tempo);
// Abbreviation of the category of a birth year and sex ("RAG", "ESA", empty for none).
QString abbreviazioneCategoria(qint16 anno, const QString& sesso);
// The event of a relay's first leg: "SL4X100" -> "SL100", "MI4X50" -> "DO50".
QString garaPrimaFrazione(const QString& staffetta);
// The split column (Passaggio1 ..) at the end of a relay's first leg: 1 for legs of 25 or 50 m, 2 for
// 100 m, 4 for 200 m; 0 for a code that names no leg length.
int passaggioPrimaFrazione(const QString& staffetta);
