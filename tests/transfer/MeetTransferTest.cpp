/*
 * Exercises the transfer between meets: runTransfer copies or moves clubs, athletes, entries or
 * the programme from the open meet (gara1) to the other meet (gara2), and runImport brings the
 * other meet's rows back. Helpers build entry rows as column maps (entry, with, team, twin). The
 * TransferJobs fixture puts club 000789 and two athletes in the open meet and wraps requests in
 * run(). Checks read the log's OK and KO lines, where words() takes each entry's status after
 * column 50, and the rows of both files. Covered: log line layout, matching entries and relay
 * teams by key, team number, swimmers and gathering code, results kept where they were swum, and
 * refusals or rollbacks on failure.
 */
#include "TransferFixture.h"

#include "support/RelayTeams.h"

#include "transfer/MeetImport.h"
#include "transfer/MeetTransfer.h"
#include "transfer/TransferLists.h"

#include <QDir>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using TransferLists::Target;

namespace {

// A complete individual entry of club 000789: sex M, category Ragazzi, entry time 01.05.30 with
// its formatted form, CodGaraKTL 01, card 17. The gathering code is empty unless one is given.
QVariantMap entry(const QString& athlete, const QString& event, const QString& gathering = QString())
{
    return {{QStringLiteral("CodAtl"), athlete},
            {QStringLiteral("CodSoc"), QStringLiteral("000789")},
            {QStringLiteral("FlagStaffetta"), QStringLiteral("A")},
            {QStringLiteral("Gara"), event},
            {QStringLiteral("SessoGara"), QStringLiteral("M")},
            {QStringLiteral("CategoriaGara"), QStringLiteral("Ragazzi")},
            {QStringLiteral("AnnoGara"), QString()},
            {QStringLiteral("LivelloGara"), QString()},
            {QStringLiteral("Categoria"), QStringLiteral("RAGAZZI")},
            {QStringLiteral("TempoIscrizione"), QStringLiteral("01.05.30")},
            {QStringLiteral("TempoIscrizioneForm"), QStringLiteral("1'05\"30")},
            {QStringLiteral("Concentramento"), gathering},
            {QStringLiteral("CodGaraKTL"), QStringLiteral("01")},
            {QStringLiteral("numerocartellino"), QStringLiteral("17")}};
}

// Takes the map by value and inserts each pair. QVariantMap::insert replaces existing keys, so
// with(entry(...), {{"CodSoc", ...}}) overrides the club.
QVariantMap with(QVariantMap m, std::initializer_list<std::pair<const char*, QVariant>> more)
{
    for (const auto& [k, v] : more)
        m.insert(QString::fromUtf8(k), v);
    return m;
}

// A relay team of the club in SL4X50: its number (QVariant() for none), its four swimmers (the
// first's code tells the teams apart in the checks) and its entry time.
QVariantMap team(const QVariant& number, const QString& first, const QString& time,
                 const QString& gathering = QString())
{
    // Built on entry(), so CodAtl is the first swimmer. The other legs add 1 to 3 to the first
    // code: first "A" gives A, A1, A2, A3.
    return with(entry(first, QStringLiteral("SL4X50"), gathering), {{"FlagStaffetta", QStringLiteral("S")},
                                                                    {"ProgrStaf", number},
                                                                    {"CodAtl1", first + QStringLiteral("1")},
                                                                    {"CodAtl2", first + QStringLiteral("2")},
                                                                    {"CodAtl3", first + QStringLiteral("3")},
                                                                    {"TempoIscrizione", time}});
}

// Fixture for transfer jobs. The open meet holds club 000789 with ROSSI 0012345 and BIANCHI
// 0012346. The other meet is given nothing here, so its first copy writes clubs and athletes too.
class TransferJobs : public TransferTest
{
protected:
    void SetUp() override
    {
        TransferTest::SetUp();
        addClub(gara1(), QStringLiteral("000789"), QStringLiteral("NUOTO CLUB LATINA"), QStringLiteral("LAZ"));
        addAthlete(gara1(), QStringLiteral("0012345"), QStringLiteral("ROSSI"), QStringLiteral("Mario"),
                   QStringLiteral("000789"));
        addAthlete(gara1(), QStringLiteral("0012346"), QStringLiteral("BIANCHI"), QStringLiteral("Luca"),
                   QStringLiteral("000789"));
    }

    // Each club code becomes one item with the text "<code> - club", the code itself and its flag
    // set. The job sees only these items.
    static TransferRequest request(Target kind, const QStringList& codes, bool move = false,
                                   const QString& gathering = {})
    {
        TransferRequest r;
        r.kind = kind;
        r.spostamento = move;
        r.concentramento = gathering;
        for (const QString& c : codes)
            r.items.append({c + QStringLiteral(" - club"), c, true});
        return r;
    }
    TransferOutcome run(Target kind, const QStringList& codes, bool move = false, const QString& gathering = {})
    {
        // Always copies from gara1 into gara2.
        return runTransfer(gara1(), gara2(), request(kind, codes, move, gathering));
    }
    // Moves the club's entries in two jobs, gathering G1 then G2: each job inserts one entry.
    void moveG1ThenG2()
    {
        // ASSERT failures here end only this helper; callers wrap it in ASSERT_NO_FATAL_FAILURE so
        // that the test stops too.
        for (const char* gathering : {"G1", "G2"}) {
            const TransferOutcome out =
                run(Target::Iscrizioni, {QStringLiteral("000789")}, true, QString::fromLatin1(gathering));
            ASSERT_TRUE(out.ok) << out.error.toStdString();
            EXPECT_EQ(words(out.log), QStringList{QStringLiteral("  inserita")}) << gathering;
        }
    }
    // The club's four teams of one event key: two without a number, two numbered "1".
    void fourTeams()
    {
        // A has a null number and B an empty one; both count as teams without a number. C and D
        // share number 1. Entry times 02.01.00 to 02.04.00 tell all four apart.
        addEntry(gara1(), team(QVariant(), QStringLiteral("A"), QStringLiteral("02.01.00")));
        addEntry(gara1(), team(QString(), QStringLiteral("B"), QStringLiteral("02.02.00")));
        addEntry(gara1(), team(QStringLiteral("1"), QStringLiteral("C"), QStringLiteral("02.03.00")));
        addEntry(gara1(), team(QStringLiteral("1"), QStringLiteral("D"), QStringLiteral("02.04.00")));
    }
    // Each team with its number, swimmers and entry time.
    QStringList teams(Connection& c)
    {
        // IFNULL turns a null number into '', so A and B read alike in that column. Ordering by
        // CodAtl lists A to D.
        return rows(c, QStringLiteral("SELECT IFNULL(ProgrStaf, ''), CodAtl, CodAtl1, CodAtl2, CodAtl3, "
                                      "TempoIscrizione FROM Iscrizioni ORDER BY CodAtl"));
    }
    // Keeps only entry lines. campoIscrizione fills exactly 50 characters, so mid(50) leaves the
    // status, such as "  inserita" or " aggiornata" (each with its leading blanks). Club and
    // athlete lines are skipped.
    QStringList words(const TransferLog& log)
    {
        QStringList out;
        for (const QString& l : log.ok)
            if (l.startsWith(QLatin1String("Iscrizione")))
                out << l.mid(50);
        return out;
    }
    // Two entries that only their gathering codes tell apart: two teams of the club numbered "1"
    // whose swimmers are not known yet, or two entries of one athlete in one event.
    static QVariantMap twin(bool relay, const QString& gathering, const QString& time)
    {
        // Relay twins have no swimmer codes at all: CodAtl is empty and no legs are set.
        // Individual twins are athlete 0012345 in SL100.
        if (relay)
            return with(entry(QString(), QStringLiteral("SL4X100"), gathering), {{"FlagStaffetta", QStringLiteral("S")},
                                                                                 {"ProgrStaf", QStringLiteral("1")},
                                                                                 {"TempoIscrizione", time}});
        return with(entry(QStringLiteral("0012345"), QStringLiteral("SL100"), gathering), {{"TempoIscrizione", time}});
    }
    // Each case of twins (relay teams without swimmers, one athlete's entries) in each order of
    // their rows, the entry without a gathering code first or second, on meets without entries.
    template <typename Check> void eachTwinOrder(Check check)
    {
        // Runs four times, for the two kinds and the two row orders. Both meets' entries are
        // deleted before each run, so no run sees another's rows.
        for (const bool relay : {true, false}) {
            for (const bool withoutCodeFirst : {true, false}) {
                SCOPED_TRACE(std::string(relay ? "relay teams without swimmers" : "one athlete's entries") +
                             (withoutCodeFirst ? ", the entry without a code first" : ", the G1 entry first"));
                exec(gara1(), QStringLiteral("DELETE FROM Iscrizioni"));
                exec(gara2(), QStringLiteral("DELETE FROM Iscrizioni"));
                check(relay, withoutCodeFirst);
            }
        }
    }
    // Each entry's gathering code and entry time.
    QStringList twins(Connection& c)
    {
        // Ordered by entry time; each test gives its twins different times.
        return rows(c, QStringLiteral("SELECT IFNULL(Concentramento, ''), TempoIscrizione FROM Iscrizioni "
                                      "ORDER BY TempoIscrizione"));
    }
    QStringList entries(Connection& c)
    {
        // Ordered by athlete and event, so the comparisons do not depend on insertion order.
        return rows(c, QStringLiteral("SELECT CodAtl, Gara, TempoIscrizione, TempoConseguito, Note, Batteria, "
                                      "Concentramento FROM Iscrizioni ORDER BY CodAtl, Gara"));
    }
};

} // namespace

TEST(TransferLogLines, FieldsAreCutAndPaddedToTheirColumns)
{
    struct Case
    {
        QString got;
        QString expected;
    };
    // A club line is "Società" padded to 11, the code, a blank and the name cut or padded to 20.
    // An athlete field is 11 + 10 for the code + "surname name". An entry field is 11 + 10 + the
    // event cut to 25 within 29. Example: the surname cut to 25, "DELLA VALLE DEI TEMPLI DI",
    // after 21 characters reaches 46, plus a blank, leaves 3 characters: "Gio". The entries
    // import's text is event 9 + club 15 within 16 + names 20 = 45; with the flag false the names
    // are left blank even when given.
    const Case cases[] = {
        {MeetTransfer::rigaSocieta(QStringLiteral("000789"), QStringLiteral("SOCIETA NUOTO ROMANA ASD")),
         QStringLiteral("Società    000789 SOCIETA NUOTO ROMANA")},
        {MeetTransfer::rigaSocieta(QStringLiteral("000789"), QStringLiteral("AS")),
         QStringLiteral("Società    000789 AS                  ")},
        {MeetTransfer::campoAtleta(QStringLiteral("0012345"), QStringLiteral("ROSSI"), QStringLiteral("Mario")),
         QStringLiteral("Atleta     0012345   ROSSI Mario") + QString(18, u' ')},
        // A code longer than ten characters is overwritten by the name.
        {MeetTransfer::campoAtleta(QStringLiteral("123456789012"), QStringLiteral("ROSSI"), QStringLiteral("M")),
         QStringLiteral("Atleta     1234567890ROSSI M") + QString(22, u' ')},
        // The surname is cut to 25, the whole is cut to 50.
        {MeetTransfer::campoAtleta(QStringLiteral("1"), QStringLiteral("DELLA VALLE DEI TEMPLI DI AGRIGENTO"),
                                   QStringLiteral("Giovanni Battista")),
         QStringLiteral("Atleta     1         DELLA VALLE DEI TEMPLI DI Gio")},
        {MeetTransfer::campoIscrizione(QStringLiteral("0012345"), QStringLiteral("SL100")),
         QStringLiteral("Iscrizione 0012345   SL100") + QString(24, u' ')},
        {MeetTransfer::campoIscrizione(QStringLiteral("123456789012"), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ")),
         QStringLiteral("Iscrizione 1234567890ABCDEFGHIJKLMNOPQRSTUVWXY    ")},
        {MeetImport::testoIscrizione(QStringLiteral("SL4X100LONG"), QStringLiteral("NUOTO CLUB LATINA SSD"), false,
                                     QStringLiteral("ROSSI"), QStringLiteral("Mario")),
         QStringLiteral("SL4X100LONUOTO CLUB LATI") + QString(21, u' ')},
        {MeetImport::testoIscrizione(QStringLiteral("SL50"), QStringLiteral("AS"), true, QStringLiteral("ROSSI"),
                                     QStringLiteral("Mario")),
         QStringLiteral("SL50     AS              ROSSI Mario         ")},
        // An athlete the other meet lacks has no names: blanks.
        {MeetImport::testoIscrizione(QStringLiteral("SL50"), QString(), true, QString(), QString()),
         QStringLiteral("SL50") + QString(41, u' ')},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.expected);
        // Only athlete and entry fields must be exactly 50 characters, because words() cuts there.
        // Club lines are shorter.
        if (c.expected.startsWith(QLatin1String("Atleta")) || c.expected.startsWith(QLatin1String("Iscrizione")))
            EXPECT_EQ(c.got.size(), 50);
    }
}

