#include "EntriesFiles.h"

#include "entryfiles/EntriesFileReader.h"
#include "entryfiles/EntriesSaver.h"
#include "entryfiles/WorkTable.h"
#include "platform/AnsiText.h"
#include "platform/Database.h"
#include "platform/Document.h"
#include "resultprint/ResultLists.h"
#include "registry/RegistryImport.h"
#include "shell/ResultRule.h"
#include "shell/deOrvex.h"
#include "standings/ClubStandings.h"
#include "support/TempStartup.h"

#include <gtest/gtest.h>

using EntriesFiles::individual;
using EntriesFiles::line;
using EntriesFiles::relay;
using EntriesFiles::with;

namespace {

class Saver : public ::testing::Test
{
protected:
    void SetUp() override { startup.connectMeet(startup.makeMeet()); }
    Connection& db() { return deOrvex::Manifestazione(); }

    // Reads the lines through the reader, as "Carica" does; the read must complete.
    void load(const QStringList& lines)
    {
        const QString path = EntriesFiles::write(startup.file(QStringLiteral("iscrizioni.csv")), lines);
        const auto o = EntriesFileReader::read(db(), path, {});
        ASSERT_TRUE(o.completed) << o.message.toStdString();
    }
    int count(const char* sql) { return db().scalar(QString::fromUtf8(sql)).toInt(); }
    QString text(const QString& sql, const QVariantList& params = {}) { return db().scalar(sql, params).toString(); }
    qint64 addEntry(const QString& columns, const QVariantList& values)
    {
        QString marks;
        for (int i = 0; i < values.size(); ++i)
            marks += i ? QStringLiteral(",?") : QStringLiteral("?");
        EXPECT_EQ(db().execute(QStringLiteral("INSERT INTO Iscrizioni (") + columns + QStringLiteral(") VALUES (") +
                                   marks + u')',
                               values),
                  1);
        return db().scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    }

    // The result list of every event the meet's entries name, printed whole as the print window
    // does, read back: its non-empty paragraphs.
    QStringList printedResultList()
    {
        EXPECT_GE(db().execute(QStringLiteral(
                      "INSERT INTO Programma (ProgressivoGara, Gara, SessoGara, CategoriaGara, AnnoGara, LivelloGara, "
                      "TipoGara) SELECT row_number() OVER (ORDER BY Gara), Gara, SessoGara, CategoriaGara, AnnoGara, "
                      "LivelloGara, 'B ' FROM (SELECT DISTINCT Gara, SessoGara, CategoriaGara, AnnoGara, LivelloGara "
                      "FROM Iscrizioni)")),
                  1);
        Recordset programme(QString(), &db());
        EXPECT_TRUE(programme.open(QStringLiteral("SELECT * FROM Programma ORDER BY ProgressivoGara")));
        programme.moveFirst();
        Document doc;
        ResultPrintOptions options;
        options.stampaPunteggi = true;
        QString error;
        EXPECT_TRUE(ResultLists::stampaRisultatiGara(doc, db(), programme, true, false, options, nullptr, &error))
            << error.toStdString();
        db().execute(QStringLiteral("DELETE FROM Programma"));
        QStringList out;
        for (const DocumentParagraph& p : doc.paragraphs())
            if (!p.text().trimmed().isEmpty())
                out << p.text();
        return out;
    }

    TempStartup startup;
};

} // namespace

