#include "platform/SerialLine.h"

#include "platform/Paths.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QSerialPort>

namespace {

// The number given for settings that no port accepts (not a port error of its own).
constexpr int kBadSettings = 380;

QString describe(int error)
{
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return QStringLiteral("Porta inesistente");
    case QSerialPort::PermissionError:
        return QStringLiteral("Porta in uso o accesso negato");
    case QSerialPort::OpenError:
        return QStringLiteral("Porta già aperta");
    case QSerialPort::ReadError:
        return QStringLiteral("Errore di lettura dalla porta");
    case QSerialPort::WriteError:
        return QStringLiteral("Errore di scrittura sulla porta");
    case QSerialPort::ResourceError:
        return QStringLiteral("Dispositivo scollegato");
    case QSerialPort::UnsupportedOperationError:
        return QStringLiteral("Parametri non supportati dalla porta");
    default:
        return QStringLiteral("Errore della porta seriale");
    }
}

} // namespace

std::optional<SerialSettings> SerialSettings::parse(const QString& text)
{
    const QStringList parts = text.split(u',');
    if (parts.size() != 4)
        return std::nullopt;
    SerialSettings s;
    bool ok = false;
    s.baud = parts[0].trimmed().toInt(&ok);
    if (!ok || s.baud <= 0)
        return std::nullopt;
    const QString parity = parts[1].trimmed().toLower();
    if (parity.size() != 1 || !QStringLiteral("neoms").contains(parity))
        return std::nullopt;
    s.parity = parity[0].toLatin1();
    s.dataBits = parts[2].trimmed().toInt(&ok);
    if (!ok || s.dataBits < 5 || s.dataBits > 8)
        return std::nullopt;
    s.stopBits = parts[3].trimmed();
    if (s.stopBits != QLatin1String("1") && s.stopBits != QLatin1String("1.5") && s.stopBits != QLatin1String("2"))
        return std::nullopt;
    return s;
}

QString SerialLine::devicePath(const QString& portName)
{
    QString n = portName.trimmed();
    if (n.startsWith(QLatin1String("COM"), Qt::CaseInsensitive))
        n = n.mid(3);
    bool ok = false;
    const int number = n.toInt(&ok);
    if (!ok || number < 1)
        return QString();
    const QString local = Paths::join(Paths::startupFolder(), QStringLiteral("COM") + QString::number(number));
    // A dangling link still names the port: the device behind it may come back.
    const QFileInfo fi(local);
    if (fi.exists() || fi.isSymLink())
        return local;
    return QStringLiteral("/dev/ttyS") + QString::number(number - 1);
}

SerialPortLine::SerialPortLine(QObject* parent) : SerialLine(parent) {}

SerialPortLine::~SerialPortLine()
{
    close();
}

bool SerialPortLine::open(const QString& portName, const QString& settings)
{
    close();
    setError(0, QString());
    const std::optional<SerialSettings> s = SerialSettings::parse(settings);
    if (!s) {
        setError(kBadSettings, QStringLiteral("Parametri della porta non validi: ") + settings);
        return false;
    }
    const QString path = devicePath(portName);
    if (path.isEmpty()) {
        setError(QSerialPort::DeviceNotFoundError, describe(QSerialPort::DeviceNotFoundError));
        return false;
    }
    auto port = std::make_unique<QSerialPort>();
    port->setPortName(path);
    port->setBaudRate(s->baud);
    port->setDataBits(QSerialPort::DataBits(s->dataBits));
    switch (s->parity) {
    case 'e':
        port->setParity(QSerialPort::EvenParity);
        break;
    case 'o':
        port->setParity(QSerialPort::OddParity);
        break;
    case 'm':
        port->setParity(QSerialPort::MarkParity);
        break;
    case 's':
        port->setParity(QSerialPort::SpaceParity);
        break;
    default:
        port->setParity(QSerialPort::NoParity);
    }
    port->setStopBits(s->stopBits == QLatin1String("2")     ? QSerialPort::TwoStop
                      : s->stopBits == QLatin1String("1.5") ? QSerialPort::OneAndHalfStop
                                                            : QSerialPort::OneStop);
    port->setFlowControl(QSerialPort::NoFlowControl);
    if (!port->open(QSerialPort::ReadWrite)) {
        setError(port->error(), describe(port->error()));
        return false;
    }
    // A device without modem lines refuses RTS: that is no reason to give up the line.
    port->setRequestToSend(true);
    port->clearError();
    m_port = std::move(port);
    m_lost = false;
    connect(m_port.get(), &QSerialPort::readyRead, this, &SerialLine::readyRead);
    connect(m_port.get(), &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) { onError(e); });
    return true;
}

void SerialPortLine::close()
{
    if (!m_port)
        return;
    m_port->disconnect(this);
    m_port->close();
    // Never delete the port inside one of its own signals.
    m_port.release()->deleteLater();
}

bool SerialPortLine::isOpen() const
{
    return m_port && m_port->isOpen() && !m_lost;
}

bool SerialPortLine::write(const QByteArray& bytes)
{
    if (!isOpen() || m_port->write(bytes) != bytes.size())
        return false;
    // Commands are short: send them now rather than at the next turn of the event loop.
    m_port->flush();
    return true;
}

QByteArray SerialPortLine::readAll()
{
    return isOpen() ? m_port->readAll() : QByteArray();
}

qint64 SerialPortLine::bytesAvailable() const
{
    return isOpen() ? m_port->bytesAvailable() : 0;
}

bool SerialPortLine::waitForBytes(qint64 n, int ms)
{
    const QDeadlineTimer deadline(ms);
    while (isOpen() && m_port->bytesAvailable() < n) {
        if (deadline.hasExpired() || !m_port->waitForReadyRead(int(deadline.remainingTime())))
            break;
    }
    if (m_port && !m_lost)
        m_port->clearError();
    return isOpen() && m_port->bytesAvailable() >= n;
}

int SerialPortLine::pinout() const
{
    if (!isOpen())
        return 0;
    const int pins = int(m_port->pinoutSignals());
    // A pseudo-terminal has no modem lines: its refusal is not an error of the link.
    m_port->clearError();
    return pins;
}

bool SerialPortLine::carrierDetect() const
{
    return pinout() & QSerialPort::DataCarrierDetectSignal;
}

bool SerialPortLine::clearToSend() const
{
    return pinout() & QSerialPort::ClearToSendSignal;
}

bool SerialPortLine::dataSetReady() const
{
    return pinout() & QSerialPort::DataSetReadySignal;
}

void SerialPortLine::setRequestToSend(bool on)
{
    if (!isOpen())
        return;
    m_port->setRequestToSend(on);
    m_port->clearError();
}

void SerialPortLine::onError(int error)
{
    // Only a failing device ends the link; time-outs and refused modem-line calls do not.
    if (error != QSerialPort::ReadError && error != QSerialPort::WriteError && error != QSerialPort::ResourceError)
        return;
    if (m_lost || !m_port)
        return;
    // A far end that hung up makes the port report the error again at every turn of the event
    // loop: stop listening at once, close when the port has left its own handler.
    m_lost = true;
    setError(error, describe(error));
    QSerialPort* port = m_port.get();
    port->disconnect(this);
    QMetaObject::invokeMethod(
        this,
        [this, port] {
            if (m_port.get() != port)
                return;
            close();
            emit linkLost();
        },
        Qt::QueuedConnection);
}