TEST_F(TransferJobs, ClubsOnlyAddTheClubLineWithoutEmptyLines)
{
    // A clubs job writes only the club, with its region. There is no athlete and no separator
    // line, and the KO box is empty.
    const TransferOutcome out = run(Target::Societa, {QStringLiteral("000789")});
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(out.log.ok, QStringList{QStringLiteral("Società    000789 NUOTO CLUB LATINA        inserita")});
    EXPECT_TRUE(out.log.ko.isEmpty());
    EXPECT_EQ(rows(gara2(), QStringLiteral("SELECT CodSoc, Societa, Regione FROM Societa")),
              QStringList{QStringLiteral("000789|NUOTO CLUB LATINA|LAZ")});
    EXPECT_EQ(count(gara2(), QStringLiteral("SELECT count(*) FROM Atleti")), 0);
}

TEST_F(TransferJobs, AthletesCopySixColumnsAndNeverChangeOnesAlreadyThere)
{
    // Already in the other meet under another club and other names: left as it is.
    addAthlete(gara2(), QStringLiteral("0012346"), QStringLiteral("BIANCHI"), QStringLiteral("Luigi"),
               QStringLiteral("000111"));
    // The club is copied first because the other meet lacks it. ROSSI is inserted. BIANCHI is
    // reported with the open meet's names (Luca), while the row there keeps Luigi and club 000111.
    // An empty line closes each box.
    const TransferOutcome out = run(Target::Atleti, {QStringLiteral("000789")});
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(out.log.ok, (QStringList{QStringLiteral("Società    000789 NUOTO CLUB LATINA        inserita"),
                                       MeetTransfer::campoAtleta(QStringLiteral("0012345"), QStringLiteral("ROSSI"),
                                                                 QStringLiteral("Mario")) +
                                           QStringLiteral("  inserito"),
                                       QString()}));
    EXPECT_EQ(out.log.ko, (QStringList{MeetTransfer::campoAtleta(QStringLiteral("0012346"), QStringLiteral("BIANCHI"),
                                                                 QStringLiteral("Luca")) +
                                           QStringLiteral(" già presente"),
                                       QString()}));
    // Six columns travel: DataNascita and Categoria of the new row stay null. The BIANCHI row
    // keeps all its own values.
    EXPECT_EQ(rows(gara2(), QStringLiteral("SELECT CodAtl, Cognome, Nome, Sesso, Anno, CodSoc, DataNascita, Categoria "
                                           "FROM Atleti ORDER BY CodAtl")),
              (QStringList{QStringLiteral("0012345|ROSSI|Mario|M|2010|000789|<null>|<null>"),
                           QStringLiteral("0012346|BIANCHI|Luigi|M|2010|000111|20100101|RAGAZZI")}));
}

TEST_F(TransferJobs, AClubGoneFromTheOpenMeetIsReportedAndNothingOfItCopied)
{
    // Club 000999 is not in the open meet. It is reported first as "non trovata", and the job
    // still succeeds and copies 000789.
    const TransferOutcome out = run(Target::Iscrizioni, {QStringLiteral("000999"), QStringLiteral("000789")});
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.log.ko.value(0), QStringLiteral("Società    000999 non trovata"));
    EXPECT_EQ(count(gara2(), QStringLiteral("SELECT count(*) FROM Societa")), 1);
}

TEST_F(TransferJobs, EntriesCopiedTwiceAreUpdatedAndKeepTheOtherMeetsResult)
{
    addEntry(gara1(), entry(QStringLiteral("0012345"), QStringLiteral("SL100")));
    addEntry(gara1(), with(entry(QStringLiteral("0012346"), QStringLiteral("DO50")),
                           {{"Staff1", QStringLiteral("X")}, {"TempoConseguito", QStringLiteral("00.40.00")}}));
    TransferOutcome out = run(Target::Iscrizioni, {QStringLiteral("000789")});
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    // mid(4) skips the club line, the two athlete lines and the separator, leaving the two entry
    // lines.
    EXPECT_EQ(out.log.ok.mid(4),
              (QStringList{MeetTransfer::campoIscrizione(QStringLiteral("0012345"), QStringLiteral("SL100")) +
                               QStringLiteral("  inserita"),
                           MeetTransfer::campoIscrizione(QStringLiteral("0012346"), QStringLiteral("DO50")) +
                               QStringLiteral("  inserita")}));
    // Only the entry columns travel: no result, no leg names.
    EXPECT_EQ(rows(gara2(), QStringLiteral("SELECT CodAtl, CodSoc, Categoria, TempoIscrizione, TempoIscrizioneForm, "
                                           "CodGaraKTL, numerocartellino, TempoConseguito, Staff1 FROM Iscrizioni "
                                           "ORDER BY ID")),
              (QStringList{QStringLiteral("0012345|000789|RAGAZZI|01.05.30|1'05\"30|01|17|<null>|<null>"),
                           QStringLiteral("0012346|000789|RAGAZZI|01.05.30|1'05\"30|01|17|<null>|<null>")}));

    // The other meet swims the event; the open meet changes the entry time, with the event in
    // other letter case.
    exec(gara2(), QStringLiteral("UPDATE Iscrizioni SET TempoConseguito = '01.04.10', Batteria = 2, Corsia = 4, "
                                 "Passaggio1 = '00.31.00', Piazzamento = 1, Punteggio = 9.5 WHERE CodAtl = '0012345'"));
    // The event now reads 'sl100'. The second copy must find the row by key without letter case,
    // update it rather than add one, and take this spelling and the new entry time.
    exec(gara1(), QStringLiteral("UPDATE Iscrizioni SET TempoIscrizione = '01.03.00', Gara = 'sl100' WHERE CodAtl = "
                                 "'0012345'"));
    out = run(Target::Iscrizioni, {QStringLiteral("000789")});
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    // Club and athletes are there already: only the empty line and the entries are in the OK box.
    EXPECT_EQ(out.log.ok,
              (QStringList{QString(),
                           MeetTransfer::campoIscrizione(QStringLiteral("0012345"), QStringLiteral("sl100")) +
                               QStringLiteral(" aggiornata"),
                           MeetTransfer::campoIscrizione(QStringLiteral("0012346"), QStringLiteral("DO50")) +
                               QStringLiteral(" aggiornata")}));
    EXPECT_EQ(count(gara2(), QStringLiteral("SELECT count(*) FROM Iscrizioni")), 2);
    // The other meet's result, heat, lane, split, placing and points survive the update. Only
    // entry columns are overwritten.
    EXPECT_EQ(rows(gara2(), QStringLiteral("SELECT CodAtl, Gara, TempoIscrizione, TempoConseguito, Batteria, Corsia, "
                                           "Passaggio1, Piazzamento, Punteggio FROM Iscrizioni ORDER BY ID")),
              (QStringList{QStringLiteral("0012345|sl100|01.03.00|01.04.10|2|4|00.31.00|1|9.5"),
                           QStringLiteral("0012346|DO50|01.05.30|<null>|<null>|<null>|<null>|<null>|<null>")}));
}

TEST_F(TransferJobs, RelayTeamsAreMatchedByClubTeamNumberAndEventKey)
{
    // Both teams have CodAtl 0012345, leg 1 0012346 and the first leg's name. They differ only by
    // team number and year value.
    auto relay = [](const char* team, const QVariant& year) {
        return with(entry(QStringLiteral("0012345"), QStringLiteral("SL4X50")),
                    {{"FlagStaffetta", QStringLiteral("S")},
                     {"ProgrStaf", QString::fromUtf8(team)},
                     {"AnnoGara", year},
                     {"CodAtl1", QStringLiteral("0012346")},
                     {"Staff1", QStringLiteral("ROSSI Mario")}});
    };
    addEntry(gara1(), relay("1", QVariant()));
    addEntry(gara1(), relay("2", QVariant()));
    // A team with no year value matches one with an empty year.
    addEntry(gara2(), relay("1", QString()));
    const TransferOutcome out = run(Target::Iscrizioni, {QStringLiteral("000789")});
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    // Index 4 is team 1, matched despite null against empty year, so it is updated. Index 5 is
    // team 2, which is new. Indexes 0 to 3 are the club, the two athletes and the separator.
    EXPECT_TRUE(out.log.ok.value(4).endsWith(QLatin1String(" aggiornata")));
    EXPECT_TRUE(out.log.ok.value(5).endsWith(QLatin1String("  inserita")));
    EXPECT_EQ(rows(gara2(), QStringLiteral("SELECT ProgrStaf, CodAtl1, Staff1 FROM Iscrizioni ORDER BY ID")),
              (QStringList{QStringLiteral("1|0012346|ROSSI Mario"), QStringLiteral("2|0012346|ROSSI Mario")}));
}

// A team copied, its swimmers changed here, then copied or moved again is the team there: a
// numbered team whatever its swimmers, the club's one team without a number too, each updated
// with its new swimmers and never added twice. Of two teams without a number, each finds its own.
TEST_F(TransferJobs, ATeamWhoseSwimmersChangedIsUpdatedNotAddedAgain)
{
    struct Case
    {
        const char* what;
        QVariant number;
        QString before; // first code of the swimmers at the first copy, "" for none yet
        bool move;
    };
    const Case cases[] = {{"team 1, leg 3 changed, copied", QStringLiteral("1"), QStringLiteral("A"), false},
                          {"team 1, leg 3 changed, moved", QStringLiteral("1"), QStringLiteral("A"), true},
                          {"team 1 without swimmers at the first copy", QStringLiteral("1"), QString(), false},
                          {"the club's one team without a number", QVariant(), QStringLiteral("A"), false}};
    // IFNULL makes null and empty codes compare alike between the two meets.
    const QString sql = QStringLiteral("SELECT IFNULL(ProgrStaf, ''), IFNULL(CodAtl, ''), IFNULL(CodAtl1, ''), "
                                       "IFNULL(CodAtl2, ''), IFNULL(CodAtl3, ''), TempoIscrizione FROM Iscrizioni "
                                       "WHERE FlagStaffetta = 'S' ORDER BY ID");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec(gara1(), QStringLiteral("DELETE FROM Iscrizioni"));
        exec(gara2(), QStringLiteral("DELETE FROM Iscrizioni"));
        // A team with swimmers gets A, A1, A2, A3; a team without any ("" as before) gets empty
        // legs.
        QVariantMap t =
            with(entry(c.before, QStringLiteral("SL4X100")), {{"FlagStaffetta", QStringLiteral("S")},
                                                              {"ProgrStaf", c.number},
                                                              {"TempoIscrizione", QStringLiteral("04.10.00")}});
        for (int leg = 1; leg <= 3; ++leg)
            t.insert(QStringLiteral("CodAtl%1").arg(leg),
                     c.before.isEmpty() ? QString() : c.before + QString::number(leg));
        addEntry(gara1(), t);
        TransferOutcome out = run(Target::Iscrizioni, {QStringLiteral("000789")});
        ASSERT_TRUE(out.ok) << out.error.toStdString();
        EXPECT_EQ(words(out.log), QStringList{QStringLiteral("  inserita")});

        // The swimmers change here: leg 3, or all four of a team that had none.
        exec(gara1(), QStringLiteral("UPDATE Iscrizioni SET CodAtl = 'A', CodAtl1 = 'A1', CodAtl2 = 'Z2', "
                                     "CodAtl3 = 'A3', TempoIscrizione = '04.05.00'"));
        // Captured before the job, because a move empties the open meet.
        const QStringList here = rows(gara1(), sql);
        out = run(Target::Iscrizioni, {QStringLiteral("000789")}, c.move);
        ASSERT_TRUE(out.ok) << out.error.toStdString();
        EXPECT_EQ(words(out.log), QStringList{QStringLiteral(" aggiornata")});
        EXPECT_EQ(rows(gara2(), sql), here);
    }

    // Two teams without a number: the one whose swimmers changed keeps its row, the other its own.
    exec(gara1(), QStringLiteral("DELETE FROM Iscrizioni"));
    exec(gara2(), QStringLiteral("DELETE FROM Iscrizioni"));
    addEntry(gara1(), team(QVariant(), QStringLiteral("A"), QStringLiteral("02.01.00")));
    addEntry(gara1(), team(QVariant(), QStringLiteral("B"), QStringLiteral("02.02.00")));
    ASSERT_TRUE(run(Target::Iscrizioni, {QStringLiteral("000789")}).ok);
    // Only team B's third leg changes. Each team must still find its own row, B by its unchanged
    // other legs.
    exec(gara1(), QStringLiteral("UPDATE Iscrizioni SET CodAtl2 = 'Z2' WHERE CodAtl = 'B'"));
    const TransferOutcome out = run(Target::Iscrizioni, {QStringLiteral("000789")});
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(words(out.log), QStringList(2, QStringLiteral(" aggiornata")));
    EXPECT_EQ(teams(gara2()), teams(gara1()));
}

