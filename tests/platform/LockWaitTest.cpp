#include "platform/Database.h"
#include "platform/ReadCheck.h"
#include "support/BoxProbe.h"
#include "support/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class LockWait : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("meet.db"));
        ASSERT_TRUE(QFile(path).open(QIODevice::WriteOnly));
        ASSERT_TRUE(ours.openFile(path));
        ASSERT_TRUE(ours.executeScript(QStringLiteral("CREATE TABLE t (ID INTEGER PRIMARY KEY, a TEXT)")));
        ASSERT_TRUE(other.openFile(path));
        other.setBusyTimeout(0);
        ReadCheck::newAction();
    }
    void TearDown() override
    {
        other.executeScript(QStringLiteral("ROLLBACK"));
        ReadCheck::newAction();
    }
    int rows() { return other.scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(); }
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

} // namespace

// A transaction whose page cache spills at almost every statement while another program reads
// the file: SQLite asks for the lock at each spill, yet the transaction waits one busy timeout in
// all and its commit is refused at once. A statement after it may wait again, once.
TEST_F(LockWait, ATransactionWaitsForAnotherProgramsLockOnlyOnce)
{
    constexpr int kTimeout = 100;
    ours.setBusyTimeout(kTimeout);
    ASSERT_GE(ours.execute(QStringLiteral("PRAGMA cache_size = 2")), 0);
    ASSERT_TRUE(other.executeScript(QStringLiteral("BEGIN; SELECT count(*) FROM t")));
    {
        Transaction tx(ours);
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(ours.execute(QStringLiteral("INSERT INTO t (a) VALUES (?)"), {QString(600, QChar(u'a' + i % 26))}),
                      1);
        EXPECT_FALSE(tx.commit());
        EXPECT_EQ(ours.lastError(), inUse());
        EXPECT_GE(ours.busyWaited(), kTimeout) << "the spills never met the reader's lock";
        EXPECT_LE(ours.busyWaited(), 2 * kTimeout);
    }
    EXPECT_FALSE(ours.inTransaction());
    EXPECT_EQ(rows(), 0);

    // The transaction has ended: a statement of its own waits once more, and no longer.
    const qint64 before = ours.busyWaited();
    EXPECT_LT(ours.execute(QStringLiteral("INSERT INTO t (a) VALUES ('x')")), 0);
    EXPECT_EQ(ours.busyWaited() - before, kTimeout);
    ASSERT_TRUE(other.executeScript(QStringLiteral("ROLLBACK")));
    EXPECT_EQ(ours.execute(QStringLiteral("INSERT INTO t (a) VALUES ('x')")), 1);
    EXPECT_EQ(rows(), 1);
}

// A read refused inside a job's transaction is told once the job has rolled back, never while
// the box would keep the file held; a box of the job's own that gives the reason tells it.
TEST_F(LockWait, ARefusalInsideATransactionIsToldAfterItEnds)
{
    ours.setBusyTimeout(20);
    ASSERT_TRUE(other.executeScript(QStringLiteral("BEGIN EXCLUSIVE")));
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
                    Dialogs::msgBox(QStringLiteral("Lavoro non riuscito: ") + inUse());
                QCoreApplication::sendPostedEvents();
            },
            [] { return !Transaction::anyOpen(); }, dlg);
        EXPECT_TRUE(boxes.heldAtEveryBox) << "a box came while the transaction was open";
        EXPECT_EQ(boxes.texts, QStringList{jobTellsIt ? QStringLiteral("Lavoro non riuscito: ") + inUse()
                                                      : QStringLiteral("Impossibile leggere i dati: ") + inUse()});
    }
}
