/*
 * Tests the results import. ResultsFileReader::convert turns one file line into a WorkRow or a
 * refusal. The frmRisultatiDaFile window loads a file into the shared work table tempIscrizioni
 * and saves it, and ResultsSaver::save writes work rows into Iscrizioni. Lines are built by
 * resultLine() from a default individual row, and whole files come from write() or from the meet's
 * own export; loaded() drives the window's picker and Load button. Saving asks two scripted
 * questions: whether to delete the existing entries, then a confirmation.
 */
#include "ResultFilesFixture.h"

#include "entryfiles/WorkTable.h"
#include "entryfiles/frmIscrizioniDaFile.h"
#include "entryfiles/frmLogIscrizioni.h"
#include "platform/AnsiText.h"
#include "platform/Database.h"
#include "resultfiles/ResultsFileLayout.h"
#include "resultfiles/ResultsFileReader.h"
#include "resultfiles/ResultsSaver.h"
#include "resultfiles/frmRisultatiDaFile.h"
#include "shell/Events.h"
#include "shell/Globals.h"
#include "shell/Startup.h"
#include "shell/deOrvex.h"
#include "shell/frmFile.h"
#include "shell/frmMain.h"
#include "support/LogWindow.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using Dialogs::Answer;

namespace {

// A result row of the layout: {field, value} pairs over a complete individual row.
QString resultLine(const QMap<int, QString>& changes = {})
{
    // Keys are 1-based field numbers. The names are lowercase and the club code "456" is short, so
    // tests can see the import restore the meet's own forms: "Luca", "AQUA SPORT" and "000456".
    QMap<int, QString> v{{1, "21"},        {2, "J"},     {3, "M"},           {4, "_"},
                         {5, "_"},         {6, "D"},     {7, "54321"},       {8, "BIANCHI"},
                         {9, "luca"},      {10, "456"},  {11, "aqua sport"}, {16, "010487"},
                         {17, "M"},        {18, "_"},    {20, "R"},          {22, "COPPA ESTATE"},
                         {23, "20240420"}, {24, "0900"}, {25, "50"},         {26, "LIVORNO"},
                         {30, "00789"}};
    // A change replaces or adds a field, and an empty value blanks it.
    for (auto it = changes.begin(); it != changes.end(); ++it)
        v[it.key()] = it.value();
    // Starts from 30 empty strings, so unset fields stay empty and the join gives 29 separators;
    // keys must lie in 1 to 30.
    QStringList f(30);
    for (auto it = v.begin(); it != v.end(); ++it)
        f[it.key() - 1] = it.value();
    return f.join(u';');
}

class ResultsImport : public ResultFilesFixture
{
protected:
    void SetUp() override
    {
        // Every test gets club 000456 and four athletes, all in that club.
        ResultFilesFixture::SetUp();
        addClub("000456", "AQUA SPORT");
        addAthlete("0054321", "BIANCHI", "Luca", "M");
        addAthlete("0011111", "ROSSI", "Marco", "M");
        addAthlete("0022222", "VERDI", "Paolo", "M");
        addAthlete("0033333", "NERI", "Gino", "M");
    }
    void TearDown() override
    {
        // Closes the import window and runs pending deferred deletions, so the next test finds no
        // leftover window.
        frmRisultatiDaFile::chiudi();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ResultFilesFixture::TearDown();
    }
    Connection& db() { return deOrvex::Manifestazione(); }
    QString write(const QStringList& lines)
    {
        // The header from ResultsFileLayout is written first, then the given lines.
        const QString path = ts.file(QStringLiteral("risultati.csv"));
        QStringList all{ResultsFileLayout::headerLine()};
        all += lines;
        EXPECT_TRUE(AnsiText::writeLines(path, all));
        return path;
    }
    frmRisultatiDaFile& loaded(const QString& path)
    {
        // Opens the window through the menu, which needs an open meet.
        frmMain::instance().trigger(QStringLiteral("mnuImportFile"));
        frmRisultatiDaFile& w = frmRisultatiDaFile::instance();
        // The picker is modal, so this handler must be registered before the click that opens it.
        // It sets the global fileScelto and hides the picker.
        dlg.onModal([path](QWidget* picker) {
            fileScelto = TextOrNumber(path);
            picker->hide();
        });
        QTest::mouseClick(w.cmdSelFile, Qt::LeftButton);
        // Load reads the file into the work table; the returned window shows the outcome.
        QTest::mouseClick(w.cmdCarica, Qt::LeftButton);
        return w;
    }
    void expectLog(LogSeen* seen) { ::expectLog(dlg, seen); }
    // A relay team of AQUA SPORT led by `firstLeg`, with its splits, added to the meet; then the
    // meet's results file made by "CSV" and loaded by the import window.
    frmRisultatiDaFile& exportedRelayLoaded(const QString& firstLeg)
    {
        // Only splits 2, 4 and 6 are given. The export writes the finish as leg 4's 400 m split,
        // so after the import the entry also has Passaggio8.
        addEntry({{"FlagStaffetta", "S"},
                  {"CodAtl", firstLeg},
                  {"CodAtl1", "0011111"},
                  {"CodAtl2", "0022222"},
                  {"CodAtl3", "0033333"},
                  {"CodSoc", "000456"},
                  {"ProgrStaf", "1"},
                  {"Gara", "MI4X100"},
                  {"SessoGara", "M"},
                  {"CategoriaGara", "Juniores"},
                  {"TempoConseguito", "04.30.00"},
                  {"Passaggio2", "01.05.00"},
                  {"Passaggio4", "02.15.00"},
                  {"Passaggio6", "03.25.00"}});
        frmMain::instance().trigger(QStringLiteral("mnuCSV"));
        // Drops the export's report, so later message checks see only the import.
        dlg.clear();
        return loaded(ts.meetsFolder() + QStringLiteral("Risultati_TEST.csv"));
    }
    // Every converted line is numbered 5, so refusals read "alla riga  5".
    ResultsFileReader::Line convert(const QString& line) { return ResultsFileReader::convert(db(), line, 5); }
    WorkRow row(const QMap<int, QString>& changes = {}) { return convert(resultLine(changes)).row; }
};

QString stop(const QString& reason)
{
    // Every refusal text begins with this heading and a blank line, ended with CRLF.
    return QStringLiteral("Caricamento interrotto.\r\n\r\n") + reason;
}

} // namespace

