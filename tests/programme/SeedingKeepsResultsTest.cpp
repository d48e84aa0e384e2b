/*
 * Tests that seeding an event again, directly through calcolaBatterie or through the programme
 * window's recalculation commands, keeps every swimmer with a result where he swam and places the
 * other entries afresh. Helpers read the SL50 entries of one level into Row values in rank order
 * and render each row's full placement as one comparable string. The fixture seeds through a fixed
 * SeedingEvent and SeedingOptions, adds unseeded entries or whole heats events, and reads a heat
 * back for before/after comparison. The first test sweeps event types, swum amounts and a late
 * entry or scratch against a model; the others check exact heats, running numbers, unplaced names
 * and dialog texts.
 */
#include "ProgrammeFixture.h"

#include "platform/Database.h"
#include "programme/Seeding.h"
#include "programme/frmCreazioneFinali.h"
#include "programme/frmProgrammaGare.h"
#include "shell/ResultRule.h"
#include "shell/deOrvex.h"

#include <QHash>
#include <QPushButton>
#include <QSet>

// Every seeding leaves a swimmer who has swum where he swam: checked against a plain model of the
// rule over the event types, how much of the event is swum and a late entry or a scratch.

namespace {

// Every helper and test reads and writes through this one connection, so the seedings and the
// checks see the same rows.
Connection& db()
{
    return deOrvex::Manifestazione();
}

// One Iscrizioni row, with fields in the column order of eventRows' SELECT; tempo and note stay
// QVariant so a NULL result differs from an empty one.
struct Row
{
    qint64 id = 0;
    QString cod, entryTime;
    int heat = 0, lane = 0, progr = 0;
    QString heatForm, laneForm;
    QVariant tempo, note;
};

// Ordering by TempoIscrizione then ID makes index i the entry of rank i+1, fastest first. The
// times used here all have the form "00.NN.00" with the same width, so string order matches time
// order. A failed open records a failure and yields an empty vector.
QVector<Row> eventRows(const QString& livello)
{
    Recordset r(QString(), &db());
    EXPECT_TRUE(r.open(QStringLiteral("SELECT ID, CodAtl, TempoIscrizione, Batteria, Corsia, Progr, BatteriaForm, "
                                      "CorsiaForm, TempoConseguito, Note FROM Iscrizioni WHERE Gara = 'SL50' AND "
                                      "LivelloGara = ? ORDER BY TempoIscrizione, ID"),
                       {livello}));
    QVector<Row> out;
    for (int i = 0; i < r.recordCount(); ++i)
        out.append({r.valueAt(i, 0).toLongLong(), r.valueAt(i, 1).toString(), r.valueAt(i, 2).toString(),
                    r.valueAt(i, 3).toInt(), r.valueAt(i, 4).toInt(), r.valueAt(i, 5).toInt(),
                    r.valueAt(i, 6).toString(), r.valueAt(i, 7).toString(), r.valueAt(i, 8), r.valueAt(i, 9)});
    return out;
}

// Joins heat, lane, running number, both form fields, result and note, so one string comparison
// catches any change to where a swimmer stands or to what he swam.
QString place(const Row& r)
{
    return QStringLiteral("%1/%2/%3/'%4'/'%5'/%6/%7")
        .arg(r.heat)
        .arg(r.lane)
        .arg(r.progr)
        .arg(r.heatForm, r.laneForm, r.tempo.toString(), r.note.toString());
}

// How much of the event has been swum: nothing, the running numbers 1 to 8, or all 16.
enum class Swum { None, First, All };
enum class Change { Late, Scratch };

class SeedingKeepsResults : public ProgrammeTest
{
protected:
    // Seeds the SL50 M event of level livello as type tipo; the returned outcome carries the
    // error, result count and unplaced names that the tests check.
    SeedingOutcome seed(const QString& tipo, const QString& livello)
    {
        const SeedingEvent event{{QStringLiteral("SL50"), QStringLiteral("M"), QString(), QString(), livello},
                                 tipo,
                                 3,
                                 QStringLiteral("15/03/2026"),
                                 QStringLiteral("10.00")};
        return calcolaBatterie(db(), event, SeedingOptions{8, 3, QStringLiteral("15/03/26")});
    }
    // Each entry starts with Batteria, Corsia and Progr at 0, that is unseeded, and the insert
    // must touch exactly one row.
    void addEntry(const QString& cod, const QString& time, const QString& livello,
                  const QString& gara = QStringLiteral("SL50"))
    {
        ASSERT_EQ(db().execute(QStringLiteral("INSERT INTO Iscrizioni (CodAtl, Gara, SessoGara, CategoriaGara, "
                                              "AnnoGara, LivelloGara, FlagStaffetta, TempoIscrizione, Batteria, "
                                              "Corsia, Progr) VALUES (?, ?, 'M', '', '', ?, 'A', ?, 0, 0, 0)"),
                               {cod, gara, livello, time}),
                  1);
    }
    // A "B " event of the programme with 16 entries "<prefix>01".."<prefix>16", fastest first.
    void addHeatsEvent(int progr, const QString& gara, const QString& prefix)
    {
        // The programme row has type "B " and an empty level, matching the entries added below it;
        // with times 00.31.00 to 00.46.00, "<prefix>01" ranks first.
        ASSERT_EQ(db().execute(QStringLiteral("INSERT INTO Programma (ProgressivoGara, Gara, SessoGara, CategoriaGara, "
                                              "AnnoGara, LivelloGara, TipoGara, DurataGara, DataGara, OraGara) "
                                              "VALUES (?, ?, 'M', '', '', '', 'B ', 0, '15/03/2026', '10.00')"),
                               {progr, gara}),
                  1);
        for (int r = 1; r <= 16; ++r)
            addEntry(prefix + QStringLiteral("%1").arg(r, 2, 10, QLatin1Char('0')),
                     QStringLiteral("00.%1.00").arg(30 + r), QString(), gara);
    }
    // "CodAtl|Batteria|Corsia|Progr|BatteriaForm|CorsiaForm|TempoConseguito" of an event's heat.
    QStringList heat(const QString& gara, int batteria)
    {
        // Ordered by lane so two snapshots of the same heat compare line by line.
        return rows(QStringLiteral("SELECT CodAtl, Batteria, Corsia, Progr, BatteriaForm, CorsiaForm, "
                                   "TempoConseguito FROM Iscrizioni WHERE Gara = ? AND Batteria = ? ORDER BY Corsia"),
                    {gara, batteria});
    }
};

} // namespace