// The relay teams of the table copied to the other meet, a swimmer changed in every one (all four
// given to the team that had none), copied again and then moved: every team is updated in its own
// row, swimmers included, and none is added twice.
TEST_F(TransferJobs, EveryRelayTeamCopiedChangedAndCopiedAgainOrMovedIsOneTeamThere)
{
    ASSERT_NO_FATAL_FAILURE(RelayTeams::addClubsAndAthletes(gara1()));
    ASSERT_NO_FATAL_FAILURE(RelayTeams::addTeams(gara1(), false));
    const int n = RelayTeams::table().size();
    // Each team is one string of its columns and entry time, ordered by those columns, so both
    // meets list their teams alike.
    const QString sql =
        QStringLiteral("SELECT ") + RelayTeams::teamColumns() +
        QStringLiteral(" || '|' || TempoIscrizione FROM Iscrizioni WHERE FlagStaffetta = 'S' ORDER BY ") +
        RelayTeams::teamColumns();
    TransferOutcome out = run(Target::Iscrizioni, RelayTeams::clubs());
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(words(out.log), QStringList(n, QStringLiteral("  inserita")));
    EXPECT_EQ(rows(gara2(), sql), rows(gara1(), sql));

    // Each non-empty third-leg code keeps its characters from the fifth on, behind "0009": 0012346
    // becomes 0009346. null and '' are skipped by > ''.
    exec(gara1(), QStringLiteral("UPDATE Iscrizioni SET CodAtl2 = '0009' || substr(CodAtl2, 5) WHERE CodAtl2 > ''"));
    // Teams with no first swimmer get all four legs, 0009001 to 0009004.
    exec(gara1(), QStringLiteral("UPDATE Iscrizioni SET CodAtl = '0009001', CodAtl1 = '0009002', CodAtl2 = "
                                 "'0009003', CodAtl3 = '0009004' WHERE IFNULL(CodAtl, '') = ''"));
    const QStringList changed = rows(gara1(), sql);
    for (const bool move : {false, true}) {
        SCOPED_TRACE(move ? "moved" : "copied again");
        out = run(Target::Iscrizioni, RelayTeams::clubs(), move);
        ASSERT_TRUE(out.ok) << out.error.toStdString();
        EXPECT_EQ(words(out.log), QStringList(n, QStringLiteral(" aggiornata")));
        EXPECT_EQ(rows(gara2(), sql), changed);
    }
    // The move of the second pass empties the open meet.
    EXPECT_EQ(count(gara1(), QStringLiteral("SELECT count(*) FROM Iscrizioni")), 0);
}

TEST_F(TransferJobs, TeamsOfOneKeyKeepARowEachThroughCopiesAndAMove)
{
    fourTeams();
    const QStringList all = teams(gara1());
    ASSERT_EQ(all.size(), 4);
    const QStringList inserted(4, QStringLiteral("  inserita"));
    const QStringList updated(4, QStringLiteral(" aggiornata"));

    TransferOutcome out = run(Target::Iscrizioni, {QStringLiteral("000789")});
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(words(out.log), inserted);
    EXPECT_EQ(teams(gara1()), all);
    EXPECT_EQ(teams(gara2()), all);

    // The same copy again adds nothing and finds each team's own row.
    exec(gara1(), QStringLiteral("UPDATE Iscrizioni SET TempoIscrizione = '01.59.00' WHERE CodAtl = 'D'"));
    out = run(Target::Iscrizioni, {QStringLiteral("000789")});
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(words(out.log), updated);
    EXPECT_EQ(teams(gara2()), teams(gara1()));

    out = run(Target::Iscrizioni, {QStringLiteral("000789")}, true);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(words(out.log), updated);
    EXPECT_EQ(count(gara1(), QStringLiteral("SELECT count(*) FROM Iscrizioni")), 0);
    EXPECT_EQ(teams(gara2()).size(), 4);
    // After the move, index 3 is still D, with its new time, in a row of its own.
    EXPECT_EQ(teams(gara2()).value(3), QStringLiteral("1|D|D1|D2|D3|01.59.00"));
}

TEST_F(TransferJobs, TeamsOfOneKeyMovedAtOnceOrOneGatheringAfterTheOtherAllArrive)
{
    fourTeams();
    const QStringList all = teams(gara1());
    TransferOutcome out = run(Target::Iscrizioni, {QStringLiteral("000789")}, true);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(words(out.log), QStringList(4, QStringLiteral("  inserita")));
    EXPECT_EQ(count(gara1(), QStringLiteral("SELECT count(*) FROM Iscrizioni")), 0);
    EXPECT_EQ(teams(gara2()), all);

    // Team E leaves with gathering G1, then team F, of the same key, with G2.
    addEntry(gara1(), team(QVariant(), QStringLiteral("E"), QStringLiteral("02.05.00"), QStringLiteral("G1")));
    addEntry(gara1(), team(QVariant(), QStringLiteral("F"), QStringLiteral("02.06.00"), QStringLiteral("G2")));
    ASSERT_NO_FATAL_FAILURE(moveG1ThenG2());
    EXPECT_EQ(count(gara1(), QStringLiteral("SELECT count(*) FROM Iscrizioni")), 0);
    // The first four are A to D from the first move. E and F, both without a number and of one
    // key, each arrive in their own job.
    EXPECT_EQ(teams(gara2()).mid(4),
              (QStringList{QStringLiteral("|E|E1|E2|E3|02.05.00"), QStringLiteral("|F|F1|F2|F3|02.06.00")}));
}

TEST_F(TransferJobs, TheImportAddsEveryTeamOfOneKeyAndASecondImportNothing)
{
    // The teams are the other meet's now; the open meet has none.
    fourTeams();
    const QStringList all = teams(gara1());
    // The move leaves the open meet without teams, so the import must bring them all back.
    ASSERT_TRUE(run(Target::Iscrizioni, {QStringLiteral("000789")}, true).ok);
    ASSERT_EQ(teams(gara2()), all);

    ImportOutcome in = runImport(gara1(), gara2());
    ASSERT_TRUE(in.ok) << in.error.toStdString();
    // All four teams of the key are inserted, none folded into another.
    EXPECT_EQ(in.log.ok.filter(QStringLiteral("SL4X50")).size(), 4);
    EXPECT_EQ(teams(gara1()), all);

    in = runImport(gara1(), gara2());
    ASSERT_TRUE(in.ok) << in.error.toStdString();
    // A second import reports each team as already present and adds none.
    EXPECT_EQ(in.log.ko.filter(QStringLiteral("SL4X50")).size(), 4);
    EXPECT_TRUE(in.log.ok.filter(QStringLiteral("SL4X50")).isEmpty());
    EXPECT_EQ(teams(gara1()), all);
}

TEST_F(TransferJobs, AnAthleteAndAClubListedTwiceThereBringTheirEntryOnce)
{
    for (int i = 0; i < 2; ++i) {
        // The other meet holds duplicate rows of the club and of the athlete.
        addClub(gara2(), QStringLiteral("000555"), QStringLiteral("DOPPIA"));
        addAthlete(gara2(), QStringLiteral("0055555"), QStringLiteral("VERDI"), QStringLiteral("Ugo"),
                   QStringLiteral("000555"));
    }
    addEntry(gara2(), with(entry(QStringLiteral("0055555"), QStringLiteral("SL50")),
                           {{"CodSoc", QStringLiteral("000555")}, {"TempoConseguito", QStringLiteral("00.30.00")}}));
    for (int run = 0; run < 2; ++run) {
        const ImportOutcome in = runImport(gara1(), gara2());
        ASSERT_TRUE(in.ok) << in.error.toStdString();
        // The trailing blank matches the padded event field. One insert on the first run; on the
        // second run the entry is reported present.
        EXPECT_EQ(in.log.ok.filter(QStringLiteral("SL50 ")).size(), run == 0 ? 1 : 0);
        EXPECT_EQ(in.log.ko.filter(QStringLiteral("SL50 ")).size(), run == 0 ? 0 : 1);
        EXPECT_EQ(count(gara1(), QStringLiteral("SELECT count(*) FROM Iscrizioni")), 1);
    }
}

TEST_F(TransferJobs, MovingOneGatheringCodeKeepsEntriesWithAResult)
{
    // A G2 entry without a result moves. The DO50 entry of G1 is outside the filter.
    addEntry(gara1(), entry(QStringLiteral("0012345"), QStringLiteral("SL100"), QStringLiteral("G2")));
    addEntry(gara1(), entry(QStringLiteral("0012345"), QStringLiteral("DO50"), QStringLiteral("G1")));
    // A time is a result. So is 99.99.99 with a note (RA50); 99.99.99 with an empty note (FA50) is
    // not.
    addEntry(gara1(), with(entry(QStringLiteral("0012346"), QStringLiteral("SL100"), QStringLiteral("G2")),
                           {{"TempoConseguito", QStringLiteral("01.02.03")}}));
    addEntry(gara1(), with(entry(QStringLiteral("0012346"), QStringLiteral("RA50"), QStringLiteral("G2")),
                           {{"TempoConseguito", QStringLiteral("99.99.99")}, {"Note", QStringLiteral("Squal. A")}}));
    addEntry(gara1(), with(entry(QStringLiteral("0012346"), QStringLiteral("FA50"), QStringLiteral("G2")),
                           {{"TempoConseguito", QStringLiteral("99.99.99")}, {"Note", QString()}}));
    const TransferOutcome out = run(Target::Iscrizioni, {QStringLiteral("000789")}, true, QStringLiteral("G2"));
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    // The open meet keeps the G1 entry and the two swum G2 entries.
    EXPECT_EQ(entries(gara1()), (QStringList{QStringLiteral("0012345|DO50|01.05.30|<null>|<null>|<null>|G1"),
                                             QStringLiteral("0012346|RA50|01.05.30|99.99.99|Squal. A|<null>|G2"),
                                             QStringLiteral("0012346|SL100|01.05.30|01.02.03|<null>|<null>|G2")}));
    // The swum entries are copied there all the same: only their removal here is held back.
    EXPECT_EQ(rows(gara2(), QStringLiteral("SELECT CodAtl, Gara FROM Iscrizioni ORDER BY CodAtl, Gara")),
              (QStringList{QStringLiteral("0012345|SL100"), QStringLiteral("0012346|FA50"),
                           QStringLiteral("0012346|RA50"), QStringLiteral("0012346|SL100")}));
    // The last two KO lines give the reason for each entry kept.
    EXPECT_EQ(out.log.ko.mid(out.log.ko.size() - 2),
              (QStringList{MeetTransfer::campoIscrizione(QStringLiteral("0012346"), QStringLiteral("SL100")) +
                               QStringLiteral(" non spostata: ha un risultato"),
                           MeetTransfer::campoIscrizione(QStringLiteral("0012346"), QStringLiteral("RA50")) +
                               QStringLiteral(" non spostata: ha un risultato")}));
    // Club and athletes stay in both meets.
    EXPECT_EQ(count(gara1(), QStringLiteral("SELECT count(*) FROM Atleti")), 2);
    EXPECT_EQ(count(gara2(), QStringLiteral("SELECT count(*) FROM Atleti")), 2);
}

