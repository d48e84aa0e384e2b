/*
 * Tests how RegistryImport loads a semicolon-separated registry file into a meet's Societa and
 * Atleti tables, along with the code padding and name casing the load relies on. Free tests cover
 * the parsing of one line and the closing texts. The fixture opens a fresh meet holding one old
 * club, one old athlete and an entry whose athlete is missing; each run test writes a file to a
 * single temp path, calls run, and checks the result, message and tables. A refused file must
 * leave the old club and athlete exactly as they were, while a completed load replaces them with
 * the file's rows. Athletes and clubs that entries name but the file lacks are kept beside those
 * rows.
 */
#include "registry/RegistryImport.h"
#include "support/OpenMeetTest.h"
#include "platform/AnsiText.h"
#include "platform/Database.h"
#include "platform/Progress.h"
#include "platform/TextCase.h"
#include "registry/RegistryRules.h"
#include "support/TableRows.h"
#include "support/TempStartup.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// A data line from its fields 1-17 given by number; the rest empty.
QString dataLine(const QMap<int, QString>& fields, int count = RegistryImport::kFields)
{
    // Missing keys give empty fields, joined by ';' into exactly count fields: dataLine({{1,
    // "1"}}, 3) is "1;;". A count below kFields makes the short lines the parser refuses.
    QStringList f;
    for (int i = 1; i <= count; ++i)
        f.append(fields.value(i));
    return f.join(u';');
}

// Every athlete line has first name "mario", sex M and year 2010. The first name loads as "Mario",
// and the default category "R" loads as RAGAZZI.
QString athlete(const QString& code, const QString& surname, const QString& club, const QString& clubName,
                const QString& club2 = QString(), const QString& club2Name = QString(),
                const QString& category = QStringLiteral("R"))
{
    return dataLine({{1, code},
                     {2, surname},
                     {3, QStringLiteral("mario")},
                     {4, QStringLiteral("M")},
                     {5, QStringLiteral("2010")},
                     {8, category},
                     {9, club},
                     {10, clubName},
                     {13, club2},
                     {14, club2Name}});
}

// Seventeen fields, with CAT, SOC, NOMESOC, SOC2 and NOMESOC2 at positions 8, 9, 10, 13 and 14,
// the same positions athlete() fills.
const QString kHeader = QStringLiteral("CODICE;COGNOME;NOME;SESSO;ANNO;;;CAT;SOC;NOMESOC;;;SOC2;NOMESOC2;;;");

// Keeps every caption and value the import reports, so a test can count the caption changes and
// check the range of each value.
class RecordingProgress : public Progress
{
public:
    void setCaption(const QString& c) override { captions.append(c); }
    void setValue(int v) override { values.append(v); }
    QStringList captions;
    QVector<int> values;
};

class RegistryImportRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // gtest builds a new fixture for each test, so each test gets its own meet file from a
        // fresh temporary startup, holding only the rows inserted below.
        ASSERT_TRUE(meet.openFile(ts.makeMeet(QStringLiteral("IMP"))));
        // What the meet held before: replaced by a load, kept by a refused one.
        meet.execute(QStringLiteral("INSERT INTO Societa (CodSoc, Societa) VALUES ('999999', 'VECCHIA')"));
        meet.execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, CodSoc) VALUES ('0000001', 'VECCHIO', "
                                    "'999999')"));
        // An entry whose athlete the meet no longer holds: nothing of the registry keeps it.
        meet.execute(QStringLiteral("INSERT INTO Iscrizioni (CodAtl, Gara) VALUES ('0000009', 'SL50')"));
    }

    // Writes through AnsiText, the encoding the tests pair with Windows-1252. Every call
    // overwrites the same anagrafe.lsq.
    QString writeFile(const QStringList& lines)
    {
        const QString path = ts.file(QStringLiteral("anagrafe.lsq"));
        EXPECT_TRUE(AnsiText::writeLines(path, lines));
        return path;
    }

    // Writes the exact bytes given, for the marks, line ends and control bytes the tests set byte
    // by byte. The QFile closes when it goes out of scope, so the bytes are on disk before the
    // path is used.
    QString writeBytes(const QByteArray& bytes)
    {
        const QString path = ts.file(QStringLiteral("anagrafe.lsq"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }

    int count(const char* table)
    {
        return meet.scalar(QStringLiteral("SELECT count(*) FROM ") + QString::fromUtf8(table)).toInt();
    }

    // Opens a recordset on the meet connection. rowTexts gives one '|'-joined text per row, with
    // NULL shown as "<null>".
    QStringList rows(const QString& sql)
    {
        Recordset r(QString(), &meet);
        r.open(sql);
        return rowTexts(r);
    }

    // True only if both tables hold exactly the rows SetUp inserted, no more and no fewer.
    bool keptOldRegistry()
    {
        return rows(QStringLiteral("SELECT CodSoc, Societa FROM Societa")) == QStringList{"999999|VECCHIA"} &&
               rows(QStringLiteral("SELECT CodAtl, Cognome FROM Atleti")) == QStringList{"0000001|VECCHIO"};
    }

    TempStartup ts;
    Connection meet{QStringLiteral("test")};
};

} // namespace

