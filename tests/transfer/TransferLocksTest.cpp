#include "TransferFixture.h"

#include "platform/ReadCheck.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"
#include "support/FileFaults.h"
#include "support/LogWindow.h"
#include "transfer/MeetTransfer.h"
#include "transfer/frmGestioneIscrizioni.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using TransferLists::Target;

namespace {

// What another program does with a meet file while a job runs.
enum class Lock {
    Writing, // it writes (EXCLUSIVE)
    Waiting, // it has begun to write and waits for its commit (RESERVED)
    Pending, // its commit waits for the readers to go, and no new reader may come (PENDING)
    Reading, // it reads (SHARED)
};

const char* lockName(Lock l)
{
    switch (l) {
    case Lock::Writing:
        return "writing";
    case Lock::Waiting:
        return "waiting to write";
    case Lock::Pending:
        return "waiting for its readers";
    case Lock::Reading:
        return "reading";
    }
    return "";
}

// Another program holding a meet file at one lock level until it lets go.
class OtherProgram
{
public:
    OtherProgram(const QString& path, Lock lock) : m_c(QStringLiteral("otherProgram"))
    {
        EXPECT_TRUE(m_c.openFile(path));
        m_c.setBusyTimeout(0);
        switch (lock) {
        case Lock::Writing:
            m_held = m_c.executeScript(QStringLiteral("BEGIN EXCLUSIVE"));
            break;
        case Lock::Waiting:
            m_held = m_c.executeScript(QStringLiteral("BEGIN IMMEDIATE"));
            break;
        case Lock::Reading:
            m_held = m_c.executeScript(QStringLiteral("BEGIN; SELECT count(*) FROM Iscrizioni"));
            break;
        case Lock::Pending: {
            // Its commit finds a reader, so it keeps the lock that lets no new reader in.
            Connection reader(QStringLiteral("itsReader"));
            EXPECT_TRUE(reader.openFile(path));
            m_held = m_c.executeScript(QStringLiteral("BEGIN IMMEDIATE; PRAGMA user_version = 0")) &&
                     reader.executeScript(QStringLiteral("BEGIN; SELECT count(*) FROM Iscrizioni")) &&
                     !m_c.executeScript(QStringLiteral("COMMIT"));
            reader.executeScript(QStringLiteral("ROLLBACK"));
            break;
        }
        }
        EXPECT_TRUE(m_held) << m_c.lastError().toStdString();
        ReadCheck::newAction();
    }
    ~OtherProgram() { release(); }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    void release()
    {
        if (!m_c.isOpen())
            return;
        m_c.executeScript(QStringLiteral("ROLLBACK"));
        m_c.close();
    }

private:
    Connection m_c;
    bool m_held = false;
};

QString inUse(const QString& path)
{
    return QStringLiteral("il file ") + QDir::toNativeSeparators(path) +
           QStringLiteral(" è in uso da un altro programma; riprovare quando l'altro programma ha finito");
}

// The files a job writes: a move writes both meets, a copy only the other one.
struct WrittenFile
{
    const char* what;
    bool move;
    bool openMeet;
};
const WrittenFile kWrittenFiles[] = {
    {"move, the open meet", true, true}, {"move, the other meet", true, false}, {"copy, the other meet", false, false}};

const QString kFailedJob = QStringLiteral("Trasferimento non riuscito: nessun dato è stato copiato.\r\n\r\n");

// QX-GARA1 holds club 000789 with one athlete and `entries` entries, one per event; QX-GARA2 holds
// none of them.
class TransferLocks : public TransferTest
{
protected:
    void SetUp() override
    {
        TransferTest::SetUp();
        fill(4);
    }

