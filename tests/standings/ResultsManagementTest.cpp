/*
 * Runs the results-management routines straight on a temporary meet database, without any window:
 * rebuilding the tempGare event table from Iscrizioni, regrouping entries by merging or splitting
 * year, category and sex, finding the row to select again after a regroup, trimming entries past
 * the admitted count, deleting a category and moving achieved times into entry times. Entries go
 * in through addEntry, built by the entry() and timed() helpers. Results come back as pipe-joined
 * lines from read(), where NULL reads as '<null>', and from eventTable(). Most routines return an
 * Outcome whose ok, error and rows are checked, and RecordedProgress keeps the percentages they
 * report.
 */
#include "StandingsFixture.h"

#include "platform/Database.h"
#include "platform/Progress.h"
#include "standings/ResultsManagement.h"

#include <gtest/gtest.h>

using namespace ResultsManagement;
using Rows::addAthlete;
using Rows::addEntry;
using Rows::db;
using Rows::eventTable;
using Rows::read;

namespace {

// Empty text kept apart from a null QVariant: the rebuild reads both as empty text, as
// MissingKeyValuesReadAsEmptyText checks, so tests use each on purpose.
const QVariant E = QStringLiteral(""); // empty text, as against NULL

// Builds an entry with only the event key fields set and every other field as EntryRow leaves it;
// the level defaults to empty text, not NULL.
EntryRow entry(const QVariant& gara, const QVariant& sesso, const QVariant& categoria, const QVariant& anno,
               const QVariant& livello = E)
{
    EntryRow e;
    e.gara = gara;
    e.sesso = sesso;
    e.categoria = categoria;
    e.anno = anno;
    e.livello = livello;
    return e;
}

// Year is empty text; the achieved time defaults to a null QVariant, which the trim and time-move
// tests treat apart from an empty string.
EntryRow timed(const QVariant& gara, const QVariant& sesso, const QVariant& categoria, const QVariant& entryTime,
               const QVariant& achieved = QVariant())
{
    EntryRow e = entry(gara, sesso, categoria, E);
    e.tempoIscrizione = entryTime;
    e.tempoConseguito = achieved;
    return e;
}

// Year and level default to empty QStrings, naming rows whose year and level are empty text, e.g.
// key("SL50", "M", "Ragazzi") for the SL50 M Ragazzi row with no year.
EventKey key(const QString& gara, const QString& sesso, const QString& categoria, const QString& anno = QString(),
             const QString& livello = QString())
{
    return EventKey{gara, sesso, categoria, anno, livello};
}

// Keeps every percentage in order so a test can check the whole sequence, e.g. {50, 100} when two
// events are trimmed; captions are ignored.
class RecordedProgress : public Progress
{
public:
    void setCaption(const QString&) override {}
    void setValue(int percent) override { values.append(percent); }
    QVector<int> values;
};

class ResultsManagementTest : public ::testing::Test
{
protected:
    void SetUp() override { ts.connectMeet(ts.makeMeet()); }

    // The event table read through the grid's own query, positioned as a rebuild leaves it.
    void openTable(Recordset& r) { ASSERT_TRUE(r.open(tempGareQuery())) << r.lastError().toStdString(); }
    // Types a count into the tempGare row of an event, as the grid would; the WHERE leaves out
    // year and level, so the check that exactly one row changed also proves the key picks out one
    // row.
    void setAdmitted(const EventKey& k, const QVariant& admitted)
    {
        ASSERT_EQ(db().execute(QStringLiteral("UPDATE tempGare SET NumeroAmmessi = ? WHERE Gara = ? AND SessoGara = ? "
                                              "AND CategoriaGara = ?"),
                               {admitted, k.gara, k.sesso, k.categoria}),
                  1);
    }
    QStringList entryTimes() { return read(QStringLiteral("SELECT TempoIscrizione FROM Iscrizioni ORDER BY ID")); }

