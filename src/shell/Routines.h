#pragma once

// The shared routines every window uses: category codes, event codes and titles, swim times
// and the key filters of code and time boxes.

#include "shell/Categories.h"
#include "shell/Events.h"
#include "shell/KeyFilters.h"
#include "shell/SwimTimes.h"