// Five types times three swum amounts times two changes gives 30 cases, each rebuilt from an empty
// entries table.
TEST_F(SeedingKeepsResults, EverySwimmerWithAResultStaysAndEveryOtherEntryIsPlacedOnce)
{
    struct Type
    {
        const char* tipo;
        const char* livello;
    };
    // Heats, series and a list at the plain level, then series and heats at the "Finali" level.
    const Type types[] = {{"B ", ""}, {"S ", ""}, {"E1", ""}, {"S ", "Finali"}, {"B ", "Finali"}};
    for (const Type& type : types) {
        for (Swum swum : {Swum::None, Swum::First, Swum::All}) {
            for (Change change : {Change::Late, Change::Scratch}) {
                const QString tipo = QString::fromLatin1(type.tipo);
                const QString livello = QString::fromLatin1(type.livello);
                // Labels every failure inside the loops with the case it arose in.
                SCOPED_TRACE(QStringLiteral("%1 %2, swum %3, %4")
                                 .arg(tipo, livello)
                                 .arg(int(swum))
                                 .arg(change == Change::Late ? "late entry" : "scratch")
                                 .toStdString());
                // Clears the previous case's entries so each case starts alone.
                ASSERT_GE(db().execute(QStringLiteral("DELETE FROM Iscrizioni")), 0);
                // R01 to R16 get times 00.31.00 to 00.46.00, so R01 is rank 1 and R16 rank 16.
                for (int r = 1; r <= 16; ++r)
                    addEntry(QStringLiteral("R%1").arg(r, 2, 10, QLatin1Char('0')),
                             QStringLiteral("00.%1.00").arg(30 + r), livello);
                // The first seeding gives every entry a heat, lane and running number to be swum.
                ASSERT_TRUE(seed(tipo, livello).error.isEmpty());

                // The swum part by running order: the first heat (eight lanes) or all of it. In a swum
                // heat one swimmer is disqualified and one pad was missed (no result yet).
                const int swumUpTo = swum == Swum::None ? 0 : swum == Swum::First ? 8 : 16;
                // Running number 3 gets only a disqualification note and number 5 gets nothing;
                // the rest get "00.<progr+30>.50", e.g. running number 1 gets 00.31.50.
                for (const Row& r : eventRows(livello)) {
                    if (r.progr > swumUpTo)
                        continue;
                    if (r.progr == 3)
                        db().execute(QStringLiteral("UPDATE Iscrizioni SET Note = 'Squal.' WHERE ID = ?"), {r.id});
                    else if (r.progr != 5)
                        db().execute(QStringLiteral("UPDATE Iscrizioni SET TempoConseguito = ? WHERE ID = ?"),
                                     {QStringLiteral("00.%1.50").arg(r.progr + 30), r.id});
                }
                // At 00.29.00 the late entry is faster than everyone, so it ranks first.
                if (change == Change::Late) {
                    addEntry(QStringLiteral("LATE"), QStringLiteral("00.29.00"), livello);
                } else {
                    // The slowest in running order who has not swum, else the last who has.
                    qint64 scratched = 0;
                    int last = 0;
                    for (const Row& r : eventRows(livello))
                        if (r.progr > last && (r.progr > swumUpTo || swumUpTo == 16)) {
                            last = r.progr;
                            scratched = r.id;
                        }
                    // Exactly one row must go, so a scratch that found no candidate fails the
                    // case.
                    ASSERT_EQ(db().execute(QStringLiteral("DELETE FROM Iscrizioni WHERE ID = ?"), {scratched}), 1);
                }

                // The model: a heat with a result stands whole; in a list only the results stay.
                const bool list = tipo.startsWith(u'E');
                // Read after the change, so the model judges the state the second seeding starts
                // from.
                const QVector<Row> before = eventRows(livello);
                // A heat counts as swum once any row in it has a result; heat 0 is skipped because
                // it means no heat.
                QSet<int> swumHeats;
                for (const Row& r : before)
                    if (ResultRule::hasResult(r.tempo, r.note) && r.heat > 0)
                        swumHeats.insert(r.heat);
                // In heats and series every row of a swum heat stays, including running number 5
                // without a result; in a list only the rows with a result stay. maxKeptProgr is
                // the highest running number among them.
                QHash<qint64, QString> keptBefore;
                int maxKeptProgr = 0;
                for (const Row& r : before)
                    if (ResultRule::hasResult(r.tempo, r.note) || (!list && swumHeats.contains(r.heat))) {
                        keptBefore.insert(r.id, place(r));
                        maxKeptProgr = std::max(maxKeptProgr, r.progr);
                    }

                // The second seeding, whose outcome the rest of the case judges against the model.
                const SeedingOutcome out = seed(tipo, livello);
                ASSERT_TRUE(out.error.isEmpty()) << out.error.toStdString();
                const QVector<Row> after = eventRows(livello);
                // Seeding must neither add nor delete entries.
                ASSERT_EQ(after.size(), before.size());

                // lanesTaken holds "heat/lane" pairs and progrTaken running numbers, to catch any
                // duplicate across kept and new rows.
                QSet<QString> lanesTaken;
                QSet<int> progrTaken;
                QStringList unplaced;
                // In a list the rows not kept must get heat 0, lane 0 and consecutive running
                // numbers after the highest kept, in rank order; for example if 8 is the highest
                // kept, the fastest other row gets 9.
                int nextListProgr = maxKeptProgr + 1;
                for (const Row& r : after) {
                    // A kept row must match its snapshot in every field place() renders.
                    if (keptBefore.contains(r.id)) {
                        EXPECT_EQ(place(r), keptBefore.value(r.id)) << r.cod.toStdString() << " moved";
                    } else if (list) {
                        EXPECT_EQ(QStringLiteral("%1/%2/%3").arg(r.heat).arg(r.lane).arg(r.progr),
                                  QStringLiteral("0/0/%1").arg(nextListProgr++))
                            << r.cod.toStdString();
                    } else if (r.heat == 0) {
                        unplaced.append(r.cod);
                        EXPECT_EQ(r.progr, 0) << r.cod.toStdString();
                    } else {
                        EXPECT_FALSE(swumHeats.contains(r.heat)) << r.cod.toStdString() << " put into a swum heat";
                        EXPECT_TRUE(r.lane >= 1 && r.lane <= 8) << r.cod.toStdString();
                        EXPECT_EQ(r.heatForm, u' ' + QString::number(r.heat));
                    }
                    // Each heat and lane pair may hold one swimmer at most.
                    if (r.heat > 0) {
                        const QString hl = QStringLiteral("%1/%2").arg(r.heat).arg(r.lane);
                        EXPECT_FALSE(lanesTaken.contains(hl)) << "lane twice: " << hl.toStdString();
                        lanesTaken.insert(hl);
                    }
                    // Each running number above 0 may be used once at most.
                    if (r.progr > 0) {
                        EXPECT_FALSE(progrTaken.contains(r.progr)) << "running number twice: " << r.progr;
                        progrTaken.insert(r.progr);
                    }
                }
                // Only series lack room: none is added before a swum one, so the late entry stays out,
                // named, once the first series is swum.
                const bool series = tipo == u"S " || livello == u"Finali";
                const bool noRoom = series && swum != Swum::None && change == Change::Late;
                EXPECT_EQ(unplaced, noRoom ? QStringList{QStringLiteral("LATE")} : QStringList());
                // The outcome must report as many unplaced entries as the table shows.
                EXPECT_EQ(out.unplaced.size(), unplaced.size());
                // The outcome's result count must equal the rows with a result before the seeding.
                int results = 0;
                for (const Row& r : before)
                    results += ResultRule::hasResult(r.tempo, r.note) ? 1 : 0;
                EXPECT_EQ(out.results, results);

                // With nothing swum the new seeding must match the plain placement by rank, since
                // after is in rank order; a list is compared with default Place values.
                if (swum == Swum::None) {
                    // Nothing swum: the seeding of always, by the plain placing of the ranks.
                    const int n = int(after.size());
                    const QVector<Place> model =
                        list ? QVector<Place>(n)
                             : (series ? piazzaSerie(n, 8, livello == u"Finali") : piazzaBatterie(n, 8, 3));
                    for (int i = 0; i < n; ++i)
                        EXPECT_EQ(QStringLiteral("%1/%2").arg(after[i].heat).arg(after[i].lane),
                                  QStringLiteral("%1/%2").arg(model[i].heat).arg(model[i].lane))
                            << "rank " << i + 1;
                }
            }
        }
    }
}