    TempStartup ts;
    // Takes the progress of runs whose steps a test does not check.
    NoProgress quiet;
};

// ------------------------------------------------------------------------------ rebuild

TEST_F(ResultsManagementTest, EmptyMeetGivesEmptyTableAndNoCategories)
{
    // A rebuild with no entries at all still reports success.
    ASSERT_TRUE(ricaricaTempGare(db()).ok);
    EXPECT_TRUE(eventTable().isEmpty());
    EXPECT_TRUE(categoryList(db()).isEmpty());
}

TEST_F(ResultsManagementTest, RebuildFoldsLetterCaseAndCountsRelays)
{
    addEntry(entry("SL50", "F", "ESORDIENTI B", "2015"));
    addEntry(entry("SL50", "F", "Esordienti B", "2015"));
    addEntry(entry("sl50", "f", "esordienti b", "2015"));
    EntryRow relay = entry("SL4X50", "X", "Ragazzi", E);
    relay.flag = QStringLiteral("S");
    addEntry(relay);
    addEntry(relay);
    ASSERT_TRUE(ricaricaTempGare(db()).ok);
    // The three spellings fold into one row counting 3, with the category in proper case; the
    // relay, added twice with empty year, counts 2, and SL4X50 sorts before SL50.
    EXPECT_EQ(eventTable(), (QStringList{"SL4X50|X|Ragazzi|||2", "SL50|F|Esordienti B|2015||3"}));
}

TEST_F(ResultsManagementTest, RebuildCutsCategoryToTwelveCharactersInProperCase)
{
    // 'MASTER UNDER 25' and 'master under 30' both cut to 'MASTER UNDER', 12 characters, so they
    // fall into one row shown as 'Master Under'.
    addEntry(entry("DO100", "M", "MASTER UNDER 25", E));
    addEntry(entry("DO100", "M", "master under 30", E));
    addEntry(entry("DO100", "M", "ESORDIENTI A", E));
    ASSERT_TRUE(ricaricaTempGare(db()).ok);
    // Cut to its first 12 characters, a category names one row that selects all it counts.
    EXPECT_EQ(eventTable(), (QStringList{"DO100|M|Esordienti A|||1", "DO100|M|Master Under|||2"}));
}

TEST_F(ResultsManagementTest, MissingKeyValuesReadAsEmptyText)
{
    addEntry(entry("RA50", "F", QVariant(), QVariant(), QVariant()));
    addEntry(entry("RA50", "F", E, E, E));
    ASSERT_TRUE(ricaricaTempGare(db()).ok);
    // A NULL and an empty-text category, year and level fold together into one row counting 2,
    // stored in tempGare as empty text rather than NULL.
    EXPECT_EQ(eventTable(), (QStringList{"RA50|F||||2"}));
    EXPECT_EQ(read(QStringLiteral("SELECT CategoriaGara, AnnoGara, LivelloGara FROM tempGare")), (QStringList{"||"}));
}

TEST_F(ResultsManagementTest, RebuildDiscardsTypedAdmittedCounts)
{
    addEntry(entry("SL50", "M", "Ragazzi", E));
    ASSERT_TRUE(ricaricaTempGare(db()).ok);
    setAdmitted(key("SL50", "M", "Ragazzi"), 3);
    ASSERT_TRUE(ricaricaTempGare(db()).ok);
    // The typed 3 does not survive: the second rebuild leaves NumeroAmmessi NULL, read back as
    // '<null>'.
    EXPECT_EQ(read(QStringLiteral("SELECT NumeroAmmessi FROM tempGare")), (QStringList{"<null>"}));
}

TEST_F(ResultsManagementTest, CategoryListHoldsEachCategoryOnceWhateverItsLetterCase)
{
    addEntry(entry("SL50", "F", "ESORDIENTI A", E));
    addEntry(entry("SL50", "F", "ESORDIENTI A", E));
    addEntry(entry("SL50", "F", "Cadetti", E));
    addEntry(entry("SL50", "F", "Esordienti A", E));
    addEntry(entry("SL50", "F", QVariant(), E));
    addEntry(entry("SL50", "F", E, E));
    QStringList list = categoryList(db());
    list.sort();
    // Unlike the rebuild, the list keeps an entered spelling, here 'ESORDIENTI A', rather than
    // proper case, and holds NULL and empty text as a single ''; it is sorted first since the test
    // does not rely on its order.
    EXPECT_EQ(list, (QStringList{"", "Cadetti", "ESORDIENTI A"}));
}

TEST_F(ResultsManagementTest, TableQueryOrdersByKeyWhateverTheLetterCase)
{
    addEntry(entry("do100", "M", E, E));
    addEntry(entry("DO50", "M", E, E));
    addEntry(entry("DO50", "F", E, "2011"));
    addEntry(entry("DO50", "F", E, E));
    ASSERT_TRUE(ricaricaTempGare(db()).ok);
    Recordset r(QString(), &db());
    openTable(r);
    QStringList order;
    for (r.moveFirst(); !r.eof(); r.moveNext())
        order.append(r.text("Gara") + u'|' + r.text("SessoGara") + u'|' + r.text("AnnoGara"));
    // Sorting folds case: 'do100' comes before 'DO50' since '1' < '5', and inside DO50 F the empty
    // year sorts before 2011, then M follows. The row keeps the entered 'do100'.
    EXPECT_EQ(order, (QStringList{"do100|M|", "DO50|F|", "DO50|F|2011", "DO50|M|"}));
}

// ------------------------------------------------------------------------------ regrouping

// Eight entries around the selected row (SL50, F, Ragazzi, 2011, no level): neighbours that differ
// in one key field each, a relay team of the same event and an entry whose athlete is missing.
class RegroupEntries : public ResultsManagementTest
{
protected:
    void SetUp() override
    {
        ResultsManagementTest::SetUp();
        addAthlete("0001", "M", 2010);
        addAthlete("0002", "F", 2011);
        addAthlete("0003", "M", 2009);
        // Sets the athlete code and the entry's own athlete category; SplitCategory writes this
        // category into the entry, e.g. 'RAGAZZI' in the fourth entry, which was 'Esordienti A'.
        auto add = [](EntryRow e, const char* atl, const char* cat) {
            e.codAtl = QString::fromUtf8(atl);
            e.categoriaAtleta = QString::fromUtf8(cat);
            return addEntry(e);
        };
        add(entry("SL50", "F", "RAGAZZI", "2011"), "0002", "RAGAZZI");
        add(entry("SL50", "F", "Ragazzi", E), "0003", "ESORDIENTI A");
        add(entry("SL50", "F", "Ragazzi", "2010", "Finali"), "0002", "RAGAZZI");
        add(entry("SL50", "F", "Esordienti A", "2011"), "0002", "RAGAZZI");
        add(entry("SL50", "M", "Ragazzi", "2011"), "0001", "RAGAZZI");
        add(entry("SL100", "F", "Ragazzi", "2011"), "0002", "RAGAZZI");
        EntryRow relay = entry("SL50", "F", "Ragazzi", "2011");
        relay.flag = QStringLiteral("S");
        add(relay, "0002", "");
        // Athlete 0009 is never added: under all events the split by year or sex writes empty text
        // for this entry, while the split by category still takes the entry's own 'CADETTI'.
        add(entry("SL100", "M", "Cadetti", "2008"), "0009", "CADETTI");
    }
    QStringList column(const QString& name)
    {
        QStringList out = read(QStringLiteral("SELECT ") + name + QStringLiteral(" FROM Iscrizioni ORDER BY ID"));
        return out;
    }
};

class RegroupMatrix : public RegroupEntries, public ::testing::WithParamInterface<int>
{
};

struct RegroupCase
{
    const char* name;
    Regroup op;
    Scope scope;
    bool singolaRiga;
    const char* column;
    QStringList expected; // the column of the eight entries afterwards
};

// Each expected list is the column of the eight entries in ID order after the run. Reading
// MergeYearEvent: every individual SL50 entry loses its year whatever its sex, category or level,
// while SL100 and the relay keep theirs. MergeSexRow changes only the first entry, since the ones
// with empty year or level Finali are other rows; SplitCategoryEvent leaves the Finali entry and
// the male one alone but gives 'Esordienti A' the athlete's 'RAGAZZI'.
const RegroupCase kRegroupCases[] = {
    {"MergeYearRow",
     Regroup::MergeYear,
     Scope::SelectedEvent,
     true,
     "AnnoGara",
     {"", "", "2010", "2011", "2011", "2011", "2011", "2008"}},
    {"MergeYearEvent",
     Regroup::MergeYear,
     Scope::SelectedEvent,
     false,
     "AnnoGara",
     {"", "", "", "", "", "2011", "2011", "2008"}},
    {"MergeYearAll", Regroup::MergeYear, Scope::AllEvents, false, "AnnoGara", {"", "", "", "", "", "", "2011", ""}},
    // A "singola riga" run under "Tutte le gare" still keeps to the selected row.
    {"MergeYearRowUnderAll",
     Regroup::MergeYear,
     Scope::AllEvents,
     true,
     "AnnoGara",
     {"", "", "2010", "2011", "2011", "2011", "2011", "2008"}},
    {"MergeCategoryRow",
     Regroup::MergeCategory,
     Scope::SelectedEvent,
     true,
     "CategoriaGara",
     {"", "", "", "Esordienti A", "Ragazzi", "Ragazzi", "Ragazzi", "Cadetti"}},
    {"MergeCategoryEvent",
     Regroup::MergeCategory,
     Scope::SelectedEvent,
     false,
     "CategoriaGara",
     {"", "", "", "", "", "Ragazzi", "Ragazzi", "Cadetti"}},
    {"MergeSexRow",
     Regroup::MergeSex,
     Scope::SelectedEvent,
     true,
     "SessoGara",
     {"X", "F", "F", "F", "M", "F", "F", "M"}},
    {"MergeSexEvent",
     Regroup::MergeSex,
     Scope::SelectedEvent,
     false,
     "SessoGara",
     {"X", "X", "X", "X", "X", "F", "F", "M"}},
    {"MergeSexAll", Regroup::MergeSex, Scope::AllEvents, false, "SessoGara", {"X", "X", "X", "X", "X", "X", "F", "X"}},
    {"SplitYearEvent",
     Regroup::SplitYear,
     Scope::SelectedEvent,
     false,
     "AnnoGara",
     {"2011", "2009", "2010", "2011", "2011", "2011", "2011", "2008"}},
    {"SplitYearAll",
     Regroup::SplitYear,
     Scope::AllEvents,
     false,
     "AnnoGara",
     {"2011", "2009", "2011", "2011", "2010", "2011", "2011", ""}},
    {"SplitCategoryEvent",
     Regroup::SplitCategory,
     Scope::SelectedEvent,
     false,
     "CategoriaGara",
     {"RAGAZZI", "ESORDIENTI A", "Ragazzi", "RAGAZZI", "Ragazzi", "Ragazzi", "Ragazzi", "Cadetti"}},
    {"SplitCategoryAll",
     Regroup::SplitCategory,
     Scope::AllEvents,
     false,
     "CategoriaGara",
     {"RAGAZZI", "ESORDIENTI A", "RAGAZZI", "RAGAZZI", "RAGAZZI", "RAGAZZI", "Ragazzi", "CADETTI"}},
    {"SplitSexEvent",
     Regroup::SplitSex,
     Scope::SelectedEvent,
     false,
     "SessoGara",
     {"F", "M", "F", "F", "M", "F", "F", "M"}},
    {"SplitSexAll", Regroup::SplitSex, Scope::AllEvents, false, "SessoGara", {"F", "M", "F", "F", "M", "F", "F", ""}},
};

TEST_P(RegroupMatrix, RewritesTheChosenIndividualEntriesOnly)
{
    const RegroupCase& c = kRegroupCases[GetParam()];
    RecordedProgress progress;
    // Every case regroups around the same selected row; singolaRiga narrows the run to that row.
    const Outcome o = regroup(db(), c.op, c.scope, c.singolaRiga, key("SL50", "F", "Ragazzi", "2011"), progress);
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_EQ(column(QString::fromUtf8(c.column)), c.expected);
    // The last reported percentage must be 100 whenever the run rewrote at least one row.
    if (o.rows > 0)
        EXPECT_EQ(progress.values.last(), 100);
}

// Parameters are indices into kRegroupCases, and each instance is named after its case so a
// failure names the operation.
INSTANTIATE_TEST_SUITE_P(Operations, RegroupMatrix, ::testing::Range(0, int(std::size(kRegroupCases))),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(kRegroupCases[info.param].name);
                         });

