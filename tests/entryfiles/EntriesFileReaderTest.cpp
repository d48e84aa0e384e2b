/*
 * Tests the entries-file reader at two levels: one line at a time through
 * EntriesFileReader::convert, and whole files through EntriesFileReader::read into the
 * tempIscrizioni work table. Line tests start from the individual() and relay() field lists,
 * overwrite chosen columns with `with`, and check the converted WorkRow together with the stop
 * message, which always begins with kStop. File tests write a file into the TempStartup folder,
 * read it into the connected meet, and inspect the stored rows through WorkTable or SQL. The
 * conversion reads flagSalvamento as process-wide state, so each line-test fixture resets it
 * before and after every test.
 */
#include "EntriesFiles.h"

#include "entryfiles/EntriesFileReader.h"
#include "entryfiles/EntriesSaver.h"
#include "entryfiles/WorkTable.h"
#include "platform/AnsiText.h"
#include "platform/Database.h"
#include "shell/Globals.h"
#include "shell/deOrvex.h"
#include "support/TempStartup.h"

#include <QFile>
#include <gtest/gtest.h>

using EntriesFiles::individual;
using EntriesFiles::line;
using EntriesFiles::relay;
using EntriesFiles::with;

namespace {

// Prefix of every refusal message: each test compares the whole message as kStop followed by the
// specific reason, so any change to this text fails every refusal check at once.
const QString kStop = QStringLiteral("Caricamento interrotto.\r\n\r\n");

// Joins the fields with `line` so they go through the same splitting as a line read from a file. n
// is the line number that appears in messages and in numRiga. stile3000 only sets cod30Stile3000,
// which decides how event code 30 is read.
EntriesFileReader::Line convert(const QStringList& fields, int n = 1, bool stile3000 = false)
{
    EntriesFileReader::Options o;
    o.cod30Stile3000 = stile3000;
    return EntriesFileReader::convert(line(fields), n, o);
}

// Keeps the process-wide lifesaving flag of one test from leaking into the next.
class ReaderLines : public ::testing::Test
{
protected:
    void SetUp() override { flagSalvamento = false; }
    void TearDown() override { flagSalvamento = false; }
};

} // namespace

TEST_F(ReaderLines, IndividualLineFillsEveryColumnWithItsConversion)
{
    // Column 7 is the athlete code, 8 the surname, 9 the name, 11 the club code, 12 the club, and
    // 3 and 24 the athlete and event categories. Every other value checked below comes from the
    // individual() list unchanged.
    const auto l = convert(with(individual(), {{7, "12345"},
                                               {8, "d'angelo"},
                                               {9, "MARIA GRAZIA"},
                                               {11, "1234"},
                                               {12, "Nuoto Città"},
                                               {3, "EA"},
                                               {24, "EA"}}),
                           7);
    ASSERT_TRUE(l.hasRow);
    EXPECT_TRUE(l.message.isEmpty()) << l.message.toStdString();
    const WorkRow& r = l.row;
    // numRiga takes the n passed in (7), not a count kept by the reader.
    EXPECT_EQ(r.numRiga, 7);
    EXPECT_EQ(r.tipoAtl, "A");
    EXPECT_EQ(r.sessoAtl, "M");
    EXPECT_EQ(r.categoriaAtl, "ESORDIENTI A");
    EXPECT_EQ(r.gara, "SL100");
    EXPECT_EQ(r.codGaraKTL, "01");
    // "12345" is padded to seven digits and "1234" to six; the surname and club are upper-cased
    // and the name is given capitals word by word.
    EXPECT_EQ(r.codAtl, "0012345");
    EXPECT_EQ(r.cognome, "D'ANGELO");
    EXPECT_EQ(r.nome, "Maria Grazia");
    EXPECT_EQ(r.dataNascitaAtl, "20120304");
    EXPECT_EQ(r.anno, "2012");
    EXPECT_EQ(r.codSoc, "001234");
    EXPECT_EQ(r.societa, QStringLiteral("NUOTO CITTÀ"));
    EXPECT_EQ(r.tempoIscrizione.value_or("none"), "01.34.56");
    EXPECT_EQ(r.numerocartellino.value_or("none"), "778899");
    EXPECT_EQ(r.sessoGara, "M");
    EXPECT_EQ(r.categoriaGara, "Esordienti A");
    EXPECT_EQ(r.annoGara, "");
    EXPECT_EQ(r.livelloGara, "");
    EXPECT_EQ(r.codParte, "P1");
    EXPECT_EQ(r.dataGara, "20260315");
    // An individual row carries flag "A" and reports relay() false. Its four swimmer slots stay
    // blank.
    EXPECT_EQ(r.flagStaffetta, "A");
    EXPECT_FALSE(r.relay());
    for (const auto& m : r.members)
        EXPECT_TRUE(m.codAtl.isEmpty() && m.cognome.isEmpty());
}

