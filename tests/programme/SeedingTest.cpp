/*
 * Checks how entries are seeded into heats, series and plain lists, at two levels. The placement
 * functions corsiaPerPosizione, piazzaBatterie and piazzaSerie are called directly and compared
 * with fixed heat/lane tables. The programme window's recalculation buttons and calcolaBatterie
 * are exercised on a meet database, and the Iscrizioni rows they write are compared afterwards.
 * The SeedingWindow fixture inserts events and ranked entries, opens the window, scripts dialog
 * answers before any button that asks a question, and reads results back as short
 * "rank:heat/lane/Progr" strings. Rank n is always entry "R<n>", so results read as plain rank
 * numbers.
 */
#include "ProgrammeFixture.h"

#include "platform/Database.h"
#include "platform/StatusPanels.h"
#include "programme/Seeding.h"
#include "programme/frmProgrammaGare.h"
#include "shell/Globals.h"
#include "shell/MeetHeader.h"
#include "shell/Startup.h"
#include "shell/deOrvex.h"
#include "support/CodesHeldTwice.h"
#include "support/ColumnTypes.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

namespace {

// "heat/lane" of each rank, fastest first.
QStringList places(const QVector<Place>& p)
{
    QStringList out;
    // Output index i is rank i+1, so a test picks a rank by position; heat comes before lane, so
    // heat 3 lane 4 reads "3/4".
    for (const Place& x : p)
        out.append(QStringLiteral("%1/%2").arg(x.heat).arg(x.lane));
    return out;
}

// The helpers encode rank in the athlete code: addRankedEvent names the rank-n entry "R<n>", and
// seeded and byProgr strip that leading letter. They read and write the connection from
// deOrvex::Manifestazione(), the same one the window seeds.
class SeedingWindow : public ProgrammeTest
{
protected:
    // An event with its type and `count` entries ranked 1 (fastest) to count by entry time.
    void addRankedEvent(int progr, const QString& gara, const QString& tipo, int count,
                        const QString& livello = QString())
    {
        Connection& db = deOrvex::Manifestazione();
        // The event row fixes sex 'M' and an empty category and year. A null livello is written as
        // an empty string; callers passing "Finali" get an event later seeded as a final.
        ASSERT_EQ(db.execute(QStringLiteral("INSERT INTO Programma (ProgressivoGara, Gara, SessoGara, CategoriaGara, "
                                            "AnnoGara, LivelloGara, TipoGara, DurataGara, DataGara, OraGara) "
                                            "VALUES (?, ?, 'M', '', '', ?, ?, 0, '15/03/2026', '10.00')"),
                             {progr, gara, livello.isNull() ? QStringLiteral("") : livello, tipo}),
                  1);
        // The entry time is "00.<r>.00" with r padded to two digits, so r=3 gives "00.03.00" and
        // r=30 gives "00.30.00". The text order of these times is rank order, rank 1 fastest. Each
        // entry is flagged 'A', an individual entry.
        for (int r = 1; r <= count; ++r)
            ASSERT_EQ(db.execute(QStringLiteral("INSERT INTO Iscrizioni (CodAtl, Gara, SessoGara, CategoriaGara, "
                                                "AnnoGara, LivelloGara, FlagStaffetta, TempoIscrizione) "
                                                "VALUES (?, ?, 'M', '', '', ?, 'A', ?)"),
                                 {QStringLiteral("R%1").arg(r), gara, livello.isNull() ? QStringLiteral("") : livello,
                                  QStringLiteral("00.%1.00").arg(r, 2, 10, QLatin1Char('0'))}),
                      1);
    }
    // "rank:heat/lane/Progr" per entry of an event, by rank.
    QStringList seeded(const QString& gara)
    {
        QStringList out;
        // Ordering by entry time lists ranks 1, 2, 3 ..., so index i of the result is rank i+1;
        // rows joins each row's columns with '|'.
        for (const QString& r : rows(QStringLiteral("SELECT CodAtl, Batteria, Corsia, Progr FROM Iscrizioni WHERE Gara "
                                                    "= ? ORDER BY TempoIscrizione"),
                                     {gara})) {
            const QStringList c = r.split(u'|');
            // Drops the 'R' of the code: the row "R3|2|4|7" becomes "3:2/4/7", meaning rank 3 in
            // heat 2, lane 4, running seventh.
            out.append(c[0].mid(1) + u':' + c[1] + u'/' + c[2] + u'/' + c[3]);
        }
        return out;
    }
    // The rank of each running order 1, 2, 3 ...
    QStringList byProgr(const QString& gara)
    {
        QStringList out;
        // Progr is the running order, so element 0 is the rank of whoever runs first.
        for (const QString& r :
             rows(QStringLiteral("SELECT CodAtl FROM Iscrizioni WHERE Gara = ? ORDER BY Progr"), {gara}))
            out.append(r.mid(1));
        return out;
    }
};

} // namespace

