#pragma once

// The distance parts of the individual result list: the split columns, laps and time of every
// distance, chosen by the event's distance key.

#include "resultprint/ResultLists.h"

#include <QHash>

namespace SplitLines {

// Every distance key with its part; the result list starts with these installed.
QHash<QString, DistancePart> distanceParts();
// The relay lists per event and per heat.
RelayList relayPerEvent();
RelayList relayPerHeat();

} // namespace SplitLines