TEST_F(Saver, ThreeLinesBecomeOneClubFiveAthletesAndTwoEntries)
{
    load({line(individual()), line(with(individual(), {{15, ""}, {20, ""}})), line(relay())});

    // The work rows carry the converted values.
    bool ok = false;
    const QVector<WorkRow> rows = WorkTable::rows(db(), &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].codAtl, "0012345");
    EXPECT_EQ(rows[0].codSoc, "001234");
    EXPECT_EQ(rows[0].cognome, "ROSSI");
    EXPECT_EQ(rows[0].categoriaAtl, "RAGAZZI");
    EXPECT_EQ(rows[0].categoriaGara, "Ragazzi");
    EXPECT_EQ(*rows[0].tempoIscrizione, "01.34.56");
    EXPECT_EQ(*rows[1].tempoIscrizione, "99.99.99");
    EXPECT_EQ(rows[2].members[0].codAtl, "0055555");
    EXPECT_EQ(rows[2].members[3].codAtl, "0044444");

    const EntriesSaver::Outcome o = EntriesSaver::save(db(), true);
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_EQ(o.saved, 3);
    EXPECT_EQ(count("SELECT count(*) FROM Societa"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM Atleti"), 5);
    EXPECT_EQ(count("SELECT count(*) FROM Iscrizioni"), 2);
    ASSERT_EQ(o.logLines.size(), 3);
    EXPECT_TRUE(o.logLines[0].endsWith("   inserita"));
    EXPECT_TRUE(o.logLines[1].endsWith("   aggiornata"));
    EXPECT_TRUE(o.logLines[2].endsWith("   inserita"));
    EXPECT_EQ(EntriesSaver::countCaption(o.saved), "Inserite n.  3 iscrizioni");

    // The second line updated the first line's entry with its own values.
    EXPECT_EQ(text("SELECT TempoIscrizione || '|' || TempoIscrizioneForm || '|' || (numerocartellino IS NULL) "
                   "FROM Iscrizioni WHERE FlagStaffetta = 'A'"),
              "99.99.99| ----|1");
    EXPECT_EQ(text("SELECT Gara || '|' || CodGaraKTL || '|' || SessoGara || '|' || CategoriaGara || '|' || Categoria "
                   "|| '|' || DataGara || '|' || CodSoc || '|' || CodAtl FROM Iscrizioni WHERE FlagStaffetta = 'A'"),
              "SL100|01|M|Ragazzi|RAGAZZI|15/03/2026|001234|0012345");
    EXPECT_EQ(text("SELECT CodAtl || '|' || CodAtl1 || '|' || CodAtl2 || '|' || CodAtl3 || '|' || Staff1 || '|' || "
                   "Staff4 || '|' || ProgrStaf || '|' || TempoIscrizioneForm || '|' || Categoria FROM Iscrizioni "
                   "WHERE FlagStaffetta = 'S'"),
              "0055555|0022222|0033333|0044444|GIALLI Mario|NERI Gianni|1|04.00.00|");
    EXPECT_EQ(text("SELECT Societa || '|' || Regione FROM Societa"), "NUOTO CLUB|");
    EXPECT_EQ(text("SELECT Cognome || '|' || Nome || '|' || Sesso || '|' || Anno || '|' || CodSoc || '|' || "
                   "Categoria || '|' || CategoriaKtl || '|' || DataNascita || '|' || typeof(Anno) FROM Atleti WHERE "
                   "CodAtl = '0033333'"),
              "VERDI|Paolo|M|2012|001234|RAGAZZI|RAGAZZI|20120606|integer");
}

TEST_F(Saver, LogLineHasTheRowNumberTheNameAndTheOutcome)
{
    EXPECT_EQ(EntriesSaver::logLine(7, "ROSSI", "Mario", true),
              "     7 ROSSI Mario" + QString(19, u' ') + "  " + "   inserita");
    EXPECT_EQ(EntriesSaver::logLine(123456, QStringLiteral("DELL'ACQUA"), QStringLiteral("Maria Niccolò Anna Beatrice"),
                                    false),
              QStringLiteral("123456 DELL'ACQUA Maria Niccolò Anna ") + "  " + "   aggiornata");
    // A relay row has no athlete name of its own.
    EXPECT_EQ(EntriesSaver::logLine(3, "", "", true), "     3 " + QString(30, u' ') + "     inserita");
}

TEST_F(Saver, UpdatedEntryKeepsItsSeedingAndItsResult)
{
    const qint64 id = addEntry(
        "CodAtl, Gara, FlagStaffetta, LivelloGara, CategoriaGara, Batteria, Corsia, BatteriaForm, Progr, Note, "
        "Piazzamento, Punteggio, Passaggio1, TempoConseguito, temposqual, OraGara, TempoIscrizione, DataGara",
        {"0012345", "SL100", "A", "Finali", "Assoluti", 2, 3, " 2", 4, "Squal.", 1, 9.0, "00.30.00", "01.01.00",
         "01.02.00", "10.30", "02.00.00", "01/01/2026"});
    load({line(with(individual(), {{24, "J"}}))});
    const auto o = EntriesSaver::save(db(), false);
    ASSERT_TRUE(o.ok);
    EXPECT_TRUE(o.logLines[0].endsWith("   aggiornata, risultato mantenuto"));
    EXPECT_EQ(count("SELECT count(*) FROM Iscrizioni"), 1);
    EXPECT_EQ(
        text("SELECT Batteria || '|' || Corsia || '|' || BatteriaForm || '|' || Progr || '|' || Note || '|' || "
             "Piazzamento || '|' || Punteggio || '|' || Passaggio1 || '|' || OraGara FROM Iscrizioni WHERE ID = ?",
             {id}),
        "2|3| 2|4|Squal.|1|9.0|00.30.00|10.30");
    EXPECT_EQ(
        text("SELECT TempoConseguito || '|' || temposqual || '|' || LivelloGara || '|' || CategoriaGara || '|' || "
             "TempoIscrizione || '|' || DataGara || '|' || numerocartellino FROM Iscrizioni WHERE ID = ?",
             {id}),
        "01.01.00|01.02.00||Juniores|01.34.56|15/03/2026|778899");
}

// A club's file read again after a session is swum: every entry it names takes the file's entry
// data; a swum one keeps its result (a time or a status, with its disqualification time, printed
// copy, placing, points and splits) and the log names it; a team holding a result keeps the four
// who swam it whatever the line names; an entry not yet swum takes the new entry time; a late
// entry is added. The result list printed afterwards and the club standings show every swum
// result as it was.
TEST_F(Saver, FileReadAgainKeepsEverySwumResultAndNamesIt)
{
    const auto rossi = with(individual(), {{7, "1001"}});
    const auto bianchi = with(individual(), {{7, "1002"}, {8, "BIANCHI"}});
    const auto verdi = with(individual(), {{7, "1003"}, {8, "VERDI"}});
    load({line(rossi), line(bianchi), line(verdi), line(relay())});
    ASSERT_TRUE(EntriesSaver::save(db(), false).ok);
    // Day 1 swum: ROSSI timed, placed and scored; BIANCHI disqualified beside his time; the team timed.
    db().execute(QStringLiteral("UPDATE Iscrizioni SET TempoConseguito = '00.30.12', TempoConseguitoForm = "
                                "'00.30.12', Piazzamento = 1, Punteggio = 9, Passaggio1 = '00.15.01' WHERE CodAtl = "
                                "'0001001'"));
    db().execute(QStringLiteral("UPDATE Iscrizioni SET Note = 'Squal. V', temposqual = '00.31.40', TempoConseguito "
                                "= '' WHERE CodAtl = '0001002'"));
    db().execute(QStringLiteral("UPDATE Iscrizioni SET TempoConseguito = '04.01.00', TempoConseguitoForm = "
                                "'04.01.00', Piazzamento = 2, Punteggio = 7 WHERE FlagStaffetta = 'S'"));

    // The file again, new entry times, the team's line naming other swimmers, one late entry.
    const QMap<int, QString> later{{15, "012000"}};
    load({line(with(rossi, later)), line(with(bianchi, later)), line(with(verdi, later)),
          line(with(relay(), {{15, "035000"}, {35, "66666"}, {36, "ALTRI"}, {41, "77777"}, {42, "ANCORA"}})),
          line(with(verdi, {{4, "02"}}))});
    const auto o = EntriesSaver::save(db(), false);
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_EQ(o.saved, 5);
    QStringList outcomes;
    for (const QString& l : o.logLines)
        outcomes << l.mid(42);
    EXPECT_EQ(outcomes, (QStringList{"aggiornata, risultato mantenuto", "aggiornata, risultato mantenuto",
                                     "aggiornata", "aggiornata, risultato mantenuto", "inserita"}));
    EXPECT_EQ(count("SELECT count(*) FROM Iscrizioni"), 5);

    const QString row = QStringLiteral(
        "SELECT TempoIscrizione || '|' || coalesce(TempoConseguito, '-') || '|' || coalesce(TempoConseguitoForm, "
        "'-') || '|' || coalesce(temposqual, '-') || '|' || coalesce(Note, '-') || '|' || coalesce(Piazzamento, '-') "
        "|| '|' || coalesce(Punteggio, '-') || '|' || coalesce(Passaggio1, '-') FROM Iscrizioni WHERE ");
    EXPECT_EQ(text(row + "CodAtl = '0001001' AND Gara = 'SL100'"), "01.20.00|00.30.12|00.30.12||-|1|9.0|00.15.01");
    EXPECT_EQ(text(row + "CodAtl = '0001002'"), "01.20.00||-|00.31.40|Squal. V|-|-|-");
    EXPECT_EQ(text(row + "CodAtl = '0001003' AND Gara = 'SL100'"), "01.20.00||-||-|-|-|-");
    EXPECT_EQ(text(row + "CodAtl = '0001003' AND Gara = 'SL200'"), "01.34.56||-||-|-|-|-");
    EXPECT_EQ(text(row + "FlagStaffetta = 'S'"), "03.50.00|04.01.00|04.01.00||-|2|7.0|-");
    EXPECT_EQ(text("SELECT CodAtl || '|' || CodAtl1 || '|' || Staff1 || '|' || Staff2 FROM Iscrizioni WHERE "
                   "FlagStaffetta = 'S'"),
              "0055555|0022222|GIALLI Mario|BIANCHI Luca");
    // Results read by the rule every list and standing reads them by.
    EXPECT_EQ(count(("SELECT count(*) FROM Iscrizioni WHERE " +
                     ResultRule::sqlIsTimed(QStringLiteral("TempoConseguito"), QStringLiteral("Note")))
                        .toUtf8()
                        .constData()),
              2);

    // The result list prints every swum result as stored, beside its placing and points.
    // The entries not yet swum are not listed.
    QStringList printed;
    for (const QString& p : printedResultList())
        printed << p.simplified();
    EXPECT_EQ(printed, (QStringList{"100 m Stile libero Maschi Ragazzi", "50m 100m",
                                    "1. ROSSI Mario 2012 NUOTO CLUB 15.01 (15.11) 30.12 9",
                                    "BIANCHI Mario 2012 NUOTO CLUB Squal. V", "(00.31.40)",
                                    "200 m Stile libero Maschi Ragazzi",
                                    "Staffetta 4 x 100 m Stile libero Maschi Ragazzi", "50m 100m",
                                    "1. NUOTO CLUB 2012 GIALLI Mario 4.01.00 7", "2012 BIANCHI Luca",
                                    "2012 VERDI Paolo", "2012 NERI Gianni"}));
    // The club standings count ROSSI's 9 and the team's 7 points, each beside the result it was
    // given for: no points stand beside an entry without a result.
    QString error;
    const auto totals = ClubStandings::totaliPerCodice(db(), ClubStandings::Filtri{}, &error);
    ASSERT_TRUE(totals) << error.toStdString();
    ASSERT_EQ(totals->size(), 1);
    EXPECT_EQ(totals->at(0).codice, "001234");
    EXPECT_EQ(totals->at(0).totale, 16.0);
    EXPECT_EQ(count(("SELECT count(*) FROM Iscrizioni WHERE Punteggio > 0 AND NOT (" +
                     ResultRule::sqlHasResult(QStringLiteral("TempoConseguito"), QStringLiteral("Note")) + ")")
                        .toUtf8()
                        .constData()),
              0);
}

// An entry without a result is written as before: a leftover disqualification time or a
// "99.99.99" goes with the new entry data, a team takes the swimmers its line names.
TEST_F(Saver, EntryWithoutAResultTakesTheLineWhole)
{
    const qint64 entry = addEntry("CodAtl, Gara, FlagStaffetta, TempoConseguito, temposqual, Note",
                                  {"0012345", "SL100", "A", "99.99.99", "00.59.00", "- 1 -"});
    const qint64 team = addEntry("CodSoc, Gara, SessoGara, CategoriaGara, ProgrStaf, FlagStaffetta, CodAtl, "
                                 "TempoConseguito",
                                 {"001234", "SL4X100", "M", "Ragazzi", "1", "S", "0099999", ""});
    load({line(individual()), line(relay())});
    const auto o = EntriesSaver::save(db(), false);
    ASSERT_TRUE(o.ok);
    EXPECT_TRUE(o.logLines[0].endsWith("   aggiornata"));
    EXPECT_TRUE(o.logLines[1].endsWith("   aggiornata"));
    EXPECT_EQ(text("SELECT TempoConseguito || '|' || temposqual || '|' || Note FROM Iscrizioni WHERE ID = ?", {entry}),
              "||- 1 -");
    EXPECT_EQ(text("SELECT CodAtl FROM Iscrizioni WHERE ID = ?", {team}), "0055555");
}

// Two clubs' files merged in every order and twice, then one sent again after a session is swum:
// every entry once, as typed, and every swum result as stored.
TEST_F(Saver, MergedFilesInAnyOrderGiveEveryEntryOnceAndKeepTheResults)
{
    const QStringList first{line(individual()), line(with(individual(), {{4, "02"}, {15, "030000"}})),
                            line(relay())};
    const QStringList second{
        line(with(individual(), {{7, "2001"}, {8, "NERI"}, {11, "5678"}, {12, "ALTRO CLUB"}})),
        line(with(relay(), {{11, "5678"}, {12, "ALTRO CLUB"}, {35, "2001"}, {41, "2002"}, {47, "2003"}, {53, "2004"}}))};
    const QString entries = QStringLiteral(
        "SELECT group_concat(x, ' ') FROM (SELECT CodAtl || '/' || coalesce(CodAtl1, '') || '/' || Gara || '/' || "
        "CodSoc || '/' || TempoIscrizione || '/' || coalesce(TempoConseguito, '') || '/' || "
        "coalesce(TempoConseguitoForm, '') || '/' || coalesce(temposqual, '') || '/' || coalesce(Note, '') || '/' || "
        "coalesce(Piazzamento, '') || '/' || coalesce(Punteggio, '') || '/' || coalesce(Passaggio1, '') AS x "
        "FROM Iscrizioni ORDER BY 1)");
    QStringList seen;
    for (const auto& order : {QList<QStringList>{first, second, first, second},
                              QList<QStringList>{second, first, second, first},
                              QList<QStringList>{first, first, second, second}}) {
        db().execute(QStringLiteral("DELETE FROM Iscrizioni"));
        for (const QStringList& file : order) {
            load(file);
            ASSERT_TRUE(EntriesSaver::save(db(), false).ok);
        }
        EXPECT_EQ(count("SELECT count(*) FROM Iscrizioni"), 5);
        seen << text(entries);
        // A session swum (times, a disqualification, the relays), then the first club's file again.
        db().execute(QStringLiteral("UPDATE Iscrizioni SET TempoConseguito = '00.59.00', TempoConseguitoForm = "
                                    "'59.00', Piazzamento = 1, Punteggio = 9, Passaggio1 = '00.28.00' WHERE Gara = "
                                    "'SL100' AND CodAtl = '0012345'"));
        db().execute(QStringLiteral("UPDATE Iscrizioni SET Note = 'Squal. V', temposqual = '01.01.00' WHERE Gara = "
                                    "'SL100' AND CodAtl <> '0012345'"));
        db().execute(QStringLiteral("UPDATE Iscrizioni SET TempoConseguito = '04.10.00', Piazzamento = 2, Punteggio "
                                    "= 7 WHERE FlagStaffetta = 'S'"));
        const QString swum = text(entries);
        load(first);
        ASSERT_TRUE(EntriesSaver::save(db(), false).ok);
        EXPECT_EQ(text(entries), swum);
        EXPECT_EQ(count("SELECT count(*) FROM Atleti"), 9);
    }
    // Each entry once, with the entry time its file typed, whatever the order.
    for (const QString& merged : seen)
        EXPECT_EQ(merged, "0002001//SL100/005678/01.34.56/////// 0002001/0002002/SL4X100/005678/04.00.00/////// "
                          "0012345//SL100/001234/01.34.56/////// 0012345//SL200/001234/03.00.00/////// "
                          "0055555/0022222/SL4X100/001234/04.00.00///////");
}

// The file writes a code of seven digits where the registry import stores six (and the athlete
// window seven): the save finds the athlete the meet holds under the same number, updates him and
// enters him under his code, for codes of four to seven digits.
TEST_F(Saver, FileCodeFindsTheAthleteHeldWithOtherZeros)
{
    struct Case
    {
        const char* held;
        const char* inFile;
    };
    for (const Case c : {Case{"001234", "1234"}, Case{"012345", "12345"}, Case{"123456", "123456"},
                         Case{"1234567", "1234567"}, Case{"0012345", "12345"}}) {
        SCOPED_TRACE(c.held);
        db().execute(QStringLiteral("DELETE FROM Iscrizioni"));
        db().execute(QStringLiteral("DELETE FROM Atleti"));
        db().execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome) VALUES (?, 'ROSSO')"), {c.held});
        addEntry("CodAtl, Gara, FlagStaffetta", {c.held, "SL100", "A"});
        load({line(with(individual(), {{7, c.inFile}})),
              line(with(relay(), {{35, c.inFile}, {36, "ROSSI"}, {37, "Mario"}}))});
        const auto o = EntriesSaver::save(db(), false);
        ASSERT_TRUE(o.ok) << o.error.toStdString();
        EXPECT_TRUE(o.logLines[0].endsWith("   aggiornata"));
        EXPECT_EQ(count("SELECT count(*) FROM Atleti WHERE Cognome = 'ROSSI'"), 1);
        EXPECT_EQ(count("SELECT count(*) FROM Atleti WHERE Cognome = 'ROSSO'"), 0);
        EXPECT_EQ(count("SELECT count(*) FROM Iscrizioni"), 2);
        EXPECT_EQ(text("SELECT group_concat(CodAtl, ' ') FROM Iscrizioni"),
                  QString::fromUtf8(c.held) + u' ' + QString::fromUtf8(c.held));
        EXPECT_EQ(text("SELECT CodAtl FROM Atleti WHERE Cognome = 'ROSSI'"), QString::fromUtf8(c.held));
    }
}

