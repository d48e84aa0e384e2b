/*
 * Stands a pseudo-terminal pair in for a serial device. The constructor opens the pair, makes the
 * slave raw and makes the master non-blocking. write and read then act as the far end on the
 * master, polling in short slices. read keeps Qt's events turning meanwhile, because the program's
 * side runs on the same thread.
 */
#include "support/PseudoTerminal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

PseudoTerminal::PseudoTerminal()
{
    char name[PATH_MAX] = {};
    if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
        // A failed open leaves both ends at -1, so isValid is false and write and read do nothing.
        m_master = m_slave = -1;
        return;
    }
    m_slavePath = QString::fromLocal8Bit(name);
    termios t{};
    // Raw mode passes bytes unchanged, with no echo and no line editing on the slave. The master
    // is then made non-blocking, so write and read never block the thread.
    if (::tcgetattr(m_slave, &t) == 0) {
        ::cfmakeraw(&t);
        ::tcsetattr(m_slave, TCSANOW, &t);
    }
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
}

PseudoTerminal::~PseudoTerminal()
{
    // The master goes first, through closeFar, then the slave is closed.
    closeFar();
    if (m_slave >= 0)
        ::close(m_slave);
}

bool PseudoTerminal::linkAs(const QString& linkPath) const
{
    // symlink fails on an existing path, so whatever is there is removed first.
    QFile::remove(linkPath);
    return ::symlink(m_slavePath.toLocal8Bit().constData(), linkPath.toLocal8Bit().constData()) == 0;
}

bool PseudoTerminal::write(const QByteArray& bytes) const
{
    qsizetype done = 0;
    while (m_master >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd p{m_master, POLLOUT, 0};
            ::poll(&p, 1, 100);
        } else {
            return false;
        }
    }
    return done == bytes.size();
}

QByteArray PseudoTerminal::read(int ms, int until) const
{
    QByteArray out;
    QElapsedTimer clock;
    clock.start();
    while (m_master >= 0 && out.size() < until) {
        // The deadline counts from the call, so time spent processing events uses it up too.
        const int left = ms - int(clock.elapsed());
        if (left < 0)
            break;
        // The program's side runs on this thread: let its events turn while we wait.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        pollfd p{m_master, POLLIN, 0};
        // Polling in slices of at most 5 ms keeps the events turning between checks.
        if (::poll(&p, 1, qMin(left, 5)) <= 0)
            continue;
        char buf[4096];
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        // End of file or an error ends the read with what came so far.
        if (n <= 0)
            break;
        // A whole chunk is appended, so read(500, 3) returns as soon as 3 bytes are in, possibly
        // with more than 3.
        out.append(buf, n);
    }
    return out;
}

void PseudoTerminal::closeFar()
{
    if (m_master >= 0)
        ::close(m_master);
    // Set to -1 even when already closed, so a second call does nothing.
    m_master = -1;
}