TEST_F(SeedingKeepsResults, HeatsAreAddedOnlyAfterTheSwumOnesAndTheRunningNumbersFollowTheKeptOnes)
{
    // "B " 16 on 8 lanes, heat 1 swum: nine left for one heat not swum, so one is added above it.
    for (int r = 1; r <= 16; ++r)
        addEntry(QStringLiteral("R%1").arg(r, 2, 10, QLatin1Char('0')), QStringLiteral("00.%1.00").arg(30 + r),
                 QString());
    // The first seeding fills heats 1 and 2 with eight each, running numbers 1 to 16.
    ASSERT_TRUE(seed(QStringLiteral("B "), QString()).error.isEmpty());
    // Every swimmer of heat 1 gets a result, so heat 1 is swum and stays whole.
    db().execute(QStringLiteral("UPDATE Iscrizioni SET TempoConseguito = '00.35.00' WHERE Batteria = 1"));
    addEntry(QStringLiteral("LATE"), QStringLiteral("00.29.00"), QString());
    const SeedingOutcome out = seed(QStringLiteral("B "), QString());
    // Only the eight of heat 1 hold a result.
    EXPECT_EQ(out.results, 8);
    // Heat 1 keeps 1 to 8; the remaining nine, R09 to R16 plus LATE, split 4 and 5 over heats 2
    // and 3, and the running numbers go on from 9 to 17.
    EXPECT_EQ(rows(QStringLiteral("SELECT Batteria, COUNT(*), MIN(Progr), MAX(Progr) FROM Iscrizioni GROUP BY "
                                  "Batteria")),
              (QStringList{"1|8|1|8", "2|4|9|12", "3|5|13|17"}));
    // The late (fastest) entry swims in the last heat, in the fastest lane.
    EXPECT_EQ(rows(QStringLiteral("SELECT Batteria, Corsia FROM Iscrizioni WHERE CodAtl = 'LATE'")),
              (QStringList{"3|4"}));

    // A list keeps each result's running number; the others follow the highest kept.
    db().execute(QStringLiteral("UPDATE Iscrizioni SET TempoConseguito = NULL WHERE Batteria = 1 AND Progr <> 6"));
    // Only running number 6 keeps a result, so R08 stays at heat 1, lane 6, number 6; the rest
    // become a list from 7 in rank order, LATE first at 7 and R01 next at 8.
    ASSERT_TRUE(seed(QStringLiteral("E1"), QString()).error.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT CodAtl, Batteria, Corsia, Progr FROM Iscrizioni WHERE Progr <= 8 "
                                  "ORDER BY Progr")),
              (QStringList{"R08|1|6|6", "LATE|0|0|7", "R01|0|0|8"}));
}

