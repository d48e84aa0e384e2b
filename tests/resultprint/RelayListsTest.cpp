/*
 * Tests the relay lists printed through the fixture's print(). Each test seeds one club and four
 * athletes, adds relay entries with addTeam, prints, and then checks two things: the typed
 * paragraphs, read back as pieces such as "9:text" and "NL", and the columns stored on the entry
 * rows. print() gives the overall list and print(true) the list by heat. Beyond the layout, the
 * tests check that split times are written back in normalised form, that tied teams share a place,
 * and how disqualified teams, untimed teams and unknown swimmers are printed. They also check that
 * athlete lookups avoid full scans, traced through AthleteReads, and that teams come back intact
 * from a round trip through the results file writer, reader and saver.
 */
#include "ResultPrintFixture.h"

#include "platform/Database.h"
#include "platform/Progress.h"
#include "resultfiles/ResultsFileReader.h"
#include "resultfiles/ResultsFileWriter.h"
#include "resultfiles/ResultsSaver.h"
#include "shell/deOrvex.h"
#include "support/ConnectionProbe.h"

#include <sqlite3.h>

namespace {

// Returns n spaces, so that fixed-width padding in the expected pieces is written as a count
// rather than a literal.
QString b(int n)
{
    return QString(n, QLatin1Char(' '));
}

// Relay event key shared by most tests; only its first two '|' fields are filled.
const QString kMI4X100 = QStringLiteral("MI4X100|M|||");

} // namespace

class RelayListTest : public ResultPrintTest
{
protected:
    // All four athletes belong to club "000003", which prints as CN BRESCIA. "Rossi" is stored in
    // mixed case, so the tests can see that the overall list prints it as "ROSSI Luca" while the
    // list by heat keeps "Rossi Luca".
    void SetUp() override
    {
        ResultPrintTest::SetUp();
        addClub("000003", "CN BRESCIA");
        addAthlete("3000001", "Rossi", "Luca", 2008, "000003");
        addAthlete("3000002", "CONTI", "Matteo", 2009, "000003");
        addAthlete("3000003", "BRUNO", "Marco", 2008, "000003");
        addAthlete("3000004", "GALLI", "Pietro", 2010, "000003");
    }

    // Only the club and the first leg vary per team; legs two to four are always 3000002, 3000003
    // and 3000004. QVariantMap::insert replaces existing keys, so any of these keys passed in
    // `more` is overridden. The returned id is what column() reads back.
    qint64 addTeam(const QString& event, const QString& club, const QString& first, const QVariantMap& more)
    {
        QVariantMap v = more;
        v.insert("FlagStaffetta", "S");
        v.insert("CodSoc", club);
        v.insert("CodAtl", first);
        v.insert("CodAtl1", "3000002");
        v.insert("CodAtl2", "3000003");
        v.insert("CodAtl3", "3000004");
        return addEntry(event, v);
    }
};

