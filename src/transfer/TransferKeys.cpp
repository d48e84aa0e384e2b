#include "transfer/TransferKeys.h"

#include "platform/Database.h"
#include "platform/PlainText.h"
#include "platform/TextCase.h"
#include "shell/ResultRule.h"

#include <QStringList>

namespace TransferKeys {

namespace {

const char* const kLegs[] = {"CodAtl", "CodAtl1", "CodAtl2", "CodAtl3"};

// The four swimmers of row `row` of `r`, leg order aside.
QStringList swimmersOf(const Recordset& r, int row)
{
    QStringList out;
    for (const char* leg : kLegs)
        out << r.valueAt(row, QString::fromLatin1(leg)).toString();
    out.sort();
    return out;
}

QStringList swimmersOf(const Recordset& entry)
{
    QStringList out;
    for (const char* leg : kLegs)
        out << entry.text(QString::fromLatin1(leg));
    out.sort();
    return out;
}

} // namespace

QString equal(const QString& column, const QString& value, QVariantList& params, bool ignoreCase)
{
    // Two plain forms rather than IFNULL(column, '') = ?, which no index can serve.
    if (value.isEmpty())
        return u'(' + column + QStringLiteral(" IS NULL OR ") + column + QStringLiteral(" = '')");
    params << value;
    return column + (ignoreCase ? QStringLiteral(" = ? COLLATE NOCASE") : QStringLiteral(" = ?"));
}

QString clubCode(const QString& column, const QString& code, QVariantList& params)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return u'(' + column + QStringLiteral(" IS NULL OR TRIM(") + column + QStringLiteral(") = '')");
    // The code followed by blanks sorts below the code followed by "!", and a code with blanks in
    // front sorts below "!": two ranges of the column's index, then the exact test.
    params << trimmed << trimmed + u'!' << trimmed;
    return QStringLiteral("((") + column + QStringLiteral(" >= ? AND ") + column + QStringLiteral(" < ?) OR (") +
           column + QStringLiteral(" >= ' ' AND ") + column + QStringLiteral(" < '!')) AND TRIM(") + column +
           QStringLiteral(") = ?");
}

// Gathering codes are matched in the one text form on both sides: "G1" is "G1" with a zero-width
// blank or a soft hyphen in it, as an older meet may have stored it.
QString gatheringCode(const QString& column, const QString& code, QVariantList& params)
{
    return equal(QStringLiteral("PlainForm(") + column + u')', PlainText::form(code), params, true);
}

bool sameGatheringCode(const QString& a, const QString& b)
{
    // compareAsIndex is NOCASE letter for letter: the same rule in C++ as in the statements.
    return TextCase::compareAsIndex(PlainText::form(a), PlainText::form(b)) == 0;
}

QString gatheringCodeGroup(const QString& column)
{
    return QStringLiteral("PlainForm(") + column + QStringLiteral(") COLLATE NOCASE");
}

int count(Connection& c, const QString& table, const QString& column, const QString& value)
{
    // Only fixed table and column names reach the statement; the value is bound.
    QVariantList params;
    const QString where = equal(column, value, params);
    const QVariant n =
        c.scalar(QStringLiteral("SELECT count(*) FROM ") + table + QStringLiteral(" WHERE ") + where, params);
    return n.isNull() ? -1 : n.toInt();
}