// corsiaPerPosizione(lanes, k) gives the lane of the k-th fastest swimmer in a heat. The middle
// lanes come first, then one lane further out, alternating sides; for 8 lanes, k=1..4 gives 4, 5,
// 3, 6.
TEST(SeedingPlaces, LaneOrderByPoolSize)
{
    // The 7 row lists the first seven places of the 10-lane order.
    const std::pair<int, QVector<int>> cases[] = {{5, {3, 4, 2, 5, 1}},
                                                  {6, {3, 4, 2, 5, 1, 6}},
                                                  {8, {4, 5, 3, 6, 2, 7, 1, 8}},
                                                  {10, {5, 6, 4, 7, 3, 8, 2, 9, 1, 10}},
                                                  {7, {5, 6, 4, 7, 3, 8, 2}}};
    // k counts positions from 1 while order is zero-based, hence order[k - 1]; on failure the
    // message names the pool and the position.
    for (const auto& [lanes, order] : cases)
        for (int k = 1; k <= order.size(); ++k)
            EXPECT_EQ(corsiaPerPosizione(lanes, k), order[k - 1]) << lanes << " lanes, position " << k;
}

// piazzaBatterie(entries, lanes, rotating) returns each rank's heat and lane, and the
// highest-numbered heat is the fastest. The fastest ranks are dealt one per heat across the top
// rotating heats, and the rest then fill whole heats. For 14 on 6 lanes there are three heats, all
// rotating: ranks 1, 2, 3 go to lane 3 of heats 3, 2, 1, and ranks 4, 5, 6 go to lane 4.
TEST(SeedingPlaces, HeatsRotateOverTheFastestHeats)
{
    // 14 on 6 lanes: three heats, all in rotation.
    EXPECT_EQ(places(piazzaBatterie(14, 6, 3)).mid(0, 6), (QStringList{"3/3", "2/3", "1/3", "3/4", "2/4", "1/4"}));
    // 25 on 6 lanes: ranks 1-18 over heats 5, 4, 3; 19-24 fill heat 2; 25 alone in heat 1.
    const QStringList p = places(piazzaBatterie(25, 6, 3));
    // 25 on 6 lanes needs five heats; rank 1 opens the rotation in the top heat's centre lane.
    EXPECT_EQ(p[0], QStringLiteral("5/3"));
    // Three rotating heats take 3 × 6 = 18 ranks, so rank 18 (index 17) closes the rotation in
    // heat 3's outer lane 6.
    EXPECT_EQ(p[17], QStringLiteral("3/6"));
    // Ranks 19 to 24 fill heat 2 by themselves, centre out: lanes 3, 4, 2, 5, 1, 6.
    EXPECT_EQ(p.mid(18, 6), (QStringList{"2/3", "2/4", "2/2", "2/5", "2/1", "2/6"}));
    // Rank 25 is the only one left, alone in heat 1's centre lane.
    EXPECT_EQ(p[24], QStringLiteral("1/3"));
    // Without series every heat rotates: five of five.
    const QStringList all = places(piazzaBatterie(25, 6, 999));
    // With 999 rotating heats all five rotate, so every fifth rank (1, 6, 11, 16, 21) lands in
    // heat 5, walking its lanes centre out.
    EXPECT_EQ((QStringList{all[0], all[5], all[10], all[15], all[20]}),
              (QStringList{"5/3", "5/4", "5/2", "5/5", "5/1"}));
    // Fewer entries than lanes: one heat.
    EXPECT_EQ(places(piazzaBatterie(3, 8, 3)), (QStringList{"1/4", "1/5", "1/3"}));
}

