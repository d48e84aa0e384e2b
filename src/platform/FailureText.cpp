#include "platform/DatabaseInternal.h"

#include "platform/LockWatch.h"
#include "platform/ReadCheck.h"

#include <QByteArray>
#include <QDir>
#include <QList>
#include <sqlite3.h>

namespace DatabaseInternal {

namespace {

// The files of a connection, its main one first, as (schema, file) pairs.
QList<std::pair<QByteArray, QString>> connectionFiles(sqlite3* db)
{
    QList<std::pair<QByteArray, QString>> out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA database_list", -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QByteArray schema = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            const QString file = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
            if (!file.isEmpty())
                out.append({schema, file});
        }
    sqlite3_finalize(st);
    return out;
}

// Which of a connection's files is damaged: the first whose quick check finds a fault; else the
// file read last (a file being attached is read before it is listed); else the main one.
QString damagedFile(sqlite3* db)
{
    for (const auto& [schema, file] : connectionFiles(db)) {
        QByteArray check = "PRAGMA \"" + QByteArray(schema).replace('"', "\"\"") + "\".quick_check(1)";
        sqlite3_stmt* st = nullptr;
        bool sound = false;
        if (sqlite3_prepare_v2(db, check.constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            sound = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok") == 0;
        sqlite3_finalize(st);
        if (!sound)
            return file;
    }
    const QString read = LockWatch::lastReadFile();
    return read.isEmpty() ? QString::fromUtf8(sqlite3_db_filename(db, "main")) : read;
}

// Which of a connection's files cannot be written: the first one SQLite opened read-only.
QString readOnlyFile(sqlite3* db)
{
    for (const auto& [schema, file] : connectionFiles(db))
        if (sqlite3_db_readonly(db, schema.constData()) == 1)
            return file;
    return QString::fromUtf8(sqlite3_db_filename(db, "main"));
}

// Whether a failure is the file's refusal (held by another program, on a full disk, in a folder
// that takes no journal, unreadable, damaged) rather than a faulty statement. A read-only file is
// refused before a job begins, in the job's own words.
bool fileRefused(sqlite3* db, bool /*reading*/)
{
    switch (sqlite3_errcode(db)) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_CANTOPEN:
        return true;
    case SQLITE_READONLY:
        return sqlite3_extended_errcode(db) == SQLITE_READONLY_DIRECTORY;
    default:
        return false;
    }
}

} // namespace

QString readOnlyFailure(const QString& path)
{
    return QStringLiteral("il file ") + path + QStringLiteral(" è di sola lettura e non può essere modificato");
}

QString nativePath(const QString& file)
{
    return QDir::toNativeSeparators(file);
}

// The last failure of a connection as the operator reads it: the common causes of a file's
// refusal in Italian, each with the path of the file it concerns (of the two a transfer holds, the
// one that refused); a faulty statement in the database's own words.
QString failureText(sqlite3* db)
{
    const int code = sqlite3_errcode(db);
    // The file the system layer last named, or the main one.
    auto named = [db](const QString& file) {
        return nativePath(file.isEmpty() ? QString::fromUtf8(sqlite3_db_filename(db, "main")) : file);
    };
    const QString noJournal =
        QStringLiteral(" non può essere modificato: la cartella che lo contiene non permette di scrivere");
    switch (code) {
    case SQLITE_READONLY:
        // A folder that takes no journal leaves the file as unwritable as a read-only mark.
        if (sqlite3_extended_errcode(db) == SQLITE_READONLY_DIRECTORY)
            return QStringLiteral("il file ") + named(LockWatch::failedFile()) + noJournal;
        return readOnlyFailure(nativePath(readOnlyFile(db)));
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("il file ") + named(LockWatch::refusedFile()) +
               QStringLiteral(" è in uso da un altro programma; riprovare quando l'altro programma ha finito");
    case SQLITE_FULL:
        return QStringLiteral("il disco che contiene il file ") + named(LockWatch::failedFile()) +
               QStringLiteral(" è pieno");
    case SQLITE_IOERR:
        return QStringLiteral("errore di lettura o scrittura sul file ") + named(LockWatch::failedFile());
    case SQLITE_CANTOPEN:
        return QStringLiteral("il file ") + named(LockWatch::failedFile()) + noJournal;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("il file ") + nativePath(damagedFile(db)) + QStringLiteral(" è danneggiato");
    default:
        return QString::fromUtf8(sqlite3_errmsg(db));
    }
}

// A read the file refused goes to the reads' one rule, so the operator hears of it whoever asked.
void reportFailedRead(sqlite3* db, const QString& text)
{
    if (db && fileRefused(db, true))
        ReadCheck::failedRead(text);
}

// A write the file refused: the caller tells it, but the action it belongs to hands nothing over.
void reportFailedWrite(sqlite3* db, const QString& text)
{
    if (db && fileRefused(db, false))
        ReadCheck::failedWrite(text);
}

} // namespace DatabaseInternal
