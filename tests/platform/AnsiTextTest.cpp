#include "platform/AnsiText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QByteArray readAll(const QString& p)
{
    QFile f(p);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
} // namespace

TEST(AnsiText, AccentedLettersRoundTripByteForByte)
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.txt"));
    const QByteArray bytes("caff\xE8;citt\xE0;\x80;D'ANNUNZIO\r\nsecond\r\n");
    {
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    const auto r = AnsiText::readLines(in);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.lines.size(), 2);
    EXPECT_EQ(r.lines[0], QStringLiteral("caffè;città;€;D'ANNUNZIO"));
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    ASSERT_TRUE(AnsiText::writeLines(out, r.lines));
    EXPECT_EQ(readAll(out), bytes);
}

TEST(AnsiText, LinesSplitAtCrLfOrLfWithoutAnExtraLastLine)
{
    EXPECT_EQ(AnsiText::splitLines(QStringLiteral("a\r\nb\nc")), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(AnsiText::splitLines(QStringLiteral("a\r\nb\r\n")), (QStringList{"a", "b"}));
    EXPECT_EQ(AnsiText::splitLines(QStringLiteral("a\n\nb")), (QStringList{"a", "", "b"}));
    EXPECT_TRUE(AnsiText::splitLines(QString()).isEmpty());
    EXPECT_EQ(AnsiText::splitLines(QStringLiteral("\r\n")), (QStringList{""}));
}

TEST(AnsiText, CharactersOutsideWindows1252BecomeQuestionMarks)
{
    EXPECT_EQ(AnsiText::encode(QStringLiteral("a\u0101b")), QByteArray("a?b"));
    EXPECT_FALSE(AnsiText::encodable(QStringLiteral("\u0101")));
    EXPECT_TRUE(AnsiText::encodable(QStringLiteral("è€")));
}

TEST(AnsiText, AFailedWriteIsReportedAndLeavesNoFileBehind)
{
    QTemporaryDir dir;
    // A folder in the way of the file: the write cannot happen.
    const QString p = dir.filePath(QStringLiteral("busy"));
    QDir(dir.path()).mkdir(QStringLiteral("busy"));
    QString err;
    EXPECT_FALSE(AnsiText::writeLines(p, {QStringLiteral("new")}, &err));
    EXPECT_EQ(err, QStringLiteral("Impossibile scrivere il file ") + p);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 0);
}

TEST(AnsiText, MissingFileIsReportedNotRead)
{
    const auto r = AnsiText::readLines(QStringLiteral("/nonexistent/file.csv"));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
}
