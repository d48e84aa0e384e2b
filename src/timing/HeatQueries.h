#pragma once

#include "programme/EventCounts.h"
#include "timing/TimingRecords.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

class Connection;
class Recordset;

// The heat results window's queries: the heats of an event, the entries of one heat, the loads of
// a recorded start into a heat, and the text of a start's records.
namespace HeatQueries {

// The result that stands for "no time"; an empty result sorts as it does.
inline const QString kNoTime = QStringLiteral("99.99.99");

// The heats (Batteria > 0) of the event's entries, ascending, as text.
QStringList heatsOfEvent(Connection& c, const EventKey& key, bool* ok = nullptr);

// The start of a query of an event's entries (the key's values appended to `params`) with the
// athlete's Cognome, nome, anno, sesso and the club's societa; conditions and an order may follow.
QString eventEntriesSelect(const EventKey& key, QVariantList& params);
// The order of a heat by result: an empty result reads "99.99.99", after every time; then surname
// and first name.
QString resultOrder();

// The entries of one heat (the heat box's text; an empty text lists nothing) with the athlete's
// Cognome, nome, anno, sesso and the club's societa; by lane, or by result time then surname and
// first name, an empty result read as "99.99.99" after every time.
bool openHeatEntries(Recordset& rs, const EventKey& key, const QString& batteria, bool byTime);

// An entry of the shown heat with its lane, in the list's order; its note (a status keeps the
// load off the row) and the name a load's report gives it.
struct EntryLane
{
    qint64 id = 0;
    int corsia = 0;
    QString note;
    QString nome;
};

enum class LoadKind {
    Full,     // result and splits, the start's highest length being the finish
    FinalOnly // the last record of each lane as the result, splits 15 to 29 kept
};

// What a load tells the operator: the rows it left as they are, the rows whose result it took
// away or could not give, or that it loaded nothing at all.
struct LoadReport
{
    // The start has no touch of a length and the heat holds results: nothing was cleared and the
    // start is not marked.
    bool refused = false;
    // A row with a status ("Squal. V", "Non part.") or of a lane two rows share, one line each.
    QStringList left;
    // A row whose stored result was emptied and not replaced, with the result removed, and a row
    // whose lane gave touches but no result (another lane's touch set the finish), one line each.
    QStringList emptied;
};

// Copies the touches of a start into the heat: a list of 1 to 10 entries is cleared first, each
// touch goes to the entry of its lane (a touch of lane 0 goes nowhere), and the "Start" row
// startRowId is marked "OK"; all in one transaction. splitInterval "100" puts the k-th touch into
// split 2k. The printed copy of every result cleared or written follows it, by the timing type.
// A row with a status keeps its result as it is, and so do the rows of a lane two rows share (the
// touch goes to neither). A start with no touch of a length is not loaded into a heat holding a
// result (report->refused). Every row left, or whose result the load removes, goes to `report`.
bool loadStart(Connection& c, const QVector<EntryLane>& heat, const QString& timeStamp, qint64 startRowId,
               const QString& splitInterval, LoadKind kind, const QString& tipoCronometraggio, QString* error = nullptr,
               LoadReport* report = nullptr);

// The load's closing word ("" when there is nothing to say): the start loaded when it is not of
// the source chosen, the rows left and the results removed.
QString loadWord(const LoadReport& report, const QString& timeStamp, TimingRecords::StartSource chosen);

// The lines of a start's records (CR LF after each), as the heat window lists them: a start's
// heading, a reset's divider, one line per touch with the lane and length fields padded to 3 and
// the time to 8.
QString recordLines(const Recordset& records);

} // namespace HeatQueries
