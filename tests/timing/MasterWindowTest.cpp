#include "MasterWindowFixture.h"

#include "platform/Database.h"
#include "platform/LockNotice.h"
#include "platform/MonotonicClock.h"
#include "platform/ReadCheck.h"
#include "shell/Globals.h"
#include "shell/Startup.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"
#include "support/HeldMeet.h"
#include "timing/Lamp.h"
#include "timing/MasterProtocol.h"
#include "timing/frmDigitechMaster.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace MasterProtocol;

namespace {

const QByteArray kStart = startMessage("091530");
const QByteArray kTime = timeMessage(3, 5, "012345");
const QByteArray kReset = resetMessage();
const QByteArray kPoll = "+d\r\n";

const QStringList kStartBlock{"", "START                   09:15.30", QString(45, u'-'), "Corsia   Vasca         Tempo",
                              QString(45, u'-')};
const QStringList kResetBlock{QString(45, u'-'), "RESET    "};

} // namespace

TEST_F(MasterWindowTest, OpensWithItsDefaultsTheLinkOpenAndAPoll)
{
    useFake();
    fake = nullptr;
    openWindow();
    ASSERT_NE(fake, nullptr);
    EXPECT_TRUE(w().isVisible());
    EXPECT_EQ(w().windowTitle(), "Digitech MASTER");
    EXPECT_EQ(w().cboPorta->currentText(), "COM1");
    EXPECT_EQ(w().cboPorta->count(), 9);
    EXPECT_EQ(w().cboSetting->currentText(), "19200,n,8,1");
    EXPECT_EQ(w().cboPolling->currentText(), "3 sec");
    EXPECT_EQ(w().Timer1->interval(), 3000);
    EXPECT_TRUE(w().Timer1->isActive());
    EXPECT_EQ(fake->opens, QStringList{"COM1|19200,n,8,1"});
    EXPECT_TRUE(fake->rts);
    EXPECT_EQ(sent(), kPoll);
    EXPECT_EQ(w().testoMonitor(), "+d\r\n");
    EXPECT_EQ(w().testoEventi(), "");
    EXPECT_TRUE(w().lampPORT->isGreen());
    EXPECT_FALSE(w().lampRS232OK->isGreen());
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // Showing it again brings it forward: no second opening.
    openWindow();
    EXPECT_EQ(fake->opens.size(), 1);
    EXPECT_EQ(sent(), "");
}

TEST_F(MasterWindowTest, WithoutAMeetTheMenuSaysSoAndOpensNothing)
{
    useFake();
    Startup::blankMeetValues();
    ASSERT_FALSE(meetIsOpen());
    openWindow();
    EXPECT_EQ(dialogs.messageTexts(), QStringList{"Nessuna manifestazione aperta"});
    EXPECT_FALSE(w().isLoaded());
    EXPECT_EQ(fake, nullptr);
}

TEST_F(MasterWindowTest, StartTimeAndResetAreStoredLoggedAndAnsweredToTheByte)
{
    useFake();
    openWindow();
    sent();
    fake->feed(kStart);
    EXPECT_EQ(sent(), kPoll);
    fake->feed(kTime);
    EXPECT_EQ(sent(), kPoll);
    fake->feed(kReset);
    EXPECT_EQ(sent(), "+C\r\n+d\r\n");
    fake->feed(kReset);
    EXPECT_EQ(sent(), kPoll);
    EXPECT_EQ(crono(), (QStringList{"Start|09:15.30|-|-|-|-", "Tempo|09:15.30|01.23.45|3|5|-", "Reset|09:15.30|-|-|-|-",
                                    "Reset|09:15.30|-|-|-|-"}));
    QStringList expected = kStartBlock;
    expected << "   3          5              01.23.45";
    expected << kResetBlock << kResetBlock;
    EXPECT_EQ(eventLines(), expected);
    EXPECT_TRUE(w().testoEventi().endsWith("\r\n"));
    EXPECT_EQ(w().testoEventi().count("\r\n"), expected.size());
    EXPECT_EQ(w().txtCrono->toPlainText(), expected.join(u'\n') + u'\n');
    EXPECT_FALSE(w().lampRS232OK->isGreen()); // the poll after the last message
}

TEST_F(MasterWindowTest, ResetStartResetSendsPlusCAfterTheSecondResetOnly)
{
    useFake();
    openWindow();
    fake->feed(kReset);
    fake->feed(kStart);
    sent();
    fake->feed(kReset);
    EXPECT_EQ(sent(), "+C\r\n+d\r\n");
}

