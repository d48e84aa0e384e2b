/*
 * Holds a query's rows in memory so windows can browse, sort, edit and save them, and groups a
 * query's rows by key fields. A Recordset reads every row of its source at open() into a shared
 * vector, sorts it in memory, and keeps a current position that the moves change, emitting
 * currentChanged; whole-list changes emit rowsReset. setValue and addNew fill an edit buffer that
 * update() writes to the base table by its key column, after which the written row is read back
 * from the file. Two side tables keyed by a recordset's address hold ShownRow's row naming and
 * whether the last update was refused, and are emptied when that recordset is destroyed.
 * runGrouped opens a temporary recordset and buckets its rows by a letter-case-free signature of
 * the key fields.
 */
#include "platform/Database.h"

#include "platform/DatabaseInternal.h"
#include "platform/ReadCheck.h"
#include "platform/ShownRow.h"
#include "platform/TextCase.h"

#include <QSet>
#include <algorithm>
#include <optional>
#include <sqlite3.h>

using namespace DatabaseInternal;

// ---------------------------------------------------------------- Recordset

namespace {

// What a save against the row shown keeps beside a recordset (see ShownRow): how a refusal
// names its rows, and whether its last update was refused. Never destroyed: a recordset of a
// window or of the named commands may be destroyed at the program's end, after the statics.
QHash<const Recordset*, std::function<QString(const Recordset&, int)>>& rowNamings()
{
    static auto* namings = new QHash<const Recordset*, std::function<QString(const Recordset&, int)>>;
    return *namings;
}

QSet<const Recordset*>& refusedUpdates()
{
    static auto* refused = new QSet<const Recordset*>;
    return *refused;
}

} // namespace

// The destroyed hook is connected only with the first naming of a recordset, so naming it again
// replaces the function without stacking hooks; the hook uses only the captured address, never the
// object.
void ShownRow::setRowNaming(Recordset& rs, std::function<QString(const Recordset&, int)> naming)
{
    const Recordset* key = &rs;
    if (!rowNamings().contains(key))
        QObject::connect(&rs, &QObject::destroyed, [key] {
            rowNamings().remove(key);
            refusedUpdates().remove(key);
        });
    rowNamings().insert(key, std::move(naming));
}

// update() clears the mark on entry, so this answers for the most recent update() alone.
bool ShownRow::updateRefused(const Recordset& rs)
{
    return refusedUpdates().contains(&rs);
}

// The rows start as an empty shared vector, so nothing reads as held before open().
Recordset::Recordset(const QString& name, Connection* connection, QObject* parent)
    : QObject(parent), m_name(name), m_rows(std::make_shared<QVector<Row>>())
{
    setConnection(connection);
}

// Switching connection first closes an open recordset, as its rows came from the old one, and
// drops the old aboutToClose hook so only the current connection can close it.
void Recordset::setConnection(Connection* c)
{
    if (m_conn == c)
        return;
    if (m_open)
        close();
    QObject::disconnect(m_closeHook);
    m_conn = c;
    if (c)
        m_closeHook = connect(c, &Connection::aboutToClose, this, &Recordset::close);
}

// Only stored: the new query and parameters take effect at the next open() or requery().
void Recordset::setSource(const QString& sql, const QVariantList& params)
{
    m_source = sql;
    m_params = params;
}

// While open, the rows are re-sorted at once and the position goes back to the first row (-1 when
// empty); while closed, the sort waits for the next open().
void Recordset::setSort(const QString& field, bool ascending)
{
    m_sortField = field;
    m_sortAscending = ascending;
    if (m_open) {
        applySort();
        setPos(recordCount() > 0 ? 0 : -1);
        emit rowsReset();
    }
}