TEST_F(TransferJobs, AWriteFailureMidJobLeavesBothMeetsAsTheyWere)
{
    // Club 000790 has no entries; it is listed first, so its club line comes before any entry
    // write.
    addClub(gara1(), QStringLiteral("000790"), QStringLiteral("AQUA TEAM"));
    addEntry(gara1(), entry(QStringLiteral("0012345"), QStringLiteral("SL100")));
    addEntry(gara1(), entry(QStringLiteral("0012345"), QStringLiteral("DO50")));
    // The trigger aborts the DO50 insert into the other meet after the earlier rows of the move
    // were written.
    exec(gara2(), QStringLiteral("CREATE TRIGGER guasto BEFORE INSERT ON Iscrizioni WHEN NEW.Gara = 'DO50' "
                                 "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END"));
    const QStringList before1 = entries(gara1());
    const TransferOutcome out = run(Target::Iscrizioni, {QStringLiteral("000790"), QStringLiteral("000789")}, true);
    EXPECT_FALSE(out.ok);
    EXPECT_TRUE(out.error.contains(QLatin1String("disco pieno"))) << out.error.toStdString();
    // The move deletes nothing here.
    EXPECT_EQ(entries(gara1()), before1);
    // Whatever the job wrote to the other meet before the abort is rolled back: clubs, athletes
    // and entries are all empty.
    for (const char* table : {"Societa", "Atleti", "Iscrizioni"})
        EXPECT_EQ(count(gara2(), QStringLiteral("SELECT count(*) FROM ") + QString::fromUtf8(table)), 0) << table;
}

TEST_F(TransferJobs, AMoveStoppedBeforeItsCommitLeavesBothMeetsAsBefore)
{
    addEntry(gara1(), entry(QStringLiteral("0012345"), QStringLiteral("SL100")));
    addEntry(gara1(), entry(QStringLiteral("0012346"), QStringLiteral("DO50")));
    fourTeams();
    const QString all = QStringLiteral("SELECT * FROM Iscrizioni ORDER BY ID");
    const QStringList before = rows(gara1(), all);
    // Two individual entries plus the four teams.
    ASSERT_EQ(before.size(), 6);
    // The kind stays at its default, which the final counts show moves the entries.
    TransferRequest request;
    request.spostamento = true;
    request.items.append({QStringLiteral("000789 - club"), QStringLiteral("000789"), true});

    // The job fails once both meets' rows are written, in this process ...
    request.beforeCommit = [] { return false; };
    // A hook that returns false fails the job at the last step, and both files are left as they
    // were.
    EXPECT_FALSE(runTransfer(gara1(), gara2(), request).ok);
    EXPECT_EQ(rows(gara1(), all), before);
    for (const char* table : {"Societa", "Atleti", "Iscrizioni"})
        EXPECT_EQ(count(gara2(), QStringLiteral("SELECT count(*) FROM ") + QString::fromUtf8(table)), 0) << table;

    // ... or a process of its own is killed there: the next reader finds both files as before.
    const QString path1 = gara1().dataSource();
    // A child process opens both files on connections of its own. Its hook kills the child with
    // SIGKILL, so nothing in that process can roll back. _exit(3) runs only if opening fails or
    // the job returns.
    const pid_t child = fork();
    if (child == 0) {
        Connection open(QStringLiteral("killedOpen"));
        Connection other(QStringLiteral("killedOther"));
        if (open.openFile(path1) && other.openFile(gara2Path)) {
            request.beforeCommit = [] {
                ::kill(::getpid(), SIGKILL);
                return true;
            };
            runTransfer(open, other, request);
        }
        _exit(3);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Requiring death by SIGKILL proves the hook was reached, with rows written in both files.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    // Both files read as before. SQLite's rollback journal leaves the next connection to undo what
    // the killed one wrote.
    EXPECT_EQ(rows(gara1(), all), before);
    for (const char* table : {"Societa", "Atleti", "Iscrizioni"})
        EXPECT_EQ(count(gara2(), QStringLiteral("SELECT count(*) FROM ") + QString::fromUtf8(table)), 0) << table;

    // Both files keep their rollback journal, and the move then goes through whole.
    for (Connection* c : {&gara1(), &gara2()})
        EXPECT_EQ(c->scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
    // With the hook cleared, the same request moves all six entries.
    request.beforeCommit = {};
    ASSERT_TRUE(runTransfer(gara1(), gara2(), request).ok);
    EXPECT_EQ(count(gara1(), QStringLiteral("SELECT count(*) FROM Iscrizioni")), 0);
    EXPECT_EQ(count(gara2(), QStringLiteral("SELECT count(*) FROM Iscrizioni")), 6);
}

TEST_F(TransferJobs, ProgrammeCopyReplacesTheOtherProgrammeWithElevenColumns)
{
    addProgramme(gara1(), 1, QStringLiteral("SL100"));
    addProgramme(gara1(), 2, QStringLiteral("DO50"), QStringLiteral("F"));
    // The other meet's RA200 programme is replaced, but its RA200 entry is kept.
    addProgramme(gara2(), 1, QStringLiteral("RA200"));
    addEntry(gara2(), entry(QStringLiteral("0099999"), QStringLiteral("RA200")));
    const QString columns = QStringLiteral(
        "SELECT ProgressivoGara, OraGara, DataGara, Gara, CodGaraKTL, SessoGara, CategoriaGara, AnnoGara, LivelloGara, "
        "TipoGara, DurataGara FROM Programma ORDER BY ProgressivoGara");
    // Run twice, the programme copy neither duplicates rows nor writes log lines.
    for (int i = 0; i < 2; ++i) {
        const TransferOutcome out = run(Target::Programma, {});
        ASSERT_TRUE(out.ok) << out.error.toStdString();
        EXPECT_TRUE(out.log.ok.isEmpty());
        EXPECT_EQ(rows(gara2(), columns), rows(gara1(), columns));
        // The two copied rows leave NumeroIscrizioni, NumeroBatterie and Selezionato null.
        EXPECT_EQ(count(gara2(), QStringLiteral("SELECT count(*) FROM Programma WHERE NumeroIscrizioni IS NULL AND "
                                                "NumeroBatterie IS NULL AND Selezionato IS NULL")),
                  2);
    }
    EXPECT_EQ(count(gara2(), QStringLiteral("SELECT count(*) FROM Iscrizioni")), 1);

    // An empty programme here empties the other meet's programme.
    exec(gara1(), QStringLiteral("DELETE FROM Programma"));
    ASSERT_TRUE(run(Target::Programma, {}).ok);
    EXPECT_EQ(count(gara2(), QStringLiteral("SELECT count(*) FROM Programma")), 0);
}

TEST_F(TransferJobs, ClubCodesMatchOnceTheirBlanksAreTrimmed)
{
    // The club code has a trailing blank, the entry's club code a leading blank and the athlete's
    // none. Once trimmed, all three match.
    addClub(gara1(), QStringLiteral("000792 "), QStringLiteral("RIVA"));
    addAthlete(gara1(), QStringLiteral("0077777"), QStringLiteral("NERI"), QStringLiteral("Ada"),
               QStringLiteral("000792"));
    addEntry(gara1(),
             with(entry(QStringLiteral("0077777"), QStringLiteral("SL50")), {{"CodSoc", QStringLiteral(" 000792")}}));
    const TransferOutcome out = run(Target::Iscrizioni, {QStringLiteral("000792 ")});
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    // The other meet stores the club code as the open meet holds it, blank included.
    EXPECT_EQ(rows(gara2(), QStringLiteral("SELECT CodSoc FROM Societa")), QStringList{QStringLiteral("000792 ")});
    EXPECT_EQ(count(gara2(), QStringLiteral("SELECT count(*) FROM Atleti")), 1);
    EXPECT_EQ(count(gara2(), QStringLiteral("SELECT count(*) FROM Iscrizioni")), 1);
}

TEST_F(TransferJobs, AClubCodeOfTwoRowsIsListedOnceAndItsEntriesWrittenOnce)
{
    // A second club row of the code, under another name (written by another program).
    addClub(gara1(), QStringLiteral("000789"), QStringLiteral("N.C. LATINA"));
    // Three entries of the club, which has two club rows.
    addEntry(gara1(), entry(QStringLiteral("0012345"), QStringLiteral("SL100")));
    addEntry(gara1(), entry(QStringLiteral("0012345"), QStringLiteral("DO50")));
    addEntry(gara1(), entry(QStringLiteral("0012346"), QStringLiteral("DO50")));
    auto texts = [](const QVector<TransferLists::Item>& items) {
        QStringList out;
        for (const TransferLists::Item& i : items)
            out << i.text;
        return out;
    };
    // The entries list shows the code once, under one of its names.
    EXPECT_EQ(texts(TransferLists::sourceItems(gara1(), Target::Iscrizioni)),
              QStringList{QStringLiteral("000789 - NUOTO CLUB LATINA")});
    // The clubs list keeps a row each.
    EXPECT_EQ(texts(TransferLists::sourceItems(gara1(), Target::Societa)),
              (QStringList{QStringLiteral("000789 - N.C. LATINA"), QStringLiteral("000789 - NUOTO CLUB LATINA")}));

    // A job whose items carry the code twice handles it once, in a first copy and in a second.
    for (int copy = 0; copy < 2; ++copy) {
        SCOPED_TRACE(copy);
        // "000789" and "000789 " are one code once trimmed: three entries, and one club line in OK
        // or KO.
        const TransferOutcome out = run(Target::Iscrizioni, {QStringLiteral("000789"), QStringLiteral("000789 ")});
        ASSERT_TRUE(out.ok) << out.error.toStdString();
        EXPECT_EQ(words(out.log),
                  QStringList(3, copy == 0 ? QStringLiteral("  inserita") : QStringLiteral(" aggiornata")));
        EXPECT_EQ(out.log.ok.filter(QStringLiteral("Società")).size() +
                      out.log.ko.filter(QStringLiteral("Società")).size(),
                  1);
        EXPECT_EQ(count(gara2(), QStringLiteral("SELECT count(*) FROM Iscrizioni")), 3);
        // The other meet holds one club row for the code.
        EXPECT_EQ(count(gara2(), QStringLiteral("SELECT count(*) FROM Societa")), 1);
    }
}

TEST_F(TransferJobs, OneJobNeverWritesAnEntryTwice)
{
    addEntry(gara1(), entry(QStringLiteral("0012345"), QStringLiteral("SL100")));
    addEntry(gara1(), entry(QStringLiteral("0012346"), QStringLiteral("SL100")));
    // With the open meet's file attached to the other meet's connection as "aperta", the job is
    // run directly, the open meet as source and "main" as target.
    exec(gara2(), QStringLiteral("ATTACH DATABASE ? AS aperta"), {gara1Path});
    {
        MeetTransfer job(gara2(), QStringLiteral("aperta"), QStringLiteral("main"));
        // The second call, with a blank-padded code, must write nothing: the first call's two
        // entry lines are the job's whole OK log.
        ASSERT_TRUE(job.copiaIscrizioni(false, QStringLiteral("000789"), QString()));
        ASSERT_TRUE(job.copiaIscrizioni(false, QStringLiteral("000789 "), QString()));
        EXPECT_EQ(job.log().ok.size(), 2);
    }
    // The job goes out of scope before the detach.
    exec(gara2(), QStringLiteral("DETACH DATABASE aperta"));
    EXPECT_EQ(count(gara2(), QStringLiteral("SELECT count(*) FROM Iscrizioni")), 2);
}

TEST_F(TransferJobs, TwinsOfOneKeyMovedOneGatheringAfterTheOtherBothArrive)
{
    for (const bool relay : {true, false}) {
        SCOPED_TRACE(relay ? "relay teams without swimmers" : "one athlete's entries");
        exec(gara2(), QStringLiteral("DELETE FROM Iscrizioni"));
        // Twins differ only by gathering code and entry time.
        addEntry(gara1(), twin(relay, QStringLiteral("G1"), QStringLiteral("02.03.00")));
        addEntry(gara1(), twin(relay, QStringLiteral("G2"), QStringLiteral("02.04.00")));
        const QStringList both = twins(gara1());
        ASSERT_NO_FATAL_FAILURE(moveG1ThenG2());
        EXPECT_EQ(count(gara1(), QStringLiteral("SELECT count(*) FROM Iscrizioni")), 0);
        EXPECT_EQ(twins(gara2()), both);
    }
}

TEST_F(TransferJobs, TwinsOfOneKeyCopiedAllThenOneGatheringKeepARowEach)
{
    for (const bool relay : {true, false}) {
        SCOPED_TRACE(relay ? "relay teams without swimmers" : "one athlete's entries");
        exec(gara1(), QStringLiteral("DELETE FROM Iscrizioni"));
        exec(gara2(), QStringLiteral("DELETE FROM Iscrizioni"));
        addEntry(gara1(), twin(relay, QStringLiteral("G1"), QStringLiteral("02.03.00")));
        addEntry(gara1(), twin(relay, QStringLiteral("G2"), QStringLiteral("02.04.00")));
        TransferOutcome out = run(Target::Iscrizioni, {QStringLiteral("000789")});
        ASSERT_TRUE(out.ok) << out.error.toStdString();
        // Copying all at first inserts both twins.
        EXPECT_EQ(words(out.log), QStringList(2, QStringLiteral("  inserita")));

        // The G2 entry's time changes; a copy of G2 alone updates its row and no other.
        exec(gara1(), QStringLiteral("UPDATE Iscrizioni SET TempoIscrizione = '02.05.00' WHERE Concentramento = 'G2'"));
        out = run(Target::Iscrizioni, {QStringLiteral("000789")}, false, QStringLiteral("G2"));
        ASSERT_TRUE(out.ok) << out.error.toStdString();
        EXPECT_EQ(words(out.log), QStringList{QStringLiteral(" aggiornata")});
        EXPECT_EQ(twins(gara2()), (QStringList{QStringLiteral("G1|02.03.00"), QStringLiteral("G2|02.05.00")}));

        // A second copy of all adds nothing.
        out = run(Target::Iscrizioni, {QStringLiteral("000789")});
        ASSERT_TRUE(out.ok) << out.error.toStdString();
        EXPECT_EQ(words(out.log), QStringList(2, QStringLiteral(" aggiornata")));
        EXPECT_EQ(twins(gara2()), twins(gara1()));
        EXPECT_EQ(twins(gara1()).size(), 2);
    }
}

TEST_F(TransferJobs, AnEntryThereWithoutAGatheringCodeIsLeftToItselfByOneWithACode)
{
    for (const bool relay : {true, false}) {
        SCOPED_TRACE(relay ? "relay teams without swimmers" : "one athlete's entries");
        exec(gara2(), QStringLiteral("DELETE FROM Iscrizioni"));
        // The other meet has an entry without a gathering code, with the result it swam there: an
        // entries import's row of the G1 entry, or a twin without a code moved earlier. Nothing
        // tells the two apart, so the G1 entry gets a row of its own.
        addEntry(gara2(), with(twin(relay, QString(), QStringLiteral("02.09.00")),
                               {{"TempoConseguito", QStringLiteral("02.01.00")}}));
        addEntry(gara1(), twin(relay, QStringLiteral("G1"), QStringLiteral("02.03.00")));
        addEntry(gara1(), twin(relay, QStringLiteral("G2"), QStringLiteral("02.04.00")));
        ASSERT_NO_FATAL_FAILURE(moveG1ThenG2());
        EXPECT_EQ(count(gara1(), QStringLiteral("SELECT count(*) FROM Iscrizioni")), 0);
        // Each G1 and G2 twin gets a new row. The entry without a code keeps its 02.09.00 entry
        // time and its result.
        EXPECT_EQ(rows(gara2(), QStringLiteral("SELECT IFNULL(Concentramento, ''), TempoIscrizione, TempoConseguito "
                                               "FROM Iscrizioni ORDER BY TempoIscrizione")),
                  (QStringList{QStringLiteral("G1|02.03.00|<null>"), QStringLiteral("G2|02.04.00|<null>"),
                               QStringLiteral("|02.09.00|02.01.00")}));
    }
}

// Twins of one key, one without a gathering code, moved one gathering after the other and then the
// rest, with the open meet's rows in either order: each arrives on a row of its own.
TEST_F(TransferJobs, TwinsWithAndWithoutAGatheringCodeMovedInSeveralJobsAllArrive)
{
    struct Case
    {
        const char* what;
        QStringList rowOrder; // the open meet's rows: gathering codes, "-" for none
        QStringList jobs;     // gathering filter of each move, "" for the rest
    };
    const Case cases[] = {
        {"G1, then the rest", {QStringLiteral("-"), QStringLiteral("G1")}, {QStringLiteral("G1"), QString()}},
        {"the other row order", {QStringLiteral("G1"), QStringLiteral("-")}, {QStringLiteral("G1"), QString()}},
        {"G1, G2, then the rest",
         {QStringLiteral("-"), QStringLiteral("G1"), QStringLiteral("G2")},
         {QStringLiteral("G1"), QStringLiteral("G2"), QString()}},
        {"G2, G1, then the rest, rows the other way",
         {QStringLiteral("G2"), QStringLiteral("G1"), QStringLiteral("-")},
         {QStringLiteral("G2"), QStringLiteral("G1"), QString()}},
    };
    for (const bool relay : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(relay ? "relay teams without swimmers, " : "one athlete's entries, ") + c.what);
            exec(gara1(), QStringLiteral("DELETE FROM Iscrizioni"));
            exec(gara2(), QStringLiteral("DELETE FROM Iscrizioni"));
            // Entry times tell the entries apart: 01.00.00 without a code, 01.01.00 G1, 01.02.00 G2.
            for (const QString& code : c.rowOrder) {
                const bool none = code == QLatin1String("-");
                // G1 becomes "01.01.00" and G2 becomes "01.02.00" through code.mid(1).
                const QString time = none ? QStringLiteral("01.00.00") : QStringLiteral("01.0%1.00").arg(code.mid(1));
                addEntry(gara1(), twin(relay, none ? QString() : code, time));
            }
            const QStringList all = twins(gara1());
            // An empty filter moves the rest, i.e. the entry without a code.
            for (const QString& gathering : c.jobs) {
                const int before = count(gara1(), QStringLiteral("SELECT count(*) FROM Iscrizioni"));
                const TransferOutcome out = run(Target::Iscrizioni, {QStringLiteral("000789")}, true, gathering);
                ASSERT_TRUE(out.ok) << out.error.toStdString();
                const int moved = before - count(gara1(), QStringLiteral("SELECT count(*) FROM Iscrizioni"));
                // Each job moves exactly one entry, counted by the rows gone from the open meet.
                EXPECT_EQ(moved, 1) << gathering.toStdString();
                EXPECT_EQ(words(out.log), QStringList(moved, QStringLiteral("  inserita"))) << gathering.toStdString();
            }
            EXPECT_EQ(count(gara1(), QStringLiteral("SELECT count(*) FROM Iscrizioni")), 0);
            EXPECT_EQ(twins(gara2()), all);
        }
    }
}

