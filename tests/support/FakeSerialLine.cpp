/*
 * Holds the far end's bytes in a buffer that feed() fills and readAll() drains, and collects every
 * write made while the line is open. An open fails while failWith is non-zero; otherwise it
 * records the port and settings and raises RTS. unplug() closes the line, drops unread bytes, sets
 * error 9 and emits linkLost.
 */
#include "support/FakeSerialLine.h"

void FakeSerialLine::feed(const QByteArray& chunk)
{
    if (!m_open)
        return;
    m_in += chunk;
    emit readyRead();
}

void FakeSerialLine::unplug()
{
    if (!m_open)
        return;
    m_open = false;
    m_in.clear();
    setError(9, QStringLiteral("Dispositivo scollegato"));
    emit linkLost();
}

bool FakeSerialLine::open(const QString& portName, const QString& settings)
{
    // A failed open leaves the line closed, even if it was open before.
    m_open = false;
    if (failWith != 0) {
        setError(failWith, failText);
        return false;
    }
    setError(0, QString());
    m_open = true;
    rts = true;
    opens.append(portName + u'|' + settings);
    return true;
}

bool FakeSerialLine::write(const QByteArray& bytes)
{
    if (!m_open)
        return false;
    written += bytes;
    return true;
}

QByteArray FakeSerialLine::readAll()
{
    QByteArray out;
    out.swap(m_in);
    return out;
}
