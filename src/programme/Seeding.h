#pragma once

// Heats, lanes and running order of the entries of one event, by the event's type: lists in
// entry-time order, series with the fastest in series 1, heats with the fastest in the last heats
// and the fastest heats dealt in rotation.

#include "programme/EventCounts.h"

#include <QString>
#include <QStringList>
#include <QVector>

class Connection;

// The programme row being seeded.
struct SeedingEvent
{
    EventKey key;
    QString tipo;  // TipoGara
    int heats = 0; // NumeroBatterie: nothing is seeded unless above 0
    QString data;  // DataGara, "" when none
    QString ora;   // OraGara, "" when none
};

struct SeedingOptions
{
    int lanes = 6;    // numeroCorsie
    int rotation = 3; // numeroBatterieRotazione
    QString meetDate; // dataManifestazione, dd/mm/yy
};

struct SeedingOutcome
{
    bool seeded = false; // entries were written
    QString dataDefault; // the meet date given to an event without one: the caller stores it in the row
    QString error;       // the database's error; the caller's transaction is to be rolled back
    int results = 0;     // entries that hold a result: each kept its heat, lane and running number
    // Entries left without a heat (no heat still to swim had a lane for them), "SURNAME Name" or the
    // club of a relay, fastest first.
    QStringList unplaced;
};

// The date an event without one is given: the meet date (dd/mm/yy) as dd/mm/20yy.
QString dataGaraDaManifestazione(const QString& meetDate);

// Lane of the k-th best-placed entry (from 1) of a heat in a pool of `lanes` lanes.
int corsiaPerPosizione(int lanes, int position);

// Where each of n entries, fastest first, swims: heat (0 for a list) and lane (0 for a list).
struct Place
{
    int heat = 0;
    int lane = 0;
};
QVector<Place> piazzaSerie(int n, int lanes, bool finale);
QVector<Place> piazzaBatterie(int n, int lanes, int rotation);

// The query text of an event's entries with athlete and club, without its order.
QString queryIscrizioniGara();

// The event as the seeding's messages name it: its key's values that are not empty ("SL50 M").
QString nomeEventoSeeding(const EventKey& key);

// Whether the seeding writes anything for the row: heats above 0 and a type with a method.
bool seedsEvent(const SeedingEvent& event);
// The line a question before a seeding gives an event whose entries hold `results` results.
QString keptResultsLine(const EventKey& key, int results);
// The line that names the entries a seeding left without a heat.
QString unplacedLine(const EventKey& key, const QStringList& names);

// Seeds the entries of one event. Writes nothing for a row without heats, a type without a method
// or an event without entries. Runs inside the caller's transaction.
// An entry that holds a result (a time or a status) has swum where it stands: it keeps its heat,
// lane and running number, and so does every entry of a heat that holds a result. The other entries
// are seeded over the heats not yet swum; heats are added only where they swim after the swum ones
// (above the last in "B "; never in "S ", whose series swim from the highest number down). They take
// the running numbers no kept entry holds; in a list they follow the highest kept one.
SeedingOutcome calcolaBatterie(Connection& c, const SeedingEvent& event, const SeedingOptions& options);