// The other meet holds the G1 entry with the result it swam there; the G1 entry and its twin
// without a code move in one job, in either order: the result stays the G1 entry's.
TEST_F(TransferJobs, AResultThereStaysWithItsOwnEntryWhenTwinsMoveInOneJob)
{
    eachTwinOrder([&](bool relay, bool withoutCodeFirst) {
        // The other meet holds the G1 twin, swum, with a split.
        addEntry(gara2(),
                 with(twin(relay, QStringLiteral("G1"), QStringLiteral("01.01.00")),
                      {{"TempoConseguito", QStringLiteral("00.59.00")}, {"Passaggio1", QStringLiteral("00.28.00")}}));
        const QVariantMap none = twin(relay, QString(), QStringLiteral("01.00.00"));
        const QVariantMap g1 = twin(relay, QStringLiteral("G1"), QStringLiteral("01.01.50"));
        addEntry(gara1(), withoutCodeFirst ? none : g1);
        addEntry(gara1(), withoutCodeFirst ? g1 : none);
        // Moved in one job: the G1 twin updates the swum row, and the twin without a code is
        // inserted. The log order follows the open meet's row order.
        const TransferOutcome out = run(Target::Iscrizioni, {QStringLiteral("000789")}, true);
        ASSERT_TRUE(out.ok) << out.error.toStdString();
        EXPECT_EQ(words(out.log), withoutCodeFirst
                                      ? (QStringList{QStringLiteral("  inserita"), QStringLiteral(" aggiornata")})
                                      : (QStringList{QStringLiteral(" aggiornata"), QStringLiteral("  inserita")}));
        EXPECT_EQ(count(gara1(), QStringLiteral("SELECT count(*) FROM Iscrizioni")), 0);
        // The G1 row takes the new entry time 01.01.50 and keeps its time and split. The twin
        // without a code arrives without a result.
        EXPECT_EQ(
            rows(gara2(), QStringLiteral("SELECT IFNULL(Concentramento, ''), TempoIscrizione, "
                                         "TempoConseguito, Passaggio1 FROM Iscrizioni ORDER BY "
                                         "TempoIscrizione")),
            (QStringList{QStringLiteral("|01.00.00|<null>|<null>"), QStringLiteral("G1|01.01.50|00.59.00|00.28.00")}));
    });
}

// Twins whose codes differ in letter case alone are one code to every job; each keeps its own row
// there all the same: after a move that left the twin with a result behind, and when both meets
// hold both twins.
TEST_F(TransferJobs, TwinsSpelledInTwoCasesKeepTheirOwnRows)
{
    auto eachKind = [&](auto check) {
        for (const bool relay : {true, false}) {
            SCOPED_TRACE(relay ? "relay teams without swimmers" : "one athlete's entries");
            exec(gara1(), QStringLiteral("DELETE FROM Iscrizioni"));
            exec(gara2(), QStringLiteral("DELETE FROM Iscrizioni"));
            check(relay);
        }
    };
    eachKind([&](bool relay) {
        // The g1 twin has no result; the G1 twin has one.
        addEntry(gara1(), twin(relay, QStringLiteral("g1"), QStringLiteral("01.01.00")));
        addEntry(gara1(), with(twin(relay, QStringLiteral("G1"), QStringLiteral("01.02.00")),
                               {{"TempoConseguito", QStringLiteral("00.59.00")}}));
        // The filter G1 matches both spellings. The unswum g1 twin moves, and the swum G1 twin
        // stays as the open meet's only row.
        ASSERT_TRUE(run(Target::Iscrizioni, {QStringLiteral("000789")}, true, QStringLiteral("G1")).ok);
        EXPECT_EQ(twins(gara1()), QStringList{QStringLiteral("G1|01.02.00")});
        // The copy filtered by g1 picks up the remaining G1 row. It updates the G1 row the move
        // wrote there, not the g1 row.
        const TransferOutcome out = run(Target::Iscrizioni, {QStringLiteral("000789")}, false, QStringLiteral("g1"));
        ASSERT_TRUE(out.ok) << out.error.toStdString();
        EXPECT_EQ(words(out.log), QStringList{QStringLiteral(" aggiornata")});
        EXPECT_EQ(twins(gara2()), (QStringList{QStringLiteral("g1|01.01.00"), QStringLiteral("G1|01.02.00")}));
    });
    eachKind([&](bool relay) {
        addEntry(gara1(), twin(relay, QStringLiteral("g1"), QStringLiteral("01.01.00")));
        addEntry(gara1(), twin(relay, QStringLiteral("G1"), QStringLiteral("01.02.00")));
        // The other meet holds both twins, in reverse order, with their own times and results.
        addEntry(gara2(), with(twin(relay, QStringLiteral("G1"), QStringLiteral("02.02.00")),
                               {{"TempoConseguito", QStringLiteral("00.59.00")}}));
        addEntry(gara2(), with(twin(relay, QStringLiteral("g1"), QStringLiteral("02.01.00")),
                               {{"TempoConseguito", QStringLiteral("00.58.00")}}));
        const TransferOutcome out = run(Target::Iscrizioni, {QStringLiteral("000789")});
        ASSERT_TRUE(out.ok) << out.error.toStdString();
        // Each twin updates the row of its own spelling: entry times come from the open meet, and
        // results stay where they were swum.
        EXPECT_EQ(rows(gara2(), QStringLiteral("SELECT Concentramento, TempoIscrizione, TempoConseguito FROM "
                                               "Iscrizioni ORDER BY TempoIscrizione")),
                  (QStringList{QStringLiteral("g1|01.01.00|00.58.00"), QStringLiteral("G1|01.02.00|00.59.00")}));
    });
}

