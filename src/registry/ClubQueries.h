#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>
#include <optional>

class Connection;

// The queries of the club table, one per purpose, values always bound.
namespace ClubQueries {

struct Club
{
    qint64 id = 0;
    QString codSoc;
    QString societa;
};

// Every club in the table's order; the club window adds its letter filter and sort to it.
QString clubList();

// Every club of the meet in the table's order, whatever query a window gave a shared list.
QVector<Club> allClubs(Connection& c, bool* ok = nullptr);

// Whether a club other than the row `exceptId` (0: none) already holds the code; nothing when the
// table could not be read, which tells neither way.
std::optional<bool> codeTaken(Connection& c, const QString& codSoc, qint64 exceptId = 0);

// The first club (lowest ID) with exactly this code; nothing when none has it. `ok` turns false
// on a database error, so an error is never taken for a missing club.
std::optional<Club> clubByCode(Connection& c, const QString& codSoc, bool* ok = nullptr);

// Adds a club with an empty region; returns the new row's ID, or 0 on error.
qint64 addClub(Connection& c, const QString& codSoc, const QString& societa);

// The club lists' lookup by code, over clubs in table order: the club whose code equals the text.
const Club* findByCode(const QVector<Club>& clubs, const QString& codSoc);

// How a name box takes text that is no club's whole name: the athlete windows take the first
// club whose name begins with it, the relay tabs the first whose name contains it.
enum class PartOfName { Beginning, Anywhere };

// The one lookup of a club by the text of a name box, over clubs in table order: the first club
// whose whole name is the text by the letter rule of names, so a name picked from a list is that
// club even when another club's name begins with it; else the first club whose name holds the
// text where `part` says (taken literally, letter case ignored); nullptr when none does, or when
// the text is blanks alone. Blanks at both ends of the text and of each stored name are dropped
// before comparing.
const Club* findByName(const QVector<Club>& clubs, const QString& text, PartOfName part);

} // namespace ClubQueries
