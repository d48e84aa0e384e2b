#include "platform/ReadCheck.h"
#include "platform/Database.h"
#include "platform/Document.h"
#include "platform/DocumentWindow.h"
#include "platform/LockNotice.h"
#include "support/BoxProbe.h"
#include "support/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A database file held by a second connection, as another program's long job holds it.
class HeldFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("held.db"));
        ASSERT_TRUE(QFile(path).open(QIODevice::WriteOnly));
        ASSERT_TRUE(ours.openFile(path));
        ASSERT_TRUE(ours.executeScript(QStringLiteral("CREATE TABLE t (ID INTEGER PRIMARY KEY, a TEXT);"
                                                      "INSERT INTO t (a) VALUES ('x')")));
        ours.setBusyTimeout(20);
        ASSERT_TRUE(other.openFile(path));
        ASSERT_TRUE(other.executeScript(QStringLiteral("BEGIN EXCLUSIVE")));
        ReadCheck::newAction();
    }
    void TearDown() override
    {
        other.executeScript(QStringLiteral("ROLLBACK"));
        ReadCheck::newAction();
    }

    QString inUse() const
    {
        return QStringLiteral("il file ") + QDir::toNativeSeparators(path) +
               QStringLiteral(" è in uso da un altro programma; riprovare quando l'altro programma ha finito");
    }

    QTemporaryDir dir;
    QString path;
    Connection ours{QStringLiteral("ours")};
    Connection other{QStringLiteral("other")};
    ScriptedDialogs dlg;
};

int rows(Connection& c)
{
    return c.scalar(QStringLiteral("SELECT count(*) FROM t")).toInt();
}

} // namespace

// A transaction whose page cache spills at almost every statement while another program reads
// the file: SQLite asks for the lock at each spill, yet the transaction waits one busy timeout in
// all and its commit is refused at once, as is every later statement of the same action.
TEST_F(HeldFile, ATransactionWaitsForAnotherProgramsLockOnlyOnce)
{
    const QString inUse = this->inUse();
    constexpr int kTimeout = 100;
    ours.setBusyTimeout(kTimeout);
    ASSERT_GE(ours.execute(QStringLiteral("PRAGMA cache_size = 2")), 0);
    // The other program only reads now.
    ASSERT_TRUE(other.executeScript(QStringLiteral("ROLLBACK; BEGIN; SELECT count(*) FROM t")));
    {
        Transaction tx(ours);
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(
                ours.execute(QStringLiteral("INSERT INTO t (a) VALUES (?)"), {QString(600, QChar(u'a' + i % 26))}), 1);
        EXPECT_FALSE(tx.commit());
        EXPECT_EQ(ours.lastError(), inUse);
        EXPECT_GE(ours.busyWaited(), kTimeout) << "the spills never met the reader's lock";
        EXPECT_LE(ours.busyWaited(), 2 * kTimeout);
    }
    EXPECT_FALSE(ours.inTransaction());
    EXPECT_EQ(rows(other), 1);

    // The transaction has ended, the action has not: a statement of the same action that meets
    // the lock fails at once. The operator's next action waits once more, and no longer.
    qint64 before = ours.busyWaited();
    EXPECT_LT(ours.execute(QStringLiteral("INSERT INTO t (a) VALUES ('x')")), 0);
    EXPECT_LT(ours.execute(QStringLiteral("INSERT INTO t (a) VALUES ('y')")), 0);
    EXPECT_EQ(ours.busyWaited(), before);
    EXPECT_EQ(ours.lastError(), inUse);
    ReadCheck::newAction();
    before = ours.busyWaited();
    EXPECT_LT(ours.execute(QStringLiteral("INSERT INTO t (a) VALUES ('x')")), 0);
    EXPECT_LT(ours.execute(QStringLiteral("INSERT INTO t (a) VALUES ('y')")), 0);
    EXPECT_EQ(ours.busyWaited() - before, kTimeout);
    ASSERT_TRUE(other.executeScript(QStringLiteral("ROLLBACK")));
    EXPECT_EQ(ours.execute(QStringLiteral("INSERT INTO t (a) VALUES ('x')")), 1);
    EXPECT_EQ(rows(other), 2);
}