TEST_F(RegroupEntries, RegroupChangesOnlyTheKeyFieldAndRebuildsTheTable)
{
    // Fields no regroup touches get one value across all entries, so a single DISTINCT line
    // afterwards shows none of them changed.
    db().execute(QStringLiteral("UPDATE Iscrizioni SET CodGaraKTL = '00', TempoIscrizione = '00.40.00', Batteria = 2"));
    ASSERT_TRUE(regroup(db(), Regroup::MergeSex, Scope::AllEvents, false, EventKey(), quiet).ok);
    EXPECT_EQ(read(QStringLiteral("SELECT DISTINCT CodGaraKTL, TempoIscrizione, Batteria FROM Iscrizioni")),
              (QStringList{"00|00.40.00|2"}));
    // The table is rebuilt from the regrouped entries: with every individual sex now X, the first
    // and fifth entries share SL50 X Ragazzi 2011 and count 2, while the relay keeps F in a row of
    // its own.
    EXPECT_EQ(eventTable(), (QStringList{"SL100|X|Cadetti|2008||1", "SL100|X|Ragazzi|2011||1", "SL50|F|Ragazzi|2011||1",
                                         "SL50|X|Esordienti A|2011||1", "SL50|X|Ragazzi|||1",
                                         "SL50|X|Ragazzi|2010|Finali|1", "SL50|X|Ragazzi|2011||2"}));
}

