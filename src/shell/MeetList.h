#pragma once

#include <QString>
#include <QStringList>

class Connection;
class Progress;

// The meet list kept in QXvuoto.mdb: one row per meet file of a folder, with the name, date
// and place of its header, "*" marking a file of the current layout.
namespace MeetList {

// A meet file is "QX-" and a code of at most 8 characters: a longer name before ".mdb" is
// not listed.
constexpr int kMaxHead = 11;

struct Entry
{
    QString head; // file name without ".mdb"
    QString name;
    QString date;
    QString place;
    bool currentLayout = false; // header of more than 19 columns
    bool readable = false;      // a database with a header row
    bool unread = false;        // the file could not be read now (another program holds it, say)
};

// Reads a meet file's header through a short-lived connection of its own, so that the open
// meet's connections are never touched.
Entry readHeader(const QString& path, const QString& head);

struct Outcome
{
    bool ok = false;
    int listed = 0;
    int skipped = 0; // names too long
    QString error;
    QStringList unread; // the heads of the files listed whose header could not be read (or is no meet's)
};

// The meet files of a folder: "qx-*.mdb", letter case ignored, by name.
QStringList meetFiles(const QString& folder);

// Rebuilds the list on `list` (a connection to QXvuoto.mdb) from the named files of the
// folder, in one transaction. A file that cannot be read is listed without its details and
// named in `unread`: its failure is no failure of the listing, whose other rows stand.
Outcome rebuild(Connection& list, const QString& folder, const QStringList& files, Progress& progress);

} // namespace MeetList