// "12" is padded to "000012" and an empty code to six zeros. A seven-digit code is longer than the
// width and is left as it is.
TEST(RegistryRules, PadCodeFillsOnTheLeftOnlyWhenShorter)
{
    EXPECT_EQ(RegistryRules::padCode(QStringLiteral("12"), 6), QStringLiteral("000012"));
    EXPECT_EQ(RegistryRules::padCode(QString(), 6), QStringLiteral("000000"));
    EXPECT_EQ(RegistryRules::padCode(QStringLiteral("123456"), 6), QStringLiteral("123456"));
    EXPECT_EQ(RegistryRules::padCode(QStringLiteral("1234567"), 6), QStringLiteral("1234567"));
}

// Each word gets one capital with the rest lowercase, runs of blanks are kept, and accented
// capitals are lowered too, so "NICCOLÒ" gives "Niccolò".
TEST(RegistryRules, InitialCapitalsPerWord)
{
    EXPECT_EQ(TextCase::properCase(QStringLiteral("mARIA  rosa")), QStringLiteral("Maria  Rosa"));
    EXPECT_EQ(TextCase::properCase(QStringLiteral("NICCOLÒ")), QStringLiteral("Niccolò"));
    EXPECT_EQ(TextCase::properCase(QString()), QString());
}

TEST(RegistryImportLine, FieldRulesOfOneLine)
{
    struct Case
    {
        const char* what;
        QMap<int, QString> fields;
        QString codAtl, cognome, nome, anno, categoria, codSoc, club1, club2;
    };
    const QString surname35 = QStringLiteral("Abcdefghijklmnopqrstuvwxyzabcdefghi");
    const QString name35 = QStringLiteral("anna maria giovanna teresa lucia xy");
    const QVector<Case> cases = {
        {"four-digit codes get two zeros",
         {{1, "1234"}, {9, "77"}, {8, "EA"}},
         "001234",
         "",
         "",
         "",
         "ESORDIENTI A",
         "000077",
         "000077",
         ""},
        {"seven-digit athlete code unchanged",
         {{1, "1234567"}, {9, "123456"}},
         "1234567",
         "",
         "",
         "",
         "",
         "123456",
         "123456",
         ""},
        {"empty codes stay empty", {{8, "A20"}}, "", "", "", "", "AMATORI 20", "", "", ""},
        {"second club wins",
         {{1, "5"}, {9, "1"}, {13, "2"}, {8, "ea"}},
         "000005",
         "",
         "",
         "",
         "???",
         "000002",
         "000001",
         "000002"},
        {"surname cut, case kept; first name whole in initial capitals",
         {{2, surname35}, {3, name35}, {5, "1998-05-01"}, {8, "XX"}},
         "",
         surname35.left(30),
         "Anna Maria Giovanna Teresa Lucia Xy",
         "1998",
         "???",
         "",
         "",
         ""},
    };
    for (const Case& c : cases) {
        RegistryImport::Line l;
        // Every case's line has all kFields fields, so parseLine must accept it before the fields
        // are compared.
        ASSERT_TRUE(RegistryImport::parseLine(dataLine(c.fields), &l)) << c.what;
        EXPECT_EQ(l.codAtl, c.codAtl) << c.what;
        EXPECT_EQ(l.cognome, c.cognome) << c.what;
        EXPECT_EQ(l.nome, c.nome) << c.what;
        EXPECT_EQ(l.anno, c.anno) << c.what;
        EXPECT_EQ(l.categoria, c.categoria) << c.what;
        EXPECT_EQ(l.codSoc, c.codSoc) << c.what;
        EXPECT_EQ(l.club1Code, c.club1) << c.what;
        EXPECT_EQ(l.club2Code, c.club2) << c.what;
    }
}

