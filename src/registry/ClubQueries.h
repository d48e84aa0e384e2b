#pragma once

#include <QString>
#include <QtGlobal>

class Connection;

// The queries of the club table, one per purpose, values always bound.
namespace ClubQueries {

// Every club in the table's order; the club window adds its letter filter and sort to it.
QString clubList();

// Whether a club other than the row `exceptId` (0: none) already holds the code.
bool codeTaken(Connection& c, const QString& codSoc, qint64 exceptId = 0);

} // namespace ClubQueries