TEST_F(MasterWindowTest, TimesBeforeAnyStartAndARepeatedStart)
{
    useFake();
    openWindow();
    fake->feed(timeMessage(1, 1, "003000", "001"));
    fake->feed(kStart);
    fake->feed(kTime);
    fake->feed(timeMessage(0, 6, "004000"));
    fake->feed(kStart);
    fake->feed(timeMessage(2, 1, "003100"));
    EXPECT_EQ(crono(), (QStringList{"Tempo|00:00.00|00.30.00|1|1|-", "Start|09:15.30|-|-|-|-",
                                    "Tempo|09:15.30|00.31.00|2|1|-"}));
    // Lane 0 is stored and written as two blanks.
    EXPECT_TRUE(eventLines().contains("              6              00.40.00"));
}

TEST_F(MasterWindowTest, HowTheReadsGroupTheBytesNeverChangesWhatIsStored)
{
    const QByteArray stream = kStart + kTime + timeMessage(4, 1, "003210", "001") + kReset;
    const QByteArray noisy = QByteArray("\x00\x11", 2) + kStart.left(10) + "\xff\x80\x07" + kStart.mid(10) +
                             kTime.left(26) + "\x01" + kTime.mid(26) + timeMessage(4, 1, "003210", "001") + "\x1b" +
                             kReset;
    const QVector<QVector<QByteArray>> chunkings{
        {stream},
        {kStart.left(7), kStart.mid(7), kTime, timeMessage(4, 1, "003210", "001"), kReset},
        {kStart.left(26), kStart.mid(26) + kTime.left(26), kTime.mid(26), timeMessage(4, 1, "003210", "001") + kReset},
        {noisy},
        {noisy.left(15), noisy.mid(15, 40), noisy.mid(55)},
    };
    QStringList clean;
    for (int i = 0; i < chunkings.size(); ++i) {
        deOrvex::Manifestazione().execute("DELETE FROM Crono");
        useFake();
        openWindow();
        sent();
        for (const QByteArray& chunk : chunkings[i])
            fake->feed(chunk);
        if (i == 0)
            clean = crono();
        EXPECT_EQ(crono(), clean) << "chunking " << i;
        EXPECT_EQ(sent(), "+d\r\n+d\r\n+d\r\n+C\r\n+d\r\n") << "chunking " << i;
        w().cmdEsci_Click();
    }
    EXPECT_EQ(clean.size(), 4);
    // Byte by byte, too.
    deOrvex::Manifestazione().execute("DELETE FROM Crono");
    useFake();
    openWindow();
    for (char b : noisy)
        fake->feed(QByteArray(1, b));
    EXPECT_EQ(crono(), clean);
}

TEST_F(MasterWindowTest, ShortMessagesAndUnknownCodesStoreNothing)
{
    useFake();
    openWindow();
    sent();
    // 24 characters before the CR: nothing stored, nothing sent.
    fake->feed(kStart.left(24) + "\r\n");
    EXPECT_EQ(sent(), "");
    EXPECT_TRUE(crono().isEmpty());
    EXPECT_TRUE(w().testoMonitor().endsWith("104 00000 091530        \r\n"));
    // Unknown code, or a time not six digits: monitor only, then a poll.
    fake->feed("105 00000 091530         \r\n");
    EXPECT_EQ(sent(), kPoll);
    fake->feed("002 00773 0001234x       \r\n");
    EXPECT_EQ(sent(), kPoll);
    // A number with a letter among its digits: no row with a lane made up of it.
    fake->feed("002 01e794 00003702      \r\n");
    EXPECT_EQ(sent(), kPoll);
    EXPECT_TRUE(w().testoMonitor().contains("002 01e794 00003702      \r\n"));
    EXPECT_TRUE(crono().isEmpty());
    // The start and the times that do not read are told; the unknown code is not.
    EXPECT_EQ(eventLines(), (QStringList{"Dato non leggibile: 104 00000 091530        , chiedere la ritrasmissione",
                                         "Dato non leggibile: 002 00773 0001234x       , chiedere la ritrasmissione",
                                         "Dato non leggibile: 002 01e794 00003702      , chiedere la ritrasmissione"}));
    // 25 characters: handled.
    fake->feed(kStart);
    EXPECT_EQ(crono().size(), 1);
}

TEST_F(MasterWindowTest, CharactersThatNeverReachACrAreDropped)
{
    useFake();
    openWindow();
    fake->feed(QByteArray(4095, 'x'));
    fake->feed("y");
    fake->feed(kStart);
    EXPECT_EQ(crono(), QStringList{"Start|09:15.30|-|-|-|-"});
}

