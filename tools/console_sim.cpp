// Plays a Digitech MASTER timing console for the program's "Connessione Digitech MASTER"
// window, with no console at hand: links <start-up folder>/COM1 to a pseudo-terminal, plays
// races (a start, each lane's touch at every length, a reset), prints what the program sends,
// answers "+R" with the last message and "+F" with the whole race so far. On request it adds
// noise bytes, splits messages in two writes (also between CR and LF) and unplugs the console
// for a few seconds (a new pseudo-terminal, the link re-pointed).
//
//   console_sim [--folder DIR] [--port COM1] [--lanes 6] [--lengths 4] [--races 1]
//               [--interval 800] [--noise] [--split] [--unplug SECONDS]
//
// With --module it plays the PC timing input module instead (port COM7 unless --port names
// another): it answers every poll "abc" with its port A (the lanes' pads), port B (the start
// input) and port C, gives a start two seconds after the set-up, then presses each lane's pad
// for 300 ms at every length (--interval is then the milliseconds of one length).
//
//   console_sim --module [--folder DIR] [--port COM7] [--lanes 6] [--lengths 4] [--interval 3000]

#include "support/PseudoTerminal.h"
#include "timing/MasterProtocol.h"
#include "timing/ModuloPc.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QTime>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

// Turns bytes into a line that can be read: CR and LF by name, other control bytes and bytes from
// 0x7f up as two hex digits in angle brackets (0x1b gives "<1b>"), and the rest as they are.
QString printable(const QByteArray& bytes)
{
    QString out;
    for (char c : bytes) {
        const auto b = uchar(c);
        if (b == '\r')
            out += QStringLiteral("<CR>");
        else if (b == '\n')
            out += QStringLiteral("<LF>");
        else if (b < 0x20 || b >= 0x7f)
            out += QStringLiteral("<%1>").arg(b, 2, 16, QChar(u'0'));
        else
            out += QLatin1Char(c);
    }
    return out;
}

// Plays the console on a pseudo-terminal. A timer sends the current race's messages one at a time,
// while a socket notifier reads the program's commands as they come. Unplugging swaps in a new
// pseudo-terminal midway through the first race.
class Console : public QObject
{
public:
    struct Options
    {
        QString link;
        int lanes = 6;
        int lengths = 4;
        int races = 1;
        int interval = 800;
        bool noise = false;
        bool split = false;
        int unplugSeconds = 0;
    };

    // Plugs in first, then starts the timer; each timeout sends one message through step().
    explicit Console(const Options& o) : m_o(o)
    {
        plug();
        m_play.setInterval(m_o.interval);
        connect(&m_play, &QTimer::timeout, this, [this] { step(); });
        m_play.start();
    }

private:
    // Makes a pseudo-terminal, links it under the port name and watches its master side for bytes.
    // On failure it reports the error, asks the application to end with status 1, and leaves m_in
    // unset.
    void plug()
    {
        m_pty = std::make_unique<PseudoTerminal>();
        if (!m_pty->isValid() || !m_pty->linkAs(m_o.link)) {
            std::fprintf(stderr, "cannot make the pseudo-terminal or the link %s\n", qPrintable(m_o.link));
            QCoreApplication::exit(1);
            return;
        }
        std::printf("console on %s, linked as %s\n", qPrintable(m_pty->slavePath()), qPrintable(m_o.link));
        std::fflush(stdout);
        m_in = std::make_unique<QSocketNotifier>(m_pty->masterFd(), QSocketNotifier::Read);
        connect(m_in.get(), &QSocketNotifier::activated, this, [this] { receive(); });
    }

    void unplug()
    {
        std::printf("-- unplugged for %d s\n", m_o.unplugSeconds);
        std::fflush(stdout);
        // The notifier is dropped before the pseudo-terminal whose descriptor it watches.
        m_in.reset();
        m_pty.reset();
        m_play.stop();
        // After the pause, plug() makes a new pseudo-terminal and points the link at it, and
        // playing resumes at the next message.
        QTimer::singleShot(m_o.unplugSeconds * 1000, this, [this] {
            plug();
            std::printf("-- plugged back\n");
            m_play.start();
        });
    }

