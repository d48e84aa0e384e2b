#include "platform/DatabaseInternal.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <string>
#include <sqlite3.h>

namespace DatabaseInternal {

namespace {

// The mark (a bit of PRAGMA user_version, which SQLite's tools keep) of a file whose NOCASE
// indexes are known to follow SQLite's own NOCASE: set by the schema of every file the program
// makes, and when the program rebuilds the indexes of an older file.
constexpr int kSqliteIndexOrder = 0x1;

// One value of an index row, as SQLite orders values: NULL, numbers, texts, blobs.
struct IndexValue
{
    int type = SQLITE_NULL;
    qint64 integer = 0;
    double real = 0;
    std::string bytes;
};

int sqliteNocase(const std::string& a, const std::string& b)
{
    const int r = sqlite3_strnicmp(a.data(), b.data(), int(std::min(a.size(), b.size())));
    return r != 0 ? r : int(a.size()) - int(b.size());
}

int bytesOrder(const std::string& a, const std::string& b)
{
    const int r = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    return r != 0 ? r : int(a.size()) - int(b.size());
}

// Compares two values of an index column; `letterRule` reads NOCASE as the program's letter rule.
int indexOrder(const IndexValue& a, const IndexValue& b, const QByteArray& collation, bool letterRule)
{
    auto rank = [](int type) { return type == SQLITE_NULL ? 0 : type == SQLITE_TEXT ? 2 : type == SQLITE_BLOB ? 3 : 1; };
    if (rank(a.type) != rank(b.type))
        return rank(a.type) - rank(b.type);
    switch (rank(a.type)) {
    case 0:
        return 0;
    case 1:
        if (a.type == SQLITE_INTEGER && b.type == SQLITE_INTEGER)
            return (a.integer > b.integer) - (a.integer < b.integer);
        return (a.real > b.real) - (a.real < b.real);
    case 2:
        if (collation == "NOCASE")
            return letterRule ? caseFreeCollation(nullptr, int(a.bytes.size()), a.bytes.data(), int(b.bytes.size()),
                                                  b.bytes.data())
                              : sqliteNocase(a.bytes, b.bytes);
        return bytesOrder(a.bytes, b.bytes);
    default:
        return bytesOrder(a.bytes, b.bytes);
    }
}

struct IndexCheck
{
    bool sqliteOrder = true; // its rows are in the order of SQLite's own NOCASE
    bool letterOrder = true; // its rows are in the order of the letter rule
};

// Whether a NOCASE column of the index holds a text beyond ASCII: only such a text sorts
// differently by SQLite's own NOCASE and by the letter rule. A text's length in bytes differs
// from its length in characters exactly then.
bool holdsNonAscii(sqlite3* db, const QByteArray& index, const QByteArray& table)
{
    sqlite3_stmt* info = nullptr;
    QStringList tests;
    if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_index_xinfo(?) WHERE key = 1 AND cid >= 0 AND "
                           "upper(coll) = 'NOCASE'", -1, &info, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(info, 1, index.constData(), int(index.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(info) == SQLITE_ROW) {
            const QString c = quoteIdent(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 0))));
            tests << QStringLiteral("length(CAST(") + c + QStringLiteral(" AS BLOB)) <> length(") + c + u')';
        }
    }
    sqlite3_finalize(info);
    if (tests.isEmpty())
        return false;
    const QByteArray sql = (QStringLiteral("SELECT EXISTS (SELECT 1 FROM ") + quoteIdent(QString::fromUtf8(table)) +
                            QStringLiteral(" WHERE ") + tests.join(QStringLiteral(" OR ")) + u')')
                               .toUtf8();
    sqlite3_stmt* st = nullptr;
    // A table that cannot be read so is taken to hold such texts: the full check decides.
    bool holds = true;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        holds = sqlite3_column_int(st, 0) != 0;
    sqlite3_finalize(st);
    return holds;
}

