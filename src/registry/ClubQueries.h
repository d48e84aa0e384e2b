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

// The club lists' lookups, over clubs in table order: the club whose code equals the text, and
// the first club whose name begins with the text ignoring letter case (taken literally).
const Club* findByCode(const QVector<Club>& clubs, const QString& codSoc);
const Club* findByNamePrefix(const QVector<Club>& clubs, const QString& text);

} // namespace ClubQueries