// A registry issue, an entries file naming the swimmers, the next issue; and the entries file
// first, then two issues: for codes of four to seven digits, one athlete row per swimmer
// throughout, under the form the first reader stored, and every entry keeps its athlete.
TEST_F(Saver, RegistryAndFileInEitherOrderGiveOneAthletePerSwimmer)
{
    const QStringList codes{"1234", "12345", "123456", "1234567"};
    QStringList registry{QStringLiteral("CODICE;COGNOME;NOME;SESSO;ANNO;;;CAT;SOC;NOMESOC;;;SOC2;NOMESOC2;;;")};
    QStringList file;
    for (const QString& code : codes) {
        registry << code + QStringLiteral(";ROSSI;mario;M;2012;;;R;1234;NUOTO CLUB;;;;;;;");
        file << line(with(individual(), {{7, code}}));
    }
    const QString path = startup.file(QStringLiteral("anagrafe.lsq"));
    ASSERT_TRUE(AnsiText::writeLines(path, registry));
    const struct
    {
        const char* order;
        int fileBefore; // the registry issue the file is read before
        const char* held;
    } cases[] = {{"registry, file, registry", 1, "001234 012345 123456 1234567"},
                 {"file, registry, registry", 0, "0001234 0012345 0123456 1234567"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        db().execute(QStringLiteral("DELETE FROM Iscrizioni"));
        db().execute(QStringLiteral("DELETE FROM Atleti"));
        for (int issue = 0; issue < 2; ++issue) {
            if (issue == c.fileBefore) {
                load(file);
                const auto o = EntriesSaver::save(db(), false);
                ASSERT_TRUE(o.ok) << o.error.toStdString();
                EXPECT_EQ(o.saved, 4);
                EXPECT_EQ(count("SELECT count(*) FROM Atleti"), 4);
            }
            const auto imported = RegistryImport(db()).run(path, nullptr);
            ASSERT_TRUE(imported.changed()) << imported.message.toStdString();
            EXPECT_EQ(imported.message, QStringLiteral("Operazione completata 4"));
            EXPECT_EQ(count("SELECT count(*) FROM Atleti"), 4);
        }
        EXPECT_EQ(text("SELECT group_concat(CodAtl, ' ') FROM (SELECT CodAtl FROM Atleti ORDER BY CodAtl)"),
                  QString::fromLatin1(c.held));
        EXPECT_EQ(count("SELECT count(*) FROM Iscrizioni WHERE CodAtl NOT IN (SELECT CodAtl FROM Atleti)"), 0);
        EXPECT_EQ(count("SELECT count(*) FROM Iscrizioni"), 4);
    }
}

// A number the meet holds in two forms, neither the file's, is never guessed: the row is not
// saved and the log lists it with why among the rows not saved; the other rows are saved.
TEST_F(Saver, CodeHeldInTwoFormsIsNamedInTheLogNotGuessed)
{
    db().execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome) VALUES ('012345', 'ROSSO'), ('12345', 'ROSSO')"));
    load({line(individual()), line(with(individual(), {{7, "2001"}, {8, "NERI"}})),
          line(with(relay(), {{41, "12345"}}))});
    const auto o = EntriesSaver::save(db(), false);
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_EQ(o.saved, 1);
    ASSERT_EQ(o.logLines.size(), 1);
    EXPECT_TRUE(o.logLines[0].startsWith("     2 NERI Mario"));
    EXPECT_TRUE(o.logLines[0].endsWith("   inserita"));
    ASSERT_EQ(o.notSaved.size(), 2);
    EXPECT_EQ(o.notSaved[0], EntriesSaver::outcomeLine(1, "ROSSI", "Mario",
                                                       "non salvata: più atleti hanno il codice 0012345 con altri "
                                                       "zeri davanti"));
    EXPECT_TRUE(o.notSaved[1].startsWith("     3 "));
    EXPECT_TRUE(o.notSaved[1].endsWith("non salvata: più atleti hanno il codice 0012345 con altri zeri davanti"));
    EXPECT_EQ(count("SELECT count(*) FROM Atleti WHERE CodAtl LIKE '%12345'"), 2);
    EXPECT_EQ(text("SELECT group_concat(CodAtl) FROM Iscrizioni"), "0002001");
}