// piazzaSerie numbers series fastest first, so series 1 holds rank 1, unlike heats. With the third
// argument false, a short last series is topped up from the series before: 14 on 6 lanes splits 6
// + 5 + 3 rather than 6 + 6 + 2. With it true, the split stays 6 + 6 + 2.
TEST(SeedingPlaces, ShortLastSeriesTakesTheSlowestOfTheOneBefore)
{
    const QStringList p = places(piazzaSerie(14, 6, false));
    // Series 2 holds only ranks 7 to 11, in five lanes.
    EXPECT_EQ(p.mid(6, 5), (QStringList{"2/3", "2/4", "2/2", "2/5", "2/1"}));
    // Ranks 12 to 14 form series 3, rank 12 having moved down from series 2.
    EXPECT_EQ(p.mid(11), (QStringList{"3/3", "3/4", "3/2"}));
    // With true, only ranks 13 and 14 are left for series 3.
    EXPECT_EQ(places(piazzaSerie(14, 6, true)).mid(12), (QStringList{"3/3", "3/4"}));
    // 7 on 6 lanes splits 4 + 3 rather than 6 + 1.
    EXPECT_EQ(places(piazzaSerie(7, 6, false)), (QStringList{"1/3", "1/4", "1/2", "1/5", "2/3", "2/4", "2/2"}));
    // A full pool stays one series, with rank 6 in lane 6.
    EXPECT_EQ(places(piazzaSerie(6, 6, false)).last(), QStringLiteral("1/6"));
    // Two entries take the two centre lanes, 3 and 4.
    EXPECT_EQ(places(piazzaSerie(2, 6, false)), (QStringList{"1/3", "1/4"}));
}

TEST_F(SeedingWindow, HeatsOfThirtyOnEightLanes)
{
    // Type "B " is seeded as heats. The pool here has 8 lanes: ranks reach lane 8 and follow the
    // 8-lane order.
    addRankedEvent(10, QStringLiteral("SL100"), QStringLiteral("B "), 30);
    percentualeAssenti = TextOrNumber(0);
    frmProgrammaGare& w = open();
    // The click goes through the button's signal; later steps call the slot directly.
    QTest::mouseClick(w.cmdRicalcolaSingolaGara, Qt::LeftButton);
    EXPECT_EQ(w.sbStato->panel(2), QStringLiteral("Ricalcolo serie/batterie EFFETTUATO"));
    const QStringList s = seeded(QStringLiteral("SL100"));
    // 30 on 8 lanes needs four heats, and rank 1 goes to heat 4 lane 4. The Progr part is copied
    // from the row itself, so only heat and lane are checked.
    EXPECT_EQ(s[0], QStringLiteral("1:4/4/") + s[0].section(u'/', 2));
    EXPECT_EQ(s[1].section(u'/', 0, 1), QStringLiteral("2:3/4"));
    EXPECT_EQ(s[2].section(u'/', 0, 1), QStringLiteral("3:2/4"));
    // Heats 4, 3, 2 rotate over ranks 1 to 24, so rank 24 is the last of heat 2's eight lanes,
    // lane 8.
    EXPECT_EQ(s[23].section(u'/', 0, 1), QStringLiteral("24:2/8"));
    QStringList last;
    for (int i = 24; i < 30; ++i)
        last.append(s[i].section(u'/', 0, 1));
    // The six slowest fill heat 1 centre out: lanes 4, 5, 3, 6, 2, 7.
    EXPECT_EQ(last, (QStringList{"25:1/4", "26:1/5", "27:1/3", "28:1/6", "29:1/2", "30:1/7"}));
    // The running order starts with heat 1 and goes by lane within it: lane 2 (rank 29), 3 (27), 4
    // (25), 5 (26), 6 (28), 7 (30).
    EXPECT_EQ(byProgr(QStringLiteral("SL100")).mid(0, 6), (QStringList{"29", "27", "25", "26", "28", "30"}));
    // The form columns hold heat and lane right-aligned in two characters, and the event's date
    // and time are copied onto each entry.
    EXPECT_EQ(rows(QStringLiteral("SELECT BatteriaForm, CorsiaForm, DataGara, OraGara, CodGaraKTL FROM Iscrizioni "
                                  "WHERE CodAtl = 'R1'")),
              (QStringList{" 4| 4|15/03/2026|10.00|01"}));

    // Without series the four heats all rotate.
    w.chkSoloBatt->setChecked(true);
    // Checking the box alone sets the rotation to every heat (999), before any recalculation.
    EXPECT_EQ(numeroBatterieRotazione, 999);
    // Calling the slot directly re-seeds the same rows over the first result.
    w.cmdRicalcolaSingolaGara_Click();
    QStringList heat4, heat1;
    for (const QString& e : seeded(QStringLiteral("SL100"))) {
        // Each entry reads "rank:heat/lane/Progr", so the heat is the text after ':' up to the
        // first '/'.
        const QString heat = e.section(u':', 1).section(u'/', 0, 0);
        if (heat == QLatin1String("4"))
            heat4.append(e.section(u':', 0, 0));
        else if (heat == QLatin1String("1"))
            heat1.append(e.section(u':', 0, 0));
    }
    // With all four heats rotating, ranks are dealt round heats 4, 3, 2, 1. Heat 4 gets every
    // fourth rank from 1 and heat 1 every fourth rank from 4, so 30 entries leave heat 4 with
    // eight and heat 1 with seven.
    EXPECT_EQ(heat4, (QStringList{"1", "5", "9", "13", "17", "21", "25", "29"}));
    EXPECT_EQ(heat1, (QStringList{"4", "8", "12", "16", "20", "24", "28"}));
    w.chkSoloBatt->setChecked(false);
    // Unchecking puts the rotation back to three.
    EXPECT_EQ(numeroBatterieRotazione, 3);
}

