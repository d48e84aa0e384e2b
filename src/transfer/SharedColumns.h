#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <span>

class Connection;

// The columns a job that reads one meet file and writes another carries into a table: those it
// names that both files hold. A file another build made may lack some: the job never reads a
// column the source lacks as no value (that would empty it in the target), and never meets the
// database's own words for a column the target lacks. Every job between two meets compares here,
// before it writes anything.
class SharedColumns
{
public:
    // Each file as the job reaches it: a connection and the file's schema name on it ("main" or
    // the name it is attached under).
    SharedColumns(Connection& source, const QString& sourceSchema, Connection& target, const QString& targetSchema)
        : m_source(source), m_sourceSchema(sourceSchema), m_target(target), m_targetSchema(targetSchema)
    {
    }

    // What a column the source lacks does: left out of the writes (a row updated keeps its value,
    // a row added takes the meet's default), or the job refused (a job that replaces the target's
    // rows whole could only empty the column there).
    enum class SourceLacks { LeaveOut, Refuse };

    // Compares the columns the job carries into `table` with those both files' tables hold. A
    // column the target lacks refuses the job: false, and error() names the file, the table and
    // the column. A column the source lacks refuses it too with Refuse; with LeaveOut it is named
    // once in `log` and every later held() of the table leaves it out. Call once per table.
    bool compare(const QString& table, std::span<const QString> carried, SourceLacks lacks, QStringList& log);

    // `columns` without those compare() found the source's `table` lacks.
    QVector<QString> held(const QString& table, std::span<const QString> columns) const;

    QString error() const { return m_error; }

private:
    Connection& m_source;
    QString m_sourceSchema;
    Connection& m_target;
    QString m_targetSchema;
    QHash<QString, QStringList> m_sourceLacks; // by table name in lower case
    QString m_error;
};
