/*
 * Checks that entries survive an export and re-import. Each test fills a source meet and exports
 * it with EntriesFileWriter::write. It then connects a fresh meet, loads the file into its work
 * table with EntriesFileReader::read and stores it with EntriesSaver::save. Ordered SELECTs on
 * both meets must then give the same row texts. Separate cases cover names with control characters
 * and letters the code page lacks, relay teams read twice, and a surname with ß at the field's
 * 30-character width.
 */
#include "entryfiles/EntriesFileLayout.h"
#include "entryfiles/EntriesFileReader.h"
#include "entryfiles/EntriesFileWriter.h"
#include "entryfiles/EntriesSaver.h"
#include "platform/AnsiText.h"
#include "platform/Database.h"
#include "platform/Progress.h"
#include "shell/deOrvex.h"
#include "support/RelayTeams.h"
#include "support/TableRows.h"
#include "support/TempStartup.h"

#include <gtest/gtest.h>

namespace {

// One text per row: the columns joined by "|", NULL as "<null>".
QStringList rows(Connection& db, const QString& sql)
{
    // A failed open is recorded as a failure and the rows read so far are still returned.
    Recordset r(QString(), &db);
    EXPECT_TRUE(r.open(sql)) << r.lastError().toStdString();
    return rowTexts(r);
}

// A meet as the entries import leaves one: complete athletes with seven-digit codes, clubs,
// individual entries in pool events whose number means one event, relays of four swimmers of
// their club (one with no fourth swimmer), times, card numbers and dates.
void fillMeet(Connection& db)
{
    // All inserts share one transaction. The commit at the end is asserted.
    Transaction tx(db);
    const char* const clubs[] = {"CANTÙ NUOTO", "RARI NANTES L'AQUILA", "SPORTING FORLÌ", "AQUATICS ROMA"};
    for (int c = 0; c < 4; ++c)
        db.execute(QStringLiteral("INSERT INTO Societa (CodSoc, Societa, Regione) VALUES (?,?,'')"),
                   {QStringLiteral("%1").arg(1200 + c, 6, 10, QLatin1Char('0')), QString::fromUtf8(clubs[c])});

    const char* const surnames[] = {"ROSSI", "D'ANGELO", "GALLÒ", "DE LUCA", "BRUNETTI", "LO GIUDICE", "ESPOSITO"};
    const char* const names[] = {"Niccolò", "Andrea", "Zoë", "Anna Maria", "Luca", "Chiara", "Giosuè"};
    const char* const categories[] = {"RAGAZZI", "JUNIORES", "CADETTI", "SENIORES", "ESORDIENTI A", "AMATORI 20"};
    const char* const individual[] = {"SL50", "SL100", "SL200", "DO100", "RA50", "FA100", "MI200", "MI400"};
    const int athletes = 80;
    // Codes are 37 apart and padded to seven digits; athlete 3 is 4000 + 111, written 0004111.
    auto code = [](int a) { return QStringLiteral("%1").arg(4000 + a * 37, 7, 10, QLatin1Char('0')); };
    auto clubOf = [](int a) { return QStringLiteral("%1").arg(1200 + a % 4, 6, 10, QLatin1Char('0')); };
    // The club repeats every 4 athletes and the sex flips every 4 (0-3 M, 4-7 F, 8-11 M), so a and
    // a+8 share both.
    auto sexOf = [](int a) { return (a / 4) % 2 ? QStringLiteral("F") : QStringLiteral("M"); };
    for (int a = 0; a < athletes; ++a) {
        // Builds a yyyymmdd birth date: a = 13 gives 2001, 02, 14, so 20010214. The day stays at
        // or below 28, so every month is valid.
        const QString birth = QStringLiteral("%1%2%3")
                                  .arg(2000 + a % 12)
                                  .arg(1 + a % 12, 2, 10, QLatin1Char('0'))
                                  .arg(1 + a % 28, 2, 10, QLatin1Char('0'));
        db.execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, Anno, DataNascita, CodSoc, "
                                  "Categoria, CategoriaKtl) VALUES (?,?,?,?,?,?,?,?,?)"),
                   {code(a), QString::fromUtf8(surnames[a % 7]) + QStringLiteral(" %1").arg(a),
                    QString::fromUtf8(names[a % 7]), sexOf(a), birth.left(4).toInt(), birth, clubOf(a),
                    QString::fromUtf8(categories[a % 6]), QString::fromUtf8(categories[a % 6])});
        for (int e = 0; e < 4; ++e) {
            // Picks four events per athlete: a = 0 gives events 0, 3, 6 and 1. Steps of 3 modulo 8
            // never repeat within four.
            const int ev = (a + 3 * e) % 8;
            // When (a+e) is a multiple of 9 the time is 99.99.99. Otherwise it is mm.ss.cc with
            // minutes below 6: a = 1, e = 0, ev = 1 gives 02.07.14.
            const QVariant time = (a + e) % 9 == 0 ? QStringLiteral("99.99.99")
                                                   : QStringLiteral("%1.%2.%3")
                                                         .arg((a + ev) % 6, 2, 10, QLatin1Char('0'))
                                                         .arg((a * 7 + e) % 60, 2, 10, QLatin1Char('0'))
                                                         .arg((a * 13 + ev) % 100, 2, 10, QLatin1Char('0'));
            // Athletes 0, 5, 10 and so on get a NULL card number, so a missing value must also
            // survive the trip.
            const QVariant card = a % 5 == 0 ? QVariant() : QVariant(QString::number(100000 + a));
            db.execute(QStringLiteral("INSERT INTO Iscrizioni (FlagStaffetta, CodAtl, CodSoc, Gara, SessoGara, "
                                      "CategoriaGara, TempoIscrizione, numerocartellino, DataGara, OraGara, CodParte) "
                                      "VALUES ('A',?,?,?,?,?,?,?,?,?,'P1')"),
                       {code(a), clubOf(a), QString::fromUtf8(individual[ev]), sexOf(a),
                        e % 2 ? QStringLiteral("Assoluti") : QStringLiteral("Amatori 20"), time, card,
                        e < 2 ? QStringLiteral("15/03/2026") : QStringLiteral("16/03/2026"), QStringLiteral("09.30")});
        }
    }

    // Athletes 8 apart share club and sex: a relay of club a % 4 swims a, a+8, a+16 and a+24.
    const char* const relays[] = {"SL4X100", "MI4X100", "SL4X50"};
    int team = 0;
    // Bases 0 and 4 get team number 1 and bases 32 and 36 get number 2. Adding c covers all four
    // clubs and both sexes (32-35 M, 36-39 F). The highest code used is 36 + 3 + 24 = 63, below
    // 80.
    for (int base : {0, 4, 32, 36}) {
        for (int c = 0; c < 4; ++c) {
            const int a = base + c;
            for (int r = 0; r < 3; ++r) {
                ++team;
                // Team 5 (base 0, c = 1, second relay) is the only one with an empty fourth
                // swimmer.
                const bool noFourth = team == 5;
                // The third relay has no time. The others get 04.mm.00 with mm = team % 60: team 7
                // gives 04.07.00.
                const QString time = r == 2 ? QStringLiteral("99.99.99")
                                            : QStringLiteral("04.%1.00").arg(team % 60, 2, 10, QLatin1Char('0'));
                db.execute(QStringLiteral("INSERT INTO Iscrizioni (FlagStaffetta, CodAtl, CodAtl1, CodAtl2, CodAtl3, "
                                          "CodSoc, ProgrStaf, Gara, SessoGara, CategoriaGara, TempoIscrizione, "
                                          "DataGara, OraGara) VALUES ('S',?,?,?,?,?,?,?,?,'Assoluti',?,?,'10.00')"),
                           {code(a), code(a + 8), code(a + 16), noFourth ? QStringLiteral("") : code(a + 24), clubOf(a),
                            base < 32 ? QStringLiteral("1") : QStringLiteral("2"), QString::fromUtf8(relays[r]),
                            sexOf(a), time, QStringLiteral("16/03/2026")});
            }
        }
    }
    ASSERT_TRUE(tx.commit());
}

