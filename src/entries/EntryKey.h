#pragma once

// The event key a save writes into an individual entry. The windows that save an entry show the
// key in five boxes, and their athlete lookups write the athlete's sex (and, on request, his
// category) into those boxes; this rule decides what of it reaches a stored entry.

#include "programme/EventCounts.h"

#include <optional>

class Connection;

namespace EntryKey {

// The values of the key the operator set himself in their own boxes since the entry was shown.
struct Choices
{
    bool gara = false, sesso = false, categoria = false, anno = false, livello = false;
};

// A new entry (no stored key) takes its boxes, where the athlete's sex was proposed. A stored one
// keeps the key it is stored with, value by value as stored, but for the values the operator
// chose in their boxes: whatever a lookup showed there never moves an entry out of its event.
EventKey keyToSave(const std::optional<EventKey>& stored, const EventKey& boxes, Choices chosen);

// The same rule for the entry `id` as the meet holds it (0: a new entry); nothing when the row
// cannot be read.
std::optional<EventKey> keyToSave(Connection& c, qint64 id, const EventKey& boxes, Choices chosen);

} // namespace EntryKey
