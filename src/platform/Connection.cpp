#include "platform/Database.h"

#include "platform/DatabaseInternal.h"
#include "platform/LockWatch.h"
#include "platform/PacedTick.h"
#include "platform/Paths.h"
#include "platform/ReadCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <sqlite3.h>

namespace DatabaseInternal {

// Splits a statement into tokens, skipping quoted texts, quoted names and comments.
QVector<SqlToken> sqlTokens(const QString& sql)
{
    QVector<SqlToken> out;
    int depth = 0;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'.'; };
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            const qsizetype start = i++;
            while (i < n) {
                if (sql[i] == close) {
                    if (close != u']' && i + 1 < n && sql[i + 1] == close) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            out.append({start, i, depth, QString()});
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype e = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = e < 0 ? n : e + 2;
        } else if (c == u'(') {
            out.append({i, i + 1, depth, QStringLiteral("(")});
            ++depth;
            ++i;
        } else if (c == u')') {
            --depth;
            out.append({i, i + 1, depth, QStringLiteral(")")});
            ++i;
        } else if (c == u',' || c == u';') {
            out.append({i, i + 1, depth, QString(c)});
            ++i;
        } else if (isWordChar(c)) {
            const qsizetype start = i;
            while (i < n && isWordChar(sql[i]))
                ++i;
            out.append({start, i, depth, sql.mid(start, i - start).toUpper()});
        } else {
            out.append({i, i + 1, depth, QString()});
            ++i;
        }
    }
    return out;
}

QString quoteIdent(const QString& s)
{
    QString q = s;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

QAtomicInt g_savepointCounter;
// The transactions open on all connections (their outermost guards).
int g_openTransactions = 0;

} // namespace DatabaseInternal

using namespace DatabaseInternal;

QString Connection::orderIgnoringCase(const QString& sql)
{
    if (!sql.contains(QLatin1String("BY"), Qt::CaseInsensitive))
        return sql;
    // A window's frame (ROWS, RANGE or GROUPS ... and its EXCLUDE) ends the ORDER BY before it.
    static const QStringList kClauseEnd{
        QStringLiteral("LIMIT"), QStringLiteral("OFFSET"), QStringLiteral("HAVING"),    QStringLiteral("WINDOW"),
        QStringLiteral("UNION"), QStringLiteral("EXCEPT"), QStringLiteral("INTERSECT"), QStringLiteral("ORDER"),
        QStringLiteral(";"),     QStringLiteral("ROWS"),   QStringLiteral("RANGE"),     QStringLiteral("GROUPS")};
    static const QStringList kModifiers{QStringLiteral("ASC"), QStringLiteral("DESC"), QStringLiteral("NULLS"),
                                        QStringLiteral("FIRST"), QStringLiteral("LAST")};
    const QVector<SqlToken> t = sqlTokens(sql);
    QVector<qsizetype> inserts;
    for (int k = 0; k + 1 < t.size(); ++k) {
        if ((t[k].word != QLatin1String("ORDER") && t[k].word != QLatin1String("GROUP")) ||
            t[k + 1].word != QLatin1String("BY"))
            continue;
        const int depth = t[k].depth;
        int j = k + 2;
        bool clauseEnds = false;
        while (!clauseEnds) {
            // One term: up to a comma, or to the end of the clause, at the clause's depth.
            const int first = j;
            while (j < t.size() && !(t[j].depth == depth && t[j].word == QLatin1String(",")) && !(t[j].depth < depth) &&
                   !(t[j].depth == depth && kClauseEnd.contains(t[j].word)))
                ++j;
            clauseEnds = j >= t.size() || t[j].word != QLatin1String(",");
            int last = j - 1;
            while (last >= first && t[last].depth == depth && kModifiers.contains(t[last].word))
                --last;
            bool hasCollation = false;
            for (int m = first; m <= last; ++m)
                hasCollation = hasCollation || (t[m].depth == depth && t[m].word == QLatin1String("COLLATE"));
            // A bare number still names its result column with a collation after it ("ORDER BY 1
            // COLLATE CASEFREE"), so numbered text columns sort by the rule too.
            if (last >= first && !hasCollation)
                inserts.append(t[last].end);
            if (!clauseEnds)
                ++j;
        }
        k = j - 1;
    }
    QString out = sql;
    for (auto it = inserts.crbegin(); it != inserts.crend(); ++it)
        out.insert(*it, QStringLiteral(" COLLATE CASEFREE"));
    return out;
}

