/*
 * Checks the parsing of serial settings text such as "19200,n,8,1", the mapping of a port name to
 * a file in the startup folder or a /dev/ttyS device, and SerialPortLine over a pseudo-terminal
 * linked into that folder. The line's readyRead and linkLost signals only arrive through the Qt
 * event loop, so the tests run it with pump for a fixed time or with pumpUntil until a condition
 * holds.
 */
#include "platform/SerialLine.h"
#include "support/PseudoTerminal.h"
#include "support/TempStartup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Runs events for the whole span even if nothing happens, so a signal that would fire a second
// time has the chance to do so.
void pump(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The predicate is tested once more after the loop, so a condition met in the last event pass
// still counts; after ms milliseconds, 2000 by default, the result is false.
template <class Pred> bool pumpUntil(Pred p, int ms = 2000)
{
    QElapsedTimer t;
    t.start();
    while (!p() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return p();
}

} // namespace

TEST(SerialSettings, ReadsTheOperatorsSettingsText)
{
    // An uppercase parity letter is expected back in lowercase ("E" gives 'e'), and stop bits stay
    // text so that "1.5" can be held. Three fields, a non-numeric speed, parity x, 9 data bits and
    // 3 stop bits are all refused.
    struct Case
    {
        const char* text;
        bool ok;
        qint32 baud;
        char parity;
        int bits;
        const char* stop;
    } cases[] = {
        {"19200,n,8,1", true, 19200, 'n', 8, "1"},   {"1200,E,7,2", true, 1200, 'e', 7, "2"},
        {"9600,o,8,1.5", true, 9600, 'o', 8, "1.5"}, {"9600,n,8", false, 0, 0, 0, ""},
        {"fast,n,8,1", false, 0, 0, 0, ""},          {"9600,x,8,1", false, 0, 0, 0, ""},
        {"9600,n,9,1", false, 0, 0, 0, ""},          {"9600,n,8,3", false, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        const auto s = SerialSettings::parse(QString::fromLatin1(c.text));
        // The assertion stops the loop before s is dereferenced when parse gave a different
        // outcome than expected.
        ASSERT_EQ(s.has_value(), c.ok) << c.text;
        if (!c.ok)
            continue;
        EXPECT_EQ(s->baud, c.baud) << c.text;
        EXPECT_EQ(s->parity, c.parity) << c.text;
        EXPECT_EQ(s->dataBits, c.bits) << c.text;
        EXPECT_EQ(s->stopBits, QString::fromLatin1(c.stop)) << c.text;
    }
}

TEST(SerialLine, PortNamesMapToTheStartupFolderLinkOrTheSerialDevice)
{
    TempStartup ts;
    // Without a file in the startup folder, "COM3" and the bare "7" map to device number n−1;
    // "COMx" and "0" map to nothing.
    EXPECT_EQ(SerialLine::devicePath("COM3"), "/dev/ttyS2");
    EXPECT_EQ(SerialLine::devicePath("7"), "/dev/ttyS6");
    EXPECT_EQ(SerialLine::devicePath("COMx"), "");
    EXPECT_EQ(SerialLine::devicePath("0"), "");
    QFile f(ts.file("COM3"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(SerialLine::devicePath("COM3"), ts.folder() + "COM3");
    EXPECT_EQ(SerialLine::devicePath("3"), ts.folder() + "COM3");
    // A link whose device is gone still names the port.
    ASSERT_EQ(::symlink("/nonexistent/pty", ts.file("COM4").toLocal8Bit().constData()), 0);
    EXPECT_EQ(SerialLine::devicePath("COM4"), ts.folder() + "COM4");
}

TEST(SerialLine, OpensThePseudoTerminalWithTheSettingsAndCarriesBytesBothWays)
{
    TempStartup ts;
    PseudoTerminal pty;
    ASSERT_TRUE(pty.isValid());
    ASSERT_TRUE(pty.linkAs(ts.file("COM1")));
    SerialPortLine line;
    QSignalSpy ready(&line, &SerialLine::readyRead);
    ASSERT_TRUE(line.open("COM1", "19200,n,8,1")) << line.errorText().toStdString();
    EXPECT_TRUE(line.isOpen());

    // The settings are read back from the slave side: 19200 in and out, 8 data bits, no parity,
    // one stop bit, and neither XON/XOFF nor RTS/CTS flow control.
    termios t{};
    ASSERT_EQ(::tcgetattr(pty.slaveFd(), &t), 0);
    EXPECT_EQ(::cfgetospeed(&t), speed_t(B19200));
    EXPECT_EQ(::cfgetispeed(&t), speed_t(B19200));
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_FALSE(t.c_cflag & PARENB);
    EXPECT_FALSE(t.c_cflag & CSTOPB);
    EXPECT_FALSE(t.c_iflag & IXON);
    EXPECT_FALSE(t.c_cflag & CRTSCTS);

    // A pseudo-terminal has no modem lines: they read as not held, RTS is no error.
    line.setRequestToSend(true);
    EXPECT_FALSE(line.carrierDetect());
    EXPECT_FALSE(line.clearToSend());
    EXPECT_FALSE(line.dataSetReady());
    EXPECT_TRUE(line.isOpen());

    ASSERT_TRUE(line.write("+d\r\n"));
    EXPECT_EQ(pty.read(1000, 4), QByteArray("+d\r\n"));

    // The length is given because the bytes include 0x01 and 0xff, which must pass unchanged.
    ASSERT_TRUE(pty.write(QByteArray("013\r\n\x01\xff", 7)));
    // Data from the far end arrives asynchronously, so events are pumped until all 7 bytes are
    // buffered.
    ASSERT_TRUE(pumpUntil([&] { return line.bytesAvailable() >= 7; }));
    EXPECT_GE(ready.count(), 1);
    EXPECT_EQ(line.readAll(), QByteArray("013\r\n\x01\xff", 7));
    EXPECT_EQ(line.bytesAvailable(), 0);
}

TEST(SerialLine, WaitForBytesBlocksUntilTheCountOrTheDeadline)
{
    TempStartup ts;
    PseudoTerminal pty;
    ASSERT_TRUE(pty.linkAs(ts.file("COM2")));
    SerialPortLine line;
    // The bare "2" resolves to the COM2 link made above.
    ASSERT_TRUE(line.open("2", "9600,n,8,1"));
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(line.waitForBytes(3, 40));
    // It waits out its deadline (a busy machine only lengthens the wait); the bound above only
    // stops a wait that never ends.
    EXPECT_GE(t.elapsed(), 35);
    EXPECT_LT(t.elapsed(), 60000);
    // The explicit length keeps the trailing zero byte as one of the three.
    ASSERT_TRUE(pty.write(QByteArray("\xff\x80\x00", 3)));
    EXPECT_TRUE(line.waitForBytes(3, 500));
    EXPECT_EQ(line.readAll(), QByteArray("\xff\x80\x00", 3));
    EXPECT_TRUE(line.isOpen());
}

TEST(SerialLine, AMissingDeviceFailsWithANumberAndAnItalianReason)
{
    TempStartup ts;
    ASSERT_EQ(::symlink("/nonexistent/pty", ts.file("COM5").toLocal8Bit().constData()), 0);
    SerialPortLine line;
    // A link whose target is missing fails to open with error number 1.
    EXPECT_FALSE(line.open("COM5", "19200,n,8,1"));
    EXPECT_FALSE(line.isOpen());
    EXPECT_EQ(line.errorNumber(), 1);
    EXPECT_EQ(line.errorText(), "Porta inesistente");
    // Bad parity letter q gives a message that quotes the whole settings text.
    EXPECT_FALSE(line.open("COM5", "19200,q,8,1"));
    EXPECT_EQ(line.errorText(), "Parametri della porta non validi: 19200,q,8,1");
}

TEST(SerialLine, AFarEndThatHangsUpClosesTheLineOnceAndItReopensOnANewDevice)
{
    TempStartup ts;
    auto pty = std::make_unique<PseudoTerminal>();
    ASSERT_TRUE(pty->linkAs(ts.file("COM1")));
    SerialPortLine line;
    QSignalSpy lost(&line, &SerialLine::linkLost);
    ASSERT_TRUE(line.open("COM1", "19200,n,8,1"));
    // The far end hangs up; linkLost is awaited, then another 150 ms must pass without a second
    // emission.
    pty->closeFar();
    ASSERT_TRUE(pumpUntil([&] { return lost.count() > 0; }));
    pump(150);
    EXPECT_EQ(lost.count(), 1);
    EXPECT_FALSE(line.isOpen());
    EXPECT_FALSE(line.write("+d\r\n"));

    // A new pseudo-terminal is linked as COM1; the same line object reopens on it, carries bytes,
    // and emits no further linkLost.
    auto replug = std::make_unique<PseudoTerminal>();
    ASSERT_TRUE(replug->linkAs(ts.file("COM1")));
    ASSERT_TRUE(line.open("COM1", "19200,n,8,1")) << line.errorText().toStdString();
    ASSERT_TRUE(line.write("+d\r\n"));
    EXPECT_EQ(replug->read(1000, 4), QByteArray("+d\r\n"));
    pump(50);
    EXPECT_EQ(lost.count(), 1);
}
