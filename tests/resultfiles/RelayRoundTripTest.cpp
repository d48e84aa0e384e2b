#include "platform/AnsiText.h"
#include "platform/Database.h"
#include "platform/Progress.h"
#include "resultfiles/ResultsFileLayout.h"
#include "resultfiles/ResultsFileReader.h"
#include "resultfiles/ResultsFileWriter.h"
#include "resultfiles/ResultsSaver.h"
#include "shell/Events.h"
#include "shell/deOrvex.h"
#include "support/QStringPrinter.h"
#include "support/RelayTeams.h"
#include "support/TableRows.h"
#include "support/TempStartup.h"

#include <gtest/gtest.h>

namespace L = ResultsFileLayout;

namespace {

const ResultsFileWriter::Meet kMeet{"COPPA ESTATE", "20/04/24", "LIVORNO", "50", "A"};

QStringList rows(Connection& db, const QString& sql)
{
    Recordset r(QString(), &db);
    EXPECT_TRUE(r.open(sql)) << r.lastError().toStdString();
    return rowTexts(r);
}

// The results file of the open meet, line by line.
QStringList exported(Connection& db, const QString& path)
{
    NoProgress progress;
    const ResultsFileWriter::Outcome out = ResultsFileWriter::write(db, path, kMeet, progress);
    EXPECT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(out.notConverted, 0);
    return AnsiText::readLines(path).lines;
}

// The file read and saved into the open meet, as "Carica" and "Salva" do.
ResultsSaver::Outcome imported(Connection& db, const QString& path, bool replace)
{
    NoProgress progress;
    const ResultsFileReader::Outcome read = ResultsFileReader::read(db, path, progress);
    EXPECT_TRUE(read.completed) << read.message.toStdString();
    const ResultsSaver::Outcome saved = ResultsSaver::save(db, replace);
    EXPECT_TRUE(saved.ok) << saved.error.toStdString();
    return saved;
}

// The KO lines without their row numbers.
QStringList named(const ResultsSaver::Outcome& o)
{
    QStringList out;
    for (const QString& l : o.koLines)
        out << l.mid(8);
    return out;
}

const char* const kRelays = "FROM Iscrizioni WHERE FlagStaffetta = 'S' ORDER BY Gara, SessoGara, CodSoc, ProgrStaf, "
                            "TempoConseguito, CodAtl";

} // namespace