// The import from another meet: the twin without a code arrives with its own result, and the G1
// entry the open meet holds is found as present, not given its twin's result or a second row.
TEST_F(TransferJobs, AnImportedResultLandsOnlyOnItsOwnEntry)
{
    eachTwinOrder([&](bool relay, bool withoutCodeFirst) {
        // The open meet holds only the G1 twin, with no result.
        addEntry(gara1(), twin(relay, QStringLiteral("G1"), QStringLiteral("01.01.00")));
        const QVariantMap none =
            with(twin(relay, QString(), QStringLiteral("01.00.00")), {{"TempoConseguito", QStringLiteral("00.58.00")}});
        const QVariantMap g1 = with(twin(relay, QStringLiteral("G1"), QStringLiteral("01.01.00")),
                                    {{"TempoConseguito", QStringLiteral("00.59.00")}});
        addEntry(gara2(), withoutCodeFirst ? none : g1);
        addEntry(gara2(), withoutCodeFirst ? g1 : none);
        const ImportOutcome in = runImport(gara1(), gara2());
        ASSERT_TRUE(in.ok) << in.error.toStdString();
        // Only the twin without a code is inserted. Filtering by "SL" keeps club and athlete lines
        // out of the KO count.
        EXPECT_EQ(in.log.ok.filter(QStringLiteral("  inserita")).size(), 1);
        EXPECT_EQ(in.log.ko.filter(QStringLiteral(" già presente")).filter(QStringLiteral("SL")).size(), 1);
        // The inserted twin brings its 00.58.00; the G1 row stays without a result.
        EXPECT_EQ(rows(gara1(), QStringLiteral("SELECT IFNULL(Concentramento, ''), TempoIscrizione, "
                                               "TempoConseguito FROM Iscrizioni ORDER BY TempoIscrizione")),
                  (QStringList{QStringLiteral("|01.00.00|00.58.00"), QStringLiteral("G1|01.01.00|<null>")}));
    });
}

// A file marked read-only before the job's connections opened it (they open it read-only) or after
// (only the mark tells): the job is refused before anything is written when it would write it.
TEST_F(TransferJobs, ReadOnlyMeetFilesAreReadButNeverWritten)
{
    addEntry(gara1(), entry(QStringLiteral("0012345"), QStringLiteral("SL100")));
    addEntry(gara2(), entry(QStringLiteral("0099999"), QStringLiteral("DO50")));
    struct Case
    {
        const char* what;
        bool openReadOnly;
        bool otherReadOnly;
        bool move;
    };
    const Case cases[] = {{"copy out of a read-only open meet", true, false, false},
                          {"copy into a read-only other meet", false, true, false},
                          {"move into a read-only other meet", false, true, true},
                          {"move out of a read-only open meet", true, false, true},
                          {"move between two read-only meets", true, true, true}};
    for (const Case& c : cases) {
        for (const bool markedFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (markedFirst ? ", marked before opening" : ", marked after opening"));
            // Whole-file checksums tell whether a file was written at all.
            const QString before1 = checksum(gara1Path);
            const QString before2 = checksum(gara2Path);
            Connection freshOpen(QStringLiteral("readOnlyOpen"));
            Connection freshOther(QStringLiteral("readOnlyOther"));
            markReadOnly(gara1Path, c.openReadOnly);
            markReadOnly(gara2Path, c.otherReadOnly);
            // Marked before opening: the fresh connections open the files read-only. Otherwise the
            // fixture's connections, opened earlier, see only the mark.
            if (markedFirst) {
                ASSERT_TRUE(freshOpen.openFile(gara1Path));
                ASSERT_TRUE(freshOther.openFile(gara2Path));
            }
            Connection& open = markedFirst ? freshOpen : gara1();
            Connection& other = markedFirst ? freshOther : gara2();
            const TransferOutcome out =
                runTransfer(open, other, request(Target::Iscrizioni, {QStringLiteral("000789")}, c.move));
            // The marks are cleared at once, so later cases and checks can write.
            markReadOnly(gara1Path, false);
            markReadOnly(gara2Path, false);

            EXPECT_EQ(checksum(gara1Path), before1) << "the open meet stays as it was";
            // A copy writes only the other meet; a move also deletes from the open meet. Only a
            // copy out of a read-only open meet may go through.
            const bool refused = c.otherReadOnly || c.move;
            if (!refused) {
                EXPECT_TRUE(out.ok) << out.error.toStdString();
                EXPECT_EQ(words(out.log).size(), 1);
                // The copy inserts the entry on its first success and updates it after that, so
                // one row remains.
                EXPECT_EQ(count(gara2(), QStringLiteral("SELECT count(*) FROM Iscrizioni WHERE CodAtl = '0012345'")),
                          1);
                continue;
            }
            EXPECT_FALSE(out.ok);
            // The other meet is named first: it is the one every job writes.
            EXPECT_EQ(out.error, readOnlyRefusal(c.otherReadOnly ? gara2Path : gara1Path));
            // A refused job leaves the other meet's file unchanged as well.
            EXPECT_EQ(checksum(gara2Path), before2);
        }
    }
    // No case ever moved the open meet's entry out.
    EXPECT_EQ(count(gara1(), QStringLiteral("SELECT count(*) FROM Iscrizioni")), 1);
}

