// The ARES reader fed what is no time or no text: a time of another script's digits is refused with
// its line, a file holding control bytes is refused as no text, and the end-of-file mark and the
// form feed the timing equipment writes are read as before. A refused file changes nothing.

#include "TimingFixture.h"

#include "platform/AnsiText.h"
#include "shell/deOrvex.h"
#include "timing/AresImport.h"

#include <QFile>

namespace {

QString lane(const QString& time)
{
    return time.leftJustified(12);
}

// An ARES file of one start (09:41:07, lanes upward) and one length line of lanes 1 and 4.
QStringList aresFile(const QString& lane1, const QString& lane4)
{
    return {"ARES 21",
            "Gara 12",
            "",
            "200 m Stile libero",
            "",
            "Partiti      09:41:07  del 14.12",
            QStringLiteral("Corsia") + QString(24, u' ') + u'2',
            QStringLiteral("  1  :    ") + lane(lane1) + lane(QString()) + lane(QString()) + lane(lane4)};
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray bytesOf(const QStringList& lines)
{
    return AnsiText::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

} // namespace

TEST_F(TimingTest, AnAresTimeOfAnotherScriptsDigitsIsRefusedWithItsLine)
{
    const QString arabic = QString::fromUtf16(u"\u0663\u0662.\u0664\u0665");
    const AresFile f = readAresFile(aresFile(QStringLiteral("   ") + arabic, QStringLiteral("  1:02.3")), 6);
    EXPECT_TRUE(f.touches.isEmpty());
    EXPECT_EQ(f.refusal, QStringLiteral("Tempo [ ") + arabic + QStringLiteral(" ]  non corretto alla riga 8"));
    // A superscript digit, which the file's own code page carries, is no digit either: not dropped.
    const QString superscript = QString::fromUtf16(u"32.4\u00B2");
    const AresFile sup = readAresFile(aresFile(QStringLiteral("  1:02.3"), QStringLiteral("   ") + superscript), 6);
    EXPECT_TRUE(sup.touches.isEmpty());
    EXPECT_EQ(sup.refusal, QStringLiteral("Tempo [ ") + superscript + QStringLiteral(" ]  non corretto alla riga 8"));

    openMeet();
    const QStringList before = crono();
    const QString path = ts.file("ares_arabic.txt");
    writeBytes(path, "\xEF\xBB\xBF" + aresFile(QStringLiteral("   ") + arabic, QString()).join("\r\n").toUtf8());
    const AresImportResult r = importAres(path);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.endsWith(f.refusal)) << r.message.toStdString();
    EXPECT_EQ(crono(), before);
}

TEST_F(TimingTest, AnAresFileOfControlBytesIsRefusedAndItsEndMarksAreRead)
{
    openMeet();
    const QStringList before = crono();
    const QByteArray good = bytesOf(aresFile(QStringLiteral("   32.45"), QStringLiteral("  1:02.3")));
    QByteArray nul = good;
    nul.replace("   32.45", QByteArray("\0  32.45", 8));
    QByteArray esc = good;
    esc.replace("Partiti", "\x1BPartiti");
    const QString path = ts.file("ares_junk.txt");
    for (const QByteArray& bytes : {nul, esc}) {
        writeBytes(path, bytes);
        const AresImportResult r = importAres(path);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, QStringLiteral("Il file non è un file di testo: ") + path);
        EXPECT_EQ(crono(), before);
    }
    QByteArray marks = good;
    marks.insert(marks.indexOf("Partiti"), '\f');
    marks += '\x1A';
    writeBytes(path, marks);
    const AresImportResult r = importAres(path);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    QStringList after = crono();
    EXPECT_TRUE(after.contains(QStringLiteral("Tempo|09:41:07|01.02.30|4|1|-"))) << after.join(u'\n').toStdString();
    EXPECT_TRUE(after.contains(QStringLiteral("Tempo|09:41:07|00.32.45|1|1|-")));
}
