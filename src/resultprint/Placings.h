#pragma once

// Placings and points of an event's listed rows, walked in result order.

#include "resultprint/ResultRows.h"

#include <QVector>

namespace Placings {

// The points of a placing: the first table row with that placing, else 0.
double puntiPiazzamento(const QVector<PointsRow>& table, int piazzamento, bool staffetta);

// The points of the n-th finisher: the table's, and in lifesaving mode 0.25 from the 17th (16th in a
// relay) on and at least 0.25 before it.
double puntiPosizione(const QVector<PointsRow>& table, int posizione, bool staffetta, bool salvamento);

// Gives every row its placing and points. Rows with the same compared time (under manual timing the
// time as printed, to the tenth) are one group: each takes the group's first running number as
// placing and the mean of the points of the positions the group covers. Rows without a time are
// placed 0 with 0 points.
void calcolaPiazzamenti(QVector<ResultRow>& rows, const QVector<PointsRow>& table, bool staffetta, bool salvamento,
                        bool cronometraggioManuale);

// Every row's points to 0; placings stay.
void azzeraPunteggi(QVector<ResultRow>& rows);

} // namespace Placings
