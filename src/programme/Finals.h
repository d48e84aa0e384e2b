#pragma once

// Finals, semi-finals and new events made from the fastest achieved times of an event.

#include "programme/EventCounts.h"

#include <QString>
#include <QStringList>

class Connection;

// Entries of the target event, letter case ignored; -1 when the database fails.
int iscrizioniEvento(Connection& c, const EventKey& target);

// Results held by the target's entries (a time or a status): what a re-creation deletes; -1 when the
// database fails.
int risultatiEvento(Connection& c, const EventKey& target);

struct FinalsOutcome
{
    int created = 0;
    QString error; // the database's error: nothing was changed
    // Athletes with more than one source row that has a result: "SURNAME Name (time, time)", the
    // best time first; each took one place.
    QStringList repeated;
    // Swimmers whose time equals the last admitted one as the result list compares it (under manual
    // timing to the tenth, the time told so), in the order they were weighed, when one of them was
    // left out: "SURNAME Name", with whether each was admitted.
    QString tieTime;
    QStringList tiedIn, tiedOut;

    // The closing word on what the operator should check ("" when nothing).
    QString notice() const;
};

// In one transaction: deletes the target's entries when `replace`, then copies the source
// entries that have a result (a time and no status, by the one result rule), fastest first (equal
// times in the order they were entered), as individual entries of the target with the achieved time
// as entry time, at most `count`, each athlete once with his best time.
FinalsOutcome creaFinale(Connection& c, const EventKey& source, const EventKey& target, int count, bool replace);
