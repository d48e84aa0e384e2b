#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>

class Connection;
class Recordset;

// The meet's timing records (table Crono): "Start" rows, one "Tempo" row per touch and the
// console's "Reset" rows. Every row of one start carries the start's TimeStamp, compared only
// as exact text. One function per write and per selection, values always bound.
namespace TimingRecords {

// One touch of a start: the time (swim time text, "" when unreadable), lane and the ordinal of
// the touch within its lane.
struct Touch
{
    QString tempo;
    int corsia = 0;
    int vasca = 0;
};

// Records a start: deletes every row of that TimeStamp, then adds the "Start" row and the
// touches, in one transaction (recording a start again replaces it, never doubles it).
bool recordStart(Connection& c, const QString& timeStamp, const QVector<Touch>& touches = {}, QString* error = nullptr);
// A TimeStamp for a new start given at `stamp`: `stamp` itself when no stored record holds it,
// else `stamp` followed by " #2", " #3", ... (the first no record holds). The clock may show a
// second again (summer time ends, the clock is set): the later start must not be saved over the
// earlier's records. The form still orders by its time of day, just after the plain stamp.
// False with *error set when the records could not be read.
bool unusedTimeStamp(Connection& c, const QString& stamp, QString* result, QString* error = nullptr);
// Adds one "Tempo" row to a start, as the console reports it.
bool addTime(Connection& c, const QString& timeStamp, const Touch& touch, QString* error = nullptr);
// Adds one "Reset" row to a start.
bool addReset(Connection& c, const QString& timeStamp, QString* error = nullptr);
// Deletes every timing record, in one transaction.
bool deleteAll(Connection& c, QString* error = nullptr);
// Marks a row (the chosen "Start" row) as loaded into a heat: Caricato "OK".
bool markLoaded(Connection& c, qint64 id, QString* error = nullptr);

// Who recorded a start, told by the form of its TimeStamp: the console's is always "hh:mm.ss"
// (six digits), the PC module's dated "yyyy-mm-dd hh:mm:ss" (" #2" ... after a second used
// twice), anything else came from an ARES file ("hh:mm:ss" in the files seen).
enum class StartSource { Console, PcModule, Ares };
StartSource sourceOf(const QString& timeStamp);
// The source as the operator knows it: "console", "PC", "ARES".
QString sourceName(StartSource source);

// A "Start" row as the starts list holds it.
struct StartRow
{
    qint64 id = 0;
    QString timeStamp;
    bool loaded = false; // Caricato "OK"
};
// The start to stand on for the timing source chosen: its start of the highest ID (every writer
// adds a start's "Start" row anew, so the ID orders the starts as recorded, whatever the time of
// day says after midnight or on a second day). The PC module's start the list stands on
// (`current`) is kept when it was saved after that start and that start is loaded already (or
// the source has none): the PC then timed a race the source missed. With no start of the source,
// the newest start of any; 0 when the list is empty.
qint64 newestStart(const QVector<StartRow>& starts, StartSource chosen, qint64 current = 0);

// Selections, each opening the given recordset on its rows:
// the starts ("Start" rows) in the order they were given: by date (a start without one is
// today's), then by time of day;
bool openStarts(Recordset& rs);
// every row of one start, by time, rows without a time ("Start", "Reset") first;
bool openRecordsOfStart(Recordset& rs, const QString& timeStamp);
// the touches of one start that have a length (Vasca > 0), by Vasca, as stored within one Vasca;
bool openTouchesByLength(Recordset& rs, const QString& timeStamp);
// the same touches as stored (lane by lane in increasing Vasca for every writer).
bool openTouches(Recordset& rs, const QString& timeStamp);

} // namespace TimingRecords