// Ordering by every key column makes the same entries give the same list, whatever order they were
// inserted in.
const char* const kEntries =
    "SELECT FlagStaffetta, Gara, SessoGara, CategoriaGara, CodAtl, CodAtl1, CodAtl2, CodAtl3, CodSoc, ProgrStaf, "
    "TempoIscrizione, numerocartellino, DataGara FROM Iscrizioni "
    "ORDER BY FlagStaffetta, Gara, SessoGara, CodSoc, ProgrStaf, CodAtl";
const char* const kAthletes =
    "SELECT CodAtl, Cognome, Nome, Sesso, DataNascita, Categoria, CodSoc FROM Atleti ORDER BY CodAtl";
const char* const kClubs = "SELECT CodSoc, Societa FROM Societa ORDER BY CodSoc";

} // namespace

TEST(EntriesRoundTrip, ExportedFileImportsIntoAnEmptyMeetAsTheSameEntries)
{
    TempStartup ts;
    Connection source(QStringLiteral("roundtrip-source"));
    ASSERT_TRUE(source.openFile(ts.makeMeet(QStringLiteral("SRC"))));
    fillMeet(source);
    const QStringList entries = rows(source, QString::fromLatin1(kEntries));
    // Guards the fill itself: 80 × 4 individual entries plus 4 × 4 × 3 relays make 368 rows.
    ASSERT_GT(entries.size(), 300);

    const QString file = ts.file(QStringLiteral("Iscrizioni_SRC.csv"));
    NoProgress progress;
    const EntriesFileWriter::Outcome written = EntriesFileWriter::write(source, file, progress);
    ASSERT_TRUE(written.ok) << written.error.toStdString();
    // Every source row must be converted, and none left out.
    EXPECT_EQ(written.converted, entries.size());
    EXPECT_EQ(written.notConverted, 0);

    ts.connectMeet(ts.makeMeet(QStringLiteral("DST")));
    // After connectMeet the new meet is the target, while source stays open on its own connection.
    Connection& target = deOrvex::Manifestazione();
    const EntriesFileReader::Outcome read = EntriesFileReader::read(target, file, {});
    ASSERT_TRUE(read.completed) << read.message.toStdString();
    EXPECT_EQ(read.rows, entries.size());
    const EntriesSaver::Outcome saved = EntriesSaver::save(target, true);
    ASSERT_TRUE(saved.ok) << saved.error.toStdString();

    // Card numbers, dates and relay swimmers are compared too, not just the count.
    EXPECT_EQ(rows(target, QString::fromLatin1(kEntries)), entries);
    EXPECT_EQ(rows(target, QString::fromLatin1(kAthletes)), rows(source, QString::fromLatin1(kAthletes)));
    EXPECT_EQ(rows(target, QString::fromLatin1(kClubs)), rows(source, QString::fromLatin1(kClubs)));
}

