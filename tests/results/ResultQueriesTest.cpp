/*
 * Checks the result rules that need no window: split counts, the completion of a time typed in a
 * grid cell, the category warning and heading orders. It also checks, through the fixture's
 * database, which entries an event list selects and that saves and deletes either fully happen or
 * leave no trace. The database cases make a write fail on purpose with a temporary trigger that
 * raises an abort, then count the rows.
 */
#include "ResultsFixture.h"

#include "platform/Database.h"
#include "results/ResultQueries.h"
#include "results/TimeCellDelegate.h"

using namespace ResultQueries;
using namespace ResultRows;

// A count of -1 in the table means splitCountForEvent returns no value, so the window keeps the
// count it shows.
TEST(ResultRules, SplitCountFollowsTheDistanceAndKeepsOtherwise)
{
    const struct
    {
        const char* gara;
        int count; // -1: the count shown stays
    } cases[] = {{"SL100", 1},   {"DO100", 1},   {"MX100", 1},   {"SL200", 3}, {"LS200", 3},
                 {"MI400", 7},   {"SL800", 15},  {"SL1500", 29}, {"SL50", -1}, {"DO25", -1},
                 {"SL3000", -1}, {"SL5000", -1}, {"PSmat", -1},  {"PD1", -1},  {"", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gara);
        const auto n = splitCountForEvent(QString::fromUtf8(c.gara));
        // The cases bear out the count as the distance over 50, minus one: 200 gives 200/50 − 1 =
        // 3, and 1500 gives 29. Distances of 50 or less and of 3000 or more, non-distance codes
        // and the empty code give no value.
        EXPECT_EQ(n.value_or(-1), c.count);
    }
}

// The second argument is the text a grid writes for "no time". An empty cell takes it, and a
// partial time is padded on the left to the pattern hh.mm.ss.
TEST(ResultRules, GridCellCompletionNeverLeavesAnIncompleteTime)
{
    const QString none = QStringLiteral("99.99.99");
    EXPECT_EQ(TimeCellDelegate::completed(QString(), none), none);
    // A trailing dot is dropped and the two missing leading digits come in as "00.": "59.87."
    // becomes "00.59.87". A leading blank counts as a missing digit, so " 1.23.45" gives
    // "01.23.45".
    EXPECT_EQ(TimeCellDelegate::completed(QStringLiteral("59.87."), none), QStringLiteral("00.59.87"));
    EXPECT_EQ(TimeCellDelegate::completed(QStringLiteral(" 1.23.45"), none), QStringLiteral("01.23.45"));
    // A text that is no time leaves no value to write: the cell keeps what it held.
    for (const char* t : {"12.34.567", "75", "ab", "12..3", "1:02.3"})
        EXPECT_FALSE(TimeCellDelegate::completed(QString::fromUtf8(t), none).has_value()) << t;
    // A grid whose empty time means none keeps it empty.
    EXPECT_EQ(TimeCellDelegate::completed(QString(), QString()), QString());
}

TEST(ResultRules, CategoryWarning)
{
    // The event's category is upper-cased in the message ("Juniores" shows as JUNIORES), and the
    // athlete's category is shown as stored.
    EXPECT_EQ(categoryWarning(QStringLiteral("CADETTI"), QStringLiteral("Juniores")),
              QStringLiteral("Attenzione! E' stato inserito un risultato con categoria atleta CADETTI diversa dalla "
                             "categoria gara JUNIORES"));
    // Categories that differ only in case raise no warning.
    EXPECT_EQ(categoryWarning(QStringLiteral("RAGAZZI"), QStringLiteral("Ragazzi")), QString());
    EXPECT_EQ(categoryWarning(QStringLiteral("JUNIORES"), QStringLiteral("Assoluti")), QString());
    // An event of "Assoluti" or with no category accepts any athlete category, so both give an
    // empty text.
    EXPECT_EQ(categoryWarning(QStringLiteral("JUNIORES"), QString()), QString());
}

TEST(ResultRules, HeaderOrders)
{
    const QString before = QStringLiteral("Cognome, Nome, Gara");
    // Column 0 orders by the entry's athlete code and column 5 by club then name. Column 3 returns
    // the current order it is given.
    EXPECT_EQ(orderForColumn(0, before), QStringLiteral("Iscrizioni.Codatl, Gara"));
    EXPECT_EQ(orderForColumn(5, before), QStringLiteral("Societa, Cognome, Nome"));
    EXPECT_EQ(orderForColumn(11, before),
              QStringLiteral("Gara, sessogara, categoriagara, livellogara, TempoConseguito, cognome, nome"));
    EXPECT_EQ(orderForColumn(3, QStringLiteral("Societa, Cognome, Nome")), QStringLiteral("Societa, Cognome, Nome"));
}