TEST_F(ResultsImport, LineBecomesAWorkRow)
{
    // Field 12 sets team 2 and field 21 sets passage 100 on an otherwise complete row.
    const ResultsFileReader::Line l = convert(resultLine({{12, "2"}, {21, "100"}}));
    ASSERT_TRUE(l.hasRow);
    EXPECT_EQ(l.message, "");
    EXPECT_EQ(l.meetName, "COPPA ESTATE");
    const WorkRow& r = l.row;
    EXPECT_EQ(r.numRiga, 5);
    // Code 21 gives event DO100, and category letter J gives "Juniores"; the athlete's category
    // comes from the meet, "JUNIORES".
    EXPECT_EQ(r.gara, "DO100");
    EXPECT_EQ(r.codGaraKTL, "21");
    EXPECT_EQ(r.categoriaGara, "Juniores");
    EXPECT_EQ(r.livelloGara, "D");
    EXPECT_EQ(r.annoGara, "");
    // Code "54321" is padded to seven digits, and the time "010487" gets its dots back.
    EXPECT_EQ(r.codAtl, "0054321");
    EXPECT_EQ(r.categoriaAtl, "JUNIORES");
    EXPECT_EQ(r.nome, "Luca");
    EXPECT_EQ(r.codSoc, "000456");
    EXPECT_EQ(r.societa, "AQUA SPORT");
    EXPECT_EQ(r.progrStaf, "2");
    EXPECT_EQ(r.tempoConseguito.value_or("<none>"), "01.04.87");
    EXPECT_EQ(r.tipoAtl, "_");
    EXPECT_EQ(r.tipoRisultato, "R");
    EXPECT_EQ(r.passaggio.value_or("<none>"), "100");
    EXPECT_EQ(r.dataGara, "20240420");
    EXPECT_EQ(r.numerocartellino.value_or("<none>"), "00789");
    EXPECT_EQ(r.flagStaffetta, "A");
    // The file carries no entry time, so the no-time is filled in.
    EXPECT_EQ(r.tempoIscrizione.value_or("<none>"), "99.99.99");

    // "999999" becomes the no-time, while an empty field leaves no time at all.
    EXPECT_EQ(row({{16, "999999"}}).tempoConseguito.value_or("<none>"), "99.99.99");
    EXPECT_FALSE(row({{16, ""}}).tempoConseguito.has_value());
    EXPECT_FALSE(row({{21, ""}}).passaggio.has_value());
    // Field 4 gives the event year only when it holds digits; "____" leaves it empty.
    EXPECT_EQ(row({{4, "2008"}}).annoGara, "2008");
    EXPECT_EQ(row({{4, "____"}}).annoGara, "");
    // The club name is uppercased and cut to 29 characters.
    EXPECT_EQ(row({{11, "società nuoto di una città lunga lunga"}}).societa, "SOCIETÀ NUOTO DI UNA CITTÀ LU");
    // Code 81 with no athlete is read as a relay row with no athlete category.
    EXPECT_EQ(row({{1, "81"}, {7, ""}}).flagStaffetta, "S");
    EXPECT_EQ(row({{1, "81"}, {7, ""}}).categoriaAtl, "");
    // With flagSalvamento set, codes map to other events: "00" becomes OS50 and "04" becomes
    // SL400. TearDown clears the flag.
    flagSalvamento = true;
    EXPECT_EQ(row({{1, "00"}}).gara, "OS50");
    EXPECT_EQ(row({{1, "04"}}).gara, "SL400");
}

TEST_F(ResultsImport, LineTestsRefuseWithTheLastFailingMessage)
{
    QStringList f = resultLine().split(u';');
    // 27 fields are refused, 28 are accepted with the card left empty, and a 31st field is
    // ignored.
    EXPECT_EQ(convert(f.mid(0, 27).join(u';')).message, stop("Meno di 29 campi alla riga  5"));
    EXPECT_FALSE(convert(f.mid(0, 27).join(u';')).hasRow);
    const ResultsFileReader::Line shortLine = convert(f.mid(0, 28).join(u';'));
    EXPECT_EQ(shortLine.message, "");
    EXPECT_EQ(shortLine.row.numerocartellino.value_or("<none>"), "");
    EXPECT_EQ(convert(resultLine() + QStringLiteral(";extra")).message, "");

    // The message quotes the code padded to seven digits.
    EXPECT_EQ(convert(resultLine({{7, "99"}})).message, stop("Atleta codice 0000099 alla riga  5 non presente"));
    // Refusal texts number fields their own way, not by position in the file. The code at position
    // 1 is quoted as field 4, the sex at 3 as field 22 and the date at 23 as field 32.
    EXPECT_EQ(convert(resultLine({{1, "1"}})).message, stop("Campo 4 - Codice gara [ 1 ]  non corretto alla riga  5"));
    EXPECT_EQ(convert(resultLine({{1, "77"}, {3, "Q"}})).message,
              stop("Campo 22 - Sesso gara [ Q ]  non corretto alla riga  5"));
    // Unknown athlete and a day-first date: only the date refusal stands.
    const ResultsFileReader::Line both = convert(resultLine({{7, "99"}, {23, "3/5/2024"}}));
    // Refused by the date check, the line still has a row; only the message marks it as refused.
    EXPECT_TRUE(both.hasRow);
    EXPECT_EQ(both.message, stop("Campo 32 - Data manifestazione [ 3/5/2024 ]  non corretta alla riga  5"));
}