// The relay teams of the table written to the results file, read back by the program's own import
// into a fresh meet and written again give the same file: each closing row once, every split and
// swimmer the file carries where it was. A leg the file cannot carry (no split row of it) is
// named in the log; read back into the meet whose teams it replaces, it keeps its swimmer.
TEST(RelayResultsRoundTrip, ExportImportExportGivesTheSameFileAndNamesWhatItCannotCarry)
{
    TempStartup ts;
    const QString sourcePath = ts.makeMeet(QStringLiteral("SRC"));
    ts.connectMeet(sourcePath);
    ASSERT_NO_FATAL_FAILURE(RelayTeams::addClubsAndAthletes(deOrvex::Manifestazione()));
    ASSERT_NO_FATAL_FAILURE(RelayTeams::addTeams(deOrvex::Manifestazione(), true));
    const QString teams = QStringLiteral("SELECT ") + RelayTeams::teamColumns() + u' ' + QString::fromLatin1(kRelays);
    const QStringList sourceTeams = rows(deOrvex::Manifestazione(), teams);
    ASSERT_EQ(sourceTeams.size(), RelayTeams::table().size());

    const QString firstFile = ts.file(QStringLiteral("primo.csv"));
    const QStringList first = exported(deOrvex::Manifestazione(), firstFile);
    // Each team's finish once: the closing row, never a split at the full distance beside it (the
    // two teams without a number of one club are one key in the file).
    for (const RelayTeams::Team& t : RelayTeams::table()) {
        const QString full = QString::number(4 * t.gara.mid(4).toInt());
        const QString event = numeroDaCodiceGara(QVariant(t.gara));
        int finishes = 0;
        for (const QString& line : first) {
            const QStringList f = line.split(u';');
            finishes += f.value(L::CodiceGara - 1) == event && f.value(L::SessoGara - 1) == t.sesso &&
                        f.value(L::CodiceSocieta - 1) == t.club &&
                        f.value(L::ProgressivoSocietaStaffetta - 1) == t.number &&
                        f.value(L::TipoRisultato - 1) == "P" && f.value(L::Passaggio - 1) == full;
        }
        const bool allTimed = t.gara == "SL4X200" || t.splits.size() > 3;
        EXPECT_EQ(finishes, t.number.isEmpty() ? 2 : allTimed ? 1 : 0) << t.what;
    }

    ts.connectMeet(ts.makeMeet(QStringLiteral("DST")));
    ASSERT_NO_FATAL_FAILURE(RelayTeams::addClubsAndAthletes(deOrvex::Manifestazione()));
    const ResultsSaver::Outcome fresh = imported(deOrvex::Manifestazione(), firstFile, true);
    // The legs the file has no split row of: named, team by team.
    EXPECT_EQ(named(fresh), (QStringList{"NUOTO QUATTRO MI4X100 staffetta 1    KO senza atleta in frazione 1, 2, 3, 4",
                                         "NUOTO QUATTRO SL4X100 staffetta 2    KO senza atleta in frazione 2, 3, 4",
                                         "NUOTO TRE SL4X50 staffetta 1    KO senza atleta in frazione 1, 2, 3, 4"}));
    QStringList expected = sourceTeams;
    for (QString& t : expected) {
        if (t.startsWith("MI4X100|M|001203|1|"))
            t = "MI4X100|M|001203|1||||";
        else if (t.startsWith("SL4X100|M|001203|2|"))
            t = t.section(u'|', 0, 4) + "|||";
    }
    expected.sort();
    QStringList back = rows(deOrvex::Manifestazione(), teams);
    back.sort();
    EXPECT_EQ(back, expected);

    EXPECT_EQ(exported(deOrvex::Manifestazione(), ts.file(QStringLiteral("secondo.csv"))), first);

    // Read back into the meet whose teams it replaces, every team keeps its swimmers; only the
    // team that never had any is named.
    ts.connectMeet(sourcePath);
    const ResultsSaver::Outcome again = imported(deOrvex::Manifestazione(), firstFile, true);
    EXPECT_EQ(named(again), QStringList{"NUOTO TRE SL4X50 staffetta 1    KO senza atleta in frazione 1, 2, 3, 4"});
    back = rows(deOrvex::Manifestazione(), teams);
    back.sort();
    expected = sourceTeams;
    expected.sort();
    EXPECT_EQ(back, expected);
    EXPECT_EQ(exported(deOrvex::Manifestazione(), ts.file(QStringLiteral("terzo.csv"))), first);
}