// A read refused inside a job's transaction is told once the job has rolled back, never while
// the box would keep the file held; a box of the job's own that gives the reason tells it.
TEST_F(HeldFile, ARefusalInsideATransactionIsToldAfterItEnds)
{
    const QString inUse = this->inUse();
    for (const bool jobTellsIt : {false, true}) {
        SCOPED_TRACE(jobTellsIt ? "the job's own box" : "the data layer's box");
        ReadCheck::newAction();
        const BoxesShown boxes = boxesWhile(
            [&] {
                {
                    Transaction tx(ours);
                    Transaction inner(ours);
                    Recordset rs(QString(), &ours);
                    EXPECT_FALSE(rs.open(QStringLiteral("SELECT * FROM t")));
                    EXPECT_TRUE(ours.scalar(QStringLiteral("SELECT count(*) FROM t")).isNull());
                }
                if (jobTellsIt)
                    Dialogs::msgBox(QStringLiteral("Lavoro non riuscito: ") + inUse);
                QCoreApplication::sendPostedEvents();
            },
            [] { return !Transaction::anyOpen(); }, dlg);
        EXPECT_TRUE(boxes.heldAtEveryBox) << "a box came while the transaction was open";
        EXPECT_EQ(boxes.texts, QStringList{jobTellsIt ? QStringLiteral("Lavoro non riuscito: ") + inUse
                                                      : QStringLiteral("Impossibile leggere i dati: ") + inUse});
    }
}

// Reads that fail with no check alive are told by the data layer itself, once per action; a box
// of the caller's that only repeats the reason is left out, and no document is shown.
TEST_F(HeldFile, AFailedReadIsToldOncePerActionWhoeverReads)
{
    Recordset rs(QString(), &ours);
    EXPECT_FALSE(rs.open(QStringLiteral("SELECT * FROM t")));
    EXPECT_TRUE(ours.scalar(QStringLiteral("SELECT count(*) FROM t")).isNull());
    const QString reason =
        QStringLiteral("il file ") + QDir::toNativeSeparators(path) +
        QStringLiteral(" è in uso da un altro programma; riprovare quando l'altro programma ha finito");
    EXPECT_EQ(dlg.messageTexts(), QStringList{QStringLiteral("Impossibile leggere i dati: ") + reason});
    Dialogs::msgBox(QStringLiteral("Stampa non riuscita: ") + reason);
    Dialogs::msgBox(QStringLiteral("Nessuna gara"));
    EXPECT_EQ(dlg.messageTexts().size(), 2);
    EXPECT_TRUE(ReadCheck::actionFailed());
    auto d = std::make_shared<Document>();
    int shown = 0;
    DocumentWindow::setShowHook([&shown](DocumentWindow&) { ++shown; });
    DocumentWindow::present(d);
    EXPECT_EQ(shown, 0);

    // The operator's next action is told again.
    ReadCheck::newAction();
    dlg.clear();
    EXPECT_FALSE(rs.open(QStringLiteral("SELECT * FROM t")));
    EXPECT_EQ(dlg.messageTexts().size(), 1);

    // Once the lock has gone, the same action shows its document.
    other.executeScript(QStringLiteral("ROLLBACK"));
    ReadCheck::newAction();
    dlg.clear();
    EXPECT_TRUE(rs.open(QStringLiteral("SELECT * FROM t")));
    DocumentWindow::present(d);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(dlg.messageTexts(), QStringList());
    DocumentWindow::setShowHook({});
    if (DocumentWindow* w = DocumentWindow::windowOf(*d))
        delete w;
}

// A check alive takes the failures of its step and tells the first once, at its end; a caller
// that dismisses it tells the failure in its own box.
TEST_F(HeldFile, ACheckTellsItsStepsFailureOnce)
{
    {
        ReadCheck reads;
        Recordset rs(QString(), &ours);
        EXPECT_FALSE(rs.open(QStringLiteral("SELECT * FROM t")));
        EXPECT_FALSE(ours.scalar(QStringLiteral("SELECT count(*) FROM t")).isValid());
        EXPECT_FALSE(reads.ok());
        EXPECT_EQ(dlg.messageTexts(), QStringList());
    }
    EXPECT_EQ(dlg.messageTexts().size(), 1);

    ReadCheck::newAction();
    dlg.clear();
    {
        ReadCheck reads;
        Recordset rs(QString(), &ours);
        EXPECT_FALSE(rs.open(QStringLiteral("SELECT * FROM t")));
        reads.dismiss();
        Dialogs::msgBox(QStringLiteral("Impossibile ricostruire l'elenco: ") + rs.lastError());
    }
    EXPECT_EQ(dlg.messageTexts().size(), 1);
    EXPECT_TRUE(dlg.messageTexts().value(0).startsWith(QStringLiteral("Impossibile ricostruire l'elenco: il file ")));
}

