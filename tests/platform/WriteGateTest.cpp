#include "platform/Database.h"
#include "platform/Progress.h"
#include "platform/ReadCheck.h"
#include "shell/MeetDatabases.h"
#include "shell/MeetList.h"
#include "shell/deOrvex.h"
#include "support/BoxProbe.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

QString inUse(const QString& path)
{
    return QStringLiteral("il file ") + QDir::toNativeSeparators(path) +
           QStringLiteral(" è in uso da un altro programma; riprovare quando l'altro programma ha finito");
}

// A guarded connection (as the meet's are) to a file that another program holds until the test
// lets it go: its first read fails, and a write after it could then reach the file.
class WriteGate : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = makeFile(QStringLiteral("meet.db"));
        ASSERT_TRUE(ours.openFile(path));
        ours.setWritesGuarded(true);
        ours.setBusyTimeout(20);
        ASSERT_TRUE(other.openFile(path));
        ReadCheck::newAction();
    }
    void TearDown() override
    {
        other.executeScript(QStringLiteral("ROLLBACK"));
        ReadCheck::setWriteGateEnabled(true);
        ReadCheck::newAction();
    }
    QString makeFile(const QString& name)
    {
        const QString p = dir.filePath(name);
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        Connection c(QStringLiteral("make"));
        EXPECT_TRUE(c.openFile(p));
        EXPECT_TRUE(c.executeScript(QStringLiteral("CREATE TABLE t (ID INTEGER PRIMARY KEY, a TEXT);"
                                                   "INSERT INTO t (a) VALUES ('x')")));
        return p;
    }
    // A read fails while the other program holds the file; then it lets go.
    void failARead()
    {
        ASSERT_TRUE(other.executeScript(QStringLiteral("BEGIN EXCLUSIVE")));
        EXPECT_FALSE(ours.scalar(QStringLiteral("SELECT count(*) FROM t")).isValid());
        ASSERT_TRUE(other.executeScript(QStringLiteral("ROLLBACK")));
        ASSERT_TRUE(ReadCheck::actionFailed());
    }
    // The file as another program reads it.
    QString rows(const QString& file)
    {
        Connection c(QStringLiteral("look"));
        EXPECT_TRUE(c.openFile(file));
        Recordset rs(QString(), &c);
        EXPECT_TRUE(rs.open(QStringLiteral("SELECT a FROM t ORDER BY ID")));
        QStringList out;
        for (int r = 0; r < rs.recordCount(); ++r)
            out << rs.valueAt(r, 0).toString();
        return out.join(u',') + QStringLiteral(" v") + c.scalar(QStringLiteral("PRAGMA user_version")).toString();
    }
    QString readBox() const { return QStringLiteral("Impossibile leggere i dati: ") + inUse(path); }
    QString refusalBox() const { return ReadCheck::refusalText(inUse(path)); }

    QTemporaryDir dir;
    QString path;
    Connection ours{QStringLiteral("ours")};
    Connection other{QStringLiteral("other")};
    ScriptedDialogs dlg;
};

struct Write
{
    const char* name;
    std::function<bool(Connection&)> run;
};

const Write kWrites[] = {
    {"insert", [](Connection& c) { return c.execute(QStringLiteral("INSERT INTO t (a) VALUES ('w')")) >= 0; }},
    {"update", [](Connection& c) { return c.execute(QStringLiteral("UPDATE t SET a = 'w'"), {}) >= 0; }},
    {"delete", [](Connection& c) { return c.execute(QStringLiteral("DELETE FROM t WHERE a = ?"), {"x"}) >= 0; }},
    {"lent values",
     [](Connection& c) {
         const QString w = QStringLiteral("w");
         BorrowedValues v;
         v.addText(w);
         return c.executeBorrowed(QStringLiteral("INSERT INTO t (a) VALUES (?)"), v) >= 0;
     }},
    {"uncached",
     [](Connection& c) { return c.executeUncached(QStringLiteral("INSERT INTO t (a) VALUES ('w')")) >= 0; }},
    {"script",
     [](Connection& c) {
         return c.executeScript(QStringLiteral("INSERT INTO t (a) VALUES ('w'); "
                                               "INSERT INTO t (a) VALUES ('w')"));
     }},
    {"returning",
     [](Connection& c) { return c.scalar(QStringLiteral("INSERT INTO t (a) VALUES ('w') RETURNING ID")).isValid(); }},
    {"pragma", [](Connection& c) { return c.execute(QStringLiteral("PRAGMA user_version = 7")) >= 0; }},
    {"recordset add",
     [](Connection& c) {
         Recordset rs(QString(), &c);
         if (!rs.open(QStringLiteral("`t`")))
             return false;
         rs.addNew();
         rs.setValue(QStringLiteral("a"), QStringLiteral("w"));
         return rs.update();
     }},
    {"recordset edit",
     [](Connection& c) {
         Recordset rs(QString(), &c);
         if (!rs.open(QStringLiteral("SELECT * FROM t")) || rs.recordCount() == 0)
             return false;
         rs.setValue(QStringLiteral("a"), QStringLiteral("w"));
         return rs.update();
     }},
    {"recordset delete",
     [](Connection& c) {
         Recordset rs(QString(), &c);
         return rs.open(QStringLiteral("SELECT * FROM t")) && rs.recordCount() > 0 && rs.deleteCurrent();
     }},
};

} // namespace

