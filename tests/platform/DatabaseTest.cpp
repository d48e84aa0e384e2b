/*
 * Exercises the meet database layer end to end: the global meet connection, named commands that
 * open recordsets, recordset navigation and editing, grouped results, transactions, reading
 * connection text, rewriting SQL for case-free ordering, and the letter rule for comparing text.
 * Each DatabaseTest case starts from a fresh meet file made by TempStartup and wired to the global
 * connection, so rows inserted by one case never reach another. Several cases also open the same
 * file through raw sqlite3 handles beside a Connection. They check that files written by SQLite's
 * own tools, or with the letter rule registered as NOCASE, are read right and left byte for byte
 * as they were. The TEST cases outside the fixture build their own files and connections.
 */
#include "platform/Database.h"
#include "platform/RecordsetModel.h"
#include "shell/deOrvex.h"
#include "support/CodesHeldTwice.h"
#include "support/ConnectionProbe.h"
#include "support/MeetIndexes.h"
#include "support/QStringPrinter.h"
#include "support/TempStartup.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <tuple>

namespace {

// The first test runs these commands in this order; each one fills the recordset named "rs" plus
// the command name, which the test then reads back.
const char* const kOpeningCommands[] = {"InfGenMan",      "AtletiMan",      "SocietaMan",    "Iscrizioni",
                                        "tempIscrizioni", "IscrizioniStaf", "ProgrammaGare", "Crono"};

// Fixture giving each test its own meet file; the TempStartup member owns the temporary folder, so
// files made through it belong to this test alone.
class DatabaseTest : public ::testing::Test
{
protected:
    // makeMeet must run before connectMeet, since connectMeet points the global meet connection at
    // the path makeMeet returns.
    void SetUp() override
    {
        meet = startup.makeMeet();
        startup.connectMeet(meet);
    }
    // Every db() call reaches the same connection that the named commands and the deOrvex::rs
    // recordsets use, so rows inserted through it are seen by them.
    Connection& db() { return deOrvex::Manifestazione(); }

    TempStartup startup;
    // Path of the meet file, kept so tests can reopen it with raw sqlite3 or another Connection
    // after closing db().
    QString meet;
};

} // namespace

// One club, one athlete and one relay entry (FlagStaffetta 'A') give each command the row it
// checks; no events are inserted, so ProgrammaGare must open with zero rows.
TEST_F(DatabaseTest, TheEightOpeningCommandsGiveTheirRows)
{
    db().execute(QStringLiteral("INSERT INTO Societa (CodSoc, Societa) VALUES ('000012', 'NUOTO ROMA')"));
    db().execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, CodSoc) VALUES ('0000001', 'ROSSI', "
                                "'Mario', '000012')"));
    db().execute(QStringLiteral("INSERT INTO Iscrizioni (CodAtl, CodSoc, Gara, FlagStaffetta) VALUES ('0000001', "
                                "'000012', 'SL50', 'A')"));
    // ASSERT stops at the first command that fails, and the streamed name tells which one it was.
    for (const char* c : kOpeningCommands)
        ASSERT_TRUE(deOrvex::execute(QString::fromUtf8(c))) << c;
    Recordset& h = deOrvex::rs(QStringLiteral("rsInfGenMan"));
    EXPECT_EQ(h.recordCount(), 1);
    // Only a lower bound on the field count is checked, so the header may gain columns without
    // breaking the test.
    EXPECT_GE(h.fieldCount(), 20);
    EXPECT_EQ(h.text(QStringLiteral("CODMAN")), QStringLiteral("TEST"));
    Recordset& a = deOrvex::rs(QStringLiteral("rsAtletiMan"));
    ASSERT_EQ(a.recordCount(), 1);
    EXPECT_EQ(a.text(QStringLiteral("Societa")), QStringLiteral("NUOTO ROMA"));
    Recordset& i = deOrvex::rs(QStringLiteral("rsIscrizioni"));
    ASSERT_EQ(i.recordCount(), 1);
    // The column is asked for as "cognome", so field lookup by name must ignore letter case.
    EXPECT_EQ(i.text(QStringLiteral("cognome")), QStringLiteral("ROSSI"));
    EXPECT_EQ(deOrvex::rs(QStringLiteral("rsIscrizioniStaf")).recordCount(), 1);
    EXPECT_EQ(deOrvex::rs(QStringLiteral("rsProgrammaGare")).recordCount(), 0);
    EXPECT_TRUE(deOrvex::rs(QStringLiteral("rsCrono")).isOpen());
}

// Both rows get CodSoc "1", so only the ID tells them apart; this checks that update, requery and
// findId work by ID rather than by code.
TEST_F(DatabaseTest, SavedRowIsFoundAgainByIdAfterRequery)
{
    Recordset& s = deOrvex::rs(QStringLiteral("rsSocietaMan"));
    ASSERT_TRUE(s.open(QStringLiteral("select * from societa order by Societa")));
    for (const char* name : {"ZETA", "ALFA"}) {
        s.addNew();
        s.setValue(QStringLiteral("CodSoc"), QStringLiteral("1"));
        s.setValue(QStringLiteral("Societa"), QString::fromUtf8(name));
        ASSERT_TRUE(s.update()) << s.lastError().toStdString();
    }
    // Read right after the second update, so id is the ID given to the ALFA row.
    const qint64 id = s.value(QStringLiteral("ID")).toLongLong();
    EXPECT_GT(id, 0);
    ASSERT_TRUE(s.requery());
    // The query orders by Societa, so after requery the cursor sits on ALFA, first of ALFA and
    // ZETA.
    EXPECT_EQ(s.text(QStringLiteral("Societa")), QStringLiteral("ALFA"));
    ASSERT_TRUE(s.findId(id));
    EXPECT_EQ(s.text(QStringLiteral("Societa")), QStringLiteral("ALFA"));
    // The value holds a quote and a semicolon; the scalar check below shows it is stored exactly
    // as given.
    s.setValue(QStringLiteral("Societa"), QStringLiteral("O'BRIEN; DROP TABLE Societa"));
    ASSERT_TRUE(s.update());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Societa FROM Societa WHERE ID = ?"), {id}).toString(),
              QStringLiteral("O'BRIEN; DROP TABLE Societa"));
}

// A new row that sets only CodSoc must leave the other columns NULL, both in the recordset and in
// the file.
TEST_F(DatabaseTest, UnwrittenColumnsStayNull)
{
    Recordset& s = deOrvex::rs(QStringLiteral("rsSocietaMan"));
    ASSERT_TRUE(s.open(QStringLiteral("select * from societa")));
    s.addNew();
    s.setValue(QStringLiteral("CodSoc"), QStringLiteral("000001"));
    ASSERT_TRUE(s.update());
    EXPECT_TRUE(s.isNull(QStringLiteral("Regione")));
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT Regione IS NULL FROM Societa")).toBool());
}

