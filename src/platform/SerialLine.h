#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class QSerialPort;

// Line settings as the operator picks them: "19200,n,8,1" (speed, parity n/e/o/m/s, data bits,
// stop bits 1, 1.5 or 2).
struct SerialSettings
{
    qint32 baud = 9600;
    char parity = 'n';
    int dataBits = 8;
    QString stopBits = QStringLiteral("1");

    static std::optional<SerialSettings> parse(const QString& text);
};

// A serial line to an outside device (a timing console, an input module). No handshaking;
// the modem lines a device lacks (a pseudo-terminal has none) read as not held and RTS on such
// a device is no error. After the first real error the line closes itself and says linkLost
// once; reopen it with open().
class SerialLine : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~SerialLine() override = default;

    // Opens the port named as the operator knows it ("COM3", or "3") with the settings text.
    // False with errorNumber() and errorText() when it cannot be opened.
    virtual bool open(const QString& portName, const QString& settings) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    virtual bool write(const QByteArray& bytes) = 0;
    // The bytes received so far (and takes them).
    virtual QByteArray readAll() = 0;
    virtual qint64 bytesAvailable() const = 0;
    // Blocks until at least n bytes are waiting or ms have passed; true when they are.
    virtual bool waitForBytes(qint64 n, int ms) = 0;

    // Modem input lines: carrier detect, clear to send, data set ready.
    virtual bool carrierDetect() const = 0;
    virtual bool clearToSend() const = 0;
    virtual bool dataSetReady() const = 0;
    virtual void setRequestToSend(bool on) = 0;

    int errorNumber() const { return m_errorNumber; }
    QString errorText() const { return m_errorText; }

    // The device file of a port name: "COMn" (or "n") is the file "COMn" of the start-up folder
    // when there is one (a link to the real device), else the n-th serial port /dev/ttyS<n-1>.
    static QString devicePath(const QString& portName);

signals:
    // Bytes arrived.
    void readyRead();
    // The device went away or failed; the line is already closed.
    void linkLost();

protected:
    void setError(int number, const QString& text)
    {
        m_errorNumber = number;
        m_errorText = text;
    }

private:
    int m_errorNumber = 0;
    QString m_errorText;
};

// The line over a real serial port (QSerialPort).
class SerialPortLine : public SerialLine
{
    Q_OBJECT
public:
    explicit SerialPortLine(QObject* parent = nullptr);
    ~SerialPortLine() override;

    bool open(const QString& portName, const QString& settings) override;
    void close() override;
    bool isOpen() const override;
    bool write(const QByteArray& bytes) override;
    QByteArray readAll() override;
    qint64 bytesAvailable() const override;
    bool waitForBytes(qint64 n, int ms) override;
    bool carrierDetect() const override;
    bool clearToSend() const override;
    bool dataSetReady() const override;
    void setRequestToSend(bool on) override;

private:
    void onError(int error);
    int pinout() const;

    std::unique_ptr<QSerialPort> m_port;
    bool m_lost = false;
};
