#pragma once

#include <QList>
#include <QString>

class Connection;

// A relay team's swimmers leg by leg, as an entry holds them: the code (`CodAtl`, `CodAtl1`-`CodAtl3`)
// and the printed name (`Staff1`-`Staff4`) of each leg.
struct RelayLegs
{
    QString code[4], name[4];

    // The legs of the entry `id`; false on a database error or when there is no such entry.
    static bool read(Connection& db, qint64 id, RelayLegs* out);

    // The rule both imports keep: a file leaves the swimmers of a team it does not name. Each leg
    // the entry `id` holds without a swimmer, once the file's legs are written, takes the swimmer
    // `kept` has on that leg, unless the file named that swimmer on another leg (one swimmer never
    // swims two legs). `keptLegs` gets the legs (1-4) that took one, `emptyLegs` those still
    // without a swimmer. False on a database error.
    static bool keepUnnamed(Connection& db, qint64 id, const RelayLegs& kept, QList<int>* keptLegs,
                            QList<int>* emptyLegs);

    // Legs as the logs list them: "1, 2, 4".
    static QString listed(const QList<int>& legs);
};
