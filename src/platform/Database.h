#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// One row of a query being read (Connection::query), valid only while the callback runs.
class QueryRow
{
public:
    int columnCount() const;
    QVariant value(int col) const;
    // The column as text; NULL reads as a null string.
    QString text(int col) const;
    bool isNull(int col) const;
    qint64 integer(int col) const;

private:
    friend class Connection;
    explicit QueryRow(sqlite3_stmt* stmt) : m_stmt(stmt) {}
    sqlite3_stmt* m_stmt;
};

// The values of one statement lent by the caller instead of copied, for a job that writes many
// rows: a text stays the caller's and must live until executeBorrowed() returns (the
// statement lets go of it before then), so a temporary text is refused at compile time.
class BorrowedValues
{
public:
    void addNull() { m_values.append({Kind::Null, 0, nullptr}); }
    void addInteger(qint64 v) { m_values.append({Kind::Integer, v, nullptr}); }
    // A null text is bound as an empty one, as a text handed over in a QVariant is.
    void addText(const QString& s) { m_values.append({Kind::Text, 0, &s}); }
    void addText(QString&&) = delete;
    qsizetype size() const { return m_values.size(); }

private:
    friend class Connection;
    enum class Kind : quint8 { Null, Integer, Text };
    struct Value
    {
        Kind kind;
        qint64 integer;
        const QString* text;
    };
    QVarLengthArray<Value, 64> m_values;
};

// A connection to one database file, reached by name like the legacy data environment's
// connections. Every value is bound as a parameter; statements are prepared once and reused.
class Connection : public QObject
{
    Q_OBJECT
public:
    explicit Connection(const QString& name, const QString& connectionText = QString(), QObject* parent = nullptr);
    ~Connection() override;

    QString name() const { return m_name; }
    QString connectionText() const { return m_connectionText; }
    // Sets the text; takes effect at the next open(). "Data Source=<path>" names the file; the
    // path may hold ";", blanks or "'".
    void setConnectionText(const QString& text);
    // The file named by the connection text.
    QString dataSource() const;
    // How many statements the connection keeps prepared (the memory it holds for them).
    int preparedCount() const { return int(m_statements.size()); }

    // Opens the file named by the connection text; a missing file or one that is not a
    // database fails (lastError() says why). Never creates a file.
    bool open();
    // Opens a given file directly (keeps the connection text in step).
    bool openFile(const QString& path);
    bool isOpen() const { return m_db != nullptr; }
    // Whether the open file can only be read (a file marked read-only opens so).
    bool isReadOnly() const;
    // Closes the connection and, first, every recordset open on it.
    void close();
    // close(), set the text, open(): the one way a connection is re-pointed.
    bool repoint(const QString& connectionText);

    // Runs one statement with bound values; returns the rows changed or -1 on error.
    int execute(const QString& sql, const QVariantList& params = {});
    // The same with the caller's values bound where they are, not copied: for a job's many rows.
    int executeBorrowed(const QString& sql, const BorrowedValues& values);
    // Runs a query and returns the first column of the first row (null when none or on error).
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // Runs a query and hands its rows one by one to onRow, which returns false to stop early:
    // for a reader that takes its columns straight from the row. False on error (lastError()),
    // a read the file refused reported as every other read.
    bool query(const QString& sql, const QVariantList& params, const std::function<bool(const QueryRow&)>& onRow);
    // Runs one statement without parameters and without keeping it prepared: for a text that is
    // run once (a uniquely named savepoint). Returns the rows changed or -1 on error.
    int executeUncached(const QString& sql);
    // Runs several statements separated by ";" with no parameters (schema scripts).
    bool executeScript(const QString& sql);
    // Makes a new database file at path from a schema script, in one transaction; a file that
    // exists already is refused. False with the database's reason, if it gave one, in *error.
    static bool createFile(const QString& path, const QString& script, QString* error);

