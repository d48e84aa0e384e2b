#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

class Connection;
class Recordset;

// Reading and writing table rows the way fixtures compare and make them.

// One text per row of an opened recordset, from its first row: the columns joined by "|", NULL as
// `nullText`.
QStringList rowTexts(Recordset& r, const QString& nullText = QStringLiteral("<null>"));

// Inserts one row into `table` with the columns given; returns what the statement reports (the rows
// changed, negative on an error) so the caller checks it as it needs.
int insertRow(Connection& c, const QString& table, const QVariantMap& values);
// Inserts one row, expecting it written; returns its row id.
qint64 addRow(Connection& c, const QString& table, const QVariantMap& values);

// The columns given, with the event key ("Gara|Sesso|Categoria|Anno|Livello") filling the key
// columns they leave out.
QVariantMap withEventKey(const QString& event, const QVariantMap& values);
// An entry's columns: withEventKey, and FlagStaffetta "S" for a relay event ("X" after the
// distance) or "A" unless given.
QVariantMap entryColumns(const QString& event, const QVariantMap& values);