std::optional<qint64> EntryMatcher::find(const Recordset& entry)
{
    const bool individual = entry.text(QStringLiteral("FlagStaffetta")) == QLatin1String("A");
    QVariantList params;
    QString where;
    if (individual) {
        where = equal(QStringLiteral("CodAtl"), entry.text(QStringLiteral("CodAtl")), params);
    } else {
        // One statement each: the values are appended in the order of their conditions.
        where = equal(QStringLiteral("CodSoc"), entry.text(QStringLiteral("CodSoc")), params);
        where += QStringLiteral(" AND ") +
                 equal(QStringLiteral("ProgrStaf"), entry.text(QStringLiteral("ProgrStaf")), params);
    }
    // An athlete's entries or a club's teams in an event are few: the event columns that no index
    // starting with the athlete or the club holds are kept off the index choice ("+").
    struct Col
    {
        const char* name;
        bool indexed;
    };
    const Col event[] = {{"Gara", !individual},
                         {"SessoGara", !individual},
                         {"CategoriaGara", !individual},
                         {"AnnoGara", false},
                         {"LivelloGara", false}};
    for (const Col& col : event) {
        const QString name = QString::fromLatin1(col.name);
        where += QStringLiteral(" AND ") + equal(col.indexed ? name : u'+' + name, entry.text(name), params, true);
    }
    m_passedSwumTeam = false;
    Recordset r(QString(), &m_c);
    if (!r.open(QStringLiteral("SELECT ID, CodAtl, CodAtl1, CodAtl2, CodAtl3, Concentramento, TempoConseguito, Note "
                               "FROM ") +
                    m_table +
                    QStringLiteral(" WHERE ") + where + QStringLiteral(" ORDER BY ID"),
                params))
        return std::nullopt;
    // The gathering code is part of the entry: a row of another code, or with a code where the
    // entry has none (or none where it has one), is another entry's. Only the rows could tell an
    // entries import's row without a code from a twin without a code moved earlier, and they
    // cannot: writing beside such a row may leave a duplicate to delete, writing over it would
    // lose an entry.
    // Of twins whose codes differ in letter case alone, a row spelled as the entry is its own: a
    // twin moved earlier keeps its row when the other is copied after it.
    // A numbered team is the same team whatever its swimmers: a copy after a change of swimmer
    // updates it. Only among a club's teams without a number do the swimmers tell which is which,
    // and then only as a preference: a team whose swimmers changed still finds its row, unless
    // that row holds a result, which is the swimmers' who swam it: another team of the club is
    // added beside it rather than written over it.
    const bool compareLegs = !individual && entry.text(QStringLiteral("ProgrStaf")).isEmpty();
    const QStringList swimmers = compareLegs ? swimmersOf(entry) : QStringList();
    const QString gathering = entry.text(QStringLiteral("Concentramento"));
    qint64 found = 0;
    int foundRank = 4; // lower is better: other swimmers count 2, another spelling of the code 1
    for (int row = 0; row < r.recordCount() && foundRank > 0; ++row) {
        const qint64 id = r.valueAt(row, QStringLiteral("ID")).toLongLong();
        if (m_taken.contains(id))
            continue;
        const QString code = r.valueAt(row, QStringLiteral("Concentramento")).toString();
        if (!sameGatheringCode(code, gathering))
            continue;
        bool sameTeam = true;
        if (compareLegs) {
            for (const char* leg : kLegs)
                sameTeam = sameTeam &&
                           r.valueAt(row, QString::fromLatin1(leg)).toString() == entry.text(QString::fromLatin1(leg));
            if (ResultRule::hasResult(r.valueAt(row, QStringLiteral("TempoConseguito")),
                                      r.valueAt(row, QStringLiteral("Note")))) {
                if (swimmersOf(r, row) != swimmers) {
                    m_passedSwumTeam = true;
                    continue;
                }
                sameTeam = true;
            }
        }
        const int rank = (sameTeam ? 0 : 2) + (code == gathering ? 0 : 1);
        if (rank < foundRank) {
            found = id;
            foundRank = rank;
        }
    }
    if (found > 0)
        m_taken.insert(found);
    return found;
}

QString EntryMatcher::insertedWord() const
{
    return m_passedSwumTeam ? QStringLiteral("  inserita: la squadra della società con un risultato resta")
                            : QStringLiteral("  inserita");
}

bool namesWhoSwam(const QString& column)
{
    static const QString kWho[] = {QStringLiteral("CodSoc"), QStringLiteral("CodAtl"),  QStringLiteral("CodAtl1"),
                                   QStringLiteral("CodAtl2"), QStringLiteral("CodAtl3"), QStringLiteral("Staff1"),
                                   QStringLiteral("Staff2"), QStringLiteral("Staff3"),  QStringLiteral("Staff4")};
    for (const QString& who : kWho)
        if (column.compare(who, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

EntryColumns::EntryColumns(std::span<const QString> columns)
    : m_individual(columns), m_team(columns.begin(), columns.end())
{
    m_team << QStringLiteral("Staff1") << QStringLiteral("Staff2") << QStringLiteral("Staff3")
           << QStringLiteral("Staff4");
}

std::span<const QString> EntryColumns::of(const Recordset& entry) const
{
    if (entry.text(QStringLiteral("FlagStaffetta")) == QLatin1String("A"))
        return m_individual;
    return m_team;
}

std::optional<qint64> insertRow(Connection& c, const QString& table, std::span<const QString> columns,
                                const Recordset& from)
{
    QStringList names;
    QStringList marks;
    QVariantList values;
    for (const QString& col : columns) {
        names << col;
        marks << QStringLiteral("?");
        values << from.value(col);
    }
    if (c.execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + names.join(QStringLiteral(", ")) +
                      QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + u')',
                  values) != 1)
        return std::nullopt;
    return c.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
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