// Names stored with control characters (an older meet, an imported row), ";" and letters the
// file's code page has no byte for: the export writes each value as the import reads it back
// (a control character and ";" as a blank, a letter the file cannot carry as "?"), so the
// program's own import takes every row it counted; the import drops the blanks at a field's ends.
TEST(EntriesRoundTrip, NamesWithControlCharactersSeparatorsAndForeignLettersComeBackEveryRow)
{
    TempStartup ts;
    Connection source(QStringLiteral("roundtrip-controls"));
    ASSERT_TRUE(source.openFile(ts.makeMeet(QStringLiteral("SRC"))));
    const struct
    {
        const char* code;
        QString surname;
        QString name;
        const char* readBack; // surname|name as the import reads and stores them
    } athletes[] = {
        {"0004001", QStringLiteral("ROSSI\x01"), QStringLiteral("Anna"), "ROSSI|Anna"},
        {"0004002", QStringLiteral("DE\tLUCA"), QStringLiteral("Ma\x1Frco"), "DE LUCA|Ma Rco"},
        {"0004003", QStringLiteral("BIANCHI;VERDI"), QStringLiteral("Zo\u00EB\u007F"), "BIANCHI VERDI|Zo\u00EB"},
        {"0004004", QStringLiteral("WAŁĘSA"), QStringLiteral("Li\u0085\r\nNa"), "WA??SA|Li   Na"},
    };
    {
        Transaction tx(source);
        // The \x02 in the club name becomes a blank beside the existing one, hence the two blanks
        // expected at the end.
        source.execute(QStringLiteral("INSERT INTO Societa (CodSoc, Societa, Regione) VALUES ('001200', ?, '')"),
                       {QStringLiteral("NUOTO\x02 CLUB")});
        for (const auto& a : athletes) {
            source.execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, Anno, DataNascita, "
                                          "CodSoc, Categoria, CategoriaKtl) "
                                          "VALUES (?,?,?,'F',2010,'20100101','001200','RAGAZZI','RAGAZZI')"),
                           {QString::fromLatin1(a.code), a.surname, a.name});
            source.execute(QStringLiteral("INSERT INTO Iscrizioni (FlagStaffetta, CodAtl, CodSoc, Gara, SessoGara, "
                                          "CategoriaGara, TempoIscrizione, DataGara, OraGara, CodParte) VALUES "
                                          "('A',?,'001200','SL50','F','Assoluti','00.40.00','15/03/2026','09.30',"
                                          "?)"),
                           {QString::fromLatin1(a.code), QStringLiteral("P\x03")});
        }
        ASSERT_TRUE(tx.commit());
    }

    const QString file = ts.file(QStringLiteral("Iscrizioni_SRC.csv"));
    NoProgress progress;
    const EntriesFileWriter::Outcome written = EntriesFileWriter::write(source, file, progress);
    ASSERT_TRUE(written.ok) << written.error.toStdString();
    EXPECT_EQ(written.converted, 4);

    ts.connectMeet(ts.makeMeet(QStringLiteral("DST")));
    Connection& target = deOrvex::Manifestazione();
    const EntriesFileReader::Outcome read = EntriesFileReader::read(target, file, {});
    ASSERT_TRUE(read.completed) << read.message.toStdString();
    EXPECT_EQ(read.rows, 4);
    const EntriesSaver::Outcome saved = EntriesSaver::save(target, true);
    ASSERT_TRUE(saved.ok) << saved.error.toStdString();
    QStringList expected;
    for (const auto& a : athletes)
        expected << QString::fromLatin1(a.code) + u'|' + QString::fromUtf8(a.readBack);
    EXPECT_EQ(rows(target, QStringLiteral("SELECT CodAtl, Cognome, Nome FROM Atleti ORDER BY CodAtl")), expected);
    EXPECT_EQ(rows(target, QStringLiteral("SELECT Societa FROM Societa")), QStringList{"NUOTO  CLUB"});
}

