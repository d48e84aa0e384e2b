/*
 * Tests for a lane-timing window and the pure protocol helpers of ModuloPc it uses. The helpers
 * are checked first: the set-up writes, the "abc" poll, three-byte reply decoding, per-lane bits
 * and clock text. PcTimingWindowTest then drives frmRilevazioneTempi by hand. It injects a fake
 * millisecond clock, a fixed wall time and a factory for a FakeModule line, and each tick advances
 * the clock by 100 ms, queues a reply and calls Timer1_Timer directly. PcTimingLinkTest instead
 * links a pseudo-terminal as COM7, with a thread that plays the module, so the real serial path is
 * exercised with live timing.
 */
#include "FakeModule.h"
#include "TimingFixture.h"

#include "platform/Database.h"
#include "platform/ReadCheck.h"
#include "platform/SerialLine.h"
#include "shell/Globals.h"
#include "shell/deOrvex.h"
#include "support/FakeSerialLine.h"
#include "support/HeldMeet.h"
#include "support/PseudoTerminal.h"
#include "support/ScriptedDialogs.h"
#include "timing/ModuloPc.h"
#include "timing/frmRilevazioneTempi.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace {

// Concatenates the writes in order; an empty vector yields an empty array.
QByteArray joined(const QVector<QByteArray>& parts)
{
    QByteArray all;
    for (const QByteArray& p : parts)
        all += p;
    return all;
}

// Everything one successful open sends, the same fifteen bytes that the first test expects from
// impostazione, so tests can compare a line's whole output after a (re)connection against it.
const QByteArray kSetUp = QByteArray::fromHex("2141ff 214280 214300 4100 4200 4300");

} // namespace

// Besides the joined bytes, the split into six writes is checked: the fourth write is two bytes on
// its own.
TEST(PcModuleProtocol, SetUpIsSixWritesOfFifteenBytes)
{
    const QVector<QByteArray> w = ModuloPc::impostazione();
    ASSERT_EQ(w.size(), 6);
    EXPECT_EQ(joined(w).toHex(' '), "21 41 ff 21 42 80 21 43 00 41 00 42 00 43 00");
    EXPECT_EQ(w[3].toHex(' '), "41 00");
    EXPECT_EQ(ModuloPc::interrogazione(), QByteArray("abc"));
}