// The leg times in brackets are derived from consecutive pairs of splits. For leg 2: 2.02.70 −
// 1.01.35 = 1.01.35. Leg 3 is 3.04.11 − 2.02.70 = 1.01.41, and leg 4 is the team time minus split
// 6: 4.05.96 − 3.04.11 = 1.01.85. The first leg line carries no bracket.
TEST_F(RelayListTest, FourTimesHundredTeamShowsLegsSplitsLapsAndStoresCompletedSplits)
{
    addProgramme(1, kMI4X100, "B ");
    const qint64 id = addTeam(kMI4X100, "000003", "3000001",
                              {{"TempoConseguito", "04.05.96"},
                               {"Passaggio1", "00.29.10"},
                               {"Passaggio2", "01.01.35"},
                               {"Passaggio3", "1.30.02"},
                               {"Passaggio4", "02.02.70"},
                               {"Passaggio5", "02.31.40"},
                               {"Passaggio6", "03.04.11"},
                               {"Passaggio7", "03.33.20"},
                               {"Punteggio", 18}});
    // The "7:  18" points piece at the end of the first line appears only with this option set.
    options.stampaPunteggi = true;
    ASSERT_TRUE(print()) << error.toStdString();
    EXPECT_EQ(piecesOf("  1. CN BRESCIA", 4), (QStringList{"9:  1. CN BRESCIA" + b(14),
                                                           "7:2008 ",
                                                           "9:ROSSI Luca" + b(12),
                                                           "7:" + b(3),
                                                           "10: ",
                                                           "7:   29.10   1.01.35" + b(15),
                                                           "9:  4.05.96 ",
                                                           "7:  18",
                                                           "NL",
                                                           "9:" + b(29),
                                                           "7:2009 ",
                                                           "9:CONTI Matteo" + b(10),
                                                           "7:" + b(3),
                                                           "10: ",
                                                           "7: 1.30.02   2.02.70   (1.01.35) ",
                                                           "NL",
                                                           "9:" + b(29),
                                                           "7:2008 ",
                                                           "9:BRUNO Marco" + b(11),
                                                           "7:" + b(3),
                                                           "10: ",
                                                           "7: 2.31.40   3.04.11   (1.01.41)",
                                                           "NL",
                                                           "9:" + b(29),
                                                           "7:2010 ",
                                                           "9:GALLI Pietro" + b(10),
                                                           "7:" + b(3),
                                                           "10: ",
                                                           "7: 3.33.20   4.05.96   (1.01.85)",
                                                           "NL"}));
    // One empty paragraph follows the four leg lines and separates teams. Passaggio3 was given as
    // "1.30.02" and must be stored padded to two digits.
    const int first = paragraphIndex("  1. CN BRESCIA");
    EXPECT_EQ(doc->paragraphs()[first + 4].text(), "");
    EXPECT_EQ(column(id, "Passaggio3"), "01.30.02");
    // The heading above the list.
    EXPECT_EQ(pieces(doc->paragraphs()[first - 1]), QStringList{"7:" + b(79) + "50m" + b(6) + "100m"});
}

// With passaggiStaf off, the first line holds seven blanks where the splits would go, and no split
// heading is printed. Passaggio1 given as "0.29.10" is still stored as "00.29.10".
TEST_F(RelayListTest, UntickedBoxLeavesYearsAndNamesAndStillCompletesSplits)
{
    addProgramme(1, kMI4X100, "B ");
    const qint64 id = addTeam(kMI4X100, "000003", "3000001",
                              {{"TempoConseguito", "04.05.96"}, {"Passaggio1", "0.29.10"}, {"Passaggio2", "01.01.35"}});
    options.passaggiStaf = false;
    ASSERT_TRUE(print());
    EXPECT_EQ(
        piecesOf("  1. CN BRESCIA", 1),
        (QStringList{"9:  1. CN BRESCIA" + b(14), "7:2008 ", "9:ROSSI Luca" + b(12), "7:" + b(3), "10: ", "7:" + b(7),
                     "9:  4.05.96 ", "NL", "9:" + b(29), "7:2009 ", "9:CONTI Matteo" + b(10), "7:" + b(3), "10: "}));
    EXPECT_EQ(column(id, "Passaggio1"), "00.29.10");
    // No heading: the list begins with two new lines.
    const int first = paragraphIndex("  1. CN BRESCIA");
    EXPECT_EQ(doc->paragraphs()[first - 1].text(), "");
    EXPECT_EQ(doc->paragraphs()[first - 2].text(), "");
}