TEST_F(MasterWindowTest, LampsFollowTheLineAndTheMessages)
{
    useFake();
    openWindow();
    EXPECT_FALSE(w().lampCD->isGreen());
    fake->cd = true;
    fake->dsr = true;
    w().Timer1_Timer();
    EXPECT_TRUE(w().lampCD->isGreen());
    EXPECT_TRUE(w().lampDSR->isGreen());
    EXPECT_FALSE(w().lampCTS->isGreen());
    fake->feed(kStart.left(24) + "\r\n");
    EXPECT_TRUE(w().lampRS232OK->isGreen());
    w().cmdRitMarker_Click();
    EXPECT_FALSE(w().lampRS232OK->isGreen());
    EXPECT_EQ(sent().right(4), "+R\r\n");
    EXPECT_TRUE(w().testoMonitor().endsWith("+R\r\n"));
}

TEST_F(MasterWindowTest, ChoosingAPortReopensTheLineAndAFailureShowsTheBox)
{
    useFake();
    openWindow();
    w().cboPorta->setCurrentText("COM3");
    EXPECT_EQ(fake->opens, (QStringList{"COM1|19200,n,8,1", "COM3|19200,n,8,1"}));
    w().cboSetting->setCurrentText("9600,n,8,1");
    EXPECT_EQ(fake->opens.last(), "COM3|9600,n,8,1");
    EXPECT_TRUE(dialogs.messages().isEmpty());

    fake->failWith = 1;
    w().cboPorta->setCurrentText("COM4");
    ASSERT_EQ(dialogs.messages().size(), 1);
    const Dialogs::Message box = dialogs.messages()[0];
    EXPECT_EQ(box.text, "Errore nell'apertura porta COM4  - Errore = 1, Destrizione = Porta inesistente");
    EXPECT_EQ(box.title, "Errore di apertura porta");
    EXPECT_EQ(box.buttons, Dialogs::Buttons::OK);
    EXPECT_FALSE(w().lampPORT->isGreen());
    EXPECT_FALSE(w().lampRS232OK->isGreen());
    sent();
    w().Timer1_Timer();
    EXPECT_EQ(sent(), "");
    EXPECT_EQ(dialogs.messages().size(), 1);

    w().cboPolling->setCurrentText("1 sec");
    EXPECT_EQ(w().Timer1->interval(), 1000);
}

TEST_F(MasterWindowTest, ALostLinkDropsThePartialMessageAndEachTickTriesAgain)
{
    useFake();
    openWindow();
    fake->feed(kStart.left(12));
    fake->unplug();
    EXPECT_FALSE(w().lampPORT->isGreen());
    EXPECT_FALSE(w().lampRS232OK->isGreen());
    sent();
    fake->failWith = 1;
    w().Timer1_Timer();
    EXPECT_EQ(sent(), "");
    EXPECT_TRUE(dialogs.messages().isEmpty());
    fake->failWith = 0;
    w().Timer1_Timer();
    EXPECT_TRUE(w().lampPORT->isGreen());
    EXPECT_EQ(sent(), kPoll);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    // The half message before the loss does not glue onto the next one.
    fake->feed(kStart.mid(12));
    fake->feed(kTime);
    EXPECT_EQ(crono(), QStringList{"Tempo|00:00.00|01.23.45|3|5|-"});
}

