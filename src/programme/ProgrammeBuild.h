#pragma once

// The programme rebuilt whole: from the distinct events the entries name, or from the portal's
// programme file. Each build replaces every programme row in one transaction.

#include <QString>
#include <QStringList>
#include <QVector>

class Connection;

struct NewProgrammeRow
{
    int progressivo = 0;
    QString gara, codGaraKTL, sesso, categoria, anno, livello, data, ora;
};

// One row per distinct event and date of the entries (letter case ignored, the first entry's
// texts kept), by date (year, month, day), federation number, then the key; numbered 10, 20 ...
// An entry without a date (one typed by hand) counts with the date its event's dated entries
// share, else with `dataSenzaData` (the date the seeding gives an event without one), so it
// joins its event's row. `error` is set when the database fails.
QVector<NewProgrammeRow> programmaDaIscrizioni(Connection& c, const QString& dataSenzaData, QString* error);

// The rows of a portal programme file's lines (the first is its header): one per line of at
// least 12 fields, numbered by its line. A file with no such line, or a line whose date (yyyymmdd)
// or start time (hhmm) does not read, gives no rows and `refusal` says which line and field.
QVector<NewProgrammeRow> programmaDaFilePortale(const QStringList& lines, QString* refusal);

// Deletes every programme row and adds the new ones as list events ("E1") of 0 minutes.
// Returns the database's error, "" when the programme was replaced.
QString sostituisciProgramma(Connection& c, const QVector<NewProgrammeRow>& rows);