TEST_F(RegroupEntries, RelayEventIsNeverRegrouped)
{
    EntryRow relay = entry("MI4X50", "M", "Ragazzi", E);
    relay.flag = QStringLiteral("S");
    addEntry(relay);
    // Each of the six operations runs on the relay's own key and succeeds, yet its sex, category
    // and empty year stay as entered.
    for (Regroup op : {Regroup::MergeYear, Regroup::MergeCategory, Regroup::MergeSex, Regroup::SplitYear,
                       Regroup::SplitCategory, Regroup::SplitSex})
        ASSERT_TRUE(regroup(db(), op, Scope::SelectedEvent, false, key("MI4X50", "M", "Ragazzi"), quiet).ok);
    EXPECT_EQ(read(QStringLiteral("SELECT SessoGara, CategoriaGara, AnnoGara FROM Iscrizioni WHERE Gara = 'MI4X50'")),
              (QStringList{"M|Ragazzi|"}));
}

TEST_F(ResultsManagementTest, FailedRebuildLeavesTheEntriesAsTheyWere)
{
    addEntry(entry("SL50", "F", "Ragazzi", "2011"));
    // With tempGare gone, the rebuild that follows the regroup fails; the Outcome carries an error
    // and the entry still has 2011, so the merge of the year is not left behind.
    ASSERT_GE(db().execute(QStringLiteral("DROP TABLE tempGare")), 0);
    const Outcome o = regroup(db(), Regroup::MergeYear, Scope::AllEvents, false, EventKey(), quiet);
    EXPECT_FALSE(o.ok);
    EXPECT_FALSE(o.error.isEmpty());
    EXPECT_EQ(read(QStringLiteral("SELECT AnnoGara FROM Iscrizioni")), (QStringList{"2011"}));
}

// ------------------------------------------------------------------------------ re-selection

struct ReselectCase
{
    const char* name;
    Regroup op;
    EventKey remembered;
    QString expected; // Gara|SessoGara|CategoriaGara|AnnoGara of the row selected
};

class ReselectTest : public ResultsManagementTest, public ::testing::WithParamInterface<ReselectCase>
{
};

TEST_P(ReselectTest, FindsTheEventByItsSearchList)
{
    for (const auto& [g, s, c, a] : {std::tuple{"DO50", "F", "Ragazzi", "2011"},
                                     {"SL50", "F", "Cadetti", ""},
                                     {"SL50", "F", "Ragazzi", ""},
                                     {"SL50", "F", "Ragazzi", "2011"},
                                     {"SL50", "M", "Ragazzi", "2010"},
                                     {"SL50", "X", "Ragazzi", "2010"}})
        addEntry(entry(g, s, c, a));
    ASSERT_TRUE(ricaricaTempGare(db()).ok);
    Recordset r(QString(), &db());
    openTable(r);
    const ReselectCase& c = GetParam();
    // reselect returns the row's index in r; ReselectOnEmptyTableFindsNoRow shows -1 when there is
    // no row.
    const int row = reselect(r, c.op, c.remembered);
    ASSERT_GE(row, 0);
    EXPECT_EQ(r.valueAt(row, "Gara").toString() + u'|' + r.valueAt(row, "SessoGara").toString() + u'|' +
                  r.valueAt(row, "CategoriaGara").toString() + u'|' + r.valueAt(row, "AnnoGara").toString(),
              c.expected);
}

