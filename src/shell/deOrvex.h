#pragma once

#include "platform/Database.h"

#include <QString>

// The named connections and commands through which every window reaches the databases.
// Executing a command opens its shared recordset ("rs" + command name) with the command's own
// text; windows that need other rows re-source the shared recordset with their own query.
namespace deOrvex {

enum class Kind { Query, Table, Grouped };

struct Command
{
    QString name;
    QString connection;
    Kind kind = Kind::Query;
    bool updatable = true;
    QString text;              // query, or the table name between back quotes
    QStringList groupBy;       // grouped commands: the BY columns
    QString childName;         // grouped commands: the name of the detail rows
};

Connection& connection(const QString& name);
Connection& Manifestazione();
Connection& ManifestazioneStampa();
Connection& conSelManif();
Connection& trasfManif();
Connection& Classifiche();

// The command definition; asserts on an unknown name.
const Command& command(const QString& name);
QStringList commandNames();

// The shared recordset of a command, by its recordset name ("rsIscrizioni").
Recordset& rs(const QString& recordsetName);

// Opens the command's recordset with the command's own text on its connection.
bool execute(const QString& commandName);

// Runs a grouped command on its connection (extraParams bind the inner query's values).
GroupedResult grouped(const QString& commandName);

// The recordset a grid binds to by member name in lower case ("atletiman" -> rsAtletiMan);
// nullptr for a member no command defines.
Recordset* recordsetForMember(const QString& member);

// Closes every connection and puts the connection texts back as defined (tests).
void reset();

// Closes every connection, and first every recordset open on it: the program's way out, while
// everything a closing file may call is still alive. The registry closes them again when the
// process ends, for a program that never got there.
void closeAll();

} // namespace deOrvex