// Another program holds one of the two files: the job is refused naming that file, whichever
// connection the job runs on and whichever file it holds, and neither file changes.
TEST_F(TransferJobs, AFileInUseByAnotherProgramIsTheOneNamed)
{
    addEntry(gara1(), entry(QStringLiteral("0012345"), QStringLiteral("SL100")));
    addEntry(gara2(), entry(QStringLiteral("0099999"), QStringLiteral("DO50")));
    // The jobs wait for the other program only briefly.
    gara1().setBusyTimeout(50);
    gara2().setBusyTimeout(50);
    auto inUse = [](const QString& path) {
        return QStringLiteral("il file ") + QDir::toNativeSeparators(path) +
               QStringLiteral(" è in uso da un altro programma; riprovare quando l'altro programma ha finito");
    };
    struct Case
    {
        const char* what;
        bool move;
        bool openHeld;
        bool atCommit; // a reader holds the file from the job's last row to its commit
    };
    const Case cases[] = {{"move, the other meet held", true, false, false},
                          {"copy, the open meet held", false, true, false},
                          {"move, the open meet held", true, true, false},
                          {"copy, the other meet held", false, false, false},
                          {"move, the other meet read at the commit", true, false, true},
                          {"move, the open meet read at the commit", true, true, true},
                          {"copy, the other meet read at the commit", false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString held = c.openHeld ? gara1Path : gara2Path;
        const QString before1 = checksum(gara1Path);
        const QString before2 = checksum(gara2Path);
        TransferRequest r = request(Target::Iscrizioni, {QStringLiteral("000789")}, c.move);
        Connection holder(QStringLiteral("otherProgram"));
        // This connection opens the held file as if it were another program.
        ASSERT_TRUE(holder.openFile(held));
        if (c.atCommit)
            r.beforeCommit = [&holder] {
                return holder.executeScript(QStringLiteral("BEGIN; SELECT count(*) FROM Iscrizioni"));
            };
        else
            ASSERT_TRUE(holder.executeScript(QStringLiteral("BEGIN EXCLUSIVE")));
        const TransferOutcome out = runTransfer(gara1(), gara2(), r);
        // The lock is released before the next case.
        holder.executeScript(QStringLiteral("ROLLBACK"));
        holder.close();
        EXPECT_FALSE(out.ok);
        // The error names the held file, whichever connection runs into it.
        EXPECT_EQ(out.error, inUse(held));
        EXPECT_EQ(checksum(gara1Path), before1);
        EXPECT_EQ(checksum(gara2Path), before2);
        // A refused job leaves no transaction open on either connection.
        EXPECT_FALSE(gara1().inTransaction());
        EXPECT_FALSE(gara2().inTransaction());
    }
    // Once the other program has finished, the same job goes through.
    EXPECT_EQ(count(gara1(), QStringLiteral("SELECT count(*) FROM Iscrizioni")), 1);
    EXPECT_EQ(count(gara2(), QStringLiteral("SELECT count(*) FROM Iscrizioni")), 1);
    // With no lock held, the same move goes through: one entry leaves, and the other meet's count
    // reaches two.
    const TransferOutcome out = run(Target::Iscrizioni, {QStringLiteral("000789")}, true);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(count(gara1(), QStringLiteral("SELECT count(*) FROM Iscrizioni")), 0);
    EXPECT_EQ(count(gara2(), QStringLiteral("SELECT count(*) FROM Iscrizioni")), 2);
}

// A team as the results management's time move leaves it (no codes, the legs' names kept) and a
// team of another club's swimmers: copied, copied again over changed names, moved, and imported
// back, the meet they reach holds the names the other printed, whether the team is added or updated.
TEST_F(TransferJobs, ACopiedOrMovedRelayTeamKeepsItsLegsNames)
{
    // codes[0] becomes CodAtl and the others legs 1 to 3, each with its printed name.
    const auto named = [](const char* number, const QStringList& codes, const QStringList& names) {
        return with(entry(codes[0], QStringLiteral("SL4X50")), {{"FlagStaffetta", QStringLiteral("S")},
                                                                {"ProgrStaf", QString::fromUtf8(number)},
                                                                {"CodAtl1", codes[1]},
                                                                {"CodAtl2", codes[2]},
                                                                {"CodAtl3", codes[3]},
                                                                {"Staff1", names[0]},
                                                                {"Staff2", names[1]},
                                                                {"Staff3", names[2]},
                                                                {"Staff4", names[3]}});
    };
    const QStringList noCodes{QString(), QString(), QString(), QString()};
    // Team 1 has no codes, only names. Team 2 has ROSSI plus swimmers of another club.
    addEntry(gara1(), named("1", noCodes, {"VERDI Ugo", "NERI Ada", "GALLI Pia", "SALA Gino"}));
    addEntry(gara1(), named("2", {"0012345", "0099001", "0099002", "0099003"},
                            {"ROSSI Mario", "ESTERNI Uno", "ESTERNI Due", "ESTERNI Tre"}));
    // Individual entries carry no leg names, as before.
    addEntry(gara1(),
             with(entry(QStringLiteral("0012346"), QStringLiteral("DO50")), {{"Staff1", QStringLiteral("X")}}));
    const QString sql = QStringLiteral("SELECT ProgrStaf, CodAtl, CodAtl1, CodAtl2, CodAtl3, Staff1, Staff2, Staff3, "
                                       "Staff4 FROM Iscrizioni WHERE FlagStaffetta = 'S' ORDER BY ProgrStaf");
    const QString individual = QStringLiteral("SELECT Staff1 FROM Iscrizioni WHERE FlagStaffetta = 'A'");
    const QStringList teamsHere = rows(gara1(), sql);
    ASSERT_EQ(teamsHere.size(), 2);

    TransferOutcome out = run(Target::Iscrizioni, {QStringLiteral("000789")});
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(words(out.log), (QStringList(3, QStringLiteral("  inserita"))));
    EXPECT_EQ(rows(gara2(), sql), teamsHere) << "copied";
    EXPECT_EQ(rows(gara2(), individual), QStringList{QStringLiteral("<null>")});

    // The other meet's names are replaced by the open meet's when the copy updates the team.
    exec(gara2(), QStringLiteral("UPDATE Iscrizioni SET Staff1 = 'ALTRO', Staff4 = NULL WHERE FlagStaffetta = 'S'"));
    out = run(Target::Iscrizioni, {QStringLiteral("000789")});
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(words(out.log), (QStringList(3, QStringLiteral(" aggiornata"))));
    EXPECT_EQ(rows(gara2(), sql), teamsHere) << "updated by a copy";

    // A move into a meet without the teams adds them with their names and takes them away here.
    exec(gara2(), QStringLiteral("DELETE FROM Iscrizioni"));
    out = run(Target::Iscrizioni, {QStringLiteral("000789")}, true);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(words(out.log), (QStringList(3, QStringLiteral("  inserita"))));
    EXPECT_EQ(count(gara1(), QStringLiteral("SELECT count(*) FROM Iscrizioni")), 0);
    EXPECT_EQ(rows(gara2(), sql), teamsHere) << "moved";

    // And a move that updates a team there.
    exec(gara2(), QStringLiteral("UPDATE Iscrizioni SET Staff2 = NULL, Staff3 = 'ALTRO' WHERE FlagStaffetta = 'S'"));
    // Rebuilds both teams here from their captured rows: number, four codes, then four names.
    for (const QString& t : teamsHere) {
        const QStringList v = t.split(u'|');
        addEntry(gara1(), named(v[0].toUtf8().constData(), v.mid(1, 4), v.mid(5, 4)));
    }
    out = run(Target::Iscrizioni, {QStringLiteral("000789")}, true);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    // Only the two teams are moved this time, and each updates its row there.
    EXPECT_EQ(words(out.log), (QStringList(2, QStringLiteral(" aggiornata"))));
    EXPECT_EQ(rows(gara2(), sql), teamsHere) << "updated by a move";

    // The import from the other meet brings the teams back with their names too.
    ASSERT_EQ(count(gara1(), QStringLiteral("SELECT count(*) FROM Iscrizioni")), 0);
    // The open meet is empty, so the import inserts both teams with their names.
    const ImportOutcome in = runImport(gara1(), gara2());
    ASSERT_TRUE(in.ok) << in.error.toStdString();
    EXPECT_EQ(rows(gara1(), sql), teamsHere) << "imported";
    EXPECT_EQ(rows(gara1(), individual), QStringList{QStringLiteral("<null>")});
}

// A result stays with who swam it: a copy or a move over a row of the other meet that holds a
// result (a time or a status, with or without a kept time) carries everything but the athlete's
// club and a team's four legs and their names, says so, and a move leaves the entry here. A row
// holding no result (none, "99.99.99", a remark) takes everything.
TEST_F(TransferJobs, ACopyOrMoveNeverPutsOtherSwimmersOrAnotherClubUnderAResultThere)
{
    addClub(gara1(), QStringLiteral("000456"), QStringLiteral("AQUA ROMA"));
    struct Case
    {
        const char* what;
        const char* time; // the other meet's result
        const char* note;
        bool kept;
    };
    // kept marks a result that keeps legs and club: a time, a status, or both. No result, 99.99.99
    // alone, or a remark alone does not count.
    const Case cases[] = {{"a time", "02.05.00", "", true},
                          {"a status", "", "Non part.", true},
                          {"a status beside a kept time", "02.05.00", "SQ falsa partenza", true},
                          {"no result", "", "", false},
                          {"99.99.99", "99.99.99", "", false},
                          {"a remark", "", "tassa da versare", false}};
    const QString relayRow = QStringLiteral("SELECT CodAtl, CodAtl1, CodAtl2, CodAtl3, Staff1, Staff4, TempoIscrizione, "
                                            "TempoConseguito, Passaggio3, Piazzamento, Punteggio FROM Iscrizioni "
                                            "WHERE FlagStaffetta = 'S'");
    const QString athleteRow = QStringLiteral("SELECT CodAtl, CodSoc, TempoIscrizione, TempoConseguito, Piazzamento, "
                                              "Punteggio FROM Iscrizioni WHERE FlagStaffetta = 'A'");
    for (const Case& c : cases) {
        for (const bool move : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (move ? ", moved" : ", copied"));
            exec(gara1(), QStringLiteral("DELETE FROM Iscrizioni"));
            exec(gara2(), QStringLiteral("DELETE FROM Iscrizioni"));
            // Team 1 has swimmers 001234, 0012341 to 0012343 and two names. ROSSI Primo is Staff1
            // and NERI Ultimo Staff4.
            addEntry(gara1(), with(team(QStringLiteral("1"), QStringLiteral("001234"), QStringLiteral("02.10.00")),
                                   {{"Staff1", QStringLiteral("ROSSI Primo")}, {"Staff4", QStringLiteral("NERI Ultimo")}}));
            addEntry(gara1(), entry(QStringLiteral("0012341"), QStringLiteral("SL50")));
            ASSERT_TRUE(run(Target::Iscrizioni, {QStringLiteral("000789")}).ok);
            // Swum there: the team and the athlete.
            exec(gara2(), QStringLiteral("UPDATE Iscrizioni SET TempoConseguito = ?, Note = ?, Passaggio3 = "
                                         "'01.33.00', Piazzamento = 1, Punteggio = (CASE FlagStaffetta WHEN 'S' "
                                         "THEN 18 ELSE 9 END)"),
                 {QString::fromLatin1(c.time), QString::fromLatin1(c.note)});
            const QStringList swum = rows(gara2(), relayRow);
            // Here the team gets other swimmers and the athlete another club.
            exec(gara1(), QStringLiteral("UPDATE Iscrizioni SET CodAtl = '0012345', CodAtl1 = '0012346', CodAtl2 = "
                                         "'0012347', CodAtl3 = '0012348', Staff1 = 'VERDI Nuovo', Staff4 = NULL, "
                                         "TempoIscrizione = '02.08.00' WHERE FlagStaffetta = 'S'"));
            // The athlete moves to club 000456, so the team job (000789) and the athlete job
            // (000456) are separate.
            exec(gara1(), QStringLiteral("UPDATE Iscrizioni SET CodSoc = '000456', TempoIscrizione = '00.31.00' "
                                         "WHERE FlagStaffetta = 'A'"));
            const QStringList changedTeam = rows(gara1(), relayRow);
            const TransferOutcome teamOut = run(Target::Iscrizioni, {QStringLiteral("000789")}, move);
            ASSERT_TRUE(teamOut.ok) << teamOut.error.toStdString();
            const TransferOutcome athleteOut = run(Target::Iscrizioni, {QStringLiteral("000456")}, move);
            ASSERT_TRUE(athleteOut.ok) << athleteOut.error.toStdString();
            const QString teamField = MeetTransfer::campoIscrizione(QStringLiteral("0012345"), QStringLiteral("SL4X50"));
            const QString athleteField =
                MeetTransfer::campoIscrizione(QStringLiteral("0012341"), QStringLiteral("SL50"));
            if (c.kept) {
                EXPECT_EQ(words(teamOut.log),
                          QStringList{QStringLiteral(" aggiornata, frazionisti non cambiati: ha un risultato")});
                EXPECT_EQ(words(athleteOut.log),
                          QStringList{QStringLiteral(" aggiornata, società non cambiata: ha un risultato")});
                // The legs and their names stay; the entry time is the open meet's.
                QStringList expected = swum;
                // The kept row differs from the swum one only in its entry time, 02.10.00 becoming
                // 02.08.00.
                expected[0].replace(QStringLiteral("|02.10.00|"), QStringLiteral("|02.08.00|"));
                EXPECT_EQ(rows(gara2(), relayRow), expected);
                // The athlete keeps club 000789 there while taking the new entry time.
                EXPECT_EQ(rows(gara2(), athleteRow).value(0).section(u'|', 0, 2),
                          QStringLiteral("0012341|000789|00.31.00"));
                // Moved, both stay here too: their swimmers and club are nowhere else.
                EXPECT_EQ(count(gara1(), QStringLiteral("SELECT count(*) FROM Iscrizioni")), 2);
                if (move)
                    EXPECT_EQ(teamOut.log.ko.filter(QStringLiteral("Iscrizione")),
                              QStringList{teamField +
                                          QStringLiteral(" non spostata: ha un risultato nell'altra manifestazione")});
            } else {
                EXPECT_EQ(words(teamOut.log), QStringList{QStringLiteral(" aggiornata")});
                EXPECT_EQ(words(athleteOut.log), QStringList{QStringLiteral(" aggiornata")});
                // The first seven columns are the four codes, the two names and the entry time,
                // all taken from the open meet.
                EXPECT_EQ(rows(gara2(), relayRow).value(0).section(u'|', 0, 6), changedTeam.value(0).section(u'|', 0, 6));
                EXPECT_EQ(rows(gara2(), athleteRow).value(0).section(u'|', 0, 2),
                          QStringLiteral("0012341|000456|00.31.00"));
                // Without a result there, a move empties the open meet.
                EXPECT_EQ(count(gara1(), QStringLiteral("SELECT count(*) FROM Iscrizioni")), move ? 0 : 2);
                EXPECT_TRUE(athleteOut.log.ko.filter(athleteField).isEmpty());
            }
            EXPECT_EQ(count(gara2(), QStringLiteral("SELECT count(*) FROM Iscrizioni")), 2);
        }
    }
}

