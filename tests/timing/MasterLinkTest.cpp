#include "MasterWindowFixture.h"

#include "platform/SerialLine.h"
#include "support/PseudoTerminal.h"
#include "timing/Lamp.h"
#include "timing/MasterProtocol.h"
#include "timing/frmDigitechMaster.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <termios.h>
#include <unistd.h>

using namespace MasterProtocol;

namespace {

// The window on a real port: "COM1" of the start-up folder links to a pseudo-terminal whose
// master side plays the console.
class MasterLinkTest : public MasterWindowTest
{
protected:
    void SetUp() override
    {
        MasterWindowTest::SetUp();
        console = std::make_unique<PseudoTerminal>();
        ASSERT_TRUE(console->isValid());
        ASSERT_TRUE(console->linkAs(ts.file("COM1")));
    }
    // The console sends, then waits for what the window answers (at most `until` bytes).
    QByteArray say(const QByteArray& bytes, int until, int ms = 2000)
    {
        EXPECT_TRUE(console->write(bytes));
        return console->read(ms, until);
    }
    void pump(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    std::unique_ptr<PseudoTerminal> console;
};

} // namespace

TEST_F(MasterLinkTest, OpeningSetsTheLineAndPolls)
{
    openWindow();
    ASSERT_TRUE(w().linea()->isOpen());
    EXPECT_EQ(console->read(2000, 4).toHex(' '), "2b 64 0d 0a");
    termios t{};
    ASSERT_EQ(::tcgetattr(console->slaveFd(), &t), 0);
    EXPECT_EQ(::cfgetospeed(&t), speed_t(B19200));
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_FALSE(t.c_cflag & PARENB);
    EXPECT_FALSE(t.c_cflag & CSTOPB);
    EXPECT_FALSE(t.c_iflag & IXON);
    EXPECT_TRUE(w().lampPORT->isGreen());
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(MasterLinkTest, TheConsolesMessagesAreStoredAndAnsweredOverTheLine)
{
    openWindow();
    console->read(2000, 4);
    EXPECT_EQ(say(startMessage("091530"), 4), "+d\r\n");
    EXPECT_EQ(say(timeMessage(3, 5, "012345"), 4), "+d\r\n");
    EXPECT_EQ(say(resetMessage(), 8), "+C\r\n+d\r\n");
    EXPECT_EQ(say(resetMessage(), 8, 300), "+d\r\n");
    EXPECT_EQ(crono(), (QStringList{"Start|09:15.30|-|-|-|-", "Tempo|09:15.30|01.23.45|3|5|-", "Reset|09:15.30|-|-|-|-",
                                    "Reset|09:15.30|-|-|-|-"}));
    EXPECT_TRUE(eventLines().contains("   3          5              01.23.45"));
    // 24 characters before the CR: nothing stored, nothing sent.
    EXPECT_EQ(say(QByteArray(24, '1') + "\r\n", 1, 300), "");
    EXPECT_EQ(crono().size(), 4);
}

TEST_F(MasterLinkTest, NoiseAndSplitsOnTheWireStoreTheCleanStream)
{
    openWindow();
    console->read(2000, 4);
    const QByteArray start = startMessage("101010"), time = timeMessage(2, 1, "003300");
    console->write(QByteArray("\x00\xfe", 2) + start.left(25));
    pump(30);
    console->write(start.mid(25, 1)); // the CR alone
    pump(30);
    console->write(start.mid(26) + time + "\x07" + resetMessage()); // the LF, then two messages
    EXPECT_EQ(console->read(2000, 16), "+d\r\n+d\r\n+C\r\n+d\r\n");
    EXPECT_EQ(crono(),
              (QStringList{"Start|10:10.10|-|-|-|-", "Tempo|10:10.10|00.33.00|2|1|-", "Reset|10:10.10|-|-|-|-"}));
}

TEST_F(MasterLinkTest, LineNoiseNeverHidesAMessageNorMovesATouchToAnotherStart)
{
    openWindow();
    console->read(2000, 4);
    struct Sent
    {
        QByteArray noise, message;
        QString record; // what the message stores, "" when nothing
    };
    const QVector<Sent> races{
        {"~~~", startMessage("091530"), "Start|09:15.30|-|-|-|-"},
        {"", timeMessage(1, 1, "003010"), "Tempo|09:15.30|00.30.10|1|1|-"},
        {"~~~", timeMessage(2, 1, "003120"), "Tempo|09:15.30|00.31.20|2|1|-"},
        {"~~~", resetMessage(), "Reset|09:15.30|-|-|-|-"},
        {"~~~", startMessage("092000"), "Start|09:20.00|-|-|-|-"},
        {"#~ 1", timeMessage(4, 1, "002950"), "Tempo|09:20.00|00.29.50|4|1|-"},
        {"~~~\r\n", timeMessage(5, 1, "003300"), "Tempo|09:20.00|00.33.00|5|1|-"},
        {"xx013", timeMessage(4, 2, "010200"), "Tempo|09:20.00|01.02.00|4|2|-"},
        {"~~~~~~~", resetMessage(), "Reset|09:20.00|-|-|-|-"},
        {"~~~", startMessage("093000"), "Start|09:30.00|-|-|-|-"},
        {"-", timeMessage(1, 1, "003400"), "Tempo|09:30.00|00.34.00|1|1|-"},
        {"?~", resetMessage(), "Reset|09:30.00|-|-|-|-"},
    };
    QByteArray wire;
    QStringList expected;
    for (const Sent& s : races) {
        wire += s.noise + s.message;
        if (!s.record.isEmpty())
            expected.append(s.record);
    }
    // Every start and touch answers a poll; each reset after a start also sends "+C".
    const QByteArray answers = console->write(wire) ? console->read(3000, 4 * 9 + 8 * 3) : QByteArray();
    EXPECT_EQ(answers.count("+d\r\n"), 12);
    EXPECT_EQ(answers.count("+C\r\n"), 3);
    EXPECT_EQ(crono(), expected);
    // The noise shows in the monitor; no event line is made of it.
    EXPECT_TRUE(w().testoMonitor().contains("~~~~~~~\r\n013 "));
    for (const QString& line : eventLines())
        EXPECT_FALSE(line.contains(u'~')) << line.toStdString();

    // Characters after a message's read positions are no reason to drop it.
    const QByteArray longer = startMessage("094000").left(25) + QByteArray(10, '~') + "\r\n";
    EXPECT_EQ(say(longer, 4), "+d\r\n");
    expected.append("Start|09:40.00|-|-|-|-");
    EXPECT_EQ(crono(), expected);
}

// The console's race on the wire with a damaged digit, a NUL for a digit, two times whose CR LF was
// lost (the first of them cut too, or both whole) and noise before a CR: every touch is stored or
// its characters are told in the events log.
TEST_F(MasterLinkTest, EveryDamagedTouchOnTheWireIsStoredOrTold)
{
    openWindow();
    console->read(2000, 4);
    QByteArray nul = timeMessage(2, 1, "003120");
    nul[15] = '\0';
    const QByteArray wire = startMessage("203300") + timeMessage(1, 1, "002859") + "002 00513 0002O896       \r\n" +
                            nul + timeMessage(4, 1, "003010").left(16) + timeMessage(5, 1, "003050").left(25) +
                            timeMessage(6, 1, "003100").left(25) + "%&/()=?^\r\n" + resetMessage();
    // Polls: the start, the touch, the damaged touch, the two whole ones, the reset (with its "+C").
    const QByteArray answers = console->write(wire) ? console->read(3000, 4 * 6 + 4) : QByteArray();
    EXPECT_EQ(answers.count("+d\r\n"), 6);
    EXPECT_EQ(crono(),
              (QStringList{"Start|20:33.00|-|-|-|-", "Tempo|20:33.00|00.28.59|1|1|-", "Tempo|20:33.00|00.30.50|5|1|-",
                           "Tempo|20:33.00|00.31.00|6|1|-", "Reset|20:33.00|-|-|-|-"}));
    EXPECT_EQ(eventLines().filter(QStringLiteral("Dato non leggibile")),
              (QStringList{"Dato non leggibile: 002 00513 0002O896       , chiedere la ritrasmissione",
                           "Dato non leggibile: 002 00513 0000320       , chiedere la ritrasmissione",
                           "Dato non leggibile: 002 01025 000030, chiedere la ritrasmissione"}));
}

TEST_F(MasterLinkTest, AConsoleThatGoesAwayLeavesTheWindowUpAndComesBackAtATick)
{
    openWindow();
    console->read(2000, 4);
    QSignalSpy lost(w().linea(), &SerialLine::linkLost);
    console->write(startMessage("091530").left(10));
    console->closeFar();
    pump(300);
    EXPECT_EQ(lost.count(), 1);
    EXPECT_TRUE(w().isVisible());
    EXPECT_FALSE(w().lampPORT->isGreen());
    EXPECT_FALSE(w().lampRS232OK->isGreen());
    EXPECT_TRUE(dialogs.messages().isEmpty());
    const QString monitor = w().testoMonitor();
    w().Timer1_Timer(); // the device is still gone
    EXPECT_FALSE(w().lampPORT->isGreen());
    EXPECT_EQ(w().testoMonitor(), monitor);
    EXPECT_TRUE(dialogs.messages().isEmpty());

    PseudoTerminal again;
    ASSERT_TRUE(again.linkAs(ts.file("COM1")));
    w().Timer1_Timer();
    EXPECT_TRUE(w().lampPORT->isGreen());
    EXPECT_EQ(again.read(2000, 4), "+d\r\n");
    ASSERT_TRUE(again.write(timeMessage(1, 1, "003000")));
    EXPECT_EQ(again.read(2000, 4), "+d\r\n");
    EXPECT_EQ(crono(), QStringList{"Tempo|00:00.00|00.30.00|1|1|-"});
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(MasterLinkTest, AMissingDeviceShowsTheOpeningBox)
{
    console.reset();
    ASSERT_EQ(::unlink(ts.file("COM1").toLocal8Bit().constData()), 0);
    ASSERT_EQ(::symlink("/nonexistent/tty", ts.file("COM1").toLocal8Bit().constData()), 0);
    openWindow();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].text,
              "Errore nell'apertura porta COM1  - Errore = 1, Destrizione = Porta inesistente");
    EXPECT_EQ(dialogs.messages()[0].title, "Errore di apertura porta");
    EXPECT_TRUE(w().isVisible());
    EXPECT_FALSE(w().lampPORT->isGreen());
    // No retry without a lost link: the operator picks the port.
    w().Timer1_Timer();
    EXPECT_EQ(dialogs.messages().size(), 1);
}
