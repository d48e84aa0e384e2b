#pragma once

#include <QString>
#include <array>

class Connection;

// The header row of a meet file (table InfGenMan) as the meet header window writes it.
struct MeetHeaderValues
{
    QString code;
    QString name;
    QString date; // dd/mm/yy
    QString place;
    QString pool; // "25" or "50"
    int lanes = 6;
    QString timing; // "A" or "M"
    QString splits; // "50" or "100"
    int events = 3;
    std::array<double, 9> durations{}; // minutes per heat, 25 m .. 4x200 m
};

namespace MeetHeader {

// "QX-" + code + ".mdb".
QString fileName(const QString& code);

// A code becomes part of a file name: letters A-Z, digits, "-" and "_", one to eight of them.
bool isValidCode(const QString& code);

// Whether the folder holds a file of that name, letter case ignored (a copy would replace it).
bool fileExists(const QString& folder, const QString& name);

// The lane counts the program seeds a pool with and the header window offers: 5, 6, 8 and 10.
bool isLaneCount(int lanes);

// The open meet's lane count as its header row stores it, for a message: the number, a text in
// quotes, or "nessun valore".
QString storedLanes(Connection& c);

// What the operator is told when the meet's lane count is not one of isLaneCount's: the seeding is
// refused until the header holds one.
QString laneCountRefusal(const QString& stored);

// Replaces the header row of the database on the connection: every row deleted, one written;
// columns the window does not name keep their defaults. One transaction.
bool write(Connection& c, const MeetHeaderValues& v, QString* error = nullptr);

// Makes a new meet file at `path` from the template with the header written, atomically: the
// file appears complete or not at all, and an existing file is never replaced.
bool create(const QString& templatePath, const QString& path, const MeetHeaderValues& v, QString* error = nullptr);

} // namespace MeetHeader
