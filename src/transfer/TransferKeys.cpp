#include "transfer/TransferKeys.h"

#include "platform/Database.h"

#include <QStringList>

namespace TransferKeys {

int count(Connection& c, const QString& table, const QString& where, const QVariantList& params)
{
    // Only fixed table names and conditions reach the statement; every value is bound.
    Recordset r(QString(), &c);
    if (!r.open(QStringLiteral("SELECT ID FROM ") + table + QStringLiteral(" WHERE ") + where, params))
        return -1;
    return r.recordCount();
}

std::optional<qint64> findEntry(Connection& c, const Recordset& entry)
{
    const bool individual = entry.text(QStringLiteral("FlagStaffetta")) == QLatin1String("A");
    QString where;
    QVariantList params;
    if (individual) {
        where = QStringLiteral("IFNULL(CodAtl, '') = ?");
        params << entry.text(QStringLiteral("CodAtl"));
    } else {
        where = QStringLiteral("IFNULL(CodSoc, '') = ? AND IFNULL(ProgrStaf, '') = ?");
        params << entry.text(QStringLiteral("CodSoc")) << entry.text(QStringLiteral("ProgrStaf"));
    }
    for (const char* col : {"Gara", "SessoGara", "CategoriaGara", "AnnoGara", "LivelloGara"}) {
        const QString name = QString::fromLatin1(col);
        where += QStringLiteral(" AND IFNULL(") + name + QStringLiteral(", '') = ? COLLATE NOCASE");
        params << entry.text(name);
    }
    Recordset r(QString(), &c);
    if (!r.open(QStringLiteral("SELECT ID FROM Iscrizioni WHERE ") + where + QStringLiteral(" ORDER BY ID"), params))
        return std::nullopt;
    if (r.recordCount() == 0)
        return qint64(0);
    r.moveFirst();
    return r.value(QStringLiteral("ID")).toLongLong();
}

bool insertRow(Connection& c, const QString& table, std::span<const QString> columns, const Recordset& from)
{
    QStringList names;
    QStringList marks;
    QVariantList values;
    for (const QString& col : columns) {
        names << col;
        marks << QStringLiteral("?");
        values << from.value(col);
    }
    return c.execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + names.join(QStringLiteral(", ")) +
                         QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + u')',
                     values) == 1;
}

bool updateRow(Connection& c, const QString& table, std::span<const QString> columns, const Recordset& from, qint64 id)
{
    QStringList sets;
    QVariantList values;
    for (const QString& col : columns) {
        sets << col + QStringLiteral(" = ?");
        values << from.value(col);
    }
    values << id;
    return c.execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
                         QStringLiteral(" WHERE ID = ?"),
                     values) == 1;
}

} // namespace TransferKeys