// Uses the window fixture for its fresh meet database only. No window is opened in these cases.
class ResultQueriesDb : public ResultsTest
{
};

// Five entries of DO200: the first has an empty AnnoGara from addEntry, and the second has NULL in
// every key column after the event. The third differs in category, the fourth in sex, and the
// fifth is a relay entry ("S"). Only the first two belong to the individual list of DO200 F with
// empty keys.
TEST_F(ResultQueriesDb, EmptyKeyValuesMatchEmptyAndMissingColumns)
{
    addEntry(QStringLiteral("DO200"), QStringLiteral("F"), QString(), QString(), {{"CodAtl", "1"}});
    addEntry(QStringLiteral("DO200"), QStringLiteral("F"), QString(), QString(),
             {{"CodAtl", "2"}, {"CategoriaGara", QVariant()}, {"AnnoGara", QVariant()}, {"LivelloGara", QVariant()}});
    addEntry(QStringLiteral("DO200"), QStringLiteral("F"), QStringLiteral("Ragazzi"), QString(), {{"CodAtl", "3"}});
    addEntry(QStringLiteral("DO200"), QStringLiteral("M"), QString(), QString(), {{"CodAtl", "4"}});
    addEntry(QStringLiteral("DO200"), QStringLiteral("F"), QString(), QString(),
             {{"CodAtl", "5"}, {"FlagStaffetta", "S"}});
    Recordset rs(QString(), &db());
    ASSERT_TRUE(openIndividualList(rs, EventKey{QStringLiteral("DO200"), QStringLiteral("F")},
                                   QStringLiteral("Iscrizioni.Codatl, Gara")));
    QStringList codes;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        codes.append(rs.text(QStringLiteral("CodAtl")));
    // Ordering by Codatl makes the expected list independent of insertion order.
    EXPECT_EQ(codes, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
}

// The trigger aborts every insert into Iscrizioni with its own message. The save needs a new club
// and a new athlete first, so it shows whether those earlier inserts are rolled back with it.
TEST_F(ResultQueriesDb, SaveIsOneTransaction)
{
    // The entry write fails: neither the club nor the athlete added before it stays.
    ASSERT_TRUE(db().executeScript(QStringLiteral(
        "CREATE TEMP TRIGGER stop BEFORE INSERT ON Iscrizioni BEGIN SELECT RAISE(ABORT, 'disco pieno'); END")));
    ResultInput in;
    in.key = EventKey{QStringLiteral("SL50"), QStringLiteral("M")};
    in.codAtl = QStringLiteral("004711");
    in.cognome = QStringLiteral("VERDI");
    in.codSoc = QStringLiteral("000009");
    in.societa = QStringLiteral("NUOVO CLUB");
    const SaveOutcome o = saveIndividualResult(db(), in, 0);
    EXPECT_FALSE(o.ok);
    // The error text handed back is the database's abort message, as the trigger raised it.
    EXPECT_EQ(o.error, QStringLiteral("disco pieno"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Societa")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Atleti")), 0);
}

// No club code and no club name are given: the athlete and the entry are still added, but no
// Societa row is.
TEST_F(ResultQueriesDb, SaveNeverAddsAClubWithoutCode)
{
    ResultInput in;
    in.key = EventKey{QStringLiteral("SL50"), QStringLiteral("M")};
    in.codAtl = QStringLiteral("004711");
    in.cognome = QStringLiteral("VERDI");
    const SaveOutcome o = saveIndividualResult(db(), in, 0);
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_FALSE(o.clubAdded);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Societa")), 0);
    EXPECT_TRUE(o.athleteAdded);
    EXPECT_TRUE(o.entryAdded);
}

// The trigger refuses only the deletion of the second ID. A false result with both rows still
// there shows that the first deletion was rolled back too.
TEST_F(ResultQueriesDb, DeletingSeveralEntriesIsOneTransaction)
{
    const qint64 a = addEntry(QStringLiteral("SL50"), QStringLiteral("M"));
    const qint64 b = addEntry(QStringLiteral("SL50"), QStringLiteral("M"));
    ASSERT_TRUE(
        db().executeScript(QStringLiteral("CREATE TEMP TRIGGER stop BEFORE DELETE ON Iscrizioni WHEN old.ID = ") +
                           QString::number(b) + QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'no'); END")));
    EXPECT_FALSE(deleteEntries(db(), {a, b}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Iscrizioni")), 2);
}