bool Recordset::open()
{
    // The rows are dropped as the read begins: a box telling its failure comes once the views
    // have been told (they show the list unread), never over rows the view still counts but the
    // recordset no longer holds, which it draws blank. (In a transaction the box waits anyway.)
    std::optional<ReadCheck> reads;
    // Made only outside a transaction; destroyed on return, after the final rowsReset, so, if it
    // is the outermost check, it tells a failed read only once the views have dropped the rows.
    if (!Transaction::anyOpen())
        reads.emplace();
    closeSilently();
    m_lastError.clear();
    // Every failure path sets m_lastError and still emits rowsReset, so views drop the rows
    // closeSilently has already cleared.
    if (!m_conn || !m_conn->isOpen()) {
        m_lastError = QStringLiteral("Connessione chiusa");
        emit rowsReset();
        return false;
    }
    QString sql = m_source.trimmed();
    m_hiddenRowId = false;
    // A source given as a backquoted table name becomes SELECT * of that table; when the table has
    // no column named ID in any letter case, the rowid is appended as a last column named
    // orvex_rowid, so a key exists that fieldCount and fieldNames hide.
    if (sql.startsWith(u'`') && sql.endsWith(u'`')) {
        const QString table = sql.mid(1, sql.size() - 2);
        sql = QStringLiteral("SELECT * FROM ") + quoteIdent(table);
        const QVariant hasId = m_conn->scalar(
            QStringLiteral("SELECT count(*) FROM pragma_table_info(?) WHERE name = 'ID' COLLATE NOCASE"), {table});
        if (hasId.toInt() == 0) {
            sql = QStringLiteral("SELECT *, rowid AS orvex_rowid FROM ") + quoteIdent(table);
            m_hiddenRowId = true;
        }
    }
    sqlite3_stmt* stmt = m_conn->prepare(sql);
    if (!stmt) {
        m_lastError = m_conn->lastError();
        emit rowsReset();
        return false;
    }
    Connection::bind(stmt, m_params);
    // Stepped once before its columns are named: a statement kept from before the file's tables
    // changed (another file attached under the same name) is prepared again by its first step,
    // and "*" then stands for the columns the file holds now.
    int rc = m_conn->step(stmt, true);
    // Table and origin names are null for expressions and are stored as empty strings; update()
    // and refreshRow() write and reread only columns with both.
    const int n = sqlite3_column_count(stmt);
    m_fields.clear();
    m_columns.clear();
    for (int i = 0; i < n; ++i) {
        m_fields.append(QString::fromUtf8(sqlite3_column_name(stmt, i)));
        const char* t = sqlite3_column_table_name(stmt, i);
        const char* o = sqlite3_column_origin_name(stmt, i);
        m_columns.append(Column{t ? QString::fromUtf8(t) : QString(), o ? QString::fromUtf8(o) : QString()});
    }
    // The hidden column is pinned to the backquoted table and origin "rowid", so keyColumn and the
    // WHERE clauses of update and delete name it whatever SQLite reports.
    if (m_hiddenRowId)
        m_columns[n - 1] = Column{m_source.trimmed().mid(1, m_source.trimmed().size() - 2), QStringLiteral("rowid")};
    // Rows gather in a fresh vector that replaces m_rows only when stepping ends in SQLITE_DONE; a
    // failing step leaves the recordset closed and empty, never half read.
    auto rows = std::make_shared<QVector<Row>>();
    for (; rc == SQLITE_ROW; rc = m_conn->step(stmt, true)) {
        Row r(n);
        for (int i = 0; i < n; ++i)
            r[i] = Connection::columnValue(stmt, i);
        rows->append(std::move(r));
    }
    if (rc != SQLITE_DONE) {
        m_lastError = m_conn->lastError();
        sqlite3_reset(stmt);
        emit rowsReset();
        return false;
    }
    // Reset on both paths, so the same statement can be stepped again at the next open.
    sqlite3_reset(stmt);
    m_rows = rows;
    m_open = true;
    // Sorted before the position is set, so row 0 is the first row in sort order.
    applySort();
    m_pos = m_rows->isEmpty() ? -1 : 0;
    emit rowsReset();
    emit currentChanged(m_pos);
    return true;
}

// Drops rows, position and any edit without a signal: open() uses it so the views hear one
// rowsReset at the end, and update() so a failed read-back leaves no stale rows.
void Recordset::closeSilently()
{
    m_open = false;
    m_rows = std::make_shared<QVector<Row>>();
    m_pos = -1;
    m_editing = m_adding = false;
}

// Emits only when it was open, so closing a closed recordset, or the connection's aboutToClose
// reaching one, stays silent.
void Recordset::close()
{
    const bool wasOpen = m_open;
    closeSilently();
    if (wasOpen)
        emit rowsReset();
}

// Runs the stored source and parameters again; the sort is reapplied and the position returns to
// the first row.
bool Recordset::requery()
{
    return open();
}

