/*
 * Checks a meet file's event indexes and integrity on a raw SQLite connection. For each of two
 * indexes, every distinct key found by a full scan is counted twice, once forced through the index
 * and once without it, and a key whose counts differ is reported. A small step helper collects one
 * column of text and turns SQLite errors into "error: …" lines instead of failing. A collation
 * adapter lets the program's text comparison stand in for NOCASE.
 */
#include "support/MeetIndexes.h"

#include "platform/TextCase.h"

#include <sqlite3.h>

namespace {

QStringList column(sqlite3* db, const char* sql)
{
    QStringList out;
    sqlite3_stmt* st = nullptr;
    // A failed prepare or step is reported as a line of the result, so callers see it in the list
    // they compare.
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        out << QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db));
        return out;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    if (rc != SQLITE_DONE)
        out << QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    return out;
}

// The count of the rows equal to the key, the key's columns joined by "|" in the statement's order.
qint64 count(sqlite3* db, const QString& sql, const QStringList& key)
{
    sqlite3_stmt* st = nullptr;
    const QByteArray s = sql.toUtf8();
    // Returns -1 when the statement can't be prepared and -2 when it gives no row; both are
    // negative so the caller flags them.
    if (sqlite3_prepare_v2(db, s.constData(), int(s.size()), &st, nullptr) != SQLITE_OK)
        return -1;
    for (int i = 0; i < key.size(); ++i) {
        const QByteArray v = key[i].toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text, because v dies at the end of each loop
        // turn.
        sqlite3_bind_text(st, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    }
    const qint64 n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -2;
    sqlite3_finalize(st);
    return n;
}

int letterRule(void*, int n1, const void* a, int n2, const void* b)
{
    // The user-data pointer is unused; the lengths come from SQLite because the texts are not
    // null-terminated.
    return TextCase::compareUtf8(static_cast<const char*>(a), n1, static_cast<const char*>(b), n2);
}

} // namespace

QStringList eventLookupsOffIndex(sqlite3* db)
{
    struct Index
    {
        const char* name;
        const char* columns;
        QStringList fields;
    };
    const Index indexes[] = {
        {"ix_Iscrizioni_Evento", "Gara || '|' || SessoGara || '|' || CategoriaGara || '|' || AnnoGara || '|' || LivelloGara",
         {"Gara", "SessoGara", "CategoriaGara", "AnnoGara", "LivelloGara"}},
        {"ix_Iscrizioni_Societa_Evento", "CodSoc || '|' || Gara || '|' || SessoGara || '|' || CategoriaGara",
         {"CodSoc", "Gara", "SessoGara", "CategoriaGara"}},
    };
    QStringList off;
    for (const Index& ix : indexes) {
        QStringList where;
        for (const QString& f : ix.fields)
            where << f + (f == QLatin1String("CodSoc") ? QStringLiteral(" = ?") : QStringLiteral(" = ? COLLATE NOCASE"));
        const QString tail = QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
        // With INDEXED BY, SQLite refuses to prepare a statement that can't use the named index,
        // and that refusal shows up here as a count of -1.
        const QString indexed =
            QStringLiteral("SELECT count(*) FROM Iscrizioni INDEXED BY ") + QLatin1String(ix.name) + tail;
        const QString scanned = QStringLiteral("SELECT count(*) FROM Iscrizioni NOT INDEXED") + tail;
        // The keys come from a full scan, so the check does not depend on the index being sound.
        const QByteArray keys = QByteArrayLiteral("SELECT DISTINCT ") + ix.columns +
                                QByteArrayLiteral(" FROM Iscrizioni NOT INDEXED");
        for (const QString& k : column(db, keys.constData())) {
            // A key text such as "A|M|X|2008|1" splits into five parts, bound in order to the five
            // placeholders.
            const QStringList key = k.split(u'|');
            const qint64 a = count(db, indexed, key), b = count(db, scanned, key);
            // For example, a key found 3 times through the index and 4 times by the scan is
            // reported as "key: 3/4".
            if (a != b || a < 0)
                off << k + QStringLiteral(": %1/%2").arg(a).arg(b);
        }
    }
    return off;
}

QString integrityCheck(sqlite3* db)
{
    // A sound file gives the single line "ok".
    return column(db, "PRAGMA integrity_check").join(u'\n');
}

void registerLetterRuleAsNocase(sqlite3* db)
{
    // Replaces the built-in NOCASE for this connection only.
    sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, letterRule, nullptr);
}