// The table sorts DO50 F Ragazzi 2011 first, then SL50 F Cadetti, F Ragazzi with no year, F
// Ragazzi 2011, M Ragazzi 2010 and X Ragazzi 2010. In StopsAtFirstMiss the search finds SL50, then
// F, landing on Cadetti, and finding no Juniores it keeps that row; in NothingFoundIsFirstRow no
// row has FA100, so the first row stays.
INSTANTIATE_TEST_SUITE_P(
    SearchLists, ReselectTest,
    ::testing::Values(
        // The merged row sorts first among its event's rows with the same sex and category.
        ReselectCase{"MergeYear", Regroup::MergeYear, key("SL50", "F", "Ragazzi", "2011"), "SL50|F|Ragazzi|"},
        ReselectCase{"CaseIgnored", Regroup::MergeYear, key("sl50", "f", "RAGAZZI"), "SL50|F|Ragazzi|"},
        ReselectCase{"MergeSexSkipsSex", Regroup::MergeSex, key("SL50", "M", "Ragazzi", "2010"), "SL50|F|Ragazzi|"},
        ReselectCase{"SplitSexSearchesYear", Regroup::SplitSex, key("SL50", "X", "Ragazzi", "2010"),
                     "SL50|M|Ragazzi|2010"},
        // A search that finds nothing leaves the row the earlier searches found.
        ReselectCase{"StopsAtFirstMiss", Regroup::SplitYear, key("SL50", "F", "Juniores"), "SL50|F|Cadetti|"},
        ReselectCase{"NothingFoundIsFirstRow", Regroup::MergeCategory, key("FA100", "F", ""), "DO50|F|Ragazzi|2011"}),
    [](const ::testing::TestParamInfo<ReselectCase>& info) { return std::string(info.param.name); });

TEST_F(ResultsManagementTest, ReselectOnEmptyTableFindsNoRow)
{
    ASSERT_TRUE(ricaricaTempGare(db()).ok);
    Recordset r(QString(), &db());
    openTable(r);
    EXPECT_EQ(reselect(r, Regroup::MergeYear, key("SL50", "F", "")), -1);
}

// ------------------------------------------------------------------------------ trimming

class TrimTest : public ResultsManagementTest
{
protected:
    // RA100 F Cadetti, entered in this order.
    void addCadetti()
    {
        // 01.21.30 appears twice, so with three admitted the third and fourth fastest tie.
        for (const QVariant& t : {QVariant("01.21.30"), QVariant("99.99.99"), QVariant("01.18.50"),
                                  QVariant("01.25.00"), QVariant("01.21.30"), QVariant("01.20.00")})
            addEntry(timed("RA100", "F", "CADETTI", t));
        ASSERT_TRUE(ricaricaTempGare(db()).ok);
    }
    QStringList remaining()
    {
        return read(QStringLiteral("SELECT TempoIscrizione FROM Iscrizioni WHERE Gara = 'RA100' ORDER BY "
                                   "TempoIscrizione, ID"));
    }
};

TEST_F(TrimTest, KeepsTheAdmittedPlusTiesWithTheLast)
{
    addCadetti();
    RecordedProgress progress;
    const Outcome o =
        eliminaNonAmmessi(db(), Scope::SelectedEvent, TrimBy::EntryTime, key("RA100", "F", "Cadetti"), 3, progress);
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    // The three fastest are 01.18.50, 01.20.00 and 01.21.30; the second 01.21.30 ties the last of
    // them and stays, so 01.25.00 and 99.99.99 go, the 2 rows reported, and the rebuilt row counts
    // 4.
    EXPECT_EQ(remaining(), (QStringList{"01.18.50", "01.20.00", "01.21.30", "01.21.30"}));
    EXPECT_EQ(o.rows, 2);
    // One selected event is one step, reported as 100.
    EXPECT_EQ(progress.values, (QVector<int>{100}));
    EXPECT_EQ(eventTable(), (QStringList{"RA100|F|Cadetti|||4"}));
}