// Split k is set to k/2 minutes and 30 or 10 seconds, depending on whether k is odd or even. For
// example, k=3 gives "01.30.00" and k=4 gives "02.10.00". In a 4x200, each swimmer takes two lines
// and the heading has two lines (50m/100m and 150m/200m). The bracketed leg time on the third pair
// is 4.10.00 − 2.10.00 = 2.00.00. On the last pair it is the team time minus split 12: 8.00.00 −
// 6.10.00 = 1.50.00.
TEST_F(RelayListTest, FourTimesTwoHundredHeadingAndSecondSplitLines)
{
    const QString ev = "SL4X200|M|||";
    addProgramme(1, ev, "B ");
    QVariantMap v{{"TempoConseguito", "08.00.00"}};
    for (int k = 1; k <= 15; ++k)
        v.insert(QString("Passaggio%1").arg(k), QString("%1.%2.00").arg(k / 2, 2, 10, QChar('0')).arg(k % 2 ? 30 : 10));
    addTeam(ev, "000003", "3000001", v);
    ASSERT_TRUE(print());
    const int first = paragraphIndex("  1. CN BRESCIA");
    const auto& ps = doc->paragraphs();
    EXPECT_EQ(pieces(ps[first - 3]), QStringList{"7:" + b(80) + "50m" + b(4) + "100m"});
    EXPECT_EQ(pieces(ps[first - 2]), QStringList{"7:" + b(79) + "150m" + b(4) + "200m"});
    EXPECT_EQ(ps[first - 1].text(), "");
    EXPECT_EQ(pieces(ps[first + 1]), QStringList{"7:" + b(75) + " 1.30.00   2.10.00 "});
    EXPECT_EQ(pieces(ps[first + 3]), QStringList{"7:" + b(75) + " 3.30.00   4.10.00   (2.00.00) "});
    EXPECT_EQ(pieces(ps[first + 7]), QStringList{"7:" + b(75) + " 7.30.00   8.00.00   (1.50.00)"});
    EXPECT_EQ(ps[first + 8].text(), "");
}

// A disqualified team prints no place, only five blanks before the club. The note appears on the
// first line. Split 2 and the time in brackets taken from temposqual appear on the following
// lines.
TEST_F(RelayListTest, DisqualifiedFourTimesFiftyShowsTheTimeSwumOnTheLastLegAndTheSecondLine)
{
    const QString ev = "SL4X50|M|||";
    addProgramme(1, ev, "B ");
    addTeam(ev, "000003", "3000001",
            {{"Note", "Squal. V"},
             {"temposqual", "01.58.40"},
             {"Passaggio1", "00.29.10"},
             {"Passaggio2", "00.59.00"},
             {"Passaggio3", "01.29.00"}});
    ASSERT_TRUE(print());
    const QStringList p = piecesOf(b(5) + "CN BRESCIA", 3);
    EXPECT_TRUE(p.contains("9:   Squal. V ")) << p.join('|').toStdString();
    EXPECT_TRUE(p.contains("7:" + b(9) + " " + b(3) + "59.00   " + b(9) + " " + b(4) + "(01.58.40)"))
        << p.join('|').toStdString();
    const int first = paragraphIndex(b(5) + "CN BRESCIA");
    EXPECT_TRUE(doc->paragraphs()[first + 3].text().endsWith("01.58.40" + b(12)));
}

// The first team's first swimmer code does not exist. Its line prints year 0 and a blank name, and
// no leg lines follow, so the next paragraph is already RARI NANTES TORINO. That team ties on
// 04.05.96 and shows no place, so NUOTO LIVORNO is numbered 3.
TEST_F(RelayListTest, FirstSwimmerNotFoundPrintsTheFirstLineOnlyAndTiesShareThePlace)
{
    addProgramme(1, kMI4X100, "B ");
    addTeam(kMI4X100, "000003", "3999999", {{"TempoConseguito", "04.05.96"}});
    addTeam(kMI4X100, "000001", "3000001", {{"TempoConseguito", "04.05.96"}});
    addTeam(kMI4X100, "000002", "3000001", {{"TempoConseguito", "04.06.00"}});
    ASSERT_TRUE(print());
    const int first = paragraphIndex("  1. CN BRESCIA");
    ASSERT_GE(first, 0);
    EXPECT_EQ(pieces(doc->paragraphs()[first]).mid(0, 3),
              (QStringList{"9:  1. CN BRESCIA" + b(14), "7:0 ", "9:" + b(22)}));
    EXPECT_TRUE(doc->paragraphs()[first + 1].text().startsWith(b(5) + "RARI NANTES TORINO"));
    EXPECT_GE(paragraphIndex("  3. NUOTO LIVORNO"), 0);
}