TEST(RegistryImportLine, SixteenFieldsOrABlankLineAreShort)
{
    RegistryImport::Line l;
    // Sixteen fields and an empty line are both short. A line of twenty fields is accepted, so
    // fields past the seventeenth are tolerated.
    EXPECT_FALSE(RegistryImport::parseLine(dataLine({{1, "1"}}, 16), &l));
    EXPECT_FALSE(RegistryImport::parseLine(QString(), &l));
    EXPECT_TRUE(RegistryImport::parseLine(dataLine({{1, "1"}}, 20), &l));
}

TEST(RegistryImportLine, TextsOfTheClosingBox)
{
    // The count follows the fixed text, zero included. The two blanks before the line number are
    // part of the expected message.
    EXPECT_EQ(RegistryImport::completedText(2500), QStringLiteral("Operazione completata 2500"));
    EXPECT_EQ(RegistryImport::completedText(0), QStringLiteral("Operazione completata 0"));
    EXPECT_EQ(RegistryImport::shortLineText(3),
              QStringLiteral("Caricamento interrotto.\n\nMeno di 16 campi alla riga  3"));
}

TEST_F(RegistryImportRun, LoadGivesTheFilesClubsAndAthletes)
{
    // The second data line repeats athlete code 1234 and club 12 under another name, and adds
    // second club 345 and category XX. The third has a seven-digit code, a six-digit club and an
    // empty category.
    const QString path = writeFile({kHeader, athlete("1234", "Rossi", "12", "NUOTO ROMA"),
                                    athlete("1234", "de Santis", "12", "ALTRO NOME", "345", "SECONDA SOC", "XX"),
                                    athlete("7654321", "BIANCHI", "123456", "TERZA", QString(), QString(), QString())});
    // A null progress pointer is accepted; the load runs without reporting progress.
    const auto out = RegistryImport(meet).run(path, nullptr);
    ASSERT_EQ(out.result, RegistryImport::Result::Completed) << out.message.toStdString();
    EXPECT_EQ(out.athletesAdded, 3);
    EXPECT_EQ(out.message, QStringLiteral("Operazione completata 3"));
    // A club code met again keeps the first name; the second club is added and preferred.
    EXPECT_EQ(rows(QStringLiteral("SELECT CodSoc, Societa, Regione FROM Societa ORDER BY ID")),
              (QStringList{"000012|NUOTO ROMA|<null>", "000345|SECONDA SOC|<null>", "123456|TERZA|<null>"}));
    // Two lines with one code give two athletes; the surname keeps the file's case.
    EXPECT_EQ(rows(QStringLiteral("SELECT CodAtl, Cognome, Nome, Sesso, Anno, Categoria, CodSoc, DataNascita, "
                                  "CategoriaKtl FROM Atleti ORDER BY ID")),
              (QStringList{"001234|Rossi|Mario|M|2010|RAGAZZI|000012|<null>|<null>",
                           "001234|de Santis|Mario|M|2010|???|000345|<null>|<null>",
                           "7654321|BIANCHI|Mario|M|2010||123456|<null>|<null>"}));
    // The rows checked above hold nothing of SetUp's VECCHIA and VECCHIO, so the load replaced
    // both tables while Iscrizioni kept its one row.
    EXPECT_EQ(count("Iscrizioni"), 1) << "entries are not touched";
}