// A team without a number takes a row of the club holding a result only when it holds the same
// four swimmers, leg order aside; another team of the club is added beside it and the log says the
// swum team stays. The import of results shares the rule.
TEST_F(TransferJobs, ATeamWithoutANumberIsNeverWrittenOverASwumTeamOfItsClub)
{
    // The status text that says the club's swum team stays.
    const QString beside = QStringLiteral("  inserita: la squadra della società con un risultato resta");
    for (const bool move : {false, true}) {
        SCOPED_TRACE(move ? "moved" : "copied");
        exec(gara1(), QStringLiteral("DELETE FROM Iscrizioni"));
        exec(gara2(), QStringLiteral("DELETE FROM Iscrizioni"));
        addEntry(gara1(), team(QVariant(), QStringLiteral("A"), QStringLiteral("02.01.00")));
        // Team A is copied, then given a result there.
        ASSERT_TRUE(run(Target::Iscrizioni, {QStringLiteral("000789")}).ok);
        exec(gara2(), QStringLiteral("UPDATE Iscrizioni SET TempoConseguito = '02.05.00', Piazzamento = 1, "
                                     "Punteggio = 18"));
        // Team A as it was, team B of other swimmers, and team A's swimmers in another order.
        exec(gara1(), QStringLiteral("DELETE FROM Iscrizioni"));
        // Only team B, with other swimmers and no number, is left here. It must be added beside A,
        // never over it.
        addEntry(gara1(), team(QVariant(), QStringLiteral("B"), QStringLiteral("02.02.00")));
        const TransferOutcome out = run(Target::Iscrizioni, {QStringLiteral("000789")}, move);
        ASSERT_TRUE(out.ok) << out.error.toStdString();
        EXPECT_EQ(words(out.log), QStringList{beside});
        EXPECT_EQ(rows(gara2(), QStringLiteral("SELECT CodAtl, TempoIscrizione, IFNULL(TempoConseguito, ''), "
                                               "IFNULL(Piazzamento, '') FROM Iscrizioni ORDER BY ID")),
                  (QStringList{QStringLiteral("A|02.01.00|02.05.00|1"), QStringLiteral("B|02.02.00||")}));
        EXPECT_EQ(count(gara1(), QStringLiteral("SELECT count(*) FROM Iscrizioni")), move ? 0 : 1);
    }

    // The same four swimmers in another order are the swum team: it is updated, its legs kept.
    exec(gara1(), QStringLiteral("DELETE FROM Iscrizioni"));
    // A's four swimmers, with the first and last legs swapped. This matches the swum row, which
    // keeps its legs and takes the new time.
    addEntry(gara1(), with(team(QVariant(), QStringLiteral("A"), QStringLiteral("01.59.00")),
                           {{"CodAtl", QStringLiteral("A3")}, {"CodAtl3", QStringLiteral("A")}}));
    TransferOutcome out = run(Target::Iscrizioni, {QStringLiteral("000789")});
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(words(out.log), QStringList{QStringLiteral(" aggiornata, frazionisti non cambiati: ha un risultato")});
    EXPECT_EQ(rows(gara2(), QStringLiteral("SELECT CodAtl, CodAtl3, TempoIscrizione, TempoConseguito FROM Iscrizioni "
                                           "ORDER BY ID")),
              (QStringList{QStringLiteral("A|A3|01.59.00|02.05.00"), QStringLiteral("B|B3|02.02.00|<null>")}));

    // Imported back into a meet whose team of the club swam with other swimmers: added beside it.
    exec(gara1(), QStringLiteral("DELETE FROM Iscrizioni"));
    // Here, team C has swum. The import brings A, swum there, as a new row beside C.
    addEntry(gara1(), with(team(QVariant(), QStringLiteral("C"), QStringLiteral("02.03.00")),
                           {{"TempoConseguito", QStringLiteral("02.04.00")}}));
    exec(gara2(), QStringLiteral("DELETE FROM Iscrizioni WHERE CodAtl = 'B'"));
    const ImportOutcome in = runImport(gara1(), gara2());
    ASSERT_TRUE(in.ok) << in.error.toStdString();
    // The log line ends with the same "stays" status as the transfer's.
    EXPECT_EQ(in.log.ok.filter(QStringLiteral("SL4X50")).value(0).right(beside.size()), beside);
    EXPECT_EQ(rows(gara1(), QStringLiteral("SELECT CodAtl, TempoConseguito FROM Iscrizioni ORDER BY ID")),
              (QStringList{QStringLiteral("C|02.04.00"), QStringLiteral("A|02.05.00")}));
}

// A remark is no result: an entry holding only one moves.
TEST_F(TransferJobs, AnEntryWithOnlyARemarkMoves)
{
    addEntry(gara1(), with(entry(QStringLiteral("0012345"), QStringLiteral("SL100")),
                           {{"Note", QStringLiteral("tassa da versare")}}));
    // The remark is not a result, so the move removes the entry here.
    const TransferOutcome out = run(Target::Iscrizioni, {QStringLiteral("000789")}, true);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(words(out.log), QStringList{QStringLiteral("  inserita")});
    EXPECT_TRUE(out.log.ko.filter(QStringLiteral("Iscrizione")).isEmpty());
    EXPECT_EQ(count(gara1(), QStringLiteral("SELECT count(*) FROM Iscrizioni")), 0);
    EXPECT_EQ(count(gara2(), QStringLiteral("SELECT count(*) FROM Iscrizioni")), 1);
}

// One swimmer, one code form: an athlete the other meet holds under the same number with other
// leading zeros is found there (no second row), and the copied entries, individual and relay legs,
// name him as that meet holds him. A number held there in two forms is not guessed: the entry
// keeps the open meet's code, and no third row is added.
TEST_F(TransferJobs, AnAthleteHeldThereWithOtherLeadingZerosIsOneRowAndHisEntriesNameHisCodeThere)
{
    addClub(gara2(), QStringLiteral("000789"), QStringLiteral("NUOTO CLUB LATINA"), QStringLiteral("LAZ"));
    // The other meet holds ROSSI as 012345 and BIANCHI under two forms, 012346 and 12346.
    addAthlete(gara2(), QStringLiteral("012345"), QStringLiteral("ROSSI"), QStringLiteral("Mario"),
               QStringLiteral("000789"));
    addAthlete(gara2(), QStringLiteral("012346"), QStringLiteral("BIANCHI"), QStringLiteral("Luca"),
               QStringLiteral("000789"));
    addAthlete(gara2(), QStringLiteral("12346"), QStringLiteral("BIANCHI"), QStringLiteral("Luca"),
               QStringLiteral("000789"));
    addEntry(gara1(), entry(QStringLiteral("0012345"), QStringLiteral("SL100")));
    addEntry(gara1(), entry(QStringLiteral("0012346"), QStringLiteral("DO50")));
    // Relay legs 1 and 2 are ROSSI and BIANCHI. CodAtl 0099001 and leg 3 0099003 are held by no
    // meet.
    addEntry(gara1(), with(entry(QStringLiteral("0099001"), QStringLiteral("SL4X50")),
                           {{"FlagStaffetta", QStringLiteral("S")},
                            {"ProgrStaf", QStringLiteral("1")},
                            {"CodAtl1", QStringLiteral("0012345")},
                            {"CodAtl2", QStringLiteral("0012346")},
                            {"CodAtl3", QStringLiteral("0099003")}}));

    for (const char* pass : {"first copy", "second copy"}) {
        SCOPED_TRACE(pass);
        const TransferOutcome out = run(Target::Iscrizioni, {QStringLiteral("000789")});
        ASSERT_TRUE(out.ok) << out.error.toStdString();
        // ROSSI is found under 012345 and reported present with the open meet's code.
        EXPECT_TRUE(out.log.ko.contains(MeetTransfer::campoAtleta(QStringLiteral("0012345"), QStringLiteral("ROSSI"),
                                                                  QStringLiteral("Mario")) +
                                        QStringLiteral(" già presente")));
        EXPECT_EQ(rows(gara2(), QStringLiteral("SELECT CodAtl FROM Atleti WHERE Cognome = 'ROSSI'")),
                  QStringList{QStringLiteral("012345")});
        // No third BIANCHI row is added on either copy.
        EXPECT_EQ(count(gara2(), QStringLiteral("SELECT count(*) FROM Atleti WHERE Cognome = 'BIANCHI'")), 2);
        EXPECT_TRUE(out.log.ko.contains(MeetTransfer::campoAtleta(QStringLiteral("0012346"), QStringLiteral("BIANCHI"),
                                                                  QStringLiteral("Luca")) +
                                        QStringLiteral(" non inserito: più atleti hanno il codice 0012346 con altri "
                                                       "zeri davanti")))
            << out.log.ko.join(u'\n').toStdString();
        // SL100 and the first leg take 012345. BIANCHI's entries keep 0012346. Codes not held
        // there stay as they are.
        EXPECT_EQ(rows(gara2(), QStringLiteral("SELECT Gara, CodAtl, IFNULL(CodAtl1, ''), IFNULL(CodAtl2, ''), "
                                               "IFNULL(CodAtl3, '') FROM Iscrizioni ORDER BY Gara")),
                  (QStringList{QStringLiteral("DO50|0012346|||"), QStringLiteral("SL100|012345|||"),
                               QStringLiteral("SL4X50|0099001|012345|0012346|0099003")}));
    }
    // The open meet keeps its own codes.
    EXPECT_EQ(count(gara1(), QStringLiteral("SELECT count(*) FROM Iscrizioni WHERE CodAtl = '0012345' OR "
                                            "CodAtl1 = '0012345'")),
              2);
}

// The import from another meet finds a swimmer the open meet holds under the same number with
// other leading zeros (the registry's six digits against an entries file's seven) as the same
// swimmer: no second athlete row, and the imported entries and relay legs name him as the open
// meet holds him, so a second import finds them. A number held here in two forms is not guessed.
TEST_F(TransferJobs, TheImportFindsAnAthleteHeldHereWithOtherLeadingZeros)
{
    // The open meet holds the registry's six-digit codes.
    exec(gara1(), QStringLiteral("DELETE FROM Atleti"));
    // The open meet now holds six-digit codes, and BIANCHI under two forms.
    addAthlete(gara1(), QStringLiteral("012345"), QStringLiteral("ROSSI"), QStringLiteral("Mario"),
               QStringLiteral("000789"));
    addAthlete(gara1(), QStringLiteral("012346"), QStringLiteral("BIANCHI"), QStringLiteral("Luca"),
               QStringLiteral("000789"));
    addAthlete(gara1(), QStringLiteral("12346"), QStringLiteral("BIANCHI"), QStringLiteral("Luca"),
               QStringLiteral("000789"));
    addClub(gara2(), QStringLiteral("000789"), QStringLiteral("NUOTO CLUB LATINA"), QStringLiteral("LAZ"));
    addAthlete(gara2(), QStringLiteral("0012345"), QStringLiteral("ROSSI"), QStringLiteral("Mario"),
               QStringLiteral("000789"));
    addAthlete(gara2(), QStringLiteral("0012346"), QStringLiteral("BIANCHI"), QStringLiteral("Luca"),
               QStringLiteral("000789"));
    // VERDI has no match here, so the import inserts him under his own code.
    addAthlete(gara2(), QStringLiteral("0099003"), QStringLiteral("VERDI"), QStringLiteral("Ugo"),
               QStringLiteral("000789"));
    addEntry(gara2(), with(entry(QStringLiteral("0012345"), QStringLiteral("SL100")),
                           {{"TempoConseguito", QStringLiteral("01.02.03")}}));
    addEntry(gara2(), entry(QStringLiteral("0012346"), QStringLiteral("DO50")));
    addEntry(gara2(), with(entry(QStringLiteral("0099001"), QStringLiteral("SL4X50")),
                           {{"FlagStaffetta", QStringLiteral("S")},
                            {"ProgrStaf", QStringLiteral("1")},
                            {"CodAtl1", QStringLiteral("0012345")},
                            {"CodAtl2", QStringLiteral("0012346")},
                            {"CodAtl3", QStringLiteral("0099003")}}));

    for (const char* pass : {"first import", "second import"}) {
        SCOPED_TRACE(pass);
        const ImportOutcome in = runImport(gara1(), gara2());
        ASSERT_TRUE(in.ok) << in.error.toStdString();
        EXPECT_EQ(rows(gara1(), QStringLiteral("SELECT CodAtl FROM Atleti WHERE Cognome = 'ROSSI'")),
                  QStringList{QStringLiteral("012345")});
        EXPECT_EQ(count(gara1(), QStringLiteral("SELECT count(*) FROM Atleti WHERE Cognome = 'BIANCHI'")), 2);
        const QStringList bianchi = in.log.ko.filter(QStringLiteral("Atleta 0012346 BIANCHI Luca"));
        ASSERT_EQ(bianchi.size(), 1);
        EXPECT_TRUE(bianchi[0].endsWith(
            QStringLiteral(" non inserito: più atleti hanno il codice 0012346 con altri zeri davanti")));
        EXPECT_EQ(rows(gara1(), QStringLiteral("SELECT CodAtl FROM Atleti WHERE Cognome = 'VERDI'")),
                  QStringList{QStringLiteral("0099003")});
        // Imported entries and legs name ROSSI as 012345 and keep the result. BIANCHI keeps
        // 0012346, so the second import finds the same rows and adds none.
        EXPECT_EQ(rows(gara1(), QStringLiteral("SELECT Gara, CodAtl, IFNULL(CodAtl1, ''), IFNULL(CodAtl2, ''), "
                                               "IFNULL(CodAtl3, ''), IFNULL(TempoConseguito, '') FROM Iscrizioni "
                                               "ORDER BY Gara")),
                  (QStringList{QStringLiteral("DO50|0012346||||"), QStringLiteral("SL100|012345||||01.02.03"),
                               QStringLiteral("SL4X50|0099001|012345|0012346|0099003|")}));
    }
    // The other meet keeps its own codes.
    EXPECT_EQ(count(gara2(), QStringLiteral("SELECT count(*) FROM Iscrizioni WHERE CodAtl = '0012345' OR "
                                            "CodAtl1 = '0012345'")),
              2);
}
