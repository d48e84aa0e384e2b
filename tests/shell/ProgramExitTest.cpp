#include "platform/Database.h"
#include "shell/Startup.h"
#include "shell/deOrvex.h"
#include "support/SourceScan.h"
#include "support/TempStartup.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A start-up folder for the program run as a child: QX-GARA1, the meet the settings file opens,
// holds club 000789 with an athlete and four entries; QX-GARA2 beside it holds none. Another
// program has switched both to write-ahead mode and keeps them open until the child has ended,
// so the program's closing of each file is refused the lock it asks for.
struct WalMeets
{
    TempStartup ts;
    QString gara1;
    QString gara2;
    std::unique_ptr<Connection> tool1;
    std::unique_ptr<Connection> tool2;

    void make()
    {
        gara2 = ts.makeMeet(QStringLiteral("GARA2"));
        gara1 = ts.openMeet(QStringLiteral("GARA1"));
        Connection& c = deOrvex::Manifestazione();
        ASSERT_TRUE(c.isOpen());
        ASSERT_TRUE(c.executeScript(
            QStringLiteral("INSERT INTO Societa (CodSoc, Societa) VALUES ('000789', 'NUOTO CLUB LATINA');"
                           "INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, Anno, CodSoc) "
                           "VALUES ('0012345', 'ROSSI', 'Mario', 'M', 2010, '000789');")));
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ(c.execute(QStringLiteral("INSERT INTO Iscrizioni (CodAtl, CodSoc, FlagStaffetta, Gara, "
                                               "SessoGara, TempoIscrizione, Concentramento) VALUES ('0012345', "
                                               "'000789', 'A', ?, 'M', '01.05.30', 'G1')"),
                                {QStringLiteral("E%1").arg(i)}),
                      1);
        ASSERT_TRUE(Startup::salvaIni());
        // From here on the program is the child; this process is only the other program.
        deOrvex::reset();
        tool1 = walTool(gara1);
        tool2 = walTool(gara2);
    }

    static std::unique_ptr<Connection> walTool(const QString& path)
    {
        auto tool = std::make_unique<Connection>(QStringLiteral("otherTool"));
        EXPECT_TRUE(tool->openFile(path));
        EXPECT_EQ(tool->scalar(QStringLiteral("PRAGMA journal_mode = WAL")).toString(), QStringLiteral("wal"));
        return tool;
    }

    int entries(const QString& path)
    {
        return tool(path).scalar(QStringLiteral("SELECT count(*) FROM Iscrizioni")).toInt();
    }
    Connection& tool(const QString& path) { return path == gara1 ? *tool1 : *tool2; }
};

struct Ended
{
    bool normal = false;
    int code = -1;
    QStringList lines;
    QString errors;
};

Ended runProgram(const QString& folder, const char* scenario)
{
    QProcess p;
    p.setProgram(exitRunProgram());
    p.setArguments({folder, QString::fromUtf8(scenario)});
    p.start();
    Ended e;
    // Only a hung child ever waits this long.
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
        e.errors = QStringLiteral("the program did not end");
        return e;
    }
    e.normal = p.exitStatus() == QProcess::NormalExit;
    e.code = p.exitCode();
    e.lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    e.errors = QString::fromUtf8(p.readAllStandardError());
    return e;
}

// A crash, a memory checker's report or undefined behaviour met on the way out.
void expectCleanEnd(const Ended& e)
{
    EXPECT_TRUE(e.normal) << e.errors.toStdString();
    EXPECT_EQ(e.code, 0) << e.errors.toStdString();
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:"})
        EXPECT_FALSE(e.errors.contains(QLatin1String(report))) << e.errors.toStdString();
}

} // namespace

// The program started as the operator starts it, its open meet and the other meet in write-ahead
// mode: "Spostamento" refused while another program writes, done once it has let go, then "Esci".
// The connections are closed on the program's way out, and the end is clean every time; the move
// is in the files.
TEST(ProgramExit, AMoveRefusedThenDoneOnAWriteAheadMeetEndsCleanly)
{
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        WalMeets m;
        ASSERT_NO_FATAL_FAILURE(m.make());
        const Ended e = runProgram(m.ts.path(), "move");
        expectCleanEnd(e);
        EXPECT_EQ(e.lines, (QStringList{QStringLiteral("held: yes"), QStringLiteral("refused: yes, entries moved: 0"),
                                        QStringLiteral("done: entries left 0, entries moved 4"),
                                        QStringLiteral("closed at the way out: yes")}));
        EXPECT_EQ(m.entries(m.gara1), 0);
        EXPECT_EQ(m.entries(m.gara2), 4);
    }
}

// "Copia" of every club into a write-ahead meet, then "Esci": the same clean end.
TEST(ProgramExit, ACopyIntoAWriteAheadMeetEndsCleanly)
{
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        WalMeets m;
        ASSERT_NO_FATAL_FAILURE(m.make());
        const Ended e = runProgram(m.ts.path(), "copy");
        expectCleanEnd(e);
        EXPECT_EQ(e.lines, (QStringList{QStringLiteral("copied: 4"), QStringLiteral("closed at the way out: yes")}));
        EXPECT_EQ(m.entries(m.gara1), 4);
        EXPECT_EQ(m.entries(m.gara2), 4);
    }
}

// A process that ends with the meets still open, as every test program does, leaves them to the
// registry at the very end, after the thread's own objects are gone: closing a write-ahead meet
// is refused a lock there too, and noting it must still be safe.
TEST(ProgramExit, MeetsLeftOpenToTheEndOfTheProcessCloseCleanly)
{
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        WalMeets m;
        ASSERT_NO_FATAL_FAILURE(m.make());
        const Ended e = runProgram(m.ts.path(), "unclosed");
        expectCleanEnd(e);
        EXPECT_EQ(e.lines, (QStringList{QStringLiteral("copied: 4"), QStringLiteral("left open: yes")}));
        EXPECT_EQ(m.entries(m.gara2), 4);
    }
}