TEST_F(SeedingKeepsResults, SeriesWithoutRoomNameTheEntriesLeftWithoutAHeat)
{
    // Eight entries fill a single series of eight lanes.
    for (int r = 1; r <= 8; ++r)
        addEntry(QStringLiteral("R%1").arg(r), QStringLiteral("00.%1.00").arg(30 + r), QString());
    // An athlete row for LATE, so the unplaced entry is named by surname and name.
    ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome) VALUES ('LATE', 'ROSSI', "
                                            "'Ugo')")) >= 0);
    ASSERT_TRUE(seed(QStringLiteral("S "), QString()).error.isEmpty());
    // Every row gets a result, so the only series is swum and no series is left to take a new
    // entry.
    db().execute(QStringLiteral("UPDATE Iscrizioni SET TempoConseguito = '00.35.00'"));
    addEntry(QStringLiteral("LATE"), QStringLiteral("00.29.00"), QString());
    const SeedingOutcome out = seed(QStringLiteral("S "), QString());
    EXPECT_EQ(out.unplaced, QStringList{QStringLiteral("ROSSI Ugo")});
    // The formatted line names the event, the swimmer and batteria 0.
    EXPECT_EQ(unplacedLine({QStringLiteral("SL50"), QStringLiteral("M"), QString(), QString(), QString()},
                           out.unplaced),
              QStringLiteral("SL50 M: nessuna serie ancora da nuotare ha una corsia libera per ROSSI Ugo (batteria 0)"));
    // LATE stays unseeded, with heat, lane and running number all 0.
    EXPECT_EQ(rows(QStringLiteral("SELECT Batteria, Corsia, Progr FROM Iscrizioni WHERE CodAtl = 'LATE'")),
              (QStringList{"0|0|0"}));
}