// AtletiMan joins the club table to show Societa; update must write only the Atleti columns, so
// Cognome changes while the club name stays NUOTO ROMA.
TEST_F(DatabaseTest, JoinedColumnsAreNotWrittenToTheBaseTable)
{
    db().execute(QStringLiteral("INSERT INTO Societa (CodSoc, Societa) VALUES ('000012', 'NUOTO ROMA')"));
    db().execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, CodSoc) VALUES ('1', 'ROSSI', '000012')"));
    ASSERT_TRUE(deOrvex::execute(QStringLiteral("AtletiMan")));
    Recordset& a = deOrvex::rs(QStringLiteral("rsAtletiMan"));
    a.setValue(QStringLiteral("Cognome"), QStringLiteral("BIANCHI"));
    a.setValue(QStringLiteral("Societa"), QStringLiteral("ALTRO"));
    ASSERT_TRUE(a.update()) << a.lastError().toStdString();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Cognome FROM Atleti")).toString(), QStringLiteral("BIANCHI"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Societa FROM Societa")).toString(), QStringLiteral("NUOTO ROMA"));
}

// A recordset keeps what it read at open: a row added through another Recordset on the same
// connection is not counted until requery.
TEST_F(DatabaseTest, RequeryShowsARowWrittenByAnotherCommand)
{
    ASSERT_TRUE(deOrvex::execute(QStringLiteral("SocietaMan")));
    Recordset& s = deOrvex::rs(QStringLiteral("rsSocietaMan"));
    EXPECT_EQ(s.recordCount(), 0);
    // With no rows, bof and eof are both true at once.
    EXPECT_TRUE(s.bof());
    EXPECT_TRUE(s.eof());
    Recordset other(QStringLiteral("other"), &db());
    ASSERT_TRUE(other.open(QStringLiteral("select * from societa")));
    other.addNew();
    other.setValue(QStringLiteral("CodSoc"), QStringLiteral("000099"));
    ASSERT_TRUE(other.update());
    EXPECT_EQ(s.recordCount(), 0);
    ASSERT_TRUE(s.requery());
    EXPECT_EQ(s.recordCount(), 1);
    EXPECT_EQ(s.text(QStringLiteral("CodSoc")), QStringLiteral("000099"));
}

// Three clubs coded "1", "2" and "3", read back in code order.
TEST_F(DatabaseTest, NavigationDeletionAndClone)
{
    for (int i = 1; i <= 3; ++i)
        db().execute(QStringLiteral("INSERT INTO Societa (CodSoc) VALUES (?)"), {QString::number(i)});
    Recordset& s = deOrvex::rs(QStringLiteral("rsSocietaMan"));
    ASSERT_TRUE(s.open(QStringLiteral("select * from societa order by CodSoc")));
    // absolutePosition counts from 1, unlike setPosition below.
    EXPECT_EQ(s.absolutePosition(), 1);
    s.moveLast();
    EXPECT_EQ(s.text(QStringLiteral("CodSoc")), QStringLiteral("3"));
    s.moveNext();
    EXPECT_TRUE(s.eof());
    s.moveFirst();
    // Moving back from the first row sets bof rather than staying on row 1.
    s.movePrevious();
    EXPECT_TRUE(s.bof());
    // From before the first row, move(3) lands on the third row, "3".
    s.move(3);
    EXPECT_EQ(s.text(QStringLiteral("CodSoc")), QStringLiteral("3"));
    // The clone has its own cursor: moving it to the first row leaves s on "3".
    auto c = s.clone();
    c->moveFirst();
    EXPECT_EQ(c->text(QStringLiteral("CodSoc")), QStringLiteral("1"));
    EXPECT_EQ(s.text(QStringLiteral("CodSoc")), QStringLiteral("3"));
    // setPosition counts from 0, so this selects "2"; after it is deleted the cursor moves on to
    // "3", and both the recordset and the table hold two rows.
    s.setPosition(1);
    ASSERT_TRUE(s.deleteCurrent());
    EXPECT_EQ(s.recordCount(), 2);
    EXPECT_EQ(s.text(QStringLiteral("CodSoc")), QStringLiteral("3"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM Societa")).toInt(), 2);
    // A search that finds nothing leaves the cursor at eof, not on the row it started from.
    EXPECT_FALSE(s.findValue(QStringLiteral("CodSoc"), QStringLiteral("2")));
    EXPECT_TRUE(s.eof());
}

// Repointing db() at another file must close the recordsets opened on the old one, so none goes on
// reading the previous meet.
TEST_F(DatabaseTest, RepointingAConnectionClosesItsRecordsets)
{
    ASSERT_TRUE(deOrvex::execute(QStringLiteral("SocietaMan")));
    Recordset& s = deOrvex::rs(QStringLiteral("rsSocietaMan"));
    EXPECT_TRUE(s.isOpen());
    const QString other = startup.makeMeet(QStringLiteral("ALTRO"));
    ASSERT_TRUE(db().repoint(Connection::textForFile(other)));
    EXPECT_FALSE(s.isOpen());
}

// Athletes a and c belong to club 2 (BETA) and b to club 1 (ALFA); groups come in the order their
// first row appears in surname order, so club 1 comes first.
TEST_F(DatabaseTest, GroupedCommandGivesGroupsInInnerOrderWithTheirRows)
{
    db().execute(QStringLiteral("INSERT INTO Societa (CodSoc, Societa) VALUES ('2', 'BETA'), ('1', 'ALFA')"));
    db().execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, CodSoc) VALUES ('a', 'VERDI', 'A', '2'), "
                                "('b', 'BIANCHI', 'B', '1'), ('c', 'ROSSI', 'C', '2')"));
    db().execute(QStringLiteral("INSERT INTO Iscrizioni (CodAtl, CodSoc, Gara) VALUES ('a', '2', 'SL50'), "
                                "('b', '1', 'SL50'), ('c', '2', 'DO50')"));
    const GroupedResult g = deOrvex::grouped(QStringLiteral("IscrizioniPerSocieta_Grouping"));
    ASSERT_TRUE(g.ok) << g.error.toStdString();
    ASSERT_EQ(g.groups.size(), 2);
    // Ordered by surname: BIANCHI (club 1), ROSSI (club 2), VERDI (club 2).
    EXPECT_EQ(g.groups[0].keys.value(1).toString(), QStringLiteral("ALFA"));
    // Club 2 holds ROSSI and VERDI; within a group the rows keep the inner surname order.
    ASSERT_EQ(g.groups[1].rows.size(), 2);
    EXPECT_EQ(g.value(g.groups[1].rows[0], QStringLiteral("Cognome")).toString(), QStringLiteral("ROSSI"));
    EXPECT_EQ(g.value(g.groups[1].rows[1], QStringLiteral("Cognome")).toString(), QStringLiteral("VERDI"));
}

