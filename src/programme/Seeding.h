#pragma once

// Heats, lanes and running order of the entries of one event, by the event's type: lists in
// entry-time order, series with the fastest in series 1, heats with the fastest in the last heats
// and the fastest heats dealt in rotation.

#include "programme/EventCounts.h"

#include <QString>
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

// Seeds the entries of one event. Writes nothing for a row without heats, a type without a method
// or an event without entries. Runs inside the caller's transaction.
SeedingOutcome calcolaBatterie(Connection& c, const SeedingEvent& event, const SeedingOptions& options);
