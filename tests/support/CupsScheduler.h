#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A print system of the test's own: the CUPS scheduler started in a temporary folder, listening
// on a socket there, with this process (the program's print dialogs and print path) and the
// command-line tools pointed at it. Its queues take the PDF driver's page list (A4 by default)
// and send what they print nowhere; a stopped queue holds its jobs, so the document each job
// handed over can be read back. Unavailable (and the test skipped) where the scheduler or the
// PDF driver is not installed, or will not start.
class CupsScheduler
{
public:
    CupsScheduler();
    ~CupsScheduler();
    CupsScheduler(const CupsScheduler&) = delete;
    CupsScheduler& operator=(const CupsScheduler&) = delete;

    bool available() const { return m_running; }
    // Why it is not available.
    QString why() const { return m_why; }

    // A queue under the name, accepting jobs and stopped (it holds what it is sent); the
    // default destination when `makeDefault`.
    bool addQueue(const QString& name, bool makeDefault = true);
    bool reject(const QString& name);
    bool remove(const QString& name);

    // The documents the jobs handed to the print system, oldest first.
    QStringList jobDocuments() const;

    // One of the print system's command-line tools run against this scheduler; false when it
    // failed.
    bool run(const QString& tool, const QStringList& arguments) const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QProcess m_scheduler;
    bool m_running = false;
    QString m_why;
    QString m_socket;
};