// CodesHeldTwice adds data where the athlete code and the club code each sit on two rows; each
// command must still give one row per entry, or per athlete row for the athlete commands, not one
// per join match.
TEST_F(DatabaseTest, NamedCommandsReadAnEntryOfCodesHeldTwiceOnce)
{
    CodesHeldTwice::addCodesHeldTwice(db());
    ASSERT_EQ(db().execute(QStringLiteral("INSERT INTO Iscrizioni (CodAtl, CodSoc, Gara, FlagStaffetta, Batteria) "
                                          "VALUES (?, ?, 'SL50', 'A', 1)"),
                           {CodesHeldTwice::kAthlete, CodesHeldTwice::kClub}),
              1);
    // trasfManif is pointed at the same meet file, so trasfAtletiMan reads the same rows.
    ASSERT_TRUE(deOrvex::trasfManif().repoint(Connection::textForFile(meet)));
    // The command and the rows it must give: one per entry, one per athlete row (the code is held
    // by two rows, and the club code by two).
    const std::pair<const char*, int> cases[] = {{"Iscrizioni", 1},
                                                 {"IscrizioniStaf", 1},
                                                 {"AtletiMan", 2},
                                                 {"trasfAtletiMan", 2},
                                                 {"IscrizioniPerSocieta_Grouping", 1},
                                                 {"IscrizioniPerBatteria_Grouping", 1}};
    for (const auto& [name, count] : cases) {
        const QString command = QString::fromUtf8(name);
        // Grouped commands give a GroupedResult rather than a recordset, so their rows are counted
        // through detail and groups.
        if (command.endsWith(QLatin1String("_Grouping"))) {
            const GroupedResult g = deOrvex::grouped(command);
            ASSERT_TRUE(g.ok) << name << ": " << g.error.toStdString();
            EXPECT_EQ(g.detail.size(), count) << name;
            EXPECT_EQ(g.groups.size(), 1) << name;
        } else {
            ASSERT_TRUE(deOrvex::execute(command)) << name;
            Recordset& r = deOrvex::rs(QStringLiteral("rs") + command);
            EXPECT_EQ(r.recordCount(), count) << name;
            EXPECT_EQ(r.text(QStringLiteral("Societa")), CodesHeldTwice::kClubName) << name;
        }
    }
}

// The DELETE and INSERT succeed inside the transaction and the bad statement returns -1; commit is
// never called, so leaving the scope must undo all of it and leave only 'keep'.
TEST_F(DatabaseTest, AFailureHalfWayThroughATransactionLeavesTheFileAsItWas)
{
    db().execute(QStringLiteral("INSERT INTO Societa (CodSoc) VALUES ('keep')"));
    {
        Transaction tx(db());
        ASSERT_TRUE(tx.isActive());
        EXPECT_EQ(db().execute(QStringLiteral("DELETE FROM Societa")), 1);
        EXPECT_EQ(db().execute(QStringLiteral("INSERT INTO Societa (CodSoc) VALUES ('new')")), 1);
        // execute reports the error by returning -1 rather than throwing, so the block runs on to
        // its end.
        EXPECT_EQ(db().execute(QStringLiteral("INSERT INTO NoSuchTable VALUES (1)")), -1);
        // No commit: leaving the scope rolls everything back.
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT group_concat(CodSoc) FROM Societa")).toString(), QStringLiteral("keep"));
    {
        Transaction tx(db());
        db().execute(QStringLiteral("INSERT INTO Societa (CodSoc) VALUES ('two')"));
        // A committed transaction keeps its row: 'keep' plus 'two' gives a count of 2.
        ASSERT_TRUE(tx.commit());
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM Societa")).toInt(), 2);
}

// Thirty rounds of nested transactions, committed in every mix, must leave as many prepared
// statements as there were after the first insert.
TEST_F(DatabaseTest, TransactionsLeaveNoStatementPreparedBehind)
{
    const QString insert = QStringLiteral("INSERT INTO Societa (CodSoc) VALUES (?)");
    // Run once beforehand so the reused insert statement is already part of the count in before.
    db().execute(insert, {QStringLiteral("0")});
    const int before = db().preparedCount();
    for (int i = 0; i < 30; ++i) {
        Transaction outer(db());
        {
            Transaction inner(db());
            db().execute(insert, {QString::number(i)});
            // Only odd i commits the inner transaction.
            if (i % 2)
                inner.commit();
        }
        // The outer transaction commits unless i is a multiple of 3.
        if (i % 3)
            outer.commit();
    }
    EXPECT_EQ(db().preparedCount(), before);
    // Committed inner and outer: every odd i not a multiple of 3.
    int expected = 1;
    for (int i = 0; i < 30; ++i)
        expected += (i % 2 && i % 3) ? 1 : 0;
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM Societa")).toInt(), expected);
}

// The path is expected to run until a ';' that starts another name=value pair, so semicolons
// inside it stay: "/m/x;;Persist..." gives "/m/x;", surrounding spaces are kept, and text with no
// Data Source gives an empty path.
TEST(Connection, TheFileIsTakenWholeFromTheConnectionText)
{
    const struct
    {
        const char* text;
        const char* path;
    } cases[] = {
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/m/gare;2026/QX-A.mdb;Persist Security Info=False",
         "/m/gare;2026/QX-A.mdb"},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/m/avvio d'oggi;2/QXvuoto.mdb", "/m/avvio d'oggi;2/QXvuoto.mdb"},
        {"data source=/m/a.mdb;User ID=Admin;Password=;Mode=Share Deny None", "/m/a.mdb"},
        {"Data Source=/m/x;Persist Security Info=False;Jet OLEDB:Database Password=", "/m/x"},
        {"Data Source=/m/x;;Persist Security Info=False", "/m/x;"},
        {"Data Source=/m/ a b ", "/m/ a b "},
        {"Provider=Microsoft.Jet.OLEDB.4.0", ""},
    };
    for (const auto& c : cases) {
        Connection conn(QStringLiteral("x"), QString::fromUtf8(c.text));
        EXPECT_EQ(conn.dataSource(), QString::fromUtf8(c.path)) << c.text;
    }
    // textForFile must build text that dataSource reads back whole, even when the path holds
    // semicolons, a quote, spaces or backslashes.
    for (const QString& path : {QStringLiteral("/a;b/c'd e;/QX-X.mdb"), QStringLiteral("C:\\Orvex\\QX-X.mdb")}) {
        Connection conn(QStringLiteral("x"), Connection::textForFile(path));
        EXPECT_EQ(conn.dataSource(), path);
    }
}

// Copies a meet into a folder whose name holds semicolons and a quote, then checks that the
// connection text for it opens and writes, and that openFile later finds the row there.
TEST(Connection, AFileInAFolderHoldingSemicolonsAndQuotesOpensAndSaves)
{
    TempStartup startup;
    QDir(startup.path()).mkdir(QStringLiteral("gare;2026 d'oggi;"));
    const QString path = startup.path() + QStringLiteral("/gare;2026 d'oggi;/QX-T.mdb");
    ASSERT_TRUE(QFile::copy(startup.makeMeet(QStringLiteral("T")), path));
    Connection c(QStringLiteral("x"));
    ASSERT_TRUE(c.repoint(Connection::textForFile(path))) << c.lastError().toStdString();
    EXPECT_EQ(c.execute(QStringLiteral("INSERT INTO Societa (CodSoc) VALUES (?)"), {QStringLiteral("000001")}), 1);
    // Closed before the second connection opens the file, so the read sees the insert.
    c.close();
    Connection again(QStringLiteral("y"));
    ASSERT_TRUE(again.openFile(path));
    EXPECT_EQ(again.scalar(QStringLiteral("SELECT CodSoc FROM Societa")).toString(), QStringLiteral("000001"));
}

// Mid counts from 1 (characters 3 and 4 of SL4X100 are "4X", and with no length it runs to the
// end), Val reads the leading number after spaces and drops the rest, UCase also folds accented
// letters, Nz replaces NULL, and Rnd gives a value in [0, 1).
TEST_F(DatabaseTest, LegacyFunctionsAreAvailableInQueries)
{
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Mid('SL4X100', 3, 2)")).toString(), QStringLiteral("4X"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Mid('SL4X100', 5)")).toString(), QStringLiteral("100"));
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT Val(' 12.5abc')")).toDouble(), 12.5);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT UCase('àb')")).toString(), QStringLiteral("ÀB"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Nz(NULL, 'x')")).toString(), QStringLiteral("x"));
    const double r = db().scalar(QStringLiteral("SELECT Rnd()")).toDouble();
    EXPECT_GE(r, 0);
    EXPECT_LT(r, 1);
}

