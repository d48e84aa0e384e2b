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

TEST(AnsiText, LinesSplitAtCrLfLfOrALoneCrWithoutAnExtraLastLine)
{
    const struct
    {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"a\r\nb\nc", {"a", "b", "c"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"", {}},
        {"\r\n", {""}},
        {"a\rb\rc\r", {"a", "b", "c"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"\r", {""}},
        {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnsiText::splitLines(QString::fromUtf8(c.text)), c.lines) << c.text;
}

TEST(AnsiText, AFileWithTheUtf8MarkIsReadAsUtf8WithoutTheMark)
{
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("u.txt"));
    auto read = [&p](const QByteArray& bytes) {
        QFile f(p);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        f.close();
        return AnsiText::readLines(p);
    };
    auto r = read("\xEF\xBB\xBF" + QStringLiteral("CANTÙ;Niccolò\r\n€ ł\r\n").toUtf8());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.lines, (QStringList{QStringLiteral("CANTÙ;Niccolò"), QStringLiteral("€ ł")}));

    // Without the mark the same bytes are UTF-8 still: an editor or a spreadsheet saves UTF-8 so.
    r = read(QStringLiteral("CANTÙ").toUtf8());
    EXPECT_EQ(r.lines, QStringList{QStringLiteral("CANTÙ")});

    // Only the mark is dropped: a second one is text.
    r = read("\xEF\xBB\xBF\xEF\xBB\xBFx");
    EXPECT_EQ(r.lines, QStringList{QStringLiteral("\uFEFFx")});

    // Bytes that are not UTF-8 after the mark, even one cut short at the end, are not read.
    const QByteArray mark("\xEF\xBB\xBF");
    for (const QByteArray& bad : {mark + "caff\xE8", mark + "caff\xC3"}) {
        r = read(bad);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.lines.isEmpty());
        EXPECT_EQ(r.error, QStringLiteral("Il file non è un testo UTF-8 valido: ") + p);
    }

    // Writing is always Windows-1252, without a mark.
    ASSERT_TRUE(AnsiText::writeLines(p, {QStringLiteral("CANTÙ")}));
    EXPECT_EQ(readAll(p), QByteArray("CANT\xD9\r\n"));
}

TEST(AnsiText, CharactersOutsideWindows1252BecomeQuestionMarks)
{
    EXPECT_EQ(AnsiText::encode(QStringLiteral("a\u0101b")), QByteArray("a?b"));
    EXPECT_FALSE(AnsiText::encodable(QStringLiteral("\u0101")));
    EXPECT_TRUE(AnsiText::encodable(QStringLiteral("è€")));
}

TEST(AnsiText, EncodableAgreesWithEncodeAndDecodeOnEveryCharacter)
{
    // The five bytes Windows-1252 leaves undefined come back as themselves.
    for (const unsigned char b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        const QByteArray bytes(1, char(b));
        const QString text = AnsiText::decode(bytes);
        EXPECT_TRUE(AnsiText::encodable(text)) << int(b);
        EXPECT_EQ(AnsiText::encode(text), bytes) << int(b);
    }
    // For every character of the first plane: encodable exactly when it survives a round trip.
    for (char32_t u = 0; u < 0x10000; ++u) {
        if (u >= 0xD800 && u < 0xE000)
            continue;
        const QString text = QChar(char16_t(u));
        const bool back = AnsiText::decode(AnsiText::encode(text)) == text;
        ASSERT_EQ(AnsiText::encodable(text), back) << std::hex << unsigned(u);
    }
    // A C1 code point whose byte stands for another character has no byte of its own.
    EXPECT_EQ(AnsiText::encode(QString(QChar(char16_t(0x80)))), QByteArray("?"));
}