TEST_F(TrimTest, AdmittedCountDecidesTheCut)
{
    struct Case
    {
        QVariant admitted;
        QStringList kept;
    };
    const QStringList timedOnes{"01.18.50", "01.20.00", "01.21.30", "01.21.30", "01.25.00"};
    // A count of 2 keeps exactly two, as no tie reaches the cut; 5 and 9 keep every timed entry,
    // and so do 0, NULL and the text 'tre', yet 99.99.99 goes in every case.
    for (const Case& c : {Case{2, {"01.18.50", "01.20.00"}}, Case{4, {"01.18.50", "01.20.00", "01.21.30", "01.21.30"}},
                          Case{5, timedOnes}, Case{9, timedOnes}, Case{0, timedOnes}, Case{QVariant(), timedOnes},
                          Case{QStringLiteral("tre"), timedOnes}}) {
        // Each case starts again from the same six entries and a fresh table.
        db().execute(QStringLiteral("DELETE FROM Iscrizioni"));
        addCadetti();
        ASSERT_TRUE(eliminaNonAmmessi(db(), Scope::SelectedEvent, TrimBy::EntryTime, key("RA100", "F", "Cadetti"),
                                      c.admitted, quiet)
                        .ok);
        EXPECT_EQ(remaining(), c.kept) << c.admitted.toString().toStdString();
    }
}

TEST_F(TrimTest, AllEventsVisitsOnlyRowsWithAdmittedAboveZero)
{
    addCadetti();
    for (const QVariant& t : {QVariant("00.30.00"), QVariant("00.31.00"), QVariant(), QVariant("")})
        addEntry(timed("SL50", "M", "Ragazzi", t));
    for (const QVariant& t : {QVariant("00.40.00"), QVariant("99.99.99")})
        addEntry(timed("DO50", "M", "Ragazzi", t));
    ASSERT_TRUE(ricaricaTempGare(db()).ok);
    // Nothing typed: nothing at all goes, not even the untimed entries.
    ASSERT_TRUE(eliminaNonAmmessi(db(), Scope::AllEvents, TrimBy::EntryTime, EventKey(), QVariant(), quiet).ok);
    EXPECT_EQ(Rows::count(QStringLiteral("SELECT COUNT(*) FROM Iscrizioni")), 12);

    setAdmitted(key("RA100", "F", "Cadetti"), 1);
    setAdmitted(key("SL50", "M", "Ragazzi"), 5);
    setAdmitted(key("DO50", "M", "Ragazzi"), 0);
    RecordedProgress progress;
    ASSERT_TRUE(eliminaNonAmmessi(db(), Scope::AllEvents, TrimBy::EntryTime, EventKey(), QVariant(), progress).ok);
    EXPECT_EQ(remaining(), (QStringList{"01.18.50"}));
    // RA100 with 1 keeps its fastest; SL50 with 5 holds only two timed entries and loses the NULL
    // and empty ones; DO50 with 0 is not visited and keeps both, 99.99.99 included.
    EXPECT_EQ(eventTable(), (QStringList{"DO50|M|Ragazzi|||2", "RA100|F|Cadetti|||1", "SL50|M|Ragazzi|||2"}));
    // Only the two events with a count above zero are visited, so progress moves in halves.
    EXPECT_EQ(progress.values, (QVector<int>{50, 100}));
}

TEST_F(TrimTest, ByAchievedTimeDeletesAnEventWithoutResults)
{
    addEntry(timed("FA50", "F", "Juniores", "00.35.00", "99.99.99"));
    addEntry(timed("FA50", "F", "Juniores", "00.36.00", ""));
    addEntry(timed("FA50", "F", "Juniores", "00.37.00", QVariant()));
    EntryRow relay = timed("SL4X50", "M", E, "02.00.00", "01.58.00");
    relay.flag = QStringLiteral("S");
    addEntry(relay);
    relay.tempoConseguito = QStringLiteral("02.05.00");
    addEntry(relay);
    ASSERT_TRUE(ricaricaTempGare(db()).ok);
    // None of the three FA50 achieved times, 99.99.99, empty or NULL, counts as a result, so none
    // is admitted even with 2 allowed, and the event's row leaves the table.
    ASSERT_TRUE(
        eliminaNonAmmessi(db(), Scope::SelectedEvent, TrimBy::AchievedTime, key("FA50", "F", "Juniores"), 2, quiet).ok);
    // A relay event is trimmed by its teams' times like any other.
    ASSERT_TRUE(
        eliminaNonAmmessi(db(), Scope::SelectedEvent, TrimBy::AchievedTime, key("SL4X50", "M", ""), 1, quiet).ok);
    // Of the two teams only the faster, 01.58.00, is admitted with a count of 1.
    EXPECT_EQ(read(QStringLiteral("SELECT Gara, TempoConseguito FROM Iscrizioni")), (QStringList{"SL4X50|01.58.00"}));
    EXPECT_EQ(eventTable(), (QStringList{"SL4X50|M||||1"}));
}

// ------------------------------------------------------------------------------ category deletion

TEST_F(ResultsManagementTest, CategoryTextMustNameSomething)
{
    // Empty text and a single space are refused, while two spaces already count as a chosen
    // category.
    EXPECT_FALSE(categoryChosen(""));
    EXPECT_FALSE(categoryChosen(" "));
    EXPECT_TRUE(categoryChosen("  "));
    EXPECT_TRUE(categoryChosen("Cadetti"));
}

TEST_F(ResultsManagementTest, CategoryQuestionReadsAsTheOperatorSeesIt)
{
    // The count is padded with four spaces before and three after whatever its digits, as the 12
    // case shows, and the line breaks mix \n\r and \r\n.
    EXPECT_EQ(categoryQuestion(4, "Cadetti"),
              QStringLiteral("Attenzione!\n\rVerranno cancellate n.    4   iscrizioni/risultati gara della categoria "
                             "Cadetti\r\n\r\nConferma? \r\n"));
    EXPECT_TRUE(categoryQuestion(12, "X").contains(QStringLiteral("n.    12   iscrizioni")));
}