// decodifica yields portaA from the first byte and portaB from the second, and nothing unless the
// reply is exactly three bytes: empty, two- and four-byte replies all fail.
TEST(PcModuleProtocol, RepliesDecodeOnlyWhenExactlyThreeBytes)
{
    struct Case
    {
        const char* hex;
        bool ok;
        int portaA, portaB;
    };
    const Case cases[] = {
        {"ff8000", true, 0xFF, 0x80}, {"7f8100", true, 0x7F, 0x81}, {"00ffff", true, 0x00, 0xFF}, {"", false, 0, 0},
        {"ff80", false, 0, 0},        {"ff800000", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        const auto r = ModuloPc::decodifica(QByteArray::fromHex(c.hex));
        ASSERT_EQ(r.has_value(), c.ok);
        if (c.ok) {
            EXPECT_EQ(r->portaA, c.portaA);
            EXPECT_EQ(r->portaB, c.portaB);
        }
    }
    // Of the portaB values tried, only 0x80 reads as no start; 0x81 and 0x00 both read as a start.
    EXPECT_FALSE(ModuloPc::partenza(0x80));
    EXPECT_TRUE(ModuloPc::partenza(0x81));
    EXPECT_TRUE(ModuloPc::partenza(0x00));
}

// Lane i is bit i-1 of portaA, and a set bit reads as 1. For example, 0x7F clears only bit 7 and
// so gives "11111110" (lane 8 pressed), while 0xFE clears bit 0 and gives lane 1 pressed.
TEST(PcModuleProtocol, PortABitOfEachLaneIsItsPadOneFree)
{
    struct Case
    {
        int portaA;
        const char* lanes; // lanes 1 to 8
    };
    const Case cases[] = {
        {0xFF, "11111111"}, {0x7F, "11111110"}, {0xFE, "01111111"}, {0x00, "00000000"}, {0xA5, "10100101"}};
    for (const Case& c : cases) {
        QString got;
        for (int i = 1; i <= 8; ++i)
            got += QString::number(ModuloPc::statoCorsia(quint8(c.portaA), i));
        EXPECT_EQ(got, QString::fromLatin1(c.lanes)) << c.portaA;
    }
}

// Tenths become minutes.seconds.hundredths. For example, 1254 tenths is 125.4 s, or 2 min 5.4 s,
// which prints as "02.05.40". Minutes do not wrap at 60: 36000 gives "60.00.00". Each number in
// the status texts is preceded by a space.
TEST(PcModuleProtocol, ClockTextIsMinutesSecondsAndTenthsAsHundredths)
{
    const std::pair<qint64, const char*> cases[] = {{0, "00.00.00"},    {21, "00.02.10"},  {1254, "02.05.40"},
                                                    {753, "01.15.30"},  {599, "00.59.90"}, {600, "01.00.00"},
                                                    {36000, "60.00.00"}};
    for (auto [tenths, text] : cases)
        EXPECT_EQ(ModuloPc::testoTempo(tenths), QString::fromLatin1(text)) << tenths;
    EXPECT_EQ(ModuloPc::testoConnesso(1, 0), QStringLiteral("Connesso ( 1- 0)"));
    EXPECT_EQ(ModuloPc::testoConnesso(12, 345), QStringLiteral("Connesso ( 12- 345)"));
    EXPECT_EQ(ModuloPc::testoTimeOut(2), QStringLiteral(" 2 Time Out"));
}

namespace {

// Fake monotonic clock in milliseconds, kept at namespace scope so the capture-less lambdas passed
// to the window's hooks can read and advance it.
qint64 adessoMs = 0;

class PcTimingWindowTest : public TimingTest
{
protected:
    // The clock starts at 1,000,000 ms, and the wall time is fixed, so the start times and saved
    // rows are predictable.
    void SetUp() override
    {
        TimingTest::SetUp();
        openMeet();
        adessoMs = 1000000;
        frmRilevazioneTempi::setOrologio([] { return adessoMs; });
        frmRilevazioneTempi::setOra([] { return QDateTime(QDate(2026, 12, 14), QTime(10, 11, 12)); });
        // failWith is copied from failAtLoad so a test can make the opening in Form_Load fail by
        // setting failAtLoad before load(); fake keeps a non-owning pointer to the line the
        // factory made last.
        frmRilevazioneTempi::setLineFactory([this] {
            auto f = std::make_unique<FakeModule>();
            f->failWith = failAtLoad;
            fake = f.get();
            return f;
        });
    }
    void TearDown() override
    {
        // The window is deleted first, while its hooks are still installed. The QPointer is null
        // if the window is already gone, and deleting null does nothing.
        delete win.data();
        Connection::setLockSleep(nullptr);
        frmRilevazioneTempi::setLineFactory(nullptr);
        frmRilevazioneTempi::setOrologio(nullptr);
        frmRilevazioneTempi::setOra(nullptr);
        TimingTest::TearDown();
    }
    // Builds the window and runs Form_Load directly, which the tests expect to open port 7, send
    // the set-up and start Timer1.
    frmRilevazioneTempi& load()
    {
        win = new frmRilevazioneTempi();
        win->Form_Load();
        return *win;
    }
    // One tick, a tenth of a second after the last.
    void tick(int portaA = 0xFF, int portaB = 0x80)
    {
        adessoMs += 100;
        fake->risposta = QByteArray(1, char(portaA)) + char(portaB) + '\0';
        win->Timer1_Timer();
    }
    // Texts of the enabled buttons in this fixed order, so expectations must list them in the same
    // order.
    QStringList enabled() const
    {
        QStringList out;
        for (QPushButton* b :
             {win->cmdStart, win->cmdStop, win->cmdSalva, win->cmdAnnulla, win->cmdReset, win->cmdTest, win->cmdEsci})
            if (b->isEnabled())
                out << b->text();
        return out;
    }
    // lblVasca is indexed from 1, so lanes 1 to 8 are read here even when fewer are shown.
    QStringList counts() const
    {
        QStringList out;
        for (int i = 1; i <= 8; ++i)
            out << win->lblVasca[i]->text();
        return out;
    }

    int failAtLoad = 0;
    FakeModule* fake = nullptr;
    QPointer<frmRilevazioneTempi> win;
    // Records each message box the window raises and supplies the answer set with answer().
    ScriptedDialogs dialogs;
};

} // namespace

TEST_F(PcTimingWindowTest, LoadConnectsPortSevenSendsTheSetUpAndPolls)
{
    frmRilevazioneTempi& w = load();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Rilevamento tempi"));
    // The line is opened as "port|settings": port 7 at 9600 baud, no parity, 8 data bits, 1 stop
    // bit.
    EXPECT_EQ(fake->opens, QStringList{QStringLiteral("7|9600,n,8,1")}) << fake->opens.join(',').toStdString();
    EXPECT_EQ(fake->scritture.size(), 6);
    EXPECT_EQ(fake->written, kSetUp);
    EXPECT_EQ(w.StatusLabel->text(), QStringLiteral("Connesso ( 1- 0)"));
    EXPECT_FALSE(w.Connect->isEnabled());
    EXPECT_FALSE(w.portNumber->isEnabled());
    EXPECT_EQ(w.portNumber->count(), 30);
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_EQ(w.Timer1->interval(), 100);
    EXPECT_EQ(enabled(), (QStringList{"Reset", "Test", "Esci"}));
    EXPECT_EQ(counts(), QStringList(8, QStringLiteral("0")));
    // Six lanes: lanes 7 and 8 hidden.
    EXPECT_TRUE(w.cmdCorsia[7]->isHidden());
    EXPECT_TRUE(w.txtPin[8]->isHidden());
    EXPECT_FALSE(w.lblVasca[6]->isHidden());

    // Cleared so that only the polls of the next two ticks are counted: one "abc" per tick, with
    // each reply read completely.
    fake->written.clear();
    tick();
    tick();
    EXPECT_EQ(fake->written, QByteArray("abcabc"));
    EXPECT_EQ(fake->bytesAvailable(), 0);
    EXPECT_EQ(w.StatusLabel->text(), QStringLiteral("Connesso ( 1- 0)"));
    EXPECT_TRUE(w.txtTempo->text().isEmpty());
}

// The window's timer and the polls run inside a wait for a file keep one schedule of a poll a
// tenth: the wait polls at every tenth of the window's clock, and the timer's tick that fell due
// meanwhile, fired as soon as the wait returns, sends no poll of its own right after the wait's
// last; the timer's next tick, a tenth after that poll, does.
TEST_F(PcTimingWindowTest, TheTimersTickAndTheWaitsPollsKeepOneScheduleOfAPollATenth)
{
    // setLockSleep makes the database's busy wait advance the fake clock instead of sleeping.
    // Holding the meet's data source therefore makes the scalar wait the whole kWait of 2000 ms
    // and return null, and the wait sends its polls along the way.
    constexpr int kWait = 2000;
    frmRilevazioneTempi& w = load();
    QList<qint64> polls;
    fake->allaSonda = [&] { polls.append(adessoMs); };
    Connection::setLockSleep([](int ms) { adessoMs += ms; });
    // Emits Timer1's timeout directly, so the window's slot runs at once on the fake clock, as a
    // real tick would.
    auto timerFires = [&] { QMetaObject::invokeMethod(w.Timer1, "timeout", Qt::DirectConnection); };
    Connection& meet = deOrvex::Manifestazione();
    const qint64 from = adessoMs;
    {
        HeldMeet held(meet.dataSource());
        ASSERT_TRUE(held.isHeld());
        meet.setBusyTimeout(kWait);
        ReadCheck::newAction();
        EXPECT_TRUE(meet.scalar(QStringLiteral("SELECT count(*) FROM Crono")).isNull());
    }
    ReadCheck::newAction();
    ASSERT_EQ(adessoMs - from, kWait);
    timerFires(); // due during the wait
    adessoMs += 50;
    timerFires(); // a coarse timer's early tick
    adessoMs = from + kWait + 100;
    timerFires();
    adessoMs += 100;
    timerFires();

    QList<qint64> due;
    // Expected polls run from 100 through 2200 ms after from. That is twenty inside the wait, the
    // last at 2000, then none at 2000 or 2050 from the late and early ticks, then one each at 2100
    // and 2200.
    for (qint64 t = from + 100; t <= from + kWait + 200; t += 100)
        due.append(t);
    EXPECT_EQ(polls, due) << "a poll at every tenth, never two within one";
    EXPECT_TRUE(w.Timer1->isActive());
}

TEST_F(PcTimingWindowTest, StartInputStartsTheClockAndAHeldPadCountsEveryTwoSeconds)
{
    // Six lanes, so lane 8 is hidden, yet its pad is still read and counted below.
    numeroCorsie = 6;
    frmRilevazioneTempi& w = load();
    tick(0xFF, 0x81); // the start
    EXPECT_EQ(w.txtStart->text(), QStringLiteral("10:11:12"));
    EXPECT_EQ(w.txtTempo->text(), QStringLiteral("00.00.00"));
    EXPECT_EQ(enabled(), QStringList{"Stop"});
    // Lane 8 (hidden with six lanes) held from 1.5 s to 5.0 s; lane 1 pressed at 2.0 s only.
    for (int t = 1; t <= 60; ++t) {
        int a = 0xFF;
        if (t >= 15 && t <= 50)
            a &= 0x7F;
        if (t == 20)
            a &= 0xFE;
        tick(a, 0x81); // a start input still on starts nothing more
        if (t == 30) {
            // A pressed pad shows red while held and returns to white once released.
            EXPECT_EQ(w.txtPin[8]->styleSheet(), QStringLiteral("background-color: #ff0000;"));
            EXPECT_EQ(w.txtTempo->text(), QStringLiteral("00.03.00"));
        }
    }
    EXPECT_EQ(w.txtTempo->text(), QStringLiteral("00.06.00"));
    EXPECT_EQ(w.txtStart->text(), QStringLiteral("10:11:12"));
    EXPECT_EQ(w.txtPin[8]->text(), QStringLiteral("00.04.20"));
    EXPECT_EQ(w.txtPin[8]->styleSheet(), QStringLiteral("background-color: #ffffff;"));
    EXPECT_TRUE(w.txtPin[1]->text().isEmpty());
    EXPECT_EQ(counts(), (QStringList{"0", "0", "0", "0", "0", "0", "0", "2"}));

    // After Stop the clock and counts freeze: a pressed pad on the next tick changes neither.
    w.cmdStop->click();
    EXPECT_EQ(enabled(), (QStringList{"Stop", "Salva", "Annulla"}));
    tick(0xFF & 0x7F);
    EXPECT_EQ(w.txtTempo->text(), QStringLiteral("00.06.00"));
    EXPECT_EQ(counts().last(), QStringLiteral("2"));

    // The second Salva adds no rows: the crono table holds the one start row and the two counts.
    w.cmdSalva->click();
    w.cmdSalva->click();
    const QStringList expected{"Start|2026-12-14 10:11:12|-|-|-|-", "Tempo|2026-12-14 10:11:12|00.02.10|8|1|-",
                               "Tempo|2026-12-14 10:11:12|00.04.20|8|2|-"};
    EXPECT_EQ(crono(), expected);
    EXPECT_EQ(enabled(), (QStringList{"Stop", "Salva", "Reset"}));
    EXPECT_TRUE(dialogs.records().isEmpty());
}

TEST_F(PcTimingWindowTest, AStartInputLeftOnStartsOnlyAfterReset)
{
    frmRilevazioneTempi& w = load();
    // A portaB of 0x00 starts the race just as 0x81 does.
    tick(0xFF, 0x00);
    w.cmdStop->click();
    const QString tempo = w.txtTempo->text();
    adessoMs += 5000;
    // Five seconds later the start input is still on, but while stopped it neither moves the time
    // nor restarts.
    tick(0xFF, 0x00);
    EXPECT_EQ(w.txtTempo->text(), tempo);
    EXPECT_EQ(enabled(), (QStringList{"Stop", "Salva", "Annulla"}));
    // Answering No leaves the stopped race as it was; the confirmation defaults to its second
    // button.
    dialogs.answer(Dialogs::Answer::No);
    w.cmdAnnulla->click();
    ASSERT_EQ(dialogs.records().size(), 1);
    EXPECT_EQ(dialogs.records()[0].message.text, QStringLiteral("Confermi annullamento tempi senza salvare?"));
    EXPECT_EQ(dialogs.records()[0].message.buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(dialogs.records()[0].message.defaultButton, 2);
    EXPECT_EQ(w.txtTempo->text(), tempo);
    dialogs.answer(Dialogs::Answer::Yes);
    w.cmdAnnulla->click();
    EXPECT_TRUE(w.txtTempo->text().isEmpty());
    EXPECT_TRUE(w.txtStart->text().isEmpty());
    EXPECT_EQ(enabled(), (QStringList{"Reset", "Test", "Esci"}));
    // After the cancel the same input starts a fresh race, and nothing was ever saved.
    tick(0xFF, 0x00);
    EXPECT_EQ(w.txtTempo->text(), QStringLiteral("00.00.00"));
    EXPECT_TRUE(w.cmdStop->isEnabled());
    EXPECT_TRUE(crono().isEmpty());
}

TEST_F(PcTimingWindowTest, TwoMissesInOneTickReconnectAndSendTheSetUpAgain)
{
    frmRilevazioneTempi& w = load();
    // With no reply, one tick sends its poll, then reopens the line and sends the whole set-up
    // again. The status counts reflect this: the first number follows fake->opens and the second
    // the misses.
    fake->risponde = false;
    fake->written.clear();
    tick();
    EXPECT_EQ(fake->written, QByteArray("abc") + kSetUp);
    EXPECT_EQ(fake->opens.size(), 2);
    EXPECT_EQ(w.StatusLabel->text(), QStringLiteral("Connesso ( 2- 2)"));

    // A reply too long is a miss as well; the bytes are never read as a reply.
    fake->risponde = true;
    // Four bytes fail decodifica as in the table above, so this tick is handled as a miss too,
    // moving the status from ( 2- 2) to ( 3- 4).
    fake->risposta = QByteArray::fromHex("ff800000");
    adessoMs += 100;
    w.Timer1_Timer();
    EXPECT_EQ(w.StatusLabel->text(), QStringLiteral("Connesso ( 3- 4)"));

    // A reply that comes in by the second test: one time-out, no reconnection, the reply read.
    int waits = 0;
    fake->risponde = false;
    // inAttesa runs at each wait for a reply. Feeding lane 1 pressed on the second wait means the
    // tick logs one time-out but then reads the reply, and the line is not reopened.
    fake->inAttesa = [&] {
        if (++waits == 2)
            fake->feed(QByteArray::fromHex("fe8000"));
    };
    tick();
    EXPECT_EQ(w.StatusLabel->text(), QStringLiteral(" 5 Time Out"));
    EXPECT_EQ(w.StatusLabel->styleSheet(), QStringLiteral("background-color: #ffff00;"));
    EXPECT_EQ(fake->opens.size(), 3);
    EXPECT_EQ(w.txtPin[1]->styleSheet(), QStringLiteral("background-color: #ff0000;"));
    EXPECT_EQ(fake->bytesAvailable(), 0);
    fake->inAttesa = nullptr;
    fake->risponde = true;
    tick();
    // A good reply does not put back the connected text; only the pad colour follows the new
    // reply.
    EXPECT_EQ(w.StatusLabel->text(), QStringLiteral(" 5 Time Out"));
    EXPECT_EQ(w.txtPin[1]->styleSheet(), QStringLiteral("background-color: #ffffff;"));
}

TEST_F(PcTimingWindowTest, EachMissShowsOnYellowAndAFailedReconnectionIsTriedAgainAtEachTick)
{
    frmRilevazioneTempi& w = load();
    QStringList shown;
    // Snapshots the status at each wait for a reply and at each open. The sequence shows green
    // before the first miss, yellow on each of the two time-outs, then red once the reopening
    // fails.
    auto watch = [&] { shown << w.StatusLabel->text() + u'|' + w.StatusLabel->styleSheet(); };
    fake->inAttesa = watch;
    fake->alAprire = watch;
    fake->risponde = false;
    fake->failWith = 2; // the reconnection fails
    tick();
    EXPECT_EQ(w.StatusLabel->text(), QStringLiteral("porta non attiva"));
    EXPECT_EQ(w.StatusLabel->styleSheet(), QStringLiteral("background-color: #ff0000;"));
    EXPECT_EQ(w.contaTimeOutValore(), 2);
    EXPECT_EQ(shown, (QStringList{"Connesso ( 1- 0)|background-color: #00ff00;",
                                  " 1 Time Out|background-color: #ffff00;", " 2 Time Out|background-color: #ffff00;"}));
    fake->inAttesa = nullptr;
    fake->alAprire = nullptr;
    // Each later tick tries the port again, and the race is polled once it opens.
    fake->written.clear();
    // While the port stays closed, each tick only tries to reopen it and writes nothing.
    tick();
    EXPECT_EQ(w.StatusLabel->text(), QStringLiteral("porta non attiva"));
    EXPECT_TRUE(fake->written.isEmpty());
    fake->failWith = 0;
    fake->risponde = true;
    // The tick that reopens the port sends the set-up but no poll; polling resumes on the
    // following tick.
    tick();
    EXPECT_EQ(w.StatusLabel->text(), QStringLiteral("Connesso ( 2- 2)"));
    EXPECT_EQ(w.StatusLabel->styleSheet(), QStringLiteral("background-color: #00ff00;"));
    EXPECT_EQ(fake->written, kSetUp);
    tick();
    EXPECT_EQ(fake->written, kSetUp + "abc");
}

TEST_F(PcTimingWindowTest, APortThatCannotOpenLeavesConnectionUsable)
{
    // The first open fails, so the window keeps the port choice and Connect enabled and leaves
    // Timer1 stopped.
    failAtLoad = 2;
    frmRilevazioneTempi& w = load();
    EXPECT_EQ(w.StatusLabel->text(), QStringLiteral("porta non attiva"));
    EXPECT_TRUE(w.Connect->isEnabled());
    EXPECT_TRUE(w.portNumber->isEnabled());
    EXPECT_FALSE(w.Timer1->isActive());
    // Even called directly, the timer handler writes nothing while no port is open.
    w.Timer1_Timer();
    EXPECT_TRUE(fake->written.isEmpty());
    fake->failWith = 0;
    // Connect opens whatever port number is chosen, here 3, with the same settings.
    w.portNumber->setCurrentText(QStringLiteral("3"));
    w.Connect->click();
    EXPECT_EQ(fake->opens, QStringList{QStringLiteral("3|9600,n,8,1")});
    EXPECT_EQ(w.StatusLabel->text(), QStringLiteral("Connesso ( 1- 0)"));
    EXPECT_EQ(fake->written, kSetUp);
}

TEST_F(PcTimingWindowTest, TestModeTakesTouchesFromTheLaneButtonsWithoutTheTwoSecondRule)
{
    numeroCorsie = 8;
    frmRilevazioneTempi& w = load();
    EXPECT_FALSE(w.cmdCorsia[8]->isHidden());
    w.cmdTest->click();
    EXPECT_TRUE(w.inTest());
    EXPECT_EQ(w.cmdTest->styleSheet(), QStringLiteral("background-color: #ffff00;"));
    EXPECT_EQ(enabled(), (QStringList{"Start", "Reset", "Test", "Esci"}));
    fake->written.clear();
    // In test mode the module is not polled, and the all-zero reply is ignored: no start and no
    // pressed pads.
    tick(0x00, 0x00); // the module is not asked: idle values stand in
    EXPECT_TRUE(fake->written.isEmpty());
    EXPECT_TRUE(w.txtTempo->text().isEmpty());
    // A lane button clicked before Start is ignored even when enabled.
    w.cmdCorsia[3]->setEnabled(true);
    w.cmdCorsia[3]->click(); // before the start: nothing
    EXPECT_EQ(w.lblVasca[3]->text(), QStringLiteral("0"));

    w.cmdStart->click();
    EXPECT_TRUE(w.cmdCorsia[1]->isEnabled());
    EXPECT_FALSE(w.cmdStart->isEnabled());
    // With 500 ms here and 100 ms from the tick, both clicks land 0.6 s after Start. Both count,
    // because test mode drops the two-second spacing.
    adessoMs += 500;
    tick();
    w.cmdCorsia[3]->click();
    EXPECT_EQ(w.txtPin[3]->styleSheet(), QStringLiteral("background-color: #ff0000;"));
    w.cmdCorsia[3]->click();
    EXPECT_EQ(w.lblVasca[3]->text(), QStringLiteral("2"));
    EXPECT_EQ(w.txtPin[3]->text(), QStringLiteral("00.00.60"));
    tick();
    EXPECT_EQ(w.txtPin[3]->styleSheet(), QStringLiteral("background-color: #ffffff;"));
    w.cmdCorsia[5]->click();
    // A lane box the operator empties is not saved; typed text is never saved.
    w.txtPin[5]->clear();
    w.txtPin[6]->setText(QStringLiteral("00.09.99"));
    w.cmdStop->click();
    EXPECT_FALSE(w.cmdCorsia[1]->isEnabled());
    w.cmdSalva->click();
    EXPECT_EQ(crono(), (QStringList{"Start|2026-12-14 10:11:12|-|-|-|-", "Tempo|2026-12-14 10:11:12|00.00.60|3|1|-",
                                    "Tempo|2026-12-14 10:11:12|00.00.60|3|2|-"}));

    // Leaving test mode reconnects and polls the module again.
    w.cmdReset->click();
    w.cmdTest->click();
    EXPECT_FALSE(w.inTest());
    EXPECT_TRUE(w.cmdTest->styleSheet().isEmpty());
    EXPECT_FALSE(w.cmdStart->isEnabled());
    EXPECT_EQ(fake->opens.size(), 2);
    EXPECT_EQ(w.StatusLabel->text(), QStringLiteral("Connesso ( 1- 0)"));
    EXPECT_TRUE(w.Timer1->isActive());
}

TEST_F(PcTimingWindowTest, ALaneKeepsItsFirstFortyTouches)
{
    frmRilevazioneTempi& w = load();
    w.cmdTest->click();
    w.cmdStart->click();
    // Each round moves the clock by 1.1 s (1000 ms here and 100 ms in the tick), so the fortieth
    // touch is 44.0 s after Start. The five later touches change neither the count nor the box.
    for (int n = 1; n <= 45; ++n) {
        adessoMs += 1000;
        tick();
        w.cmdCorsia[1]->click();
    }
    EXPECT_EQ(w.lblVasca[1]->text(), QStringLiteral("40"));
    EXPECT_EQ(w.txtPin[1]->text(), QStringLiteral("00.44.00"));
    w.cmdStop->click();
    w.cmdSalva->click();
    const QStringList rows = crono();
    ASSERT_EQ(rows.size(), 41);
    EXPECT_EQ(rows.last(), QStringLiteral("Tempo|2026-12-14 10:11:12|00.44.00|1|40|-"));
}

TEST_F(PcTimingWindowTest, StartsOfTwoDaysAtTheSameSecondAreKeptApart)
{
    frmRilevazioneTempi& w = load();
    w.cmdTest->click();
    w.cmdStart->click();
    w.cmdStop->click();
    w.cmdSalva->click();
    w.cmdReset->click();
    // The second start has the same clock time on the next day, and it is stored as its own row.
    frmRilevazioneTempi::setOra([] { return QDateTime(QDate(2026, 12, 15), QTime(10, 11, 12)); });
    w.cmdStart->click();
    w.cmdStop->click();
    w.cmdSalva->click();
    EXPECT_EQ(crono(), (QStringList{"Start|2026-12-14 10:11:12|-|-|-|-", "Start|2026-12-15 10:11:12|-|-|-|-"}));
}

namespace {

// The module on a pseudo-terminal linked as COM7: a thread of its own reads what the window
// sends and answers each poll, or stays silent.
class PcTimingLinkTest : public TimingTest
{
protected:
    void SetUp() override
    {
        TimingTest::SetUp();
        openMeet();
        pty = std::make_unique<PseudoTerminal>();
        ASSERT_TRUE(pty->isValid());
        // ts.file("COM7") names the path the window opens for port 7, so the pseudo-terminal
        // receives its traffic.
        ASSERT_TRUE(pty->linkAs(ts.file("COM7")));
        // A busy test machine may answer later than the module would.
        frmRilevazioneTempi::setAttesaRisposta(300);
        modulo = std::thread([this] {
            char buf[256];
            QByteArray pending;
            while (!fine) {
                // A 5 ms poll timeout lets the loop notice fine and end within about one timeout.
                pollfd p{pty->masterFd(), POLLIN, 0};
                if (::poll(&p, 1, 5) <= 0)
                    continue;
                const ssize_t n = ::read(pty->masterFd(), buf, sizeof buf);
                if (n <= 0)
                    continue;
                // ricevuto keeps every byte for the test, while pending is only scanned for polls.
                // The bytes before each "abc", such as the set-up, are dropped from pending along
                // with it.
                std::lock_guard lock(mutex);
                ricevuto.append(buf, int(n));
                pending.append(buf, int(n));
                int at;
                while ((at = pending.indexOf("abc")) >= 0) {
                    pending.remove(0, at + 3);
                    if (risponde)
                        (void)!::write(pty->masterFd(), portaB == 0x80 ? "\xff\x80\x00" : "\xff\x81\x00", 3);
                }
            }
        });
    }
    void TearDown() override
    {
        delete win.data();
        frmRilevazioneTempi::setAttesaRisposta(20);
        fine = true;
        if (modulo.joinable())
            modulo.join();
        TimingTest::TearDown();
    }
    // Waits up to 200 rounds of 5 ms, about one second, for at least atLeast bytes. Either way it
    // returns and clears what has arrived, so a short read shows up as a mismatch rather than a
    // hang.
    QByteArray received(int atLeast)
    {
        for (int i = 0; i < 200; ++i) {
            {
                std::lock_guard lock(mutex);
                if (ricevuto.size() >= atLeast) {
                    QByteArray r = ricevuto;
                    ricevuto.clear();
                    return r;
                }
            }
            QThread::msleep(5);
        }
        std::lock_guard lock(mutex);
        return std::exchange(ricevuto, {});
    }

    std::unique_ptr<PseudoTerminal> pty;
    std::thread modulo;
    std::atomic<bool> fine{false};
    std::atomic<bool> risponde{true};
    std::atomic<int> portaB{0x80};
    std::mutex mutex;
    QByteArray ricevuto;
    QPointer<frmRilevazioneTempi> win;
};

} // namespace

TEST_F(PcTimingLinkTest, ModuleGetsTheSetUpThenPollsAndSilenceReconnects)
{
    win = new frmRilevazioneTempi();
    win->Form_Load();
    // Stopping Timer1 means only the direct calls below poll, so the byte counts are exact.
    win->Timer1->stop();
    ASSERT_EQ(win->StatusLabel->text(), QStringLiteral("Connesso ( 1- 0)"));
    EXPECT_EQ(received(15).toHex(' '), kSetUp.toHex(' '));
    for (int i = 0; i < 3; ++i)
        win->Timer1_Timer();
    EXPECT_EQ(received(9), QByteArray("abcabcabc"));
    EXPECT_EQ(win->StatusLabel->text(), QStringLiteral("Connesso ( 1- 0)"));

    risponde = false;
    win->Timer1_Timer();
    // Silence gives one poll and then a reconnection, which sends the set-up again: 3 + 15 = 18
    // bytes.
    EXPECT_EQ(received(18), QByteArray("abc") + kSetUp);
    EXPECT_EQ(win->StatusLabel->text(), QStringLiteral("Connesso ( 2- 2)"));
    risponde = true;
    win->Timer1_Timer();
    EXPECT_EQ(received(3), QByteArray("abc"));
    EXPECT_EQ(win->StatusLabel->text(), QStringLiteral("Connesso ( 2- 2)"));
    EXPECT_TRUE(win->txtTempo->text().isEmpty());

    // The next reply carries a start, so the race clock starts at that tick.
    portaB = 0x81;
    win->Timer1_Timer();
    EXPECT_EQ(win->txtTempo->text(), QStringLiteral("00.00.00"));
    EXPECT_TRUE(win->cmdStop->isEnabled());
    EXPECT_FALSE(win->txtStart->text().isEmpty());
}
