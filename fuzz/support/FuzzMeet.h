#pragma once

#include <QByteArray>
#include <QString>

class Connection;

// The surroundings a reader runs in, made once per fuzzing run: an application object, a
// temporary start-up folder with its databases and a meet "FUZZ" opened as the
// program's meet, so readers reach it through the same connections the windows use.
namespace FuzzMeet {

// Makes everything on the first call; later calls only return.
void setUp();

// The open meet's connection.
Connection& meet();

// A file of the start-up folder.
QString filePath(const QString& name);

// Writes the bytes to a file of the start-up folder (replacing it) and returns its path.
QString writeInput(const QString& name, const uint8_t* data, size_t size);

// Stops the run with a message: a broken rule is a finding like a crash.
[[noreturn]] void fail(const char* what, const QString& detail = QString());

// Every row of a table as one text, in ID order: compared before and after a refused read.
QByteArray tableDump(const QString& table);

// The rules every "Carica" into the work table keeps: a message exactly when it stopped, as many
// rows in the table as it counted, and no database error. Returns whether there is a read to save.
bool checkWorkTableRead(bool completed, const QString& message, int rows);

// Stops the run on a refused "Salva"; a refusal that changed the tables (dumped before and after)
// is told apart, being the worse finding.
[[noreturn]] void failSave(const QString& error, const QByteArray& before, const QByteArray& after);

} // namespace FuzzMeet