// A code of other digits (another script's, a superscript) or of letters is refused with its line
// and field, and the registry stays as it was.
TEST_F(RegistryImportRun, CodesOfOtherDigitsAreRefusedWithTheirLine)
{
    const struct
    {
        int field;
        const char* value;
        const char* refusal;
    } cases[] = {
        {1, "\u0661\u0662\u0663\u0664\u0665", "Campo 1 - Codice atleta [ \u0661\u0662\u0663\u0664\u0665 ]"},
        {1, "12\u00B3", "Campo 1 - Codice atleta [ 12\u00B3 ]"},
        {1, "A12", "Campo 1 - Codice atleta [ A12 ]"},
        {9, "\u0967\u0968", "Campo 9 - Codice società [ \u0967\u0968 ]"},
        {13, "\uFF13", "Campo 13 - Codice società [ \uFF13 ]"},
    };
    const QString good = athlete("1", "ROSSI", "1", "S1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The VERDI line, which names both clubs, has one field replaced by the case's value. The
        // good lines on either side show that the refusal stops the whole load.
        QStringList f = athlete("2", "VERDI", "2", "S2", "3", "S3").split(u';');
        f[c.field - 1] = QString::fromUtf8(c.value);
        // A file marked UTF-8 can carry any script's digits; a plain one only its own letters.
        const QString path = writeBytes("\xEF\xBB\xBF" + (QStringList{kHeader, good, good, f.join(u';'), good}
                                                                .join(QStringLiteral("\r\n")))
                                                               .toUtf8());
        const auto out = RegistryImport(meet).run(path, nullptr);
        EXPECT_EQ(out.result, RegistryImport::Result::WrongField);
        EXPECT_EQ(out.lineNumber, 3);
        EXPECT_EQ(out.message, QStringLiteral("Caricamento interrotto.\n\n") + QString::fromUtf8(c.refusal) +
                                   QStringLiteral(" non corretto alla riga  3\nAtleti e società non sono stati "
                                                  "modificati."));
        EXPECT_TRUE(keptOldRegistry());
    }
}

TEST_F(RegistryImportRun, HeaderOnlyFileIsRefusedAndChangesNothing)
{
    // A header alone counts as a file with no lines, and the message names the path.
    const QString path = writeFile({kHeader});
    const auto out = RegistryImport(meet).run(path, nullptr);
    EXPECT_EQ(out.result, RegistryImport::Result::NoLines);
    EXPECT_EQ(out.message,
              QStringLiteral("Caricamento interrotto.\n\nIl file ") + path + QStringLiteral(" non contiene righe"));
    EXPECT_TRUE(keptOldRegistry());
}

TEST_F(RegistryImportRun, FileWithControlBytesIsRefusedAndChangesNothing)
{
    const QByteArray good = AnsiText::encode(athlete("1", "ROSSI", "1", "S1"));
    // QByteArray("\0", 1) needs the explicit length, because the one-argument form stops at the
    // NUL and would give an empty array. Each bad byte is placed after the first three bytes of
    // the second data line.
    for (const QByteArray& bad : {QByteArray("\0", 1), QByteArray("\x01"), QByteArray("\x1B"), QByteArray("\x0C")}) {
        const QString path =
            writeBytes(AnsiText::encode(kHeader) + "\r\n" + good + "\r\n" + good.left(3) + bad + good.mid(3) + "\r\n");
        const auto out = RegistryImport(meet).run(path, nullptr);
        EXPECT_EQ(out.result, RegistryImport::Result::NotText) << int(bad[0]);
        EXPECT_EQ(out.message, QStringLiteral("Caricamento interrotto.\n\nIl file non è un file di testo: ") + path);
        EXPECT_TRUE(keptOldRegistry());
    }
    // A tab is ordinary text.
    const QString tabbed = writeBytes(AnsiText::encode(kHeader) + "\r\n" + good.left(3) + "\t" + good.mid(3));
    // The same line with a tab in its first field still completes, so changed() reports that the
    // registry was replaced.
    EXPECT_TRUE(RegistryImport(meet).run(tabbed, nullptr).changed());
}

TEST_F(RegistryImportRun, FilesWithCrOrLfLineEndsLoadAsTheirCrLfTwin)
{
    // Three data lines naming two clubs, so each line-end form must give the same three athletes
    // and the same two clubs.
    const QStringList lines{kHeader, athlete("1", "ROSSI", "1", "S1"), athlete("2", "VERDI", "2", "S2"),
                            athlete("3", "NERI", "1", "S1")};
    QStringList loaded;
    // Each run replaces the previous load, so the snapshot taken after a run shows only that run's
    // rows.
    for (const char* end : {"\r\n", "\r", "\n"}) {
        const auto out =
            RegistryImport(meet).run(writeBytes(AnsiText::encode(lines.join(QString::fromUtf8(end)))), nullptr);
        ASSERT_EQ(out.message, QStringLiteral("Operazione completata 3")) << end;
        loaded.append(rows(QStringLiteral("SELECT CodAtl, Cognome, CodSoc FROM Atleti ORDER BY ID")).join(u' ') + u'/' +
                      rows(QStringLiteral("SELECT CodSoc, Societa FROM Societa ORDER BY ID")).join(u' '));
    }
    // The codes "1", "2" and "3" are padded to six digits, and club S1 appears once although two
    // lines name it.
    EXPECT_EQ(loaded[0], QStringLiteral("000001|ROSSI|000001 000002|VERDI|000002 000003|NERI|000001/"
                                        "000001|S1 000002|S2"));
    EXPECT_EQ(loaded[1], loaded[0]);
    EXPECT_EQ(loaded[2], loaded[0]);
}