// Work without the operator's input (a console's message, a timer's tick) runs as an action of
// its own: its failure never reaches the operator's check nor shuts the operator's gate, it waits
// for the lock once on its own, and the operator's action is there again as it was when it
// returns: its failure told, its gate shut, its wait spent.
TEST_F(HeldFile, AnActionOfItsOwnNeitherSeesNorChangesTheOperatorsAction)
{
    const QString readBox = QStringLiteral("Impossibile leggere i dati: ") + inUse();
    constexpr int kTimeout = 20;
    ours.setWritesGuarded(true); // a meet's connection
    {
        // The operator's step reads, nothing failed yet.
        ReadCheck check;
        {
            const ReadCheck::OwnAction own;
            Recordset rs(QString(), &ours);
            EXPECT_FALSE(rs.open(QStringLiteral("SELECT * FROM t")));
            EXPECT_TRUE(ReadCheck::writesRefused());
        }
        EXPECT_TRUE(check.ok()) << "the message's read reached the operator's check";
        EXPECT_FALSE(ReadCheck::writesRefused());
        EXPECT_FALSE(ReadCheck::actionFailed());
        EXPECT_EQ(dlg.messageTexts(), QStringList()) << "a box inside the handler";
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(dlg.messageTexts(), QStringList{readBox});
    }
    EXPECT_EQ(dlg.messageTexts().size(), 1);

    // The operator's read fails: told, the gate shut, the wait spent.
    ReadCheck::newAction();
    dlg.clear();
    qint64 waited = ours.busyWaited();
    EXPECT_TRUE(ours.scalar(QStringLiteral("SELECT count(*) FROM t")).isNull());
    EXPECT_EQ(ours.busyWaited() - waited, kTimeout);
    EXPECT_EQ(dlg.messageTexts(), QStringList{readBox});
    {
        const ReadCheck::OwnAction own;
        EXPECT_FALSE(ReadCheck::writesRefused());
        EXPECT_FALSE(ReadCheck::actionFailed());
        ReadCheck quiet; // the handler tells this failure its own way
        waited = ours.busyWaited();
        EXPECT_TRUE(ours.scalar(QStringLiteral("SELECT count(*) FROM t")).isNull());
        EXPECT_TRUE(ours.scalar(QStringLiteral("SELECT count(*) FROM t")).isNull());
        EXPECT_EQ(ours.busyWaited() - waited, kTimeout) << "the message waits once of its own";
        quiet.dismiss();
    }
    {
        // The other program lets go: the next message stores its write.
        ASSERT_TRUE(other.executeScript(QStringLiteral("ROLLBACK")));
        const ReadCheck::OwnAction own;
        EXPECT_EQ(ours.execute(QStringLiteral("INSERT INTO t (a) VALUES ('own')")), 1);
        ASSERT_TRUE(other.executeScript(QStringLiteral("BEGIN EXCLUSIVE")));
    }
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(dlg.messageTexts(), QStringList{readBox});

    // The operator's action as it was: a statement meeting the lock fails at once, the failure
    // is not told again, and a write decided from it is refused even with the file free.
    EXPECT_TRUE(ReadCheck::writesRefused());
    waited = ours.busyWaited();
    EXPECT_TRUE(ours.scalar(QStringLiteral("SELECT count(*) FROM t")).isNull());
    EXPECT_EQ(ours.busyWaited(), waited);
    EXPECT_EQ(dlg.messageTexts(), QStringList{readBox});
    ASSERT_TRUE(other.executeScript(QStringLiteral("ROLLBACK")));
    EXPECT_LT(ours.execute(QStringLiteral("INSERT INTO t (a) VALUES ('decided')")), 0);
    EXPECT_EQ(ours.scalar(QStringLiteral("SELECT count(*) FROM t WHERE a = 'decided'")).toInt(), 0);
    EXPECT_EQ(ours.scalar(QStringLiteral("SELECT count(*) FROM t WHERE a = 'own'")).toInt(), 1);
    ASSERT_TRUE(other.executeScript(QStringLiteral("BEGIN EXCLUSIVE")));
}

