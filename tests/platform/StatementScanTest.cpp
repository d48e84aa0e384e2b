#include "support/SourceScan.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Where a source reaches SQLite itself (its header, a statement, the database handle or any of
// its functions), as "line: text".
QStringList sqliteUses(const QString& text)
{
    static const QRegularExpression use(QStringLiteral("\\bsqlite3\\w*"));
    QStringList out;
    const QStringList lines = codeOnly(text).split(u'\n');
    for (int i = 0; i < lines.size(); ++i)
        if (use.match(lines[i]).hasMatch())
            out << QString::number(i + 1) + QStringLiteral(": ") + lines[i].trimmed();
    return out;
}

} // namespace

TEST(StatementScan, FindsEverySqliteUseInCodeOnly)
{
    const struct
    {
        const char* text;
        int found;
    } cases[] = {
        {"int rc = sqlite3_step(st);", 1},
        {"sqlite3_exec(db, sql, nullptr, nullptr, nullptr);", 1},
        {"if (sqlite3_prepare_v2(db, s, -1, &st, nullptr) != SQLITE_OK)", 1},
        {"sqlite3_stmt* st = c.prepare(sql);", 1},
        {"bool ro = sqlite3_db_readonly(c.handle(), \"main\");", 1},
        {"#include <sqlite3.h>", 1},
        {"x = 1; // sqlite3_step would do", 0},
        {"/* sqlite3_exec(db,\n sqlite3_step */ int y;", 0},
        {"const char* t = \"sqlite3_step(\";", 0},
        {"const char* t = \"a \\\" sqlite3_step\"; sqlite3_reset(st);", 1},
        {"c.query(sql, {}, [](const QueryRow& r) { return true; });", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sqliteUses(QString::fromUtf8(c.text)).size(), c.found) << c.text;
}

// Every statement reaches SQLite through the data layer: no source outside it calls SQLite's own
// functions, steps a statement of its own or holds the database handle, so every read and write
// passes the failed-read rule and the write gate.
TEST(StatementScan, NoSourceOutsideTheDataLayerReachesSqlite)
{
    QStringList found;
    const int scanned = forEachSource([&found](const QString& relative, const QString& text) {
        if (relative.startsWith(QLatin1String("platform/")))
            return;
        for (const QString& use : sqliteUses(text))
            found << relative + QStringLiteral(":") + use;
    });
    EXPECT_GT(scanned, 100);
    EXPECT_EQ(found, QStringList()) << found.join(u'\n').toStdString();
}