// ---------------------------------------------------------------- Connection

Connection::Connection(const QString& name, const QString& connectionText, QObject* parent)
    : QObject(parent), m_name(name), m_connectionText(connectionText)
{
}

Connection::~Connection()
{
    close();
}

void Connection::setConnectionText(const QString& text)
{
    m_connectionText = text;
}

QString Connection::textForFile(const QString& path)
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path +
           QStringLiteral(";Persist Security Info=False");
}

QString Connection::dataSource() const
{
    // The path runs from "Data Source=" to the end of the text, less the known settings that may
    // follow it: a path may hold ";" itself, so the text is not cut at the first one.
    static const QRegularExpression key(QStringLiteral("Data Source="), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tail(
        QStringLiteral("(;\\s*(Persist Security Info|User ID|Password|Mode|Jet OLEDB:[^=;]*)=[^;]*)*$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto k = key.match(m_connectionText);
    if (!k.hasMatch())
        return QString();
    const QString rest = m_connectionText.mid(k.capturedEnd());
    const auto t = tail.match(rest);
    return rest.left(t.capturedStart());
}

bool Connection::open()
{
    close();
    LockWatch::forget();
    const QString given = dataSource();
    if (given.isEmpty()) {
        m_lastError = QStringLiteral("Nessun file indicato per la connessione ") + m_name;
        return false;
    }
    const QString path = Paths::resolve(given);
    if (!QFileInfo(path).isFile()) {
        m_lastError = QStringLiteral("Impossibile aprire il file ") + given;
        return false;
    }
    sqlite3* db = nullptr;
    const QByteArray p = path.toUtf8();
    // A file marked read-only stays unwritten even for a user the system would let write it.
    const bool markedReadOnly = !(QFileInfo(path).permissions() & QFileDevice::WriteOwner);
    if (sqlite3_open_v2(p.constData(), &db, markedReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE,
                        LockWatch::vfsName()) != SQLITE_OK) {
        m_lastError = QStringLiteral("Impossibile aprire il file ") + given;
        sqlite3_close(db);
        return false;
    }
    // Long enough for another program's ordinary commit, short enough that a file held by a
    // long job of another program is reported soon rather than after a wait at every read. Set
    // before the first read, so the opening waits for a lock as every later read does.
    m_busyTimeout = 2000;
    m_busyWaited = 0;
    sqlite3_busy_handler(db, &Connection::busyWait, this);
    // Opening is lazy: reading the schema tells a database from any other file.
    if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const int code = sqlite3_errcode(db);
        // A file copied in the middle of a save has its journal beside it: SQLite must put the
        // file back as it was before that save, which a medium it cannot write refuses.
        const bool hotJournal = sqlite3_extended_errcode(db) == SQLITE_READONLY_ROLLBACK ||
                                ((code == SQLITE_CANTOPEN || code == SQLITE_READONLY) &&
                                 QFileInfo::exists(path + QStringLiteral("-journal")));
        m_lastError =
            hotJournal ? QStringLiteral("Impossibile aprire il file ") + given +
                             QStringLiteral(": è stato copiato durante un salvataggio (il suo file -journal è "
                                            "accanto) e il supporto su cui si trova non permette di concludere "
                                            "quel salvataggio; ") +
                             QString::fromUtf16(kHotJournalAdvice)
            : (code == SQLITE_BUSY || code == SQLITE_LOCKED) ? failureText(db)
            // A damaged file is named so, not only as a file that cannot be opened.
            : (code == SQLITE_NOTADB || code == SQLITE_CORRUPT)
                ? QStringLiteral("Impossibile aprire il file ") + given + QStringLiteral(": il file è danneggiato")
                : QStringLiteral("Impossibile aprire il file ") + given;
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
            reportFailedRead(db, m_lastError);
        sqlite3_close(db);
        return false;
    }
    sqlite3_exec(db, "PRAGMA foreign_keys=OFF", nullptr, nullptr, nullptr);
    registerJetFunctions(db);
    // Indexes a read-only file cannot have rebuilt are read with the rule they were built with,
    // so lookups find what is there; they are rebuilt at an opening that can write the file.
    QString failure;
    // Nor does an opening the write gate shuts out: nothing is written after a failed read.
    const bool gated = m_writesGuarded && ReadCheck::writesRefused();
    switch (mendIndexOrder(db, markedReadOnly || gated || sqlite3_db_readonly(db, "main") == 1, &failure)) {
    case IndexReading::SqliteRule:
        break;
    case IndexReading::LetterRule:
        sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, caseFreeCollation, nullptr);
        break;
    case IndexReading::Neither:
        // Indexes in no order read wrong by any rule, ASCII keys included: this connection
        // compares event keys by NOCASE without them, until an opening that can write rebuilds them.
        sqlite3_create_collation_v2(db, kNocaseOffIndex, SQLITE_UTF8, nullptr, nocaseOffIndex, nullptr);
        m_nocaseOffIndex = true;
        break;
    case IndexReading::Failed:
        m_lastError = failure;
        sqlite3_close(db);
        return false;
    }
    // The letter rule under a name of its own, for sorting, grouping and comparing names.
    sqlite3_create_collation_v2(db, "CASEFREE", SQLITE_UTF8, nullptr, caseFreeCollation, nullptr);
    for (int args : {2, 3})
        sqlite3_create_function_v2(db, "like", args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, jetLike, nullptr,
                                   nullptr, nullptr);
    m_db = db;
    m_lastError.clear();
    return true;
}

namespace {

std::function<void(int)>& lockSleep()
{
    static std::function<void(int)> f = [](int ms) { sqlite3_sleep(ms); };
    return f;
}

} // namespace

void Connection::setLockSleep(std::function<void(int)> sleep)
{
    lockSleep() = sleep ? std::move(sleep) : [](int ms) { sqlite3_sleep(ms); };
}

int Connection::busyWait(void* connection, int count)
{
    auto* c = static_cast<Connection*>(connection);
    // The file whose lock was refused: an attached file's own, else the connection's.
    if (count == 0) {
        c->m_lockWaited = 0;
        const QString refused = LockWatch::refusedFile();
        const QString file = refused.isEmpty() ? QString::fromUtf8(sqlite3_db_filename(c->m_db, "main")) : refused;
        const QString canonical = QFileInfo(file).canonicalFilePath();
        c->m_lockFile = canonical.isEmpty() ? file : canonical;
        // A line's messages or a timer's ticks wait for a lock once per spell, not each for the
        // whole time: after that, a short wait still outlasts another program's ordinary commit,
        // while the windows answer between them.
        c->m_lockWaitLimit = ReadCheck::lockWaitLimit(c->m_lockFile, c->m_busyTimeout);
    }
    if (ReadCheck::lockWaitSpent(c->m_lockFile))
        return 0;
    // Short waits first, as SQLite's own handler: another program's ordinary commit ends soon.
    static constexpr int kSteps[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    const int step = count < int(std::size(kSteps)) ? kSteps[count] : kSteps[std::size(kSteps) - 1];
    const int wait = std::min(step, c->m_lockWaitLimit - c->m_lockWaited);
    if (wait <= 0) {
        ReadCheck::spendLockWait(c->m_lockFile, c->m_lockWaited);
        return 0;
    }
    // The timing tick keeps its pace meanwhile: it is run between the sleeps when it is due.
    for (int left = wait; left > 0;) {
        const int slice = std::min(left, PacedTick::runIfDue());
        lockSleep()(slice);
        left -= slice;
    }
    PacedTick::runIfDue();
    c->m_lockWaited += wait;
    c->m_busyWaited += wait;
    // The sources' waits have added up to a whole one: this wait ends as if it had run out.
    if (ReadCheck::sourceWaited(c->m_lockFile, wait, c->m_busyTimeout))
        c->m_lockWaitLimit = c->m_lockWaited;
    return 1;
}

void Connection::statementBegins()
{
    LockWatch::forget();
}

namespace {

// A step of a statement succeeded: the file it got a lock on is reached.
void statementSucceeded()
{
    // Only a statement that got a lock on the file reached it: one that took none (a savepoint,
    // a deferred BEGIN) tells nothing of another program's lock.
    if (!ReadCheck::sourceAwaitsFile())
        return;
    const QString file = LockWatch::lockedFile();
    if (file.isEmpty())
        return;
    const QString canonical = QFileInfo(file).canonicalFilePath();
    ReadCheck::reachedFile(canonical.isEmpty() ? file : canonical);
}

// A statement done: a write that is now in the file (run outside a transaction, or the
// transaction that held it committed) is told to the save under way.
void noteStored(sqlite3_stmt* stmt, bool wasInTransaction)
{
    // Per connection: whether its open transaction has written.
    static QHash<sqlite3*, bool> uncommitted;
    sqlite3* db = sqlite3_db_handle(stmt);
    const bool writes = !sqlite3_stmt_readonly(stmt);
    if (sqlite3_get_autocommit(db) == 0) {
        if (writes)
            uncommitted[db] = true;
        return;
    }
    const bool rolledBack = QString::fromUtf8(sqlite3_sql(stmt)).trimmed().startsWith(QLatin1String("ROLLBACK"),
                                                                                       Qt::CaseInsensitive);
    const bool stored = wasInTransaction ? uncommitted.value(db) && !rolledBack : writes;
    uncommitted.remove(db);
    if (stored)
        reportStoredWrite();
}

} // namespace

QString Connection::readOnlyText() const
{
    return readOnlyFailure(nativePath(QString::fromUtf8(sqlite3_db_filename(m_db, "main"))));
}

bool Connection::isReadOnly() const
{
    return m_db && sqlite3_db_readonly(m_db, "main") == 1;
}

bool Connection::refusesWrites() const
{
    return m_writesGuarded && ReadCheck::writesRefused();
}

qint64 Connection::lastInsertId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

bool Connection::openFile(const QString& path)
{
    setConnectionText(textForFile(path));
    return open();
}

void Connection::finalizeAll()
{
    for (sqlite3_stmt* s : std::as_const(m_statements))
        sqlite3_finalize(s);
    m_statements.clear();
}

void Connection::close()
{
    if (!m_db)
        return;
    emit aboutToClose();
    finalizeAll();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_nocaseOffIndex = false;
    m_missingColumns.clear();
}

namespace {

// A table's column names, in lower case (SQLite's names ignore letter case).
QStringList tableColumns(sqlite3* db, const QString& table)
{
    QStringList out;
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = "PRAGMA table_info(\"" + table.toUtf8().replace('"', "\"\"") + "\")";
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    return out;
}

} // namespace

QList<std::pair<QString, QString>> Connection::checkColumns(const QString& schemaScript,
                                                            const QList<std::pair<QString, QString>>& unnamed)
{
    m_missingColumns.clear();
    if (!m_db)
        return {};
    sqlite3* expected = nullptr;
    if (sqlite3_open_v2(":memory:", &expected, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
        sqlite3_exec(expected, schemaScript.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(expected);
        return {};
    }
    QStringList tables;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(expected,
                           "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                           "ESCAPE '\\' ORDER BY rowid",
                           -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    for (const QString& table : std::as_const(tables)) {
        // A table the file does not hold at all is the business of the jobs that read it.
        const QStringList have = tableColumns(m_db, table);
        if (have.isEmpty())
            continue;
        for (const QString& column : tableColumns(expected, table)) {
            const bool needed = std::none_of(unnamed.begin(), unnamed.end(), [&](const auto& u) {
                return u.first.compare(table, Qt::CaseInsensitive) == 0 &&
                       u.second.compare(column, Qt::CaseInsensitive) == 0;
            });
            if (needed && !have.contains(column, Qt::CaseInsensitive))
                m_missingColumns.append({table, column});
        }
    }
    sqlite3_close(expected);
    return m_missingColumns;
}

QString Connection::failureNow() const
{
    const QString text = failureText(m_db);
    if (m_missingColumns.isEmpty() || sqlite3_errcode(m_db) != SQLITE_ERROR)
        return text;
    static const QRegularExpression noColumn(QStringLiteral("^no such column: (?:.*\\.)?(\\w+)$"));
    const auto m = noColumn.match(text);
    if (!m.hasMatch())
        return text;
    for (const auto& [table, column] : m_missingColumns)
        if (column.compare(m.captured(1), Qt::CaseInsensitive) == 0)
            return lacksColumnRefusal(table, dataSource(), column);
    return text;
}

QString Connection::lacksColumnText(const QString& table, const QString& file, const QString& column)
{
    return QStringLiteral("la tabella ") + table + QStringLiteral(" del file ") + QDir::toNativeSeparators(file) +
           QStringLiteral(" non ha la colonna ") + column +
           QStringLiteral(" (il file è stato fatto da un'altra versione del programma)");
}

QString Connection::lacksColumnRefusal(const QString& table, const QString& file, const QString& column)
{
    return lacksColumnText(table, file, column) + QStringLiteral(": questo lavoro non si può eseguire");
}

bool Connection::repoint(const QString& connectionText)
{
    close();
    setConnectionText(connectionText);
    return open();
}

QString Connection::statementText(const QString& sql) const
{
    const QString ordered = orderIgnoringCase(sql);
    return m_nocaseOffIndex ? withNocaseOffIndex(ordered) : ordered;
}

sqlite3_stmt* Connection::prepare(const QString& sql)
{
    if (!m_db) {
        m_lastError = QStringLiteral("Connessione ") + m_name + QStringLiteral(" chiusa");
        return nullptr;
    }
    statementBegins();
    auto it = m_statements.find(sql);
    if (it != m_statements.end()) {
        sqlite3_reset(it.value());
        sqlite3_clear_bindings(it.value());
        return it.value();
    }
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = statementText(sql).toUtf8();
    if (sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK) {
        m_lastError = failureNow();
        // A query that cannot be prepared because the file cannot be read is a failed read.
        static const QRegularExpression query(QStringLiteral("^\\s*(SELECT|WITH)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
        if (query.match(sql).hasMatch())
            reportFailedRead(m_db, m_lastError);
        sqlite3_finalize(stmt);
        return nullptr;
    }
    m_statements.insert(sql, stmt);
    return stmt;
}

void Connection::bind(sqlite3_stmt* stmt, const QVariantList& params)
{
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        const int idx = i + 1;
        if (v.isNull() || !v.isValid()) {
            sqlite3_bind_null(stmt, idx);
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::Bool:
            sqlite3_bind_int(stmt, idx, v.toBool() ? -1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
            sqlite3_bind_int64(stmt, idx, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            sqlite3_bind_double(stmt, idx, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            sqlite3_bind_blob(stmt, idx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QString s = v.toString();
            sqlite3_bind_text16(stmt, idx, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
            break;
        }
        }
    }
}

void Connection::bind(sqlite3_stmt* stmt, const BorrowedValues& values)
{
    static const char16_t empty[] = u"";
    int idx = 1;
    for (const BorrowedValues::Value& v : values.m_values) {
        switch (v.kind) {
        case BorrowedValues::Kind::Null:
            sqlite3_bind_null(stmt, idx);
            break;
        case BorrowedValues::Kind::Integer:
            sqlite3_bind_int64(stmt, idx, v.integer);
            break;
        case BorrowedValues::Kind::Text: {
            // constData(), not utf16(): that one would copy a literal's text into the caller's string.
            const QString& s = *v.text;
            const void* p = s.isEmpty() ? static_cast<const void*>(empty) : static_cast<const void*>(s.constData());
            sqlite3_bind_text16(stmt, idx, p, int(s.size() * 2), SQLITE_STATIC);
            break;
        }
        }
        ++idx;
    }
}

QVariant Connection::columnValue(sqlite3_stmt* stmt, int col)
{
    switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt, col)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, col));
    case SQLITE_TEXT: {
        const void* p = sqlite3_column_text16(stmt, col);
        return QVariant(QString(static_cast<const QChar*>(p), sqlite3_column_bytes16(stmt, col) / 2));
    }
    case SQLITE_BLOB:
        return QVariant(
            QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, col)), sqlite3_column_bytes(stmt, col)));
    default:
        return QVariant();
    }
}

bool Connection::inTransaction() const
{
    return m_db && sqlite3_get_autocommit(m_db) == 0;
}

bool Connection::gateRefuses(sqlite3_stmt* stmt)
{
    if (!refusesWrites())
        return false;
    if (!sqlite3_stmt_readonly(stmt))
        return true;
    // Transaction control counts as reading for SQLite: a commit stores what the transaction
    // wrote, while going back (ROLLBACK, ROLLBACK TO and the RELEASE that ends it) never stores.
    QStringList words;
    for (const SqlToken& t : sqlTokens(QString::fromUtf8(sqlite3_sql(stmt)))) {
        if (words.size() == 4)
            break;
        if (t.word != QLatin1String("TRANSACTION") && t.word != QLatin1String("SAVEPOINT") &&
            t.word != QLatin1String("TO"))
            words << t.word;
    }
    const QString verb = words.value(0);
    if (verb == QLatin1String("COMMIT") || verb == QLatin1String("END"))
        return true;
    if (verb == QLatin1String("ROLLBACK")) {
        m_rolledBackTo = words.value(1);
        return false;
    }
    if (verb == QLatin1String("RELEASE")) {
        const bool goneBack = !words.value(1).isEmpty() && words.value(1) == m_rolledBackTo;
        m_rolledBackTo.clear();
        return !goneBack;
    }
    return false;
}

int Connection::step(sqlite3_stmt* stmt, bool reading)
{
    if (!sqlite3_stmt_busy(stmt) && gateRefuses(stmt)) {
        m_lastError = ReadCheck::refuseWrite(inTransaction());
        return SQLITE_AUTH;
    }
    const bool wasInTransaction = inTransaction();
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE)
        statementSucceeded();
    if (rc == SQLITE_DONE)
        noteStored(stmt, wasInTransaction);
    if (rc == SQLITE_ROW)
        return rc;
    if (rc != SQLITE_DONE) {
        m_lastError = failureNow();
        if (reading)
            reportFailedRead(m_db, m_lastError);
        else
            reportFailedWrite(m_db, m_lastError);
    }
    // A write refused inside a transaction is told once the transaction is over.
    if (!inTransaction())
        ReadCheck::transactionEnded();
    return rc;
}

int Connection::execute(const QString& sql, const QVariantList& params)
{
    sqlite3_stmt* stmt = prepare(sql);
    if (!stmt)
        return -1;
    bind(stmt, params);
    int rc;
    while ((rc = step(stmt, false)) == SQLITE_ROW) {
    }
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE)
        return -1;
    return sqlite3_changes(m_db);
}

int Connection::executeBorrowed(const QString& sql, const BorrowedValues& values)
{
    sqlite3_stmt* stmt = prepare(sql);
    if (!stmt)
        return -1;
    bind(stmt, values);
    int rc;
    while ((rc = step(stmt, false)) == SQLITE_ROW) {
    }
    sqlite3_reset(stmt);
    // Nothing may point into the caller's values once this returns.
    sqlite3_clear_bindings(stmt);
    if (rc != SQLITE_DONE)
        return -1;
    return sqlite3_changes(m_db);
}

QVariant Connection::scalar(const QString& sql, const QVariantList& params)
{
    sqlite3_stmt* stmt = prepare(sql);
    if (!stmt)
        return QVariant();
    bind(stmt, params);
    QVariant out;
    if (step(stmt, true) == SQLITE_ROW)
        out = columnValue(stmt, 0);
    sqlite3_reset(stmt);
    return out;
}

bool Connection::query(const QString& sql, const QVariantList& params,
                       const std::function<bool(const QueryRow&)>& onRow)
{
    sqlite3_stmt* stmt = prepare(sql);
    if (!stmt)
        return false;
    bind(stmt, params);
    const QueryRow row(stmt);
    int rc;
    while ((rc = step(stmt, true)) == SQLITE_ROW) {
        if (!onRow(row)) {
            rc = SQLITE_DONE;
            break;
        }
    }
    sqlite3_reset(stmt);
    // Nothing may point into the caller's values once this returns.
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE;
}

int Connection::executeUncached(const QString& sql)
{
    if (!m_db) {
        m_lastError = QStringLiteral("Connessione ") + m_name + QStringLiteral(" chiusa");
        return -1;
    }
    statementBegins();
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    int rc = sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        m_lastError = failureNow();
        reportFailedWrite(m_db, m_lastError);
    } else {
        while ((rc = step(stmt, false)) == SQLITE_ROW) {
        }
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? sqlite3_changes(m_db) : -1;
}

bool Connection::executeScript(const QString& sql)
{
    if (!m_db)
        return false;
    statementBegins();
    const QByteArray utf8 = statementText(sql).toUtf8();
    const char* next = utf8.constData();
    const char* end = next + utf8.size();
    while (next < end) {
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(m_db, next, int(end - next), &stmt, &tail) != SQLITE_OK) {
            m_lastError = failureNow();
            sqlite3_finalize(stmt);
            return false;
        }
        next = tail;
        if (!stmt)
            continue; // blanks or a comment
        int rc;
        while ((rc = step(stmt, false)) == SQLITE_ROW) {
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            return false;
    }
    return true;
}

bool Connection::createFile(const QString& path, const QString& script, QString* error)
{
    if (error)
        error->clear();
    if (QFileInfo::exists(path))
        return false;
    sqlite3* db = nullptr;
    char* err = nullptr;
    bool ok = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
              SQLITE_OK;
    if (ok) {
        const QByteArray sql = QByteArrayLiteral("BEGIN;") + script.toUtf8() + QByteArrayLiteral(";COMMIT;");
        ok = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &err) == SQLITE_OK;
    }
    if (!ok && error && err)
        *error = QString::fromUtf8(err);
    sqlite3_free(err);
    sqlite3_close(db);
    return ok;
}