TEST_F(ReaderLines, RelayLineReadsItsSwimmersAndTeamNumber)
{
    // Column 36 is the first swimmer's surname and 59 the team's progressive number, kept as the
    // text "3".
    const auto l = convert(with(relay(), {{36, "gialli"}, {59, "3"}}));
    ASSERT_TRUE(l.hasRow);
    EXPECT_TRUE(l.message.isEmpty()) << l.message.toStdString();
    const WorkRow& r = l.row;
    EXPECT_EQ(r.gara, "SL4X100");
    EXPECT_EQ(r.flagStaffetta, "S");
    EXPECT_EQ(r.progrStaf, "3");
    // A relay row leaves the athlete's own type and code empty; the athletes are only in members,
    // in file order.
    EXPECT_EQ(r.tipoAtl, "");
    EXPECT_EQ(r.codAtl, "");
    EXPECT_EQ(r.tempoIscrizione.value_or("none"), "04.00.00");
    const QString codes[4] = {"0055555", "0022222", "0033333", "0044444"};
    const QString names[4] = {"Mario", "Luca", "Paolo", "Gianni"};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(r.members[k].codAtl, codes[k]);
        EXPECT_EQ(r.members[k].nome, names[k]);
        EXPECT_EQ(r.members[k].sesso, "M");
        EXPECT_EQ(r.members[k].categoria, "RAGAZZI");
    }
    // A swimmer's surname is kept as the file writes it, case and length.
    EXPECT_EQ(r.members[0].cognome, "gialli");
    EXPECT_EQ(r.members[3].dataNascita, "20120707");
}

TEST_F(ReaderLines, EventThirtyIsReadByTheChosenOption)
{
    struct Case
    {
        bool stile3000;
        bool salvamento;
        const char* gara;
    };
    // Without either option, 30 is RA50. cod30Stile3000 makes it SL3000, and flagSalvamento makes
    // it TR50. The event code kept for the row stays "30" in all three cases. TearDown clears the
    // flag left by the last case.
    for (const Case c : {Case{false, false, "RA50"}, Case{true, false, "SL3000"}, Case{false, true, "TR50"}}) {
        flagSalvamento = c.salvamento;
        const auto l = convert(with(individual(), {{4, "30"}}), 1, c.stile3000);
        EXPECT_EQ(l.row.gara, c.gara);
        EXPECT_EQ(l.row.codGaraKTL, "30");
        EXPECT_TRUE(l.message.isEmpty());
    }
}

TEST_F(ReaderLines, EntryTimeFieldBecomesASwimTime)
{
    struct Case
    {
        const char* field;
        const char* time;
    };
    // Six digits are read as minutes, seconds and hundredths in pairs, e.g. "005999" is 00.59.99.
    // An all-zero field, an empty field and "999999" all come out as 99.99.99, so the stored time
    // does not tell them apart.
    for (const Case c :
         {Case{"013456", "01.34.56"}, Case{"000000", "99.99.99"}, Case{"0", "99.99.99"}, Case{"", "99.99.99"},
          Case{"3456", "00.34.56"}, Case{"005999", "00.59.99"}, Case{"999999", "99.99.99"}, Case{"00", "99.99.99"},
          // A field shorter than six digits is the number a spreadsheet writes with its leading
          // zeros dropped: read with them put back.
          Case{"13456", "01.34.56"}, Case{"40000", "04.00.00"}, Case{"123", "00.01.23"}, Case{"593", "00.05.93"},
          Case{"1230", "00.12.30"}, Case{"65", "00.00.65"},
          // A longer field is read from its first six digits; the rest is not read. "0000001" is
          // therefore a time of 00.00.00, not the zero that means no time.
          Case{"0134561", "01.34.56"}, Case{"0000001", "00.00.00"}, Case{"00000000", "99.99.99"},
          Case{"99999912", "99.99.99"}, Case{"005999999", "00.59.99"}}) {
        // Column 15 is the entry time; none of these values is refused.
        const auto l = convert(with(individual(), {{15, c.field}}));
        EXPECT_TRUE(l.message.isEmpty()) << c.field;
        EXPECT_EQ(l.row.tempoIscrizione.value_or("none"), c.time) << c.field;
    }
}