// Once a read has failed in the action, no write of any kind reaches the guarded file, though the
// other program has let go: each fails with the read's reason and the file stays as it was. The
// operator's next action writes again.
TEST_F(WriteGate, NoWriteAfterAFailedReadInTheSameAction)
{
    for (const Write& w : kWrites) {
        SCOPED_TRACE(w.name);
        failARead();
        dlg.clear();
        EXPECT_FALSE(w.run(ours));
        EXPECT_EQ(ours.lastError(), inUse(path));
        EXPECT_FALSE(ours.inTransaction());
        EXPECT_EQ(rows(path), QStringLiteral("x v0"));
        EXPECT_EQ(dlg.messageTexts(), QStringList{refusalBox()});

        // Reads go on in the action, and a new action writes.
        EXPECT_EQ(ours.scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 1);
        ReadCheck::newAction();
        EXPECT_TRUE(w.run(ours));
        EXPECT_NE(rows(path), QStringLiteral("x v0"));
        ASSERT_TRUE(ours.executeScript(QStringLiteral("DELETE FROM t; INSERT INTO t (ID, a) VALUES (1, 'x');"
                                                      "PRAGMA user_version = 0")));
        ReadCheck::newAction();
    }
}

// A file the gate does not guard (the meet list, the standings) is written as before.
TEST_F(WriteGate, AnUnguardedConnectionStillWrites)
{
    failARead();
    const QString second = makeFile(QStringLiteral("list.db"));
    Connection list(QStringLiteral("list"));
    ASSERT_TRUE(list.openFile(second));
    EXPECT_TRUE(list.execute(QStringLiteral("INSERT INTO t (a) VALUES ('w')")) >= 0);
    EXPECT_EQ(rows(second), QStringLiteral("x,w v0"));
}

// The refusal is told once per action, after the read's box and never left out as its repeat; a
// later box of the caller's giving the same reason is left out, so a save shows one box of its
// own. With a check alive around the save, its one box is the refusal.
TEST_F(WriteGate, ARefusedWriteIsToldOnceAndSaysNothingWasSaved)
{
    ASSERT_TRUE(other.executeScript(QStringLiteral("BEGIN EXCLUSIVE")));
    EXPECT_FALSE(ours.scalar(QStringLiteral("SELECT count(*) FROM t")).isValid());
    ASSERT_TRUE(other.executeScript(QStringLiteral("ROLLBACK")));
    EXPECT_LT(ours.execute(QStringLiteral("INSERT INTO t (a) VALUES ('w')")), 0);
    Dialogs::msgBox(QStringLiteral("Errore nel salvataggio: ") + ours.lastError());
    EXPECT_LT(ours.execute(QStringLiteral("UPDATE t SET a = 'w'")), 0);
    EXPECT_EQ(dlg.messageTexts(), (QStringList{readBox(), refusalBox()}));
    EXPECT_TRUE(refusalBox().endsWith(QStringLiteral(". Nessun dato è stato salvato.")));

    ReadCheck::newAction();
    dlg.clear();
    {
        ReadCheck reads;
        ASSERT_TRUE(other.executeScript(QStringLiteral("BEGIN EXCLUSIVE")));
        EXPECT_FALSE(reads.note(Recordset(QString(), &ours).open(QStringLiteral("SELECT * FROM t")), ours));
        ASSERT_TRUE(other.executeScript(QStringLiteral("ROLLBACK")));
        EXPECT_LT(ours.execute(QStringLiteral("INSERT INTO t (a) VALUES ('w')")), 0);
        EXPECT_EQ(dlg.messageTexts(), QStringList());
    }
    Dialogs::msgBox(QStringLiteral("Impossibile salvare: ") + ours.lastError());
    EXPECT_EQ(dlg.messageTexts(), QStringList{refusalBox()});
    EXPECT_EQ(rows(path), QStringLiteral("x v0"));
}

