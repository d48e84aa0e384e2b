#pragma once

// Start times of the programme: the check of a typed time (hh.mm) and the chain that starts each
// event when the one listed before it on the same date ends.

#include <QString>
#include <QVector>

// The time box's text after the operator leaves it: completed to hh.mm where a short form allows
// it ("8" -> "08.00", "7.4" -> "07.40", "16.2" -> "16.20"); `refused` when the hours are not a
// number or above 24, the minutes above 59, or the dot stands fourth or fifth. A time worth 0
// ("0", "0.00", an empty box) comes back empty, refused or not.
struct StartTimeCheck
{
    QString text;
    bool refused = false;
};
StartTimeCheck controllaOraGara(const QString& typed);

// One listed programme row as the chain reads it.
struct ChainRow
{
    QString data; // DataGara, "" when the row has none
    QString ora;  // OraGara as stored (hh.mm or hh:mm), "" when none
    double durata = 0;
    QString gara;
};

// The start time each row has after the chain: the first row of each date, a row with an empty
// event code and a row on another date than the row before it keep their own time; every other
// row starts when the row before it ends (hours past 24 start again from 0).
QVector<QString> catenaOrari(const QVector<ChainRow>& rows);

// End of an event that starts at `ora` and lasts `minuti`: "hh.mm".
QString fineGara(const QString& ora, double minuti);