TEST_F(ReaderLines, CodesAreLeftFilledWithZeros)
{
    struct Case
    {
        const char* athlete;
        const char* club;
        const char* athleteStored;
        const char* clubStored;
    };
    // The athlete code is padded to seven digits and the club code to six. Longer codes are kept
    // whole, not cut. Empty codes stay empty rather than becoming zeros.
    for (const Case c :
         {Case{"123", "1234", "0000123", "001234"}, Case{"", "", "", ""},
          Case{"12345678", "1234567", "12345678", "1234567"}, Case{"1234567", "123456", "1234567", "123456"}}) {
        const auto l = convert(with(individual(), {{7, c.athlete}, {11, c.club}}));
        EXPECT_EQ(l.row.codAtl, c.athleteStored);
        EXPECT_EQ(l.row.codSoc, c.clubStored);
    }
}

TEST_F(ReaderLines, NamesAreCutToThirtyAndCased)
{
    // Thirty-five letters, five more than the thirty kept.
    const QString longSurname = QStringLiteral("abcdefghij").repeated(3) + QStringLiteral("klmno");
    const auto l = convert(with(individual(), {{8, longSurname},
                                               {9, QStringLiteral("niccolò DELL'ACQUA")},
                                               {12, QStringLiteral("società nuoto ") + longSurname}}));
    // The surname keeps its first thirty letters and is upper-cased.
    EXPECT_EQ(l.row.cognome, QStringLiteral("ABCDEFGHIJ").repeated(3));
    // Each word of the name gets one capital and the rest lower case. The apostrophe in
    // "DELL'ACQUA" does not start a new word, so it reads "Dell'acqua".
    EXPECT_EQ(l.row.nome, QStringLiteral("Niccolò Dell'acqua"));
    // "società nuoto " is fourteen characters, so sixteen letters of the long surname fill the
    // club name up to thirty before it is upper-cased.
    EXPECT_EQ(l.row.societa, QStringLiteral("SOCIETÀ NUOTO ABCDEFGHIJABCDEF"));
}

TEST_F(ReaderLines, OptionalColumnsKeepOnlyWhatReadsAsANumber)
{
    struct Case
    {
        const char* year;
        const char* storedYear;
        const char* card;
        bool cardKept;
    };
    // Column 27 is the event year and 20 the card number. A non-numeric year is stored as empty
    // text, while a card is stored only when numeric and is otherwise absent. "0042" counts as a
    // number.
    for (const Case c : {Case{"____", "", "AB12", false}, Case{"", "", "", false}, Case{"2008", "2008", "123", true},
                         Case{"anno", "", "0042", true}}) {
        const auto l = convert(with(individual(), {{27, c.year}, {20, c.card}}));
        EXPECT_EQ(l.row.annoGara, c.storedYear) << c.year;
        EXPECT_EQ(l.row.numerocartellino.has_value(), c.cardKept) << c.card;
    }
}

TEST_F(ReaderLines, UnknownAthleteCategoryPassesAsQuestionMarks)
{
    const auto l = convert(with(individual(), {{3, "ZZ"}, {24, ""}}));
    EXPECT_TRUE(l.message.isEmpty());
    EXPECT_EQ(l.row.categoriaAtl, "???");
    EXPECT_EQ(l.row.categoriaGara, "");
}