// Ending a transaction is never refused (ROLLBACK, ROLLBACK TO and its RELEASE, DETACH); its
// commit is, and the transaction then goes back whole, nothing left open. The refusal is told
// once the transaction is over, never while it holds the file.
TEST_F(WriteGate, TransactionsEndButDoNotCommitAfterAFailedRead)
{
    const QString spare = makeFile(QStringLiteral("spare.db"));
    ASSERT_TRUE(ours.execute(QStringLiteral("ATTACH DATABASE ? AS spare"), {spare}) >= 0);
    Connection reader(QStringLiteral("reader"));
    ASSERT_TRUE(reader.openFile(spare));
    reader.setBusyTimeout(20);
    Connection holder(QStringLiteral("holder"));
    ASSERT_TRUE(holder.openFile(spare));

    std::vector<bool> openAtBox; // whether the transaction was open while each box showed
    const BoxesShown boxes = boxesWhile(
        [&] {
            Transaction outer(ours);
            ASSERT_TRUE(outer.isActive());
            ASSERT_GE(ours.execute(QStringLiteral("INSERT INTO t (a) VALUES ('before')")), 0);
            // Another file's read fails meanwhile: the gate shuts for every guarded file.
            ASSERT_TRUE(holder.executeScript(QStringLiteral("BEGIN EXCLUSIVE")));
            EXPECT_FALSE(reader.scalar(QStringLiteral("SELECT count(*) FROM t")).isValid());
            ASSERT_TRUE(holder.executeScript(QStringLiteral("ROLLBACK")));
            {
                Transaction inner(ours);
                EXPECT_TRUE(inner.isActive());
                EXPECT_LT(ours.execute(QStringLiteral("INSERT INTO t (a) VALUES ('inner')")), 0);
                inner.rollback();
                EXPECT_FALSE(inner.isActive());
            }
            EXPECT_TRUE(ours.executeScript(QStringLiteral("SAVEPOINT raw; ROLLBACK TO SAVEPOINT raw; RELEASE raw")));
            EXPECT_FALSE(ours.executeScript(QStringLiteral("SAVEPOINT other_one; RELEASE other_one")));
            EXPECT_TRUE(ours.inTransaction());
            EXPECT_FALSE(outer.commit());
            EXPECT_FALSE(outer.isActive());
            EXPECT_FALSE(ours.inTransaction());
        },
        [&] {
            openAtBox.push_back(ours.inTransaction());
            return true;
        },
        dlg);
    // The failed read met inside the transaction waits for its end too, and the refusal's box
    // tells it: one box, shown with nothing open.
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_FALSE(openAtBox.back());
    EXPECT_EQ(boxes.texts.value(0), ReadCheck::refusalText(inUse(spare)));
    EXPECT_EQ(rows(path), QStringLiteral("x v0"));

    // A plain BEGIN ... COMMIT: the commit refused, the rollback and DETACH run.
    EXPECT_TRUE(ours.executeScript(QStringLiteral("BEGIN")));
    EXPECT_LT(ours.execute(QStringLiteral("COMMIT")), 0);
    EXPECT_TRUE(ours.inTransaction());
    EXPECT_TRUE(ours.executeScript(QStringLiteral("ROLLBACK")));
    EXPECT_FALSE(ours.inTransaction());
    EXPECT_GE(ours.execute(QStringLiteral("DETACH DATABASE spare")), 0);
    EXPECT_EQ(rows(spare), QStringLiteral("x v0"));
}