TEST_F(RegistryImportRun, Utf8FileWithItsMarkStoresAccentedNamesExactly)
{
    // "niccolò" in proper case becomes "Niccolò". The apostrophe in DELL'ACQUA and the accented
    // capitals are stored as given.
    const QString text =
        (QStringList{kHeader, athlete("1", QStringLiteral("FORLÌ"), "1", QStringLiteral("CANTÙ NUOTO")),
                     dataLine({{1, "2"},
                               {2, QStringLiteral("DELL'ACQUA")},
                               {3, QStringLiteral("niccolò")},
                               {9, "1"},
                               {10, QStringLiteral("CANTÙ NUOTO")}})})
            .join(QStringLiteral("\r\n"));
    const auto out = RegistryImport(meet).run(writeBytes("\xEF\xBB\xBF" + text.toUtf8()), nullptr);
    ASSERT_EQ(out.message, QStringLiteral("Operazione completata 2"));
    EXPECT_EQ(rows(QStringLiteral("SELECT CodSoc, Societa FROM Societa")),
              QStringList{QStringLiteral("000001|CANTÙ NUOTO")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Cognome, Nome FROM Atleti ORDER BY ID")),
              (QStringList{QStringLiteral("FORLÌ|Mario"), QStringLiteral("DELL'ACQUA|Niccolò")}));

    // The same bytes without the mark, as an editor saves UTF-8, give the same names; the file in
    // Windows-1252 too.
    for (const QByteArray& bytes : {text.toUtf8(), AnsiText::encode(text)}) {
        ASSERT_EQ(RegistryImport(meet).run(writeBytes(bytes), nullptr).message,
                  QStringLiteral("Operazione completata 2"));
        EXPECT_EQ(rows(QStringLiteral("SELECT CodSoc, Societa FROM Societa")),
                  QStringList{QStringLiteral("000001|CANTÙ NUOTO")});
        EXPECT_EQ(rows(QStringLiteral("SELECT Cognome, Nome FROM Atleti ORDER BY ID")),
                  (QStringList{QStringLiteral("FORLÌ|Mario"), QStringLiteral("DELL'ACQUA|Niccolò")}));
    }

    // A file marked UTF-8 whose bytes are not UTF-8 is refused.
    const QString bad = writeBytes("\xEF\xBB\xBF" + AnsiText::encode(text));
    const auto refused = RegistryImport(meet).run(bad, nullptr);
    EXPECT_EQ(refused.result, RegistryImport::Result::Unreadable);
    EXPECT_TRUE(refused.message.contains(QStringLiteral("non è un testo UTF-8 valido")))
        << refused.message.toStdString();
    // The refused load leaves the two athletes of the last good load in place.
    EXPECT_EQ(count("Atleti"), 2);
}

TEST_F(RegistryImportRun, ShortLineChangesNothing)
{
    // The 16-field line is the third data line. Neither the two lines before it nor the line after
    // it are stored.
    const QString path = writeFile({kHeader, athlete("1", "A", "1", "S1"), athlete("2", "B", "2", "S2"),
                                    dataLine({{1, "3"}}, 16), athlete("4", "D", "4", "S4")});
    const auto out = RegistryImport(meet).run(path, nullptr);
    EXPECT_EQ(out.result, RegistryImport::Result::ShortLine);
    EXPECT_EQ(out.lineNumber, 3);
    EXPECT_EQ(out.message, QStringLiteral("Caricamento interrotto.\n\nMeno di 16 campi alla riga  3"));
    EXPECT_TRUE(keptOldRegistry());
}

TEST_F(RegistryImportRun, BlankLineIsAShortLine)
{
    const auto out = RegistryImport(meet).run(writeFile({kHeader, athlete("1", "A", "1", "S1"), QString()}), nullptr);
    EXPECT_EQ(out.result, RegistryImport::Result::ShortLine);
    EXPECT_EQ(out.lineNumber, 2);
    EXPECT_TRUE(keptOldRegistry());
}

TEST_F(RegistryImportRun, UnreadableOrEmptyFileChangesNothing)
{
    // Created and closed at once, so the file exists with zero bytes.
    QFile empty(ts.file(QStringLiteral("vuoto.lsq")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    struct Case
    {
        QString path;
        RegistryImport::Result result;
    };
    // A missing file and a directory are both Unreadable. The empty file is NoLines, like a file
    // holding only a header.
    for (const Case& c : {Case{ts.file(QStringLiteral("manca.lsq")), RegistryImport::Result::Unreadable},
                          Case{ts.path(), RegistryImport::Result::Unreadable},
                          Case{empty.fileName(), RegistryImport::Result::NoLines}}) {
        const auto out = RegistryImport(meet).run(c.path, nullptr);
        EXPECT_EQ(out.result, c.result) << c.path.toStdString();
        EXPECT_TRUE(out.message.startsWith(QStringLiteral("Caricamento interrotto."))) << out.message.toStdString();
        EXPECT_TRUE(keptOldRegistry());
    }
}

TEST_F(RegistryImportRun, YearStoredOnlyWhenItsFirstCharactersAreDigits)
{
    // "1990abc" keeps its leading digits, 1990, while "ab12" stores NULL; both lines are still
    // loaded.
    const QString path = writeFile({kHeader, dataLine({{1, "1"}, {5, "1990abc"}}), dataLine({{1, "2"}, {5, "ab12"}})});
    ASSERT_TRUE(RegistryImport(meet).run(path, nullptr).changed());
    EXPECT_EQ(rows(QStringLiteral("SELECT Anno FROM Atleti ORDER BY ID")), (QStringList{"1990", "<null>"}));
}

TEST_F(RegistryImportRun, CaptionNamesTheLineEvery999Lines)
{
    // 2500 athletes with codes 0 to 2499 and club codes i % 7, which makes seven clubs, "000000"
    // to "000006".
    QStringList lines{kHeader};
    for (int i = 0; i < 2500; ++i)
        lines.append(athlete(QString::number(i), QStringLiteral("X"), QString::number(i % 7), QStringLiteral("S")));
    RecordingProgress p;
    const auto out = RegistryImport(meet).run(writeFile(lines), &p);
    EXPECT_EQ(out.message, QStringLiteral("Operazione completata 2500"));
    EXPECT_EQ(p.captions,
              (QStringList{"Leggo il file LSQ", "Caricamento Atleti. Riga  999", "Caricamento Atleti. Riga  1998"}));
    EXPECT_EQ(count("Atleti"), 2500);
    EXPECT_EQ(count("Societa"), 7);
    ASSERT_FALSE(p.values.isEmpty());
    for (int v : p.values) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 100);
    }
}

// A file whose header line is missing would lose its first athlete without a word.
TEST_F(RegistryImportRun, FileWithoutItsHeaderIsRefusedNamingLineOne)
{
    const QString path = writeFile({athlete("1234", "Rossi", "12", "NUOTO ROMA"), athlete("1235", "Bianchi", "12", "NUOTO ROMA")});
    const auto out = RegistryImport(meet).run(path, nullptr);
    EXPECT_EQ(out.result, RegistryImport::Result::NoHeader);
    EXPECT_EQ(out.lineNumber, 1);
    EXPECT_EQ(out.message, QStringLiteral("Caricamento interrotto.\n\nManca la riga di intestazione: la riga  1 è una "
                                          "riga di dati\nAtleti e società non sono stati modificati."));
    EXPECT_TRUE(keptOldRegistry());
}

namespace {

// A club, an athlete and an entry as the meet holds them before an import.
void addClub(Connection& c, const char* code, const char* name)
{
    // Unlike the fixture's inserts in the other tests, these helpers check no result; they only
    // set up rows for the import to meet.
    c.execute(QStringLiteral("INSERT INTO Societa (CodSoc, Societa) VALUES (?, ?)"),
              {QString::fromUtf8(code), QString::fromUtf8(name)});
}
void addAthlete(Connection& c, const char* code, const char* surname, const char* name, const char* club)
{
    c.execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, Anno, CodSoc) VALUES (?, ?, ?, 'M', "
                             "2010, ?)"),
              {QString::fromUtf8(code), QString::fromUtf8(surname), QString::fromUtf8(name), QString::fromUtf8(club)});
}
void enter(Connection& c, const char* code, const char* club)
{
    // An individual entry (flag 'A') in SL50 under the given athlete and club.
    c.execute(QStringLiteral("INSERT INTO Iscrizioni (CodAtl, Gara, FlagStaffetta, CodSoc) VALUES (?, 'SL50', 'A', ?)"),
              {QString::fromUtf8(code), QString::fromUtf8(club)});
}

} // namespace

