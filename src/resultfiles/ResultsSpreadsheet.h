#pragma once

#include <QString>

class Spreadsheet;

// The open meet's results copied into a spreadsheet: a heading row, one row per entry with a
// result, and a first-leg row under each relay team with a first swimmer and its third split.
void mnuExcel_Click();

// The rows of the export put into a sheet (the meet's entries through the shared recordsets).
void riempiFoglioRisultati(Spreadsheet& sheet);

// "mm.ss.cc" -> mm'ss"cc; a time of another length is read as m.ss.cc.
QString tempoFoglio(const QString& tempo);
// Abbreviation of the category of a birth year and sex ("RAG", "ESA", empty for none).
QString abbreviazioneCategoria(qint16 anno, const QString& sesso);
// The event of a relay's first leg: "SL4X100" -> "SL100", "MI4X50" -> "DO50".
QString garaPrimaFrazione(const QString& staffetta);