TEST(AnsiText, PlainLinesHoldNoControlCharacterButTab)
{
    EXPECT_TRUE(AnsiText::isPlainLine(QStringLiteral("a;b\tc è €")));
    EXPECT_TRUE(AnsiText::isPlainLine(QString()));
    for (char16_t c : {u'\0', u'\x01', u'\x0B', u'\x0C', u'\x1B', u'\x1F', u'\r', u'\n'})
        EXPECT_FALSE(AnsiText::isPlainLine(QStringLiteral("ab") + QChar(c) + QStringLiteral("cd"))) << int(c);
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

// A pending file touches its target only when placed: dropped after its write, the old file
// stays as it was and no temporary file is left; placed, the target holds the new lines. When
// the rename itself fails (a folder put in the way after the write) the temporary goes too.
TEST(AnsiText, APendingFileReplacesItsTargetOnlyWhenPlaced)
{
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("Risultati_X.csv"));
    ASSERT_TRUE(AnsiText::writeLines(p, {QStringLiteral("old")}));
    const auto files = [&dir] { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); };
    const auto bytes = [&p] {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    };
    {
        AnsiText::PendingFile f(p);
        ASSERT_TRUE(f.write({QStringLiteral("new")}));
        EXPECT_EQ(bytes(), QByteArray("old\r\n"));
    }
    EXPECT_EQ(bytes(), QByteArray("old\r\n"));
    EXPECT_EQ(files(), QStringList{QStringLiteral("Risultati_X.csv")});
    {
        AnsiText::PendingFile f(p);
        ASSERT_TRUE(f.write({QStringLiteral("new"), QStringLiteral("più")}));
        QString err;
        EXPECT_TRUE(f.place(&err)) << err.toStdString();
    }
    EXPECT_EQ(bytes(), QByteArray("new\r\npi\xF9\r\n"));
    EXPECT_EQ(files(), QStringList{QStringLiteral("Risultati_X.csv")});

    const QString q = dir.filePath(QStringLiteral("later"));
    AnsiText::PendingFile f(q);
    ASSERT_TRUE(f.write({QStringLiteral("new")}));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("later/inside")));
    QString err;
    EXPECT_FALSE(f.place(&err));
    EXPECT_EQ(err, QStringLiteral("Impossibile scrivere il file ") + q);
    EXPECT_EQ(files(), QStringList{QStringLiteral("Risultati_X.csv")});
    EXPECT_TRUE(QDir(q + QStringLiteral("/inside")).exists());
}

TEST(AnsiText, MissingFileIsReportedNotRead)
{
    const auto r = AnsiText::readLines(QStringLiteral("/nonexistent/file.csv"));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
}

// The whole file decides: UTF-8 when every byte above 7F is part of a valid UTF-8 sequence, else
// Windows-1252, whatever one line alone would suggest.
TEST(AnsiText, AFileIsUtf8OnlyWhenAllItsHighBytesFormUtf8)
{
    const struct
    {
        const char* what;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"UTF-8 without the mark", QStringLiteral("JOSÉ NUÑEZ\r\nD’ANGELO\r\n").toUtf8(),
         QStringLiteral("JOSÉ NUÑEZ\r\nD’ANGELO\r\n")},
        {"Windows-1252, accents and typographic quotes",
         "JOS\xC9 NU\xD1"
         "EZ\r\nD\x92"
         "ANGELO \x93X\x94\r\nCANT\xD9",
         QStringLiteral("JOSÉ NUÑEZ\r\nD’ANGELO “X”\r\nCANTÙ")},
        // One valid pair on the first line, a lone accented byte further on: the file is single-byte.
        {"Windows-1252 whose first line looks like UTF-8", "\xC3\xA9t\xE9\r\ncaff\xE8",
         QStringLiteral("Ã©té\r\ncaffè")},
        {"UTF-8 cut short at the end", "caff\xC3", QStringLiteral("caffÃ")},
        {"ASCII", "ROSSI;1\r\n", QStringLiteral("ROSSI;1\r\n")},
        {"the mark and UTF-8", "\xEF\xBB\xBF" + QStringLiteral("città").toUtf8(), QStringLiteral("città")},
    };
    for (const auto& c : cases) {
        QString text;
        EXPECT_TRUE(AnsiText::decodeFile(c.bytes, &text)) << c.what;
        EXPECT_EQ(text, c.text) << c.what;
    }
}