// The sources of work without the operator's input (a line's messages, a repeating timer's ticks)
// wait for another program's lock once per spell of it, together: their later actions wait
// briefly, within a share of the spell's time, and a file let go for a moment and taken again
// within the spell's end is the same spell; only then does a lock get its whole wait again. The
// operator keeps his own waits. The work reads inside a transaction of its own, as the console's
// messages do: the savepoint that opens it takes no lock and reaches no file. What the work could
// not read is told in the one notice, never in a box.
TEST_F(HeldFile, TheSourcesWaitForALockOncePerSpellTogetherWithinTheirShare)
{
    constexpr int kTimeout = 80;
    constexpr int kShort = kTimeout / Connection::kShortWaitPart;
    static_assert(kShort > 0 && kShort < kTimeout / 4);
    ours.setBusyTimeout(kTimeout);
    qint64 now = 0; // the spells' clock, moved by the test
    ReadCheck::setSpellClock([&now] { return now; });
    QTimer line, timer; // two sources, their signals given by the test
    auto read = [this](QObject*) {
        Transaction tx(ours);
        ours.scalar(QStringLiteral("SELECT count(*) FROM t"));
    };
    ReadCheck::connectOwnAction(&line, &QTimer::timeout, &line, read);
    ReadCheck::connectOwnAction(&timer, &QTimer::timeout, &timer, read);
    // What one signal's action waited at the time given, the loop then waiting for the operator.
    auto waitedBy = [&](QTimer& source, qint64 at) {
        now = at;
        const qint64 before = ours.busyWaited();
        EXPECT_TRUE(QMetaObject::invokeMethod(&source, "timeout", Qt::DirectConnection));
        QCoreApplication::sendPostedEvents();
        ReadCheck::newAction();
        return ours.busyWaited() - before;
    };
    auto operatorWaited = [this] {
        const qint64 before = ours.busyWaited();
        ours.scalar(QStringLiteral("SELECT count(*) FROM t"));
        ReadCheck::newAction();
        return ours.busyWaited() - before;
    };
    LockNotice::reset();
    dlg.clear();

    EXPECT_EQ(waitedBy(line, 0), kTimeout) << "the first message of the lock waits whole";
    EXPECT_EQ(waitedBy(line, 100), 0) << "the sources' share of the spell is spent: no wait";
    EXPECT_EQ(waitedBy(line, 1000), kShort);
    EXPECT_EQ(waitedBy(timer, 2000), kShort) << "another source waits no whole wait of its own";
    EXPECT_EQ(operatorWaited(), kTimeout) << "the operator's action keeps its own wait";
    EXPECT_EQ(waitedBy(line, 3000), kShort);

    // The other program lets go for a moment and takes the file again: the same spell.
    ASSERT_TRUE(other.executeScript(QStringLiteral("ROLLBACK")));
    EXPECT_EQ(waitedBy(line, 4000), 0);
    ASSERT_TRUE(other.executeScript(QStringLiteral("BEGIN EXCLUSIVE")));
    EXPECT_EQ(waitedBy(timer, 3000 + ReadCheck::kSpellEnd - 1), kShort) << "a lock back within the spell";
    EXPECT_EQ(waitedBy(line, 3000 + ReadCheck::kSpellEnd + 1000), kShort);

    // Free for longer than the spell's end: the next lock is a spell of its own, waited whole once.
    ASSERT_TRUE(other.executeScript(QStringLiteral("ROLLBACK")));
    EXPECT_EQ(waitedBy(timer, 40000), 0);
    ASSERT_TRUE(other.executeScript(QStringLiteral("BEGIN EXCLUSIVE")));
    EXPECT_EQ(waitedBy(line, 40000 + ReadCheck::kSpellEnd), kTimeout);
    EXPECT_EQ(waitedBy(timer, 40000 + ReadCheck::kSpellEnd + 1000), kShort);

    EXPECT_EQ(dlg.messageTexts(), QStringList{QStringLiteral("Impossibile leggere i dati: ") + inUse()})
        << "a source's failure took the operator's input";
    EXPECT_TRUE(LockNotice::isShown());
    EXPECT_TRUE(LockNotice::text().contains(inUse())) << LockNotice::text().toStdString();
    EXPECT_EQ(LockNotice::timesShown(), 1) << "the lock was told more than once";

    // The sources quiet, the operator's read finds the file free: the notice goes.
    ASSERT_TRUE(other.executeScript(QStringLiteral("ROLLBACK")));
    LockNotice::setFreeFor(1);
    EXPECT_EQ(operatorWaited(), 0);
    EXPECT_TRUE(QTest::qWaitFor([] { return !LockNotice::isShown(); }, 30000)) << "the notice stayed on a free file";
    ASSERT_TRUE(other.executeScript(QStringLiteral("BEGIN EXCLUSIVE")));
    LockNotice::setFreeFor(0);
    ReadCheck::setSpellClock(nullptr);
    LockNotice::reset();
}