TEST_F(Saver, EventKeyMatchesWhateverTheLetterCase)
{
    const qint64 individualId = addEntry("CodAtl, Gara, FlagStaffetta", {"0012345", "sl100", "A"});
    const qint64 relayId = addEntry("CodSoc, Gara, SessoGara, CategoriaGara, ProgrStaf, FlagStaffetta",
                                    {"001234", "Sl4x100", "m", "RAGAZZI", "1", "S"});
    load({line(individual()), line(relay())});
    const auto o = EntriesSaver::save(db(), false);
    ASSERT_TRUE(o.ok);
    EXPECT_TRUE(o.logLines[0].endsWith("aggiornata"));
    EXPECT_TRUE(o.logLines[1].endsWith("aggiornata"));
    EXPECT_EQ(count("SELECT count(*) FROM Iscrizioni"), 2);
    EXPECT_EQ(text("SELECT Gara FROM Iscrizioni WHERE ID = ?", {individualId}), "SL100");
    EXPECT_EQ(text("SELECT Gara || SessoGara || CategoriaGara FROM Iscrizioni WHERE ID = ?", {relayId}),
              "SL4X100MRagazzi");
}

TEST_F(Saver, LowestIdIsUpdatedWhenSeveralEntriesMatch)
{
    const qint64 first = addEntry("CodAtl, Gara, FlagStaffetta, TempoIscrizione", {"0012345", "SL100", "A", "x"});
    const qint64 second = addEntry("CodAtl, Gara, FlagStaffetta, TempoIscrizione", {"0012345", "SL100", "A", "y"});
    load({line(individual())});
    ASSERT_TRUE(EntriesSaver::save(db(), false).ok);
    EXPECT_EQ(text("SELECT TempoIscrizione FROM Iscrizioni WHERE ID = ?", {first}), "01.34.56");
    EXPECT_EQ(text("SELECT TempoIscrizione FROM Iscrizioni WHERE ID = ?", {second}), "y");
}