TEST_F(SeedingKeepsResults, RicalcolaBatterieSaysWhichEventsHoldResultsKeepsThemAndSeedsTheOthersAsAlways)
{
    // Two heats events of 16 entries each, SL50 with codes S01 to S16 and DO50 with D01 to D16.
    addHeatsEvent(10, QStringLiteral("SL50"), QStringLiteral("S"));
    addHeatsEvent(20, QStringLiteral("DO50"), QStringLiteral("D"));
    frmProgrammaGare& w = open();
    // The answer is set before the click, so the confirmation is taken as OK.
    dlg.answer(Dialogs::Answer::OK);
    w.cmdRicalcolaBatterie_Click();
    // With no result anywhere the question has no added note.
    ASSERT_EQ(dlg.messageTexts(),
              QStringList{QStringLiteral("Confermi ricalcolo di tutte le batterie della manifestazione?")});

    // SL50's heat 1 is swum (one pad missed); a late entry comes to each event.
    db().execute(QStringLiteral("UPDATE Iscrizioni SET TempoConseguito = '00.40.00' WHERE Gara = 'SL50' AND "
                                "Batteria = 1 AND Corsia <> 8"));
    const QStringList swum = heat(QStringLiteral("SL50"), 1);
    addEntry(QStringLiteral("SLATE"), QStringLiteral("00.29.00"), QString(), QStringLiteral("SL50"));
    addEntry(QStringLiteral("DLATE"), QStringLiteral("00.29.00"), QString(), QStringLiteral("DO50"));
    dlg.answer(Dialogs::Answer::OK);
    w.cmdRicalcolaBatterie_Click();
    // Only SL50 is named, with its 7 results; DO50 holds none and goes unmentioned.
    EXPECT_EQ(dlg.messageTexts().last(),
              QStringLiteral("Confermi ricalcolo di tutte le batterie della manifestazione?\n\nSL50 M: 7 atleti "
                             "hanno già un risultato e restano nella batteria e corsia nuotate; le altre iscrizioni "
                             "sono ricalcolate."));
    EXPECT_EQ(heat(QStringLiteral("SL50"), 1), swum);
    // As in the heats test above, the fastest late entry lands in heat 3, lane 4.
    EXPECT_EQ(rows(QStringLiteral("SELECT Batteria, Corsia FROM Iscrizioni WHERE CodAtl = 'SLATE'")),
              (QStringList{"3|4"}));
    // DO50 holds no result: seeded as always, by rank.
    const QStringList d = rows(QStringLiteral("SELECT Batteria || '/' || Corsia FROM Iscrizioni WHERE Gara = 'DO50' "
                                              "ORDER BY TempoIscrizione"));
    // Seventeen DO50 entries with DLATE as rank 1, compared rank by rank with the plain placement.
    const QVector<Place> model = piazzaBatterie(17, 8, 3);
    ASSERT_EQ(d.size(), 17);
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(d[i], QStringLiteral("%1/%2").arg(model[i].heat).arg(model[i].lane)) << "rank " << i + 1;

    // Cancel at the question changes nothing.
    db().execute(QStringLiteral("UPDATE Iscrizioni SET Batteria = 0 WHERE Gara = 'DO50'"));
    dlg.answer(Dialogs::Answer::Cancel);
    w.cmdRicalcolaBatterie_Click();
    EXPECT_EQ(rows(QStringLiteral("SELECT MAX(Batteria) FROM Iscrizioni WHERE Gara = 'DO50'")), (QStringList{"0"}));
}