// A lock another program takes and lets go on a pattern of its own, while two sources (a line's
// messages and a board's ticks, every half second each) read the file: whatever the pattern, the
// sources' waits are one spell of the lock, held to a share of its time, and told once. A lock
// that lets go for 30 ms every 300 ms never makes a wait run out whole, yet the waits it makes
// add up to a whole wait soon and the spell begins there. Timed by a test clock that the waits'
// sleeps move on; the other program takes and lets go as it passes.
TEST_F(HeldFile, ALockThatLetsGoNowAndThenIsOneSpellHeldToTheShareOfASteadyOne)
{
    constexpr int kTimeout = 2000;
    constexpr int kShort = kTimeout / Connection::kShortWaitPart;
    constexpr qint64 kLength = 10000;
    struct Pattern
    {
        const char* name;
        qint64 held, free; // free 0: held throughout
    };
    const Pattern patterns[] = {
        {"steady", kLength, 0}, {"2.5 s held, 0.2 s free", 2500, 200}, {"270 ms held, 30 ms free", 270, 30}};
    ours.setBusyTimeout(kTimeout);
    LockNotice::setFreeFor(600000); // the notice stays for the whole run: each showing counts
    qint64 now = 0;
    ReadCheck::setSpellClock([&now] { return now; });
    bool held = true;
    std::function<bool(qint64)> heldAt;
    // The other program holds the file at `now` unless it let go at any moment since `since`:
    // a wait wakes to every gap it slept through, so no wait of this lock ever runs out whole.
    auto follow = [&](qint64 since) {
        bool h = heldAt(now);
        for (qint64 t = since + 1; h && t < now; ++t)
            h = heldAt(t);
        if (h != held)
            ASSERT_TRUE(other.executeScript(h ? QStringLiteral("BEGIN EXCLUSIVE") : QStringLiteral("ROLLBACK")));
        held = h;
    };
    Connection::setLockSleep([&](int ms) {
        now += ms;
        follow(now - ms);
    });
    QTimer line, board;
    auto read = [this](QObject*) {
        Transaction tx(ours);
        ours.scalar(QStringLiteral("SELECT count(*) FROM t"));
    };
    ReadCheck::connectOwnAction(&line, &QTimer::timeout, &line, read);
    ReadCheck::connectOwnAction(&board, &QTimer::timeout, &board, read);

    for (const Pattern& p : patterns) {
        SCOPED_TRACE(p.name);
        ReadCheck::forgetLockSpells();
        LockNotice::reset();
        const qint64 start = now = 1000000;
        heldAt = [&](qint64 t) { return p.free == 0 || (t - start) % (p.held + p.free) < p.held; };
        follow(now);
        const qint64 before = ours.busyWaited();
        qint64 longest = 0;
        int actions = 0;
        // The line's message at every half second, the board's tick a quarter after it; each
        // comes once the one before has ended, when its time has come.
        for (qint64 due = start; due < start + kLength; due += 250) {
            now = std::max(now, due);
            follow(now);
            const qint64 waited = ours.busyWaited();
            EXPECT_TRUE(
                QMetaObject::invokeMethod((due - start) % 500 ? &board : &line, "timeout", Qt::DirectConnection));
            QCoreApplication::sendPostedEvents();
            ReadCheck::newAction();
            longest = std::max(longest, ours.busyWaited() - waited);
            ++actions;
        }
        const qint64 sourcesWaited = ours.busyWaited() - before;
        EXPECT_GE(actions, 35);
        EXPECT_LE(longest, kTimeout) << "one action waited longer than a whole wait";
        EXPECT_GE(sourcesWaited, kTimeout) << "the sources never waited the lock out";
        EXPECT_LE(sourcesWaited, (now - start) / ReadCheck::kSpellShare + kShort)
            << "the sources waited past their share of the lock";
        EXPECT_EQ(LockNotice::timesShown(), 1) << "the lock was told more than once";
        EXPECT_EQ(dlg.messageTexts(), QStringList()) << "a source's failure took the operator's input";
    }
    heldAt = [](qint64) { return true; };
    follow(now);
    Connection::setLockSleep(nullptr);
    ReadCheck::setSpellClock(nullptr);
    ReadCheck::forgetLockSpells();
    LockNotice::setFreeFor(0);
    LockNotice::reset();
}
