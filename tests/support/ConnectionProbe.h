#pragma once

#include "platform/Database.h"

// The database handle of a program's connection, for checks of a file's indexes through the
// very connection (and the collations) the program reads it with.
struct ConnectionProbe
{
    static sqlite3* handle(const Connection& c) { return c.handle(); }
};
