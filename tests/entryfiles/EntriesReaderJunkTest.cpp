// The entries reader fed the text other systems write: each field is a text by the program's one
// rule once the line is cut, a code of other digits than 0-9 stops the read with its line, and a
// file that is no text is refused whole; the marks older programs end a file with are read.

#include "EntriesFiles.h"

#include "entryfiles/EntriesFileReader.h"
#include "entryfiles/WorkTable.h"
#include "platform/Database.h"
#include "shell/deOrvex.h"
#include "support/QStringPrinter.h"
#include "support/TempStartup.h"
#include "support/UnicodeJunk.h"

#include <QFile>
#include <gtest/gtest.h>

using EntriesFiles::individual;
using EntriesFiles::line;
using EntriesFiles::with;

namespace {

// SetUp makes and connects a fresh meet for each test, so db() is that meet's connection. Every
// test writes raw bytes to the same iscrizioni.csv and reads it with no options.
class EntriesReaderJunk : public ::testing::Test
{
protected:
    void SetUp() override { startup.connectMeet(startup.makeMeet()); }
    Connection& db() { return deOrvex::Manifestazione(); }
    QString path() const { return startup.file(QStringLiteral("iscrizioni.csv")); }
    void writeBytes(const QByteArray& bytes)
    {
        QFile f(path());
        // Truncate matters because loops rewrite the file once per case; without it, a shorter
        // case would keep the tail of a longer one.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    EntriesFileReader::Outcome read() { return EntriesFileReader::read(db(), path(), {}); }
    QVector<WorkRow> rows()
    {
        bool ok = false;
        // The read leaves its rows in the work table. A failed query is recorded as a failure, but
        // the test goes on with what came back.
        const QVector<WorkRow> r = WorkTable::rows(db(), &ok);
        EXPECT_TRUE(ok);
        return r;
    }

    TempStartup startup;
};

} // namespace

TEST_F(EntriesReaderJunk, ASoftHyphenOrNoBreakBlankInsideANameKeepsEveryLaterColumn)
{
    // Windows-1252 bytes AD and A0 inside the surname and the club's name.
    QByteArray bytes = (EntriesFiles::header() + "\r\n").toLatin1();
    // Short placeholders framed by ";" match only their own field, so the raw bytes can be spliced
    // in after the line is encoded.
    bytes += line(with(individual(), {{8, "RO"}, {12, "NUOTO"}})).toLatin1() + "\r\n";
    bytes.replace(";RO;", QByteArray(";RO\xADSSI;"));
    // The literal is split after \xA0 so the hex escape does not also take the C of CLUB as a hex
    // digit.
    bytes.replace(";NUOTO;", QByteArray(";NUOTO\xA0" "CLUB;"));
    writeBytes(bytes);
    const auto o = read();
    ASSERT_TRUE(o.completed) << o.message.toStdString();
    const QVector<WorkRow> r = rows();
    ASSERT_EQ(r.size(), 1);
    // The later columns (club code, time, date) show the line was not cut at the spliced bytes.
    EXPECT_EQ(r[0].cognome, QStringLiteral("ROSSI"));
    EXPECT_EQ(r[0].societa, QStringLiteral("NUOTO CLUB"));
    EXPECT_EQ(r[0].codSoc, QStringLiteral("001234"));
    // value_or makes a missing time show as "none". Field 15, 013456, comes back with dots.
    EXPECT_EQ(r[0].tempoIscrizione.value_or("none"), QStringLiteral("01.34.56"));
    EXPECT_EQ(r[0].dataGara, QStringLiteral("20260315"));
}

TEST_F(EntriesReaderJunk, EveryNameOfAUtf8FileIsReadInTheFormItShows)
{
    for (const UnicodeJunk& j : unicodeJunk()) {
        if (j.form.isNull())
            continue; // a UTF-8 file cannot hold half a character
        SCOPED_TRACE(j.what);
        const QString text = EntriesFiles::header() + "\r\n" + line(with(individual(), {{8, j.text}, {12, j.text}}));
        // Each file starts with the UTF-8 byte order mark before the encoded text.
        writeBytes("\xEF\xBB\xBF" + text.toUtf8());
        const auto o = read();
        ASSERT_TRUE(o.completed) << o.message.toStdString();
        const QVector<WorkRow> r = rows();
        ASSERT_EQ(r.size(), 1);
        EXPECT_TRUE(inPlainForm(r[0].cognome.trimmed())) << r[0].cognome.toStdString();
        // Surname and club must both come back as the junk's plain form in capitals.
        EXPECT_EQ(r[0].cognome, j.form.toUpper());
        EXPECT_EQ(r[0].societa, j.form.toUpper());
        EXPECT_EQ(r[0].codSoc, QStringLiteral("001234"));
    }
}

TEST_F(EntriesReaderJunk, ACodeOfOtherDigitsStopsTheReadWithItsLine)
{
    // Five digit characters outside 0-9.
    const QString arabic = QString::fromUtf16(u"\u0661\u0662\u0663\u0664\u0665");
    struct Case
    {
        int field;
        QString message;
    };
    // Field 7 is the athlete code and field 11 the club code. The message quotes the value and row
    // 1, the first data line after the header.
    const Case cases[] = {
        {7, QStringLiteral("Campo 7 - Codice atleta [ ") + arabic + QStringLiteral(" ]  non corretto alla riga  1")},
        {11, QStringLiteral("Campo 11 - Codice società [ ") + arabic +
                 QStringLiteral(" ]  non corretto alla riga  1")},
    };
    for (const Case& c : cases) {
        const QString text = EntriesFiles::header() + "\r\n" + line(with(individual(), {{c.field, arabic}}));
        writeBytes("\xEF\xBB\xBF" + text.toUtf8());
        const auto o = read();
        EXPECT_FALSE(o.completed);
        EXPECT_EQ(o.message, EntriesFileReader::stopMessage(c.message));
    }
}

TEST_F(EntriesReaderJunk, AFileOfControlBytesOrUtf16IsRefusedAndEndMarksAreRead)
{
    // A readable one-row file in single bytes, damaged below in several ways.
    const QByteArray good = (EntriesFiles::header() + "\r\n" + line(individual()) + "\r\n").toLatin1();
    struct Case
    {
        const char* what;
        QByteArray bytes;
        bool read;
    };
    QByteArray nul = good;
    // The length 6 is needed because a literal built from a char pointer alone would stop at the
    // NUL.
    nul.replace("ROSSI", QByteArray("RO\0SSI", 6));
    QByteArray esc = good;
    esc.replace("ROSSI", "RO\x1BSSI");
    const QString text = QString::fromLatin1(good);
    QByteArray utf16le("\xFF\xFE");
    // Copies the QString's 16-bit units in the machine's own byte order, behind the FF FE mark.
    utf16le += QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    QByteArray utf16be("\xFE\xFF");
    for (QChar c : text)
        utf16be += char(c.unicode() >> 8), utf16be += char(c.unicode() & 0xFF);
    QByteArray formFeed = good;
    // Puts the form feed right after the header's CR LF, at the start of the data line.
    formFeed.insert(good.indexOf("\r\n") + 2, '\f');
    const Case cases[] = {
        {"NUL inside a name", nul, false},
        {"ESC inside a name", esc, false},
        {"UTF-16 with its mark", utf16le, false},
        {"UTF-16 big-endian", utf16be, false},
        {"end-of-file mark after the last line", good + "\x1A", true},
        {"form feed between the lines", formFeed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(c.bytes);
        const auto o = read();
        EXPECT_EQ(o.completed, c.read) << o.message.toStdString();
        // A readable case yields its one data row. A refused one yields no rows and a message
        // naming the path.
        if (c.read) {
            EXPECT_EQ(o.rows, 1);
        } else {
            EXPECT_EQ(o.message, EntriesFileReader::stopMessage(QStringLiteral("Il file non è un file di testo: ") + path()));
            EXPECT_EQ(o.rows, 0);
        }
    }
}
