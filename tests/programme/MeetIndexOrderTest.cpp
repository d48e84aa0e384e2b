/*
 * Checks that a meet file written by a plain SQLite connection is opened, seeded and edited
 * correctly by the program, and stays sound under stock SQLite. The connection writing the file
 * either keeps SQLite's built-in NOCASE or has the letter rule registered under that name. The
 * program's own connection is closed first; fillWith then writes events and entries with raw
 * sqlite3 calls, and Startup::apriManifestazione reopens the meet. The test then checks that event
 * lookups use an index, recalculates heats, deletes and updates rows, runs integrity check, and
 * reopens the file with a plain connection. A separate test checks that three event-key
 * comparisons agree on the same category pairs.
 */
#include "ProgrammeFixture.h"

#include "entries/EntryQueries.h"
#include "platform/Database.h"
#include "platform/StatusPanels.h"
#include "platform/TextCase.h"
#include "programme/EventCounts.h"
#include "programme/frmProgrammaGare.h"
#include "shell/Startup.h"
#include "shell/deOrvex.h"
#include "support/ConnectionProbe.h"
#include "support/MeetIndexes.h"

#include <QFileInfo>
#include <sqlite3.h>
#include <tuple>

namespace {

// Who wrote the entries and built the event indexes of a meet the program then opens.
enum class Builder
{
    PlainSqlite, // SQLite's own NOCASE: earlier versions of the program, SQLite's tools
    LetterRule,  // the version that put its letter rule in NOCASE's place
};

// Runs once per Builder value. Each run rewrites the same meet file, so GetParam() alone decides
// how the rows and their index keys were written.
class MeetFromAnotherBuilder : public ProgrammeTest, public ::testing::WithParamInterface<Builder>
{
protected:
    QString meetPath() const { return ts.meetsFolder() + QStringLiteral("QX-TEST.mdb"); }