// 4096 bytes of 'x' are no SQLite file, so openFile must fail and name the file as damaged.
TEST_F(DatabaseTest, AFileThatIsNoDatabaseDoesNotOpen)
{
    const QString junk = startup.file(QStringLiteral("junk.mdb"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    Connection c(QStringLiteral("x"));
    EXPECT_FALSE(c.openFile(junk));
    // Named as damaged, not only as a file that cannot be opened.
    EXPECT_EQ(c.lastError(),
              QStringLiteral("Impossibile aprire il file ") + junk + QStringLiteral(": il file è danneggiato"));
    // A missing file gives the plain message without the damaged suffix, and openFile must not
    // create the file.
    EXPECT_FALSE(c.openFile(startup.file(QStringLiteral("missing.mdb"))));
    EXPECT_EQ(c.lastError(),
              QStringLiteral("Impossibile aprire il file ") + startup.file(QStringLiteral("missing.mdb")));
    EXPECT_FALSE(QFile::exists(startup.file(QStringLiteral("missing.mdb"))));
}

// The Anno values 10, 9 and 100 sort as numbers, giving b, a, c; sorted as text they would give a,
// c, b.
TEST_F(DatabaseTest, GridModelShowsAndSortsByRawValue)
{
    db().execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Anno) VALUES ('a', 10), ('b', 9), ('c', 100)"));
    Recordset& a = deOrvex::rs(QStringLiteral("rsAtletiMan"));
    ASSERT_TRUE(a.open(QStringLiteral("select * from Atleti")));
    RecordsetModel m;
    m.setRecordset(&a);
    // Each column gives a field name, a header and an empty third part.
    m.setColumns({{QStringLiteral("CodAtl"), QStringLiteral("Codice"), {}}, {QStringLiteral("Anno"), QStringLiteral("Anno"), {}}});
    EXPECT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Codice"));
    m.sort(1, Qt::AscendingOrder);
    EXPECT_EQ(m.data(m.index(0, 0)).toString(), QStringLiteral("b"));
    EXPECT_EQ(m.data(m.index(2, 0)).toString(), QStringLiteral("c"));
    // Closing the recordset empties the model, which follows the recordset rather than keeping its
    // own copy of the rows.
    a.close();
    EXPECT_EQ(m.rowCount(), 0);
}

// orderIgnoringCase puts COLLATE CASEFREE after each ORDER BY and GROUP BY term, before DESC,
// unless the term already names a collation; a term ends at a comma, LIMIT, HAVING or a window
// frame's ROWS, RANGE or GROUPS, and quoted text or a statement with no such clause stays as
// written.
TEST(Connection, OrderAndGroupTermsIgnoreLetterCaseUnlessTheyNameACollation)
{
    const std::pair<QString, QString> cases[] = {
        {"SELECT * FROM Atleti ORDER BY Cognome, Nome",
         "SELECT * FROM Atleti ORDER BY Cognome COLLATE CASEFREE, Nome COLLATE CASEFREE"},
        {"SELECT * FROM t ORDER BY Gara DESC, ID LIMIT 1",
         "SELECT * FROM t ORDER BY Gara COLLATE CASEFREE DESC, ID COLLATE CASEFREE LIMIT 1"},
        {"SELECT a FROM t GROUP BY a COLLATE NOCASE ORDER BY 1", "SELECT a FROM t GROUP BY a COLLATE NOCASE ORDER BY 1 COLLATE CASEFREE"},
        {"SELECT a, count(*) FROM t GROUP BY a HAVING count(*) > 1",
         "SELECT a, count(*) FROM t GROUP BY a COLLATE CASEFREE HAVING count(*) > 1"},
        {"SELECT (SELECT x FROM u ORDER BY u.ID LIMIT 1) AS y FROM t ORDER BY substr(d, 7, 4), +i.Gara",
         "SELECT (SELECT x FROM u ORDER BY u.ID COLLATE CASEFREE LIMIT 1) AS y FROM t ORDER BY substr(d, 7, 4) COLLATE "
         "CASEFREE, +i.Gara COLLATE CASEFREE"},
        {"SELECT * FROM t WHERE n = 'ORDER BY x' ORDER BY CASE WHEN a = '' THEN 'z' ELSE a END",
         "SELECT * FROM t WHERE n = 'ORDER BY x' ORDER BY CASE WHEN a = '' THEN 'z' ELSE a END COLLATE CASEFREE"},
        {"SELECT * FROM t WHERE Gara = ?", "SELECT * FROM t WHERE Gara = ?"},
        // A window's frame stays as written; its ORDER BY ends before it.
        {"SELECT sum(x) OVER (ORDER BY a ROWS BETWEEN 1 PRECEDING AND CURRENT ROW) FROM t",
         "SELECT sum(x) OVER (ORDER BY a COLLATE CASEFREE ROWS BETWEEN 1 PRECEDING AND CURRENT ROW) FROM t"},
        {"SELECT sum(x) OVER (PARTITION BY b ORDER BY a DESC RANGE BETWEEN UNBOUNDED PRECEDING AND 1 FOLLOWING "
         "EXCLUDE TIES) FROM t",
         "SELECT sum(x) OVER (PARTITION BY b ORDER BY a COLLATE CASEFREE DESC RANGE BETWEEN UNBOUNDED PRECEDING AND 1 "
         "FOLLOWING EXCLUDE TIES) FROM t"},
        {"SELECT sum(x) OVER w FROM t WINDOW w AS (ORDER BY a GROUPS CURRENT ROW) ORDER BY 1",
         "SELECT sum(x) OVER w FROM t WINDOW w AS (ORDER BY a COLLATE CASEFREE GROUPS CURRENT ROW) ORDER BY 1 COLLATE "
         "CASEFREE"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(Connection::orderIgnoringCase(in), out) << in.toStdString();
}

// The rewritten statements run, and numbered columns sort by the letter rule.
TEST_F(DatabaseTest, WindowFramesRunAndNumberedColumnsSortAsADictionary)
{
    // Four surnames that mix capitals, an accent and a lower-case start; in plain byte order they
    // would come BIANCHI, Zanetti, de Rossi, ÀLVARO.
    db().execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Anno) VALUES ('1', 'Zanetti', 2010), "
                                "('2', 'de Rossi', 2011), ('3', 'ÀLVARO', 2012), ('4', 'BIANCHI', 2009)"));
    // Opens sql on a throwaway Recordset and returns its first column as text, row by row.
    auto column = [&](const QString& sql) {
        Recordset r(QString(), &db());
        EXPECT_TRUE(r.open(sql)) << sql.toStdString() << ": " << r.lastError().toStdString();
        QStringList out;
        for (int i = 0; i < r.recordCount(); ++i)
            out << r.valueAt(i, 0).toString();
        return out;
    };
    const QStringList dictionary{QStringLiteral("ÀLVARO"), "BIANCHI", "de Rossi", "Zanetti"};
    // ORDER BY 1 names a column by number and still gets CASEFREE, so the surnames come in
    // dictionary order.
    EXPECT_EQ(column(QStringLiteral("SELECT Cognome, Anno FROM Atleti ORDER BY 1")), dictionary);
    EXPECT_EQ(column(QStringLiteral("SELECT Cognome FROM Atleti GROUP BY 1 ORDER BY 1")), dictionary);
    // Numbers keep numeric order, here descending.
    EXPECT_EQ(column(QStringLiteral("SELECT Anno FROM Atleti ORDER BY 1 DESC")), (QStringList{"2012", "2011", "2010", "2009"}));
    // Worked sums over the row before and the current one, in dictionary order: ÀLVARO 2012 alone;
    // BIANCHI 2012+2009 = 4021; de Rossi 2009+2011 = 4020; Zanetti 2011+2010 = 4021.
    EXPECT_EQ(column(QStringLiteral("SELECT Cognome || ':' || sum(Anno) OVER (ORDER BY Cognome ROWS BETWEEN 1 "
                                    "PRECEDING AND CURRENT ROW) FROM Atleti ORDER BY Cognome")),
              (QStringList{QStringLiteral("ÀLVARO:2012"), "BIANCHI:4021", "de Rossi:4020", "Zanetti:4021"}));
    // Counting the rows up to the current one, leaving itself out, gives 0 to 3; the frame clause
    // must come through the rewrite intact for the statement to run at all.
    EXPECT_EQ(column(QStringLiteral("SELECT count(*) OVER w FROM Atleti WINDOW w AS (ORDER BY Cognome RANGE BETWEEN "
                                    "UNBOUNDED PRECEDING AND CURRENT ROW EXCLUDE CURRENT ROW) ORDER BY Cognome")),
              (QStringList{"0", "1", "2", "3"}));
}