TEST_F(ReaderLines, EachWrongFieldStopsWithItsMessageAndLineNumber)
{
    struct Case
    {
        QStringList fields;
        QString message;
    };
    // The line number follows two spaces in these messages ("riga  3"). Dates use the feminine
    // "corretta".
    const QString wrong = QStringLiteral(" ]  non corretto alla riga  3");
    const QString wrongDate = QStringLiteral(" ]  non corretta alla riga  3");
    // From column 23 on, the field number in the message is lower than the column index given to
    // `with`: 23 is named 22, 33 is named 32. The relay swimmers' birth dates at 39, 45, 51 and 57
    // are named 37, 42, 47 and 52. Event "1" is refused like "77", while 30 is accepted above.
    const QVector<Case> cases{
        {with(individual(), {{4, "77"}}), "Campo 4 - Codice gara [ 77" + wrong},
        {with(individual(), {{4, "1"}}), "Campo 4 - Codice gara [ 1" + wrong},
        // Superscript digits are no digits of a date, a team number or a time.
        {with(individual(), {{10, "2012030\u00B2"}}),
         QString::fromUtf8("Campo 10 - Data di nascita atleta [ 2012030\u00B2") + wrongDate},
        {with(individual(), {{33, "2026\u00B20315"}}),
         QString::fromUtf8("Campo 32 - Data manifestazione [ 2026\u00B20315") + wrongDate},
        {with(relay(), {{59, "\u00B2"}}),
         QString::fromUtf8("Campo 59 - Progressivo squadra staffetta [ \u00B2") + wrong},
        {with(individual(), {{15, "01345\u00B2"}}),
         QString::fromUtf8("Campo 15 - Tempo iscrizione [ 01345\u00B2") + wrong},
        {with(individual(), {{1, "X"}}), "Campo 1 - Tipo atleta [ X" + wrong},
        {with(individual(), {{2, "m"}}), "Campo 2 - Sesso atleta [ m" + wrong},
        {with(individual(), {{23, ""}}), "Campo 22 - Sesso gara [ " + wrong},
        {with(individual(), {{10, "1990"}}), "Campo 10 - Data di nascita atleta [ 1990" + wrongDate},
        {with(individual(), {{10, "19x00101"}}), "Campo 10 - Data di nascita atleta [ 19x00101" + wrongDate},
        {with(relay(), {{39, "2012"}}), "Campo 37 - Data di nascita atleta [ 2012" + wrongDate},
        {with(relay(), {{45, "20-20101"}}), "Campo 42 - Data di nascita atleta [ 20-20101" + wrongDate},
        {with(relay(), {{51, ""}}), "Campo 47 - Data di nascita atleta [ " + wrongDate},
        {with(relay(), {{57, "2012070"}}), "Campo 52 - Data di nascita atleta [ 2012070" + wrongDate},
        {with(individual(), {{33, "2026031"}}), "Campo 32 - Data manifestazione [ 2026031" + wrongDate},
        {with(individual(), {{15, "01:34.56"}}), "Campo 15 - Tempo iscrizione [ 01:34.56" + wrong},
        {with(relay(), {{15, "4'00\"00"}}), "Campo 15 - Tempo iscrizione [ 4'00\"00" + wrong},
        // Six digits whose seconds pass 59 are no time a clock shows, as in the results file.
        {with(individual(), {{15, "006500"}}), "Campo 15 - Tempo iscrizione [ 006500" + wrong},
        {with(individual(), {{15, "006000"}}), "Campo 15 - Tempo iscrizione [ 006000" + wrong},
        {with(relay(), {{15, "996000"}}), "Campo 15 - Tempo iscrizione [ 996000" + wrong},
        // A short field gets its leading zeros back first; what it then reads must be a clock's
        // time too ("6500" is 00.65.00, "16700" 01.67.00).
        {with(individual(), {{15, "6500"}}), "Campo 15 - Tempo iscrizione [ 6500" + wrong},
        {with(relay(), {{15, "6000"}}), "Campo 15 - Tempo iscrizione [ 6000" + wrong},
        {with(individual(), {{15, "16700"}}), "Campo 15 - Tempo iscrizione [ 16700" + wrong},
        // A longer field is read from its first six digits, so they are what must be a clock's time.
        {with(individual(), {{15, "0065001"}}), "Campo 15 - Tempo iscrizione [ 0065001" + wrong},
        {with(relay(), {{15, "0160001"}}), "Campo 15 - Tempo iscrizione [ 0160001" + wrong},
        {with(individual(), {{15, "996000123"}}), "Campo 15 - Tempo iscrizione [ 996000123" + wrong},
        // Several failures: the last test in order gives the message.
        {with(individual(), {{4, "77"}, {23, "Z"}}), "Campo 22 - Sesso gara [ Z" + wrong},
        {with(individual(), {{1, "X"}, {10, "1"}, {33, ""}}), "Campo 32 - Data manifestazione [ " + wrongDate},
        // An unknown event has no "X": the relay row is read as an individual one.
        {with(relay(), {{4, "77"}}), "Campo 2 - Sesso atleta [ " + wrong},
    };
    for (const Case& c : cases) {
        // Every case passes line number 3, which the expected texts carry.
        const auto l = convert(c.fields, 3);
        EXPECT_EQ(l.message, kStop + c.message) << c.message.toStdString();
        // The failing line's row is stored before the tests run.
        EXPECT_TRUE(l.hasRow);
    }
}

