#pragma once

#include <QByteArray>
#include <QString>

// A pseudo-terminal pair standing in for a serial device: the program opens the slave side by
// its path (or through a link named like a port), the test or the simulator is the far end on
// the master side. The slave is kept open and raw for the pair's whole life, so the program
// closing and reopening its side never hangs the line up.
class PseudoTerminal
{
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool isValid() const { return m_master >= 0; }
    QString slavePath() const { return m_slavePath; }
    int masterFd() const { return m_master; }
    int slaveFd() const { return m_slave; }

    // Makes `linkPath` a symbolic link to the slave, replacing what was there.
    bool linkAs(const QString& linkPath) const;

    // The far end writes, whole.
    bool write(const QByteArray& bytes) const;
    // What has reached the far end within ms (returns as soon as `until` bytes are in, or at
    // the deadline with what came). Qt's events are processed meanwhile.
    QByteArray read(int ms, int until = 1 << 30) const;
    // The far end hangs up: the program's side then sees the device fail.
    void closeFar();

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
};