TEST_F(ResultsManagementTest, CategoryDeletionIgnoresLetterCaseAndNeedsConfirmation)
{
    for (int i = 0; i < 4; ++i)
        addEntry(entry(i < 2 ? "SL50" : "SL4X50", "F", "CADETTI", E));
    addEntry(entry("SL50", "F", "Cadetti A", E));
    addEntry(entry("SL50", "F", "Ragazzi", E));
    // The count matches the whole category ignoring case: the four CADETTI entries in SL50 and
    // SL4X50, but not 'Cadetti A'.
    EXPECT_EQ(countCategory(db(), "Cadetti"), 4);
    EXPECT_EQ(countCategory(db(), "Juniores"), 0);

    ASSERT_TRUE(ricaricaTempGare(db()).ok);
    setAdmitted(key("SL50", "F", "Ragazzi"), 3);
    // Without confirmation nothing is deleted, yet the call still succeeds.
    ASSERT_TRUE(eliminaCategoria(db(), "Cadetti", false).ok);
    EXPECT_EQ(Rows::count(QStringLiteral("SELECT COUNT(*) FROM Iscrizioni")), 6);
    // The table was rebuilt even so: the typed count is gone.
    EXPECT_EQ(Rows::count(QStringLiteral("SELECT COUNT(*) FROM tempGare WHERE NumeroAmmessi IS NOT NULL")), 0);

    const Outcome o = eliminaCategoria(db(), "Cadetti", true);
    ASSERT_TRUE(o.ok);
    // Confirmed, all four go, whatever event they are in.
    EXPECT_EQ(o.rows, 4);
    EXPECT_EQ(read(QStringLiteral("SELECT CategoriaGara FROM Iscrizioni ORDER BY ID")),
              (QStringList{"Cadetti A", "Ragazzi"}));
    EXPECT_EQ(eventTable(), (QStringList{"SL50|F|Cadetti A|||1", "SL50|F|Ragazzi|||1"}));
}

// ------------------------------------------------------------------------------ time move

TEST_F(ResultsManagementTest, TimeMoveTurnsResultsIntoEntryTimes)
{
    const QString cols = QStringLiteral("SELECT TempoIscrizione, TempoIscrizioneForm, TempoConseguito, "
                                        "TempoConseguitoForm FROM Iscrizioni ORDER BY ID");
    for (const QVariant& t : {QVariant("00.58.40"), QVariant("99.99.99"), QVariant(""), QVariant()})
        addEntry(timed("SL100", "M", "Ragazzi", "01.00.00", t));
    ASSERT_TRUE(ricaricaTempGare(db()).ok);
    RecordedProgress progress;
    const Outcome o = spostaTempo(db(), Scope::AllEvents, EventKey(), progress);
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    // Each achieved time, even 99.99.99 or empty, becomes the entry time, and a NULL one gives a
    // NULL entry time; the achieved time is cleared to empty text and both display columns show '
    // ---  ' where no time remains.
    EXPECT_EQ(read(cols), (QStringList{"00.58.40|00.58.40||  ---  ", "99.99.99|99.99.99||  ---  ", "|  ---  ||  ---  ",
                                       "<null>|  ---  ||  ---  "}));
    // One step per entry: four entries give quarters.
    EXPECT_EQ(progress.values, (QVector<int>{25, 50, 75, 100}));
}

TEST_F(ResultsManagementTest, TimeMoveClearsRelayLegCodesAndKeepsTheRest)
{
    const qint64 team = addEntry(timed("SL4X50", "F", E, "02.10.00", "02.05.10"));
    db().execute(QStringLiteral("UPDATE Iscrizioni SET FlagStaffetta = 'S', CodAtl = '0001', CodAtl1 = '0002', "
                                "CodAtl2 = '0003', CodAtl3 = '0004', Staff1 = 'ROSSI Anna', Staff4 = 'BIANCHI Eva', "
                                "Batteria = 1, Corsia = 4, Note = 'x', fraz1 = '00.30.00' WHERE ID = ?"),
                 {team});
    EntryRow single = timed("SL50", "F", E, "00.40.00", "00.39.00");
    single.codAtl = QStringLiteral("0001");
    addEntry(single);
    ASSERT_TRUE(ricaricaTempGare(db()).ok);
    ASSERT_TRUE(spostaTempo(db(), Scope::AllEvents, EventKey(), quiet).ok);
    // For the relay team the athlete codes become empty text while Staff1, Staff4, Batteria,
    // Corsia, Note and fraz1 stay; the single entry keeps its CodAtl, and its fields never set
    // stay NULL.
    EXPECT_EQ(read(QStringLiteral("SELECT TempoIscrizione, CodAtl, CodAtl1, CodAtl2, CodAtl3, Staff1, Staff4, "
                                  "Batteria, Corsia, Note, fraz1 FROM Iscrizioni ORDER BY ID")),
              (QStringList{"02.05.10|||||ROSSI Anna|BIANCHI Eva|1|4|x|00.30.00",
                           "00.39.00|0001|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>"}));
}