// ---------------------------------------------------------------- QueryRow

int QueryRow::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QVariant QueryRow::value(int col) const
{
    return Connection::columnValue(m_stmt, col);
}

QString QueryRow::text(int col) const
{
    const void* p = sqlite3_column_text16(m_stmt, col);
    return p ? QString(static_cast<const QChar*>(p), sqlite3_column_bytes16(m_stmt, col) / 2) : QString();
}

bool QueryRow::isNull(int col) const
{
    return sqlite3_column_type(m_stmt, col) == SQLITE_NULL;
}

qint64 QueryRow::integer(int col) const
{
    return sqlite3_column_int64(m_stmt, col);
}

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Connection& c) : m_conn(c)
{
    m_name = QStringLiteral("orvex_sp_%1").arg(g_savepointCounter.fetchAndAddRelaxed(1));
    m_outermost = !c.inTransaction();
    // Savepoint statements carry the unique name, so none is worth keeping prepared.
    m_active = c.isOpen() && c.executeUncached(QStringLiteral("SAVEPOINT ") + m_name) >= 0;
    if (m_active && m_outermost)
        ++g_openTransactions;
}

bool Transaction::anyOpen()
{
    return g_openTransactions > 0;
}

void Transaction::ended()
{
    m_active = false;
    if (m_outermost && --g_openTransactions == 0)
        ReadCheck::transactionEnded();
}

Transaction::~Transaction()
{
    if (m_active)
        rollback();
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
    if (m_conn.executeUncached(QStringLiteral("RELEASE ") + m_name) < 0) {
        // A commit the write gate refused leaves nothing open: the transaction goes back whole.
        if (m_conn.refusesWrites())
            rollback();
        return false;
    }
    ended();
    return true;
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    // The outermost one ends the transaction whole: a RELEASE after a commit refused for a lock
    // would be refused again and leave the file locked and the transaction open.
    if (m_outermost) {
        m_conn.executeUncached(QStringLiteral("ROLLBACK"));
        ended();
        return;
    }
    m_conn.executeUncached(QStringLiteral("ROLLBACK TO ") + m_name);
    m_conn.executeUncached(QStringLiteral("RELEASE ") + m_name);
    ended();
}