TEST_F(SeedingKeepsResults, ProgrammeReloadedFromTheEntriesSaysSoAndTheListsKeepTheSwumPlaces)
{
    addHeatsEvent(10, QStringLiteral("SL50"), QStringLiteral("S"));
    frmProgrammaGare& w = open();
    // Seeds the single event so heat 1 holds eight swimmers.
    w.cmdRicalcolaSingolaGara_Click();
    db().execute(QStringLiteral("UPDATE Iscrizioni SET TempoConseguito = '00.40.00' WHERE Batteria = 1"));
    // Lane 1 gets a non-start note instead of a time; the message below counts 8 results, so the
    // note counts as a result too.
    db().execute(QStringLiteral("UPDATE Iscrizioni SET Note = 'Non part.', TempoConseguito = NULL WHERE Batteria = 1 "
                                "AND Corsia = 1"));
    const QStringList swum = heat(QStringLiteral("SL50"), 1);

    dlg.answer(Dialogs::Answer::OK);
    w.cmdCaricaGare_Click();
    ASSERT_FALSE(dlg.messages().isEmpty());
    EXPECT_EQ(dlg.messages().last().text,
              QStringLiteral("Confermi cancellazione attuale programma gare e caricamento programma gare da "
                             "iscrizioni?\n\n8 atleti hanno già un risultato: le gare del nuovo programma sono "
                             "elenchi \"E1\" e ogni ricalcolo lascia chi ha un risultato nella batteria, corsia e "
                             "numero d'ordine nuotati."));
    EXPECT_EQ(dlg.messages().last().defaultButton, 2);
    // Loading from the entries rebuilt the programme as a single list event "E1".
    ASSERT_EQ(rows(QStringLiteral("SELECT TipoGara FROM Programma")), (QStringList{"E1"}));

    dlg.answer(Dialogs::Answer::OK);
    // Recalculating the list keeps heat 1 whole and reports its 8 results.
    w.cmdRicalcolaBatterie_Click();
    EXPECT_TRUE(dlg.messageTexts().last().endsWith(
        QStringLiteral("SL50 M: 8 atleti hanno già un risultato e restano nella batteria e corsia nuotate; le altre "
                       "iscrizioni sono ricalcolate.")));
    EXPECT_EQ(heat(QStringLiteral("SL50"), 1), swum);
    // The others are a list after the highest kept running number.
    EXPECT_EQ(rows(QStringLiteral("SELECT MIN(Progr), MAX(Progr), MAX(Batteria) FROM Iscrizioni WHERE Batteria = 0")),
              (QStringList{"9|16|0"}));

    // The portal file's load asks the same way; Cancel keeps the programme.
    dlg.answer(Dialogs::Answer::Cancel);
    // The import is answered with Cancel, so the one programme row must survive.
    w.cmdImportProgramma_Click();
    EXPECT_TRUE(dlg.messageTexts().last().endsWith(QStringLiteral("8 atleti hanno già un risultato: le gare del "
                                                                  "nuovo programma sono elenchi \"E1\" e ogni "
                                                                  "ricalcolo lascia chi ha un risultato nella "
                                                                  "batteria, corsia e numero d'ordine nuotati.")));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Programma")), (QStringList{"1"}));
}

