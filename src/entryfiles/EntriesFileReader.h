#pragma once

#include "entryfiles/ImportFile.h"
#include "entryfiles/WorkRow.h"

#include <QString>
#include <QStringList>
#include <functional>

class Connection;

// Reads a federation entries file (";"-separated, 60 columns, Windows-1252, a header line)
// into the import work table, one row per data line, and stops at the first line that fails
// a test. Knows nothing of windows: the caller shows the outcome and the running count.
class EntriesFileReader
{
public:
    struct Options
    {
        // Event number 30 read as the 3000 m freestyle instead of the 50 m breaststroke.
        bool cod30Stile3000 = false;
    };

    struct Outcome
    {
        bool completed = false; // every line read without a stop
        int rows = 0;           // rows added to the work table
        QString message;        // why the read stopped; empty when completed
    };

    // One data line turned into a work row: the row (none for a line too short to hold one)
    // and the message of the test that refused it (empty when the line passed).
    struct Line
    {
        bool hasRow = false;
        WorkRow row;
        QString message;
    };

    // Called with the number of rows read at every hundredth row, so the caller can show it
    // and let the event loop run.
    using CountShown = std::function<void(int rows)>;

    // Empties the work table and reads the file into it, in one transaction. A file that cannot
    // be read, is empty, is not text or has an absurdly long line stops the read before any row
    // is added. A database failure stops the read with the table empty.
    static Outcome read(Connection& db, const QString& path, const Options& options, const CountShown& countShown = {});

    // The conversions and tests of one data line (lineNumber counts from 1 after the header).
    // The event-number conversion follows the process-wide lifesaving flag.
    static Line convert(const QString& line, int lineNumber, const Options& options);

    // "Caricamento interrotto." and an empty line before every reason.
    static QString stopMessage(const QString& reason);

    // Longest line accepted; a line of the layout is a few hundred characters.
    static constexpr int kMaxLineLength = ImportFile::kMaxLineLength;
};