// Two teams of one club in one event, written to the results file and read back into the same
// meet in place of its entries: each team comes back with its own swimmers, whatever their
// numbers. A number typed twice makes one key of two teams: it supplies the swimmers of the one
// team whose stored result is the file's time, and of no team when the time tells none apart
// (its legs are then named); so does a key the file gives twice. Each case: the teams ("number:first
// code:time", "+" for a team with every split and so its swimmers in the file), the KO lines and
// the teams afterwards.
TEST(RelayResultsRoundTrip, TeamsOfOneNumberKeepEachItsOwnSwimmers)
{
    struct Case
    {
        const char* what;
        QStringList teams;
        QStringList ko;
        QStringList after; // "number|time|legs" by time
        int stays = 0;     // 1 or 2: the meet holds only that team when the file is read back
    };
    const QString own1 = "0000101|0000102|0000103|0000104", own2 = "0000105|0000106|0000107|0000108";
    const QString none = "|||";
    const QString ko = "NUOTO UNO SL4X100%1    KO senza atleta in frazione 1, 2, 3, 4";
    const Case cases[] = {
        {"both numbered 1, timed by hand",
         {"1:101:04.00.00", "1:105:04.05.00"},
         {},
         {"1|04.00.00|" + own1, "1|04.05.00|" + own2}},
        {"numbered 1 and 2", {"1:101:04.00.00", "2:105:04.05.00"}, {}, {"1|04.00.00|" + own1, "2|04.05.00|" + own2}},
        {"one numbered, one not",
         {"1:101:04.00.00", ":105:04.05.00"},
         {ko.arg("")},
         {"1|04.00.00|" + own1, "|04.05.00|" + none}},
        {"both numbered 1, the first with every split",
         {"1:101:04.00.00+", "1:105:04.05.00"},
         {},
         {"1|04.00.00|" + own1, "1|04.05.00|" + own2}},
        {"both numbered 1, the second with every split",
         {"1:101:04.00.00", "1:105:04.05.00+"},
         {},
         {"1|04.00.00|" + own1, "1|04.05.00|" + own2}},
        {"both numbered 1 with one time: neither is told apart",
         {"1:101:04.00.00", "1:105:04.00.00"},
         {ko.arg(" staffetta 1"), ko.arg(" staffetta 1")},
         {"1|04.00.00|" + none, "1|04.00.00|" + none}},
        {"both numbered 1 into a meet that holds only the first",
         {"1:101:04.00.00", "1:105:04.05.00"},
         {ko.arg(" staffetta 1")},
         {"1|04.00.00|" + own1, "1|04.05.00|" + none},
         1},
        {"both numbered 1 into a meet that holds only the second",
         {"1:101:04.00.00", "1:105:04.05.00"},
         {ko.arg(" staffetta 1")},
         {"1|04.00.00|" + none, "1|04.05.00|" + own2},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempStartup ts;
        ts.connectMeet(ts.makeMeet(QStringLiteral("TWO")));
        Connection& db = deOrvex::Manifestazione();
        ASSERT_EQ(insertRow(db, "Societa", {{"CodSoc", "000001"}, {"Societa", "NUOTO UNO"}, {"Regione", ""}}), 1);
        for (int a = 101; a <= 108; ++a)
            ASSERT_EQ(insertRow(db, "Atleti",
                                {{"CodAtl", QStringLiteral("0000%1").arg(a)},
                                 {"Cognome", QStringLiteral("NUOTATORE %1").arg(a)},
                                 {"Nome", "Leg"},
                                 {"Sesso", "M"},
                                 {"Anno", 2008},
                                 {"DataNascita", "20080101"},
                                 {"CodSoc", "000001"},
                                 {"Categoria", "JUNIORES"},
                                 {"CategoriaKtl", "JUNIORES"}}),
                      1);
        for (const QString& t : c.teams) {
            const int first = t.section(u':', 1, 1).toInt();
            QVariantMap v{{"FlagStaffetta", "S"},
                          {"Gara", "SL4X100"},
                          {"SessoGara", "M"},
                          {"CategoriaGara", "Assoluti"},
                          {"CodSoc", "000001"},
                          {"ProgrStaf", t.section(u':', 0, 0)},
                          {"TempoIscrizione", "04.30.00"},
                          {"DataGara", "20/04/2024"},
                          {"TempoConseguito", t.section(u':', 2).remove(u'+')}};
            const char* const legs[] = {"CodAtl", "CodAtl1", "CodAtl2", "CodAtl3"};
            for (int l = 0; l < 4; ++l) {
                v.insert(QString::fromLatin1(legs[l]), QStringLiteral("0000%1").arg(first + l));
                v.insert(QStringLiteral("Staff%1").arg(l + 1), QStringLiteral("NUOTATORE %1 Leg").arg(first + l));
            }
            if (t.endsWith(u'+'))
                for (int k = 1; k <= 7; ++k)
                    v.insert(QStringLiteral("Passaggio%1").arg(k), RelayTeams::splitTime(k));
            ASSERT_EQ(insertRow(db, "Iscrizioni", v), 1);
        }
        const QString file = ts.file(QStringLiteral("risultati.csv"));
        exported(db, file);
        if (c.stays != 0)
            ASSERT_EQ(db.execute(c.stays == 1 ? "DELETE FROM Iscrizioni WHERE ID > (SELECT min(ID) FROM Iscrizioni)"
                                              : "DELETE FROM Iscrizioni WHERE ID = (SELECT min(ID) FROM Iscrizioni)"),
                      1);
        EXPECT_EQ(named(imported(db, file, true)), c.ko);
        EXPECT_EQ(rows(db, "SELECT IFNULL(ProgrStaf, '') || '|' || TempoConseguito || '|' || IFNULL(CodAtl, '') || "
                           "'|' || IFNULL(CodAtl1, '') || '|' || IFNULL(CodAtl2, '') || '|' || IFNULL(CodAtl3, '') "
                           "FROM Iscrizioni ORDER BY TempoConseguito, ID"),
                  c.after);
        // A team's printed names go with its swimmers.
        EXPECT_EQ(rows(db, "SELECT count(*) FROM Iscrizioni WHERE IFNULL(CodAtl, '') <> '' AND (Staff1 <> "
                           "'NUOTATORE ' || substr(CodAtl, 5) || ' Leg' OR Staff4 <> 'NUOTATORE ' || "
                           "substr(CodAtl3, 5) || ' Leg')"),
                  QStringList{"0"});
    }
}
