#pragma once

#include "entryfiles/WorkRow.h"

#include <QString>
#include <QVector>

#include <optional>

class Connection;

// The import work table `tempIscrizioni`, shared by the entries and the results imports.
namespace WorkTable {

// Deletes every row with one statement; false on a database error.
bool empty(Connection& db);

// Adds one row as the entries reader fills it; false on a database error.
bool insert(Connection& db, const WorkRow& row);

// The rows in line order, as the save reads them back.
QVector<WorkRow> rows(Connection& db, bool* ok = nullptr);

// What identifies the table's contents: every read gives its rows new identities, so a later
// read by either import (or another meet's table) gives another stamp.
struct Stamp
{
    QString database;
    qint64 count = -1;
    qint64 firstId = 0;
    qint64 lastId = 0;
    qint64 sequence = 0;

    bool valid() const { return count >= 0; }
    bool operator==(const Stamp&) const = default;
};
Stamp stamp(Connection& db);

// What a save finds of the table it is about to read, inside its own transaction.
enum class Check { Same, Changed, Unreadable };
// Whether the table is still the one its operator loaded (`loaded`; none: nothing to compare).
// On Changed, `error` holds the word the saves show; on Unreadable, the data layer's text.
Check checkLoaded(Connection& db, const std::optional<Stamp>& loaded, QString* error);

} // namespace WorkTable