    // The write gate: a connection to a meet file is guarded. Once a read of a file has failed in
    // the operator's action, no statement of that action writes to a guarded file, nor commits a
    // transaction on it (ending one by a rollback always runs): nothing is stored from what was
    // not read. The refusal is told (see ReadCheck) and the statement fails with the read's reason.
    void setWritesGuarded(bool guarded) { m_writesGuarded = guarded; }
    bool writesGuarded() const { return m_writesGuarded; }
    // Whether the gate refuses this connection's writes now.
    bool refusesWrites() const;

    // The columns the schema script's tables hold that the open file's tables of the same name
    // lack, as (table, column), compared once (a file made by another build). Remembered until the
    // connection closes: a statement that fails on one of them says so, not in the database's words.
    // The columns `unnamed` lists, which no job reads or writes, are never reported.
    QList<std::pair<QString, QString>> checkColumns(const QString& schemaScript,
                                                    const QList<std::pair<QString, QString>>& unnamed = {});
    // A column a job needs that a file's table lacks, told in the opening check's words, and the
    // refusal of a job for it.
    static QString lacksColumnText(const QString& table, const QString& file, const QString& column);
    static QString lacksColumnRefusal(const QString& table, const QString& file, const QString& column);

    // The end of open()'s refusal of a file copied in the middle of a save onto a medium it
    // cannot write: what the operator does about it.
    static constexpr const char16_t* kHotJournalAdvice = u"copiare la manifestazione in una cartella scrivibile";

    QString lastError() const { return m_lastError; }
    // The refusal of a write to the open file, in the words failures are told with.
    QString readOnlyText() const;
    // Whether a transaction (a Transaction guard anywhere) is open on the connection: a writer
    // that must not be rolled back with someone else's work waits until it ends.
    bool inTransaction() const;
    // The row id the last INSERT gave.
    qint64 lastInsertId() const;

    // How long a statement waits for another program's lock before it fails (2 s from open()).
    // One wait per action (see ReadCheck): once a wait for a file's lock has run out, every later
    // statement of the same action that meets that lock fails at once, the reloads after a refused
    // job included, as SQLite asks again each time its page cache spills and an action would
    // otherwise wait the whole time once per page and per statement. An action of a source that
    // has waited the lock out already (ReadCheck::Source) waits kShortWaitPart-th of it.
    void setBusyTimeout(int ms) { m_busyTimeout = ms; }
    static constexpr int kShortWaitPart = 8;
    // The milliseconds the connection has waited for other programs' locks since it was opened,
    // counted from the waits it asked for, so a machine's load never changes the figure.
    qint64 busyWaited() const { return m_busyWaited; }
    // Tests: how a wait for a lock sleeps between its tries (nullptr: the real sleep), so a test
    // clock can move on instead and another program let go at a time of the test's choosing.
    static void setLockSleep(std::function<void(int)> sleep);

    void setError(const QString& message) { m_lastError = message; }

    // Letter case never counts when the program orders or groups text: every term of an ORDER BY
    // or GROUP BY that names no collation of its own (a result column's number included) gets the
    // program's letter rule, which every connection registers as CASEFREE (numbers still order as
    // numbers; a window's frame is left as written). Every statement passes through here, so no
    // query has to remember it. NOCASE stays SQLite's own (A-Z folded), the rule of the meet
    // files' indexes and of event keys.
    static QString orderIgnoringCase(const QString& sql);

    // Builds a Jet-style connection text for a file.
    static QString textForFile(const QString& path);

signals:
    void aboutToClose();

private:
    // Statements reach SQLite only through the data layer, so every read and write passes the
    // same checks: nothing outside it is handed a statement or the database handle.
    friend class Recordset;
    friend class QueryRow;
    friend struct ConnectionProbe; // tests: checks of a file's indexes through this connection