// The relay teams of the table written by "Export Iscrizioni" and read into an empty meet come back
// one entry each with their swimmers (the two teams without a number of one club stay two), and
// the same file read again updates every team and adds none.
TEST(EntriesRoundTrip, EveryRelayTeamComesBackOnceWithItsSwimmers)
{
    TempStartup ts;
    Connection source(QStringLiteral("roundtrip-relays"));
    ASSERT_TRUE(source.openFile(ts.makeMeet(QStringLiteral("SRC"))));
    ASSERT_NO_FATAL_FAILURE(RelayTeams::addClubsAndAthletes(source));
    ASSERT_NO_FATAL_FAILURE(RelayTeams::addTeams(source, false));
    // Each team is its key columns joined with "|" and its entry time. Both meets order by the
    // same columns, so the lists compare line by line.
    const QString sql = QStringLiteral("SELECT ") + RelayTeams::teamColumns() +
                        QStringLiteral(" || '|' || TempoIscrizione FROM Iscrizioni ORDER BY ") +
                        RelayTeams::teamColumns();
    const QStringList teams = rows(source, sql);
    // One stored entry per team in the helper's table.
    ASSERT_EQ(teams.size(), RelayTeams::table().size());

    const QString file = ts.file(QStringLiteral("Iscrizioni_SRC.csv"));
    NoProgress progress;
    const EntriesFileWriter::Outcome written = EntriesFileWriter::write(source, file, progress);
    ASSERT_TRUE(written.ok) << written.error.toStdString();
    EXPECT_EQ(written.converted, teams.size());

    ts.connectMeet(ts.makeMeet(QStringLiteral("DST")));
    Connection& target = deOrvex::Manifestazione();
    // The second pass reads the same file into the now-filled meet; save gets true only on the
    // first pass.
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "read again" : "read into an empty meet");
        const EntriesFileReader::Outcome read = EntriesFileReader::read(target, file, {});
        ASSERT_TRUE(read.completed) << read.message.toStdString();
        const EntriesSaver::Outcome saved = EntriesSaver::save(target, !again);
        ASSERT_TRUE(saved.ok) << saved.error.toStdString();
        QStringList outcomes;
        for (const QString& l : saved.logLines)
            outcomes << l.section(u' ', -1);
        // The first pass must insert every team and the second must update every team.
        EXPECT_EQ(outcomes, QStringList(teams.size(), again ? "aggiornata" : "inserita"));
        // The rows stay the same after the second pass, so no team was added twice.
        EXPECT_EQ(rows(target, sql), teams);
    }
}


