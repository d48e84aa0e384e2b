#pragma once

#include <QString>

// Which database file another program holds. SQLite says only that a lock was refused (busy),
// not on which file, and one connection may hold two files (an attached one). The connections
// open their files through a thin layer over the system's file access that notes the file whose
// lock this thread last asked for and was refused.
namespace LockWatch {

// The name of that layer, for sqlite3_open_v2; registered on first use.
const char* vfsName();

// The file (as SQLite names it) of the thread's last lock request when it was refused; an empty
// text when it was granted. A busy failure is told right after the request it comes from.
QString refusedFile();

} // namespace LockWatch
