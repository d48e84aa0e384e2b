#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// Lines of federation entries files for the tests, built field by field (fields numbered from 1
// as the federation numbers its columns).
namespace EntriesFiles {

// The 60 column names joined by ";".
QString header();

// A complete individual row: athlete 12345 ROSSI Mario of club 1234, 100 m freestyle ("01"),
// entry time 013456, event date 20260315, category "R".
QStringList individual();
// A complete relay row of club 1234: 4x100 freestyle ("81"), team 1, four swimmers (55555
// GIALLI, 22222 BIANCHI, 33333 VERDI, 44444 NERI), entry time 040000.
QStringList relay();

// The fields with some of them replaced: {field number, value}.
QStringList with(QStringList fields, const QMap<int, QString>& values);
QString line(const QStringList& fields);

// Writes a header and the lines, in Windows-1252 with CR LF; returns the path.
QString write(const QString& path, const QStringList& lines);

} // namespace EntriesFiles
