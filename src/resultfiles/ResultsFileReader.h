#pragma once

#include "entryfiles/WorkRow.h"

#include <QString>

class Connection;
class Progress;

// Reads a federation results file (";"-separated, 30 fields, a header line) into the import work
// table, one row per data line, and stops at the first line that fails a test; a line that names
// an athlete, an event, a sex, a date or a time the meet cannot take is kept in the table with the
// reason. Knows nothing of windows.
class ResultsFileReader
{
public:
    struct Outcome
    {
        bool completed = false; // every line read without a stop
        int rows = 0;           // rows added to the work table
        QString message;        // why the read stopped; empty when completed
        QString meetName;       // the meet the first row names
    };

    // One data line turned into a work row: the row (none for a line too short to hold one)
    // and the message of the test that refused it (empty when the line passed).
    struct Line
    {
        bool hasRow = false;
        WorkRow row;
        QString message;
        QString meetName;
    };

    // Empties the work table and reads the file into it, in one transaction. The event-number
    // conversion follows the process-wide lifesaving flag. The progress shows a bar that fills
    // over 99 lines and starts again, and the line reached every 99 lines.
    static Outcome read(Connection& db, const QString& path, Progress& progress);

    // The conversions and tests of one data line (lineNumber counts from 1 after the header); the
    // athlete test looks the code up in the meet.
    static Line convert(Connection& db, const QString& line, int lineNumber);
};
