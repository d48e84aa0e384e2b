#pragma once

// Finals, semi-finals and new events made from the fastest achieved times of an event.

#include "programme/EventCounts.h"

#include <QString>

class Connection;

// Entries of the target event, letter case ignored; -1 when the database fails.
int iscrizioniEvento(Connection& c, const EventKey& target);

struct FinalsOutcome
{
    int created = 0;
    QString error; // the database's error: nothing was changed
};

// In one transaction: deletes the target's entries when `replace`, then copies the source
// entries with an achieved time, fastest first (equal times in the order they were entered), as
// individual entries of the target with the achieved time as entry time, at most `count`.
FinalsOutcome creaFinale(Connection& c, const EventKey& source, const EventKey& target, int count, bool replace);