// A new issue lacks three entered swimmers: ROSSI under a new code, a guest club's swimmer on a
// relay leg (in no registry), one added at the entry window. All stay with their clubs, and the
// closing box names them; the entries keep their athletes.
TEST_F(RegistryImportRun, EnteredAthletesTheFileLacksStayWithTheirClubsAndAreNamed)
{
    // 1000007 is entered but appears in the file only as 6000007, 9990001 only swims a relay leg,
    // 0000042's club 777777 is in no file, and 1000008 is in the file.
    addClub(meet, "100001", "PRIMA");
    addClub(meet, "999001", "OSPITI NUOTO");
    addClub(meet, "777777", "FINESTRA NUOTO");
    addAthlete(meet, "1000007", "ROSSI", "Ugo", "100001");
    addAthlete(meet, "1000008", "BIANCHI", "Ivo", "100001");
    addAthlete(meet, "9990001", "OSPITE", "Gino", "999001");
    addAthlete(meet, "0000042", "FINESTRA", "Lia", "777777");
    enter(meet, "1000007", "100001");
    enter(meet, "1000008", "100001");
    enter(meet, "0000042", "777777");
    // The relay's own CodAtl, 0000099, names no athlete in the meet. Nothing is kept for it, and
    // it stays without an athlete, as does SetUp's entry 0000009.
    meet.execute(QStringLiteral("INSERT INTO Iscrizioni (CodAtl, CodAtl1, Gara, FlagStaffetta, CodSoc, ProgrStaf) "
                                "VALUES ('0000099', '9990001', 'SL4X50', 'S', '999001', '1')"));
    const QString path = writeFile({kHeader, athlete("1000008", "BIANCHI", "100001", "PRIMA"),
                                    athlete("6000007", "ROSSI", "100001", "PRIMA"),
                                    athlete("1000009", "VERDI", "100002", "SECONDA")});
    const auto out = RegistryImport(meet).run(path, nullptr);
    ASSERT_EQ(out.result, RegistryImport::Result::Completed) << out.message.toStdString();
    EXPECT_EQ(out.athletesAdded, 3);
    // Three athletes are kept, plus two clubs, 999001 and 777777, which the file lacks; 100001 is
    // in the file and is not counted as kept.
    EXPECT_EQ(out.athletesKept, 3);
    EXPECT_EQ(out.clubsKept, 2);
    EXPECT_EQ(out.message, QStringLiteral("Operazione completata 3\n\nAtleti iscritti non presenti nel file, mantenuti: "
                                          "3 \u2014 1000007 ROSSI Ugo, 9990001 OSPITE Gino, 0000042 FINESTRA Lia\n\n"
                                          "Società delle iscrizioni non presenti nel file, mantenute: 2 \u2014 999001 "
                                          "OSPITI NUOTO, 777777 FINESTRA NUOTO"));
    EXPECT_EQ(rows(QStringLiteral("SELECT CodAtl, Cognome, Nome, Sesso, Anno, CodSoc FROM Atleti ORDER BY CodAtl")),
              (QStringList{"0000042|FINESTRA|Lia|M|2010|777777", "1000007|ROSSI|Ugo|M|2010|100001",
                           "1000008|BIANCHI|Mario|M|2010|100001", "1000009|VERDI|Mario|M|2010|100002",
                           "6000007|ROSSI|Mario|M|2010|100001", "9990001|OSPITE|Gino|M|2010|999001"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT CodSoc, Societa FROM Societa ORDER BY CodSoc")),
              (QStringList{"100001|PRIMA", "100002|SECONDA", "777777|FINESTRA NUOTO", "999001|OSPITI NUOTO"}));
    // Every code an entry names (but the one the meet had lost before) has its athlete.
    EXPECT_EQ(rows(QStringLiteral("SELECT c FROM (SELECT CodAtl AS c FROM Iscrizioni UNION SELECT CodAtl1 FROM "
                                  "Iscrizioni) WHERE c IS NOT NULL AND c NOT IN (SELECT CodAtl FROM Atleti) ORDER BY c")),
              (QStringList{"0000009", "0000099"}));

    // The next issue holding every entered swimmer reports as before and keeps nothing more.
    const auto again = RegistryImport(meet).run(
        writeFile({kHeader, athlete("1000007", "ROSSI", "100001", "PRIMA"), athlete("1000008", "BIANCHI", "100001", "PRIMA"),
                   athlete("9990001", "OSPITE", "999001", "OSPITI NUOTO"),
                   athlete("42", "FINESTRA", "777777", "FINESTRA NUOTO")}),
        nullptr);
    EXPECT_EQ(again.message, QStringLiteral("Operazione completata 4"));
    EXPECT_EQ(again.athletesKept, 0);
    EXPECT_EQ(again.clubsKept, 0);
    // The two-digit "42" pads to "000042", the same number as the entered "0000042", so the
    // entered form is the one stored.
    EXPECT_EQ(rows(QStringLiteral("SELECT CodAtl FROM Atleti ORDER BY CodAtl")),
              (QStringList{"0000042", "1000007", "1000008", "9990001"}));
    // SECONDA (100002) is dropped, since neither this file nor any entry names it, which leaves
    // three clubs.
    EXPECT_EQ(count("Societa"), 3);
}

// A swimmer entered under a code of other leading zeros (an entries file writes seven digits,
// this file gives six) stays one athlete under the entries' code, issue after issue, for codes of
// four to seven digits; an athlete no entry names is replaced by the file's row, in its form.
TEST_F(RegistryImportRun, CodeEnteredWithOtherZerosKeepsItsForm)
{
    struct Case
    {
        const char* held;
        const char* inFile;
        bool entered;
        const char* stored;
    };
    // The last case is not entered, so the file's row replaces it in the file's six-digit form,
    // "012345". Each case runs two issues, to show the form holds on the second load too.
    for (const Case c : {Case{"0001234", "1234", true, "0001234"}, Case{"0012345", "12345", true, "0012345"},
                         Case{"0123456", "123456", true, "0123456"}, Case{"1234567", "1234567", true, "1234567"},
                         Case{"0012345", "12345", false, "012345"}}) {
        SCOPED_TRACE(c.held);
        // Clearing entries and athletes first makes each case start from its one athlete.
        meet.execute(QStringLiteral("DELETE FROM Iscrizioni"));
        meet.execute(QStringLiteral("DELETE FROM Atleti"));
        addAthlete(meet, c.held, "ROSSO", "Ugo", "000001");
        if (c.entered)
            enter(meet, c.held, "000001");
        for (int issue = 0; issue < 2; ++issue) {
            const auto out =
                RegistryImport(meet).run(writeFile({kHeader, athlete(c.inFile, "ROSSI", "1", "S1")}), nullptr);
            EXPECT_EQ(out.message, QStringLiteral("Operazione completata 1"));
            EXPECT_EQ(rows(QStringLiteral("SELECT CodAtl, Cognome FROM Atleti")),
                      QStringList{QString::fromUtf8(c.stored) + QStringLiteral("|ROSSI")});
        }
    }
}

// A number the meet holds in two forms, neither the file's, is not guessed: the line is loaded
// as the file gives it, both entered forms stay, and the box names the number.
TEST_F(RegistryImportRun, NumberHeldInTwoFormsIsNamedNotGuessed)
{
    // Both forms are entered, and the file's "12345" pads to "012345", a third form. The import
    // picks neither, so all three forms end up stored side by side.
    addAthlete(meet, "12345", "ROSSO", "Ugo", "000001");
    addAthlete(meet, "0012345", "ROSSO", "Ugo", "000001");
    enter(meet, "12345", "000001");
    enter(meet, "0012345", "000001");
    const auto out = RegistryImport(meet).run(writeFile({kHeader, athlete("12345", "ROSSI", "1", "S1")}), nullptr);
    EXPECT_EQ(out.message, QStringLiteral("Operazione completata 1\n\nAtleti iscritti non presenti nel file, mantenuti: "
                                          "2 \u2014 12345 ROSSO Ugo, 0012345 ROSSO Ugo\n\nCodici che la "
                                          "manifestazione ha in più forme, caricati come nel file: 1 \u2014 012345"));
    EXPECT_EQ(rows(QStringLiteral("SELECT CodAtl FROM Atleti ORDER BY CodAtl")),
              (QStringList{"0012345", "012345", "12345"}));
}