TEST_F(ResultsManagementTest, TimeMoveOnSelectedEventMatchesItsKeyWhateverTheCase)
{
    addEntry(timed("DO50", "F", "ESORDIENTI A", "00.50.00", "00.45.00"));
    addEntry(timed("DO50", "F", "Esordienti A", "00.50.00", "00.46.00"));
    addEntry(timed("DO50", "F", "Esordienti A", "00.50.00", "00.47.00"));
    addEntry(timed("DO50", "M", "Esordienti A", "00.50.00", "00.48.00"));
    db().execute(QStringLiteral("UPDATE Iscrizioni SET LivelloGara = 'Finali' WHERE ID = 3"));
    ASSERT_TRUE(ricaricaTempGare(db()).ok);
    // The key matches the first two entries despite 'ESORDIENTI A'; the third is left out by its
    // level Finali and the fourth by its sex, so both keep 00.50.00.
    ASSERT_TRUE(spostaTempo(db(), Scope::SelectedEvent, key("DO50", "F", "Esordienti A"), quiet).ok);
    EXPECT_EQ(entryTimes(), (QStringList{"00.45.00", "00.46.00", "00.50.00", "00.50.00"}));
}

} // namespace

TEST_F(TrimTest, ByAchievedTimeASwimmerWithAStatusIsNotAdmittedWhateverTimeHeKeeps)
{
    const qint64 disqualified = addEntry(timed("FA50", "F", "Juniores", "00.35.00", "00.30.00"));
    addEntry(timed("FA50", "F", "Juniores", "00.36.00", "00.31.00"));
    addEntry(timed("FA50", "F", "Juniores", "00.37.00", "00.32.00"));
    // The fastest achieved time, 00.30.00, carries the note 'Squal. V', so with 2 admitted the
    // other two are kept and it goes.
    ASSERT_EQ(db().execute(QStringLiteral("UPDATE Iscrizioni SET Note = 'Squal. V' WHERE ID = ?"), {disqualified}), 1);
    ASSERT_TRUE(ricaricaTempGare(db()).ok);
    ASSERT_TRUE(
        eliminaNonAmmessi(db(), Scope::SelectedEvent, TrimBy::AchievedTime, key("FA50", "F", "Juniores"), 2, quiet).ok);
    EXPECT_EQ(read(QStringLiteral("SELECT TempoConseguito FROM Iscrizioni ORDER BY ID")),
              (QStringList{"00.31.00", "00.32.00"}));
}

// A kept time beside a status is no result: moved, it gives no entry time, so the trim by entry
// time drops the swimmer and admits the valid swims. Every status form the result rule knows, with
// and without a kept time; a remark leaves the time a result.
TEST_F(TrimTest, AMovedStatusGivesNoEntryTimeAndTheTrimAdmitsTheValidSwims)
{
    struct Row
    {
        const char* achieved;
        const char* note;
    };
    // Statuses come in mixed letter case and may carry words after them; 'SQ' also appears with no
    // kept time, and 'tassa da versare' is a plain remark.
    const Row rows[] = {{"00.30.00", ""},
                        {"00.29.50", "SQ falsa partenza"},
                        {"00.30.50", "Non part."},
                        {"00.29.00", "Squal. V"},
                        {"00.29.10", "non PART."},
                        {"", "SQ"},
                        {"00.31.00", ""},
                        {"00.32.00", "tassa da versare"}};
    for (const Row& r : rows) {
        const qint64 id = addEntry(timed("SL50", "M", "Ragazzi", "00.40.00", QString::fromLatin1(r.achieved)));
        ASSERT_EQ(db().execute(QStringLiteral("UPDATE Iscrizioni SET Note = ? WHERE ID = ?"),
                               {QString::fromLatin1(r.note), id}),
                  1);
    }
    ASSERT_TRUE(ricaricaTempGare(db()).ok);
    ASSERT_TRUE(spostaTempo(db(), Scope::AllEvents, EventKey(), quiet).ok);
    // The note stays; a status row's entry time is that of a row without a result.
    EXPECT_EQ(read(QStringLiteral("SELECT TempoIscrizione, TempoIscrizioneForm, TempoConseguito, Note FROM Iscrizioni "
                                  "ORDER BY ID")),
              (QStringList{"00.30.00|00.30.00||", "|  ---  ||SQ falsa partenza", "|  ---  ||Non part.",
                           "|  ---  ||Squal. V", "|  ---  ||non PART.", "|  ---  ||SQ", "00.31.00|00.31.00||",
                           "00.32.00|00.32.00||tassa da versare"}));
    // Three rows hold entry times, 00.30.00, 00.31.00 and 00.32.00; with 2 admitted the first two
    // stay, and 00.32.00 goes along with every status row.
    ASSERT_TRUE(
        eliminaNonAmmessi(db(), Scope::SelectedEvent, TrimBy::EntryTime, key("SL50", "M", "Ragazzi"), 2, quiet).ok);
    EXPECT_EQ(read(QStringLiteral("SELECT TempoIscrizione FROM Iscrizioni ORDER BY ID")),
              (QStringList{"00.30.00", "00.31.00"}));
}
