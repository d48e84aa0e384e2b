#pragma once

#include "platform/SerialLine.h"

#include <QByteArray>
#include <QStringList>

// A serial line in memory: the test chooses how the far end's bytes are chunked into reads and
// how the modem lines stand, and reads back everything the program wrote.
class FakeSerialLine : public SerialLine
{
public:
    using SerialLine::SerialLine;

    // The next opens fail with this error (0: they succeed).
    int failWith = 0;
    QString failText = QStringLiteral("Porta inesistente");
    bool cd = false, cts = false, dsr = false;
    bool rts = false;
    // Every successful open: port name and settings.
    QStringList opens;
    // Everything written while open.
    QByteArray written;

    // The far end sends one chunk: it is waiting at once and readyRead fires.
    void feed(const QByteArray& chunk);
    // The device goes away: the line closes and says linkLost.
    void unplug();

    bool open(const QString& portName, const QString& settings) override;
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    bool write(const QByteArray& bytes) override;
    QByteArray readAll() override;
    qint64 bytesAvailable() const override { return m_in.size(); }
    bool waitForBytes(qint64 n, int) override { return m_in.size() >= n; }
    bool carrierDetect() const override { return m_open && cd; }
    bool clearToSend() const override { return m_open && cts; }
    bool dataSetReady() const override { return m_open && dsr; }
    void setRequestToSend(bool on) override { rts = on; }

private:
    bool m_open = false;
    QByteArray m_in;
};
