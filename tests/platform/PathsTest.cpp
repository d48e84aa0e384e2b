/*
 * Checks Paths against files made in a temporary folder. existsExact matches only the exact letter
 * case and refuses a name that leads out of the folder. resolve finds the file whatever its case
 * and returns the path unchanged when nothing matches. listMatching matches wildcard patterns
 * without regard to letter case.
 */
#include "platform/Paths.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Makes an empty file by opening it for writing; the file is closed when the QFile goes out of
// scope.
void touch(const QString& p)
{
    QFile f(p);
    f.open(QIODevice::WriteOnly);
}
} // namespace

TEST(Paths, ExistenceTestIsLetterCaseExactWhileOpeningIsNot)
{
    QTemporaryDir dir;
    touch(dir.filePath(QStringLiteral("QX-TEST.mdb")));
    const QString folder = dir.path() + QStringLiteral("/");
    EXPECT_TRUE(Paths::existsExact(folder, QStringLiteral("QX-TEST.mdb")));
    EXPECT_FALSE(Paths::existsExact(folder, QStringLiteral("QX-test.mdb")));
    EXPECT_FALSE(Paths::existsExact(folder, QStringLiteral("../QX-TEST.mdb")));
    EXPECT_EQ(Paths::resolve(folder + QStringLiteral("qx-test.MDB")), dir.filePath(QStringLiteral("QX-TEST.mdb")));
    EXPECT_EQ(Paths::resolve(folder + QStringLiteral("none.mdb")), folder + QStringLiteral("none.mdb"));
}

TEST(Paths, ListingByPatternIgnoresLetterCase)
{
    QTemporaryDir dir;
    for (const char* n : {"QX-A.mdb", "qx-b.MDB", "other.mdb", "ares01.TXT", "x.CSV", "y.csv"})
        touch(dir.filePath(QString::fromUtf8(n)));
    EXPECT_EQ(Paths::listMatching(dir.path(), QStringLiteral("qx-*.mdb")), (QStringList{"QX-A.mdb", "qx-b.MDB"}));
    EXPECT_EQ(Paths::listMatching(dir.path(), QStringLiteral("ares*.txt")), (QStringList{"ares01.TXT"}));
    EXPECT_EQ(Paths::listMatching(dir.path(), QStringLiteral("*.CSV")), (QStringList{"x.CSV", "y.csv"}));
}