TEST_F(SeedingWindow, SeriesRegroupTheShortLastOneExceptInAFinal)
{
    percentualeAssenti = TextOrNumber(0);
    // Each event has 18 series entries on the meet's 8 lanes, which would split 8 + 8 + 2 without
    // regrouping.
    addRankedEvent(10, QStringLiteral("SL200"), QStringLiteral("S "), 18);
    addRankedEvent(20, QStringLiteral("SL400"), QStringLiteral("S "), 18, QStringLiteral("Finali"));
    frmProgrammaGare& w = open();
    // The all-events button asks for confirmation first, so the scripted OK must be set before the
    // click.
    dlg.answer(Dialogs::Answer::OK);
    QTest::mouseClick(w.cmdRicalcolaBatterie, Qt::LeftButton);
    EXPECT_EQ(dlg.records().first().message.text,
              QStringLiteral("Confermi ricalcolo di tutte le batterie della manifestazione?"));
    EXPECT_EQ(w.sbStato->panel(2), QStringLiteral("Ricalcolo effettuato per tutte le gare in programma"));
    // After the full recalculation the window is back in its reading state.
    EXPECT_EQ(w.statoEditProgramma, QStringLiteral("LEGGO"));
    const QStringList s = seeded(QStringLiteral("SL200"));
    QStringList third;
    for (int i = 15; i < 18; ++i)
        third.append(s[i].section(u'/', 0, 1));
    // Regrouped to 8 + 7 + 3, ranks 16, 17, 18 take lanes 4, 5, 3 of series 3.
    EXPECT_EQ(third, (QStringList{"16:3/4", "17:3/5", "18:3/3"}));
    // The running order starts with the last series at its lowest lane: lane 3 (rank 18), then
    // lanes 4 and 5.
    EXPECT_EQ(byProgr(QStringLiteral("SL200")).mid(0, 3), (QStringList{"18", "16", "17"}));
    const QStringList f = seeded(QStringLiteral("SL400"));
    // The final is not regrouped: rank 16 stays in series 2 and rank 17 opens series 3 in lane 4.
    EXPECT_EQ(f[15].section(u'/', 0, 0), QStringLiteral("16:2"));
    EXPECT_EQ(f[16].section(u'/', 0, 1), QStringLiteral("17:3/4"));

    // Cancel at the question changes nothing.
    deOrvex::Manifestazione().execute(QStringLiteral("UPDATE Iscrizioni SET Batteria = 0"));
    // Every heat is zeroed first so any rewrite would show; answering Cancel must leave all of
    // them at 0.
    dlg.answer(Dialogs::Answer::Cancel);
    w.cmdRicalcolaBatterie_Click();
    EXPECT_EQ(rows(QStringLiteral("SELECT MAX(Batteria) FROM Iscrizioni")), (QStringList{"0"}));
}

