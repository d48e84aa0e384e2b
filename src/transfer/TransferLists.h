#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class Connection;

// What the two transfer windows list: the other meets of the meets folder, and the programme,
// clubs, athletes and entry clubs of a meet.
namespace TransferLists {

// A file head of more than this many characters names no meet of the list.
constexpr int kHeadWidth = 11;

struct OtherMeet
{
    QString text; // padded head, " - ", name, date and place
    QString head; // file name without ".mdb"
    QString path;
};

// The meet files of the folder other than the open one (`openPath`, by its canonical path: a copy
// of the open meet, or the meet a copy is open of, is another file and is listed whatever code
// its name holds), each read through a short-lived connection of its own; files that are no meet
// database of this version are left out. In text order.
QVector<OtherMeet> otherMeets(const QString& folder, const QString& openPath);

// The item of the other-meet list for a head and its header values.
QString meetItemText(const QString& head, const QString& name, const QString& date, const QString& place);

struct Item
{
    QString text;
    QString code; // the club code as stored, for the club lists
};

// Target kinds, as the window's list orders them.
enum class Target { Programma = 0, Societa = 1, Atleti = 2, Iscrizioni = 3 };

// One item per programme row ("Gara"), by running number.
QVector<Item> programmeItems(Connection& c);
// One item per club, code " - " name, by name.
QVector<Item> clubItems(Connection& c);
// One item per athlete, surname " " first name, by surname and first name.
QVector<Item> athleteItems(Connection& c);
// One item per club code that has entries, code " - " the name of the code's first club row, by
// name; entries of a club missing from the clubs table give none.
QVector<Item> entryClubItems(Connection& c);

// The source list of the open meet and the target list of the other meet for a kind.
QVector<Item> sourceItems(Connection& open, Target kind);
QVector<Item> targetItems(Connection& other, Target kind);
// The caption over the source list and over the target list for a kind.
QString sourceCaption(Target kind);
QString targetCaption(Target kind);

// The non-empty gathering codes of the meet's entries, each once as the gathering-code rule counts
// them (see TransferKeys), in text order; `ok` turns false on a database error.
QStringList gatheringCodes(Connection& c, bool* ok = nullptr);

} // namespace TransferLists
