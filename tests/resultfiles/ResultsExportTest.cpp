/*
 * Tests the results export behind the "mnuCSV" menu action and the ResultsFileWriter conversions
 * it uses. The value tests call the static converters directly. The fixture tests fill the open
 * meet through ResultFilesFixture, run the action, read the written Latin-1 file with lines() and
 * compare the final message with report(). Several tests also read the file back with
 * ResultsFileReader, or check which dates and times the export stored in Iscrizioni, because the
 * export fills in missing ones as it writes.
 */
#include "ResultFilesFixture.h"

#include "platform/Database.h"
#include "platform/Progress.h"
#include "platform/ReadCheck.h"
#include "resultfiles/ResultsExport.h"
#include "resultfiles/ResultsFileLayout.h"
#include "resultfiles/ResultsFileReader.h"
#include "resultfiles/ResultsFileWriter.h"
#include "shell/Globals.h"
#include "shell/Startup.h"
#include "shell/deOrvex.h"
#include "shell/frmElaborazioneInCorso.h"
#include "shell/frmMain.h"

#include <QDir>
#include <QFile>
#include <QTimer>

namespace {

// Holds the 30 field names joined by 29 semicolons, and lines() requires that count on every line.
// The literal is UTF-8, so "società" must be turned into its Latin-1 byte before it can match the
// file.
const char* const kHeader =
    "Codice_gara;Categoria_gara_programma;Sesso_gara;Dall_Anno_nascita;All_Anno_nascita;Livello_gara;"
    "Codice_atleta;Cognome;Nome;Codice_società;Denominazione_società;Progressivo_società_staffetta;"
    "Progressivo_staffettista;Batteria;Corsia;Tempo_risultato;Cronometraggio;Status;Motivazione_squalifica;"
    "Tipo_risultato;Passaggio;Nome_Manifestazione;Data_Gara;Ora_gara;Vasca;Luogo_gara;Piazzamento;"
    "Fuori_classifica;Punteggio_ottenuto;Numero_Cartellino";

class ResultsExport : public ResultFilesFixture
{
protected:
    // Triggers the menu action the way a user would, so the disabling of the window and the
    // progress form around the export run as well.
    void run() { frmMain::instance().trigger(QStringLiteral("mnuCSV")); }
    // The export is expected to name its file after the meet code set in SetUp.
    QString target() const { return ts.meetsFolder() + QStringLiteral("Risultati_TEST.csv"); }
    // The data lines of the file, without the header; checks the byte form on the way.
    QStringList lines()
    {
        // Reads raw bytes, so line ends and the accented Latin-1 byte are checked exactly as
        // written.
        QFile f(target());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        // Splitting "H\r\nA\r\n" gives "H", "A" and an empty string, and that empty last item is
        // removed next. An empty file fails the line-end check and yields no lines.
        QStringList out = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
        out.removeLast(); // after the final line end
        for (const QString& l : out)
            EXPECT_EQ(l.count(u';'), 29) << l.toStdString();
        // Guards removeFirst on an empty file; in that case the header check does not run.
        if (!out.isEmpty()) {
            QByteArray header(kHeader);
            header.replace("società", "societ\xE0");
            EXPECT_EQ(out.first(), QString::fromLatin1(header));
            out.removeFirst();
        }
        return out;
    }
    QString report(int results, int splits, int notConverted) const
    {
        // The two spaces after "N." belong to the expected text. %1 is the full target path,
        // followed by the counts of converted result rows, split rows and rows left out.
        return QStringLiteral("Creato il file %1\nN.  %2 righe convertite\nN.  %3 passaggi inseriti\nN.  %4 righe "
                              "NON convertite")
            .arg(target())
            .arg(results)
            .arg(splits)
            .arg(notConverted);
    }
};

} // namespace