TEST_F(SeedingWindow, ListsFollowTheEntryTimeAndTakeTheMeetDate)
{
    Connection& db = deOrvex::Manifestazione();
    // The meet date is given with a two-digit year; the seeding writes it as 20/07/2025 on the
    // entries and the event.
    dataManifestazione = TextOrNumber(QStringLiteral("20/07/25"));
    // Types E2 and E1 are seeded as plain lists, with heat and lane 0 and only Progr set; type "F
    // " is a final.
    ASSERT_EQ(
        db.execute(QStringLiteral("INSERT INTO Programma (ProgressivoGara, Gara, SessoGara, CategoriaGara, AnnoGara, "
                                  "LivelloGara, TipoGara, DurataGara, OraGara) VALUES "
                                  "(10, 'DO50', 'F', 'ESORDIENTI B', '', '', 'E2', 0, '8.45'), "
                                  "(20, 'RA50', 'F', '', '', '', 'E1', 0, ''), "
                                  "(30, 'FA50', 'F', '', '', '', 'F ', 0, '')")),
        3);
    // The codes equal the times, so each row identifies itself. Every entry starts in heat 7,
    // which the seeding must clear to 0.
    const char* const e2[] = {"00.40.00", "00.38.50", "99.99.99", "00.41.20"};
    for (const char* t : e2)
        ASSERT_EQ(db.execute(QStringLiteral("INSERT INTO Iscrizioni (CodAtl, Gara, SessoGara, CategoriaGara, AnnoGara, "
                                            "LivelloGara, TempoIscrizione, Batteria) VALUES (?, 'DO50', 'F', "
                                            "'ESORDIENTI B', '', '', ?, 7)"),
                             {QString::fromLatin1(t), QString::fromLatin1(t)}),
                  1);
    // One RA50 entry has an empty time and is coded just "T".
    for (const char* t : {"", "00.50.00", "00.45.00"})
        ASSERT_EQ(db.execute(QStringLiteral("INSERT INTO Iscrizioni (CodAtl, Gara, SessoGara, CategoriaGara, AnnoGara, "
                                            "LivelloGara, TempoIscrizione) VALUES (?, 'RA50', 'F', '', '', '', ?)"),
                             {QStringLiteral("T") + QString::fromLatin1(t), QString::fromLatin1(t)}),
                  1);
    // Three final entries sit in heat 5 with no Progr; they must stay untouched.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(db.execute(QStringLiteral("INSERT INTO Iscrizioni (CodAtl, Gara, SessoGara, CategoriaGara, AnnoGara, "
                                            "LivelloGara, TempoIscrizione, Batteria) VALUES ('F', 'FA50', 'F', '', "
                                            "'', '', '00.30.00', 5)")),
                  1);
    frmProgrammaGare& w = open();
    dlg.answer(Dialogs::Answer::OK);
    w.cmdRicalcolaBatterie_Click();
    // In E2 the running order goes from slowest to fastest, with 99.99.99 first. The category is
    // rewritten as "Esordienti B", the time 8.45 as 08.45, and the form columns become two blanks.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT Progr, TempoIscrizione, Batteria, Corsia, BatteriaForm, CorsiaForm, "
                            "CategoriaGara, DataGara, OraGara FROM Iscrizioni WHERE Gara = 'DO50' ORDER BY Progr")),
        (QStringList{"1|99.99.99|0|0|  |  |Esordienti B|20/07/2025|08.45",
                     "2|00.41.20|0|0|  |  |Esordienti B|20/07/2025|08.45",
                     "3|00.40.00|0|0|  |  |Esordienti B|20/07/2025|08.45",
                     "4|00.38.50|0|0|  |  |Esordienti B|20/07/2025|08.45"}));
    // The event row itself also gets the four-digit-year date.
    EXPECT_EQ(rows(QStringLiteral("SELECT DataGara FROM Programma WHERE Gara = 'DO50'")), (QStringList{"20/07/2025"}));
    // An empty entry time counts as none: after every timed entry, and left as stored.
    EXPECT_EQ(rows(QStringLiteral("SELECT TempoIscrizione FROM Iscrizioni WHERE Gara = 'RA50' ORDER BY Progr")),
              (QStringList{"00.45.00", "00.50.00", ""}));
    // A final is not seeded.
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT Batteria, Progr FROM Iscrizioni WHERE Gara = 'FA50'")),
              (QStringList{"5|<null>"}));
}