TEST_F(ReaderLines, LinesThatPassDespiteOddValues)
{
    const QVector<QStringList> cases{
        with(individual(), {{10, "1990"}, {8, ""}}), // no surname: no birth date test
        with(relay(), {{1, "Q"}, {2, "m"}}),         // a relay's athlete type and sex are not tested
        with(relay(), {{38, "x"}, {44, ""}}),        // nor its swimmers' sexes
        with(relay(), {{51, ""}, {48, ""}}),         // a swimmer without a surname
        with(individual(), {{23, "X"}}),             // mixed event
        with(individual(), {{4, ""}}),               // no event number: no event, not refused
        with(individual(), {{15, "0"}}),             // zero time
    };
    for (const QStringList& f : cases) {
        const auto l = convert(f);
        EXPECT_TRUE(l.hasRow);
        EXPECT_TRUE(l.message.isEmpty()) << l.message.toStdString();
    }
    EXPECT_EQ(convert(with(individual(), {{4, ""}})).row.gara, "");
}

TEST_F(ReaderLines, ShortLinesStopWithoutARow)
{
    struct Case
    {
        QStringList fields;
        bool accepted;
        QString message;
    };
    // An individual line of 33 fields is refused and one of 34 accepted. A relay line needs 59
    // fields; 58 are refused, and so are 34, so the relay count applies as soon as the line reads
    // as a relay. A line of one empty field is measured against the individual count.
    const QVector<Case> cases{
        {individual().mid(0, 33), false, "Meno di 33 campi alla riga  5"},
        {individual().mid(0, 34), true, ""},
        {QStringList{QString()}, false, "Meno di 33 campi alla riga  5"},
        {relay().mid(0, 58), false, "Meno di 59 campi alla riga  5"},
        {relay().mid(0, 34), false, "Meno di 59 campi alla riga  5"},
        {relay().mid(0, 59), true, ""},
    };
    for (const Case& c : cases) {
        const auto l = convert(c.fields, 5);
        // Unlike a wrong field, a short line leaves no row to store.
        EXPECT_EQ(l.hasRow, c.accepted) << c.fields.size();
        EXPECT_EQ(l.message, c.message.isEmpty() ? QString() : kStop + c.message) << c.fields.size();
    }
}

// ---------------------------------------------------------------- whole files

namespace {

// Each test builds and connects a fresh meet. A stale row is then placed in tempIscrizioni, and
// every read, refused or not, is expected to clear it.
class ReaderFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        startup.connectMeet(startup.makeMeet());
        // A row left by an earlier read, which every read must remove.
        db().execute(QStringLiteral("INSERT INTO tempIscrizioni (NumRiga, Cognome) VALUES (1, 'VECCHIO')"));
    }
    Connection& db() { return deOrvex::Manifestazione(); }
    // Files live in the TempStartup folder of this test, so tests never share one.
    QString path(const char* name = "iscrizioni.csv") const { return startup.file(QString::fromUtf8(name)); }
    // Passes empty options. The progress callback appends each count the reader reports, but only
    // when `shown` is given.
    EntriesFileReader::Outcome read(const QString& file, QVector<int>* shown = nullptr)
    {
        return EntriesFileReader::read(db(), file, {}, [shown](int n) {
            if (shown)
                shown->append(n);
        });
    }
    int workRows() { return db().scalar(QStringLiteral("SELECT count(*) FROM tempIscrizioni")).toInt(); }

    TempStartup startup;
};

