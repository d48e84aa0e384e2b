#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class Connection;
class Progress;
class Recordset;

// The queries and rewrites behind the results management window: the event table `tempGare`
// rebuilt from the entries, the regrouping of events by year, category or sex, the trimming of
// events to their admitted swimmers, the deletion of a category and the move of achieved times
// into entry times. No widget here: the window reads its form, calls one of these and shows
// the outcome.
//
// The five event-key fields are compared by the event rule (letter case of A-Z aside) and a field
// with no value reads as empty text, so the table's "Esordienti A" selects entries stored
// "ESORDIENTI A" and a NULL year is the same event as an empty one.
namespace ResultsManagement {

// One row of the event table as it holds it.
struct EventKey
{
    QString gara;
    QString sesso;
    QString categoria;
    QString anno;
    QString livello;
};

// The key of the current row of a recordset over `tempGare` (empty texts where it has none).
EventKey keyOf(const Recordset& tempGare);

enum class Scope { SelectedEvent, AllEvents };

enum class Regroup { MergeYear, MergeCategory, MergeSex, SplitYear, SplitCategory, SplitSex };

// Which time the trimming orders and cuts by.
enum class TrimBy { EntryTime, AchievedTime };

struct Outcome
{
    bool ok = true;
    QString error;
    int rows = 0; // entries rewritten or deleted
};

// The query the grid reads the table with, in event-key order.
QString tempGareQuery();

// The category list of the combo: every distinct stored event category, as stored; `ok` turns
// false on a database error.
QStringList categoryList(Connection& c, bool* ok = nullptr);

// Empties `tempGare` and fills it with one row per event key of the entries (individual and
// relay) with its number of entries. Runs inside the caller's transaction when there is one.
Outcome ricaricaTempGare(Connection& c);

// Rewrites one key field of the individual entries chosen by the operation, the scope and, for a
// "singola riga" run, the selected row's other key fields; then rebuilds the table. One
// transaction: on any error nothing is changed.
Outcome regroup(Connection& c, Regroup op, Scope scope, bool singolaRiga, const EventKey& selected, Progress& progress);

// The fields searched, in order, to find the regrouped event again in the rebuilt table.
QStringList searchFields(Regroup op);

// The row (0-based) that selects the event again: from the first row, each field of the search
// list in turn is searched forward from the row found so far; a search that finds nothing stops
// there. -1 for an empty table.
int reselect(const Recordset& tempGare, Regroup op, const EventKey& remembered);

// Trims events to their admitted swimmers by the chosen time: entries without a time go; with
// `admitted` A above 0 the A fastest stay plus every entry tied with the A-th. "Tutte le gare"
// visits the table's rows with a positive "N. Amm." (as saved in `tempGare`), the selected scope
// only the given row, with `admitted` as it holds (NULL, 0 or a number). Rebuilds the table.
Outcome eliminaNonAmmessi(Connection& c, Scope scope, TrimBy by, const EventKey& selected, const QVariant& admitted,
                          Progress& progress);

// Whether the category text names something to delete (not empty and not a single blank).
bool categoryChosen(const QString& text);
// Entries (any event, individual and relay) of the category.
int countCategory(Connection& c, const QString& category);
// The question asked before the deletion.
QString categoryQuestion(int count, const QString& category);
// Deletes the category's entries when `confirmed`; rebuilds the table in either case.
Outcome eliminaCategoria(Connection& c, const QString& category, bool confirmed);

// Turns achieved times into entry times and clears the achieved times; relay teams also lose
// their leg swimmers' codes (not their names). Rebuilds the table.
Outcome spostaTempo(Connection& c, Scope scope, const EventKey& selected, Progress& progress);

// The display copy of a time that is not there.
inline const QString kNoTimeDisplay = QStringLiteral("  ---  ");

} // namespace ResultsManagement