// Reads an index in its own order (a scan of the index alone) and tells which rules its rows
// follow, each row against the one before. An index that cannot be read so counts as sound.
IndexCheck checkIndex(sqlite3* db, const QByteArray& index, const QByteArray& table)
{
    IndexCheck out;
    QList<QByteArray> collations;
    QList<bool> descending;
    QByteArray columns;
    sqlite3_stmt* info = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT cid, name, desc, coll FROM pragma_index_xinfo(?) WHERE key = 1 ORDER BY seqno",
                           -1, &info, nullptr) != SQLITE_OK) {
        sqlite3_finalize(info);
        return out;
    }
    sqlite3_bind_text(info, 1, index.constData(), int(index.size()), SQLITE_TRANSIENT);
    bool plainColumns = true;
    while (sqlite3_step(info) == SQLITE_ROW) {
        plainColumns = plainColumns && sqlite3_column_int(info, 0) >= 0;
        const QByteArray coll = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(info, 3))).toUpper();
        plainColumns = plainColumns && (coll == "NOCASE" || coll == "BINARY");
        columns += quoteIdent(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 1)))).toUtf8() +
                   ", ";
        collations << coll;
        descending << (sqlite3_column_int(info, 2) != 0);
    }
    sqlite3_finalize(info);
    if (!plainColumns || collations.isEmpty())
        return out;
    const QByteArray sql = "SELECT " + columns + "rowid FROM " + quoteIdent(QString::fromUtf8(table)).toUtf8() +
                           " INDEXED BY " + quoteIdent(QString::fromUtf8(index)).toUtf8();
    sqlite3_stmt* scan = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &scan, nullptr) != SQLITE_OK) {
        sqlite3_finalize(scan);
        return out;
    }
    const int n = int(collations.size());
    QVector<IndexValue> previous, row(n);
    qint64 previousRowid = 0;
    while ((out.sqliteOrder || out.letterOrder) && sqlite3_step(scan) == SQLITE_ROW) {
        for (int i = 0; i < n; ++i) {
            // Only what the value's type needs, into buffers that are reused row after row.
            IndexValue& v = row[i];
            v.type = sqlite3_column_type(scan, i);
            if (v.type == SQLITE_INTEGER) {
                v.integer = sqlite3_column_int64(scan, i);
                v.real = double(v.integer);
            } else if (v.type == SQLITE_FLOAT) {
                v.real = sqlite3_column_double(scan, i);
            } else if (v.type == SQLITE_TEXT || v.type == SQLITE_BLOB) {
                const void* p = v.type == SQLITE_BLOB ? sqlite3_column_blob(scan, i)
                                                      : static_cast<const void*>(sqlite3_column_text(scan, i));
                v.bytes.assign(static_cast<const char*>(p), size_t(sqlite3_column_bytes(scan, i)));
            }
        }
        const qint64 rowid = sqlite3_column_int64(scan, n);
        if (!previous.isEmpty()) {
            for (bool letterRule : {false, true}) {
                int c = 0;
                for (int i = 0; i < n && c == 0; ++i)
                    c = indexOrder(previous[i], row[i], collations[i], letterRule) * (descending[i] ? -1 : 1);
                const bool inOrder = c < 0 || (c == 0 && previousRowid < rowid);
                (letterRule ? out.letterOrder : out.sqliteOrder) &= inOrder;
            }
        }
        std::swap(previous, row);
        if (row.size() != n)
            row.resize(n);
        previousRowid = rowid;
    }
    sqlite3_finalize(scan);
    return out;
}

} // namespace

// The version that put its letter rule in the place of NOCASE built the NOCASE indexes of the
// files it wrote in the letter rule's order, which SQLite's own NOCASE reads wrong where a key
// holds a letter beyond ASCII. An unmarked file with such keys has its NOCASE indexes rebuilt
// once and is marked (a file of plain ASCII keys reads the same by both rules and is left
// untouched). A file that cannot be written is read with the rule its indexes follow; one that
// another program is writing opens only when its indexes need no rebuild, so no two connections
// read it by two rules.
IndexReading mendIndexOrder(sqlite3* db, bool readOnly, QString* failure)
{
    auto integer = [db](const char* sql) {
        sqlite3_stmt* st = nullptr;
        int v = 0;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            v = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        return v;
    };
    const int version = integer("PRAGMA user_version");
    if (version & kSqliteIndexOrder)
        return IndexReading::SqliteRule;
    sqlite3_stmt* list = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT name, tbl_name FROM sqlite_master WHERE type = 'index' AND "
                           "instr(upper(sql), 'NOCASE') > 0",
                           -1, &list, nullptr) != SQLITE_OK) {
        sqlite3_finalize(list);
        return IndexReading::SqliteRule;
    }
    QList<std::pair<QByteArray, QByteArray>> toCheck;
    while (sqlite3_step(list) == SQLITE_ROW) {
        const QByteArray index = reinterpret_cast<const char*>(sqlite3_column_text(list, 0));
        const QByteArray table = reinterpret_cast<const char*>(sqlite3_column_text(list, 1));
        if (holdsNonAscii(db, index, table))
            toCheck.append({index, table});
    }
    sqlite3_finalize(list);
    if (toCheck.isEmpty())
        return IndexReading::SqliteRule;
    int code = SQLITE_OK;
    if (!readOnly) {
        const QByteArray mend = "BEGIN IMMEDIATE; REINDEX NOCASE; PRAGMA user_version = " +
                                QByteArray::number(version | kSqliteIndexOrder) + "; COMMIT;";
        if (sqlite3_exec(db, mend.constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
            return IndexReading::SqliteRule;
        code = sqlite3_errcode(db) & 0xFF;
        *failure = failureText(db);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    // Not rebuilt now: read them by the rule they follow.
    IndexCheck all;
    for (const auto& [index, table] : std::as_const(toCheck)) {
        const IndexCheck one = checkIndex(db, index, table);
        all.sqliteOrder &= one.sqliteOrder;
        all.letterOrder &= one.letterOrder;
    }
    if (all.sqliteOrder)
        return IndexReading::SqliteRule;
    // Another program's writing ends: wait for it. A file that cannot be written now for any
    // other cause (read-only, no room for its journal) is read as it is.
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        return IndexReading::Failed;
    return all.letterOrder ? IndexReading::LetterRule : IndexReading::Neither;
}

int nocaseOffIndex(void*, int n1, const void* a, int n2, const void* b)
{
    const int r = sqlite3_strnicmp(static_cast<const char*>(a), static_cast<const char*>(b), std::min(n1, n2));
    return r != 0 ? r : n1 - n2;
}

// The statement with every "COLLATE NOCASE" read as NOCASE_SCAN (quoted texts and names left as
// they are).
QString withNocaseOffIndex(const QString& sql)
{
    if (!sql.contains(QLatin1String("NOCASE"), Qt::CaseInsensitive))
        return sql;
    const QVector<SqlToken> t = sqlTokens(sql);
    QString out = sql;
    for (qsizetype k = t.size() - 1; k > 0; --k)
        if (t[k].word == QLatin1String("NOCASE") && t[k - 1].word == QLatin1String("COLLATE"))
            out.replace(t[k].start, t[k].end - t[k].start, QLatin1String(kNocaseOffIndex));
    return out;
}

} // namespace DatabaseInternal
