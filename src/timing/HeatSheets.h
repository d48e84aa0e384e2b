#pragma once

#include "platform/BandedReport.h"
#include "programme/EventCounts.h"

#include <QString>

class Connection;

// "Cartellini batteria": one sheet per heat of an event (entries by lane), or the sheet of one
// finished heat (entries by result with their arrival positions and printed results).
namespace HeatSheets {

struct Request
{
    EventKey key;
    bool oneHeat = false;
    QString batteria; // the heat, when oneHeat
    // The page header's values.
    QString codice, nome, data, luogo, vasca, crono;
};

// The result as printed: with manual timing ("M") a real result to the tenth, else as it is.
QString printedResult(const QString& tempoConseguito, const QString& tipoCronometraggio);

// The arrival position notes of a heat in result order: "- " n " -", "-    -" for a result equal
// to the one before as the sheet prints it (under manual timing to the tenth); an entry that has a
// note keeps it and still takes its place. The positions run over the entries ranked as timed only:
// one without a result (empty or "99.99.99") or with a status keeps its note, if any, and gets
// neither a position nor the tie mark.
QStringList arrivalNotes(const QStringList& results, const QStringList& notes, bool manualTiming);

// Stores the printed result of every entry of the heat (emptied where it has none), in one
// transaction.
bool storePrintedResults(Connection& c, const EventKey& key, const QString& batteria, const QString& crono,
                         QString* error = nullptr);

// The grouped rows of the print: one group per heat, ascending (heat 0 first), entries by lane; or
// the one heat by result with the arrival positions in its Note column (the table keeps its notes).
// Their printed result is always the stored result by the timing type's rule.
GroupedResult sheetData(Connection& c, const Request& r);

// The report for the data: the relay layout when the event is a relay.
BandedReport report(const GroupedResult& data, const Request& r);

// Stores the printed results (one heat), reads the data and shows the report. False when the
// print could not be made.
bool print(Connection& c, const Request& r);

} // namespace HeatSheets
