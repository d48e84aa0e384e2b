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

namespace {

// A source where the operator sets up a print, and may send it to a file: the print dialog asked
// through the dialog service or shown by itself, or a print preview, whose print button asks.
bool setsUpAPrint(const QString& code)
{
    static const QRegularExpression re(
        QStringLiteral("\\bchoosePrinter\\s*\\(|\\bQPrintDialog\\b|\\bQPrintPreviewDialog\\b|\\bQPrintPreviewWidget\\b"
                       "|\\bpaintRequested\\b|\\bQPageSetupDialog\\b"));
    return re.match(code).hasMatch();
}

// Whether such a source draws its print through the print job, which writes a print to a file
// through the one writer.
bool printsThroughTheJob(const QString& code)
{
    static const QRegularExpression re(QStringLiteral("\\bPrintJob::print\\s*\\("));
    return re.match(code).hasMatch();
}

// Where a print the operator sets up is drawn outside the print job.
bool printsOutsideTheJob(const QString& text)
{
    const QString code = codeOnly(text);
    return setsUpAPrint(code) && !printsThroughTheJob(code);
}

} // namespace

TEST(FileWriteScan, FindsPrintsTheOperatorSetsUpDrawnOutsideThePrintJob)
{
    const struct
    {
        const char* text;
        bool outside;
    } cases[] = {
        {"if (!Dialogs::choosePrinter(printer)) return; doc.print(printer);", true},
        {"if (!Dialogs::choosePrinter(printer)) return; PrintJob::print(printer, draw);", false},
        {"QPrintDialog d(&printer); if (d.exec()) paint(printer);", true},
        {"auto* p = new QPrintPreviewDialog(parent); connect(p, &QPrintPreviewDialog::paintRequested, draw);", true},
        {"connect(p, &QPrintPreviewDialog::paintRequested, p, [](QPrinter* q) { PrintJob::print(*q, draw); });", false},
        {"QPrinter printer(info); printOn(printer, lines);", false},
        {"// Dialogs::choosePrinter(printer)\nx();", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(printsOutsideTheJob(QString::fromUtf8(c.text)), c.outside) << c.text;
}

// Every print the operator sets up in a print dialog or a preview may go to a file the dialog
// names, which the print engine would open and empty itself: every such source draws its print
// through the print job, which makes the PDF in memory and hands it to the one writer. The dialog
// service only asks.
TEST(FileWriteScan, EveryPrintTheOperatorMaySendToAFileGoesThroughThePrintJob)
{
    QStringList found;
    int printing = 0;
    forEachSource([&found, &printing](const QString& relative, const QString& text) {
        if (relative.endsWith(QLatin1String(".h")) || relative.startsWith(QLatin1String("platform/Dialogs.")) ||
            relative.startsWith(QLatin1String("platform/PrintJob.")))
            return;
        if (setsUpAPrint(codeOnly(text)))
            ++printing;
        if (printsOutsideTheJob(text))
            found << relative;
    });
    EXPECT_GE(printing, 2) << "the document window and the report preview set up prints";
    EXPECT_EQ(found, QStringList()) << found.join(u'\n').toStdString();
}

// Every print dialog the operator meets judges a file's name by the one writer's rules before its
// own check opens the file: the desktop's dialog is made in the dialog service alone, and every
// print preview has its print button sent through the service.
TEST(FileWriteScan, EveryPrintDialogAndPreviewJudgesAFilesNameFirst)
{
    static const QRegularExpression dialog(QStringLiteral("\\bQPrintDialog\\b"));
    static const QRegularExpression preview(QStringLiteral("\\bnew\\s+QPrintPreviewDialog\\b|"
                                                           "\\bQPrintPreviewDialog\\s+\\w+\\s*[({]"));
    static const QRegularExpression sentThrough(QStringLiteral("\\bchoosePrinterFor\\s*\\("));
    QStringList found;
    int previews = 0;
    forEachSource([&](const QString& relative, const QString& text) {
        if (relative.startsWith(QLatin1String("platform/Dialogs.")))
            return;
        const QString code = codeOnly(text);
        if (dialog.match(code).hasMatch())
            found << relative + QStringLiteral(": a print dialog of its own");
        if (preview.match(code).hasMatch()) {
            ++previews;
            if (!sentThrough.match(code).hasMatch())
                found << relative + QStringLiteral(": a preview whose print button is its own");
        }
    });
    EXPECT_GE(previews, 1) << "the report preview";
    EXPECT_EQ(found, QStringList()) << found.join(u'\n').toStdString();
}
