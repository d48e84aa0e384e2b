/*
 * Starts a private CUPS scheduler from a short temporary folder, using settings written there, and
 * points this process and the tools it runs at the scheduler's socket. It then waits until lpstat
 * -r succeeds. Any stage that fails leaves available() false, with the reason in why(). Queues are
 * added with lpadmin, using the PDF driver and the /dev/null device, and then stopped so that
 * their jobs stay in the spool. jobDocuments() reads those job files back. The destructor stops
 * the scheduler and restores the default server.
 */
#include "support/CupsScheduler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <cups/cups.h>
#include <unistd.h>

namespace {

// Its presence is required before starting, and each queue is created with it through -P.
const QString kPdfDriver = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");

// The first executable of the two usual locations, or empty when neither exists.
QString schedulerProgram()
{
    for (const QString& p : {QStringLiteral("/usr/sbin/cupsd"), QStringLiteral("/usr/local/sbin/cupsd")})
        if (QFileInfo(p).isExecutable())
            return p;
    return QString();
}

// A tool of the print system, found on the path or where the system keeps its administration tools.
QString toolPath(const QString& tool)
{
    const QString found = QStandardPaths::findExecutable(tool);
    if (!found.isEmpty())
        return found;
    return QStandardPaths::findExecutable(tool, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin")});
}

// True only when the file was opened, its old content dropped and every byte of the UTF-8 text
// written.
bool writeFile(const QString& path, const QString& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) == text.toUtf8().size();
}

} // namespace

CupsScheduler::CupsScheduler()
{
    const QString program = schedulerProgram();
    if (program.isEmpty() || toolPath(QStringLiteral("lpadmin")).isEmpty() ||
        !QFileInfo::exists(kPdfDriver)) {
        m_why = QStringLiteral("the CUPS scheduler, its tools or the PDF driver are not installed");
        return;
    }
    // A short folder: the socket's path must fit a socket address.
    m_dir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/cupsXXXXXX"));
    if (!m_dir->isValid()) {
        m_why = QStringLiteral("no temporary folder");
        return;
    }
    // spool, cache, state and log are named in cups-files.conf below; ppd sits under ServerRoot,
    // where the scheduler keeps the drivers of its queues.
    const QDir d(m_dir->path());
    for (const char* sub : {"spool", "cache", "state", "log", "ppd"})
        d.mkpath(QString::fromLatin1(sub));
    m_socket = d.filePath(QStringLiteral("cups.sock"));
    // Listens only on the folder's socket and allows every request without authentication.
    // PreserveJobFiles keeps each job's document in the spool for jobDocuments().
    const QString conf = QStringLiteral("Listen %1\nLogLevel warn\nErrorPolicy abort-job\nPreserveJobFiles Yes\n"
                                        "Browsing No\nWebInterface No\nDefaultAuthType None\n"
                                        "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                        "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n"
                                        "  </Limit>\n</Policy>\n")
                             .arg(m_socket);
    QString files = QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                                   "TempDir %1/spool\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                                   "PageLog %1/log/page_log\nFileDevice Yes\n")
                        .arg(d.path());
    // The scheduler refuses to run its filters as root; any other user runs it as himself.
    if (geteuid() != 0) {
        const QString user = qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME"));
        if (!user.isEmpty())
            files += QStringLiteral("User %1\n").arg(user);
    }
    if (!writeFile(d.filePath(QStringLiteral("cupsd.conf")), conf) ||
        !writeFile(d.filePath(QStringLiteral("cups-files.conf")), files)) {
        m_why = QStringLiteral("the scheduler's settings could not be written");
        return;
    }
    // With the channels merged, the failure message below carries both the scheduler's output and
    // its errors.
    m_scheduler.setProcessChannelMode(QProcess::MergedChannels);
    // -f keeps the scheduler in the foreground, so this QProcess owns it and can terminate it.
    m_scheduler.start(program, {QStringLiteral("-f"), QStringLiteral("-c"), d.filePath(QStringLiteral("cupsd.conf")),
                                QStringLiteral("-s"), d.filePath(QStringLiteral("cups-files.conf"))});
    if (!m_scheduler.waitForStarted(5000)) {
        m_why = QStringLiteral("the scheduler did not start");
        return;
    }
    // Every call of this process's print system and every tool it runs reach this scheduler.
    qputenv("CUPS_SERVER", m_socket.toLocal8Bit());
    cupsSetServer(m_socket.toLocal8Bit().constData());
    // Polls up to 100 times, 50 ms apart (about 5 s), stopping early if the process has exited.
    // Ready means the socket file exists and lpstat -r exits 0.
    for (int i = 0; i < 100 && !m_running; ++i) {
        m_running = QFileInfo::exists(m_socket) && run(QStringLiteral("lpstat"), {QStringLiteral("-r")});
        if (!m_running) {
            if (m_scheduler.state() != QProcess::Running)
                break;
            QThread::msleep(50);
        }
    }
    if (!m_running)
        m_why = QStringLiteral("the scheduler did not answer: ") + QString::fromLocal8Bit(m_scheduler.readAll());
}

// Asks the scheduler to stop and waits 5 s; if it is still running, kills it and waits up to 2 s
// more.
CupsScheduler::~CupsScheduler()
{
    if (m_scheduler.state() != QProcess::NotRunning) {
        m_scheduler.terminate();
        if (!m_scheduler.waitForFinished(5000)) {
            m_scheduler.kill();
            m_scheduler.waitForFinished(2000);
        }
    }
    // m_socket is set before CUPS_SERVER is, so the variable and the library's server are reset
    // whenever they may have been changed.
    if (!m_socket.isEmpty()) {
        qunsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
    }
}

// CUPS_SERVER is set on the child explicitly. The tool gets 20 s and counts as successful only on
// a normal exit with code 0; a tool that cannot be found gives false without starting.
bool CupsScheduler::run(const QString& tool, const QStringList& arguments) const
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_SERVER"), m_socket);
    p.setProcessEnvironment(env);
    const QString path = toolPath(tool);
    if (path.isEmpty())
        return false;
    p.start(path, arguments);
    return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// -E enables the queue and makes it accept jobs, and cupsdisable then stops it so jobs wait in the
// spool. A failing step returns false and leaves the earlier steps done.
bool CupsScheduler::addQueue(const QString& name, bool makeDefault)
{
    if (!run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                                         QStringLiteral("file:///dev/null"), QStringLiteral("-P"), kPdfDriver}))
        return false;
    if (!run(QStringLiteral("cupsdisable"), {name}))
        return false;
    return !makeDefault || run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name});
}

// The queue stays but refuses new jobs.
bool CupsScheduler::reject(const QString& name)
{
    return run(QStringLiteral("cupsreject"), {name});
}

// Deletes the queue.
bool CupsScheduler::remove(const QString& name)
{
    return run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name});
}

// Only files matching d*-001 are taken, the first document of each job, sorted by name. Before the
// folder exists the list is empty.
QStringList CupsScheduler::jobDocuments() const
{
    if (!m_dir)
        return {};
    const QDir spool(QDir(m_dir->path()).filePath(QStringLiteral("spool")));
    QStringList out;
    for (const QString& f : spool.entryList({QStringLiteral("d*-001")}, QDir::Files, QDir::Name))
        out << spool.filePath(f);
    return out;
}