// Gives line i the athlete code i, so the n rows differ from each other.
QStringList manyLines(int n)
{
    QStringList lines;
    for (int i = 1; i <= n; ++i)
        lines << line(with(individual(), {{7, QString::number(i)}}));
    return lines;
}

} // namespace

// A file of no row would let "Salva" replace the meet's entries with none: the read is refused.
TEST_F(ReaderFiles, FileOfNoRowAfterItsHeaderIsRefused)
{
    const QByteArray header = EntriesFiles::header().toLatin1();
    // Only the header followed by CRLF, by CRLF and a \x1A byte, by LF and a \x1A byte, or by a
    // bare \x1A byte: none of these counts as a data line.
    for (const QByteArray& bytes : {header + "\r\n", header + "\r\n\x1A", header + "\n\x1A", header + "\x1A"}) {
        const QString file = path();
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        }
        const auto o = read(file);
        EXPECT_FALSE(o.completed) << bytes.toStdString();
        EXPECT_EQ(o.rows, 0);
        // The message names the file by the full path it was given.
        EXPECT_EQ(o.message, kStop + QStringLiteral("Il file ") + file + QStringLiteral(" non contiene righe"));
        // The stale row from SetUp is gone even though the read was refused.
        EXPECT_EQ(workRows(), 0);
    }
}

TEST_F(ReaderFiles, EveryDataLineBecomesOneNumberedRow)
{
    const auto o = read(EntriesFiles::write(path(), {line(individual()), line(relay()), line(individual())}));
    EXPECT_TRUE(o.completed);
    EXPECT_EQ(o.rows, 3);
    bool ok = false;
    // WorkTable::rows reports through ok whether it could read the table, so a failed query is not
    // mistaken for zero rows.
    const QVector<WorkRow> rows = WorkTable::rows(db(), &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(rows.size(), 3);
    // NumRiga counts data lines from 1 and skips the header. Message line numbers below count the
    // same way.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rows[i].numRiga, i + 1);
    EXPECT_EQ(rows[1].members[2].codAtl, "0033333");
    // An individual row leaves the team and swimmer columns without a value; empty fields are
    // stored as empty texts.
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT ProgrStaf IS NULL AND CodAtl1 IS NULL AND LivelloGara = '' "
                                           "AND AnnoGara = '' FROM tempIscrizioni WHERE NumRiga = 1"))
                    .toBool());
    // A relay row's athlete type is stored as empty text, not NULL.
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT TipoAtl = '' FROM tempIscrizioni WHERE NumRiga = 2")).toBool());
}

TEST_F(ReaderFiles, StoppedReadKeepsTheRowsBeforeAndTheFailingRow)
{
    const auto o = read(EntriesFiles::write(
        path(), {line(individual()), line(individual()), line(with(individual(), {{4, "77"}})), line(individual())}));
    EXPECT_FALSE(o.completed);
    // Three rows: the two good lines and the failing one. The fourth line is never read.
    EXPECT_EQ(o.rows, 3);
    EXPECT_EQ(o.message, kStop + "Campo 4 - Codice gara [ 77 ]  non corretto alla riga  3");
    EXPECT_EQ(workRows(), 3);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Gara FROM tempIscrizioni WHERE NumRiga = 3")).toString(), "???");
}

TEST_F(ReaderFiles, ShortFifthLineStopsWithFourRows)
{
    QStringList lines = manyLines(4);
    // The fifth line has 33 fields, too few; the sixth is good but is never reached.
    lines << line(individual().mid(0, 33)) << line(individual());
    const auto o = read(EntriesFiles::write(path(), lines));
    EXPECT_FALSE(o.completed);
    EXPECT_EQ(o.message, kStop + "Meno di 33 campi alla riga  5");
    // The short line adds no row, unlike a line with a wrong field.
    EXPECT_EQ(workRows(), 4);
}