    void fill(int entries)
    {
        for (Connection* c : {&gara1(), &gara2()})
            for (const char* table : {"Societa", "Atleti", "Iscrizioni"})
                exec(*c, QStringLiteral("DELETE FROM ") + QString::fromUtf8(table));
        addClub(gara1(), QStringLiteral("000789"), QStringLiteral("NUOTO CLUB LATINA"));
        addAthlete(gara1(), QStringLiteral("0012345"), QStringLiteral("ROSSI"), QStringLiteral("Mario"),
                   QStringLiteral("000789"));
        Transaction tx(gara1());
        for (int i = 0; i < entries; ++i)
            exec(gara1(),
                 QStringLiteral("INSERT INTO Iscrizioni (CodAtl, CodSoc, FlagStaffetta, Gara, SessoGara, "
                                "TempoIscrizione, Concentramento, Note) VALUES ('0012345', '000789', 'A', ?, 'M', "
                                "'01.05.30', 'G1', NULL)"),
                 {QStringLiteral("E%1").arg(i, 5, 10, QChar(u'0'))});
        ASSERT_TRUE(tx.commit());
        m_entries = entries;
    }

    static TransferRequest request(bool move)
    {
        TransferRequest r;
        r.kind = Target::Iscrizioni;
        r.spostamento = move;
        r.items.append({QStringLiteral("000789 - NUOTO CLUB LATINA"), QStringLiteral("000789"), true});
        return r;
    }

    // Every entry of the club is in the other meet, and a move left none behind.
    void expectCarried(bool move)
    {
        EXPECT_EQ(count(gara2(), QStringLiteral("SELECT count(*) FROM Iscrizioni")), m_entries);
        EXPECT_EQ(count(gara1(), QStringLiteral("SELECT count(*) FROM Iscrizioni")), move ? 0 : m_entries);
    }

    // The transfer window opened afresh on QX-GARA2, for a move or a copy of the club's entries,
    // the club ticked; the jobs wait for another program only briefly.
    frmGestioneIscrizioni& openWindow(bool move)
    {
        frmMain::instance().closeChild(&frmGestioneIscrizioni::instance());
        frmMain::instance().trigger(QStringLiteral("mnuGestIsc"));
        frmGestioneIscrizioni& w = frmGestioneIscrizioni::instance();
        w.cboManifestazione->setCurrentIndex(0);
        EXPECT_TRUE(w.cmdSalva->isEnabled());
        w.cboTipoAzione->setCurrentIndex(move ? 0 : 1);
        gara1().setBusyTimeout(50);
        deOrvex::trasfManif().setBusyTimeout(50);
        tick(w);
        return w;
    }
    static void tick(frmGestioneIscrizioni& w)
    {
        int ticked = 0;
        for (int i = 0; i < w.listSocieta->count(); ++i)
            if (w.listSocieta->item(i)->text().startsWith(QLatin1String("000789"))) {
                w.listSocieta->item(i)->setCheckState(Qt::Checked);
                ++ticked;
            }
        EXPECT_EQ(ticked, 1);
    }

    struct Sums
    {
        QString open, other;
    };
    Sums sums() { return {checksum(gara1Path), checksum(gara2Path)}; }

    // A job refused with `error`: neither file changed, no transaction left open. The operator's
    // next action begins.
    void expectRefused(const TransferOutcome& out, const QString& error, const Sums& before)
    {
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.error, error);
        EXPECT_EQ(checksum(gara1Path), before.open);
        EXPECT_EQ(checksum(gara2Path), before.other);
        EXPECT_FALSE(anyTransaction());
        ReadCheck::newAction();
        dlg.clear();
    }
    // Once the trouble has gone, a move carries every entry.
    void expectMoveWorks()
    {
        const TransferOutcome out = runTransfer(gara1(), gara2(), request(true));
        ASSERT_TRUE(out.ok) << out.error.toStdString();
        expectCarried(true);
    }

    // Whether a transaction is open anywhere: on the program's connections or the test's own.
    bool anyTransaction()
    {
        return Transaction::anyOpen() || gara1().inTransaction() || gara2().inTransaction() ||
               deOrvex::trasfManif().inTransaction();
    }

    int m_entries = 0;
};

// Scripted dialogs that run a step at every message box, until they go.
class BoxesAndLog : public ScriptedDialogs
{
public:
    explicit BoxesAndLog(std::function<void()> atBox) : m_atBox(std::move(atBox)) {}
    Dialogs::Answer message(const Dialogs::Message& m) override
    {
        m_atBox();
        return ScriptedDialogs::message(m);
    }

private:
    std::function<void()> m_atBox;
};

void flushEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace

// Move and copy, the open or the other meet held by another program at each lock level: a job
// that needs what the lock keeps from it gives one box naming the held file, after its
// transaction has ended; neither file changes, even though the other program lets go while the
// box is open. After the lock the same job carries every entry; a copy only reads the open meet,
// so a reader or a writer that has not yet committed there does not stop it.
TEST_F(TransferLocks, AJobRefusedForALockNamesTheHeldFileAndWorksOnceItGoes)
{
    for (const bool move : {true, false})
        for (const bool openHeld : {true, false})
            for (const Lock lock : {Lock::Writing, Lock::Waiting, Lock::Pending, Lock::Reading}) {
                SCOPED_TRACE(std::string(move ? "move, " : "copy, ") + (openHeld ? "open meet " : "other meet ") +
                             lockName(lock));
                fill(4);
                frmGestioneIscrizioni& w = openWindow(move);
                const QString held = openHeld ? gara1Path : gara2Path;
                const bool refused = move || !openHeld || lock == Lock::Writing || lock == Lock::Pending;
                const QString before1 = checksum(gara1Path);
                const QString before2 = checksum(gara2Path);

                OtherProgram other(held, lock);
                // The fixture's script answers again once the case's own has gone.
                const std::unique_ptr<ScriptedDialogs, void (*)(ScriptedDialogs*)> restore(
                    &dlg, [](ScriptedDialogs* d) { Dialogs::setService(d); });
                // The other program lets go as soon as a box shows: nothing may be written after it.
                bool openAtABox = false;
                BoxesAndLog boxes([&] {
                    openAtABox = openAtABox || anyTransaction();
                    other.release();
                });
                LogSeen seen;
                if (!refused)
                    ::expectLog(boxes, &seen);
                QTest::mouseClick(w.cmdSalva, Qt::LeftButton);
                flushEvents();
                other.release();
                EXPECT_FALSE(openAtABox) << "a box waited for the operator while a job held its transaction";
                EXPECT_FALSE(anyTransaction());
                if (!refused) {
                    EXPECT_EQ(boxes.messageTexts(), QStringList());
                    EXPECT_TRUE(seen.shown);
                    expectCarried(move);
                    continue;
                }
                EXPECT_EQ(boxes.messageTexts(), QStringList{kFailedJob + inUse(held)});
                EXPECT_EQ(::logsShown(boxes), 0);
                EXPECT_EQ(checksum(gara1Path), before1);
                EXPECT_EQ(checksum(gara2Path), before2);

                // The lock has gone: the same job goes through.
                ReadCheck::newAction();
                boxes.clear();
                tick(w);
                ::expectLog(boxes, &seen);
                QTest::mouseClick(w.cmdSalva, Qt::LeftButton);
                flushEvents();
                EXPECT_EQ(boxes.messageTexts(), QStringList());
                EXPECT_TRUE(seen.shown);
                expectCarried(move);
            }
}

// A job that spills its page cache many times while another program reads a file it writes:
// SQLite asks for the lock at every spill, and the job still waits one busy timeout in all,
// then is refused naming the file read, with nothing written. The waits are counted, not timed.
TEST_F(TransferLocks, AJobThatSpillsItsCacheWaitsForAReaderOnlyOnce)
{
    fill(400);
    constexpr int kTimeout = 100;
    for (const WrittenFile& c : kWrittenFiles) {
        SCOPED_TRACE(std::string(c.what) + " read");
        Connection& job = c.move ? gara1() : gara2();
        for (Connection* conn : {&gara1(), &gara2()}) {
            conn->setBusyTimeout(kTimeout);
            exec(*conn, QStringLiteral("PRAGMA cache_size = 2"));
        }
        TransferRequest r = request(c.move);
        // The attached file's cache is as small.
        r.visiting = [&job, &c](const QString&) {
            job.execute(c.move ? QStringLiteral("PRAGMA altra.cache_size = 2")
                               : QStringLiteral("PRAGMA cache_size = 2"));
        };
        const QString read = c.openMeet ? gara1Path : gara2Path;
        const Sums before = sums();
        const qint64 waitedBefore = job.busyWaited();
        TransferOutcome out;
        {
            OtherProgram reader(read, Lock::Reading);
            out = runTransfer(gara1(), gara2(), r);
        }
        flushEvents();
        const qint64 waited = job.busyWaited() - waitedBefore;
        EXPECT_GE(waited, kTimeout) << "the job never met the reader's lock";
        EXPECT_LE(waited, 2 * kTimeout);
        expectRefused(out, inUse(read), before);
    }
    // With no reader the same job carries all 400 entries, without a wait.
    const qint64 waitedBefore = gara1().busyWaited();
    expectMoveWorks();
    EXPECT_EQ(gara1().busyWaited(), waitedBefore);
}