TEST_F(MasterWindowTest, CancellaDatiRicevutiAsksAndEmptiesCronoOnlyOnYes)
{
    useFake();
    openWindow();
    fake->feed(kStart);
    fake->feed(kTime);
    dialogs.answer(Dialogs::Answer::No);
    QTest::mouseClick(w().cmdCancella, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages().size(), 1);
    const Dialogs::Message q = dialogs.messages()[0];
    EXPECT_EQ(q.text, "Cancellazione di TUTTI i dati ricevuti da MASTER dall'inizio gara. Confermi cancellazione?");
    EXPECT_EQ(q.buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(q.icon, Dialogs::Icon::Question);
    EXPECT_EQ(q.defaultButton, 2);
    EXPECT_EQ(crono().size(), 2);
    dialogs.answer(Dialogs::Answer::Yes);
    QTest::mouseClick(w().cmdCancella, Qt::LeftButton);
    EXPECT_TRUE(crono().isEmpty());
    // The logs and the current start stay.
    EXPECT_EQ(eventLines().size(), 6);
    fake->feed(kTime);
    EXPECT_EQ(crono(), QStringList{"Tempo|09:15.30|01.23.45|3|5|-"});
}

TEST_F(MasterWindowTest, RitrasmissioneCompletaSendsPlusFOnYesWithoutATrace)
{
    useFake();
    openWindow();
    sent();
    const QString monitor = w().testoMonitor();
    dialogs.answer({Dialogs::Answer::No, Dialogs::Answer::Yes});
    QTest::mouseClick(w().cmdRitrasmissione, Qt::LeftButton);
    EXPECT_EQ(sent(), "");
    QTest::mouseClick(w().cmdRitrasmissione, Qt::LeftButton);
    EXPECT_EQ(sent(), "+F\r\n");
    EXPECT_EQ(w().testoMonitor(), monitor);
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(dialogs.messages()[0].text,
              "Richiesta di ritrasmissione di TUTTA la gara dal MASTER. Confermi richiesta?");
    EXPECT_EQ(dialogs.messages()[0].defaultButton, 2);
}

TEST_F(MasterWindowTest, StampaPrintsTheEventsLog)
{
    useFake();
    openWindow();
    fake->feed(kStart);
    fake->feed(kTime);
    QTest::mouseClick(w().cmdStampa, Qt::LeftButton);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0], eventLines());
    EXPECT_EQ(printed[0].size(), 6);
}

TEST_F(MasterWindowTest, ARecordThatCannotBeWrittenSaysSoInTheEventsLog)
{
    useFake();
    openWindow();
    deOrvex::Manifestazione().close();
    sent();
    fake->feed(kStart);
    fake->feed(kTime);
    EXPECT_EQ(eventLines(), (QStringList{"Dato non registrato: 104 00000 091530         ",
                                         "Dato non registrato: 002 00773 00012345       "}));
    EXPECT_EQ(sent(), "+d\r\n+d\r\n");
}

TEST_F(MasterWindowTest, MessagesWaitWhileAnotherActionsTransactionIsOpen)
{
    useFake();
    openWindow();
    sent();
    {
        Transaction job(deOrvex::Manifestazione());
        ASSERT_TRUE(job.isActive());
        deOrvex::Manifestazione().execute("INSERT INTO Societa (CodSoc, Societa) VALUES ('000001', 'PROVA')");
        fake->feed(kStart + kTime);
        EXPECT_EQ(sent(), "");
        job.rollback();
    }
    EXPECT_TRUE(crono().isEmpty());
    w().Timer1_Timer();
    EXPECT_EQ(crono(), (QStringList{"Start|09:15.30|-|-|-|-", "Tempo|09:15.30|01.23.45|3|5|-"}));
    EXPECT_EQ(sent(), "+d\r\n+d\r\n+d\r\n");
}

TEST_F(MasterWindowTest, TheLogsAreBounded)
{
    useFake();
    openWindow();
    fake->feed(kStart);
    // 500 times in one read take the log to 18,000 characters; 60 more pass 20,000.
    fake->feed(kTime.repeated(500));
    EXPECT_LT(w().testoEventi().size(), 20000);
    while (w().testoEventi().size() <= 20000)
        fake->feed(kTime);
    fake->feed(kTime);
    EXPECT_EQ(eventLines(), QStringList{"   3          5              01.23.45"});
    EXPECT_LE(w().testoMonitor().size(), 200 + 27 + 4);
}

TEST_F(MasterWindowTest, ReopeningStartsAfreshAndClosingClosesThePort)
{
    useFake();
    openWindow();
    fake->feed(kStart);
    FakeSerialLine* first = fake;
    QTest::mouseClick(w().cmdEsci, Qt::LeftButton);
    EXPECT_FALSE(w().isLoaded());
    EXPECT_FALSE(w().isVisible());
    EXPECT_FALSE(w().Timer1->isActive());
    EXPECT_FALSE(first->isOpen());
    openWindow();
    EXPECT_TRUE(w().isVisible());
    EXPECT_EQ(w().testoEventi(), "");
    EXPECT_EQ(w().testoMonitor(), "+d\r\n");
    fake->feed(kTime);
    EXPECT_EQ(crono().last(), "Tempo|00:00.00|01.23.45|3|5|-");
}

