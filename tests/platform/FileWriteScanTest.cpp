#include "support/SourceScan.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The ways a source can put bytes into a file by itself: Qt's files opened for writing, the C and
// C++ libraries, the system's own calls, and the libraries and Qt classes that write a file
// given its name. A buffer or a serial line opened for writing is no file: its class names the
// mode (QBuffer::WriteOnly, QSerialPort::ReadWrite).
const QRegularExpression& fileWrite()
{
    static const QRegularExpression re(QStringLiteral(
        "\\bQSaveFile\\b|\\bQTemporaryFile\\b|\\bQSettings\\b|\\bQImageWriter\\b|\\bQFile::copy\\b"
        "|\\b(?!QBuffer::|QSerialPort::)\\w+::(?:WriteOnly|ReadWrite|Append|Truncate|NewOnly)\\b"
        "|\\b(?:fopen|freopen|fdopen|ofstream|fstream|creat|openat|mkstemp|tmpfile)\\b|(?<![\\w>])::open\\s*\\("
        "|\\bworkbook_new\\w*\\b|\\bzip_open\\b|\\bzip_source_file\\w*\\b|\\bsetOutputFileName\\b"
        "|\\bQPdfWriter\\s+\\w+\\s*[({](?!\\s*&)"
        "|\\b(?:grab|toImage|image|pixmap|picture)\\(?\\)?\\.save\\s*\\(\\s*(?!&)"));
    return re;
}

// A library that writes a file by its name may do so only on the one writer's temporary file:
// the call is handed it directly.
bool handedTheWritersFile(const QString& line)
{
    static const QRegularExpression re(QStringLiteral("\\bworkbook_new\\w*\\s*\\([^;]*\\.temporaryPath\\(\\)"));
    return re.match(line).hasMatch();
}

// Where a source writes a file outside the one writer, as "line: text".
QStringList fileWrites(const QString& text)
{
    QStringList out;
    const QStringList lines = codeOnly(text).split(u'\n');
    for (int i = 0; i < lines.size(); ++i)
        if (fileWrite().match(lines[i]).hasMatch() && !handedTheWritersFile(lines[i]))
            out << QString::number(i + 1) + QStringLiteral(": ") + lines[i].trimmed();
    return out;
}

} // namespace

TEST(FileWriteScan, FindsEveryWayOfWritingAFileInCodeOnly)
{
    const struct
    {
        const char* text;
        int found;
    } cases[] = {
        {"QSaveFile f(path);", 1},
        {"if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))", 1},
        {"f.open(QFile::ReadWrite);", 1},
        {"f.open(QIODeviceBase::Append);", 1},
        {"f.open(QIODevice::ReadOnly);", 0},
        {"buf.open(QBuffer::WriteOnly);", 0},
        {"port->open(QSerialPort::ReadWrite);", 0},
        {"QTemporaryFile t;", 1},
        {"QSettings s(path, QSettings::IniFormat);", 1},
        {"QFile::copy(a, b);", 1},
        {"FILE* f = fopen(name, \"wb\");", 1},
        {"std::ofstream out(name);", 1},
        {"int fd = ::open(name, O_WRONLY);", 1},
        {"bool Connection::open()", 0},
        {"if (!rs.open(sql, params))", 0},
        {"lxw_workbook* wb = workbook_new(file.constData());", 1},
        {"lxw_workbook* wb = workbook_new(QFile::encodeName(f.temporaryPath()).constData());", 0},
        {"lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData()); f.temporaryPath();", 1},
        {"zip_t* z = zip_open(name, ZIP_CREATE, &e);", 1},
        {"printer.setOutputFileName(path);", 1},
        {"QPdfWriter writer(path);", 1},
        {"QPdfWriter writer(&buffer);", 0},
        {"grab().save(path);", 1},
        {"image.save(QStringLiteral(\"x.jpg\"));", 1},
        {"grab().toImage().save(&buf, \"JPG\");", 0},
        {"// QSaveFile f(path);", 0},
        {"const char* t = \"fopen(\";", 0},
        {"return WholeFile::writeFile(path, bytes, error);", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileWrites(QString::fromUtf8(c.text)).size(), c.found) << c.text;
}

// Every file the program writes goes through the one writer, so every file is written whole or
// not at all: no other source opens a file for writing or hands a library a file name to write.
// The meet files are SQLite's to write; a new one starts as a copy of the template.
TEST(FileWriteScan, NoSourceWritesAFileOutsideTheOneWriter)
{
    QStringList found;
    const int scanned = forEachSource([&found](const QString& relative, const QString& text) {
        if (relative == QLatin1String("platform/WholeFile.cpp"))
            return;
        for (const QString& use : fileWrites(text)) {
            if (relative == QLatin1String("shell/MeetHeader.cpp") && use.contains(QLatin1String("QFile::copy")))
                continue;
            found << relative + QStringLiteral(":") + use;
        }
    });
    EXPECT_GT(scanned, 100);
    EXPECT_EQ(found, QStringList()) << found.join(u'\n').toStdString();
}
