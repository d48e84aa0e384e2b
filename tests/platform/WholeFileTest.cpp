#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

void make(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
}

} // namespace

// The replaced file keeps who may read and write it; a new one gets what any new file gets.
TEST(WholeFile, TheNewFileKeepsThePermissionsOfTheOneItReplaces)
{
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("Orvex.ini"));
    make(old, "vecchio\r\n");
    const QFileDevice::Permissions ownerOnly =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
    ASSERT_TRUE(QFile::setPermissions(old, ownerOnly | QFileDevice::ReadGroup));
    const QFileDevice::Permissions before = QFile::permissions(old);
    ASSERT_TRUE(WholeFile::writeFile(old, "nuovo\r\n"));
    EXPECT_EQ(bytesOf(old), QByteArray("nuovo\r\n"));
    EXPECT_EQ(QFile::permissions(old), before);

    const QString usual = dir.filePath(QStringLiteral("usual"));
    make(usual, "x");
    const QString fresh = dir.filePath(QStringLiteral("fresh"));
    ASSERT_TRUE(WholeFile::writeFile(fresh, QByteArray()));
    EXPECT_EQ(QFile::permissions(fresh), QFile::permissions(usual));
    EXPECT_EQ(bytesOf(fresh), QByteArray());
}

// A library writes the temporary file by its name: the target changes only at place(), and a
// writer dropped before it takes its temporary file away.
TEST(WholeFile, ALibrarysFileIsHandedOverOnlyWhenPlaced)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("foglio.xlsx"));
    make(target, "vecchio");
    {
        WholeFile f(target);
        const QString tmp = f.temporaryPath();
        ASSERT_FALSE(tmp.isEmpty());
        EXPECT_EQ(QFileInfo(tmp).absolutePath(), QFileInfo(target).absolutePath());
        make(tmp, "scritto dalla libreria");
        EXPECT_EQ(bytesOf(target), QByteArray("vecchio"));
    }
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("foglio.xlsx")});
    EXPECT_EQ(bytesOf(target), QByteArray("vecchio"));

    WholeFile f(target);
    make(f.temporaryPath(), "scritto dalla libreria");
    ASSERT_TRUE(f.place()) << f.error().toStdString();
    EXPECT_EQ(bytesOf(target), QByteArray("scritto dalla libreria"));
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("foglio.xlsx")});
    EXPECT_FALSE(f.place()) << "placed twice";
}

TEST(WholeFile, AFolderThatTakesNoFileFailsWithTheFilesName)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("manca/Risultati_X.csv"));
    QString error;
    EXPECT_FALSE(WholeFile::writeFile(target, "riga\r\n", &error));
    EXPECT_EQ(error, QStringLiteral("Impossibile scrivere il file ") + target);
    WholeFile f(target);
    EXPECT_TRUE(f.temporaryPath().isEmpty());
    EXPECT_FALSE(f.write("riga"));
    EXPECT_FALSE(f.place());
    EXPECT_EQ(filesIn(dir.path()), QStringList());
}