void Recordset::applySort()
{
    if (m_sortField.isEmpty())
        return;
    const int col = fieldIndex(m_sortField);
    if (col < 0)
        return;
    const bool asc = m_sortAscending;
    // A stable sort keeps the query's order among equal values. NULL comes before any value and
    // two NULLs are equal; if either value is text, TextCase::compare decides, otherwise
    // QVariant::compare. Ascending NULL, 3, 10 becomes 10, 3, NULL descending. An unknown sort
    // field leaves the order as read.
    std::stable_sort(m_rows->begin(), m_rows->end(), [col, asc](const Row& a, const Row& b) {
        const QVariant& x = a[col];
        const QVariant& y = b[col];
        // NULL first, as the database orders them; numbers by value, texts by the program's text rule.
        const int c = QVariant::compare(x, y) == QPartialOrdering::Less      ? -1
                      : QVariant::compare(x, y) == QPartialOrdering::Greater ? 1
                                                                             : 0;
        int cmp = c;
        if (x.isNull() != y.isNull())
            cmp = x.isNull() ? -1 : 1;
        else if (x.isNull())
            cmp = 0;
        else if (x.typeId() == QMetaType::QString || y.typeId() == QMetaType::QString)
            cmp = TextCase::compare(x.toString(), y.toString());
        return asc ? cmp < 0 : cmp > 0;
    });
}

// Clamps to -1 .. recordCount(), the two positions past either end: with 3 rows, setPos(7) gives
// 3. Any move discards a pending edit, and currentChanged fires only when the position actually
// changes.
void Recordset::setPos(int p)
{
    const int n = recordCount();
    if (p < -1)
        p = -1;
    if (p > n)
        p = n;
    if (m_editing)
        cancelUpdate();
    if (p != m_pos) {
        m_pos = p;
        emit currentChanged(m_pos);
    }
}

void Recordset::moveFirst() { setPos(recordCount() > 0 ? 0 : -1); }
// On an empty recordset this becomes setPos(-1).
void Recordset::moveLast() { setPos(recordCount() - 1); }
void Recordset::moveNext() { setPos(m_pos + 1); }
void Recordset::movePrevious() { setPos(m_pos - 1); }
void Recordset::move(int rows) { setPos(m_pos + rows); }

// Moves one row but does not stay past the end: when moveNext leaves it at eof(), moveLast brings
// it back, so a step from the last row stays there. False only when there are no rows.
bool Recordset::stepForward()
{
    if (recordCount() == 0)
        return false;
    if (!eof())
        moveNext();
    if (eof())
        moveLast();
    return true;
}

bool Recordset::stepBack()
{
    if (recordCount() == 0)
        return false;
    if (!bof())
        movePrevious();
    if (bof())
        moveFirst();
    return true;
}
void Recordset::setPosition(int row) { setPos(row); }

// The hidden rowid column stays in m_fields, so valueAt by column index can still read it, while
// names and counts leave it out.
int Recordset::fieldCount() const
{
    return int(m_fields.size()) - (m_hiddenRowId ? 1 : 0);
}

QStringList Recordset::fieldNames() const
{
    return m_hiddenRowId ? m_fields.mid(0, m_fields.size() - 1) : m_fields;
}

