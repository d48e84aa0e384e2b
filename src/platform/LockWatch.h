#pragma once

#include <QString>

// Which database file refused. SQLite says only that a lock was refused (busy) or that an access
// failed, not on which file, and one connection may hold two files (an attached one). The
// connections open their files through a thin layer over the system's file access that notes, for
// this thread, the database file whose lock was last refused and the one whose access (its own, its
// journal's or its write-ahead log's) last failed.
namespace LockWatch {

// The name of that layer, for sqlite3_open_v2; registered on first use.
const char* vfsName();

// The file (as SQLite names it) of the thread's last refused lock request, since the last
// forget(); an empty text when none was refused.
QString refusedFile();

// The database file (as SQLite names it) whose access last failed since the last forget(): a
// full disk, a failed read or write, a journal that could not be made; empty when none.
QString failedFile();

// The database file read last since the last forget(): of a damaged file, the one whose bytes
// made no sense.
QString lastReadFile();

// The database file (as SQLite names it) whose lock was last granted since the last forget(): a
// statement that got it and succeeded has reached the file.
QString lockedFile();

// Forgets them all: a statement begins.
void forget();

} // namespace LockWatch