TEST_F(Saver, RelayTeamNumberDecidesTheMatchOnlyWhenGiven)
{
    struct Case
    {
        const char* fileTeam;
        const char* storedTeam;
        bool updated;
        const char* teamAfter; // of the stored entry
    };
    for (const Case c : {Case{"", "2", true, ""}, Case{"1", "2", false, "2"}, Case{"2", "2", true, "2"}}) {
        db().execute(QStringLiteral("DELETE FROM Iscrizioni"));
        const qint64 id = addEntry("CodSoc, Gara, SessoGara, CategoriaGara, ProgrStaf, FlagStaffetta",
                                   {"001234", "SL4X100", "M", "Ragazzi", c.storedTeam, "S"});
        load({line(with(relay(), {{59, c.fileTeam}}))});
        const auto o = EntriesSaver::save(db(), false);
        ASSERT_TRUE(o.ok);
        EXPECT_EQ(o.logLines[0].endsWith("aggiornata"), c.updated) << c.fileTeam;
        EXPECT_EQ(count("SELECT count(*) FROM Iscrizioni"), c.updated ? 1 : 2) << c.fileTeam;
        EXPECT_EQ(text("SELECT ProgrStaf FROM Iscrizioni WHERE ID = ?", {id}), c.teamAfter) << c.fileTeam;
    }
}

