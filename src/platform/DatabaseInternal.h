#pragma once

// The data layer's private helpers, shared by its files (Connection, Recordset, SqlFunctions,
// FailureText, IndexOrder) and never included outside src/platform.

#include <QAtomicInt>
#include <QString>
#include <QVector>

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

namespace DatabaseInternal {

// Statement texts, and the state kept for all connections (Connection.cpp).

struct SqlToken
{
    qsizetype start, end; // [start, end) in the text
    int depth;             // parentheses around it (a parenthesis counts as outside itself)
    QString word;          // an identifier or keyword in capitals; "(" ")" "," ";" for those; else empty
};

QVector<SqlToken> sqlTokens(const QString& sql);
QString quoteIdent(const QString& s);
// One savepoint counter and one count of the transactions open on all connections.
extern QAtomicInt g_savepointCounter;
extern int g_openTransactions;

// The SQL functions and collations every connection registers (SqlFunctions.cpp).

void registerJetFunctions(sqlite3* db);
int caseFreeCollation(void*, int n1, const void* p1, int n2, const void* p2);
void jetLike(sqlite3_context* ctx, int argc, sqlite3_value** argv);

// A failure as the operator reads it, and the refusals of the file (FailureText.cpp).

QString readOnlyFailure(const QString& path);
QString nativePath(const QString& file);
QString failureText(sqlite3* db);
void reportFailedRead(sqlite3* db, const QString& text);
void reportFailedWrite(sqlite3* db, const QString& text);
// A write is now in the file (ReadCheck.cpp): a save's check whose read fails after it tells that
// the data were saved and the list could not be read again, never that nothing was saved.
void reportStoredWrite();

// The index order of meet files and the rebuild of an older file's indexes (IndexOrder.cpp).

// How a file's NOCASE indexes are read.
enum class IndexReading
{
    SqliteRule, // in SQLite's own order (or rebuilt so now): NOCASE stays SQLite's
    LetterRule, // built by the letter rule and left so: this connection reads them with it
    Neither,    // in neither order (written by both rules) and not rebuilt: no lookup may use them
    Failed,     // the rebuild the file needs could not be done now (the file is in use)
};

IndexReading mendIndexOrder(sqlite3* db, bool readOnly, QString* failure);

// SQLite's own NOCASE under another name: a comparison "COLLATE NOCASE_SCAN" gives what NOCASE
// gives, but no NOCASE index can serve it, so the rows are read from the table itself.
constexpr const char* kNocaseOffIndex = "NOCASE_SCAN";

int nocaseOffIndex(void*, int n1, const void* a, int n2, const void* b);
QString withNocaseOffIndex(const QString& sql);

} // namespace DatabaseInternal
