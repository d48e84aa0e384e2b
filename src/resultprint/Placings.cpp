#include "resultprint/Placings.h"

namespace Placings {

double puntiPiazzamento(const QVector<PointsRow>& table, int piazzamento, bool staffetta)
{
    for (const PointsRow& p : table)
        if (p.piazzamento == piazzamento)
            return staffetta ? p.staffetta : p.individuale;
    return 0;
}

void calcolaPiazzamenti(QVector<ResultRow>& rows, const QVector<PointsRow>& table, bool staffetta, bool salvamento)
{
    int n = 1;
    int tied = 0; // rows above this one with the same time
    QString previous = QStringLiteral("77.77.77");
    const int lifesavingFrom = staffetta ? 16 : 17;
    for (int i = 0; i < rows.size(); ++i) {
        ResultRow& row = rows[i];
        row.placingSet = row.pointsSet = true;
        const double p = row.hasTime() ? puntiPiazzamento(table, n, staffetta) : 0;
        if (row.tempo != previous) {
            row.piazzamento = n;
            tied = 0;
            row.punteggio = p;
        } else {
            // The group shares the mean of what its rows hold and this placing's points, and
            // the first row's placing, however long the group grows.
            ++tied;
            double sum = p;
            for (int k = i - tied; k < i; ++k)
                sum += rows[k].punteggio;
            const double mean = sum / (tied + 1);
            const int first = rows[i - tied].piazzamento;
            for (int k = i - tied; k <= i; ++k)
                rows[k].punteggio = mean;
            for (int k = i - tied + 1; k <= i; ++k)
                rows[k].piazzamento = first;
        }
        if (salvamento && i + 1 >= lifesavingFrom)
            row.punteggio = 0.25;
        ++n;
        previous = row.tempo;
        if (!row.hasTime()) {
            row.piazzamento = 0;
            row.punteggio = 0;
        }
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