// A number, code or date written in another script's digits (or other characters) is refused with
// its line; the load stops there and nothing is saved, as for any refused line.
TEST_F(ResultsImport, NumbersAndCodesOfOtherDigitsAreRefusedWithTheirLine)
{
    const struct
    {
        int field;
        const char* value;
        const char* refusal;
    } cases[] = {
        {7, "\u0665\u0664\u0663\u0662\u0661", "Campo 7 - Codice atleta [ \u0665\u0664\u0663\u0662\u0661 ]  non corretto"},
        {7, "54321\u0661", "Campo 7 - Codice atleta [ 54321\u0661 ]  non corretto"},
        {10, "\u0664\u0665\u0666", "Campo 10 - Codice società [ \u0664\u0665\u0666 ]  non corretto"},
        {10, "45\u00B9", "Campo 10 - Codice società [ 45\u00B9 ]  non corretto"},
        {12, "\u0967", "Campo 12 - Progressivo società staffetta [ \u0967 ]  non corretto"},
        {21, "\uFF15\uFF10", "Campo 21 - Passaggio [ \uFF15\uFF10 ]  non corretto"},
        {30, "\u0667\u0668\u0669", "Campo 30 - Numero cartellino [ \u0667\u0668\u0669 ]  non corretto"},
        {23, "2024\u0660\u0664\u0662\u0660", "Campo 32 - Data manifestazione [ 2024\u0660\u0664\u0662\u0660 ]  "
                                                "non corretta"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Each case puts its value at a file position; the expected message names the field by its
        // own number.
        const ResultsFileReader::Line l = convert(resultLine({{c.field, QString::fromUtf8(c.value)}}));
        EXPECT_EQ(l.message, stop(QString::fromUtf8(c.refusal) + QStringLiteral(" alla riga  5")));
    }
    // The same junk in a file (a superscript digit, one its code page carries): the load stops at
    // its line and Save stays off.
    addEntry({{"FlagStaffetta", "A"}, {"CodAtl", "0054321"}, {"Gara", "DO100"}, {"TempoConseguito", "00.30.00"}});
    const QStringList before = rows("SELECT * FROM Iscrizioni");
    frmRisultatiDaFile& w = loaded(write({resultLine(), resultLine({{10, "45\u00B9"}}), resultLine()}));
    EXPECT_EQ(w.lblMsgErrore->text(), stop("Campo 10 - Codice società [ 45\u00B9 ]  non corretto alla riga  2"));
    EXPECT_FALSE(w.cmdSalva->isEnabled());
    // Calls the handler directly to show it does nothing while Save is off.
    w.cmdSalva_Click();
    EXPECT_EQ(rows("SELECT * FROM Iscrizioni"), before);
}

TEST_F(ResultsImport, TimeFieldIsEmptyOrSixDigits)
{
    // Six digits are read as minutes, seconds and hundredths, so "995999" is 99'59"99 and passes;
    // "999999" is the no-time. Split rows (field 20 "P" at 50 m) are checked the same way.
    for (const char* good : {"", "999999", "012345", "000000", "005999", "995999"}) {
        EXPECT_EQ(convert(resultLine({{16, good}})).message, "") << good;
        EXPECT_EQ(convert(resultLine({{16, good}, {20, "P"}, {21, "50"}})).message, "") << good;
    }
    EXPECT_EQ(row({{16, "012345"}}).tempoConseguito.value_or("<none>"), "01.23.45");
    // The last four fail on the seconds (65, 60, 99 and 99). The others fail on length, sign,
    // letters, separators or full-width digits.
    for (const char* bad : {"999.99.99", "1e308", "ab.cd.ef", "12:34", "-01234", "-1", "12345", "0123456", " 12345",
                            "01234x", "０１２３４５", "006500", "996000", "009999", "999900"}) {
        // The message quotes the field as read, blanks at its ends dropped.
        const QString refusal = stop(
            QStringLiteral("Campo 16 - Tempo risultato [ %1 ]  non corretto alla riga  5").arg(QString(bad).trimmed()));
        // A failing time leaves no time on the row.
        const ResultsFileReader::Line result = convert(resultLine({{16, bad}}));
        EXPECT_EQ(result.message, refusal);
        EXPECT_FALSE(result.row.tempoConseguito.has_value()) << bad;
        EXPECT_EQ(convert(resultLine({{16, bad}, {20, "P"}, {21, "50"}})).message, refusal);
    }
}

TEST_F(ResultsImport, BadTimeStopsTheLoadAndTheMeetStaysAsItWas)
{
    addEntry({{"FlagStaffetta", "A"}, {"CodAtl", "0054321"}, {"Gara", "SL50"}, {"TempoConseguito", "00.30.00"}});
    const QStringList before = rows("SELECT * FROM Iscrizioni");
    // Six digits whose seconds pass 59 are no time either.
    for (const char* bad : {"999.99.99", "006500", "996000"}) {
        frmRisultatiDaFile& w = loaded(write({resultLine(), resultLine({{16, bad}}), resultLine()}));
        EXPECT_EQ(w.lblMsgErrore->text(),
                  stop(QStringLiteral("Campo 16 - Tempo risultato [ %1 ]  non corretto alla riga  2").arg(bad)));
        EXPECT_FALSE(w.cmdSalva->isEnabled()) << bad;
        w.cmdSalva_Click();
        // Compared with the full rows taken before any load.
        EXPECT_EQ(rows("SELECT * FROM Iscrizioni"), before) << bad;
    }
}

TEST_F(ResultsImport, DisqualificationWithoutTimeKeepsNoTime)
{
    // "999999" is the file's no-time: like an empty field, it leaves no time swum to print.
    const QVector<WorkRow> work{row({{18, "S"}, {19, "V"}, {16, "999999"}}), row({{18, "S"}, {16, ""}}),
                                row({{18, "S"}, {19, "C"}, {16, "010203"}})};
    // Saves the work rows straight into Iscrizioni, without the window.
    const ResultsSaver::Outcome o = ResultsSaver::save(db(), work, false);
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    // All three store the no-time with the "  ----  " form. The note is "Squal." plus the reason
    // when there is one, and temposqual keeps only a real time swum, 01.02.03.
    EXPECT_EQ(rows("SELECT TempoConseguito, TempoConseguitoForm, Note, temposqual FROM Iscrizioni ORDER BY ID"),
              (QStringList{"99.99.99|  ----  |Squal. V|<null>", "99.99.99|  ----  |Squal.|<null>",
                           "99.99.99|  ----  |Squal. C|01.02.03"}));
}

TEST_F(ResultsImport, ExportedFileComesBackAfterReplacingTheEntries)
{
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
    // Exports the individual entry together with a relay led by the same athlete, then loads the
    // file. That gives 3 individual lines (result plus two splits) and 5 relay lines (closing row
    // plus four leg splits), 8 in all.
    frmRisultatiDaFile& w = exportedRelayLoaded("0054321");
    EXPECT_EQ(w.lblMsgErrore->text(), "Caricamento completato");
    EXPECT_EQ(w.grdCaption(), "n.  8 Righe");
    EXPECT_EQ(w.txtManifestazione->text(), "COPPA ESTATE");
    ASSERT_TRUE(w.cmdSalva->isEnabled());

    LogSeen log;
    // Yes deletes the existing entries and results, and OK confirms the replacement.
    dlg.answer({Answer::Yes, Answer::OK});
    expectLog(&log);
    QTest::mouseClick(w.cmdSalva, Qt::LeftButton);
    ASSERT_EQ(dlg.messages().size(), 2);
    EXPECT_EQ(dlg.messages()[0].text, "Cancellazione iscrizioni e risultati esistenti?  ");
    EXPECT_EQ(dlg.messages()[0].icon, Dialogs::Icon::Question);
    EXPECT_EQ(dlg.messages()[1].text, "Le iscrizioni e risultati esistenti verranno CANCELLATI \r\n\r\n"
                                      "e sostituite dalle nuove iscrizioni caricate.\r\n\r\nConfermi?");
    // The log lists one line per file line, numbered 1 to 8.
    ASSERT_TRUE(log.shown);
    EXPECT_EQ(log.caption, "Inserite n.  8 iscrizioni");
    const QString bianchi = QStringLiteral("BIANCHI Luca").leftJustified(30);
    EXPECT_EQ(
        log.ok,
        (QStringList{
            "     1 " + bianchi + "  DO100   inserita", "     2 " + bianchi + "  DO100   inserito passaggio",
            "     3 " + bianchi + "  DO100   inserito passaggio", "     4 AQUA SPORT  MI4X100   inserita",
            "     5 AQUA SPORT  MI4X100   inserito passaggio", "     6 AQUA SPORT  MI4X100   inserito passaggio",
            "     7 AQUA SPORT  MI4X100   inserito passaggio", "     8 AQUA SPORT  MI4X100   inserito passaggio"}));
    EXPECT_TRUE(log.ko.isEmpty());
    // Once saved, the same load cannot be saved again.
    EXPECT_FALSE(w.cmdSalva->isEnabled()) << "a second save would add every result again";

    // The card comes back as 789 because the file wrote it in number form; the event date is the
    // meet's, filled in by the export.
    EXPECT_EQ(rows("SELECT FlagStaffetta, Gara, SessoGara, CategoriaGara, CodSoc, CodAtl, TempoConseguito, "
                   "TempoConseguitoForm, DataGara, numerocartellino, AnnoGara, LivelloGara, Passaggio1, Passaggio2, "
                   "Note, temposqual FROM Iscrizioni WHERE FlagStaffetta = 'A'"),
              QStringList{"A|DO100|M|Juniores|000456|0054321|01.04.87|01.04.87|20/04/2024|789|||00.31.02|01.04.87|"
                          "<null>|"});
    // Swimmer names are rebuilt as surname plus first name, and the finish written as leg 4's
    // split lands in Passaggio8.
    EXPECT_EQ(rows("SELECT ProgrStaf, CodAtl, CodAtl1, CodAtl2, CodAtl3, Staff1, Staff2, Staff3, Staff4, "
                   "Passaggio2, Passaggio4, Passaggio6, Passaggio8, TempoConseguito FROM Iscrizioni "
                   "WHERE FlagStaffetta = 'S'"),
              QStringList{"1|0054321|0011111|0022222|0033333|BIANCHI Luca|ROSSI Marco|VERDI Paolo|NERI Gino|"
                          "01.05.00|02.15.00|03.25.00|04.30.00|04.30.00"});
}

TEST_F(ResultsImport, SixDigitCodesComeBackAsTheMeetHoldsThem)
{
    // The registry import stores six-digit codes; the file writes the number alone.
    addAthlete("054322", "GRIGI", "Anna", "M");
    addEntry({{"FlagStaffetta", "A"},
              {"CodAtl", "054322"},
              {"CodSoc", "000456"},
              {"Gara", "DO100"},
              {"SessoGara", "M"},
              {"CategoriaGara", "Juniores"},
              {"TempoConseguito", "1.04.87"},
              {"numerocartellino", "00790"}});
    // The code 054322 is exported as 54322. The import must match it to the stored six-digit code
    // rather than pad it to 0054322.
    frmRisultatiDaFile& w = exportedRelayLoaded("054322");
    EXPECT_EQ(w.lblMsgErrore->text(), "Caricamento completato");
    ASSERT_TRUE(w.cmdSalva->isEnabled());
    LogSeen log;
    dlg.answer({Answer::Yes, Answer::OK});
    expectLog(&log);
    QTest::mouseClick(w.cmdSalva, Qt::LeftButton);
    EXPECT_TRUE(log.ko.isEmpty()) << log.ko.join(u'\n').toStdString();
    EXPECT_EQ(rows("SELECT FlagStaffetta, CodAtl, TempoConseguito FROM Iscrizioni ORDER BY FlagStaffetta"),
              (QStringList{"A|054322|01.04.87", "S|054322|04.30.00"}));
    EXPECT_EQ(rows("SELECT Staff1 FROM Iscrizioni WHERE FlagStaffetta = 'S'"), QStringList{"GRIGI Anna"});
}

TEST_F(ResultsImport, ExportedMeetComesBackIntoAFreshMeetEntryByEntry)
{
    const QStringList more[] = {{"0044444", "GIALLI", "Ugo"},
                                {"0055555", "BLU", "Ivo"},
                                {"0066666", "ROSA", "Ezio"},
                                {"0077777", "MARRONI", "Aldo"}};
    for (const QStringList& a : more)
        addAthlete(a[0], a[1], a[2], "M");
    const QMap<QString, QVariant> common{
        {"CodSoc", "000456"},       {"SessoGara", "M"},   {"CategoriaGara", "Juniores"},
        {"DataGara", "20/04/2024"}, {"OraGara", "09.00"}, {"TempoIscrizione", "99.99.99"},
        {"temposqual", ""}};
    // Each entry takes the common values, then its own, then the KTL code derived from its event.
    auto entry = [&](const QMap<QString, QVariant>& values) {
        QMap<QString, QVariant> v = common;
        v.insert(values);
        v.insert("CodGaraKTL", numeroDaCodiceGara(v.value("Gara")));
        addEntry(v);
    };
    // One athlete's heat and final of one event, each with its splits.
    entry({{"FlagStaffetta", "A"},
           {"CodAtl", "0054321"},
           {"Gara", "DO100"},
           {"LivelloGara", "Eliminatorie"},
           {"TempoConseguito", "01.05.00"},
           {"Passaggio1", "00.31.00"},
           {"Passaggio2", "01.05.00"},
           {"numerocartellino", "789"}});
    entry({{"FlagStaffetta", "A"},
           {"CodAtl", "0054321"},
           {"Gara", "DO100"},
           {"LivelloGara", "Finali"},
           {"TempoConseguito", "01.04.00"},
           {"Passaggio1", "00.30.50"},
           {"Passaggio2", "01.04.00"},
           {"numerocartellino", "789"}});
    // Disqualified with and without the time swum.
    entry({{"FlagStaffetta", "A"},
           {"CodAtl", "0011111"},
           {"Gara", "SL50"},
           {"TempoConseguito", "99.99.99"},
           {"Note", "Squal. V"},
           {"temposqual", "00.29.10"}});
    entry({{"FlagStaffetta", "A"},
           {"CodAtl", "0022222"},
           {"Gara", "SL100"},
           {"TempoConseguito", "99.99.99"},
           {"Note", "Squal. C"},
           {"temposqual", QVariant()}});
    // Two unnumbered teams of one club, each with its four swimmers and eight splits.
    auto team = [&](const QStringList& codes, const QStringList& names, int offset) {
        QMap<QString, QVariant> v{{"FlagStaffetta", "S"}, {"Gara", "SL4X100"},   {"ProgrStaf", ""},
                                  {"CodAtl", codes[0]},   {"CodAtl1", codes[1]}, {"CodAtl2", codes[2]},
                                  {"CodAtl3", codes[3]}};
        for (int leg = 0; leg < 4; ++leg)
            v.insert(QStringLiteral("Staff%1").arg(leg + 1), names[leg]);
        // Split k is k/2 minutes and 30·(k mod 2) + offset seconds. With offset 1 that gives
        // 00.31.00, 01.01.00 and so on up to 04.01.00; offset 2 ends at 04.02.00, which is also
        // the finish.
        for (int k = 1; k <= 8; ++k)
            v.insert(QStringLiteral("Passaggio%1").arg(k),
                     QStringLiteral("0%1.%2.00").arg(k / 2).arg(30 * (k % 2) + offset, 2, 10, QChar(u'0')));
        v.insert("TempoConseguito", v.value("Passaggio8"));
        entry(v);
    };
    team({"0011111", "0022222", "0033333", "0054321"}, {"ROSSI Marco", "VERDI Paolo", "NERI Gino", "BIANCHI Luca"}, 1);
    team({"0044444", "0055555", "0066666", "0077777"}, {"GIALLI Ugo", "BLU Ivo", "ROSA Ezio", "MARRONI Aldo"}, 2);

    // Every column the file carries, in an order that tells each entry from the others.
    QString columns = QStringLiteral("FlagStaffetta, Gara, CodGaraKTL, SessoGara, CategoriaGara, CodSoc, "
                                     "coalesce(ProgrStaf, ''), TempoConseguito, coalesce(Note, ''), temposqual, "
                                     "DataGara, coalesce(numerocartellino, '')");
    // coalesce maps NULL to '', so these columns match whether stored as NULL or empty. temposqual
    // is left bare, so its NULL shows.
    for (const char* c : {"CodAtl", "CodAtl1", "CodAtl2", "CodAtl3", "Staff1", "Staff2", "Staff3", "Staff4"})
        columns += QStringLiteral(", coalesce(%1, '')").arg(QString::fromLatin1(c));
    for (int k = 1; k <= 29; ++k)
        columns += QStringLiteral(", coalesce(Passaggio%1, '')").arg(k);
    // Ordering by flag, event and time separates the heat from the final, and the two teams from
    // each other.
    const QString all = QStringLiteral("SELECT ") + columns +
                        QStringLiteral(" FROM Iscrizioni ORDER BY FlagStaffetta, Gara, TempoConseguito");
    const QStringList source = rows(all);
    ASSERT_EQ(source.size(), 6);
    // The disqualification without a time swum has a NULL temposqual.
    ASSERT_EQ(source.filter("|Squal. C|<null>|").size(), 1);

    frmMain::instance().trigger(QStringLiteral("mnuCSV"));
    const QString file = ts.file(QStringLiteral("esportato.csv"));
    // Copied out of the meets folder, so the file stays at hand after another meet is opened.
    ASSERT_TRUE(QFile::copy(ts.meetsFolder() + QStringLiteral("Risultati_TEST.csv"), file));
    // The export still writes the no-time of a disqualification without a time swum.
    const QStringList verdi = AnsiText::readLines(file).lines.filter(QStringLiteral(";S;C;R;"));
    ASSERT_EQ(verdi.size(), 1);
    EXPECT_EQ(verdi[0].split(u';').value(15), "999999");
    dlg.clear();

    FixtureHeader h;
    h.code = QStringLiteral("NUOVO");
    // A second meet becomes the open one and starts empty. Its club and all eight athletes are
    // added so every line finds them.
    ts.openMeet(h);
    ASSERT_EQ(rows("SELECT count(*) FROM Iscrizioni"), QStringList{"0"});
    addClub("000456", "AQUA SPORT");
    for (const QStringList& a : QVector<QStringList>{{"0054321", "BIANCHI", "Luca"},
                                                     {"0011111", "ROSSI", "Marco"},
                                                     {"0022222", "VERDI", "Paolo"},
                                                     {"0033333", "NERI", "Gino"}} +
                                    QVector<QStringList>(std::begin(more), std::end(more)))
        addAthlete(a[0], a[1], a[2], "M");

    frmRisultatiDaFile& w = loaded(file);
    ASSERT_EQ(w.lblMsgErrore->text(), "Caricamento completato");
    LogSeen log;
    // No keeps the new meet's existing entries and adds to them; OK confirms.
    dlg.answer({Answer::No, Answer::OK});
    expectLog(&log);
    QTest::mouseClick(w.cmdSalva, Qt::LeftButton);
    ASSERT_TRUE(log.shown);
    EXPECT_TRUE(log.ko.isEmpty());
    const QStringList imported = rows(all);
    ASSERT_EQ(imported.size(), source.size());
    // Every selected column of each of the six entries must equal the source's.
    for (int i = 0; i < source.size(); ++i)
        EXPECT_EQ(imported[i], source[i]) << "entry " << i + 1;
}

TEST_F(ResultsImport, RefusedLineStopsTheLoadAndKeepsSaveOff)
{
    frmRisultatiDaFile& w = loaded(write({resultLine(), resultLine({{7, "99"}}), resultLine()}));
    EXPECT_EQ(w.lblMsgErrore->text(), stop("Atleta codice 0000099 alla riga  2 non presente"));
    // The refusal is shown in red.
    EXPECT_EQ(w.lblMsgErrore->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
    EXPECT_EQ(w.numeroRighe(), 2);
    EXPECT_EQ(rows("SELECT NumRiga FROM tempIscrizioni ORDER BY NumRiga"), (QStringList{"1", "2"}));
    EXPECT_FALSE(w.cmdSalva->isEnabled());
}

TEST_F(ResultsImport, SaveAppliesOnlyTheWindowsOwnLoad)
{
    frmRisultatiDaFile& w = loaded(write({resultLine()}));
    ASSERT_TRUE(w.cmdSalva->isEnabled());
    // The entries import empties the shared table behind this window's back.
    WorkTable::empty(db());
    w.cmdSalva_Click();
    // The window checks the table before writing, refuses, and turns Save off.
    EXPECT_EQ(lastMessage(), "I dati caricati sono cambiati: ripetere il caricamento");
    EXPECT_FALSE(w.cmdSalva->isEnabled());
    EXPECT_EQ(rows("SELECT count(*) FROM Iscrizioni"), QStringList{"0"});
}

TEST_F(ResultsImport, CancelledQuestionChangesNothing)
{
    addEntry({{"FlagStaffetta", "A"}, {"CodAtl", "0054321"}, {"Gara", "SL50"}});
    frmRisultatiDaFile& w = loaded(write({resultLine()}));
    // No keeps the existing entries, so the second box is the add confirmation; Cancel there stops
    // the save and leaves Save on.
    dlg.answer({Answer::No, Answer::Cancel});
    w.cmdSalva_Click();
    EXPECT_EQ(lastMessage(), "I risultati verranno AGGIUNTI a quelli esistenti.\r\n\r\n"
                             "Eventuali iscrizioni uguali verranno DUPLICATE.\r\n\r\nConfermi?");
    EXPECT_EQ(rows("SELECT Gara FROM Iscrizioni"), QStringList{"SL50"});
    EXPECT_TRUE(w.cmdSalva->isEnabled());
}

TEST_F(ResultsImport, ResultRowsMapStatusAndAddEntries)
{
    // Status S with reason V and a time gives the no-time plus temposqual. N gives "Non part." and
    // keeps the default time 01.04.87. A with 000000 gives "Non part." with the no-time. S without
    // a reason gives "Squal." and keeps the default time as temposqual.
    QVector<WorkRow> work{row({{18, "S"}, {19, "V"}, {16, "003100"}}), row({{1, "00"}, {18, "N"}}),
                          row({{1, "01"}, {18, "A"}, {16, "000000"}}), row({{1, "02"}, {18, "S"}}),
                          row({{18, "_"}, {16, "010000"}})};
    const ResultsSaver::Outcome o = ResultsSaver::save(db(), work, false);
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_EQ(o.saved, 5);
    // The last row repeats the first row's athlete and event, so it is logged as a double but
    // still inserted.
    EXPECT_TRUE(o.logLines.last().endsWith("DO100   inserita doppia"));
    EXPECT_EQ(rows("SELECT Gara, TempoConseguito, TempoConseguitoForm, Note, temposqual FROM Iscrizioni ORDER BY ID"),
              (QStringList{"DO100|99.99.99|  ----  |Squal. V|00.31.00", "SL50|01.04.87|01.04.87|Non part.|",
                           "SL100|99.99.99|  ----  |Non part.|", "SL200|99.99.99|  ----  |Squal.|01.04.87",
                           "DO100|01.00.00|01.00.00|<null>|"}));
}

TEST_F(ResultsImport, SplitRowsFindTheirEntryOrAreListedApart)
{
    // Team 2 is added before team 1, so the team-2 entry has the lower ID.
    addEntry({{"FlagStaffetta", "S"},
              {"CodSoc", "000456"},
              {"ProgrStaf", "2"},
              {"Gara", "SL4X25"},
              {"SessoGara", "M"},
              {"CategoriaGara", "Juniores"}});
    addEntry({{"FlagStaffetta", "S"},
              {"CodSoc", "000456"},
              {"ProgrStaf", "1"},
              {"Gara", "SL4X25"},
              {"SessoGara", "M"},
              {"CategoriaGara", "Juniores"}});
    // Builds a code 65 row with field 12 as the team, field 21 as the metres and field 20 as "P".
    auto split = [this](const char* team, const char* code, const char* surname, const char* metres, const char* time) {
        return row({{1, "65"}, {7, code}, {8, surname}, {12, team}, {16, time}, {20, "P"}, {21, metres}});
    };
    // Team 1's four splits at 25 to 100 m fill Passaggio1 to 4 and name CodAtl to CodAtl3, with
    // Staff names built from the row's surname and the default first name. Team 0's 50 m split
    // goes to the team-2 entry as Passaggio2 and its second swimmer. The last row is an individual
    // split with no entry.
    QVector<WorkRow> work{
        split("1", "11111", "ROSSI", "25", "001500"),   split("1", "22222", "VERDI", "50", "003000"),
        split("1", "33333", "NERI", "75", "004500"),    split("1", "54321", "BIANCHI", "100", "010000"),
        split("0", "54321", "BIANCHI", "50", "003100"), // team 0: the club's first relay
        row({{1, "00"}, {20, "P"}, {21, "50"}})};
    const ResultsSaver::Outcome o = ResultsSaver::save(db(), work, false);
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_EQ(o.saved, 5);
    // KO lines number rows by their place in the list, here the sixth row.
    EXPECT_EQ(o.koLines, QStringList{"    6   0054321    KO iscrizione non trovata"});
    EXPECT_EQ(rows("SELECT ProgrStaf, Passaggio1, Passaggio2, Passaggio3, Passaggio4, CodAtl, CodAtl1, CodAtl2, "
                   "CodAtl3, Staff1, Staff4 FROM Iscrizioni ORDER BY ID"),
              (QStringList{"2|<null>|00.31.00|<null>|<null>|<null>|0054321|<null>|<null>|<null>|<null>",
                           "1|00.15.00|00.30.00|00.45.00|01.00.00|0011111|0022222|0033333|0054321|ROSSI Luca|"
                           "BIANCHI Luca"}));
}

TEST_F(ResultsImport, SplitAndLegRowsGoToTheEntryTheirResultRowAdded)
{
    auto result = [this](const QMap<int, QString>& f) {
        QMap<int, QString> v{{20, "R"}};
        v.insert(f);
        return row(v);
    };
    auto split = [this](const QMap<int, QString>& f) {
        QMap<int, QString> v{{20, "P"}};
        v.insert(f);
        return row(v);
    };
    // An empty field 12 leaves both teams unnumbered; they differ only in their finish.
    const QMap<int, QString> teamA{{1, "81"}, {7, ""}, {8, ""}, {9, ""}, {12, ""}, {16, "040000"}};
    const QMap<int, QString> teamB{{1, "81"}, {7, ""}, {8, ""}, {9, ""}, {12, ""}, {16, "040500"}};
    // Field 9 "x" is the first name, stored as "X" in the swimmer names.
    auto leg = [&](const char* code, const char* surname, const char* metres, const char* time) {
        return split({{1, "81"}, {7, code}, {8, surname}, {9, "x"}, {12, ""}, {16, time}, {21, metres}});
    };
    // One athlete's final and heat of one event; then two unnumbered teams of one club.
    const QVector<WorkRow> work{result({{16, "010400"}}),
                                split({{16, "003050"}, {21, "50"}}),
                                result({{16, "010500"}}),
                                split({{16, "003100"}, {21, "50"}}),
                                result(teamA),
                                leg("11111", "ROSSI", "100", "010000"),
                                leg("22222", "VERDI", "200", "020000"),
                                result(teamB),
                                leg("54321", "BIANCHI", "100", "010100"),
                                leg("33333", "NERI", "200", "020100")};
    // Each split follows the result row it belongs to. The final (010400) comes first, so its
    // 00.30.50 goes to the first entry and the heat's split to the second. Legs at 100 and 200 m
    // fill Passaggio2 and 4 and the first two swimmers of their own team.
    const ResultsSaver::Outcome o = ResultsSaver::save(db(), work, false);
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    // The legs no row names are told, team by team, at the line of the team's result.
    EXPECT_EQ(o.koLines, (QStringList{"    5   AQUA SPORT SL4X100    KO senza atleta in frazione 3, 4",
                                      "    8   AQUA SPORT SL4X100    KO senza atleta in frazione 3, 4"}));
    EXPECT_EQ(rows("SELECT Gara, TempoConseguito, coalesce(Passaggio1, ''), coalesce(Passaggio2, ''), "
                   "coalesce(Passaggio4, ''), "
                   "CodAtl, coalesce(CodAtl1, ''), coalesce(Staff1, ''), coalesce(Staff2, '') FROM Iscrizioni "
                   "ORDER BY ID"),
              (QStringList{"DO100|01.04.00|00.30.50|||0054321|||", "DO100|01.05.00|00.31.00|||0054321|||",
                           "SL4X100|04.00.00||01.00.00|02.00.00|0011111|0022222|ROSSI X|VERDI X",
                           "SL4X100|04.05.00||01.01.00|02.01.00|0054321|0033333|BIANCHI X|NERI X"}));
}

TEST_F(ResultsImport, MenuNeedsAnOpenMeet)
{
    Startup::blankMeetValues();
    // With no meet open, the menu refuses before the window is made.
    frmMain::instance().trigger(QStringLiteral("mnuImportFile"));
    EXPECT_FALSE(frmRisultatiDaFile::isLoaded());
    EXPECT_EQ(lastMessage(), "Nessuna manifestazione aperta");
}

TEST_F(ResultsImport, NewFileChoiceNeedsANewLoadAndACancelledOneChangesNothing)
{
    frmRisultatiDaFile& w = loaded(write({resultLine()}));
    const QString first = w.txtNomeFile->text();
    ASSERT_TRUE(w.cmdSalva->isEnabled());
    // This time the picker is cancelled, so the name, the load and Save stay as they were.
    dlg.onModal([](QWidget* picker) { static_cast<frmFile*>(picker)->cmdAnnulla_Click(); });
    QTest::mouseClick(w.cmdSelFile, Qt::LeftButton);
    EXPECT_EQ(w.txtNomeFile->text(), first);
    EXPECT_TRUE(w.cmdSalva->isEnabled());
    EXPECT_EQ(w.grdCaption(), "n.  1 Righe");

    const QString other = ts.file(QStringLiteral("altro.csv"));
    // A copy under another name, so the choice changes while the contents stay the same.
    QFile::copy(first, other);
    dlg.onModal([other](QWidget* picker) {
        fileScelto = TextOrNumber(other);
        picker->hide();
    });
    QTest::mouseClick(w.cmdSelFile, Qt::LeftButton);
    EXPECT_EQ(w.txtNomeFile->text(), other);
    // A new file turns Save off and Load on until it is loaded.
    EXPECT_FALSE(w.cmdSalva->isEnabled());
    EXPECT_TRUE(w.cmdCarica->isEnabled());
}

TEST_F(ResultsImport, TheTwoImportsCloseEachOtherAfterAReadOfTheSharedTable)
{
    frmIscrizioniDaFile::mostra();
    ASSERT_TRUE(frmIscrizioniDaFile::isLoaded());
    frmRisultatiDaFile& w = loaded(write({resultLine()}));
    // The entries window's closing takes effect once pending deferred deletions run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frmIscrizioniDaFile::isLoaded());
    EXPECT_TRUE(frmRisultatiDaFile::isLoaded());

    // An entries read empties the table under this window: it closes.
    frmIscrizioniDaFile::mostra();
    frmIscrizioniDaFile& e = frmIscrizioniDaFile::instance();
    const QString entries = ts.file(QStringLiteral("iscrizioni.csv"));
    // A file of one line is enough for the entries load to run.
    AnsiText::writeLines(entries, {QStringLiteral("intestazione")});
    dlg.onModal([entries](QWidget* picker) {
        fileScelto = TextOrNumber(entries);
        picker->hide();
    });
    e.cmdSelFile_Click();
    e.cmdCarica_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frmRisultatiDaFile::isLoaded());
    (void)w;
    e.close();
}

// Names stored with control characters and ";": the results file writes them as blanks, so the
// program's own import reads every line of the file it made.
TEST_F(ResultsImport, AFileMadeFromNamesWithControlCharactersIsReadBackWhole)
{
    // The club name gets \x01, ";" and a tab; the surname gets \x1F and \x7F, and the note a
    // vertical tab.
    ASSERT_EQ(db().execute(QStringLiteral("UPDATE Societa SET Societa = ? WHERE CodSoc = '000456'"),
                           {QStringLiteral("AQUA\x01SPORT;\tROMA")}),
              1);
    ASSERT_EQ(db().execute(QStringLiteral("UPDATE Atleti SET Cognome = ? WHERE CodAtl = '0054321'"),
                           {QStringLiteral("BIAN\x1F"
                                           "CHI\x7F")}),
              1);
    addEntry({{"FlagStaffetta", "A"},
              {"CodAtl", "0054321"},
              {"CodSoc", "000456"},
              {"Gara", "DO100"},
              {"SessoGara", "M"},
              {"CategoriaGara", "Juniores"},
              {"TempoConseguito", "01.04.87"},
              {"Note", "Bene\x0B"}});
    frmMain::instance().trigger(QStringLiteral("mnuCSV"));
    const QString file = ts.meetsFolder() + QStringLiteral("Risultati_TEST.csv");
    const QStringList lines = AnsiText::readLines(file).lines;
    // Header plus one data line means no character split the line.
    ASSERT_EQ(lines.size(), 2);
    // Each such character is written as a blank, so the ";" adds no field.
    EXPECT_TRUE(lines[1].contains(QStringLiteral(";BIAN CHI ;"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral(";AQUA SPORT  ROMA;"))) << lines[1].toStdString();
    dlg.clear();

    frmRisultatiDaFile& w = loaded(file);
    EXPECT_EQ(w.lblMsgErrore->text(), "Caricamento completato");
    EXPECT_EQ(w.grdCaption(), "n.  1 Righe");
}

// Two programs on one meets folder: A loads its results, B loads other rows into the same work
// table meanwhile; A's save, checked at the write, stores nothing of either and says so.
TEST_F(ResultsImport, ASaveAfterAnotherProgramsLoadStoresNothingOfEither)
{
    // One row loaded by this program, plus the stamp it saw.
    ASSERT_TRUE(WorkTable::insert(db(), row({{16, "010203"}})));
    const WorkTable::Stamp loaded = WorkTable::stamp(db());
    ASSERT_TRUE(loaded.valid());
    Connection other(QStringLiteral("otherProgram"));
    ASSERT_TRUE(other.openFile(meetPath));
    // The other connection replaces the rows, as another program's load would.
    ASSERT_GE(other.execute(QStringLiteral("DELETE FROM tempIscrizioni")), 0);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(WorkTable::insert(other, row({{16, "020304"}})));
    // Saving against the old stamp is refused as stale, and none of the other program's three rows
    // is stored either.
    const ResultsSaver::Outcome o = ResultsSaver::save(db(), false, loaded);
    EXPECT_FALSE(o.ok);
    EXPECT_TRUE(o.stale);
    EXPECT_EQ(o.error, QStringLiteral("I dati caricati sono cambiati: ripetere il caricamento"));
    EXPECT_EQ(o.saved, 0);
    EXPECT_EQ(rows("SELECT count(*) FROM Iscrizioni"), QStringList{"0"});
    // The table as it now stands, loaded again: saved whole.
    const ResultsSaver::Outcome again = ResultsSaver::save(db(), false, WorkTable::stamp(db()));
    ASSERT_TRUE(again.ok) << again.error.toStdString();
    EXPECT_EQ(again.saved, 3);
    EXPECT_EQ(rows("SELECT count(*) FROM Iscrizioni"), QStringList{"3"});
}

// A file of no row would let "Salva" replace the meet's entries and results with none.
TEST_F(ResultsImport, FileOfNoRowAfterItsHeaderIsRefusedAndSaveStaysOff)
{
    addEntry({{"FlagStaffetta", "A"}, {"CodAtl", "0054321"}, {"Gara", "DO100"}, {"TempoConseguito", "00.30.00"}});
    const QStringList before = rows("SELECT * FROM Iscrizioni");
    const QString path = ts.file(QStringLiteral("vuoto.csv"));
    // The header is followed by an end-of-file byte, once after CRLF and once after a bare LF.
    for (const char* end : {"\r\n\x1A", "\n\x1A"}) {
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(ResultsFileLayout::headerLine().toLatin1() + end);
        }
        frmRisultatiDaFile& w = loaded(path);
        EXPECT_EQ(w.lblMsgErrore->text(), stop(QStringLiteral("Il file ") + path + QStringLiteral(" non contiene righe")));
        EXPECT_FALSE(w.cmdSalva->isEnabled());
        // Answers are scripted so the save could go through if it ran; it must not.
        dlg.answer({Answer::Yes, Answer::OK});
        w.cmdSalva_Click();
        EXPECT_EQ(rows("SELECT * FROM Iscrizioni"), before);
    }
}

// The number form keeps a negative code's sign (0000-12 is written -12): it reads back padded to
// the code the meet holds; a sign anywhere else, or alone, is no code.
TEST_F(ResultsImport, SignedCodeReadsBackPaddedAndOtherSignsAreRefused)
{
    addAthlete("0000-12", "MENO", "Dodici", "M");
    // "-12" is padded to the meet's "0000-12".
    EXPECT_EQ(row({{7, "-12"}}).codAtl, "0000-12");
    EXPECT_EQ(convert(resultLine({{7, "-12"}})).message, "");
    // A signed card number is accepted as well.
    EXPECT_EQ(convert(resultLine({{30, "-5"}})).message, "");
    for (const char* bad : {"-", "1-2", "--12", "12-", "+12"})
        EXPECT_EQ(convert(resultLine({{7, bad}})).message,
                  stop(QStringLiteral("Campo 7 - Codice atleta [ %1 ]  non corretto alla riga  5").arg(bad)))
            << bad;

    // The meet's own export of such an athlete, and its import: the row comes back whole.
    addEntry({{"FlagStaffetta", "A"},
              {"CodAtl", "0000-12"},
              {"CodSoc", "000456"},
              {"Gara", "DO100"},
              {"SessoGara", "M"},
              {"CategoriaGara", "Juniores"},
              {"TempoConseguito", "1.04.87"}});
    frmMain::instance().trigger(QStringLiteral("mnuCSV"));
    const QString file = ts.meetsFolder() + QStringLiteral("Risultati_TEST.csv");
    const AnsiText::ReadResult written = AnsiText::readLines(file);
    ASSERT_TRUE(written.ok);
    ASSERT_EQ(written.lines.size(), 2);
    // The written file holds "-12" in the athlete field.
    EXPECT_EQ(written.lines[1].split(u';').value(ResultsFileLayout::CodiceAtleta - 1), "-12");
    dlg.clear();
    frmRisultatiDaFile& w = loaded(file);
    EXPECT_EQ(w.lblMsgErrore->text(), "Caricamento completato");
    EXPECT_EQ(rows("SELECT CodAtl, Cognome, TempoConseguito FROM tempIscrizioni"),
              QStringList{"0000-12|MENO|01.04.87"});
}

// A file whose header line is missing would lose its first result without a word.
TEST_F(ResultsImport, FileWithoutItsHeaderIsRefusedNamingLineOne)
{
    const QString path = ts.file(QStringLiteral("senza.csv"));
    // The file opens with a data line where the header should be.
    ASSERT_TRUE(AnsiText::writeLines(path, {resultLine(), resultLine({{7, "11111"}})}));
    frmRisultatiDaFile& w = loaded(path);
    EXPECT_EQ(w.lblMsgErrore->text(), stop("Manca la riga di intestazione: la riga  1 è una riga di dati"));
    EXPECT_FALSE(w.cmdSalva->isEnabled());
}
