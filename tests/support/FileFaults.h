#pragma once

#include <QString>

// The system calls under SQLite's file access made to fail for one database file, its journal
// and its log, as a full disk, a failing disk or a folder that takes no new file make them fail
// (the tests run as a user whom no folder refuses). Every other file is reached as usual; the
// calls are restored when the guard goes.
class FileFaults
{
public:
    enum class Fault {
        DiskFull,                // every write fails for want of room
        IoError,                 // every write fails as on a failing disk
        NoNewFile,               // no journal or log can be made beside the file: its folder refuses
        NoNewFileOnReadOnlyDisk, // as above, the disk itself mounted read-only
    };
    FileFaults(const QString& databaseFile, Fault fault);
    ~FileFaults();
    FileFaults(const FileFaults&) = delete;
    FileFaults& operator=(const FileFaults&) = delete;
};