// In the list by heat, each swimmer gets one line with the split that ends his own leg: splits 2,
// 4 and 6, then the team time. Passaggio5 is absent, and the split lines are unaffected.
TEST_F(RelayListTest, PerHeatTeamLineLegLinesAndRawSplits)
{
    addProgramme(1, kMI4X100, "B ");
    addTeam(kMI4X100, "000003", "3000001",
            {{"TempoConseguito", "04.05.96"},
             {"Batteria", 1},
             {"Corsia", 3},
             {"Passaggio1", "00.29.10"},
             {"Passaggio2", "01.01.35"},
             {"Passaggio3", "01.30.02"},
             {"Passaggio4", "02.02.70"},
             {"Passaggio6", "03.04.11"}});
    // A team with no time and the note "Non part.": no place, the note in place of a time, and a
    // blank slot beside the first swimmer because Passaggio2 is missing.
    addTeam(kMI4X100, "000001", "3000001",
            {{"TempoConseguito", QVariant()},
             {"Note", "Non part."},
             {"Batteria", 1},
             {"Corsia", 4},
             {"Passaggio1", "00.29.10"}});
    // Heat 0, with an unknown first swimmer, prints before the heading of heat 1 and has no
    // "corsia" label.
    addTeam(kMI4X100, "000002", "3999999", {{"TempoConseguito", "04.10.00"}, {"Batteria", 0}, {"Corsia", 5}});
    ASSERT_TRUE(print(true)) << error.toStdString();
    EXPECT_EQ(piecesOf("  1. corsia 3", 4),
              (QStringList{"9:  1. corsia 3 CN BRESCIA" + b(11) + "Rossi Luca" + b(17), "8:01.01.35" + b(10),
                           "9: 4.05.96 ", "NL", "9:" + b(36) + "CONTI Matteo" + b(15), "8:02.02.70", "NL",
                           "9:" + b(36) + "BRUNO Marco" + b(16), "8:03.04.11", "NL",
                           "9:" + b(36) + "GALLI Pietro" + b(15), "8:04.05.96", "NL"}));
    // A team without a time: the note, no position, blank splits.
    EXPECT_EQ(piecesOf(b(5) + b(6) + " 4 RARI", 1).mid(1, 5),
              (QStringList{"8:" + b(18), "9:  Non part. ", "NL", "9:" + b(36) + "CONTI Matteo" + b(15), "8:" + b(8)}));
    // Heat 0 stands first, without heading or lane label; its first swimmer is blank.
    const int zero = paragraphIndex("  1. " + b(6) + " 5 NUOTO LIVORNO" + b(8) + b(27));
    const int one = paragraphIndex(b(14) + "1° batteria");
    ASSERT_GE(zero, 0);
    EXPECT_GT(one, zero);

    // Split printing off: seven blanks after the first swimmer, blank slots on the leg lines.
    doc = std::make_unique<Document>();
    // With passaggi off, the team line holds seven blanks and the leg lines hold eight-blank
    // slots.
    options.passaggi = false;
    ASSERT_TRUE(print(true));
    EXPECT_EQ(piecesOf("  1. corsia 3", 1).mid(1),
              (QStringList{"8:" + b(7), "9: 4.05.96 ", "NL", "9:" + b(36) + "CONTI Matteo" + b(15), "8:" + b(8)}));
}

