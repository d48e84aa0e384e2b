#include "platform/WholeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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

// A target that is a symbolic link: the file it names is replaced (through a chain of links too),
// with the temporary file beside that file, and the link stays a link to it. A link to nothing or
// a loop of links has no file to replace: the writer's failure, nothing made.
TEST(WholeFile, ALinkReplacesTheFileItNamesAndStaysALink)
{
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("altrove/Risultati.csv"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("altrove"))));
    make(real, "vecchio\r\n");
    const QString link = dir.filePath(QStringLiteral("collegamento.csv"));
    const QString second = dir.filePath(QStringLiteral("secondo.csv"));
    ASSERT_TRUE(QFile::link(real, link));
    ASSERT_TRUE(QFile::link(link, second));
    for (const QString& target : {link, second}) {
        SCOPED_TRACE(target.toStdString());
        const QByteArray text = "nuovo da " + QFileInfo(target).fileName().toUtf8();
        ASSERT_TRUE(WholeFile::writeFile(target, text));
        EXPECT_TRUE(QFileInfo(target).isSymLink());
        EXPECT_EQ(bytesOf(real), text);
        EXPECT_EQ(filesIn(dir.filePath(QStringLiteral("altrove"))), QStringList{QStringLiteral("Risultati.csv")});
    }

    const QString dangling = dir.filePath(QStringLiteral("nulla.csv"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("manca.csv")), dangling));
    const QString loopA = dir.filePath(QStringLiteral("anello1.csv"));
    const QString loopB = dir.filePath(QStringLiteral("anello2.csv"));
    ASSERT_TRUE(QFile::link(loopB, loopA));
    ASSERT_TRUE(QFile::link(loopA, loopB));
    const QStringList before = filesIn(dir.path());
    for (const QString& target : {dangling, loopA}) {
        SCOPED_TRACE(target.toStdString());
        QString error;
        EXPECT_FALSE(WholeFile::writeFile(target, "riga\r\n", &error));
        EXPECT_EQ(error, QStringLiteral("Impossibile scrivere il file ") + target);
        EXPECT_TRUE(QFileInfo(target).isSymLink());
        EXPECT_EQ(filesIn(dir.path()), before);
    }
}

// A name as long as the system takes (255 bytes) is written: the temporary file's name does not
// grow with it.
TEST(WholeFile, ANameAsLongAsTheSystemTakesIsWritten)
{
    QTemporaryDir dir;
    for (const int length : {249, 250, 255}) {
        SCOPED_TRACE(length);
        const QString target = dir.filePath(QString(length - 4, u'a') + QStringLiteral(".csv"));
        ASSERT_TRUE(WholeFile::writeFile(target, "riga\r\n"));
        EXPECT_EQ(bytesOf(target), QByteArray("riga\r\n"));
        ASSERT_TRUE(WholeFile::writeFile(target, "nuova\r\n"));
        EXPECT_EQ(bytesOf(target), QByteArray("nuova\r\n"));
    }
}

// Temporary files an earlier run left (killed before placing them) go the next time a file is
// written into their folder; one made since this run began, or any other name, stays.
TEST(WholeFile, TemporaryFilesAnEarlierRunLeftAreClearedAtTheNextWriteInTheirFolder)
{
    QTemporaryDir dir;
    const QString left = dir.filePath(QStringLiteral(".orvex-0badc0de.tmp"));
    const QString recent = dir.filePath(QStringLiteral(".orvex-12345678.tmp"));
    const QString other = dir.filePath(QStringLiteral(".orvex-mio.tmp"));
    const QString plain = dir.filePath(QStringLiteral("Iscrizioni.csv.tmp"));
    for (const QString& f : {left, recent, other, plain})
        make(f, "resto");
    const QDateTime before = QDateTime::currentDateTime().addSecs(-3600);
    for (const QString& f : {left, other, plain}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(before, QFileDevice::FileModificationTime));
    }
    // Elsewhere: this folder is not written into.
    QTemporaryDir elsewhere;
    const QString away = elsewhere.filePath(QStringLiteral(".orvex-0badc0de.tmp"));
    make(away, "resto");
    {
        QFile file(away);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(before, QFileDevice::FileModificationTime));
    }
    EXPECT_TRUE(WholeFile::isTemporaryName(QStringLiteral(".orvex-0badc0de.tmp")));
    EXPECT_FALSE(WholeFile::isTemporaryName(QStringLiteral(".orvex-mio.tmp")));

    ASSERT_TRUE(WholeFile::writeFile(dir.filePath(QStringLiteral("Orvex.ini")), "riga\r\n"));
    EXPECT_EQ(filesIn(dir.path()), (QStringList{QStringLiteral(".orvex-12345678.tmp"), QStringLiteral(".orvex-mio.tmp"),
                                                QStringLiteral("Iscrizioni.csv.tmp"), QStringLiteral("Orvex.ini")}));
    EXPECT_TRUE(QFile::exists(away));
}

// Two programs writing into one folder: the first's temporary, made before the second began and
// not yet placed, is still being written, so the second's clearing of left-overs leaves it; once
// that program is gone (its lock goes with it) the file is a left-over and goes. This program's
// own temporaries are held the same way while it writes them.
TEST(WholeFile, AnotherRunningProgramsTemporaryIsLeftAloneUntilThatProgramIsGone)
{
    QTemporaryDir dir;
    const QString live = dir.filePath(QStringLiteral(".orvex-0badc0de.tmp"));
    make(live, "met");
    {
        QFile file(live);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) &&
                    file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    // The other program's hold on its file, as its writer takes it.
    const int other = ::open(QFile::encodeName(live).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    ASSERT_TRUE(WholeFile::writeFile(dir.filePath(QStringLiteral("Orvex.ini")), "riga\r\n"));
    EXPECT_EQ(bytesOf(live), QByteArray("met")) << "another program's live temporary";
    ::close(other);
    ASSERT_TRUE(WholeFile::writeFile(dir.filePath(QStringLiteral("Orvex.ini")), "riga\r\n"));
    EXPECT_FALSE(QFile::exists(live)) << "left by a program that is gone";

    WholeFile own(dir.filePath(QStringLiteral("Risultati.csv")));
    ASSERT_TRUE(own.write("parte"));
    const QStringList temporaries =
        QDir(dir.path()).entryList({QStringLiteral(".orvex-*.tmp")}, QDir::Files | QDir::Hidden | QDir::System);
    ASSERT_EQ(temporaries.size(), 1);
    const int probe = ::open(QFile::encodeName(dir.filePath(temporaries[0])).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(probe, 0);
    EXPECT_NE(::flock(probe, LOCK_EX | LOCK_NB), 0) << "held while this program writes it";
    ::close(probe);
    ASSERT_TRUE(own.place());
    EXPECT_EQ(bytesOf(dir.filePath(QStringLiteral("Risultati.csv"))), QByteArray("parte"));
}