    // Fills the open meet's file through a plain connection: programmed events with accented and
    // plain categories ("Élite" sorts before "Esordienti" by the letter rule, after it by bytes),
    // eight entries each, over three clubs.
    void fillWith(Builder builder)
    {
        // Fills the meet through its own connection, separate from the program's, so the program's
        // letter rule is absent unless registered below.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(meetPath().toUtf8().constData(), &db), SQLITE_OK);
        // Registering the letter rule as NOCASE on this connection makes every NOCASE comparison
        // and index key written here follow that rule instead of SQLite's.
        if (builder == Builder::LetterRule)
            registerLetterRuleAsNocase(db);
        // Resetting user_version to 0 makes the file look not yet rebuilt; the test later expects
        // 1 once the program has opened it. BEGIN wraps every insert in one transaction, committed
        // after the loops.
        ASSERT_EQ(sqlite3_exec(db, "BEGIN; PRAGMA user_version = 0", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_stmt* event = nullptr;
        sqlite3_stmt* entry = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db,
                                     "INSERT INTO Programma (ProgressivoGara, Gara, SessoGara, CategoriaGara, AnnoGara, "
                                     "LivelloGara, TipoGara, DurataGara, DataGara, OraGara) "
                                     "VALUES (?, ?, ?, ?, '', '', 'S ', 0, '15/03/2026', '10.00')",
                                     -1, &event, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_prepare_v2(db,
                                     "INSERT INTO Iscrizioni (CodAtl, CodSoc, Gara, SessoGara, CategoriaGara, AnnoGara, "
                                     "LivelloGara, FlagStaffetta, TempoIscrizione) VALUES (?, ?, ?, ?, ?, '', '', 'A', ?)",
                                     -1, &entry, nullptr),
                  SQLITE_OK);
        const char* const events[] = {"SL50", "DO50", "RA50"};
        const char* const sexes[] = {"M", "F"};
        // Seven categories: three spellings of the same word differ only by accent or case, so the
        // event key must keep them apart.
        const char* const categories[] = {"Élite", "Esordienti A", "ESORDIENTI B", "Ragazzi",
                                          "Seniores", "élite", "Èlite"};
        // Gives 3 events × 2 sexes × 7 categories = 42 event rows with progressives 10 to 420, and
        // 8 entries each = 336 entries. Athlete codes run from 1 to 336, and athlete % 3 spreads
        // them over clubs 0, 1 and 2.
        int progr = 0, athlete = 0;
        for (const char* g : events)
            for (const char* s : sexes)
                for (const char* k : categories) {
                    progr += 10;
                    sqlite3_bind_int(event, 1, progr);
                    sqlite3_bind_text(event, 2, g, -1, SQLITE_STATIC);
                    sqlite3_bind_text(event, 3, s, -1, SQLITE_STATIC);
                    sqlite3_bind_text(event, 4, k, -1, SQLITE_STATIC);
                    ASSERT_EQ(sqlite3_step(event), SQLITE_DONE);
                    // Resetting lets the statement run again. Bindings persist until rebound, and
                    // every parameter is rebound on each pass.
                    sqlite3_reset(event);
                    for (int i = 0; i < 8; ++i) {
                        const QByteArray code = QByteArray::number(++athlete);
                        const QByteArray club = QByteArray::number(athlete % 3);
                        // Entry times 00.30.00 to 00.37.00 give the eight entries of an event
                        // distinct times.
                        const QByteArray time = "00.3" + QByteArray::number(i) + ".00";
                        // Uses SQLITE_TRANSIENT because these QByteArrays die at the end of the
                        // loop body; the string literals can stay SQLITE_STATIC.
                        sqlite3_bind_text(entry, 1, code.constData(), -1, SQLITE_TRANSIENT);
                        sqlite3_bind_text(entry, 2, club.constData(), -1, SQLITE_TRANSIENT);
                        sqlite3_bind_text(entry, 3, g, -1, SQLITE_STATIC);
                        sqlite3_bind_text(entry, 4, s, -1, SQLITE_STATIC);
                        sqlite3_bind_text(entry, 5, k, -1, SQLITE_STATIC);
                        sqlite3_bind_text(entry, 6, time.constData(), -1, SQLITE_TRANSIENT);
                        ASSERT_EQ(sqlite3_step(entry), SQLITE_DONE);
                        sqlite3_reset(entry);
                    }
                }
        sqlite3_finalize(event);
        sqlite3_finalize(entry);
        ASSERT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    int userVersion()
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(meetPath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr);
        const int v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
        sqlite3_finalize(st);
        sqlite3_close(db);
        return v;
    }
};

} // namespace

// A meet whose entries and event indexes another program wrote is read and changed right by this
// one, and stays sound for SQLite's own tools.
TEST_P(MeetFromAnotherBuilder, IsReadSeededAndChangedRightAndStaysSound)
{
    // Closes the program's connection so the fill is not written under a handle the program still
    // holds open.
    deOrvex::Manifestazione().close();
    fillWith(GetParam());
    Startup::apriManifestazione(QFileInfo(meetPath()).fileName());
    Connection& db = deOrvex::Manifestazione();
    ASSERT_TRUE(db.isOpen());
    // An empty list means no event lookup plan falls back to a scan of the table.
    EXPECT_EQ(eventLookupsOffIndex(ConnectionProbe::handle(db)), QStringList());

    frmProgrammaGare& w = open();
    // Answers OK in advance, for the confirmation that the recalculation asks.
    dlg.answer(Dialogs::Answer::OK);
    w.cmdRicalcolaBatterie_Click();
    EXPECT_EQ(w.sbStato->panel(2), QStringLiteral("Ricalcolo effettuato per tutte le gare in programma"));
    // Every entry must end up with a heat and a lane of at least 1.
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM Iscrizioni WHERE ifnull(Batteria, 0) < 1 OR Corsia < 1")),
              (QStringList{"0"}));
    // The eight SL50 male entries with the composed capital Élite fill one heat. The lowercase and
    // grave-accented spellings must not join that event.
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*), count(DISTINCT Batteria) FROM Iscrizioni WHERE Gara = 'SL50' AND "
                                  "SessoGara = 'M' AND CategoriaGara = 'Élite'")),
              (QStringList{"8|1"}));
    closeWindow();

    Recordset entries(QString(), &db);
    // 48 = 3 events × 2 sexes × 8 entries spelled exactly Élite. The other two spellings are not
    // equal to it under either builder.
    ASSERT_TRUE(entries.open(QStringLiteral("SELECT * FROM Iscrizioni WHERE CategoriaGara = 'Élite' ORDER BY ID")));
    ASSERT_EQ(entries.recordCount(), 48);
    // Deletes the first matching row in ID order through the Recordset path, leaving 47 Élite
    // entries.
    EXPECT_TRUE(entries.deleteCurrent()) << entries.lastError().toStdString();
    // 16 = 2 sexes × 8 entries of DO50 Seniores, all renamed to Élite.
    EXPECT_EQ(db.execute(QStringLiteral("UPDATE Iscrizioni SET CategoriaGara = 'Élite' WHERE CategoriaGara = "
                                        "'Seniores' AND Gara = 'DO50'")),
              16);
    // 63 = 48 − 1 + 16. Under NOCASE, ÉLITE matches Élite because É is the same letter and only
    // the ASCII tail differs in case; élite and Èlite stay out.
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM Iscrizioni WHERE CategoriaGara = 'ÉLITE' COLLATE NOCASE")),
              (QStringList{"63"}));
    EXPECT_EQ(eventLookupsOffIndex(ConnectionProbe::handle(db)), QStringList());
    // After the delete and update, the index is still used and the file passes integrity check on
    // the program's connection.
    EXPECT_EQ(integrityCheck(ConnectionProbe::handle(db)), QStringLiteral("ok"));
    db.close();

    // SQLite's own rule finds the file sound.
    sqlite3* plain = nullptr;
    // This connection has no letter rule registered. Its integrity check therefore compares every
    // NOCASE index against SQLite's built-in order.
    ASSERT_EQ(sqlite3_open(meetPath().toUtf8().constData(), &plain), SQLITE_OK);
    EXPECT_EQ(integrityCheck(plain), QStringLiteral("ok"));
    EXPECT_EQ(eventLookupsOffIndex(plain), QStringList());
    sqlite3_close(plain);
    // The indexes were rebuilt once (keys beyond ASCII), and the file says so.
    EXPECT_EQ(userVersion(), 1);
}

