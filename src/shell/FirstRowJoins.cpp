#include "shell/FirstRowJoins.h"

namespace FirstRowJoins {

namespace {

// The ID of the first `table` row whose `code` is that of `owner`. The inner table is named apart
// from the outer one, so its code column never reads the owner's.
QString firstRowId(const QString& table, const QString& code, const QString& owner)
{
    return QStringLiteral("(SELECT min(f.ID) FROM ") + table + QStringLiteral(" f WHERE f.") + code +
           QStringLiteral(" = ") + owner + u'.' + code + u')';
}

QString join(const QString& table, const QString& alias, const QString& code, const QString& entries)
{
    return QStringLiteral(" LEFT JOIN ") + table + u' ' + alias + QStringLiteral(" ON ") + alias +
           QStringLiteral(".ID = ") + firstRowId(table, code, entries);
}

} // namespace

QString atleta(const QString& entries, const QString& alias)
{
    return join(QStringLiteral("Atleti"), alias, QStringLiteral("CodAtl"), entries);
}

QString societa(const QString& entries, const QString& alias)
{
    return join(QStringLiteral("Societa"), alias, QStringLiteral("CodSoc"), entries);
}

QString firstAthleteRow(const QString& athletes)
{
    return athletes + QStringLiteral(".ID = ") +
           firstRowId(QStringLiteral("Atleti"), QStringLiteral("CodAtl"), athletes);
}

QString clubNamesOfEntries()
{
    return QStringLiteral("SELECT Societa.Societa FROM Iscrizioni") + societa(QStringLiteral("Iscrizioni")) +
           QStringLiteral(" WHERE Societa.Societa <> '' GROUP BY Societa.Societa COLLATE CASEFREE "
                          "ORDER BY Societa.Societa COLLATE CASEFREE");
}

} // namespace FirstRowJoins