    // The race's messages, made when it starts.
    void newRace()
    {
        // m_next goes back to the start message. The messages then follow length by length, with
        // each lane in turn within a length.
        m_race.clear();
        m_next = 0;
        m_race.append(MasterProtocol::startMessage(QTime::currentTime().toString(QStringLiteral("HHmmss"))));
        auto* rnd = QRandomGenerator::global();
        // One clock per lane in hundredths of a second; index 0 is unused.
        QVector<int> clock(m_o.lanes + 1, 0);
        for (int length = 1; length <= m_o.lengths; ++length)
            for (int lane = 1; lane <= m_o.lanes; ++lane) {
                // Each length adds between 2800 and 3299 hundredths to the lane's clock.
                clock[lane] += 2800 + int(rnd->bounded(500));
                const int h = clock[lane];
                // The hundredths split into minutes (kept below 100), seconds and hundredths, two
                // digits each: 6123 gives "010123".
                const QString t = QStringLiteral("%1%2%3")
                                      .arg(h / 6000 % 100, 2, 10, QChar(u'0'))
                                      .arg(h / 100 % 60, 2, 10, QChar(u'0'))
                                      .arg(h % 100, 2, 10, QChar(u'0'));
                m_race.append(MasterProtocol::timeMessage(lane, length, t, length % 2 ? "001" : "002"));
            }
        m_race.append(MasterProtocol::resetMessage());
    }

    void step()
    {
        // Nothing is sent while unplugged.
        if (!m_pty)
            return;
        // At the end of a race, a new race is made unless the set count has been played. The first
        // call lands here too, because m_race starts empty.
        if (m_next >= m_race.size()) {
            if (m_racesPlayed == m_o.races) {
                std::printf("-- all races played; still answering (Ctrl+C ends)\n");
                std::fflush(stdout);
                m_play.stop();
                return;
            }
            ++m_racesPlayed;
            newRace();
        }
        send(m_race[m_next++]);
        // Unplugs once, only in the first race, right after half the race's messages: with 6 lanes
        // and 4 lengths that is 26 messages, so after the 13th.
        if (m_o.unplugSeconds > 0 && !m_unplugged && m_next == m_race.size() / 2) {
            m_unplugged = true;
            unplug();
        }
    }

    void send(const QByteArray& message)
    {
        // The clean message is kept, so "+R" repeats it without the noise.
        m_last = message;
        std::printf("MASTER -> %s\n", qPrintable(printable(message)));
        std::fflush(stdout);
        QByteArray bytes = message;
        auto* rnd = QRandomGenerator::global();
        // Half the time one control or high byte goes at a random spot before the last byte.
        // Otherwise, one time in three, the printable noise is added.
        if (m_o.noise && rnd->bounded(2) == 0) {
            const char noise[] = {'\x00', '\x07', '\x1b', '\xff', '\x80'};
            bytes.insert(int(rnd->bounded(bytes.size())), noise[rnd->bounded(5)]);
        } else if (m_o.noise && rnd->bounded(3) == 0) {
            // Printable noise glued in front of a message.
            bytes.prepend("~~~");
        }
        if (m_o.split && rnd->bounded(2) == 0) {
            // Half the time right between CR and LF.
            const int at = rnd->bounded(2) ? int(bytes.lastIndexOf('\n')) : 1 + int(rnd->bounded(bytes.size() - 1));
            write(bytes.left(at));
            const QByteArray rest = bytes.mid(at);
            // The second part goes 30 ms later; write() drops it if the console has been unplugged
            // in the meantime.
            QTimer::singleShot(30, this, [this, rest] { write(rest); });
            return;
        }
        write(bytes);
    }

    void write(const QByteArray& bytes)
    {
        if (m_pty)
            m_pty->write(bytes);
    }

    void receive()
    {
        char buf[512];
        // Reads what the program wrote, up to 512 bytes at a time.
        const ssize_t n = ::read(m_pty->masterFd(), buf, sizeof buf);
        if (n <= 0) {
            if (n < 0 && errno == EAGAIN)
                return;
            return;
        }
        // Bytes stay in m_rx across reads, so a command split over two reads is still found once
        // its CR LF arrives.
        m_rx.append(buf, n);
        qsizetype end;
        while ((end = m_rx.indexOf("\r\n")) >= 0) {
            const QByteArray command = m_rx.left(end);
            m_rx.remove(0, end + 2);
            std::printf("PC     -> %s\n", qPrintable(printable(command + "\r\n")));
            std::fflush(stdout);
            // Replies go through send(), so they too may get noise or be split. "+F" sends again
            // every message of the current race sent so far.
            if (command == "+R" && !m_last.isEmpty()) {
                send(m_last);
            } else if (command == "+F") {
                for (int i = 0; i < m_next; ++i)
                    send(m_race[i]);
            }
        }
    }

    Options m_o;
    std::unique_ptr<PseudoTerminal> m_pty;
    std::unique_ptr<QSocketNotifier> m_in;
    QTimer m_play;
    QVector<QByteArray> m_race;
    // Index of the next message of m_race to send.
    int m_next = 0;
    int m_racesPlayed = 0;
    // Set at the one unplug, so later halfway points don't unplug again.
    bool m_unplugged = false;
    QByteArray m_last;
    QByteArray m_rx;
};

