#include "transfer/SharedColumns.h"

#include "platform/Database.h"

namespace {

// The columns of `table` in the file under `schema` (none when it has no such table), and that
// file's path.
QStringList columnsInFile(Connection& c, const QString& schema, const QString& table, bool* ok)
{
    Recordset r(QString(), &c);
    QStringList out;
    *ok = r.open(QStringLiteral("SELECT name FROM pragma_table_info(?, ?)"), {table, schema});
    for (int i = 0; *ok && i < r.recordCount(); ++i)
        out << r.valueAt(i, 0).toString();
    return out;
}

QString fileOf(Connection& c, const QString& schema)
{
    // The file path is used only in the refusal and log messages.
    return c.scalar(QStringLiteral("SELECT file FROM pragma_database_list WHERE name = ?"), {schema}).toString();
}

} // namespace

bool SharedColumns::compare(const QString& table, std::span<const QString> carried, SourceLacks lacks,
                            QStringList& log)
{
    bool ok = false;
    const QStringList target = columnsInFile(m_target, m_targetSchema, table, &ok);
    if (!ok) {
        m_error = m_target.lastError();
        return false;
    }
    const QStringList source = columnsInFile(m_source, m_sourceSchema, table, &ok);
    if (!ok) {
        m_error = m_source.lastError();
        return false;
    }
    // The target is checked before the source, so a column the target lacks refuses the job
    // whatever `lacks` says.
    for (const QString& column : carried)
        if (!target.contains(column, Qt::CaseInsensitive)) {
            m_error = Connection::lacksColumnRefusal(table, fileOf(m_target, m_targetSchema), column);
            return false;
        }
    QStringList missing;
    // The duplicate check is case-blind, so carried {"Note", "note"} with neither in the source
    // logs only "Note".
    for (const QString& column : carried)
        if (!source.contains(column, Qt::CaseInsensitive) && !missing.contains(column, Qt::CaseInsensitive))
            missing << column;
    if (missing.isEmpty())
        return true;
    const QString file = fileOf(m_source, m_sourceSchema);
    if (lacks == SourceLacks::Refuse) {
        m_error = Connection::lacksColumnRefusal(table, file, missing.first());
        return false;
    }
    for (const QString& column : std::as_const(missing)) {
        QString line = Connection::lacksColumnText(table, file, column) + QStringLiteral(": colonna non copiata");
        line[0] = line[0].toUpper();
        log << line;
    }
    // The key is stored in lower case so held() finds it however the table is spelled; each call
    // appends, so this is called once per table.
    m_sourceLacks[table.toLower()] << missing;
    return true;
}

QVector<QString> SharedColumns::held(const QString& table, std::span<const QString> columns) const
{
    const auto lacking = m_sourceLacks.constFind(table.toLower());
    QVector<QString> out;
    out.reserve(qsizetype(columns.size()));
    for (const QString& column : columns)
        if (lacking == m_sourceLacks.cend() || !lacking->contains(column, Qt::CaseInsensitive))
            out << column;
    return out;
}