TEST(ResultsFileValues, ConvertToTheFileForms)
{
    // headerLine() is compared with the UTF-8 form; only the bytes in the file are Latin-1.
    EXPECT_EQ(ResultsFileLayout::headerLine(), QString::fromUtf8(kHeader));
    // numberForm drops leading zeros and keeps a sign found after them, so "0000-12" gives "-12".
    // Empty or non-numeric input gives "0", and "12A" keeps only its leading digits, "12".
    const std::pair<const char*, const char*> numbers[] = {{"0012345", "12345"},  {"0000-12", "-12"}, {"00000-1", "-1"},
                                                           {"0-12345", "-12345"}, {"", "0"},          {"ABC", "0"},
                                                           {"12A", "12"},         {"0000000", "0"}};
    for (const auto& [in, out] : numbers)
        EXPECT_EQ(ResultsFileWriter::numberForm(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
    // timeForm drops the dots and pads a one-digit first part, so "1.04.87" becomes "010487". The
    // no-time "99.99.99" passes through as "999999".
    const std::pair<const char*, const char*> times[] = {
        {"01.04.87", "010487"}, {"1.04.87", "010487"}, {"99.99.99", "999999"}, {"", ""}};
    for (const auto& [in, out] : times)
        EXPECT_EQ(ResultsFileWriter::timeForm(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
    // Empty gives "D" and "Eliminatorie" gives "B"; "Semi-Finali" and "Spareggio" both give "S";
    // "Finali" and "Fuori Gara" both give "F".
    const std::pair<const char*, const char*> levels[] = {{"", "D"},       {"Eliminatorie", "B"}, {"Semi-Finali", "S"},
                                                          {"Finali", "F"}, {"Spareggio", "S"},    {"Fuori Gara", "F"}};
    for (const auto& [in, out] : levels)
        EXPECT_EQ(ResultsFileWriter::levelLetter(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
    QString reason;
    // A real time makes the status "_" whatever the note says, and the reason comes back empty.
    EXPECT_EQ(ResultsFileWriter::status(QStringLiteral("01.00.00"), QStringLiteral("Squal. V"), &reason), "_");
    EXPECT_EQ(reason, "");
    EXPECT_EQ(ResultsFileWriter::status(QStringLiteral("99.99.99"), QStringLiteral("Squal. V"), &reason), "S");
    EXPECT_EQ(reason, "V");
    // The reason is the letter after "Squal. ". Lowercase "squal." still gives "S", but with no
    // reason.
    EXPECT_EQ(ResultsFileWriter::status(QStringLiteral("99.99.99"), QStringLiteral("squal."), &reason), "S");
    EXPECT_EQ(reason, "");
    EXPECT_EQ(ResultsFileWriter::status(QStringLiteral("99.99.99"), QStringLiteral("Non part."), &reason), "N");
}

TEST(ResultsFileValues, RelaySplitsGoToTheLegThatSwamThem)
{
    // Split k -> "metres/leg", "-" for no row.
    const std::pair<const char*, const char*> table[] = {
        {"4X25", "25/1 50/2 75/3 100/4 - - - - 450/3 500/3 550/3 600/3 650/4 700/4 750/4"},
        {"4X50", "50/1 100/2 150/3 200/4 - - - - 450/3 500/3 550/3 600/3 650/4 700/4 750/4"},
        {"4X10", "50/1 100/1 150/2 200/2 250/3 300/3 350/4 400/4 450/3 500/3 550/3 600/3 650/4 700/4 750/4"},
        {"4X20", "50/1 100/1 150/1 200/1 250/2 300/2 350/2 400/2 450/3 500/3 550/3 600/3 650/4 700/4 750/4"},
    };
    // In all four types, splits 9 to 15 give 50·k metres, with leg 3 up to k = 12 and leg 4 after.
    // Below k = 9 the types differ. 4X25 maps splits 1 to 4 to 25 m steps, one leg each, and 5 to
    // 8 to no row. 4X50 takes a new leg every 50 m split. 4X10 takes a new leg every two splits,
    // so k = 3 is 150 m for leg 2. 4X20 takes a new leg every four splits.
    for (const auto& [type, expected] : table) {
        QStringList got;
        for (int k = 1; k <= 15; ++k) {
            QString metres;
            int leg = 0;
            got << (ResultsFileWriter::relaySplit(QString::fromUtf8(type), k, &metres, &leg)
                        ? metres + u'/' + QString::number(leg)
                        : QStringLiteral("-"));
        }
        EXPECT_EQ(got.join(u' '), QString::fromUtf8(expected)) << type;
    }
    QString metres;
    int leg = 0;
    // Past split 15, or for a type outside the table, relaySplit reports no row.
    EXPECT_FALSE(ResultsFileWriter::relaySplit(QStringLiteral("4X10"), 16, &metres, &leg));
    EXPECT_FALSE(ResultsFileWriter::relaySplit(QStringLiteral("6X50"), 1, &metres, &leg));
}

TEST_F(ResultsExport, IndividualAndRelayWithSplitsAndFilledDate)
{
    addClub("000456", "AQUA SPORT");
    addAthlete("0054321", "BIANCHI", "Luca", "M");
    addAthlete("0011111", "ROSSI", "Marco", "M");
    addAthlete("0022222", "VERDI", "Paolo", "M");
    addAthlete("0033333", "NERI", "Gino", "M");
    // This entry has no date or time of its own, so its lines carry the meet date 20240420 with
    // 0900.
    addEntry({{"FlagStaffetta", "A"},
              {"CodAtl", "0054321"},
              {"CodSoc", "000456"},
              {"Gara", "DO100"},
              {"SessoGara", "M"},
              {"CategoriaGara", "Juniores"},
              {"TempoConseguito", "1.04.87"},
              {"Passaggio1", "00.31.02"},
              {"Passaggio2", "01.04.87"},
              {"numerocartellino", "00789"}});
    // The relay carries its own date and time, so its lines end with 20240421 and 1630.
    addEntry({{"FlagStaffetta", "S"},
              {"CodAtl", "0054321"},
              {"CodAtl1", "0011111"},
              {"CodAtl2", "0022222"},
              {"CodAtl3", "0033333"},
              {"CodSoc", "000456"},
              {"ProgrStaf", "1"},
              {"Gara", "MI4X100"},
              {"SessoGara", "M"},
              {"CategoriaGara", "Juniores"},
              {"AnnoGara", "2008"},
              {"TempoConseguito", "04.30.00"},
              {"Passaggio2", "01.05.00"},
              {"Passaggio4", "02.15.00"},
              {"Passaggio6", "03.25.00"},
              {"DataGara", "21/04/2024"},
              {"OraGara", "16:30"}});
    bool disabledDuringRun = false;
    // A zero-delay timer fires at the next event processing. The test expects that to happen
    // inside the export, while the main window is disabled.
    QTimer::singleShot(0, [&] { disabledDuringRun = !frmMain::instance().isEnabled(); });
    run();
    EXPECT_TRUE(disabledDuringRun);
    // After the run the main window must be enabled again and the progress form hidden.
    EXPECT_TRUE(frmMain::instance().isEnabled());
    EXPECT_FALSE(frmElaborazioneInCorso::instance().isVisible());
    // 789 is the card "00789" in number form.
    const QString tail = QStringLiteral(";COPPA ESTATE;20240420;0900;50;LIVORNO;;;;789");
    const QString relayTail = QStringLiteral(";COPPA ESTATE;20240421;1630;50;LIVORNO;;;;");
    // Each result comes as its R row, then one P row per split. The individual's Passaggio1 and 2
    // appear at 50 and 100 m; the relay's Passaggio2, 4 and 6 appear at 100, 200 and 300 m for
    // legs 1 to 3. With no Passaggio8, the relay's finish 043000 is written as leg 4's split at
    // 400. Codes lose their leading zeros (0054321 becomes 54321), and category Juniores becomes
    // J.
    EXPECT_EQ(lines(), (QStringList{
                           "21;J;M;_;_;D;54321;BIANCHI;Luca;000456;AQUA SPORT;;;;;010487;M;_;;R;" + tail,
                           "21;J;M;_;_;D;54321;BIANCHI;Luca;000456;AQUA SPORT;;;;;003102;M;_;;P;50" + tail,
                           "21;J;M;_;_;D;54321;BIANCHI;Luca;000456;AQUA SPORT;;;;;010487;M;_;;P;100" + tail,
                           "91;J;M;_;_;D;;;;000456;AQUA SPORT;1;;;;043000;M;_;;R;" + relayTail,
                           "91;J;M;_;_;D;54321;BIANCHI;Luca;000456;AQUA SPORT;1;1;;;010500;M;_;;P;100" + relayTail,
                           "91;J;M;_;_;D;11111;ROSSI;Marco;000456;AQUA SPORT;1;2;;;021500;M;_;;P;200" + relayTail,
                           "91;J;M;_;_;D;22222;VERDI;Paolo;000456;AQUA SPORT;1;3;;;032500;M;_;;P;300" + relayTail,
                           "91;J;M;_;_;D;33333;NERI;Gino;000456;AQUA SPORT;1;4;;;043000;M;_;;P;400" + relayTail,
                       }));
    // That makes 2 result rows and 6 split rows: two for the individual and four for the relay.
    EXPECT_EQ(lastMessage(), report(2, 6, 0));
    // The individual entry's missing date and time were stored as 20/04/2024 and 09.00; the relay
    // keeps its own.
    EXPECT_EQ(rows("SELECT DataGara, OraGara FROM Iscrizioni ORDER BY ID"),
              (QStringList{"20/04/2024|09.00", "21/04/2024|16:30"}));
}

// An entry without a date gets the one the seeding would give it from the meet date, and the
// program's own import reads the file back whole; a meet without a date gives none, so the row is
// named as the import will refuse it, never counted made nor stored with a broken date.
TEST_F(ResultsExport, AMissingDateIsTheSeedingsAndARowWithNoneIsNamed)
{
    // Each case gives a meet date, the expected DataGara field of every line, the stored date and
    // time, and the text the report must end with.
    const struct
    {
        const char* meetDate;
        const char* dateColumn;
        const char* stored;
        const char* said;
    } cases[] = {
        {"20/04/24", "20240420", "20/04/2024|09.00", ""},
        {"", "", "<null>|<null>",
         "\nN. 1 righe senza data della gara: l'importazione del file si fermerà alla prima di queste righe.\n"
         "Assegnare una data alla gara nel programma gare o alla manifestazione:\nriga 1: BIANCHI Luca - DO100 M "
         "Juniores"},
    };
    addAthlete("0054321", "BIANCHI", "Luca", "M");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meetDate);
        // Each case starts from an empty Iscrizioni, so a date filled in by the first case does
        // not carry over.
        deOrvex::Manifestazione().execute(QStringLiteral("DELETE FROM Iscrizioni"));
        addEntry({{"FlagStaffetta", "A"},
                  {"CodAtl", "0054321"},
                  {"Gara", "DO100"},
                  {"SessoGara", "M"},
                  {"CategoriaGara", "Juniores"},
                  {"TempoConseguito", "1.04.87"},
                  {"Passaggio1", "00.31.02"}});
        // dataManifestazione is the global meet date the export reads; the second case leaves the
        // meet without one.
        dataManifestazione = TextOrNumber(QString::fromUtf8(c.meetDate));
        // Drops earlier messages, so lastMessage() belongs to this run.
        dlg.clear();
        run();
        // A case counts as dated exactly when it expects a non-empty date column.
        const bool dated = *c.dateColumn != 0;
        // Without a date the result row is not counted as converted, yet its split row still is,
        // so the counts become 0 and 1.
        EXPECT_EQ(lastMessage(), report(dated ? 1 : 0, 1, 0) + QString::fromUtf8(c.said));
        const QStringList file = lines();
        // The result row and the Passaggio1 split row are both written, dated or not.
        ASSERT_EQ(file.size(), 2);
        for (const QString& l : file)
            EXPECT_EQ(l.split(u';').value(ResultsFileLayout::DataGara - 1), QString::fromUtf8(c.dateColumn));
        EXPECT_EQ(rows("SELECT DataGara, OraGara FROM Iscrizioni"), QStringList{QString::fromUtf8(c.stored)});

        NoProgress progress;
        // Reads the just-written file back with the program's own reader, showing no progress.
        const ResultsFileReader::Outcome back = ResultsFileReader::read(deOrvex::Manifestazione(), target(), progress);
        EXPECT_EQ(back.completed, dated) << back.message.toStdString();
        // Undated, the read ends incomplete with one row counted.
        EXPECT_EQ(back.rows, dated ? 2 : 1) << back.message.toStdString();
    }
}

TEST_F(ResultsExport, SelectsResultsAndDisqualificationsAndTheirTimes)
{
    // Relay entries get team number 2. Every entry carries a date and time, so no date filling is
    // involved.
    const auto add = [this](const char* flag, const char* code, const char* gara, const char* tempo, const char* note,
                            const QVariant& squal) {
        addEntry({{"FlagStaffetta", flag},
                  {"CodAtl", code},
                  {"CodSoc", "000456"},
                  {"ProgrStaf", QString(flag) == "S" ? "2" : ""},
                  {"Gara", gara},
                  {"SessoGara", "F"},
                  {"TempoConseguito", tempo},
                  {"Note", note},
                  {"temposqual", squal},
                  {"DataGara", "20/04/2024"},
                  {"OraGara", "10.00"}});
    };
    // Swimmers of the meet: a row whose athlete the meet lacks would stop the import and is left out.
    addAthlete("0000001", "ALFA", "Ada", "F");
    addAthlete("0000004", "DELTA", "Eva", "F");
    // Only athletes 0000001 and 0000004 exist in the meet; the individual entries for 0000002,
    // 0000003 and 0000006 name athletes it lacks.
    add("A", "0000001", "SL50", "99.99.99", "Squal. V", "00.31.00");
    add("A", "0000002", "SL50", "99.99.99", "Non part.", QVariant());
    add("A", "0000003", "SL50", "", "", QVariant());
    add("A", "0000004", "SL100", "99.99.99", "Squal. C", QVariant());
    add("S", "0000005", "SL4X50", "99.99.99", "SQUAL.", "");
    add("A", "0000006", "SL6X50", "02.00.00", "", QVariant());
    run();
    const QStringList got = lines();
    // Three lines are expected: SL100 and SL50 for the two known athletes, plus the relay. The
    // report counts one other row as not converted.
    ASSERT_EQ(got.size(), 3);
    // Takes 1-based field numbers: 1 is the event code, 12 the team, 16 the time, 18 the status
    // and 19 the reason.
    auto field = [&got](int line, int field) { return got[line].split(u';')[field - 1]; };
    // SL100 before SL50 in text order. 100: no time kept, "999999"; 50: the time swum before
    // the disqualification.
    EXPECT_EQ(field(0, 1) + field(0, 16) + field(0, 18) + field(0, 19), "01999999SC");
    // SL50's temposqual 00.31.00 is written as 003100, with reason V taken from "Squal. V".
    EXPECT_EQ(field(1, 1) + field(1, 16) + field(1, 18) + field(1, 19), "00003100SV");
    // The relay keeps no empty time: the field stays empty.
    EXPECT_EQ(field(2, 1) + u'|' + field(2, 16) + u'|' + field(2, 18) + field(2, 12), "80||S2");
    EXPECT_EQ(lastMessage(), report(3, 0, 1));
}

TEST_F(ResultsExport, RelayClosingRowNeedsEveryChangeOfSwimmer)
{
    addAthlete("0011111", "ROSSI", "Marco", "M");
    addAthlete("0022222", "VERDI", "Paolo", "M");
    addAthlete("0099999", "GIALLI", "Ugo", "M");
    addAthlete("0033333", "NERI", "Gino", "M");
    // Every team has the same four swimmers; only the event, the team number and the splits
    // differ.
    auto relay = [this](const char* gara, const char* team, const QMap<QString, QVariant>& splits) {
        QMap<QString, QVariant> v{{"FlagStaffetta", "S"},
                                  {"CodAtl", "0011111"},
                                  {"CodAtl1", "0022222"},
                                  {"CodAtl2", "0099999"},
                                  {"CodAtl3", "0033333"},
                                  {"CodSoc", "000456"},
                                  {"ProgrStaf", team},
                                  {"Gara", gara},
                                  {"SessoGara", "M"},
                                  {"TempoConseguito", "02.00.00"},
                                  {"DataGara", "20/04/2024"},
                                  {"OraGara", "10.00"}};
        v.insert(splits);
        addEntry(v);
    };
    // Team 1's second split is the no-time, team 2 lacks that split, and team 3 is a 4X25 with a
    // one-digit first part and a "0" fifth split.
    relay("SL4X50", "1", {{"Passaggio1", "00.30.00"}, {"Passaggio2", "99.99.99"}, {"Passaggio3", "01.30.00"}});
    relay("SL4X50", "2", {{"Passaggio1", "00.30.00"}, {"Passaggio3", "01.30.00"}});
    relay("SL4X25", "3",
          {{"Passaggio1", "0.15.00"}, {"Passaggio2", "00.30.00"}, {"Passaggio3", "00.45.00"}, {"Passaggio5", "0"}});
    run();
    QStringList got;
    for (const QString& l : lines()) {
        const QStringList f = l.split(u';');
        // Picks these 0-based fields: team, split metres, leg, athlete code, surname, time and
        // status.
        got << f[11] + u'/' + f[20] + u'/' + f[12] + u'/' + f[6] + u'/' + f[7] + u'/' + f[15] + u'/' + f[17];
    }
    // By event code in text order: the 4x25 relay first.
    EXPECT_EQ(got, (QStringList{
                       "3/////020000/_",
                       "3/25/1/11111/ROSSI/001500/_",
                       "3/50/2/22222/VERDI/003000/_",
                       "3/75/3/99999/GIALLI/004500/_",
                       "3/100/4/33333/NERI/020000/_",
                       "1/////020000/_",
                       "1/50/1/11111/ROSSI/003000/_",
                       "1/100/2/22222/VERDI/999999/S",
                       "1/150/3/99999/GIALLI/013000/_",
                       "1/200/4/33333/NERI/020000/_",
                       "2/////020000/_",
                       "2/50/1/11111/ROSSI/003000/_",
                       "2/150/3/99999/GIALLI/013000/_",
                   }));
    // Team 1's 99.99.99 split is written as 999999 with status S and still counts as a change, so
    // its leg-4 row at 200 m follows. Team 2 lacks the 100 m change and gets no 200 m row. Team
    // 3's fifth split maps to no row. That gives 4 + 4 + 2 = 10 splits.
    EXPECT_EQ(lastMessage(), report(3, 10, 0));
}

// A finish stored as the last split (a touch-pad load, the program's own import of the closing
// row) is written once, as the closing row; without a closing row the split keeps its own row.
TEST_F(ResultsExport, ARelaysFinishIsWrittenOnce)
{
    // All four share one surname, and each code doubles as the first name.
    for (const char* code : {"0011111", "0022222", "0099999", "0033333"})
        addAthlete(code, "NUOTATORE", code, "M");
    auto relay = [this](const char* gara, const char* team, const QStringList& splits) {
        QMap<QString, QVariant> v{{"FlagStaffetta", "S"},     {"CodAtl", "0011111"},
                                  {"CodAtl1", "0022222"},     {"CodAtl2", "0099999"},
                                  {"CodAtl3", "0033333"},     {"CodSoc", "000456"},
                                  {"ProgrStaf", team},        {"Gara", gara},
                                  {"SessoGara", "M"},         {"TempoConseguito", "04.00.00"},
                                  {"DataGara", "20/04/2024"}, {"OraGara", "10.00"}};
        // An empty string in the list leaves that Passaggio column unset.
        for (int k = 1; k <= splits.size(); ++k)
            if (!splits[k - 1].isEmpty())
                v.insert(QStringLiteral("Passaggio%1").arg(k), splits[k - 1]);
        addEntry(v);
    };
    // Team 1's eighth split equals the finish, 04.00.00, while teams 2 and 3 store the finish as
    // their fourth split.
    relay("SL4X100", "1",
          {"00.30.00", "01.00.00", "01.30.00", "02.00.00", "02.30.00", "03.00.00", "03.30.00", "04.00.00"});
    relay("SL4X50", "2", {"00.30.00", "01.00.00", "01.30.00", "04.00.00"});
    relay("SL4X25", "3", {"00.30.00", "01.00.00", "01.30.00", "04.00.00"});
    // Leg 2's change untimed: no closing row, the stored finish is a split row.
    relay("SL4X100", "4", {"00.30.00", "", "01.30.00", "", "02.30.00", "03.00.00", "03.30.00", "04.00.00"});
    run();
    QMap<QString, QStringList> finishes; // team: the rows at the full distance, as split or closing row
    for (const QString& l : lines()) {
        const QStringList f = l.split(u';');
        // Keeps split rows (field 20 "P") at the full distance the test pairs with each event
        // code: 400 for 81, 200 for 80 and 100 otherwise. A finish written twice would show up as
        // two times under one team.
        if (f[19] == "P" && (f[20] == (f[0] == "81" ? "400" : f[0] == "80" ? "200" : "100")))
            finishes[f[11]] << f[15];
    }
    EXPECT_EQ(finishes,
              (QMap<QString, QStringList>{{"1", {"040000"}}, {"2", {"040000"}}, {"3", {"040000"}}, {"4", {"040000"}}}));
}

TEST_F(ResultsExport, UnwritableFolderChangesNothing)
{
    addEntry({{"FlagStaffetta", "A"}, {"CodAtl", "0000001"}, {"Gara", "SL50"}, {"TempoConseguito", "00.30.00"}});
    // The path is a folder that does not exist under the temp folder; dirManifestazioni is the
    // global meets folder the export writes into.
    const QString missing = ts.folder() + QStringLiteral("gone") + QDir::separator();
    dirManifestazioni = TextOrNumber(missing);
    run();
    EXPECT_EQ(lastMessage(),
              QStringLiteral("Impossibile scrivere il file ") + missing + QStringLiteral("Risultati_TEST.csv"));
    // The export must not create the missing folder.
    EXPECT_FALSE(QDir(missing).exists());
    // Nothing is stored either: the entry's date and time stay NULL.
    EXPECT_EQ(rows("SELECT DataGara, OraGara FROM Iscrizioni"), QStringList{"<null>|<null>"});
    EXPECT_TRUE(frmMain::instance().isEnabled());
}

// Another program reads the meet while the export fills in a missing date: the commit of that
// date is refused, so the results file already there stays byte for byte as it was and no
// temporary file is left beside it; one box says why. Once the reader has gone the same export
// writes the file and keeps the date.
TEST_F(ResultsExport, ARefusedCommitLeavesTheOldFileAsItWas)
{
    addAthlete("0000001", "ALFA", "Ada", "F");
    addEntry({{"FlagStaffetta", "A"}, {"CodAtl", "0000001"}, {"Gara", "SL50"}, {"TempoConseguito", "00.30.00"}});
    // A results file is already in place, and its bytes must survive the refused run.
    const QByteArray old("VECCHIO FILE\r\n");
    {
        QFile f(target());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    const auto folder = [this] {
        // Hidden and system files are listed too, so a temporary file left beside the target would
        // show up.
        return QDir(ts.meetsFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    };
    const QStringList filesBefore = folder();
    {
        // A second connection to the same meet file; BEGIN followed by a read keeps its
        // transaction open while the export runs.
        Connection reader(QStringLiteral("otherProgram"));
        ASSERT_TRUE(reader.openFile(meetPath));
        ASSERT_TRUE(reader.executeScript(QStringLiteral("BEGIN; SELECT count(*) FROM Iscrizioni")));
        // Shortens how long the export's connection waits on the lock before its commit is
        // refused.
        deOrvex::Manifestazione().setBusyTimeout(50);
        ReadCheck::newAction();
        dlg.clear();
        run();
        // Ends the reader's transaction, and the reader itself closes at the brace.
        reader.executeScript(QStringLiteral("ROLLBACK"));
    }
    ReadCheck::newAction();
    EXPECT_EQ(dlg.messageTexts().size(), 1) << dlg.messageTexts().join(u'/').toStdString();
    EXPECT_TRUE(lastMessage().contains(QStringLiteral(" in uso da un altro programma"))) << lastMessage().toStdString();
    EXPECT_TRUE(lastMessage().contains(QDir::toNativeSeparators(meetPath))) << lastMessage().toStdString();
    QFile f(target());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), old);
    f.close();
    EXPECT_EQ(folder(), filesBefore);
    EXPECT_EQ(rows("SELECT DataGara, OraGara FROM Iscrizioni"), QStringList{"<null>|<null>"});

    dlg.clear();
    run();
    // With the reader gone, the same export writes one data line and stores the date.
    EXPECT_EQ(lines().size(), 1);
    EXPECT_EQ(lastMessage(), report(1, 0, 0));
    EXPECT_EQ(rows("SELECT DataGara, OraGara FROM Iscrizioni"), QStringList{"20/04/2024|09.00"});
    // Still no extra file, since the target was already there before.
    EXPECT_EQ(folder(), filesBefore);
}

TEST_F(ResultsExport, MeetWithoutResultsWritesTheHeaderAlone)
{
    // The only entry's time is the no-time, so no row is written and none is counted as not
    // converted.
    addEntry({{"FlagStaffetta", "A"}, {"CodAtl", "0000001"}, {"Gara", "SL50"}, {"TempoConseguito", "99.99.99"}});
    run();
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(lastMessage(), report(0, 0, 0));
}

TEST_F(ResultsExport, NoMeetOpenSaysSo)
{
    // Clears the open meet's values, so no meet code is left.
    Startup::blankMeetValues();
    // Calls the menu handler directly instead of going through the action.
    mnuCSV_Click();
    EXPECT_EQ(lastMessage(), "Nessuna manifestazione aperta");
    // With no meet code the file name would be "Risultati_.csv", and no such file may appear.
    EXPECT_FALSE(QFile::exists(ts.meetsFolder() + QStringLiteral("Risultati_.csv")));
}

// The file cannot be put in its place once written (a folder stands under its name): the note
// that the missing dates were kept anyway comes only when dates were missing and were filled.
TEST_F(ResultsExport, TheNoteOnKeptDatesComesOnlyWhenDatesWereMissing)
{
    const struct
    {
        const char* what;
        QVariant date, time;
        const char* note;
        const char* stored;
    } cases[] = {
        {"every date there", "15/03/2026", "10.30", "", "15/03/2026|10.30"},
        {"a date missing", QVariant(), QVariant(), "\nLe date e le ore di gara mancanti sono state comunque salvate.",
         "20/04/2024|09.00"},
    };
    // Creating target()/cartella puts a folder at the file's path, so writing the results file
    // fails in both cases.
    ASSERT_TRUE(QDir().mkpath(target() + QStringLiteral("/cartella")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        deOrvex::Manifestazione().execute(QStringLiteral("DELETE FROM Iscrizioni"));
        addEntry({{"FlagStaffetta", "A"},
                  {"CodAtl", "0000001"},
                  {"Gara", "SL50"},
                  {"TempoConseguito", "00.30.00"},
                  {"DataGara", c.date},
                  {"OraGara", c.time}});
        dlg.clear();
        run();
        // The write failure is the only message; the note follows it only in the missing-date
        // case.
        EXPECT_EQ(dlg.messageTexts(),
                  QStringList{QStringLiteral("Impossibile scrivere il file ") + target() + QString::fromUtf8(c.note)});
        EXPECT_EQ(rows("SELECT DataGara, OraGara FROM Iscrizioni"), QStringList{QString::fromUtf8(c.stored)});
        // Only the meet's database file is left in the folder, with no results file and no
        // temporary file.
        EXPECT_EQ(QDir(ts.meetsFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{"QX-TEST.mdb"});
    }
}