// Plays the input module. It sends nothing by itself: each poll is answered with the port values
// for the time elapsed since the set-up, and a set-up lays out a race when none is running.
class InputModule : public QObject
{
public:
    struct Options
    {
        QString link;
        int lanes = 6;
        int lengths = 4;
        int lengthMs = 3000;
    };

    explicit InputModule(const Options& o) : m_o(o)
    {
        m_pty = std::make_unique<PseudoTerminal>();
        if (!m_pty->isValid() || !m_pty->linkAs(m_o.link)) {
            std::fprintf(stderr, "cannot make the pseudo-terminal or the link %s\n", qPrintable(m_o.link));
            QCoreApplication::exit(1);
            return;
        }
        std::printf("input module on %s, linked as %s\n", qPrintable(m_pty->slavePath()), qPrintable(m_o.link));
        std::fflush(stdout);
        m_in = std::make_unique<QSocketNotifier>(m_pty->masterFd(), QSocketNotifier::Read);
        connect(m_in.get(), &QSocketNotifier::activated, this, [this] { receive(); });
    }

private:
    // The start comes this many ms after the set-up, and each pad stays pressed kPress ms.
    static constexpr int kStartDelay = 2000;
    static constexpr int kPress = 300;

    // A race is laid out when the set-up arrives: each lane's touch at each length.
    void newRace()
    {
        // One list of touch times per lane, in ms from the set-up; index 0 is unused.
        m_touches = QVector<QVector<qint64>>(m_o.lanes + 1);
        m_end = 0;
        auto* rnd = QRandomGenerator::global();
        for (int lane = 1; lane <= m_o.lanes; ++lane) {
            qint64 at = kStartDelay;
            for (int length = 1; length <= m_o.lengths; ++length) {
                // Each length lasts lengthMs plus up to a fifth more: with 3000 that is 3000 to
                // 3600 ms.
                at += m_o.lengthMs + int(rnd->bounded(m_o.lengthMs / 5 + 1));
                m_touches[lane].append(at);
                // The race is over one second after the last pad is let go.
                m_end = qMax(m_end, at + kPress + 1000);
            }
        }
        m_race.start();
        m_racing = true;
        // The last printed values go back to the idle ports, so only changes from idle are
        // printed.
        m_lastA = 0xFF;
        m_lastB = ModuloPc::kPortaBRiposo;
        std::printf("-- race laid out: the start in %d ms\n", kStartDelay);
        std::fflush(stdout);
    }

    void ports(quint8& a, quint8& b)
    {
        a = ModuloPc::kPortaALibera;
        b = ModuloPc::kPortaBRiposo;
        if (!m_racing)
            return;
        const qint64 t = m_race.elapsed();
        if (t > m_end) {
            // Over: the next set-up (the program reconnecting, or opened again) lays out another.
            m_racing = false;
            std::printf("-- race over\n");
            std::fflush(stdout);
            return;
        }
        // The start input is held for one second from kStartDelay.
        if (t >= kStartDelay && t < kStartDelay + 1000)
            b = 0x81;
        // Port A has one bit per lane, cleared while that lane's pad is pressed, so lanes above 8
        // are skipped. Lane 3 pressed turns 0xFF into 0xFB.
        for (int lane = 1; lane <= m_o.lanes && lane <= 8; ++lane)
            for (qint64 at : m_touches[lane])
                if (t >= at && t < at + kPress)
                    a &= quint8(~(1u << (lane - 1)));
    }

    void receive()
    {
        char buf[512];
        const ssize_t n = ::read(m_pty->masterFd(), buf, sizeof buf);
        if (n <= 0)
            return;
        m_rx.append(buf, n);
        // The set-up: "!A" + 255 ... "C" + 0; anything else than polls is shown as it comes.
        const QByteArray setUp = [] {
            QByteArray all;
            for (const QByteArray& w : ModuloPc::impostazione())
                all += w;
            return all;
        }();
        for (;;) {
            if (m_rx.startsWith(ModuloPc::interrogazione())) {
                // The poll is three bytes; the reply is port A, port B and a zero byte.
                m_rx.remove(0, 3);
                quint8 a, b;
                ports(a, b);
                const char reply[3] = {char(a), char(b), '\0'};
                m_pty->write(QByteArray(reply, 3));
                if (a != m_lastA || b != m_lastB) {
                    std::printf("module -> %02x %02x 00 at %lld ms\n", a, b, qlonglong(m_race.elapsed()));
                    std::fflush(stdout);
                    m_lastA = a;
                    m_lastB = b;
                }
                // A count line every 100 polls shows that polling goes on even when nothing
                // changes.
                if (++m_polls % 100 == 0) {
                    std::printf("-- %d polls answered\n", m_polls);
                    std::fflush(stdout);
                }
            } else if (m_rx.startsWith(setUp)) {
                m_rx.remove(0, setUp.size());
                std::printf("PC     -> set-up %s\n", setUp.toHex(' ').constData());
                std::fflush(stdout);
                // A set-up during a race doesn't restart it.
                if (!m_racing)
                    newRace();
            } else if (m_rx.size() >= setUp.size() || (!setUp.startsWith(m_rx) && !QByteArray("abc").startsWith(m_rx))) {
                std::printf("PC     -> %s\n", qPrintable(printable(m_rx.left(1))));
                std::fflush(stdout);
                m_rx.remove(0, 1);
            } else {
                return;
            }
            if (m_rx.isEmpty())
                return;
        }
    }