TEST_F(SeedingWindow, EventWithNoHeatsOrNoEntriesIsPassedOver)
{
    // The only entry has no entry time and already sits in heat 9.
    addEvent(10, QStringLiteral("SL50"));
    ASSERT_EQ(deOrvex::Manifestazione().execute(QStringLiteral(
                  "INSERT INTO Iscrizioni (CodAtl, Gara, SessoGara, CategoriaGara, AnnoGara, LivelloGara, Batteria) "
                  "VALUES ('X', 'SL50', 'M', '', '', '', 9)")),
              1);
    frmProgrammaGare& w = open();
    w.cmdRicalcolaSingolaGara_Click();
    // Nothing to seed is still reported as success, and the stored heat 9 is left as it was.
    EXPECT_EQ(w.sbStato->panel(2), QStringLiteral("Ricalcolo serie/batterie EFFETTUATO"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Batteria FROM Iscrizioni")), (QStringList{"9"}));
}

// Ties on entry time: relay teams are ordered by club name, individuals by surname then first
// name, with their club ignored.
TEST_F(SeedingWindow, EqualTimesGoByClubInARelayAndByNameOtherwise)
{
    Connection& db = deOrvex::Manifestazione();
    ASSERT_GE(db.execute(QStringLiteral("INSERT INTO Societa (CodSoc, Societa) VALUES ('000001', 'ZETA NUOTO'), "
                                        "('000002', 'ALFA NUOTO')")),
              0);
    ASSERT_GE(db.execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome) VALUES ('1', 'ROSSI', 'Ugo'), "
                                        "('2', 'ROSSI', 'Anna'), ('3', 'BIANCHI', 'Zeno')")),
              0);
    ASSERT_EQ(
        db.execute(QStringLiteral("INSERT INTO Programma (ProgressivoGara, Gara, SessoGara, CategoriaGara, "
                                  "AnnoGara, LivelloGara, TipoGara, DurataGara) VALUES "
                                  "(10, 'SL4X50', 'M', '', '', '', 'E1', 0), (20, 'SL50', 'M', '', '', '', 'E1', 0)")),
        2);
    ASSERT_EQ(db.execute(QStringLiteral(
                  "INSERT INTO Iscrizioni (CodAtl, CodSoc, Gara, SessoGara, CategoriaGara, AnnoGara, LivelloGara, "
                  "FlagStaffetta, TempoIscrizione) VALUES "
                  "('9', '000001', 'SL4X50', 'M', '', '', '', 'S', '02.00.00'), "
                  "('8', '000002', 'SL4X50', 'M', '', '', '', 'S', '02.00.00'), "
                  "('1', '000002', 'SL50', 'M', '', '', '', 'A', '00.30.00'), "
                  "('2', '000001', 'SL50', 'M', '', '', '', 'A', '00.30.00'), "
                  "('3', '000001', 'SL50', 'M', '', '', '', 'A', '00.30.00')")),
              5);
    frmProgrammaGare& w = open();
    dlg.answer(Dialogs::Answer::OK);
    w.cmdRicalcolaBatterie_Click();
    // ALFA NUOTO (000002, team '8') sorts before ZETA NUOTO, so team 8 runs first.
    EXPECT_EQ(rows(QStringLiteral("SELECT CodAtl FROM Iscrizioni WHERE Gara = 'SL4X50' ORDER BY Progr")),
              (QStringList{"8", "9"}));
    // BIANCHI (3) comes first, then the two ROSSI by first name, Anna (2) before Ugo (1). Entry
    // 1's club ALFA does not move it ahead.
    EXPECT_EQ(rows(QStringLiteral("SELECT CodAtl FROM Iscrizioni WHERE Gara = 'SL50' ORDER BY Progr")),
              (QStringList{"3", "2", "1"}));
}

TEST_F(SeedingWindow, TwoEntryHeatOnSixLanesTakesLanesThreeAndFourWhenCodesAreHeldTwice)
{
    Connection& db = deOrvex::Manifestazione();
    CodesHeldTwice::addCodesHeldTwice(db);
    for (const auto& [codAtl, tempo] :
         {std::pair{CodesHeldTwice::kAthlete, "00.30.00"}, {QStringLiteral("R2"), "00.31.00"}})
        ASSERT_EQ(db.execute(QStringLiteral("INSERT INTO Iscrizioni (CodAtl, CodSoc, Gara, SessoGara, CategoriaGara, "
                                            "AnnoGara, LivelloGara, FlagStaffetta, TempoIscrizione) "
                                            "VALUES (?, ?, 'SL50', 'M', '', '', '', 'A', ?)"),
                             {codAtl, CodesHeldTwice::kClub, QString::fromLatin1(tempo)}),
                  1);
    // calcolaBatterie is called directly, with the event described in code and the options given
    // inline rather than read from the open meet.
    const SeedingEvent event{{QStringLiteral("SL50"), QStringLiteral("M"), QString(), QString(), QString()},
                             QStringLiteral("B "),
                             1,
                             QStringLiteral("15/03/2026"),
                             QStringLiteral("10.00")};
    // A non-empty error string means the seeding refused; its text is printed on failure.
    const SeedingOutcome out = calcolaBatterie(db, event, SeedingOptions{6, 3, QStringLiteral("15/03/26")});
    EXPECT_TRUE(out.error.isEmpty()) << out.error.toStdString();
    // Both entries land in heat 1: the faster in lane 3 with Progr 1, the slower in lane 4 with
    // Progr 2.
    EXPECT_EQ(rows(QStringLiteral("SELECT CodAtl, Batteria, Corsia, Progr FROM Iscrizioni ORDER BY TempoIscrizione")),
              (QStringList{CodesHeldTwice::kAthlete + QStringLiteral("|1|3|1"), QStringLiteral("R2|1|4|2")}));
}

