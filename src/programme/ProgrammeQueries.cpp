/*
 * Builds the programme window's list queries and runs its bulk writes over a recordset.
 * `righeElencate` gives the listing SQL with the bounds as parameters. `ricalcolaOrari`,
 * `aggiornaProgressivi` and `cambiaTipo` each hand a per-row writer to `perOgniRiga`. It walks the
 * rows from the first inside one transaction, stops at the first failed write, reloads the rows
 * when anything failed, and leaves the recordset on its first row.
 */
#include "programme/ProgrammeQueries.h"

#include "platform/Database.h"
#include "programme/StartTimes.h"

#include <functional>

namespace ProgrammeQueries {

QString programmaCompleto()
{
    return QStringLiteral("SELECT * FROM Programma ORDER BY ProgressivoGara");
}

Listed righeElencate(double da, double a, const QString& filtroTipo)
{
    Listed l;
    l.sql = QStringLiteral("SELECT * FROM Programma WHERE ProgressivoGara >= ? AND ProgressivoGara <= ?");
    // Any other filter text adds no condition. A relay code has X as its fourth letter: for
    // example, SL4X50.
    if (filtroTipo == QLatin1String("Finali"))
        l.sql += QStringLiteral(" AND LivelloGara = 'Finali' COLLATE NOCASE");
    else if (filtroTipo == QLatin1String("Staffette"))
        l.sql += QStringLiteral(" AND substr(Gara, 4, 1) = 'X' COLLATE NOCASE");
    l.sql += QStringLiteral(" ORDER BY ProgressivoGara");
    l.params = {da, a};
    return l;
}

namespace {

// Runs `write` on every row from the first, inside one transaction; the rows are read again
// when it fails so the window never shows what the file does not hold.
QString perOgniRiga(Recordset& rows, const std::function<bool(Recordset&, int)>& write)
{
    Connection* c = rows.connection();
    if (!c)
        return QStringLiteral("nessuna connessione");
    QString error;
    {
        Transaction t(*c);
        int k = 0;
        for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
            if (!write(rows, k++) || !rows.update()) {
                // Takes the recordset's own error when it has one, else the connection's.
                error = rows.lastError().isEmpty() ? c->lastError() : rows.lastError();
                rows.cancelUpdate();
                break;
            }
        }
        // No commit is made after a failure, so nothing of the batch is kept.
        if (error.isEmpty() && !t.commit())
            error = c->lastError();
    }
    if (!error.isEmpty())
        rows.requery();
    rows.moveFirst();
    return error;
}

} // namespace

QString ricalcolaOrari(Recordset& rows)
{
    QVector<ChainRow> chain;
    // The chain is read by row index, and `perOgniRiga` walks the rows from the first in the same
    // order, so `times[k]` belongs to the k-th row written.
    for (int i = 0; i < rows.recordCount(); ++i)
        chain.append({rows.valueAt(i, QStringLiteral("DataGara")).toString(),
                      rows.valueAt(i, QStringLiteral("OraGara")).toString(),
                      rows.valueAt(i, QStringLiteral("DurataGara")).toDouble(),
                      rows.valueAt(i, QStringLiteral("Gara")).toString()});
    const QVector<QString> times = catenaOrari(chain);
    return perOgniRiga(rows, [&](Recordset& r, int k) {
        if (r.isNull(QStringLiteral("DataGara")))
            r.setValue(QStringLiteral("DataGara"), QStringLiteral(""));
        const QString now = r.text(QStringLiteral("OraGara"));
        // A time already equal to the chained one is left as it is. A null chained time is stored
        // as an empty text.
        if (r.isNull(QStringLiteral("OraGara")) || now != times[k])
            r.setValue(QStringLiteral("OraGara"), times[k].isNull() ? QStringLiteral("") : times[k]);
        return true;
    });
}

QString aggiornaProgressivi(Recordset& rows)
{
    return perOgniRiga(rows, [](Recordset& r, int k) {
        // Rows get 5, 10, 15 and so on: the third listed row gets 15.
        r.setValue(QStringLiteral("ProgressivoGara"), 5 * (k + 1));
        return true;
    });
}

QString cambiaTipo(Recordset& rows, const QString& tipo)
{
    return perOgniRiga(rows, [&tipo](Recordset& r, int) {
        r.setValue(QStringLiteral("TipoGara"), tipo);
        return true;
    });
}

} // namespace ProgrammeQueries
