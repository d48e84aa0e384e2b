#pragma once

// Placings and points of an event's listed rows, walked in result order.

#include "resultprint/ResultRows.h"

#include <QVector>

namespace Placings {

// The points of a placing: the first table row with that placing, else 0.
double puntiPiazzamento(const QVector<PointsRow>& table, int piazzamento, bool staffetta);

// Gives every row its placing and points. A new time takes the running number and that
// placing's points; a row that ties the rows above shares the first one's placing, and the
// whole group gets the mean of what the group held and this placing's points. Rows without a
// time are placed 0 with 0 points. In lifesaving mode the 17th row on (16th in a relay) takes
// 0.25 points itself.
void calcolaPiazzamenti(QVector<ResultRow>& rows, const QVector<PointsRow>& table, bool staffetta, bool salvamento);

// Every row's points to 0; placings stay.
void azzeraPunteggi(QVector<ResultRow>& rows);

} // namespace Placings