// Searches only the visible fields, first match wins, ignoring letter case; the hidden rowid
// cannot be found by name.
int Recordset::fieldIndex(const QString& name) const
{
    for (int i = 0; i < fieldCount(); ++i)
        if (m_fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// While editing, the edit buffer answers, including a new row not yet saved; otherwise the current
// row, or a null QVariant with no current row or an unknown field.
QVariant Recordset::value(const QString& field) const
{
    const int col = fieldIndex(field);
    if (col < 0)
        return QVariant();
    if (m_editing)
        return m_editRow.value(col);
    if (!hasCurrent())
        return QVariant();
    return (*m_rows)[m_pos][col];
}

QVariant Recordset::valueAt(int row, const QString& field) const
{
    return valueAt(row, fieldIndex(field));
}

QVariant Recordset::valueAt(int row, int col) const
{
    if (row < 0 || row >= recordCount() || col < 0 || col >= m_fields.size())
        return QVariant();
    return (*m_rows)[row][col];
}

// The first set on a row copies it into the edit buffer and starts the dirty flags; later sets add
// to that buffer. With neither an edit under way nor a current row, the value is dropped.
void Recordset::setValue(const QString& field, const QVariant& v)
{
    const int col = fieldIndex(field);
    if (col < 0)
        return;
    if (!m_editing) {
        if (!hasCurrent())
            return;
        m_editing = true;
        m_adding = false;
        m_editRow = (*m_rows)[m_pos];
        m_dirty = QVector<bool>(m_fields.size(), false);
    }
    m_editRow[col] = v;
    m_dirty[col] = true;
}

// Changes only the held row, for display: no edit is started, nothing is written, and the views
// are told by rowChanged.
void Recordset::showValue(int row, const QString& field, const QVariant& v)
{
    const int col = fieldIndex(field);
    if (col < 0 || row < 0 || row >= recordCount())
        return;
    (*m_rows)[row][col] = v;
    emit rowChanged(row);
}

// Any edit in progress is discarded; the new row starts with every column null and is inserted
// only by update().
void Recordset::addNew()
{
    if (m_editing)
        cancelUpdate();
    m_editing = true;
    m_adding = true;
    m_editRow = Row(m_fields.size());
    m_dirty = QVector<bool>(m_fields.size(), false);
}

void Recordset::cancelUpdate()
{
    m_editing = false;
    m_adding = false;
    m_editRow.clear();
    m_dirty.clear();
}

// The key column's table first, else the first column that comes from a table; empty for a query
// of expressions only, which makes update() and deleteCurrent() fail.
QString Recordset::baseTable() const
{
    const int k = keyColumn();
    if (k >= 0)
        return m_columns[k].table;
    for (const Column& c : m_columns)
        if (!c.table.isEmpty())
            return c.table;
    return QString();
}

// The hidden rowid when there is one, else the first column whose origin is ID in any letter case;
// -1 when none.
int Recordset::keyColumn() const
{
    if (m_hiddenRowId)
        return int(m_columns.size()) - 1;
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].origin.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Reads a written row back: false when the read failed (a row not found is no failure), so the
// write stays told as done and the rows as unread.
bool Recordset::refreshRow(int row, const QVariant& key)
{
    const QString table = baseTable();
    const int k = keyColumn();
    QStringList cols;
    QVector<int> targets;
    // Only the base table's real columns are reread: for ID and Name of a table joined with a club
    // name, the select names ID and Name, and the club name stays as held.
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].table.compare(table, Qt::CaseInsensitive) == 0 && !m_columns[i].origin.isEmpty()) {
            cols.append(quoteIdent(m_columns[i].origin));
            targets.append(i);
        }
    }
    const QString sql = QStringLiteral("SELECT ") + cols.join(u',') + QStringLiteral(" FROM ") + quoteIdent(table) +
                        QStringLiteral(" WHERE ") + quoteIdent(m_columns[k].origin) + QStringLiteral(" = ?");
    sqlite3_stmt* stmt = m_conn->prepare(sql);
    if (!stmt)
        return false;
    Connection::bind(stmt, {key});
    const int rc = m_conn->step(stmt, true);
    // Only the first row is copied back; when the key matches no row (SQLITE_DONE) the held row
    // stays as written and still counts as read.
    if (rc == SQLITE_ROW) {
        for (int j = 0; j < targets.size(); ++j)
            (*m_rows)[row][targets[j]] = Connection::columnValue(stmt, j);
    }
    sqlite3_reset(stmt);
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