TEST_F(ReaderFiles, BlankLineStopsTheRead)
{
    // A blank line stops the read like any short line, even when it is the last entry.
    for (const QStringList& lines : {QStringList{line(individual()), QString(), line(individual())},
                                     QStringList{line(individual()), line(individual()), QString()}}) {
        const auto o = read(EntriesFiles::write(path(), lines));
        EXPECT_FALSE(o.completed);
        // The message names the blank line's own data-line number, 2 or 3.
        EXPECT_EQ(o.message, kStop + "Meno di 33 campi alla riga " + (lines[1].isEmpty() ? " 2" : " 3"));
    }
}

TEST_F(ReaderFiles, CountIsShownAtEveryHundredthRow)
{
    QVector<int> shown;
    const auto o = read(EntriesFiles::write(path(), manyLines(250)), &shown);
    EXPECT_TRUE(o.completed);
    EXPECT_EQ(o.rows, 250);
    // The count is reported only at multiples of one hundred. The final 250 is not reported.
    EXPECT_EQ(shown, (QVector<int>{100, 200}));
}

TEST_F(ReaderFiles, LowerCaseFileNameIsFound)
{
    // Written under an upper-case name and read under the lower-case one; the read has to complete
    // either way.
    EntriesFiles::write(path("ISCRIZIONI.CSV"), {line(individual())});
    const auto o = read(path("iscrizioni.csv"));
    EXPECT_TRUE(o.completed) << o.message.toStdString();
    EXPECT_EQ(o.rows, 1);
}

TEST_F(ReaderFiles, MalformedFilesAreRefusedWithTheWorkTableEmpty)
{
    struct Case
    {
        const char* what;
        QByteArray bytes; // nothing written when empty and `missing`
        bool missing;
        QString reason;
    };
    // A header and one good data line, the start of the two refused files below.
    const QByteArray good = (EntriesFiles::header() + "\r\n" + line(individual()) + "\r\n").toLatin1();
    QByteArray binary = good;
    binary += QByteArray("\x00\x01\x02\xff\xfe", 5) + "\r\n";
    QByteArray longLine = good + QByteArray(1024 * 1024, 'A') + "\r\n";
    const QVector<Case> cases{
        {"binary", binary, false, "Il file non è un file di testo: "},
        {"long line", longLine, false, "Più di 10000 caratteri alla riga  2"},
        {"empty", QByteArray(), false, "Il file è vuoto: "},
        {"vanished", QByteArray(), true, "Impossibile aprire il file "},
    };
    for (const Case& c : cases) {
        // A row is added before every case so that each refusal has to empty the table on its own.
        db().execute(QStringLiteral("INSERT INTO tempIscrizioni (NumRiga) VALUES (9)"));
        const QString file = path("malformato.csv");
        // Removes any file left by the previous case, so "vanished" really finds nothing and the
        // others start from scratch.
        QFile::remove(file);
        if (!c.missing) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        const auto o = read(file);
        EXPECT_FALSE(o.completed) << c.what;
        // Even the binary and long-line files, whose first data line is good, store no row.
        EXPECT_EQ(o.rows, 0) << c.what;
        EXPECT_TRUE(o.message.startsWith(kStop + c.reason)) << c.what << ": " << o.message.toStdString();
        EXPECT_EQ(workRows(), 0) << c.what;
    }
}

TEST_F(ReaderFiles, FilesWithCrOrLfLineEndsReadAsTheirCrLfTwin)
{
    const QStringList lines{EntriesFiles::header(), line(individual()), line(relay()),
                            line(with(individual(), {{7, "777"}}))};
    // One list of rows per line ending, in loop order; index 0 holds the CRLF read, which the
    // others are compared against.
    QVector<QVector<WorkRow>> read3;
    for (const char* end : {"\r\n", "\r", "\n"}) {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(lines.join(QString::fromLatin1(end)).toLatin1());
        f.close();
        const auto o = read(path());
        ASSERT_TRUE(o.completed) << o.message.toStdString();
        EXPECT_EQ(o.rows, 3);
        bool ok = false;
        read3.append(WorkTable::rows(db(), &ok));
        ASSERT_TRUE(ok);
    }
    ASSERT_EQ(read3[0].size(), 3);
    // The overwritten code 777 is padded to 0000777, which shows the third line was read in full.
    EXPECT_EQ(read3[0][2].codAtl, "0000777");
    for (int i = 1; i < 3; ++i)
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(read3[i][r].codAtl, read3[0][r].codAtl);
            EXPECT_EQ(read3[i][r].progrStaf, read3[0][r].progrStaf);
            EXPECT_EQ(read3[i][r].members[3].codAtl, read3[0][r].members[3].codAtl);
            EXPECT_EQ(read3[i][r].codParte, read3[0][r].codParte);
        }
}