// A move of entries in the transfer window while another program writes the open meet: the press
// waits for the lock once, the job and the window's reloads after the refused job together, and
// tells it in one box; the reloads that then fail at once leave the club list shown unread.
TEST_F(TransferLocks, AMoveWhileAnotherProgramWritesTheOpenMeetWaitsOncePerPress)
{
    fill(4);
    frmGestioneIscrizioni& w = openWindow(true);
    constexpr int kTimeout = 100;
    gara1().setBusyTimeout(kTimeout);
    deOrvex::trasfManif().setBusyTimeout(kTimeout);
    auto waited = [this] { return gara1().busyWaited() + deOrvex::trasfManif().busyWaited(); };
    const Sums before = sums();
    {
        OtherProgram other(gara1Path, Lock::Writing);
        dlg.clear();
        const qint64 waitedBefore = waited();
        QTest::mouseClick(w.cmdSalva, Qt::LeftButton);
        flushEvents();
        EXPECT_EQ(waited() - waitedBefore, kTimeout);
        EXPECT_EQ(dlg.messageTexts(), QStringList{kFailedJob + inUse(gara1Path)});
    }
    EXPECT_EQ(checksum(gara2Path), before.other);
    EXPECT_EQ(checksum(gara1Path), before.open);
}

namespace {

// A meet file's table made unreadable: its first page overwritten, the file's change counter
// moved on so every connection reads the file again. Put back as it was when the guard goes.
class DamagedTable
{
public:
    DamagedTable(Connection& c, const QString& path, const QString& table) : m_path(path)
    {
        const qint64 page = c.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
        m_at =
            (c.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"), {table}).toLongLong() - 1) *
            page;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(m_at);
        m_page = f.read(page);
        f.seek(m_at);
        f.write(QByteArray(int(page), '\x5a'));
        f.seek(24);
        m_counter = f.read(4);
        QByteArray moved = m_counter;
        moved[3] = char(moved[3] + 1);
        f.seek(24);
        f.write(moved);
    }
    ~DamagedTable()
    {
        QFile f(m_path);
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(m_at);
        f.write(m_page);
        f.seek(24);
        f.write(m_counter);
    }
    DamagedTable(const DamagedTable&) = delete;
    DamagedTable& operator=(const DamagedTable&) = delete;

private:
    QString m_path;
    qint64 m_at = 0;
    QByteArray m_page;
    QByteArray m_counter;
};

} // namespace

// Every refusal of a file names the file it concerns and says in Italian what happened, whichever
// of the job's two files it is and whether it is the job connection's own or the attached one.
TEST_F(TransferLocks, EachRefusalOfAFileNamesThatFileInItalian)
{
    gara1().setBusyTimeout(50);
    gara2().setBusyTimeout(50);
    enum class Trouble { DiskFull, IoError, NoJournal, NoJournalReadOnlyDisk, Damaged };
    struct Case
    {
        const char* what;
        Trouble trouble;
        bool move;
        bool openMeet; // the file in trouble
    };
    const Case cases[] = {
        {"a full disk under the other meet, move", Trouble::DiskFull, true, false},
        {"a full disk under the open meet, move", Trouble::DiskFull, true, true},
        {"a full disk under the other meet, copy", Trouble::DiskFull, false, false},
        {"a failing disk under the other meet, move", Trouble::IoError, true, false},
        {"a failing disk under the open meet, move", Trouble::IoError, true, true},
        {"the other meet's folder takes no journal, move", Trouble::NoJournal, true, false},
        {"the open meet's folder takes no journal, move", Trouble::NoJournal, true, true},
        {"the other meet's folder takes no journal, copy", Trouble::NoJournal, false, false},
        {"the other meet's disk is read-only, move", Trouble::NoJournalReadOnlyDisk, true, false},
        {"the open meet's disk is read-only, move", Trouble::NoJournalReadOnlyDisk, true, true},
        {"a damaged other meet, move", Trouble::Damaged, true, false},
        {"a damaged open meet, move", Trouble::Damaged, true, true},
        {"a damaged other meet, copy", Trouble::Damaged, false, false},
        {"a damaged open meet, copy", Trouble::Damaged, false, true},
    };
    auto text = [](Trouble t, const QString& path) {
        const QString file = QDir::toNativeSeparators(path);
        switch (t) {
        case Trouble::DiskFull:
            return QStringLiteral("il disco che contiene il file ") + file + QStringLiteral(" è pieno");
        case Trouble::IoError:
            return QStringLiteral("errore di lettura o scrittura sul file ") + file;
        case Trouble::NoJournal:
        case Trouble::NoJournalReadOnlyDisk:
            return QStringLiteral("il file ") + file +
                   QStringLiteral(" non può essere modificato: la cartella che lo contiene non permette di scrivere");
        case Trouble::Damaged:
            return QStringLiteral("il file ") + file + QStringLiteral(" è danneggiato");
        }
        return QString();
    };
    auto fault = [](Trouble t) {
        switch (t) {
        case Trouble::DiskFull:
            return FileFaults::Fault::DiskFull;
        case Trouble::IoError:
            return FileFaults::Fault::IoError;
        case Trouble::NoJournal:
            return FileFaults::Fault::NoNewFile;
        default:
            return FileFaults::Fault::NoNewFileOnReadOnlyDisk;
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = c.openMeet ? gara1Path : gara2Path;
        const Sums before = sums();
        TransferOutcome out;
        {
            std::unique_ptr<FileFaults> faults;
            std::unique_ptr<DamagedTable> damage;
            if (c.trouble == Trouble::Damaged)
                damage =
                    std::make_unique<DamagedTable>(c.openMeet ? gara1() : gara2(), path, QStringLiteral("Iscrizioni"));
            else
                faults = std::make_unique<FileFaults>(path, fault(c.trouble));
            out = runTransfer(gara1(), gara2(), request(c.move));
            flushEvents();
        }
        // What the data layer told of it itself names the same file.
        for (const QString& box : dlg.messageTexts())
            EXPECT_TRUE(box.contains(text(c.trouble, path))) << box.toStdString();
        expectRefused(out, text(c.trouble, path), before);
    }
    // Nothing was left behind: the job goes through.
    expectMoveWorks();
}

// A meet file that another tool has switched to write-ahead logging is held through other locks
// than a plain file; a job refused by its writer still names it, whichever of the two it is.
TEST_F(TransferLocks, AHeldFileInWriteAheadModeIsTheOneNamed)
{
    gara1().setBusyTimeout(50);
    gara2().setBusyTimeout(50);
    for (const WrittenFile& c : kWrittenFiles) {
        SCOPED_TRACE(std::string(c.what) + " held");
        const QString held = c.openMeet ? gara1Path : gara2Path;
        Connection tool(QStringLiteral("otherTool"));
        ASSERT_TRUE(tool.openFile(held));
        ASSERT_EQ(tool.scalar(QStringLiteral("PRAGMA journal_mode = WAL")).toString(), QStringLiteral("wal"));
        ASSERT_TRUE(tool.executeScript(QStringLiteral("BEGIN IMMEDIATE; PRAGMA user_version = 0")));
        const Sums before = sums();
        const TransferOutcome out = runTransfer(gara1(), gara2(), request(c.move));
        flushEvents();
        tool.executeScript(QStringLiteral("ROLLBACK"));
        tool.close();
        expectRefused(out, inUse(held), before);
    }
    expectMoveWorks();
}