TEST_F(SeedingWindow, EqualTimesGoInDictionaryOrder)
{
    Connection& db = deOrvex::Manifestazione();
    ASSERT_GE(db.execute(QStringLiteral("INSERT INTO Societa (CodSoc, Societa) VALUES ('000001', 'ZETA NUOTO'), "
                                        "('000002', 'de Rossi Nuoto'), ('000003', 'Àlfa Nuoto')")),
              0);
    // In plain code-point order 'Z' (0x5A) precedes 'd' and 'À', so the expected order ÀLVARO, de
    // Rossi, ZANETTI shows a comparison that ignores case and accents.
    ASSERT_GE(db.execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome) VALUES ('1', 'ZANETTI', 'Ugo'), "
                                        "('2', 'de Rossi', 'Ugo'), ('3', 'ÀLVARO', 'Ugo')")),
              0);
    // The event, then the codes in the order the ties must come out (the entries go in reversed).
    const struct
    {
        const char* gara;
        const char* flag;
        QStringList order;
    } cases[] = {{"SL50", "A", {"3", "2", "1"}}, {"SL4X50", "S", {"000003", "000002", "000001"}}};
    for (const auto& c : cases) {
        // Flag "S" marks a relay, whose entries carry a club but no athlete.
        const bool relay = QLatin1String(c.flag) == QLatin1String("S");
        // i runs 2, 1, 0, so code 3 is inserted first and insertion order is the reverse of the
        // expected order. A relay entry leaves CodAtl null.
        for (int i = 2; i >= 0; --i)
            ASSERT_EQ(db.execute(QStringLiteral("INSERT INTO Iscrizioni (CodAtl, CodSoc, Gara, SessoGara, "
                                                "CategoriaGara, AnnoGara, LivelloGara, FlagStaffetta, "
                                                "TempoIscrizione) VALUES (?, ?, ?, 'M', '', '', '', ?, '00.30.00')"),
                                 {relay ? QString() : QString::number(i + 1), QStringLiteral("00000%1").arg(i + 1),
                                  QString::fromLatin1(c.gara), QString::fromLatin1(c.flag)}),
                      1);
        const SeedingEvent event{{QString::fromLatin1(c.gara), QStringLiteral("M"), QString(), QString(), QString()},
                                 QStringLiteral("E1"),
                                 1,
                                 QStringLiteral("15/03/2026"),
                                 QStringLiteral("10.00")};
        EXPECT_TRUE(calcolaBatterie(db, event, SeedingOptions{6, 3, QStringLiteral("15/03/26")}).error.isEmpty());
        // Relays are identified by club code, individuals by athlete code.
        EXPECT_EQ(rows(relay ? QStringLiteral("SELECT CodSoc FROM Iscrizioni WHERE Gara = ? ORDER BY Progr")
                             : QStringLiteral("SELECT CodAtl FROM Iscrizioni WHERE Gara = ? ORDER BY Progr"),
                       {QString::fromLatin1(c.gara)}),
                  c.order)
            << c.gara;
    }
}

// A lane count another build or tool left (a text, none, a number the pool sizes lack) is told at
// opening and refuses the seeding, naming the stored value, with nothing written; each pool size
// the program offers seeds within its own lanes.
TEST_F(SeedingWindow, ALaneCountOutsideFiveSixEightAndTenIsToldAndNotSeeded)
{
    // Nine series entries give more than one series on 5, 6 and 8 lanes.
    addRankedEvent(10, QStringLiteral("SL50"), QStringLiteral("S "), 9);
    Connection& db = deOrvex::Manifestazione();
    const QString file = QStringLiteral("QX-TEST.mdb");
    const struct
    {
        QVariant stored;
        const char* told; // empty: seeded
    } cases[] = {
        {QStringLiteral("otto"), "\"otto\""}, {QVariant(), "nessun valore"}, {0, "0"}, {7, "7"}, {9, "9"}, {12, "12"},
        {5, ""}, {6, ""}, {8, ""}, {10, ""},
    };
    for (const auto& c : cases) {
        // Each failure is tagged with the stored value, since all ten cases run in one test.
        SCOPED_TRACE(c.stored.toString().toStdString());
        // Heat, lane and Progr are cleared first, so the previous case's seeding does not count in
        // this one.
        ASSERT_GE(db.execute(QStringLiteral("UPDATE Iscrizioni SET Batteria = NULL, Corsia = NULL, Progr = NULL")), 0);
        ASSERT_GE(db.execute(QStringLiteral("UPDATE InfGenMan SET numcorsieman = ?"), {c.stored}), 0);
        dlg.clear();
        // Reopening the meet reads the new lane count; a bad one is reported here, once, with
        // laneCountRefusal's text.
        Startup::apriManifestazione(file);
        ASSERT_TRUE(meetIsOpen());
        const QString told = QString::fromUtf8(c.told);
        // told is the stored value as the message names it: quoted text, "nessun valore" for null,
        // or the number.
        const QString refusal = told.isEmpty() ? QString() : MeetHeader::laneCountRefusal(told);
        EXPECT_EQ(dlg.messageTexts(), told.isEmpty() ? QStringList{} : QStringList{refusal});
        frmProgrammaGare& w = open();
        // Cleared again, so only messages from the recalculation are compared.
        dlg.clear();
        dlg.answer(Dialogs::Answer::OK);
        w.cmdRicalcolaBatterie_Click();
        if (!told.isEmpty()) {
            EXPECT_EQ(dlg.messageTexts(), QStringList{refusal});
            // The refused run wrote no heat or lane to any entry.
            EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM Iscrizioni WHERE Batteria IS NOT NULL OR Corsia IS NOT "
                                          "NULL")),
                      QStringList{QStringLiteral("0")});
            dlg.clear();
            // The single-event button refuses with the same message.
            w.cmdRicalcolaSingolaGara_Click();
            EXPECT_EQ(dlg.messageTexts(), QStringList{refusal});
        } else {
            const int lanes = c.stored.toInt();
            // All nine entries get heats, with lanes between 1 and the stored count; the two
            // comparisons read back as 1 for true.
            EXPECT_EQ(rows(QStringLiteral("SELECT count(*), min(Corsia) >= 1, max(Corsia) <= ? FROM Iscrizioni "
                                          "WHERE Batteria >= 1"),
                           {lanes}),
                      QStringList{QStringLiteral("9|1|1")});
        }
        // The window is closed before the next case reopens the meet.
        closeWindow();
    }
}