    Options m_o;
    std::unique_ptr<PseudoTerminal> m_pty;
    std::unique_ptr<QSocketNotifier> m_in;
    QByteArray m_rx;
    // Time since the set-up; the ports and the printed times are read from it.
    QElapsedTimer m_race;
    bool m_racing = false;
    qint64 m_end = 0;
    QVector<QVector<qint64>> m_touches;
    int m_polls = 0;
    quint8 m_lastA = 0xFF, m_lastB = 0x80;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Plays a Digitech MASTER console on a pseudo-terminal."));
    p.addHelpOption();
    const QCommandLineOption folder(QStringLiteral("folder"), QStringLiteral("Start-up folder of the program."),
                                    QStringLiteral("dir"), QDir::currentPath());
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port name the link takes."),
                                  QStringLiteral("name"), QStringLiteral("COM1"));
    const QCommandLineOption lanes(QStringLiteral("lanes"), QStringLiteral("Lanes of the race."), QStringLiteral("n"),
                                   QStringLiteral("6"));
    const QCommandLineOption lengths(QStringLiteral("lengths"), QStringLiteral("Lengths of the race."),
                                     QStringLiteral("n"), QStringLiteral("4"));
    const QCommandLineOption races(QStringLiteral("races"), QStringLiteral("Races to play."), QStringLiteral("n"),
                                   QStringLiteral("1"));
    const QCommandLineOption interval(QStringLiteral("interval"), QStringLiteral("Milliseconds between messages."),
                                      QStringLiteral("ms"), QStringLiteral("800"));
    const QCommandLineOption noise(QStringLiteral("noise"), QStringLiteral("Add noise bytes to some messages."));
    const QCommandLineOption split(QStringLiteral("split"), QStringLiteral("Send some messages in two writes."));
    const QCommandLineOption unplug(QStringLiteral("unplug"),
                                    QStringLiteral("Unplug for this many seconds halfway through the first race."),
                                    QStringLiteral("seconds"), QStringLiteral("0"));
    const QCommandLineOption module(QStringLiteral("module"), QStringLiteral("Play the PC timing input module."));
    p.addOptions({folder, port, lanes, lengths, races, interval, noise, split, unplug, module});
    p.process(app);

    if (p.isSet(module)) {
        InputModule::Options m;
        // The port option's own default is COM1, so the module's COM7 is used only when --port is
        // not given.
        m.link = QDir(p.value(folder)).filePath(p.isSet(port) ? p.value(port) : QStringLiteral("COM7"));
        // Lanes 1 to 8, lengths 1 to 40. A length lasts at least 500 ms, and 3000 ms when
        // --interval is absent, since its default of 800 is meant for the console.
        m.lanes = qBound(1, p.value(lanes).toInt(), 8);
        m.lengths = qBound(1, p.value(lengths).toInt(), 40);
        m.lengthMs = p.isSet(interval) ? qMax(500, p.value(interval).toInt()) : 3000;
        // The module lives on main's stack for as long as the event loop runs.
        InputModule input(m);
        return app.exec();
    }

    Console::Options o;
    o.link = QDir(p.value(folder)).filePath(p.value(port));
    // Lanes 1 to 10, lengths 1 to 60, at least one race, at least 10 ms between messages; an
    // unplug of 0 seconds means no unplug.
    o.lanes = qBound(1, p.value(lanes).toInt(), 10);
    o.lengths = qBound(1, p.value(lengths).toInt(), 60);
    o.races = qMax(1, p.value(races).toInt());
    o.interval = qMax(10, p.value(interval).toInt());
    o.noise = p.isSet(noise);
    o.split = p.isSet(split);
    o.unplugSeconds = qMax(0, p.value(unplug).toInt());
    Console console(o);
    return app.exec();
}