TEST_F(SeedingKeepsResults, ASwumFinalSeededAgainAfterAnnullaStaysAndTheEntryWithoutALaneIsNamed)
{
    // SL50 M has a heats round and a finals series on separate days; the entries below belong to
    // the finals level.
    ASSERT_EQ(db().execute(QStringLiteral("INSERT INTO Programma (ProgressivoGara, Gara, SessoGara, CategoriaGara, "
                                          "AnnoGara, LivelloGara, TipoGara, DurataGara, DataGara) VALUES "
                                          "(10, 'SL50', 'M', '', '', 'Eliminatorie', 'B ', 0, '15/03/2026'), "
                                          "(20, 'SL50', 'M', '', '', 'Finali', 'S ', 0, '16/03/2026')")),
              2);
    // F1 to F8 fill the one finals series.
    for (int r = 1; r <= 8; ++r)
        addEntry(QStringLiteral("F%1").arg(r), QStringLiteral("00.%1.00").arg(30 + r), QStringLiteral("Finali"));
    ASSERT_TRUE(seed(QStringLiteral("S "), QStringLiteral("Finali")).error.isEmpty());
    // Every finalist gets a result, so the series is swum.
    db().execute(QStringLiteral("UPDATE Iscrizioni SET TempoConseguito = '00.29.00'"));
    const QStringList swum = heat(QStringLiteral("SL50"), 1);
    ASSERT_EQ(swum.size(), 8);
    // A reserve typed into the final after it swam.
    addEntry(QStringLiteral("RISERVA"), QStringLiteral("00.30.50"), QStringLiteral("Finali"));

    frmProgrammaGare& p = open();
    frmCreazioneFinali& f = frmCreazioneFinali::instance();
    // When the finals window opens modal, its Annulla button is clicked; the checks below show the
    // final seeded again afterwards, with the swum series kept and RISERVA named as left without a
    // lane.
    dlg.onModal([&](QWidget*) { f.cmdAnnulla->click(); });
    p.cmdFinali_Click();
    EXPECT_EQ(heat(QStringLiteral("SL50"), 1), swum);
    EXPECT_EQ(dlg.messageTexts().last(),
              QStringLiteral("SL50 M Finali: nessuna serie ancora da nuotare ha una corsia libera per RISERVA (batteria 0)"));
    // RISERVA stays unseeded at heat, lane and running number 0.
    EXPECT_EQ(rows(QStringLiteral("SELECT Batteria, Corsia, Progr FROM Iscrizioni WHERE CodAtl = 'RISERVA'")),
              (QStringList{"0|0|0"}));
}