bool Recordset::update()
{
    // Cleared first, even when there is nothing to save, so updateRefused speaks of this call
    // only.
    refusedUpdates().remove(this);
    if (!m_editing)
        return true;
    m_lastError.clear();
    const QString table = baseTable();
    const int k = keyColumn();
    if (!m_conn || !m_conn->isOpen() || table.isEmpty() || k < 0) {
        m_lastError = QStringLiteral("Impossibile aggiornare: la tabella non ha chiave");
        return false;
    }
    QStringList names, origins;
    QVariantList values;
    // A column is saved only when set, not the key, and a real column of the base table: a value
    // set on the key is never written.
    for (int i = 0; i < m_fields.size(); ++i) {
        if (!m_dirty[i] || i == k)
            continue;
        if (m_columns[i].table.compare(table, Qt::CaseInsensitive) != 0 || m_columns[i].origin.isEmpty())
            continue; // a joined column (a club name beside an athlete) is not this table's
        names.append(quoteIdent(m_columns[i].origin));
        origins.append(m_columns[i].origin);
        values.append(m_editRow[i]);
    }
    // With nothing set the row is inserted with the table's defaults; two set fields give INSERT
    // INTO t(a,b) VALUES (?,?).
    if (m_adding) {
        QString sql;
        if (names.isEmpty())
            sql = QStringLiteral("INSERT INTO ") + quoteIdent(table) + QStringLiteral(" DEFAULT VALUES");
        else
            sql = QStringLiteral("INSERT INTO ") + quoteIdent(table) + u'(' + names.join(u',') +
                  QStringLiteral(") VALUES (") + QStringList(QVector<QString>(names.size(), QStringLiteral("?"))).join(u',') +
                  u')';
        if (m_conn->execute(sql, values) < 0) {
            m_lastError = m_conn->lastError();
            return false;
        }
        // The new row takes the inserted row id as its key, is appended after the sorted rows,
        // becomes current and is reread, so values the table filled in show.
        const qlonglong id = m_conn->lastInsertId();
        Row r = m_editRow;
        r[k] = id;
        m_rows->append(r);
        const int row = m_rows->size() - 1;
        const bool reread = refreshRow(row, id);
        cancelUpdate();
        m_pos = row;
        // The row is stored; the rows as the file now holds them are not known: unread.
        if (!reread) {
            m_lastError = m_conn->lastError();
            // The insert still returns true, as the row is stored, but the list is emptied so
            // rowsReset shows it unread, with the read's error in m_lastError.
            closeSilently();
        }
        emit rowsReset();
        emit currentChanged(m_pos);
        return true;
    }
    if (!hasCurrent()) {
        m_lastError = QStringLiteral("Nessuna riga corrente");
        return false;
    }
    // The key is taken from the held row; shown maps each saved column's origin to the value held
    // before the edit, so ShownRow::save can compare it with the file.
    const QVariant key = (*m_rows)[m_pos][k];
    QVariantMap shown;
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_dirty[i] && i != k && m_columns[i].table.compare(table, Qt::CaseInsensitive) == 0 &&
            !m_columns[i].origin.isEmpty())
            shown.insert(m_columns[i].origin, (*m_rows)[m_pos][i]);
    // A row of which no column of the table was set has nothing to save (a value worked out for
    // showing beside it): no statement, as ever.
    const ShownSave saved = origins.isEmpty()
                                ? ShownSave{ShownSave::Verdict::Unchanged, {}, {}, {}}
                                : ShownRow::save(*m_conn, table, m_columns[k].origin, key, origins, values, shown);
    // A refused save is marked for updateRefused, its message names the row by the registered
    // naming or a generic name, and the edit is dropped; a Changed verdict rereads the row first.
    // Any other unwritten outcome keeps the edit buffer and returns the save's error.
    if (!saved.written()) {
        if (saved.refused()) {
            refusedUpdates().insert(this);
            const auto naming = rowNamings().constFind(this);
            const QString rowName = naming != rowNamings().cend() ? (*naming)(*this, m_pos) : QStringLiteral("La riga");
            m_lastError = saved.refusal(rowName);
            cancelUpdate();
            // The row as it now stands, so the next save compares with what is shown.
            if (saved.verdict == ShownSave::Verdict::Changed)
                refreshRow(m_pos, key);
            emit rowChanged(m_pos);
        } else {
            m_lastError = saved.error;
        }
        return false;
    }
    (*m_rows)[m_pos] = m_editRow;
    const bool reread = refreshRow(m_pos, key);
    cancelUpdate();
    if (!reread) {
        m_lastError = m_conn->lastError();
        close();
        return true;
    }
    emit rowChanged(m_pos);
    return true;
}

// Deletes by key and removes the held row; the position keeps its index, so it lands on the next
// row, or past the end when the last row was deleted.
bool Recordset::deleteCurrent()
{
    if (m_editing)
        cancelUpdate();
    if (!hasCurrent())
        return false;
    const QString table = baseTable();
    const int k = keyColumn();
    if (!m_conn || !m_conn->isOpen() || table.isEmpty() || k < 0) {
        m_lastError = QStringLiteral("Impossibile cancellare: la tabella non ha chiave");
        return false;
    }
    const QString sql = QStringLiteral("DELETE FROM ") + quoteIdent(table) + QStringLiteral(" WHERE ") +
                        quoteIdent(m_columns[k].origin) + QStringLiteral(" = ?");
    if (m_conn->execute(sql, {(*m_rows)[m_pos][k]}) < 0) {
        m_lastError = m_conn->lastError();
        return false;
    }
    m_rows->removeAt(m_pos);
    emit rowsReset();
    emit currentChanged(m_pos);
    return true;
}

