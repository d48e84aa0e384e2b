#pragma once

#include "programme/EventCounts.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

class Connection;
class Recordset;

// One entry of an event as the start lists print it: the entry with its athlete and club.
struct StartEntry
{
    qint64 id = 0;
    QString cognome, nome;
    bool athleteFound = false;
    int anno = 0;
    QString societa;
    QString tempoIscrizione;
    int batteria = 0;
    int corsia = 0;
    int progr = 0;
    QString livelloGara;
    QString codAtl[4]; // the swimmer of an individual entry; a relay's legs 1 to 4
};

// A leg swimmer looked up by code.
struct LegSwimmer
{
    bool found = false;
    QString codAtl;
    QString nome; // surname, a blank and first name
    int anno = 0;
};

// The entries of an event are those the seeding takes for its key.
namespace StartListQueries {

// The key of a row of a programme recordset.
EventKey keyAt(const Recordset& rs, int row);

// Stores "99.99.99" as the entry time of the event's entries that have none (only those with
// a heat when `withHeatOnly`), in one transaction; false with the reason. Nothing on a meet that
// can only be read.
bool fillMissingTimes(Connection& c, const EventKey& key, bool withHeatOnly, QString* error = nullptr);

// The event's entries with athlete and club, in the order given (an ORDER BY clause), only
// those with a heat when `withHeatOnly`; a missing entry time reads "99.99.99". Nothing (and the
// reason) on a database error.
std::optional<QVector<StartEntry>> entries(Connection& c, const EventKey& key, bool withHeatOnly,
                                           const QString& orderBy, QString* error = nullptr);

// The event's entries whose entry time is stored as no text, named (EntryQueries): the lists
// print them as entries with no time. Nothing (and the reason) on a database error.
std::optional<QStringList> timesNotText(Connection& c, const EventKey& key, QString* error = nullptr);

// The entry time of the event's last entrant in running order (Progr, entry time, surname,
// first name) as stored; "" when the event has no entries or that entrant's time is empty;
// nothing (and the reason) on a database error.
std::optional<QString> lastEntryTime(Connection& c, const EventKey& key, QString* error = nullptr);

// How many heats the event's entries stand in (heat 0 aside): the heats the seeding wrote, kept
// swum heats and added ones alike; nothing (and the reason) on a database error.
std::optional<int> heatsSeeded(Connection& c, const EventKey& key, QString* error = nullptr);

// The athlete with this code among all the meet's athletes.
LegSwimmer legSwimmer(Connection& c, const QString& codAtl);

// The programme window's list as it reads now (the whole programme when the window never read
// it): its query into *sql, its values into *params, to be read on a recordset of the caller's
// own so that window's grid and current row stay put.
void programmeList(QString* sql, QVariantList* params);

} // namespace StartListQueries
