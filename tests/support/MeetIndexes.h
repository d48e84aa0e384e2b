#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;

// Checks of a meet file's event indexes through any connection, the program's or a plain one.

// The event keys (and club-and-event keys) whose count through their index differs from a full
// scan's, as "key: indexed/scanned"; empty when every lookup is right.
QStringList eventLookupsOffIndex(sqlite3* db);
// PRAGMA integrity_check's lines.
QString integrityCheck(sqlite3* db);
// The program's letter rule registered as NOCASE on a plain connection, as the version before
// did: the indexes it then writes follow the letter rule.
void registerLetterRuleAsNocase(sqlite3* db);
