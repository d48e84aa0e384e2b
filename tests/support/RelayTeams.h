#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

class Connection;

// A table of relay teams that the round trips (entries file, results file, transfer) follow:
// A and B teams of one club numbered and not, a team without swimmers, a mixed team, 4x25, 4x50,
// 4x100 and 4x200 with full splits (the finish stored as a split too, as a touch-pad load leaves
// it), part splits and none, and a disqualified team.
namespace RelayTeams {

struct Team
{
    const char* what;
    QString club;
    QString number; // empty: a team without a number
    QString gara, sesso;
    QStringList legs;  // four codes, none for a team without swimmers yet
    QList<int> splits; // the splits stored: split k is k times 30 seconds
    QString tempo;     // the result, "99.99.99" for a disqualification
    QString note, temposqual;
};

// The teams, every one with the entry time 04.30.00, category "Assoluti" and the date 20/04/2024.
const QVector<Team>& table();
// Split k's time: k times 30 seconds, "mm.ss.00".
QString splitTime(int k);

// The clubs and every leg's athlete (a club's swimmers of the team's sex; men and women in turn
// in a mixed team).
void addClubsAndAthletes(Connection& db);
// The teams as entries; with their results, splits and notes when `results`.
void addTeams(Connection& db, bool results);
// The four clubs' codes.
QStringList clubs();

// The columns that make a team, one text per team: event, sex, club, number, swimmers.
QString teamColumns();
// The columns of a team's results: time, note, disqualification time, 29 splits.
QString resultColumns();

} // namespace RelayTeams