// Same four surnames; checks the dictionary rule in ORDER BY, in CASEFREE equality, in LIKE, in
// the recordset's own sort and in grouping.
TEST_F(DatabaseTest, QueriesCompareAndSortTextAsADictionary)
{
    db().execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Anno) VALUES ('1', 'Zanetti', 2010), "
                                "('2', 'de Rossi', 2011), ('3', 'ÀLVARO', 2012), ('4', 'BIANCHI', 2009)"));
    Recordset r(QString(), &db());
    ASSERT_TRUE(r.open(QStringLiteral("SELECT Cognome FROM Atleti ORDER BY Cognome")));
    QStringList order;
    for (int i = 0; i < r.recordCount(); ++i)
        order << r.valueAt(i, 0).toString();
    EXPECT_EQ(order, (QStringList{QStringLiteral("ÀLVARO"), "BIANCHI", "de Rossi", "Zanetti"}));
    // CASEFREE folds accented letters too, so CANTÙ equals Cantù.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ? = ? COLLATE CASEFREE"), {QStringLiteral("CANTÙ"), QStringLiteral("Cantù")})
                  .toInt(),
              1);
    // NOCASE stays SQLite's own, the rule of the indexes and of event keys: A-Z folded only.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ? = ? COLLATE NOCASE"), {QStringLiteral("ÉLITE"), QStringLiteral("élite")})
                  .toInt(),
              0);
    // Here the two texts differ only in A-Z letters, so NOCASE finds them equal, while É against é
    // above does not.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ? = ? COLLATE NOCASE"), {QStringLiteral("ÉLITE"), QStringLiteral("Élite")})
                  .toInt(),
              1);
    // LIKE follows the same rule.
    const std::tuple<QString, QString, int> likes[] = {
        {QStringLiteral("CANTÙ"), QStringLiteral("cantù%"), 1}, {"de Rossi", "D%", 1},     {"Rossi", "r_ss_", 1},
        {QStringLiteral("Cantù"), "Cantu", 0},                 {"ROSSI", "%SS%", 1},       {"50%", "50\\%", 1},
        {"500", "50\\%", 0},                                   {"ab", "a", 0},             {"", "%", 1},
    };
    // LIKE folds the case of accented letters (cantù% matches CANTÙ) but does not drop accents
    // (Cantù against Cantu fails); _ and % work as usual, a backslash escapes %, the pattern must
    // cover the whole text, and % matches an empty text.
    for (const auto& [text, pattern, match] : likes)
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT ? LIKE ? ESCAPE '\\'"), {text, pattern}).toInt(), match)
            << text.toStdString() << " LIKE " << pattern.toStdString();
    // Numbers still order as numbers.
    ASSERT_TRUE(r.open(QStringLiteral("SELECT Anno FROM Atleti ORDER BY Anno DESC")));
    EXPECT_EQ(r.valueAt(0, 0).toInt(), 2012);
    // The grid's own sort and the grouped commands follow the same rule.
    ASSERT_TRUE(r.open(QStringLiteral("SELECT Cognome FROM Atleti")));
    // setSort reorders the rows already read, and under the dictionary rule the third one is de
    // Rossi.
    r.setSort(QStringLiteral("Cognome"));
    EXPECT_EQ(r.valueAt(2, 0).toString(), QStringLiteral("de Rossi"));
    // runGrouped groups S by the same rule, so 'Cantù' and 'CANTÙ' form one group.
    const GroupedResult g = runGrouped(db(), QStringLiteral("SELECT 'Cantù' AS S UNION ALL SELECT 'CANTÙ'"),
                                       {QStringLiteral("S")});
    EXPECT_EQ(g.groups.size(), 1);
}