    sqlite3* handle() const { return m_db; }
    // A prepared statement for the text, reset and cleared of bindings; owned by the connection.
    sqlite3_stmt* prepare(const QString& sql);
    static void bind(sqlite3_stmt* stmt, const QVariantList& params);
    static void bind(sqlite3_stmt* stmt, const BorrowedValues& values);
    static QVariant columnValue(sqlite3_stmt* stmt, int col);
    // Every statement of the program steps here: the write gate, and a failure kept as
    // lastError() in the operator's words and reported (a read's or a write's, as `reading` says).
    int step(sqlite3_stmt* stmt, bool reading);
    // Whether the gate must refuse the statement before its first step.
    bool gateRefuses(sqlite3_stmt* stmt);
    void finalizeAll();
    // The text SQLite is given for a statement of the program.
    QString statementText(const QString& sql) const;
    // Every statement the connection runs begins here: the file of an earlier failure is forgotten.
    void statementBegins();
    static int busyWait(void* connection, int count);
    // failureText() of the last failure, a column the file lacks (see checkColumns) named so.
    QString failureNow() const;

    QString m_name;
    QString m_connectionText;
    sqlite3* m_db = nullptr;
    QString m_lastError;
    QHash<QString, sqlite3_stmt*> m_statements;
    bool m_nocaseOffIndex = false; // the file's NOCASE indexes follow no rule: lookups avoid them
    bool m_writesGuarded = false;
    QList<std::pair<QString, QString>> m_missingColumns;
    QString m_rolledBackTo; // the savepoint a rollback has just gone back to: its RELEASE ends it
    int m_busyTimeout = 2000;
    int m_lockWaited = 0;    // waited so far for the lock SQLite is asking for now
    int m_lockWaitLimit = 0; // how long it may wait for that lock in all
    QString m_lockFile;      // the file whose lock SQLite is asking for now
    qint64 m_busyWaited = 0;
};

// Rolls a multi-row action back unless it is committed, so an error or an early return leaves
// the file as it was before the action. Nests through savepoints.
class Transaction
{
public:
    explicit Transaction(Connection& c);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool isActive() const { return m_active; }
    bool commit();
    void rollback();

    // Whether a transaction is open on any connection: a failure is told to the operator only
    // once every transaction has ended, never while a job holds its file.
    static bool anyOpen();

private:
    // The outermost guard of its connection has ended its transaction.
    void ended();

    Connection& m_conn;
    QString m_name;
    bool m_active = false;
    bool m_outermost = false;
};

// A client-side snapshot of the rows of a query with a current position. Changes are written
// through to the query's base table by `ID` (or by row id for a plain table).
class Recordset : public QObject
{
    Q_OBJECT
public:
    explicit Recordset(const QString& name = QString(), Connection* connection = nullptr, QObject* parent = nullptr);

    QString name() const { return m_name; }
    Connection* connection() const { return m_conn; }
    void setConnection(Connection* c);

    // The query and its bound values. A source of a table name between back quotes opens the
    // whole table.
    void setSource(const QString& sql, const QVariantList& params = {});
    QString source() const { return m_source; }
    QVariantList sourceParams() const { return m_params; }
    // Orders the rows by a field's raw value (empty: the query's own order).
    void setSort(const QString& field, bool ascending = true);

    bool open();
    bool open(const QString& sql, const QVariantList& params = {})
    {
        if (isOpen())
            close();
        setSource(sql, params);
        return open();
    }
    void close();
    bool isOpen() const { return m_open; }
    // Runs the query again; the position moves to the first row.
    bool requery();
    QString lastError() const { return m_lastError; }

