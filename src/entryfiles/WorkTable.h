#pragma once

#include "entryfiles/WorkRow.h"

#include <QString>
#include <QVector>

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

} // namespace WorkTable
