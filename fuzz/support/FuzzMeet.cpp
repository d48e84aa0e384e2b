/*
 * Builds, once per process, a headless Qt application, a temporary home with the start-up
 * databases, and one meet opened the way the program opens it. Fuzz targets then get that meet's
 * connection, input files written into the same folder, table dumps to compare before and after a
 * save, and a shared check of a work-table read. Any box the code under test raises counts as a
 * finding, and every finding is printed to standard error and aborts. setUp must run first,
 * because the other functions use its folder and its open meet.
 */
#include "support/FuzzMeet.h"

#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "shell/Globals.h"
#include "shell/MeetDatabases.h"
#include "shell/Startup.h"
#include "shell/deOrvex.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace FuzzMeet {

namespace {

// A reader never asks anything: any box it raised would wait for an operator who is not there.
class NoBoxes : public Dialogs::Service
{
public:
    Dialogs::Answer message(const Dialogs::Message& m) override { fail("message box", m.text); }
    std::optional<QString> input(const QString& prompt, const QString&, const QString&) override
    {
        fail("input box", prompt);
    }
    void beep() override {}
    void showModal(QWidget*) override { fail("modal window"); }
};

// Removed when the run ends normally; a crashed run leaves it for a look at the meet.
std::unique_ptr<QTemporaryDir> g_dir;

} // namespace

// The abort ends the process as a crash, so the fuzzer keeps the input that led here. Nothing
// after a call runs, which is why the box handlers above need no return.
void fail(const char* what, const QString& detail)
{
    std::fprintf(stderr, "FINDING: %s\n%s\n", what, qPrintable(detail));
    std::abort();
}

void setUp()
{
    // After the first call the folder exists, so each later input skips the setup.
    if (g_dir)
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // These are static because QApplication needs argc and argv to stay valid for its whole
    // lifetime.
    static int argc = 1;
    static char name[] = "orvex-fuzz";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    static NoBoxes boxes;
    Dialogs::setService(&boxes);

    // Files are written and synced on every input: a folder in memory keeps the run fast.
    const QString shm = QStringLiteral("/dev/shm");
    g_dir = QFileInfo(shm).isWritable() ? std::make_unique<QTemporaryDir>(shm + QStringLiteral("/orvex-fuzz-XXXXXX"))
                                        : std::make_unique<QTemporaryDir>();
    if (!g_dir->isValid())
        fail("no temporary folder");
    // Ends with a separator because names are appended to it directly.
    const QString home = QDir::toNativeSeparators(g_dir->path()) + QDir::separator();
    const QString meets = home + QStringLiteral("meets") + QDir::separator();
    QDir().mkpath(meets);
    QString err;
    if (!MeetDatabases::ensureStartupDatabases(home, &err) ||
        !MeetDatabases::create(meets + QStringLiteral("QX-FUZZ.mdb"), MeetDatabases::Schema::Meet, &err))
        fail("start-up databases", err);
    {
        // Scoped so this connection is gone before the program opens the same file below; the
        // header must go in as exactly one row.
        Connection c(QStringLiteral("setup"));
        if (!c.openFile(meets + QStringLiteral("QX-FUZZ.mdb")) ||
            c.execute(QStringLiteral("INSERT INTO InfGenMan (codman, nomeman, dataman, luogoman, numgareman, cronoman, "
                                     "vascaman, numcorsieman, linguaman) VALUES ('FUZZ', 'Prova', '15/03/26', 'ROMA', "
                                     "3, 'A', '25', 6, '100')")) != 1)
            fail("meet header", c.lastError());
    }
    // Process-wide values are reset before the paths are pointed at the new folder, and the meet
    // is then opened from that folder by name.
    resetProcessWideValues();
    dirProgramma = TextOrNumber(home);
    fileIni = TextOrNumber(home + QStringLiteral("Orvex.ini"));
    dirManifestazioni = TextOrNumber(meets);
    Startup::apriManifestazione(QStringLiteral("QX-FUZZ.mdb"));
    if (!meetIsOpen())
        fail("meet not open");
    // Each input is a whole read and save: waiting for the disk on every commit would only
    // slow the run down.
    meet().executeScript(QStringLiteral("PRAGMA synchronous=OFF"));
}

Connection& meet()
{
    return deOrvex::Manifestazione();
}

QString filePath(const QString& name)
{
    return QDir::toNativeSeparators(QDir(g_dir->path()).filePath(name));
}

// Truncates, so each input replaces the last file of the same name; a short write is a finding.
QString writeInput(const QString& name, const uint8_t* data, size_t size)
{
    const QString path = filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        fail("input file not written", path);
    return path;
}

// Writes each value as UTF-8 followed by 0x1F, and ends each row with a newline. A null becomes
// byte 0x01 so that it differs from empty text, and ordering by ID makes equal tables give equal
// bytes.
QByteArray tableDump(const QString& table)
{
    Recordset rs(QString(), &meet());
    if (!rs.open(QStringLiteral("SELECT * FROM \"") + table + QStringLiteral("\" ORDER BY ID")))
        fail("table not read", rs.lastError());
    QByteArray out;
    for (int r = 0; r < rs.recordCount(); ++r) {
        for (int c = 0; c < rs.fieldCount(); ++c) {
            const QVariant v = rs.valueAt(r, c);
            out += v.isNull() ? QByteArray("\x01") : v.toString().toUtf8();
            out += '\x1F';
        }
        out += '\n';
    }
    return out;
}

// A read must complete exactly when it has no message. Returns true only for a completed read with
// rows, so a completed empty read sends the caller back without a save.
bool checkWorkTableRead(bool completed, const QString& message, int rows)
{
    if (completed != message.isEmpty())
        fail("completed with a message, or stopped without one", message);
    if (meet().scalar(QStringLiteral("SELECT count(*) FROM tempIscrizioni")).toInt() != rows)
        fail("work table and row count differ", message);
    if (message.contains(QStringLiteral("Errore del database")))
        fail("database error on reading", message);
    return completed && rows != 0;
}

// Always aborts; the finding says whether the failed save left the tables changed.
void failSave(const QString& error, const QByteArray& before, const QByteArray& after)
{
    if (after != before)
        fail("a failed save left rows behind", error);
    fail("save failed", error);
}

} // namespace FuzzMeet
