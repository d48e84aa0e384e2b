#pragma once

#include "platform/ShownRow.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QtGlobal>
#include <array>
#include <optional>

class Connection;

// The queries of the entries table, one per purpose, values always bound.
namespace EntryQueries {

// Every entry with its athlete's Cognome, Nome, Anno and Sesso (the first athlete row with the
// entry's code) and its club's Societa (the first club row with the entry's club code); rows
// without a matching athlete or club are kept. Callers add WHERE and ORDER BY.
QString entryList();

// Every entry with its club's Societa (the first club row with the entry's club code).
QString relayList();

// The distinct club names of every entry (individual and relay), in name order, without empty
// names or entries whose club is missing. `ok`, as below, turns false on a database error.
QStringList clubNamesOfEntries(Connection& c, bool* ok = nullptr);
// The distinct surnames of every athlete of the meet, in order, without empty ones.
QStringList surnamesOfAthletes(Connection& c, bool* ok = nullptr);

// The first row (lowest ID) with the same athlete, event, event category, level and year (the
// event sex and the row kind are not compared); 0 when none. -1 on a database error.
qint64 firstSameEntry(Connection& c, const QString& codAtl, const QString& gara, const QString& categoriaGara,
                      const QString& livelloGara, const QString& annoGara);
// The individual entries of an athlete; -1 on a database error.
int individualEntries(Connection& c, const QString& codAtl);

// What the entry window writes of an individual entry. A CodSoc or Categoria without a value is
// left as the row holds it.
struct IndividualEntry
{
    QString codAtl;
    QString gara;
    QString codGaraKtl;
    QString tempoIscrizione;
    QString tempoIscrizioneForm;
    std::optional<QString> codSoc;
    QString sessoGara;
    QString concentramento;
    QString categoriaGara;
    std::optional<QString> categoria;
    QString annoGara;
    int batteria = 0;
    QString batteriaForm;
    int corsia = 0;
    QString corsiaForm;
    QString livelloGara;
};
// Adds the entry; returns its ID, 0 on error.
qint64 addIndividual(Connection& c, const IndividualEntry& e);
// Writes the entry into the row with this ID against `shown`, the row as the window showed it:
// only the columns whose value differs are written, and none when one of them was changed since
// or the row is gone (ShownRow).
ShownSave updateIndividual(Connection& c, qint64 id, const IndividualEntry& e, const QVariantMap& shown);

// What the entry window writes of a relay team.
struct RelayEntry
{
    std::array<QString, 4> codAtl; // CodAtl, CodAtl1-CodAtl3
    std::array<QString, 4> staff;  // Staff1-Staff4
    std::array<QString, 4> fraz;   // fraz1-fraz4
    QString gara;
    QString codGaraKtl;
    QString tempoIscrizione;
    QString tempoIscrizioneForm;
    QString codSoc;
    QString sessoGara;
    QString categoriaGara;
    QString progrStaf;
    QString concentramento;
    QString annoGara;
    QString livelloGara;
    int batteria = 0;
    QString batteriaForm;
    int corsia = 0;
    QString corsiaForm;
};
qint64 addRelay(Connection& c, const RelayEntry& e);
ShownSave updateRelay(Connection& c, qint64 id, const RelayEntry& e, const QVariantMap& shown);

bool deleteEntry(Connection& c, qint64 id);

// The entry columns a save works out from another, each with the column it comes from: the
// printed copies from their values, the event number from the event, the club and category from
// the athlete (an individual entry's: a team's club is its own). A save of a row shown writes them
// only with the column they come from.
const QHash<QString, QString>& derivedColumns(bool relay);

// The number of rows of a kind ("A" individual, "S" relay); -1 on error.
int countOfKind(Connection& c, const QString& flagStaffetta);
// The IDs of the rows, of both kinds, with no result time ("99.99.99", empty or none) and no
// note (none, or blanks only), in table order.
QVector<qint64> entriesWithoutResult(Connection& c, bool* ok = nullptr);
// Deletes the rows by ID in one transaction; the number deleted, or -1 when nothing was.
int deleteEntries(Connection& c, const QVector<qint64>& ids);

// The printed copy (BatteriaForm, CorsiaForm) of a heat or lane, written with the value by every
// writer of it: a blank and the number, or for none (0) two blanks on an individual row and four on
// a relay row.
QString printedHeatOrLane(int value, bool relay);

// The entry time of `table`'s row as the column's rule reads it: a time is a text, so a value
// another tool stored as a number (or any other non-text) reads as no value (NULL), never as the
// text of the number; no unit is guessed. The stored value is left as it is.
QString storedEntryTime(const QString& table = QStringLiteral("Iscrizioni"));
// True for a row of `table` whose entry time is stored as something other than a text (or none).
QString entryTimeNotText(const QString& table = QStringLiteral("Iscrizioni"));
// The entries whose entry time is stored as no text, among the rows `condition` (on "Iscrizioni",
// bound with `params`; "" for all) selects, each named by athlete (a relay by club and team) and
// event, in event order. `ok`, as above, turns false on a database error.
QStringList entriesWithTimeNotText(Connection& c, const QString& condition = QString(),
                                   const QVariantList& params = {}, bool* ok = nullptr);
// What a job says of those entries after its work: empty for none, otherwise that they were taken
// as entries with no time, and the first of them named.
QString timeNotTextWord(const QStringList& named);

// The text turned into a LIKE pattern that matches texts beginning with it, taken literally
// (with ESCAPE '\').
QString beginsWithPattern(const QString& text);

} // namespace EntryQueries
