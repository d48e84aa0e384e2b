#pragma once

// The queries of the programme window: the listed rows and the bulk writes on them.

#include <QString>
#include <QVariantList>

class Recordset;

namespace ProgrammeQueries {

// Every programme row in running order.
QString programmaCompleto();

// The listed rows: running numbers from `da` to `a` (both included), only finals for the type
// filter "Finali", only relays for "Staffette"; in running order. The bounds are bound values.
struct Listed
{
    QString sql;
    QVariantList params;
};
Listed righeElencate(double da, double a, const QString& filtroTipo);

// Bulk writes over the rows of a recordset, as one transaction: a failure writes nothing, puts
// the rows back as the database holds them and returns the database's error.
// The start-time chain: empty dates and times stored as empty texts, chained times written.
QString ricalcolaOrari(Recordset& rows);
// Running numbers 5, 10, 15 ... in the listed order.
QString aggiornaProgressivi(Recordset& rows);
// One event type for every row.
QString cambiaTipo(Recordset& rows, const QString& tipo);

} // namespace ProgrammeQueries