// Scans forward only, from the first row or the current one (never below 0), and stops at the
// first match; with no match the position goes past the last row.
bool Recordset::find(const std::function<bool(const Recordset&, int)>& test, bool fromStart)
{
    const int n = recordCount();
    for (int r = fromStart ? 0 : std::max(0, m_pos); r < n; ++r) {
        if (test(*this, r)) {
            setPos(r);
            return true;
        }
    }
    setPos(n);
    return false;
}

bool Recordset::findValue(const QString& field, const QVariant& value, bool fromStart)
{
    const int col = fieldIndex(field);
    if (col < 0)
        return false;
    // A non-text value is compared as a number with non-text cells, so 3 finds 3.0; otherwise both
    // are compared as text, letter case included. Null cells never match.
    const bool numeric = value.typeId() != QMetaType::QString;
    return find(
        [col, &value, numeric](const Recordset& rs, int row) {
            const QVariant& v = (*rs.m_rows)[row][col];
            if (v.isNull())
                return false;
            if (numeric && v.typeId() != QMetaType::QString)
                return v.toDouble() == value.toDouble();
            return v.toString() == value.toString();
        },
        fromStart);
}

// The copy has its own row vector, so sorting or showing values on it leaves this one unchanged;
// the edit buffer and sort settings are not copied. It has no parent, belongs to the caller, and
// closes with the same connection.
std::unique_ptr<Recordset> Recordset::clone() const
{
    auto c = std::make_unique<Recordset>(m_name, nullptr);
    c->m_conn = m_conn;
    c->m_source = m_source;
    c->m_params = m_params;
    c->m_open = m_open;
    c->m_fields = m_fields;
    c->m_columns = m_columns;
    c->m_rows = std::make_shared<QVector<Row>>(*m_rows);
    c->m_pos = m_pos;
    c->m_hiddenRowId = m_hiddenRowId;
    if (m_conn)
        c->m_closeHook = connect(m_conn, &Connection::aboutToClose, c.get(), &Recordset::close);
    return c;
}

// ---------------------------------------------------------------- Grouped commands

QVariant GroupedResult::value(int detailRow, const QString& field) const
{
    // The field is looked up ignoring letter case; an unknown field or a detail row out of range
    // gives a null QVariant.
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].compare(field, Qt::CaseInsensitive) == 0)
            return detail.value(detailRow).value(i);
    return QVariant();
}

GroupedResult runGrouped(Connection& c, const QString& innerSql, const QStringList& byFields,
                         const QVariantList& params)
{
    GroupedResult out;
    out.keyFields = byFields;
    Recordset rs(QString(), &c);
    // On a failed open the result carries the recordset's error and ok is not set true.
    if (!rs.open(innerSql, params)) {
        out.error = rs.lastError();
        return out;
    }
    out.fields = rs.fieldNames();
    QVector<int> keyCols;
    // An unknown key field gives index -1, which valueAt reads as null, so every row shares a null
    // for that key.
    for (const QString& f : byFields)
        keyCols.append(rs.fieldIndex(f));
    QHash<QString, int> groupOf;
    for (int r = 0; r < rs.recordCount(); ++r) {
        QVariantList keys;
        QString signature;
        // Each key is folded by TextCase::key, a null gets its own marker, and each part ends in
        // 0x1F, so keys ("ab","c") and ("a","bc") never share a signature.
        for (int kc : keyCols) {
            const QVariant v = rs.valueAt(r, kc);
            keys.append(v);
            // Groups, as every comparison, ignore letter case.
            signature += (v.isNull() ? QStringLiteral("\x01") : TextCase::key(v.toString())) + QChar(0x1F);
        }
        QVector<QVariant> row(out.fields.size());
        for (int i = 0; i < out.fields.size(); ++i)
            row[i] = rs.valueAt(r, i);
        out.detail.append(row);
        // Groups keep the order in which their keys first appear and the key values of that first
        // row; keys A, b, a, B give group A with detail rows 0 and 2, and group b with 1 and 3.
        auto it = groupOf.find(signature);
        if (it == groupOf.end()) {
            it = groupOf.insert(signature, out.groups.size());
            out.groups.append(GroupedResult::Group{keys, {}});
        }
        out.groups[it.value()].rows.append(out.detail.size() - 1);
    }
    out.ok = true;
    return out;
}
