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

// One row per distinct event of the entries (letter case ignored, the first entry's texts kept),
// by date (year, month, day), federation number, then the key; numbered 10, 20 ... An event whose
// entries carry more than one date has one row, with the first date; `piuGiorni` then names it
// with its dates. An entry without a date (one typed by hand) counts with the date its event's
// dated entries share, else with `dataSenzaData` (the date the seeding gives an event without one).
// `error` is set when the database fails.
QVector<NewProgrammeRow> programmaDaIscrizioni(Connection& c, const QString& dataSenzaData, QString* error,
                                               QStringList* piuGiorni = nullptr);

// The events whose entries no programme row lists, each with how many entries: "title: n
// iscrizioni". `error` is set when the database fails.
QStringList gareSenzaProgramma(Connection& c, QString* error);

// The rows of a portal programme file's lines (the first is its header): one per line of at
// least 12 fields, numbered by its line. A file with no such line, or a line whose date (yyyymmdd)
// or start time (hhmm) does not read, gives no rows and `refusal` says which line and field. An
// event on more than one line keeps its first line; `piuGiorni` names it with its dates.
QVector<NewProgrammeRow> programmaDaFilePortale(const QStringList& lines, QString* refusal,
                                                QStringList* piuGiorni = nullptr);

// Deletes every programme row and adds the new ones as list events ("E1") of 0 minutes.
// Returns the database's error, "" when the programme was replaced.
QString sostituisciProgramma(Connection& c, const QVector<NewProgrammeRow>& rows);

// Entries of the meet that hold a result (a time or a status), for the question before a rebuild
// whose list rows a seeding then reaches; -1 when the database fails.
int risultatiManifestazione(Connection& c);
// The line a rebuild's question adds when entries hold results ("" for none).
QString risultatiPrimaDelCaricamento(int results);