// The meet's connections are guarded; the meet list and the standings file are not, and the meet
// list is still rebuilt whole when a meet file of the folder is held: the held file is listed
// without its header, the others with theirs.
TEST(WriteGateMeets, TheMeetListIsBuiltWithAHeldFileInTheFolder)
{
    for (const auto& [name, guarded] : {std::pair{"Manifestazione", true},
                                        {"ManifestazioneStampa", true},
                                        {"trasfManif", true},
                                        {"conSelManif", false},
                                        {"Classifiche", false}})
        EXPECT_EQ(deOrvex::connection(QString::fromUtf8(name)).writesGuarded(), guarded) << name;

    ScriptedDialogs dlg;
    QTemporaryDir dir;
    const QString listPath = dir.filePath(QStringLiteral("QXvuoto.mdb"));
    ASSERT_TRUE(MeetDatabases::create(listPath, MeetDatabases::Schema::MeetList));
    for (const char* name : {"qx-A.mdb", "qx-B.mdb"}) {
        const QString p = dir.filePath(QString::fromUtf8(name));
        ASSERT_TRUE(MeetDatabases::create(p, MeetDatabases::Schema::Meet));
        Connection c(QStringLiteral("make"));
        ASSERT_TRUE(c.openFile(p));
        ASSERT_GE(c.execute(QStringLiteral("INSERT INTO InfGenMan (nomeman) VALUES (?)"), {QString::fromUtf8(name)}),
                  0);
    }
    Connection holder(QStringLiteral("holder"));
    ASSERT_TRUE(holder.openFile(dir.filePath(QStringLiteral("qx-A.mdb"))));
    ASSERT_TRUE(holder.executeScript(QStringLiteral("BEGIN EXCLUSIVE")));

    Connection& list = deOrvex::conSelManif();
    ASSERT_TRUE(list.repoint(Connection::textForFile(listPath)));
    ReadCheck::newAction();
    NoProgress progress;
    const MeetList::Outcome out = MeetList::rebuild(list, dir.path(), MeetList::meetFiles(dir.path()), progress);
    // The held file's read is one row's, left unread: no failure of the listing's action.
    EXPECT_FALSE(ReadCheck::writesRefused());
    EXPECT_EQ(out.unread, QStringList{QStringLiteral("qx-A")});
    EXPECT_TRUE(out.ok) << out.error.toStdString();
    holder.executeScript(QStringLiteral("ROLLBACK"));
    Recordset rs(QString(), &list);
    ASSERT_TRUE(rs.open(QStringLiteral("SELECT codman, nomeman FROM InfGenMan ORDER BY codman")));
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.valueAt(0, 0).toString(), QStringLiteral("qx-A"));
    EXPECT_EQ(rs.valueAt(0, 1).toString(), QString());
    EXPECT_EQ(rs.valueAt(1, 1).toString(), QStringLiteral("qx-B.mdb"));
    list.close();
    ReadCheck::newAction();
    deOrvex::reset();
}

// A modal window that would open after a failed read stays closed; one open when a read fails
// begins a new action at each input it waits for, so a retry in it is not refused. A box open
// over the failure never ends the action.
TEST_F(WriteGate, AModalWindowsInputsAreActionsOfTheirOwn)
{
    failARead();
    dlg.clear();
    QWidget picker;
    Dialogs::showModal(&picker);
    EXPECT_TRUE(dlg.records().isEmpty());
    ReadCheck::newAction();

    for (const bool modal : {true, false}) {
        SCOPED_TRACE(modal ? "modal window" : "box");
        bool refusedAtInput = true;
        QEventLoop operatorLoop;
        QTimer::singleShot(0, &operatorLoop, [&] {
            // A click in the program's window (one loop deep) opens the window or the box, whose
            // own loop runs one deeper; the read fails as it is filled.
            std::optional<ReadCheck::ModalWindow> window;
            if (modal)
                window.emplace();
            failARead();
            QEventLoop windowLoop;
            QTimer::singleShot(50, &windowLoop, [&] {
                refusedAtInput = ReadCheck::writesRefused();
                windowLoop.quit();
            });
            windowLoop.exec();
            operatorLoop.quit();
        });
        operatorLoop.exec();
        EXPECT_EQ(refusedAtInput, !modal);
        ReadCheck::newAction();
    }
}

// With the gate off (as before it existed) a write after a failed read goes through: the cases
// above fail so.
TEST_F(WriteGate, TheSwitchTurnsTheGateOff)
{
    ReadCheck::setWriteGateEnabled(false);
    failARead();
    EXPECT_GE(ours.execute(QStringLiteral("INSERT INTO t (a) VALUES ('w')")), 0);
    EXPECT_EQ(rows(path), QStringLiteral("x,w v0"));
}