// Names each instantiation after its builder, so a failure shows which writer made the file.
INSTANTIATE_TEST_SUITE_P(Builders, MeetFromAnotherBuilder,
                         ::testing::Values(Builder::PlainSqlite, Builder::LetterRule),
                         [](const ::testing::TestParamInfo<Builder>& i) {
                             return i.param == Builder::PlainSqlite ? std::string("PlainSqlite")
                                                                    : std::string("LetterRule");
                         });

// The entry window's duplicate test, the programme's counts and the finals window's key test give
// one answer for the same two categories: letter case of A-Z aside, an accented capital is
// another letter.
TEST_F(ProgrammeTest, EveryEventKeyComparisonGivesTheSameAnswer)
{
    Connection& db = deOrvex::Manifestazione();
    // Stores one entry of athlete 1 for each of the two events the cases below compare against.
    ASSERT_EQ(db.execute(QStringLiteral("INSERT INTO Iscrizioni (CodAtl, Gara, SessoGara, CategoriaGara, AnnoGara, "
                                        "LivelloGara, FlagStaffetta) VALUES ('1', 'SL50', 'M', 'Élite', '', '', 'A'), "
                                        "('1', 'DO50', 'M', 'Esordienti A', '', '', 'A')")),
              2);
    // Each case holds an event, a category and whether that pair should match the stored entry.
    // Letter case differs only in A-Z; an accented capital, a lowercase or grave accent, a missing
    // accent or a doubled space makes it another category.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"SL50", "Élite", true},         {"sl50", "ÉLITE", true},          {"SL50", "élite", false},
        {"SL50", "Elite", false},        {"SL50", "Èlite", false},         {"DO50", "ESORDIENTI A", true},
        {"Do50", "esordienti a", true},  {"DO50", "Esordienti  A", false},
    };
    for (const auto& [gara, categoria, same] : cases) {
        const QString g = QString::fromUtf8(gara), k = QString::fromUtf8(categoria);
        // Chooses the stored category from the event name, ignoring case: sl50 maps to Élite, and
        // Do50 or DO50 map to Esordienti A.
        const QString stored = g.compare(QLatin1String("SL50"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Élite")
                                                                                          : QStringLiteral("Esordienti A");
        // Passes the sex as lowercase "m" against the stored "M", so the sex is also matched
        // regardless of case.
        EXPECT_EQ(iscrizioniGara(db, EventKey{g, QStringLiteral("m"), k, QString(), QString()}), same ? 1 : 0) << categoria;
        EXPECT_EQ(EntryQueries::firstSameEntry(db, QStringLiteral("1"), g, k, QString(), QString()) > 0, same) << categoria;
        // compareAsIndex must return 0 exactly when the two queries above find the entry.
        EXPECT_EQ(TextCase::compareAsIndex(stored, k) == 0, same) << categoria;
    }
}