// Beside each swimmer the list by heat prints the time at the end of that swimmer's own leg (for a
// 4x100 splits 2, 4 and 6, for a 4x200 4, 8 and 12) and beside the last one the team's time once
// the third leg's end is timed; a leg whose end is not timed stays blank.
TEST_F(RelayListTest, PerHeatPrintsEachLegsOwnSplitBesideItsSwimmer)
{
    // One relay per case: the event key, the split columns to set, and the four times expected
    // beside the swimmers in order.
    struct Case
    {
        const char* event;
        QVariantMap splits;
        QStringList beside; // the time printed beside each swimmer
    };
    // Split k holds 00.(3k).00; for example, k=4 gives "00.12.00". at(k) yields the same value for
    // comparison.
    const auto splits = [](std::initializer_list<int> ks) {
        QVariantMap m;
        for (int k : ks)
            m.insert(QStringLiteral("Passaggio%1").arg(k),
                     QStringLiteral("00.%1.00").arg(k * 3, 2, 10, QLatin1Char('0')));
        return m;
    };
    const auto at = [](int k) { return QStringLiteral("00.%1.00").arg(k * 3, 2, 10, QLatin1Char('0')); };
    const QString time = QStringLiteral("00.59.00");
    // 4x25 and 4x50 take splits 1, 2 and 3, 4x100 takes 2, 4 and 6, and 4x200 takes 4, 8 and 12.
    // The last swimmer shows the team time only when the third leg's end split exists.
    const Case cases[] = {
        {"SL4X25|M|||", splits({1, 2, 3}), {at(1), at(2), at(3), time}},
        {"SL4X50|M|||", splits({1, 2, 3}), {at(1), at(2), at(3), time}},
        {"SL4X50|M|||", splits({1}), {at(1), "", "", ""}},
        {"SL4X100|M|||", splits({1, 2, 3, 4, 5, 6, 7}), {at(2), at(4), at(6), time}},
        // 29.00, 1.00.00, 1.29.50, 2.00.00: leg 1 swam 100 m in 1.00.00, leg 2 ended at 2.00.00.
        {"SL4X100|M|||",
         {{"Passaggio1", "00.29.00"},
          {"Passaggio2", "01.00.00"},
          {"Passaggio3", "01.29.50"},
          {"Passaggio4", "02.00.00"}},
         {"01.00.00", "02.00.00", "", ""}},
        {"SL4X200|M|||", splits({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}), {at(4), at(8), at(12), time}},
        {"SL4X200|M|||", splits({4, 8}), {at(4), at(8), "", ""}},
        {"SL4X100|M|||", {}, {"", "", "", ""}},
    };
    options.passaggi = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " " + QStringList(c.splits.keys()).join(u',').toStdString());
        // Both tables are emptied on each pass, so each printed list holds exactly the one team of
        // the current case.
        ASSERT_GE(deOrvex::Manifestazione().execute(QStringLiteral("DELETE FROM Iscrizioni")), 0);
        ASSERT_GE(deOrvex::Manifestazione().execute(QStringLiteral("DELETE FROM Programma")), 0);
        addProgramme(1, QString::fromLatin1(c.event), "B ");
        QVariantMap more = c.splits;
        more.insert("TempoConseguito", time);
        more.insert("Batteria", 1);
        more.insert("Corsia", 3);
        addTeam(QString::fromLatin1(c.event), "000003", "3000001", more);
        // A fresh document per case keeps piecesOf from finding the previous case's lines.
        doc = std::make_unique<Document>();
        ASSERT_TRUE(print(true)) << error.toStdString();
        QStringList printed;
        // Only pieces with the "8:" prefix are the times beside swimmers; trimming removes their
        // padding, so blank slots compare as "".
        for (const QString& piece : piecesOf("  1. corsia 3", 4))
            if (piece.startsWith(QLatin1String("8:")))
                printed << piece.mid(2).trimmed();
        EXPECT_EQ(printed, c.beside);
    }
}