// A meet file written before the text rule: its event index was built by SQLite's own NOCASE.
TEST_F(DatabaseTest, AMeetFileMadeBeforeTheTextRuleGivesTheSameAnswers)
{
    // The file is built through a raw handle where NOCASE is SQLite's own, so its indexes follow
    // A-Z folding only.
    const QString oldPath = startup.file(QStringLiteral("old.mdb"));
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(oldPath.toUtf8().constData(), &raw), SQLITE_OK);
        QFile schema(QStringLiteral(":/data/meet.sql"));
        ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
        // The schema comes from the program's resources, so the raw file and the fresh meet share
        // one layout.
        ASSERT_EQ(sqlite3_exec(raw, schema.readAll().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
    }
    // Rows 1 and 2 differ only in the A-Z case of event, sex and category; row 3 is another event
    // and row 4 another sex.
    const char* fill = "INSERT INTO Iscrizioni (CodAtl, Gara, SessoGara, CategoriaGara, AnnoGara, LivelloGara) VALUES "
                       "('1', 'SL50', 'M', 'ESORDIENTI A', '', ''), ('2', 'sl50', 'm', 'Esordienti A', '', ''), "
                       "('3', 'DO50', 'M', 'Esordienti A', '', ''), ('4', 'SL50', 'F', 'esordienti a', '', '')";
    // Returns the count for one event key, then the CodAtl order. Worked: Sl50, M and ESORDIENTI a
    // match rows 1 and 2, giving "2"; the order puts DO50 first (3), then both SL50 spellings
    // together, with F (4) before M (1, 2).
    auto answers = [&](Connection& c) {
        QStringList out;
        out << c.scalar(QStringLiteral("SELECT count(*) FROM Iscrizioni WHERE Gara = ? COLLATE NOCASE AND SessoGara = ? "
                                       "COLLATE NOCASE AND CategoriaGara = ? COLLATE NOCASE"),
                        {QStringLiteral("Sl50"), QStringLiteral("M"), QStringLiteral("ESORDIENTI a")})
                   .toString();
        Recordset r(QString(), &c);
        r.open(QStringLiteral("SELECT CodAtl FROM Iscrizioni ORDER BY Gara, SessoGara, CodAtl"));
        for (int i = 0; i < r.recordCount(); ++i)
            out << r.valueAt(i, 0).toString();
        return out;
    };
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(oldPath.toUtf8().constData(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, fill, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
    }
    // The bytes are taken before the program opens the file, so the end of the test can show that
    // opening and querying wrote nothing to it.
    QFile before(oldPath);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    before.close();
    // The same rows go into the fresh meet so that both files can be asked the same questions.
    db().execute(QString::fromUtf8(fill));
    Connection old(QStringLiteral("old"));
    ASSERT_TRUE(old.openFile(oldPath));
    const QStringList fresh = answers(db());
    EXPECT_EQ(fresh, (QStringList{"2", "3", "4", "1", "2"}));
    EXPECT_EQ(answers(old), fresh);
    // integrity_check reports index entries out of order, so "ok" shows the program's reading left
    // the file's indexes sound.
    EXPECT_EQ(old.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    old.close();
    QFile after(oldPath);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytes) << "opening and reading leave the file as it was";
}

namespace {

// Inserts 240 entries where i % 6 fixes every key column: SL50 for even i and DO50 for odd, CodSoc
// i % 3, and six category texts, five of them spellings of one word that differ only in letter
// case and accent, each on 40 rows.
const char* const kAccentedEntries =
    "INSERT INTO Iscrizioni (CodAtl, CodSoc, Gara, SessoGara, CategoriaGara, AnnoGara, LivelloGara) "
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 240) "
    "SELECT i, i % 3, CASE i % 2 WHEN 0 THEN 'SL50' ELSE 'DO50' END, 'M', "
    "CASE i % 6 WHEN 0 THEN 'Élite' WHEN 1 THEN 'Esordienti A' WHEN 2 THEN 'élite' WHEN 3 THEN 'ÉLITE' "
    "WHEN 4 THEN 'Èlite' ELSE 'Ragazzi' END, '', '' FROM n";

// Writes the accented entries into the file as the version before did: its letter rule as NOCASE,
// so the event indexes follow that rule, and no mark.
void writeAsTheLetterRuleVersion(const QString& path)
{
    sqlite3* old = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &old), SQLITE_OK);
    // With the letter rule registered under the name NOCASE on this handle, the event indexes are
    // built in that rule's order while the file itself names only NOCASE.
    registerLetterRuleAsNocase(old);
    // user_version 0 leaves the file without the mark the program checks for, so opening it calls
    // for the rebuild seen in the busy-file test below.
    ASSERT_EQ(sqlite3_exec(old, "PRAGMA user_version = 0", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(old, kAccentedEntries, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(old);
}

} // namespace

// Entries the program writes leave a file that SQLite's own tools find sound and look up right.
TEST_F(DatabaseTest, EntriesWrittenByTheProgramAreSoundForSqlitesOwnTools)
{
    // All 240 rows go in through the program's own connection.
    ASSERT_EQ(db().execute(QString::fromUtf8(kAccentedEntries)), 240);
    // Only rows with the exact text 'élite' are candidates, and the test expects 20 of them to be
    // deleted, removing accented keys from the indexes.
    ASSERT_EQ(db().execute(QStringLiteral("DELETE FROM Iscrizioni WHERE CategoriaGara = 'élite' AND ID % 4 = 0")), 20);
    // Worked: NOCASE folds only A-Z, so 'ÉLITE' matches 'Élite' and 'ÉLITE' but not 'élite' or
    // 'Èlite'; the 'ÉLITE' rows have odd i and so DO50, which leaves the 40 'Élite' rows on SL50,
    // none touched by the delete.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM Iscrizioni WHERE CategoriaGara = 'ÉLITE' COLLATE NOCASE "
                                         "AND Gara = 'SL50' COLLATE NOCASE AND SessoGara = 'm' COLLATE NOCASE"))
                  .toInt(),
              40);
    // Closed so that the raw handle below finds the file exactly as the program left it.
    db().close();
    sqlite3* plain = nullptr;
    ASSERT_EQ(sqlite3_open(meet.toUtf8().constData(), &plain), SQLITE_OK);
    // Both checks run through a plain handle with SQLite's own NOCASE, the view other SQLite tools
    // have of the file.
    EXPECT_EQ(integrityCheck(plain), QStringLiteral("ok"));
    EXPECT_EQ(eventLookupsOffIndex(plain), QStringList());
    sqlite3_close(plain);
}

