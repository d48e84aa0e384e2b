#include "resultprint/Placings.h"

#include "shell/ResultRule.h"

#include <algorithm>

namespace Placings {

double puntiPiazzamento(const QVector<PointsRow>& table, int piazzamento, bool staffetta)
{
    for (const PointsRow& p : table)
        if (p.piazzamento == piazzamento)
            return staffetta ? p.staffetta : p.individuale;
    return 0;
}

double puntiPosizione(const QVector<PointsRow>& table, int posizione, bool staffetta, bool salvamento)
{
    const double table_ = puntiPiazzamento(table, posizione, staffetta);
    if (!salvamento)
        return table_;
    // Lifesaving: from the 17th (16th in a relay) every finisher takes 0.25, so a faster one
    // never takes less, whatever placings the table holds.
    const int lifesavingFrom = staffetta ? 16 : 17;
    const double floor = 0.25;
    return posizione >= lifesavingFrom ? floor : std::max(table_, floor);
}

void calcolaPiazzamenti(QVector<ResultRow>& rows, const QVector<PointsRow>& table, bool staffetta, bool salvamento,
                        bool cronometraggioManuale)
{
    // Rows with the same time form one group: the first row's placing and, for every row, the
    // mean of the points of the positions the group covers, whatever the order within it. The
    // time is the one the list prints, so the list never places apart two times it prints alike.
    for (int i = 0; i < rows.size();) {
        const QString tempo = ResultRule::comparedTime(rows[i].tempo, cronometraggioManuale);
        int j = i + 1;
        while (j < rows.size() && ResultRule::comparedTime(rows[j].tempo, cronometraggioManuale) == tempo)
            ++j;
        double sum = 0;
        for (int k = i; k < j; ++k)
            sum += puntiPosizione(table, k + 1, staffetta, salvamento);
        const double mean = sum / (j - i);
        for (int k = i; k < j; ++k) {
            ResultRow& row = rows[k];
            row.placingSet = row.pointsSet = true;
            row.piazzamento = row.hasTime() ? i + 1 : 0;
            row.punteggio = row.hasTime() ? mean : 0;
        }
        i = j;
    }
}

void azzeraPunteggi(QVector<ResultRow>& rows)
{
    for (ResultRow& row : rows) {
        row.pointsSet = true;
        row.punteggio = 0;
    }
}

} // namespace Placings