TEST_F(ReaderFiles, Utf8FileWithItsMarkIsImportedWithItsAccentsExactly)
{
    const QString text =
        QStringList{EntriesFiles::header(), line(with(individual(), {{8, QStringLiteral("Forlì")},
                                                                     {9, QStringLiteral("niccolò")},
                                                                     {11, "4321"},
                                                                     {12, QStringLiteral("Cantù Nuoto")}}))}
            .join(QStringLiteral("\r\n"));
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Writes the UTF-8 byte-order mark before the text.
    f.write("\xEF\xBB\xBF" + text.toUtf8());
    f.close();
    const auto o = read(path());
    ASSERT_TRUE(o.completed) << o.message.toStdString();
    // Saving copies the work rows into the meet's tables, so the accents are checked in Societa
    // and Atleti rather than in the work table alone.
    ASSERT_TRUE(EntriesSaver::save(db(), true).ok);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Societa FROM Societa WHERE CodSoc = '004321'")).toString(),
              QStringLiteral("CANTÙ NUOTO"));
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT Cognome || '|' || Nome FROM Atleti WHERE CodAtl = '0012345'")).toString(),
        QStringLiteral("FORLÌ|Niccolò"));
}

// A spreadsheet or an editor saves UTF-8 without the mark: the names are read as they are, not
// byte by byte; the same file in the entries files' own code page reads as before.
TEST_F(ReaderFiles, Utf8FileWithoutTheMarkIsImportedWithItsNamesExactly)
{
    const QString text =
        QStringList{EntriesFiles::header(), line(with(individual(), {{8, QStringLiteral("JOSÉ NUÑEZ")},
                                                                     {9, QStringLiteral("niccolò")},
                                                                     {11, "4321"},
                                                                     {12, QStringLiteral("D’ANGELO NUOTO")}}))}
            .join(QStringLiteral("\r\n"));
    // The same text is tried as UTF-8 without a mark and as AnsiText::encode output; each must
    // give the same stored names. The curly apostrophe in the club name is one of the characters
    // checked.
    for (const QByteArray& bytes : {text.toUtf8(), AnsiText::encode(text)}) {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        const auto o = read(path());
        ASSERT_TRUE(o.completed) << o.message.toStdString();
        // Each pass saves again; the queries below read what this pass stored.
        ASSERT_TRUE(EntriesSaver::save(db(), true).ok);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT Societa FROM Societa WHERE CodSoc = '004321'")).toString(),
                  QStringLiteral("D’ANGELO NUOTO"));
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT Cognome || '|' || Nome FROM Atleti WHERE CodAtl = '0012345'"))
                      .toString(),
                  QStringLiteral("JOSÉ NUÑEZ|Niccolò"));
    }
}

// A file whose header line is missing would lose its first entry without a word.
TEST_F(ReaderFiles, FileWithoutItsHeaderIsRefusedNamingLineOne)
{
    const QString file = path();
    // AnsiText::writeLines writes only the two data lines, with no header line before them.
    ASSERT_TRUE(AnsiText::writeLines(file, {line(individual()), line(relay())}));
    const auto o = read(file);
    EXPECT_FALSE(o.completed);
    // The first line is named by its number in the file, since no header line precedes it.
    EXPECT_EQ(o.message, kStop + QStringLiteral("Manca la riga di intestazione: la riga  1 è una riga di dati"));
    // Neither line is stored, and the stale row is cleared as well.
    EXPECT_EQ(workRows(), 0);
}