namespace {

// What the statements reading the athletes on their own cost while it lives: the rows they gave
// and the rows they stepped through in full scans.
class AthleteReads
{
public:
    // Installs a trace on the meet's connection for row events and end-of-statement profile
    // events, with this object as the callback's context. Copying is deleted because the trace
    // holds the raw `this` pointer, and the destructor removes the trace.
    AthleteReads()
    {
        sqlite3_trace_v2(ConnectionProbe::handle(deOrvex::Manifestazione()), SQLITE_TRACE_ROW | SQLITE_TRACE_PROFILE,
                         &AthleteReads::trace, this);
    }
    ~AthleteReads() { sqlite3_trace_v2(ConnectionProbe::handle(deOrvex::Manifestazione()), 0, nullptr, nullptr); }
    AthleteReads(const AthleteReads&) = delete;
    AthleteReads& operator=(const AthleteReads&) = delete;

    // Number of result rows produced by statements that read Atleti alone.
    int rows = 0;
    // Sum of full-table-scan steps taken by those same statements.
    int scanned = 0;

private:
    // Statements are filtered by SQL text: they must mention "FROM Atleti" and must not mention
    // Iscrizioni. On a profile event, the full-scan counter is read and reset in the same call
    // (reset flag 1), so a reused prepared statement is not counted twice.
    static int trace(unsigned kind, void* self, void* p, void*)
    {
        auto* me = static_cast<AthleteReads*>(self);
        auto* stmt = static_cast<sqlite3_stmt*>(p);
        // The entries' own query joins each entry's first athlete: only the reads of athletes alone.
        const QString sql = QString::fromUtf8(sqlite3_sql(stmt));
        if (!sql.contains(QLatin1String("FROM Atleti"), Qt::CaseInsensitive) ||
            sql.contains(QLatin1String("Iscrizioni"), Qt::CaseInsensitive))
            return 0;
        if (kind == SQLITE_TRACE_ROW)
            ++me->rows;
        else
            me->scanned += sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_FULLSCAN_STEP, 1);
        return 0;
    }
};

} // namespace

// A meet that loaded a registry holds many athletes who swim no relay: a relay list reads the
// leg swimmers of its own teams through the index on the code, whichever list it is, and still
// prints the first athlete of the file for a code given twice.
TEST_F(RelayListTest, AListReadsOnlyItsOwnSwimmersWhateverTheMeetHolds)
{
    // Adds 400 athletes in another club, with codes "5" plus six digits (i=1 gives "5000001").
    // This makes a full scan of Atleti costly and visible. The statement must report all 400 rows
    // inserted.
    ASSERT_GE(deOrvex::Manifestazione().execute(
                  QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                                 "INSERT INTO Atleti (CodAtl, Cognome, Nome, Anno, CodSoc) "
                                 "SELECT printf('5%06d', i), 'ALTRO', 'Nome', 2000, '000009' FROM n")),
              400);
    // A second athlete row with code 3000002. The lists must keep printing CONTI Matteo, the row
    // added first, for that code.
    addAthlete("3000002", "DOPPIO", "Nome", 1999, "000003");
    addProgramme(1, kMI4X100, "B ");
    addTeam(kMI4X100, "000003", "3000001", {{"TempoConseguito", "04.05.96"}, {"Batteria", 1}, {"Corsia", 3}});
    addTeam(kMI4X100, "000001", "3999999", {{"TempoConseguito", "04.06.00"}, {"Batteria", 1}, {"Corsia", 4}});
    // Both lists run against the same data, each with its own document and its own trace window.
    // Each may read at most four athlete rows, with no full-scan steps.
    for (const bool perHeat : {false, true}) {
        doc = std::make_unique<Document>();
        AthleteReads reads;
        ASSERT_TRUE(print(perHeat)) << error.toStdString();
        EXPECT_LE(reads.rows, 4) << "per heat: " << perHeat;
        EXPECT_EQ(reads.scanned, 0) << "per heat: " << perHeat;
        EXPECT_GE(paragraphIndex(perHeat ? b(36) + "CONTI Matteo" : b(29)), 0);
        bool doppio = false;
        for (const DocumentParagraph& p : doc->paragraphs())
            doppio = doppio || p.text().contains(QLatin1String("DOPPIO"));
        EXPECT_FALSE(doppio) << "the first athlete of a code stands";
    }
}