TEST_F(SeedingWindow, EntryTimeStoredAsANumberSeedsAsNoTimeAndIsNamed)
{
    percentualeAssenti = TextOrNumber(0);
    addRankedEvent(10, QStringLiteral("SL100"), QStringLiteral("S "), 3);
    Connection& db = deOrvex::Manifestazione();
    // R2 has no time; R3's time another tool wrote as the number 61.5, not a time text.
    QString error;
    // Declaring the column without a type lets 61.5 be stored as a number, as typeof shows later.
    ASSERT_TRUE(declareWithoutType(db, QStringLiteral("Iscrizioni"), QStringLiteral("TempoIscrizione"), &error))
        << error.toStdString();
    ASSERT_EQ(db.execute(QStringLiteral("UPDATE Iscrizioni SET TempoIscrizione = '' WHERE CodAtl = 'R2'")), 1);
    ASSERT_EQ(db.execute(QStringLiteral("UPDATE Iscrizioni SET TempoIscrizione = ? WHERE CodAtl = 'R3'"), {61.5}), 1);
    frmProgrammaGare& w = open();
    // Type "S " with three entries on 8 lanes makes a single series.
    QTest::mouseClick(w.cmdRicalcolaSingolaGara, Qt::LeftButton);
    EXPECT_EQ(w.sbStato->panel(2), QStringLiteral("Ricalcolo serie/batterie EFFETTUATO"));
    // Both are entries with no time, in order of entry after the timed one: lanes 4, 5, 3.
    EXPECT_EQ(rows(QStringLiteral("SELECT CodAtl, Corsia FROM Iscrizioni ORDER BY CodAtl")),
              (QStringList{"R1|4", "R2|5", "R3|3"}));
    // Only message records count; other dialog records are skipped.
    QStringList boxes;
    for (const auto& r : dlg.records())
        if (r.kind == ScriptedDialogs::Record::Kind::Message)
            boxes << r.message.text;
    // Exactly one box is shown: R2's empty time raises no message.
    ASSERT_EQ(boxes.size(), 1);
    // R3's line, "R3, SL100 M", may sit inside the message or end it.
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("\nR3, SL100 M\n")) || boxes[0].endsWith(QStringLiteral("\nR3, SL100 M")))
        << boxes[0].toStdString();
    EXPECT_FALSE(boxes[0].contains(QStringLiteral("R2")));
    // The message names the entry, not the stored value.
    EXPECT_FALSE(boxes[0].contains(QStringLiteral("61.5")));
    // The stored value is left as it is.
    EXPECT_EQ(rows(QStringLiteral("SELECT typeof(TempoIscrizione) FROM Iscrizioni WHERE CodAtl = 'R3'")),
              (QStringList{"real"}));

    // The whole programme's seeding names it too.
    dlg.answer(Dialogs::Answer::OK);
    QTest::mouseClick(w.cmdRicalcolaBatterie, Qt::LeftButton);
    // Seeding every event shows the same text as its last message.
    EXPECT_EQ(dlg.messageTexts().last(), boxes[0]);
}