// A line without a team number updates a team of the club only when it is surely that team: not
// one the same save wrote, not one of other swimmers. A team it adds beside a team the meet held
// with other swimmers is said as one, naming the team that stays. Each case: the teams the meet
// holds (number and first swimmer's code, "" for a team without swimmers), the lines without a
// number (their first swimmer's code), the log's outcomes of the second save and the teams
// afterwards.
TEST_F(Saver, TeamsWithoutANumberAreNeverMadeOneTeam)
{
    // Four swimmers of one team, told apart by their first code; "-" for a team without swimmers.
    const auto legs = [](const QString& first) -> QMap<int, QString> {
        if (first == "-") {
            QMap<int, QString> none;
            for (int f = 35; f <= 58; ++f)
                none.insert(f, QString());
            return none;
        }
        return {{35, first + "1"}, {41, first + "2"}, {47, first + "3"}, {53, first + "4"}, {59, ""}};
    };
    struct Case
    {
        const char* what;
        QStringList stored; // "number:first" of each team in the meet
        QStringList lines;  // first code of each line without a number
        QStringList outcomes;
        QStringList after; // "number:legs" of every team, by ID
    };
    const Case cases[] = {
        {"two teams of the program's own file into an empty meet",
         {},
         {"4001", "4005"},
         {"inserita", "inserita"},
         {":0040011|0040012|0040013|0040014", ":0040051|0040052|0040053|0040054"}},
        {"two teams without swimmers yet into an empty meet",
         {},
         {"-", "-"},
         {"inserita", "inserita"},
         {":|||", ":|||"}},
        {"the same two teams saved again",
         {":4001", ":4005"},
         {"4001", "4005"},
         {"aggiornata", "aggiornata"},
         {":0040011|0040012|0040013|0040014", ":0040051|0040052|0040053|0040054"}},
        {"a team of other swimmers stays",
         {":4009"},
         {"4001"},
         {"inserita, accanto alla staffetta 001234 SL4X100 M Ragazzi di 0040091, 0040092, 0040093, 0040094"},
         {":0040091|0040092|0040093|0040094", ":0040011|0040012|0040013|0040014"}},
        {"one swimmer changed: the team is added beside the one that stays",
         {":4001"},
         {"4001*"},
         {"inserita, accanto alla staffetta 001234 SL4X100 M Ragazzi di 0040011, 0040012, 0040013, 0040014"},
         {":0040011|0040012|0040013|0040014", ":0040011|0040012|0040093|0040014"}},
        {"every team of other swimmers is named, numbered or not",
         {"2:4009", ":4005"},
         {"4001"},
         {"inserita, accanto alla staffetta 001234 SL4X100 M Ragazzi n. 2 di 0040091, 0040092, 0040093, 0040094; "
          "di 0040051, 0040052, 0040053, 0040054"},
         {"2:0040091|0040092|0040093|0040094", ":0040051|0040052|0040053|0040054", ":0040011|0040012|0040013|0040014"}},
        {"the numbered team of the same swimmers is updated",
         {"1:4009", "2:4001"},
         {"4001"},
         {"aggiornata"},
         {"1:0040091|0040092|0040093|0040094", ":0040011|0040012|0040013|0040014"}},
        {"a team without swimmers yet is updated",
         {"2:-"},
         {"4001"},
         {"aggiornata"},
         {":0040011|0040012|0040013|0040014"}},
        {"a line without swimmers leaves a team of swimmers",
         {":4001"},
         {"-"},
         {"inserita, accanto alla staffetta 001234 SL4X100 M Ragazzi di 0040011, 0040012, 0040013, 0040014"},
         {":0040011|0040012|0040013|0040014", ":|||"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db().execute(QStringLiteral("DELETE FROM Iscrizioni"));
        for (const QString& t : c.stored) {
            const QString number = t.section(u':', 0, 0), first = t.section(u':', 1);
            const bool none = first == "-";
            addEntry("CodSoc, Gara, SessoGara, CategoriaGara, ProgrStaf, FlagStaffetta, CodAtl, CodAtl1, CodAtl2, "
                     "CodAtl3",
                     {"001234", "SL4X100", "M", "Ragazzi", number, "S", none ? "" : "00" + first + "1",
                      none ? "" : "00" + first + "2", none ? "" : "00" + first + "3", none ? "" : "00" + first + "4"});
        }
        QStringList lines;
        for (const QString& first : c.lines) {
            // A "*" after the code: that team with its third swimmer changed.
            const bool changed = first.endsWith(u'*');
            QMap<int, QString> fields = legs(changed ? first.chopped(1) : first);
            if (changed)
                fields[47] = "40093";
            lines << line(with(with(relay(), fields), {{59, ""}}));
        }
        load(lines);
        const auto o = EntriesSaver::save(db(), false);
        ASSERT_TRUE(o.ok) << o.error.toStdString();
        QStringList outcomes;
        for (const QString& l : o.logLines)
            outcomes << l.mid(39).trimmed();
        EXPECT_EQ(outcomes, c.outcomes);
        Recordset r(QString(), &db());
        ASSERT_TRUE(r.open(QStringLiteral("SELECT IFNULL(ProgrStaf, '') || ':' || IFNULL(CodAtl, '') || '|' || "
                                          "IFNULL(CodAtl1, '') || '|' || IFNULL(CodAtl2, '') || '|' || "
                                          "IFNULL(CodAtl3, '') FROM Iscrizioni ORDER BY ID")));
        QStringList after;
        for (int row = 0; row < r.recordCount(); ++row)
            after << r.valueAt(row, 0).toString();
        EXPECT_EQ(after, c.after);
    }
}

// A relay line that names no swimmer for a leg (a file made before the swimmers were known, or
// another meet's export) keeps that leg's swimmer of the team it updates, and the log says so; a
// line naming other swimmers gives the team those swimmers. The meet holds team 1 of club 001234
// in SL4X100 M Ragazzi with swimmers 0012301-0012304. Each case: the line's team number and
// swimmers ("" for a leg without one), whether the entries are replaced, the log's outcome and the
// teams afterwards ("number:legs", by ID).
TEST_F(Saver, ALegTheLineNamesNoSwimmerForKeepsItsSwimmer)
{
    struct Case
    {
        const char* what;
        QString number;
        QStringList legs;
        bool replace;
        QString outcome;
        QStringList after;
        QString names;
    };
    const QString stored = "0012301|0012302|0012303|0012304";
    const Case cases[] = {
        {"numbered, no swimmer",
         "1",
         {"", "", "", ""},
         false,
         "aggiornata, atleti mantenuti in frazione 1, 2, 3, 4",
         {"1:" + stored},
         "S|S|S|S"},
        {"numbered, no third swimmer",
         "1",
         {"12301", "12302", "", "12304"},
         false,
         "aggiornata, atleti mantenuti in frazione 3",
         {"1:" + stored},
         "L|L|S|L"},
        {"numbered, other swimmers",
         "1",
         {"55555", "22222", "33333", "44444"},
         false,
         "aggiornata",
         {"1:0055555|0022222|0033333|0044444"},
         "L|L|L|L"},
        {"numbered, the third swimmer moved to the first leg",
         "1",
         {"12303", "", "", ""},
         false,
         "aggiornata, atleti mantenuti in frazione 2, 4",
         {"1:0012303|0012302||0012304"},
         "L|S||S"},
        {"numbered, no swimmer, replacing the entries", "1", {"", "", "", ""}, true, "inserita", {"1:|||"}, "|||"},
        {"no number, no swimmer: a team added beside the one that stays",
         "",
         {"", "", "", ""},
         false,
         "inserita, accanto alla staffetta 001234 SL4X100 M Ragazzi n. 1 di 0012301, 0012302, 0012303, 0012304",
         {"1:" + stored, ":|||"},
         "S|S|S|S"},
        {"no number, the same swimmers",
         "",
         {"12301", "12302", "12303", "12304"},
         false,
         "aggiornata",
         {":" + stored},
         "L|L|L|L"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db().execute(QStringLiteral("DELETE FROM Iscrizioni"));
        addEntry("CodSoc, Gara, SessoGara, CategoriaGara, ProgrStaf, FlagStaffetta, CodAtl, CodAtl1, CodAtl2, CodAtl3, "
                 "Staff1, Staff2, Staff3, Staff4",
                 {"001234", "SL4X100", "M", "Ragazzi", "1", "S", "0012301", "0012302", "0012303", "0012304",
                  "STORED 0012301", "STORED 0012302", "STORED 0012303", "STORED 0012304"});
        QMap<int, QString> fields{{59, c.number}};
        for (int leg = 0; leg < 4; ++leg) {
            fields.insert(35 + 6 * leg, c.legs[leg]);
            if (c.legs[leg].isEmpty())
                for (int f = 36 + 6 * leg; f < 41 + 6 * leg; ++f)
                    fields.insert(f, QString());
        }
        load({line(with(relay(), fields))});
        const auto o = EntriesSaver::save(db(), c.replace);
        ASSERT_TRUE(o.ok) << o.error.toStdString();
        ASSERT_EQ(o.logLines.size(), 1);
        EXPECT_EQ(o.logLines[0].mid(39).trimmed(), c.outcome);
        Recordset r(QString(), &db());
        ASSERT_TRUE(r.open(QStringLiteral("SELECT IFNULL(ProgrStaf, '') || ':' || IFNULL(CodAtl, '') || '|' || "
                                          "IFNULL(CodAtl1, '') || '|' || IFNULL(CodAtl2, '') || '|' || "
                                          "IFNULL(CodAtl3, '') FROM Iscrizioni ORDER BY ID")));
        QStringList after;
        for (int row = 0; row < r.recordCount(); ++row)
            after << r.valueAt(row, 0).toString();
        EXPECT_EQ(after, c.after);
        // The printed names of the first team: "S" a stored swimmer's own, "L" the line's, "" none.
        Recordset names(QString(), &db());
        ASSERT_TRUE(names.open(QStringLiteral("SELECT CodAtl, Staff1, CodAtl1, Staff2, CodAtl2, Staff3, CodAtl3, "
                                              "Staff4 FROM Iscrizioni ORDER BY ID LIMIT 1")));
        QStringList shown;
        for (int leg = 0; leg < 4; ++leg) {
            const QString code = names.valueAt(0, 2 * leg).toString(), name = names.valueAt(0, 2 * leg + 1).toString();
            shown << (name.trimmed().isEmpty() ? "" : name == "STORED " + code ? "S" : "L");
        }
        EXPECT_EQ(shown.join(u'|'), c.names);
    }
}

TEST_F(Saver, EmptyValueMatchesOnlyTheEmptyText)
{
    // The file gives no event category; an entry without a category value is another entry.
    const qint64 noValue =
        addEntry("CodSoc, Gara, SessoGara, ProgrStaf, FlagStaffetta", {"001234", "SL4X100", "M", "1", "S"});
    load({line(with(relay(), {{24, ""}}))});
    auto o = EntriesSaver::save(db(), false);
    ASSERT_TRUE(o.ok);
    EXPECT_TRUE(o.logLines[0].endsWith("   inserita"));
    EXPECT_TRUE(
        db().scalar(QStringLiteral("SELECT CategoriaGara IS NULL FROM Iscrizioni WHERE ID = ?"), {noValue}).toBool());
    // Saved again, the row finds the entry it wrote, whose category is the empty text.
    o = EntriesSaver::save(db(), false);
    EXPECT_TRUE(o.logLines[0].endsWith("aggiornata"));
    EXPECT_EQ(count("SELECT count(*) FROM Iscrizioni"), 2);
}

TEST_F(Saver, RelayOfThreeSwimmersWritesNoFourthAthlete)
{
    load({line(with(relay(), {{53, ""}, {54, ""}, {55, ""}, {56, ""}, {57, ""}, {58, ""}}))});
    ASSERT_TRUE(EntriesSaver::save(db(), true).ok);
    EXPECT_EQ(count("SELECT count(*) FROM Atleti"), 3);
    EXPECT_EQ(text("SELECT CodAtl3 || '|' || Staff4 || '|' FROM Iscrizioni"), "| |");
}

TEST_F(Saver, EntryTimeAndItsDisplayCopy)
{
    struct Case
    {
        std::optional<QString> work;
        const char* time;
        const char* shown;
    };
    for (const Case& c :
         {Case{QStringLiteral("01.02.03"), "01.02.03", "01.02.03"},
          Case{QStringLiteral("99.99.99"), "99.99.99", " ----"}, Case{std::nullopt, "99.99.99", "  ----  "},
          Case{QStringLiteral(""), "99.99.99", "  ----  "}}) {
        WorkRow r = EntriesFileReader::convert(line(individual()), 1, {}).row;
        r.tempoIscrizione = c.work;
        const auto o = EntriesSaver::save(db(), {r}, true);
        ASSERT_TRUE(o.ok);
        EXPECT_EQ(text("SELECT TempoIscrizione || '|' || TempoIscrizioneForm FROM Iscrizioni"),
                  QString::fromUtf8(c.time) + u'|' + QString::fromUtf8(c.shown));
    }
}

TEST_F(Saver, ExistingClubStaysAndExistingAthleteTakesTheLine)
{
    db().execute(QStringLiteral("INSERT INTO Societa (CodSoc, Societa, Regione) VALUES ('001234', 'VECCHIO NOME', "
                                "'LAZ')"));
    db().execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, Anno, CodSoc, Categoria, "
                                "AnnoTesseramento) VALUES ('0012345', 'ROSSO', 'Marco', 'F', 1999, '009999', "
                                "'SENIORES', 2020)"));
    load({line(individual()), line(with(individual(), {{11, "7777"}, {12, "NUOVA"}, {7, "999"}})),
          line(with(individual(), {{11, "7777"}, {12, "ALTRO NOME"}, {7, "998"}}))});
    ASSERT_TRUE(EntriesSaver::save(db(), true).ok);
    EXPECT_EQ(text("SELECT Societa || Regione FROM Societa WHERE CodSoc = '001234'"), "VECCHIO NOMELAZ");
    EXPECT_EQ(text("SELECT Societa || '|' || Regione FROM Societa WHERE CodSoc = '007777'"), "NUOVA|");
    EXPECT_EQ(count("SELECT count(*) FROM Atleti WHERE CodAtl = '0012345'"), 1);
    EXPECT_EQ(text("SELECT Cognome || '|' || Nome || '|' || Sesso || '|' || Anno || '|' || CodSoc || '|' || "
                   "Categoria || '|' || CategoriaKtl || '|' || DataNascita || '|' || AnnoTesseramento FROM Atleti "
                   "WHERE CodAtl = '0012345'"),
              "ROSSI|Mario|M|2012|001234|RAGAZZI|RAGAZZI|20120304|2020");
}

TEST_F(Saver, ReplacingDeletesEveryEntryAddingKeepsThem)
{
    for (const bool replace : {true, false}) {
        db().execute(QStringLiteral("DELETE FROM Iscrizioni"));
        addEntry("CodAtl, Gara, FlagStaffetta", {"0099999", "DO50", "A"});
        addEntry("CodSoc, Gara, FlagStaffetta", {"000001", "MI4X100", "S"});
        load({line(individual())});
        ASSERT_TRUE(EntriesSaver::save(db(), replace).ok);
        EXPECT_EQ(count("SELECT count(*) FROM Iscrizioni"), replace ? 1 : 3);
    }
}

// A file of no row never reaches the saver: its read is refused, so "Salva" cannot replace the
// meet's entries with none.
TEST_F(Saver, HeaderOnlyFileIsRefusedBeforeItCouldReplaceTheEntries)
{
    addEntry("CodAtl, Gara, FlagStaffetta", {"0099999", "DO50", "A"});
    const QString path = EntriesFiles::write(startup.file(QStringLiteral("iscrizioni.csv")), {});
    const auto o = EntriesFileReader::read(db(), path, {});
    EXPECT_FALSE(o.completed);
    EXPECT_EQ(o.message,
              QStringLiteral("Caricamento interrotto.\r\n\r\nIl file ") + path + QStringLiteral(" non contiene righe"));
    EXPECT_EQ(count("SELECT count(*) FROM Iscrizioni"), 1);
    EXPECT_EQ(EntriesSaver::countCaption(0), "Inserite n.  0 iscrizioni");
}

TEST_F(Saver, FailureLeavesTheMeetAsItWas)
{
    addEntry("CodAtl, Gara, FlagStaffetta", {"0099999", "DO50", "A"});
    // The third line's entry cannot be written.
    db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Iscrizioni WHEN NEW.CodAtl = '0000003' "
                                "BEGIN SELECT RAISE(ABORT, 'scrittura rifiutata'); END"));
    load({line(with(individual(), {{7, "1"}})), line(with(individual(), {{7, "2"}, {11, "55"}})),
          line(with(individual(), {{7, "3"}}))});
    const auto o = EntriesSaver::save(db(), true);
    EXPECT_FALSE(o.ok);
    EXPECT_TRUE(o.error.contains("scrittura rifiutata")) << o.error.toStdString();
    EXPECT_EQ(o.saved, 0);
    EXPECT_TRUE(o.logLines.isEmpty());
    EXPECT_EQ(count("SELECT count(*) FROM Iscrizioni"), 1);
    EXPECT_EQ(text("SELECT CodAtl FROM Iscrizioni"), "0099999");
    EXPECT_EQ(count("SELECT count(*) FROM Atleti"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM Societa"), 0);
    // The connection works on: a later save goes through.
    db().execute(QStringLiteral("DROP TRIGGER refuse"));
    EXPECT_TRUE(EntriesSaver::save(db(), true).ok);
    EXPECT_EQ(count("SELECT count(*) FROM Iscrizioni"), 3);
}

// Two programs on one meets folder: A loads its entries and is asked its questions; B loads
// another file into the same work table meanwhile; A's save, checked at the write, stores nothing
// of either load and says so.
TEST_F(Saver, ASaveAfterAnotherProgramsLoadStoresNothingOfEither)
{
    load({line(individual())});
    const WorkTable::Stamp loaded = WorkTable::stamp(db());
    ASSERT_TRUE(loaded.valid());
    Connection other(QStringLiteral("otherProgram"));
    ASSERT_TRUE(other.openFile(db().dataSource()));
    const QString path = EntriesFiles::write(startup.file(QStringLiteral("beta.csv")),
                                             {line(with(individual(), {{15, ""}, {20, ""}})), line(relay())});
    ASSERT_TRUE(EntriesFileReader::read(other, path, {}).completed);
    for (bool replace : {true, false}) {
        const EntriesSaver::Outcome o = EntriesSaver::save(db(), replace, loaded);
        EXPECT_FALSE(o.ok);
        EXPECT_TRUE(o.stale);
        EXPECT_EQ(o.error, QStringLiteral("I dati caricati sono cambiati: ripetere il caricamento"));
        EXPECT_TRUE(o.logLines.isEmpty());
        EXPECT_EQ(count("SELECT count(*) FROM Iscrizioni"), 0);
        EXPECT_EQ(count("SELECT count(*) FROM Atleti"), 0);
    }
    // Checked against the table as it now stands, the save goes through.
    const EntriesSaver::Outcome o = EntriesSaver::save(db(), true, WorkTable::stamp(db()));
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_EQ(o.saved, 2);
}