// Two teams of one club typed with the same number, timed by hand, exported to the results file
// and read back in place of the meet's entries: the relay list prints each time with its own
// team's swimmers, never the first team's under both.
TEST_F(RelayListTest, TeamsOfOneNumberComeBackFromTheResultsFileWithTheirOwnSwimmers)
{
    // Eight athletes have codes "0000101" to "0000108". Two teams of club 000001 share ProgrStaf
    // "1" and take athletes 1–4 and 5–8 respectively. The Staff1..4 fields hold the matching
    // "SURNAME Leo" text.
    const QString event = QStringLiteral("SL4X100|M|Assoluti||");
    addProgramme(1, event, "B ");
    const char* const surnames[] = {"ALFA", "BETA", "GAMMA", "DELTA", "EPSILON", "ZETA", "ETA", "THETA"};
    for (int a = 0; a < 8; ++a)
        addAthlete(QStringLiteral("00001%1").arg(a + 1, 2, 10, QLatin1Char('0')), surnames[a], "Leo", 2008, "000001");
    for (const auto& [first, tempo] : {std::pair{1, "04.00.00"}, std::pair{5, "04.05.00"}}) {
        QVariantMap v{
            {"FlagStaffetta", "S"},          {"CodSoc", "000001"},      {"ProgrStaf", "1"}, {"TempoConseguito", tempo},
            {"TempoIscrizione", "04.30.00"}, {"DataGara", "03/11/2024"}};
        const char* const legs[] = {"CodAtl", "CodAtl1", "CodAtl2", "CodAtl3"};
        for (int l = 0; l < 4; ++l) {
            v.insert(QString::fromLatin1(legs[l]), QStringLiteral("00001%1").arg(first + l, 2, 10, QLatin1Char('0')));
            v.insert(QStringLiteral("Staff%1").arg(l + 1), QString::fromLatin1(surnames[first + l - 1]) + " Leo");
        }
        addEntry(event, v);
    }

    const QString file = ts.file(QStringLiteral("risultati.csv"));
    NoProgress progress;
    // Writes the meet to the results file, reads it back into the meet, and saves it with the true
    // flag. An empty koLines means no line of the file was rejected.
    const ResultsFileWriter::Outcome written =
        ResultsFileWriter::write(deOrvex::Manifestazione(), file, {"PROVA", "03/11/24", "TORINO", "25", "A"}, progress);
    ASSERT_TRUE(written.ok) << written.error.toStdString();
    const ResultsFileReader::Outcome read = ResultsFileReader::read(deOrvex::Manifestazione(), file, progress);
    ASSERT_TRUE(read.completed) << read.message.toStdString();
    const ResultsSaver::Outcome saved = ResultsSaver::save(deOrvex::Manifestazione(), true);
    ASSERT_TRUE(saved.ok) << saved.error.toStdString();
    EXPECT_EQ(saved.koLines, QStringList());

    ASSERT_TRUE(print()) << error.toStdString();
    // Place 1 must be the 4.00.00 team with ALFA to DELTA on its four lines. Place 2 must be the
    // 4.05.00 team with EPSILON to THETA.
    for (const auto& [place, tempo, first] : {std::tuple{"  1. ", "4.00.00", 0}, std::tuple{"  2. ", "4.05.00", 4}}) {
        const int at = paragraphIndex(QString::fromLatin1(place) + "RARI NANTES TORINO");
        ASSERT_GE(at, 0) << place;
        EXPECT_TRUE(doc->paragraphs()[at].text().contains(QString::fromLatin1(tempo))) << place;
        for (int l = 0; l < 4; ++l)
            EXPECT_TRUE(doc->paragraphs()[at + l].text().contains(QString::fromLatin1(surnames[first + l]) + " Leo"))
                << place << " leg " << l + 1 << ": " << doc->paragraphs()[at + l].text().toStdString();
    }
}
