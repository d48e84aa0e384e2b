#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Connection;
class Progress;

// Writes the results of the open meet into a federation results file: the header line, the
// individual entries with a result or a disqualification, then the relay teams, each with its
// split rows. On the way it gives the exported entries that lack them the date the seeding gives
// from the meet's date and the default start time, kept only once the file is written; a meet
// without a date gives none, and those rows are named. Knows nothing of windows.
class ResultsFileWriter
{
public:
    // The header values of the open meet the rows carry.
    struct Meet
    {
        QString name, date /* dd/mm/yy */, place, pool, timing;
    };

    struct Outcome
    {
        bool ok = false;
        QString error;        // why nothing was written or changed
        int results = 0;      // result rows written
        int splits = 0;       // split rows written
        int notConverted = 0; // entries left out: their event has no federation number, or their
                              // athlete or a leg is one the meet does not hold (the import would stop)
        QStringList notHeld;  // the entries left out for an athlete the meet does not hold, named
        // Result rows written without a date, which the import refuses, named as the entries
        // export names its own (EntriesFileWriter::undatedLine) and not counted in `results`.
        QStringList undated;
        QList<int> unwritable; // lines written with letters the code page has not
    };

    // "Risultati_" + meet code + ".csv" in the meets folder (which ends in a separator).
    static QString targetPath(const QString& meetsFolder, const QString& meetCode);

    // The progress runs from 0 to 100 once per pass. On failure neither the file nor the meet
    // changes, with one exception: when the finished file cannot be renamed into place after the
    // meet's commit, the filled dates and times stay and the error says so.
    static Outcome write(Connection& db, const QString& path, const Meet& meet, Progress& progress);

    // Value forms of the file.
    // The number a code holds, as the legacy leading-number read gives it ("0012345" -> "12345",
    // "0000-12" -> "-12"); "0" when it holds none.
    static QString numberForm(const QString& value);
    // mm.ss.cc -> mmsscc (a seven-character time first gets its leading "0"); "" stays "".
    static QString timeForm(const QString& tempo);
    // First letter of the level, "E" written "B"; "D" for no level.
    static QString levelLetter(const QString& livello);
    // "_" for a valid result, "S" for a disqualification (reason: the eighth character of the
    // note), "N" otherwise.
    static QString status(const QString& tempo, const QString& note, QString* reason);
    // The distance and leg of relay split k (1 to 15) for the relay type ("4X25", "4X50", "4X10",
    // "4X20"); false when the split has no row.
    static bool relaySplit(const QString& type, int k, QString* metres, int* leg);
};