// A read-only meet whose indexes the version before built with its letter rule cannot be rebuilt:
// it is read with the rule it was built with, so every lookup still finds what is there, and
// the file is left as it was.
TEST_F(DatabaseTest, AReadOnlyMeetBuiltByTheLetterRuleIsLookedUpRightAndLeftAsItWas)
{
    // db() is closed so the raw handle can write the file before it is made read-only.
    db().close();
    writeAsTheLetterRuleVersion(meet);
    // Without write permission the program cannot rebuild the indexes, so it must read them with
    // the rule they were built by.
    ASSERT_TRUE(QFile::setPermissions(meet, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    QFile before(meet);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    before.close();
    Connection c(QStringLiteral("readonly"));
    ASSERT_TRUE(c.openFile(meet)) << c.lastError().toStdString();
    // ConnectionProbe::handle gives the raw handle of c, so the check runs with the collations c
    // registered.
    EXPECT_EQ(eventLookupsOffIndex(ConnectionProbe::handle(c)), QStringList());
    // 'Esordienti A' is on i % 6 == 1, always odd and so DO50, which makes 40 rows.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM Iscrizioni WHERE CategoriaGara = 'Esordienti a' COLLATE "
                                      "NOCASE AND Gara = 'DO50' COLLATE NOCASE")).toInt(),
              40);
    c.close();
    QFile after(meet);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytes);
    QFile::setPermissions(meet, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A read-only meet written first by the letter-rule version and then by SQLite's own tools has
// event indexes in no order at all: the program's lookups give every key the count of a full
// scan, ASCII keys included, and the file is left as it was.
TEST_F(DatabaseTest, AReadOnlyMeetWhoseIndexesFollowNoRuleIsLookedUpRightAndLeftAsItWas)
{
    // The file is written with the letter rule first, then by a plain handle below, so its indexes
    // mix two orders.
    db().close();
    writeAsTheLetterRuleVersion(meet);
    sqlite3* plain = nullptr;
    ASSERT_EQ(sqlite3_open(meet.toUtf8().constData(), &plain), SQLITE_OK);
    // The same 240 rows again, this time placed in the indexes by SQLite's own NOCASE.
    ASSERT_EQ(sqlite3_exec(plain, kAccentedEntries, nullptr, nullptr, nullptr), SQLITE_OK);
    // Confirms the indexes really are out of order before the program is tried on them.
    ASSERT_NE(eventLookupsOffIndex(plain), QStringList()) << "the file's indexes follow no rule";
    ASSERT_TRUE(QFile::setPermissions(meet, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    QFile before(meet);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    before.close();

    // Each event key and club-and-event key, counted by SQLite's own NOCASE over the whole table.
    struct Lookup
    {
        const char* keys;
        const char* where;
    };
    // Two key lists: the five event columns, and club plus three event columns; i % 6 fixes all of
    // them, so each list gives at most six keys, and the total of at least 12 needs both to give
    // all six.
    const Lookup lookups[] = {
        {"SELECT DISTINCT Gara, SessoGara, CategoriaGara, AnnoGara, LivelloGara FROM Iscrizioni NOT INDEXED",
         "Gara = ? COLLATE NOCASE AND SessoGara = ? COLLATE NOCASE AND CategoriaGara = ? COLLATE NOCASE AND "
         "AnnoGara = ? COLLATE NOCASE AND LivelloGara = ? COLLATE NOCASE"},
        {"SELECT DISTINCT CodSoc, Gara, SessoGara, CategoriaGara FROM Iscrizioni NOT INDEXED",
         "CodSoc = ? AND Gara = ? COLLATE NOCASE AND SessoGara = ? COLLATE NOCASE AND CategoriaGara = ? COLLATE "
         "NOCASE"},
    };
    Connection c(QStringLiteral("readonly"));
    ASSERT_TRUE(c.openFile(meet)) << c.lastError().toStdString();
    int keys = 0;
    for (const Lookup& l : lookups) {
        sqlite3_stmt* list = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(plain, l.keys, -1, &list, nullptr), SQLITE_OK);
        // The reference count forces a full scan with NOT INDEXED through the plain handle, while
        // the program's lookup is free to use the indexes.
        const QByteArray scan = QByteArrayLiteral("SELECT count(*) FROM Iscrizioni NOT INDEXED WHERE ") + l.where;
        const QString lookup = QStringLiteral("SELECT count(*) FROM Iscrizioni WHERE ") + QString::fromUtf8(l.where);
        while (sqlite3_step(list) == SQLITE_ROW) {
            QVariantList key;
            sqlite3_stmt* count = nullptr;
            // Prepared afresh for each key so that every key starts from new bindings.
            ASSERT_EQ(sqlite3_prepare_v2(plain, scan.constData(), -1, &count, nullptr), SQLITE_OK);
            for (int i = 0; i < sqlite3_column_count(list); ++i) {
                key << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(list, i)));
                // Values bind by position, in the order of the ? marks in where; SQLITE_TRANSIENT
                // makes SQLite copy the text before list is stepped again.
                sqlite3_bind_text(count, i + 1, reinterpret_cast<const char*>(sqlite3_column_text(list, i)), -1,
                                  SQLITE_TRANSIENT);
            }
            ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
            // On failure the category is printed, the key part whose spellings differ by accent
            // and case.
            EXPECT_EQ(c.scalar(lookup, key).toInt(), sqlite3_column_int(count, 0))
                << key.value(2).toString().toStdString();
            sqlite3_finalize(count);
            ++keys;
        }
        sqlite3_finalize(list);
    }
    EXPECT_GE(keys, 12);
    c.close();
    sqlite3_close(plain);
    QFile after(meet);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytes);
    QFile::setPermissions(meet, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The rebuild such a file needs waits for another program that is writing it: the meet does not
// open and says why, and opens rebuilt once the other program has finished.
TEST_F(DatabaseTest, AMeetToRebuildWhileAnotherProgramWritesItOpensAfterwards)
{
    db().close();
    writeAsTheLetterRuleVersion(meet);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(meet.toUtf8().constData(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock, so the rebuild this file needs cannot start.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    Connection c(QStringLiteral("busy"));
    // Opening must fail while the other handle holds the lock, not hang or open the file without
    // the rebuild.
    EXPECT_FALSE(c.openFile(meet));
    EXPECT_TRUE(c.lastError().contains(QStringLiteral("è in uso da un altro programma"))) << c.lastError().toStdString();
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // The same Connection is tried again once the lock is gone.
    ASSERT_TRUE(c.openFile(meet)) << c.lastError().toStdString();
    EXPECT_EQ(eventLookupsOffIndex(ConnectionProbe::handle(c)), QStringList());
    // The file was written with user_version 0; 1 is the mark left by the rebuild.
    EXPECT_EQ(c.scalar(QStringLiteral("PRAGMA user_version")).toInt(), 1);
    c.close();
    sqlite3* plain = nullptr;
    ASSERT_EQ(sqlite3_open(meet.toUtf8().constData(), &plain), SQLITE_OK);
    EXPECT_EQ(integrityCheck(plain), QStringLiteral("ok"));
    sqlite3_close(plain);
}

// Values lent to a statement are stored as the caller holds them, a null text as an empty one
// (as a text in a QVariant is); the caller's texts are left untouched (a literal is not copied
// into the caller's string to end it with a zero), and once execute returns the reused statement
// points into none of them.
TEST(Connection, LentValuesAreStoredAsGivenAndLetGoBeforeTheCallReturns)
{
    TempStartup s;
    Connection c(QStringLiteral("lent"));
    const QString path = s.file(QStringLiteral("lent.db"));
    ASSERT_TRUE(Connection::createFile(path, QStringLiteral("CREATE TABLE t (n INTEGER, a TEXT, b TEXT, c TEXT)"),
                                       nullptr));
    ASSERT_TRUE(c.openFile(path));
    const QString sql = QStringLiteral("INSERT INTO t (n, a, b, c) VALUES (?, ?, ?, ?)");
    struct Case
    {
        const char* what;
        QString a;
        bool nullB;
        QString c;
        const char* stored;
    };
    // A null QString must be stored as an empty text, not NULL; addNull gives a real NULL; the
    // last case stores plain texts as they are.
    const Case cases[] = {
        {"a null text is an empty one", QString(), false, QStringLiteral("x"), "7||b|x"},
        {"an absent value is NULL", QStringLiteral("àèì Ω"), true, QStringLiteral(""), "7|àèì Ω|<null>|"},
        {"a literal's own text", QStringLiteral("PIPPO"), false, QStringLiteral("ROSSI"), "7|PIPPO|b|ROSSI"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ASSERT_GE(c.execute(QStringLiteral("DELETE FROM t")), 0);
        QString a = k.a;
        QString b = QStringLiteral("b");
        QString cText = k.c;
        // The pointer is taken before the call; equal afterwards means a was neither detached nor
        // copied to end it with a zero.
        const QChar* aData = a.constData();
        BorrowedValues v;
        v.addInteger(7);
        v.addText(a);
        if (k.nullB)
            v.addNull();
        else
            v.addText(b);
        v.addText(cText);
        // executeBorrowed returns the rows changed, 1 for this insert.
        ASSERT_EQ(c.executeBorrowed(sql, v), 1) << c.lastError().toStdString();
        EXPECT_EQ(a.constData(), aData);
        QString stored;
        // typeof(a) must be 'text' in every case, including the null QString of the first.
        c.query(QStringLiteral("SELECT n, a, b, c, typeof(a) FROM t"), {}, [&stored](const QueryRow& r) {
            stored = r.text(0) + u'|' + r.text(1) + u'|' + (r.isNull(2) ? QStringLiteral("<null>") : r.text(2)) +
                     u'|' + r.text(3);
            EXPECT_EQ(r.text(4), QStringLiteral("text"));
            return true;
        });
        EXPECT_EQ(stored, QString::fromUtf8(k.stored));
        // The statement kept for the next row holds no value any more.
        int found = 0;
        // Walks every statement still prepared on the handle of c, keeping only the reused insert.
        for (sqlite3_stmt* st = sqlite3_next_stmt(ConnectionProbe::handle(c), nullptr); st;
             st = sqlite3_next_stmt(ConnectionProbe::handle(c), st)) {
            if (QString::fromUtf8(sqlite3_sql(st)) != sql)
                continue;
            ++found;
            char* expanded = sqlite3_expanded_sql(st);
            // The expanded text shows NULL for every parameter, so the kept statement holds no
            // values pointing into the caller's strings.
            EXPECT_STREQ(expanded, "INSERT INTO t (n, a, b, c) VALUES (NULL, NULL, NULL, NULL)");
            sqlite3_free(expanded);
        }
        // Exactly one copy of the insert is kept, however many times it runs.
        EXPECT_EQ(found, 1);
    }
}

// One query text kept across two files attached under one name, the second without a column the
// first holds: "*" names the columns of the file attached now, each value under its own name.
TEST(RecordsetColumns, AStarQueryKeptAcrossAnotherFileNamesItsColumns)
{
    TempStartup s;
    const QString whole = s.file(QStringLiteral("whole.db"));
    const QString older = s.file(QStringLiteral("older.db"));
    // whole.t has columns a, b and c; older.t lacks b.
    for (const auto& [path, create] :
         {std::pair{whole, "CREATE TABLE t (ID INTEGER PRIMARY KEY, a TEXT, b TEXT, c TEXT); "
                           "INSERT INTO t (a, b, c) VALUES ('a1', 'b1', 'c1');"},
          std::pair{older, "CREATE TABLE t (ID INTEGER PRIMARY KEY, a TEXT, c TEXT); "
                           "INSERT INTO t (a, c) VALUES ('a2', 'c2');"}})
        ASSERT_TRUE(Connection::createFile(path, QString::fromUtf8(create), nullptr));
    // The main file only needs to exist so that others can be attached to it.
    ASSERT_TRUE(Connection::createFile(s.file(QStringLiteral("main.db")), QStringLiteral("CREATE TABLE x (y);"), nullptr));
    Connection c(QStringLiteral("attaching"));
    ASSERT_TRUE(c.openFile(s.file(QStringLiteral("main.db"))));
    const struct
    {
        QString path;
        const char* c;
        bool hasB;
    } files[] = {{whole, "c1", true}, {older, "c2", false}, {whole, "c1", true}};
    for (const auto& f : files) {
        // The path is passed as a bound parameter of ATTACH.
        ASSERT_GE(c.execute(QStringLiteral("ATTACH DATABASE ? AS other"), {f.path}), 0) << c.lastError().toStdString();
        Recordset r(QString(), &c);
        ASSERT_TRUE(r.open(QStringLiteral("SELECT * FROM other.t ORDER BY ID")));
        ASSERT_EQ(r.recordCount(), 1);
        r.moveFirst();
        EXPECT_EQ(r.text(QStringLiteral("c")), QString::fromLatin1(f.c));
        // ID plus three text columns, or two when b is absent.
        EXPECT_EQ(r.fieldCount(), f.hasB ? 4 : 3);
        // Detached so the next file can take the same name.
        ASSERT_GE(c.execute(QStringLiteral("DETACH DATABASE other")), 0);
    }
}