namespace {

const QByteArray kTime2 = timeMessage(1, 1, "003000");
const QByteArray kTime3 = timeMessage(2, 1, "003100");
const QString kTimeRow = QStringLiteral("Tempo|09:15.30|01.23.45|3|5|-");
const QString kTime2Row = QStringLiteral("Tempo|09:15.30|00.30.00|1|1|-");
const QString kTime3Row = QStringLiteral("Tempo|09:15.30|00.31.00|2|1|-");
const QString kStartRow = QStringLiteral("Start|09:15.30|-|-|-|-");

bool saysInUse(const QString& text)
{
    return text.contains(QStringLiteral(" in uso da un altro programma"));
}

// Boxes, and the events held back behind them, as the loop runs them.
void flushEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace

// The console sends a time the held meet cannot take: it is logged as not stored and the lock is
// told in the notice that takes no input, never in a box. The other program lets go, and the two
// times the console sends then are stored: a message is an action of its own.
TEST_F(MasterWindowTest, TimesSentOnceTheLockGoesAreStoredAndTheLockIsToldWithoutABox)
{
    useFake();
    openWindow();
    fake->feed(kStart);
    ASSERT_EQ(crono(), QStringList{kStartRow});
    HeldMeet held(deOrvex::Manifestazione().dataSource());
    ASSERT_TRUE(held.isHeld());
    dialogs.clear();
    fake->feed(kTime);
    flushEvents();
    EXPECT_TRUE(LockNotice::isShown()) << "nothing told the lock";
    EXPECT_TRUE(saysInUse(LockNotice::text())) << LockNotice::text().toStdString();
    held.release();
    fake->feed(kTime2);
    fake->feed(kTime3);
    flushEvents();
    EXPECT_EQ(dialogs.messageTexts(), QStringList()) << "a box took the operator's input";
    EXPECT_EQ(crono(), (QStringList{kStartRow, kTime2Row, kTime3Row}));
    EXPECT_TRUE(eventLines().contains(QStringLiteral("Dato non registrato: 002 00773 00012345       ")));
}

// The same while the open box is another window's: the operator's read failed, and the console's
// times sent while its box is open are stored. The trap: when the box has closed, the operator's
// action goes on and tries a write; it is still refused, console messages handled meanwhile or
// not, and nothing of it is stored.
TEST_F(MasterWindowTest, TimesSentWhileAnotherWindowsBoxIsOpenAreStoredAndThatActionStillWritesNothing)
{
    useFake();
    openWindow();
    fake->feed(kStart);
    Connection& meet = deOrvex::Manifestazione();
    HeldMeet held(meet.dataSource());
    ASSERT_TRUE(held.isHeld());
    ReadCheck::newAction(); // the operator's click elsewhere
    dialogs.clear();
    dialogs.whenShown([&](const Dialogs::Message& m) {
        if (!saysInUse(m.text) || !held.isHeld())
            return;
        held.release();
        fake->feed(kTime2);
        fake->feed(kTime3);
        flushEvents();
    });
    Recordset clubs(QString(), &meet);
    EXPECT_FALSE(clubs.open(QStringLiteral("SELECT * FROM Societa")));
    dialogs.whenShown({});
    EXPECT_FALSE(held.isHeld()) << "no box told the lock";
    EXPECT_EQ(crono(), (QStringList{kStartRow, kTime2Row, kTime3Row}));

    // The operator's action, after its box: decided from the read that failed, it stores nothing.
    EXPECT_TRUE(ReadCheck::writesRefused());
    EXPECT_LT(meet.execute(QStringLiteral("INSERT INTO Societa (CodSoc, Societa) VALUES ('000009', 'DECISA')")), 0);
    flushEvents();
    EXPECT_EQ(meet.scalar(QStringLiteral("SELECT count(*) FROM Societa WHERE CodSoc = '000009'")).toInt(), 0);
    EXPECT_EQ(dialogs.messageTexts(),
              (QStringList{HeldMeet::readRefused(meet.dataSource()), HeldMeet::saveRefused(meet.dataSource())}));
    ReadCheck::newAction();
}

// While the meet stays held, the lock is told in the one notice at the first message it stops, and
// not again at every message; no box. Once a message is stored and the file stays free a moment,
// the notice goes, and a lock after that is told in it again.
TEST_F(MasterWindowTest, AHeldMeetIsToldOnceUntilAMessageIsStoredAgain)
{
    useFake();
    openWindow();
    fake->feed(kStart);
    const QString path = deOrvex::Manifestazione().dataSource();
    LockNotice::setFreeFor(50);
    {
        HeldMeet held(path);
        dialogs.clear();
        for (const QByteArray& m : {kTime, kTime2, kTime3}) {
            fake->feed(m);
            flushEvents();
            ReadCheck::newAction(); // the loop waits for the next message
        }
        EXPECT_EQ(LockNotice::timesShown(), 1);
        EXPECT_EQ(eventLines().filter(QStringLiteral("Dato non registrato")).size(), 3);
        // A tick of the window handles no message and tells nothing more.
        w().Timer1_Timer();
        flushEvents();
        EXPECT_EQ(LockNotice::timesShown(), 1);
    }
    fake->feed(kTime);
    flushEvents();
    EXPECT_EQ(crono(), (QStringList{kStartRow, kTimeRow}));
    EXPECT_TRUE(QTest::qWaitFor([] { return !LockNotice::isShown(); }, 30000)) << "the notice stayed on a free file";
    {
        HeldMeet held(path);
        fake->feed(kTime2);
        flushEvents();
        EXPECT_TRUE(LockNotice::isShown());
        EXPECT_EQ(LockNotice::timesShown(), 2) << "a lock after a stored message is told again";
    }
    EXPECT_EQ(dialogs.messageTexts(), QStringList()) << "a box took the operator's input";
    LockNotice::setFreeFor(0);
    ReadCheck::newAction();
}

namespace {

const QByteArray kStart2 = startMessage("093000");

QString notStored(const QByteArray& message)
{
    return QStringLiteral("Dato non registrato: ") + QString::fromLatin1(message.left(message.indexOf('\r')));
}

} // namespace

// The console sends every half second while another program holds the meet for ten seconds. Its
// line waits for the lock once: after its first message, every message meets the lock with a
// short wait only, so the windows answer between them; each is logged as not stored and the lock
// is told in one box. The operator's press in the middle waits once of its own and gets its own
// box, and the message right after it does not add a whole wait to his. Once the file is free the
// next message is stored.
TEST_F(MasterWindowTest, WhileAnotherProgramHoldsTheMeetTheConsoleWaitsOnceAndThePressGetsItsOwnAnswer)
{
    constexpr int kBusy = 2000; // the program's own wait for a lock
    constexpr int kShort = kBusy / Connection::kShortWaitPart;
    constexpr qint64 kLock = 10000;
    useFake();
    openWindow();
    fake->feed(kStart);
    Connection& meet = deOrvex::Manifestazione();
    const QString path = meet.dataSource();
    HeldMeet held(path);
    ASSERT_TRUE(held.isHeld());
    meet.setBusyTimeout(kBusy);
    w().Timer1->stop(); // its polls read nothing; only the messages do
    dialogs.clear();
    ReadCheck::newAction();

    int messages = 0;
    qint64 pressWaited = -1;
    QStringList pressBoxes;
    const qint64 waitedBefore = meet.busyWaited();
    QElapsedTimer clock;
    QEventLoop loop;
    QTimer console;
    console.setInterval(500);
    QObject::connect(&console, &QTimer::timeout, [&] {
        if (clock.elapsed() >= kLock) {
            held.release();
            fake->feed(kTime3);
            loop.quit();
            return;
        }
        if (pressWaited < 0 && clock.elapsed() >= kLock / 2) {
            // "Cancella dati ricevuti", confirmed: the operator's own action, his own wait.
            dialogs.answer(Dialogs::Answer::Yes);
            const qsizetype shown = dialogs.messageTexts().size();
            const qint64 before = meet.busyWaited();
            QTest::mouseClick(w().cmdCancella, Qt::LeftButton);
            pressWaited = meet.busyWaited() - before;
            pressBoxes = dialogs.messageTexts().mid(shown);
        }
        fake->feed(kTime2);
        ++messages;
    });
    const qint64 spanFrom = monotonicMs();
    clock.start();
    console.start();
    loop.exec();
    // The spell's share on the program's own clock: a busy machine lengthens the run, not the rule.
    const qint64 span = monotonicMs() - spanFrom;
    const qint64 consoleWaited = meet.busyWaited() - waitedBefore - pressWaited;
    flushEvents();

    EXPECT_GE(messages, 8) << "the console's messages came too seldom to show the lock";
    EXPECT_GE(consoleWaited, kBusy) << "the console did not wait whole once";
    EXPECT_LE(consoleWaited, span / ReadCheck::kSpellShare + kShort) << "the console waited past its share of the lock";
    EXPECT_EQ(pressWaited, kBusy);
    const QString inUse = HeldMeet::readRefused(path).mid(QStringLiteral("Impossibile leggere i dati: ").size());
    EXPECT_EQ(pressBoxes, (QStringList{QStringLiteral("Cancellazione di TUTTI i dati ricevuti da MASTER dall'inizio "
                                                      "gara. Confermi cancellazione?"),
                                       QStringLiteral("Cancellazione non eseguita: ") + inUse}))
        << "the press gave no box of its own";
    EXPECT_EQ(dialogs.messageTexts().filter(inUse).size(), 1) << dialogs.messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(LockNotice::timesShown(), 1);
    EXPECT_EQ(eventLines().filter(notStored(kTime2)).size(), messages);
    EXPECT_EQ(crono(), (QStringList{kStartRow, kTime3Row})) << "the message after the lock was not stored";
    ReadCheck::newAction();
}

// A race whose start the held meet refused is never stored in part: its touches and resets after
// the lock are logged as not stored, as the start was, and stored nowhere a window cannot show
// them; the reset's "+C" and the polls still go. "Ritrasmissione completa" then stores the race
// whole, once. Refused either way: the meet held for the start message (the read refused), or
// only read by the other program (the start written, its commit refused). A race whose start
// was stored keeps its touches after a lock.
TEST_F(MasterWindowTest, TheTouchesOfARaceWhoseStartWasRefusedAreNotStoredUntilTheRaceIsSentAgain)
{
    const QStringList race{kStartRow, kTimeRow, kTime2Row, QStringLiteral("Reset|09:15.30|-|-|-|-")};
    for (const bool onlyRead : {false, true}) {
        SCOPED_TRACE(onlyRead ? "the other program reads" : "the other program holds the meet");
        useFake();
        openWindow();
        Connection& meet = deOrvex::Manifestazione();
        ASSERT_GE(meet.execute(QStringLiteral("DELETE FROM Crono")), 0);
        sent();
        {
            HeldMeet held(meet.dataSource());
            ASSERT_TRUE(held.isHeld());
            Connection reader(QStringLiteral("reader"));
            if (onlyRead) {
                held.release();
                ASSERT_TRUE(reader.openFile(meet.dataSource()));
                ASSERT_TRUE(reader.executeScript(QStringLiteral("BEGIN; SELECT count(*) FROM Crono")));
            }
            fake->feed(kStart);
            flushEvents();
            ReadCheck::newAction();
            if (onlyRead)
                reader.executeScript(QStringLiteral("ROLLBACK"));
        }
        ASSERT_EQ(crono(), QStringList());
        ASSERT_EQ(eventLines().last(), notStored(kStart));
        for (const QByteArray& m : {kTime, kTime2, kReset}) {
            fake->feed(m);
            EXPECT_EQ(eventLines().last(), notStored(m));
        }
        EXPECT_EQ(crono(), QStringList()) << "touches stored without their start";
        EXPECT_EQ(sent(), "+d\r\n+d\r\n+d\r\n+C\r\n+d\r\n");

        dialogs.answer(Dialogs::Answer::Yes);
        QTest::mouseClick(w().cmdRitrasmissione, Qt::LeftButton);
        EXPECT_EQ(sent(), "+F\r\n");
        fake->feed(kStart + kTime + kTime2 + kReset);
        EXPECT_EQ(crono(), race);
        fake->feed(kStart + kTime + kTime2 + kReset);
        EXPECT_EQ(crono(), race) << "the race sent again is stored twice";

        // The next race's start is stored: its touches after a lock are stored as they come.
        fake->feed(kStart2);
        {
            HeldMeet held(meet.dataSource());
            fake->feed(kTime);
            flushEvents();
            ReadCheck::newAction();
        }
        fake->feed(kTime2);
        EXPECT_EQ(crono().mid(race.size()), (QStringList{"Start|09:30.00|-|-|-|-", "Tempo|09:30.00|00.30.00|1|1|-"}));
        w().cmdEsci_Click();
        dialogs.clear();
    }
}

namespace {

QString unreadable(const QString& text)
{
    return QStringLiteral("Dato non leggibile: ") + text + QStringLiteral(", chiedere la ritrasmissione");
}

} // namespace

// Each line the line damaged after a start, as the window reads it: the touch stored, or its
// characters told in the events log; a line of another code stays in the monitor.
TEST_F(MasterWindowTest, EveryDamagedLineIsStoredOrToldInTheEventsLog)
{
    const QByteArray time = timeMessage(3, 5, "012345"), time2 = timeMessage(4, 1, "002317", "001");
    QByteArray nulDigit = time, nulBlank = time, withBell = time;
    nulDigit[14] = '\0';
    nulBlank[20] = '\0';
    withBell.insert(10, '\x07');
    const QString row = kTimeRow, row2 = QStringLiteral("Tempo|09:15.30|00.23.17|4|1|-");
    const struct
    {
        const char* name;
        QByteArray bytes;
        QStringList rows, told;
        QByteArray polls;
    } cases[] = {
        {"clean", time, {row}, {}, kPoll},
        {"damaged digit", "002 00773 0001234O       \r\n", {}, {unreadable("002 00773 0001234O       ")}, kPoll},
        {"NUL for a digit", nulDigit, {}, {unreadable("002 00773 0001345       ")}, ""},
        {"NUL for a blank", nulBlank, {}, {unreadable("002 00773 00012345      ")}, ""},
        {"two run together", time.left(25) + time2, {row, row2}, {}, kPoll + kPoll},
        {"the first cut, then a whole one", time.left(16) + time2, {row2}, {unreadable("002 00773 000123")}, kPoll},
        {"noise before the CR", time.left(25) + "%&/()=?^\r\n", {row}, {}, kPoll},
        {"noise in front", "~~~" + time, {row}, {}, kPoll},
        {"a junk byte inside", withBell, {row}, {}, kPoll},
        {"another code", "105 00000 091530         \r\n", {}, {}, kPoll},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        useFake();
        openWindow();
        deOrvex::Manifestazione().execute(QStringLiteral("DELETE FROM Crono"));
        fake->feed(kStart);
        const qsizetype logged = eventLines().size();
        sent();
        fake->feed(c.bytes);
        EXPECT_EQ(crono(), QStringList{kStartRow} + c.rows);
        EXPECT_EQ(eventLines().mid(logged).filter(QStringLiteral("Dato non")), c.told);
        EXPECT_EQ(eventLines().mid(logged).size(), c.rows.size() + c.told.size());
        EXPECT_EQ(sent(), c.polls);
        w().cmdEsci_Click();
    }
}

// A start that cannot be read is told, and the touches and the reset after it are logged as not
// stored instead of joining the start before it; the next start that reads is stored with its touches.
TEST_F(MasterWindowTest, TouchesAfterAnUnreadableStartJoinNoEarlierStart)
{
    useFake();
    openWindow();
    fake->feed(kStart);
    fake->feed(kTime);
    sent();
    fake->feed("104 00000 09O530         \r\n");
    fake->feed(kTime2);
    fake->feed(kReset);
    EXPECT_EQ(crono(), (QStringList{kStartRow, kTimeRow}));
    EXPECT_EQ(eventLines().mid(eventLines().size() - 3),
              (QStringList{unreadable("104 00000 09O530         "), notStored(kTime2), notStored(kReset)}));
    // Its reset still ends the race at the console.
    EXPECT_EQ(sent(), "+d\r\n+d\r\n+C\r\n+d\r\n");
    fake->feed(kStart2);
    fake->feed(kTime3);
    EXPECT_EQ(crono().mid(2), (QStringList{"Start|09:30.00|-|-|-|-", "Tempo|09:30.00|00.31.00|2|1|-"}));
}

// Touches stored under no start since the window opened, which no list of starts shows, and a link
// lost and found again, are both told in the events log.
TEST_F(MasterWindowTest, TouchesWithoutAStartAndALinkFoundAgainAreToldInTheEventsLog)
{
    const QString noStart = QStringLiteral("Tempi senza partenza dall'apertura della finestra: registrati con la "
                                           "partenza 00:00.00, che nessun elenco mostra; chiedere la ritrasmissione "
                                           "completa");
    useFake();
    openWindow();
    fake->feed(kTime);
    fake->feed(kTime2);
    EXPECT_EQ(crono(), (QStringList{"Tempo|00:00.00|01.23.45|3|5|-", "Tempo|00:00.00|00.30.00|1|1|-"}));
    EXPECT_EQ(eventLines(),
              (QStringList{noStart, "   3          5              01.23.45", "   1          1              00.30.00"}));
    fake->feed(kStart);
    fake->feed(kTime);
    EXPECT_EQ(eventLines().filter(noStart).size(), 1);

    fake->unplug();
    EXPECT_EQ(eventLines().size(), 9);
    w().Timer1_Timer();
    EXPECT_EQ(eventLines().last(),
              QStringLiteral("Collegamento con il MASTER interrotto e ripristinato: i dati "
                             "inviati nel frattempo arrivano solo con la ritrasmissione completa"));
    EXPECT_EQ(eventLines().size(), 10);
    // A tick on a link that stayed up says nothing.
    w().Timer1_Timer();
    EXPECT_EQ(eventLines().size(), 10);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}