// A surname of 30 letters with "ß", stored as typed: the export writes it in capitals letter by
// letter ("ß" stays), so its field keeps its 30 characters and the program's own import reads it
// back whole, not cut to the field's 30 characters of a name grown by "SS".
TEST(EntriesRoundTrip, ASurnameWithSharpSKeepsItsThirtyLettersThroughExportAndImport)
{
    TempStartup ts;
    Connection source(QStringLiteral("roundtrip-sharp-s"));
    ASSERT_TRUE(source.openFile(ts.makeMeet(QStringLiteral("SRC"))));
    // Three ß in 30 characters: a full upper-casing turns each into SS and would make 33, so the
    // capitals are spelt out with ß kept.
    const QString typed = QStringLiteral("Weißmüller-Großkopf di Straßer");
    const QString capitals = QStringLiteral("WEIßMÜLLER-GROßKOPF DI STRAßER");
    ASSERT_EQ(typed.size(), 30);
    {
        Transaction tx(source);
        source.execute(QStringLiteral("INSERT INTO Societa (CodSoc, Societa, Regione) VALUES ('001200', "
                                      "'SC GROßE WELLE', '')"));
        source.execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, Anno, DataNascita, CodSoc, "
                                      "Categoria, CategoriaKtl) VALUES ('0004001',?,'Jürgen','M',2010,'20100101',"
                                      "'001200','RAGAZZI','RAGAZZI')"),
                       {typed});
        source.execute(QStringLiteral("INSERT INTO Iscrizioni (FlagStaffetta, CodAtl, CodSoc, Gara, SessoGara, "
                                      "CategoriaGara, TempoIscrizione, DataGara, OraGara, CodParte) VALUES "
                                      "('A','0004001','001200','SL50','M','Assoluti','00.40.00','15/03/2026','09.30',"
                                      "'P1')"));
        ASSERT_TRUE(tx.commit());
    }

    const QString file = ts.file(QStringLiteral("Iscrizioni_SRC.csv"));
    NoProgress progress;
    const EntriesFileWriter::Outcome written = EntriesFileWriter::write(source, file, progress);
    ASSERT_TRUE(written.ok) << written.error.toStdString();
    ASSERT_EQ(written.converted, 1);

    // The file as written: the surname's field holds the 30 letters in capitals.
    const AnsiText::ReadResult lines = AnsiText::readLines(file);
    ASSERT_TRUE(lines.ok) << lines.error.toStdString();
    ASSERT_GE(lines.lines.size(), 2);
    const QStringList fields = lines.lines[1].split(u';');
    ASSERT_GE(fields.size(), int(EntriesFileLayout::CognomeAtleta));
    EXPECT_EQ(fields[EntriesFileLayout::CognomeAtleta - 1], capitals);

    ts.connectMeet(ts.makeMeet(QStringLiteral("DST")));
    Connection& target = deOrvex::Manifestazione();
    const EntriesFileReader::Outcome read = EntriesFileReader::read(target, file, {});
    ASSERT_TRUE(read.completed) << read.message.toStdString();
    EXPECT_EQ(read.rows, 1);
    const EntriesSaver::Outcome saved = EntriesSaver::save(target, true);
    ASSERT_TRUE(saved.ok) << saved.error.toStdString();
    // length() of 30 shows the import stored every letter and cut none.
    EXPECT_EQ(rows(target, QStringLiteral("SELECT Cognome, length(Cognome) FROM Atleti")),
              QStringList{capitals + QStringLiteral("|30")});
    // The club's ß is stored back unchanged as well.
    EXPECT_EQ(rows(target, QStringLiteral("SELECT Societa FROM Societa")), QStringList{"SC GROßE WELLE"});
}