    // Position: 0-based row index; -1 before the first row (BOF), recordCount() after the last (EOF).
    int recordCount() const { return m_rows ? int(m_rows->size()) : 0; }
    int position() const { return m_pos; }
    // 1-based position of the current row, or 0 at BOF/EOF.
    int absolutePosition() const { return hasCurrent() ? m_pos + 1 : 0; }
    bool bof() const { return recordCount() == 0 || m_pos < 0; }
    bool eof() const { return recordCount() == 0 || m_pos >= recordCount(); }
    bool hasCurrent() const { return m_pos >= 0 && m_pos < recordCount(); }
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    // The arrow buttons of the windows: one row on (back), stopping on the last (first) row
    // rather than past it; false, and no move, when there are no rows.
    bool stepForward();
    bool stepBack();
    void move(int rows);
    void setPosition(int row);

    int fieldCount() const;
    QString fieldName(int i) const { return i < fieldCount() ? m_fields.value(i) : QString(); }
    QStringList fieldNames() const;
    // Case-insensitive; -1 when the query has no such column.
    int fieldIndex(const QString& name) const;
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }

    QVariant value(const QString& field) const;
    QVariant valueAt(int row, const QString& field) const;
    QVariant valueAt(int row, int col) const;
    // The value as text; NULL reads "".
    QString text(const QString& field) const { return value(field).toString(); }
    bool isNull(const QString& field) const { return value(field).isNull(); }
    void setValue(const QString& field, const QVariant& v);
    // Changes a value of the snapshot only, never the table: a value worked out for showing
    // where it cannot be stored.
    void showValue(int row, const QString& field, const QVariant& v);

    // Starts a new row at the end; the row is written by update().
    void addNew();
    // Writes the current row's changed fields (or the new row); false with lastError() on error.
    bool update();
    void cancelUpdate();
    bool isEditing() const { return m_editing; }
    // Deletes the current row from the table and the snapshot; the position stays on the
    // following row (EOF when it was the last).
    bool deleteCurrent();

    // Moves to the first row, from the current one (or from the first when fromStart), that the
    // test accepts; when none does, stands at EOF and returns false.
    bool find(const std::function<bool(const Recordset&, int row)>& test, bool fromStart = true);
    bool findValue(const QString& field, const QVariant& value, bool fromStart = true);
    bool findId(qint64 id) { return findValue(QStringLiteral("ID"), id, true); }

    // A copy of the snapshot that moves independently.
    std::unique_ptr<Recordset> clone() const;

signals:
    // The rows were replaced (open, close, requery, sort, a row added or deleted).
    void rowsReset();
    // A row's values changed through update().
    void rowChanged(int row);
    // The current position moved.
    void currentChanged(int row);

private:
    using Row = QVector<QVariant>;
    struct Column
    {
        QString table;  // origin table, empty for computed columns
        QString origin; // origin column name
    };
    void closeSilently();
    QString baseTable() const;
    int keyColumn() const;
    bool refreshRow(int row, const QVariant& key);
    void applySort();
    void setPos(int p);

    QString m_name;
    Connection* m_conn = nullptr;
    QString m_source;
    QVariantList m_params;
    QString m_sortField;
    bool m_sortAscending = true;

    bool m_open = false;
    QStringList m_fields;
    QVector<Column> m_columns;
    std::shared_ptr<QVector<Row>> m_rows;
    int m_pos = -1;
    bool m_hiddenRowId = false; // a plain table without ID: the last column holds the row id
    QString m_lastError;

    bool m_editing = false;
    bool m_adding = false;
    Row m_editRow;
    QVector<bool> m_dirty;
    QMetaObject::Connection m_closeHook;
};

// The groups of a grouped command: one group per distinct value of the BY columns, in the
// order the inner query first gives them, each with its detail rows.
struct GroupedResult
{
    struct Group
    {
        QVariantList keys; // values of the BY columns
        QVector<int> rows; // indexes into detail
    };
    QStringList keyFields;
    QStringList fields; // columns of the detail rows
    QVector<QVector<QVariant>> detail;
    QVector<Group> groups;
    bool ok = false;
    QString error;

    QVariant value(int detailRow, const QString& field) const;
};

GroupedResult runGrouped(Connection& c, const QString& innerSql, const QStringList& byFields,
                         const QVariantList& params = {});
