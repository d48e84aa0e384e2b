#pragma once

#include <QList>
#include <QString>
#include <utility>

// The database files the program makes from the schemas it carries.
namespace MeetDatabases {

// MainRegistry: the main athlete registry the athlete picker can list (the program never makes it).
enum class Schema { Meet, MeetList, Standings, MainRegistry };

// The SQL that creates a database of that kind (tables, indexes and starting rows).
QString schemaSql(Schema s);

// The meet template's further header columns, which no job reads or writes: a meet file without
// them lacks nothing (table, column).
QList<std::pair<QString, QString>> unnamedMeetColumns();

// Creates a new database file of that kind; fails when the file already exists.
bool create(const QString& path, Schema s, QString* error = nullptr);

// Creates QXTemplate.mdb, QXvuoto.mdb and Classifiche.mdb in the folder when missing
// (letter case ignored). Returns false with a message when one cannot be made.
bool ensureStartupDatabases(const QString& folder, QString* error = nullptr);

} // namespace MeetDatabases
