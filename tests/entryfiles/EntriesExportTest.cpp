/*
 * Checks the export of a meet's entries to the semicolon-separated file that the federation's
 * import reads. The first two tests cover the pure pieces: the fixed 60-column layout and the
 * value conversions. The rest run the mnuExportIsc menu item on the meet TEST. They read the file
 * back byte by byte, split it on ';' and compare it field by field, while ScriptedDialogs captures
 * the closing report box. Societa, Atleti, Iscrizioni and Programma are filled directly, which
 * shows how the writer joins entries to athletes, clubs and programme rows, which entries it
 * leaves out and in what order lines come.
 */
#include "entryfiles/EntriesFileLayout.h"
#include "entryfiles/EntriesFileWriter.h"
#include "platform/Database.h"
#include "shell/Globals.h"
#include "shell/deOrvex.h"
#include "shell/frmElaborazioneInCorso.h"
#include "shell/frmMain.h"
#include "support/ColumnTypes.h"
#include "support/MainWindow.h"
#include "support/ScriptedDialogs.h"
#include "support/TableRows.h"
#include "support/TempStartup.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The header line as the federation spells it, typed out here on its own so that a slip in the
// program's table shows.
const char* const kHeader =
    "Tipo_Atleta;Sesso_Atleta;Categoria_Atleta;Codice_Gara;Batteria;Corsia;Codice_Atleta;Cognome_Atleta;"
    "Nome_Atleta;Data_Nascita_Atleta;Codice_Societa;Denominazione_Societa;Nazionalita_Atleta;Nazione_Societa;"
    "Tempo_Iscrizione;Societa_Militare;Tipo_Tesseramento_Atleta;Codice_Societa_Origine;"
    "Denominazione_società_origine;Numero_Cartellino;Wildcard;Iscritto_Con_Segnalazione;Sesso_Gara_Programma;"
    "Categoria_Gara_Programma;Fuori_Classifica;Numero_Turni_Gara;Anno_Nascita_Gara_Dal;Anno_Nascita_Gara_Al;"
    "Rapporto_Vasca;Straniero_Residente_Dal;Codice_Concentramento;Codice_Parte;Data_Giornata;Ora_Giornata;"
    "1_Codice_Alteta_Staff;1_Cognome_Atleta_Staff;1_Nome_Atleta_Staff;1_Sesso_Atleta_Staff;"
    "1_DataNascita_Atleta_Staff;1_Categoria_Atleta_Staff;2_Codice_Alteta_Staff;2_Cognome_Atleta_Staff;"
    "2_Nome_Atleta_Staff;2_Sesso_Atleta_Staff;2_DataNascita_Atleta_Staff;2_Categoria_Atleta_Staff;"
    "3_Codice_Alteta_Staff;3_Cognome_Atleta_Staff;3_Nome_Atleta_Staff;3_Sesso_Atleta_Staff;"
    "3_DataNascita_Atleta_Staff;3_Categoria_Atleta_Staff;4_Codice_Alteta_Staff;4_Cognome_Atleta_Staff;"
    "4_Nome_Atleta_Staff;4_Sesso_Atleta_Staff;4_DataNascita_Atleta_Staff;4_Categoria_Atleta_Staff;"
    "Progressivo_Squadra_Staffetta;Comitato";

// A line of 60 fields from {column, value} pairs; the others empty.
QStringList fields(const QMap<int, QString>& values)
{
    // The 60 slots start as empty strings, so the unset columns equal the empty fields of a line;
    // keys are file column numbers, counted from 1.
    QStringList f(60);
    for (auto it = values.begin(); it != values.end(); ++it)
        f[it.key() - 1] = it.value();
    return f;
}

// The meet "TEST" open from the meets folder, the main window shown, boxes scripted.
class EntriesExport : public ::testing::Test
{
protected:
    // The meet is opened from TempStartup's meets folder and the main window is shown before any
    // menu item runs; the test stops if no meet is open.
    void SetUp() override
    {
        ts.openMeet(QStringLiteral("TEST"));
        ASSERT_TRUE(meetIsOpen());
        showMainWindow();
    }

    // Every helper below works on the open meet's connection.
    Connection& db() { return deOrvex::Manifestazione(); }
    // The export is expected in the meets folder, under Iscrizioni_ followed by the meet's name.
    QString target() const { return ts.meetsFolder() + QStringLiteral("Iscrizioni_TEST.csv"); }
    void sql(const QString& statement, const QVariantList& params = {})
    {
        // Any negative return counts as a failed statement, and the database's last error is
        // printed with it.
        ASSERT_GE(db().execute(statement, params), 0) << db().lastError().toStdString();
    }
    void athlete(const QString& code, const QString& surname, const QString& name, const QString& sex,
                 const QString& birth, const QString& category, const QString& club = QStringLiteral("001234"))
    {
        // Anno gets the first four characters of birth read as a number; QString::toInt gives 0
        // when they are not digits, as for an empty birth date.
        sql(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, DataNascita, Categoria, CodSoc, Anno) "
                           "VALUES (?,?,?,?,?,?,?,?)"),
            {code, surname, name, sex, birth, category, club, birth.left(4).toInt()});
    }
    void club(const QString& code, const QString& name)
    {
        sql(QStringLiteral("INSERT INTO Societa (CodSoc, Societa, Regione) VALUES (?,?,'')"), {code, name});
    }
    // An entry from column/value pairs.
    void entry(const QMap<QString, QVariant>& values)
    {
        // A negative count from insertRow fails the test and prints the database error.
        ASSERT_GE(insertRow(db(), QStringLiteral("Iscrizioni"), values), 0) << db().lastError().toStdString();
    }
    // NUOTO CLUB 001234 and its swimmer Rossi Mario 0012345 (M, 2012, Ragazzi).
    void rossi()
    {
        club(QStringLiteral("001234"), QStringLiteral("NUOTO CLUB"));
        athlete(QStringLiteral("0012345"), QStringLiteral("Rossi"), QStringLiteral("Mario"), QStringLiteral("M"),
                QStringLiteral("20120304"), QStringLiteral("Ragazzi"));
    }
    // Rossi's entry in SL100 M Ragazzi at 0.58.07, `more` columns added or put over these.
    void rossiSl100(const QMap<QString, QVariant>& more)
    {
        // QMap::insert with another map replaces the keys already present, so the entries in more
        // override these defaults.
        QMap<QString, QVariant> values{{"FlagStaffetta", "A"},           {"CodAtl", "0012345"},
                                       {"CodSoc", "001234"},             {"Gara", "SL100"},
                                       {"SessoGara", "M"},               {"CategoriaGara", "Ragazzi"},
                                       {"TempoIscrizione", "0.58.07"}};
        values.insert(more);
        entry(values);
    }
    // The export is run through the main window's menu, as a user would start it.
    void run() { frmMain::instance().trigger(QStringLiteral("mnuExportIsc")); }

    // The file's lines split into fields; checks the line ends and the byte form on the way.
    QList<QStringList> readBack()
    {
        QFile f(target());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The file must end in CRLF, and each piece split on LF must end in CR; the empty piece
        // after the last LF is skipped.
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        QList<QStringList> out;
        for (const QByteArray& l : bytes.split('\n')) {
            if (l.isEmpty())
                continue;
            EXPECT_TRUE(l.endsWith('\r'));
            QString text;
            // Each byte becomes the character with the same code, so the Windows-1252 byte for à
            // reads back as à, as it does in Latin-1.
            for (char c : l.chopped(1))
                text += QChar(char16_t(static_cast<unsigned char>(c))); // Latin-1 covers the bytes used here
            out.append(text.split(u';'));
        }
        return out;
    }
    QString report() const
    {
        // Only the last message box counts: it is the report that ends a run.
        const QStringList texts = dlg.messageTexts();
        return texts.isEmpty() ? QString() : texts.last();
    }
    QString reportFor(int converted, int notConverted) const
    {
        // The report names the target path and the counts of lines written and left out, each on
        // its own line.
        return QStringLiteral("Creato il file %1\nN. %2 righe convertite\nN. %3 righe NON convertite")
            .arg(target())
            .arg(converted)
            .arg(notConverted);
    }

    TempStartup ts;
    ScriptedDialogs dlg;
};

} // namespace

TEST(EntriesFileLayout, HeaderLineIsTheFederationsSpelling)
{
    // legColumn counts legs from 0: leg 1 gives the "2_" column and leg 3 the "4_" column.
    EXPECT_EQ(EntriesFileLayout::headerLine(), QString::fromUtf8(kHeader));
    EXPECT_EQ(EntriesFileLayout::columnName(EntriesFileLayout::legColumn(1, EntriesFileLayout::LegCodice)),
              "2_Codice_Alteta_Staff");
    EXPECT_EQ(EntriesFileLayout::columnName(EntriesFileLayout::legColumn(3, EntriesFileLayout::LegCategoria)),
              "4_Categoria_Atleta_Staff");
}

TEST(EntriesFileValues, ConvertToTheFileForms)
{
    struct Case
    {
        QString (*convert)(const QString&);
        const char* in;
        const char* out;
    };
    // swimTime drops the dots and pads to six digits, writing the no-time value 99.99.99 as empty.
    // date turns dd/mm/yyyy into yyyymmdd, and timeOfDay drops a dot or a colon. plainNumber trims
    // blanks and leading zeros: all zeros leave "0", 12.50 gives 12.5, a 21-digit string stays
    // whole and a letter gives empty. field turns each ';', CR and LF into one blank.
    const Case cases[] = {
        {EntriesFileWriter::swimTime, "01.34.56", "013456"},
        {EntriesFileWriter::swimTime, "0.58.07", "005807"}, // seven characters: a zero in front
        {EntriesFileWriter::swimTime, "99.99.99", ""},
        {EntriesFileWriter::swimTime, "", ""},
        {EntriesFileWriter::date, "02/03/2025", "20250302"},
        {EntriesFileWriter::date, "", ""},
        {EntriesFileWriter::timeOfDay, "15.45", "1545"},
        {EntriesFileWriter::timeOfDay, "09:05", "0905"},
        {EntriesFileWriter::timeOfDay, "", ""},
        {EntriesFileWriter::plainNumber, "012", "12"},
        {EntriesFileWriter::plainNumber, "0012345", "12345"},
        {EntriesFileWriter::plainNumber, "0000000", "0"},
        {EntriesFileWriter::plainNumber, "123456789012345678901", "123456789012345678901"},
        {EntriesFileWriter::plainNumber, " 77 ", "77"},
        {EntriesFileWriter::plainNumber, "12.50", "12.5"},
        {EntriesFileWriter::plainNumber, "12A", ""},
        {EntriesFileWriter::plainNumber, "", ""},
        {EntriesFileWriter::field, "A;B\r\nC", "A B  C"},
        {EntriesFileWriter::field, "D'ANGELO", "D'ANGELO"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.convert(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;

    EXPECT_EQ(EntriesFileWriter::categoryCode(QVariant()), "");
    EXPECT_EQ(EntriesFileWriter::categoryCode(QStringLiteral("")), "");
    EXPECT_EQ(EntriesFileWriter::categoryCode(QStringLiteral("Esordienti A")), "EA");
    EXPECT_EQ(EntriesFileWriter::categoryCode(QStringLiteral("RAGAZZI")), "R");
    EXPECT_EQ(EntriesFileWriter::categoryCode(QStringLiteral("PULCINI")), "???");
}

TEST_F(EntriesExport, MenuItemIsWiredWhileAMeetIsOpen)
{
    frmMain& m = frmMain::instance();
    // The item must be connected to a handler and enabled while a meet is open.
    ASSERT_TRUE(m.isWired(QStringLiteral("mnuExportIsc")));
    EXPECT_TRUE(m.menuItem(QStringLiteral("mnuExportIsc"))->isEnabled());
}

TEST_F(EntriesExport, MeetWithNoEntriesWritesTheHeaderAlone)
{
    // The main window is disabled while the job runs and the progress window is up.
    bool enabledDuringRun = true;
    bool progressShown = false;
    // A zero-delay timer fires only when the event loop runs, which happens inside run() while the
    // job is on, so it sees the main window disabled and the progress window shown.
    QTimer::singleShot(0, [&] {
        enabledDuringRun = frmMain::instance().isEnabled();
        progressShown = frmElaborazioneInCorso::instance().isVisible();
    });
    run();
    EXPECT_FALSE(enabledDuringRun);
    EXPECT_TRUE(progressShown);
    // Once the run ends, both are put back.
    EXPECT_TRUE(frmMain::instance().isEnabled());
    EXPECT_FALSE(frmElaborazioneInCorso::instance().isVisible());

    QFile f(target());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The header is written in Windows-1252, so its one non-ASCII letter is the single byte E0,
    // and the file ends with CRLF.
    QByteArray expected(kHeader);
    expected.replace("società", "societ\xE0"); // one Windows-1252 byte
    EXPECT_EQ(f.readAll(), expected + "\r\n");

    // Exactly one information box with an OK button reports 0 lines converted and 0 left out.
    ASSERT_EQ(dlg.messages().size(), 1);
    EXPECT_EQ(dlg.messages()[0].icon, Dialogs::Icon::Information);
    EXPECT_EQ(dlg.messages()[0].buttons, Dialogs::Buttons::OK);
    EXPECT_EQ(report(), reportFor(0, 0));
}

TEST_F(EntriesExport, IndividualRowCarriesTheFileForms)
{
    rossi();
    // Heat 3 and lane 4 are set, yet columns 5 and 6 stay empty in the expected line.
    rossiSl100({{"numerocartellino", "012"},
           {"CodParte", "P1"},
           {"DataGara", "02/03/2025"},
           {"OraGara", "15.45"},
           {"Batteria", 3},
           {"Corsia", 4}});
    run();
    EXPECT_EQ(report(), reportFor(1, 0));
    const auto lines = readBack();
    ASSERT_EQ(lines.size(), 2);
    // The surname is upper-cased, Ragazzi gives R in both the athlete and the programme category
    // columns, and the card number 012 loses its zero. The entry time, date and time of day take
    // their file forms. Both nationality columns read ITA, the fixed flags and placeholders are
    // filled, and column 60 holds a fixed text.
    EXPECT_EQ(lines[1], fields({{1, "A"},     {2, "M"},         {3, "R"},         {4, "01"},        {7, "0012345"},
                                {8, "ROSSI"}, {9, "Mario"},     {10, "20120304"}, {11, "001234"},   {12, "NUOTO CLUB"},
                                {13, "ITA"},  {14, "ITA"},      {15, "005807"},   {16, "N"},        {17, "N"},
                                {20, "12"},   {21, "N"},        {22, "N"},        {23, "M"},        {24, "R"},
                                {25, "N"},    {26, "1"},        {27, "____"},     {28, "____"},     {29, "NoRapp."},
                                {32, "P1"},   {33, "20250302"}, {34, "1545"},     {60, "SORVANTIA"}}));
}

TEST_F(EntriesExport, IndividualEntryWithoutAthleteOrClubIsWrittenWithEmptyColumns)
{
    // Neither this athlete nor this club exists in the meet, yet the line is still written and
    // counted as converted.
    entry({{"FlagStaffetta", "A"},
           {"CodAtl", "0099999"},
           {"CodSoc", "009999"},
           {"Gara", "DO50"},
           {"SessoGara", "F"},
           {"CategoriaGara", "Assoluti"},
           {"TempoIscrizione", "99.99.99"},
           {"numerocartellino", "A12"},
           {"DataGara", "02/03/2025"}});
    run();
    EXPECT_EQ(report(), reportFor(1, 0));
    const auto lines = readBack();
    ASSERT_EQ(lines.size(), 2);
    const QStringList& l = lines[1];
    ASSERT_EQ(l.size(), 60);
    // The columns taken from the athlete and the club stay empty, and so do the no-time entry
    // time, the non-numeric card number A12 and the missing time of day. The codes are copied as
    // they stand, and Assoluti gives A.
    for (int col : {2, 3, 8, 9, 10, 12, 15, 20, 34})
        EXPECT_EQ(l[col - 1], "") << col;
    EXPECT_EQ(l[6], "0099999");
    EXPECT_EQ(l[10], "009999");
    EXPECT_EQ(l[23], "A");
}

TEST_F(EntriesExport, RelaysTakeEachLegAfreshAndSkipEventsWithoutNumber)
{
    club(QStringLiteral("001234"), QStringLiteral("NUOTO CLUB"));
    athlete(QStringLiteral("0055555"), QStringLiteral("GIALLI"), QStringLiteral("Piero"), QStringLiteral("M"),
            QStringLiteral("20100101"), QStringLiteral("JUNIORES"));
    athlete(QStringLiteral("0022222"), QStringLiteral("BIANCHI"), QStringLiteral("Luca"), QStringLiteral("M"),
            QStringLiteral("20100202"), QStringLiteral("Juniores"));
    athlete(QStringLiteral("0033333"), QStringLiteral("VERDI"), QStringLiteral("Paolo"), QStringLiteral("M"),
            QStringLiteral("20100303"), QStringLiteral(""));
    // First relay: four swimmers the meet knows.
    entry({{"FlagStaffetta", "S"},
           {"CodAtl", "0055555"},
           {"CodAtl1", "0022222"},
           {"CodAtl2", "0033333"},
           {"CodAtl3", "0055555"},
           {"CodSoc", "001234"},
           {"ProgrStaf", "1"},
           {"Gara", "SL4X100"},
           {"SessoGara", "M"},
           {"CategoriaGara", "Juniores"},
           {"TempoIscrizione", "04.00.00"},
           {"DataGara", "15/03/2026"},
           {"OraGara", "10:00"}});
    // Second relay, later in the order: no leg-2 swimmer, a leg-3 swimmer the meet lacks.
    entry({{"FlagStaffetta", "S"},
           {"CodAtl", "0055555"},
           {"CodAtl1", ""},
           {"CodAtl2", "0077777"},
           {"CodSoc", "001234"},
           {"ProgrStaf", "2"},
           {"Gara", "SL4X100"},
           {"SessoGara", "M"},
           {"CategoriaGara", "Juniores"},
           {"TempoIscrizione", "04.10.00"},
           {"DataGara", "16/03/2026"},
           {"OraGara", "11.30"}});
    // No federation number: left out and counted, whatever the kind.
    entry({{"FlagStaffetta", "S"}, {"CodAtl", "0055555"}, {"CodSoc", "001234"}, {"Gara", "RA4X25"}});
    // This individual entry and the relay above both have events with no number in the file. They
    // are left out and counted as not converted, giving 2 and 2 in the report.
    entry({{"FlagStaffetta", "A"}, {"CodAtl", "0055555"}, {"CodSoc", "001234"}, {"Gara", "PSmat"}});
    run();
    EXPECT_EQ(report(), reportFor(2, 2));

    const auto lines = readBack();
    ASSERT_EQ(lines.size(), 3);
    // A relay line leaves the individual athlete columns empty and fills four leg blocks with each
    // leg's code without leading zeros, names, sex, birth date and category. Each leg is looked up
    // on its own, so JUNIORES and Juniores both give J and an empty category gives empty. Leg 4
    // repeats leg 1's swimmer.
    EXPECT_EQ(
        lines[1],
        fields({{4, "81"},    {11, "001234"}, {12, "NUOTO CLUB"}, {14, "ITA"},   {15, "040000"},  {23, "M"},
                {24, "J"},    {26, "1"},      {27, "____"},       {28, "____"},  {29, "NoRapp."}, {33, "20260315"},
                {34, "1000"}, {35, "55555"},  {36, "GIALLI"},     {37, "Piero"}, {38, "M"},       {39, "20100101"},
                {40, "J"},    {41, "22222"},  {42, "BIANCHI"},    {43, "Luca"},  {44, "M"},       {45, "20100202"},
                {46, "J"},    {47, "33333"},  {48, "VERDI"},      {49, "Paolo"}, {50, "M"},       {51, "20100303"},
                {52, ""},     {53, "55555"},  {54, "GIALLI"},     {55, "Piero"}, {56, "M"},       {57, "20100101"},
                {58, "J"},    {59, "1"},      {60, "SORVANTIA"}}));
    const QStringList& second = lines[2];
    ASSERT_EQ(second.size(), 60);
    // Leg blocks start at column 35 and take six columns each, so index 40 starts leg 2.
    EXPECT_EQ(second.mid(40, 6), QStringList(6)) << "leg 2 empty";
    // A leg whose code the meet lacks gets only its code, stripped of zeros.
    EXPECT_EQ(second.mid(46, 6), (QStringList{"77777", "", "", "", "", ""})) << "leg 3 not in the meet";
    EXPECT_EQ(second.mid(52, 6), QStringList(6)) << "leg 4 empty";
    // Columns 33 and 34 take the entry's own date and time of day; 11.30 and 10:00 both lose their
    // separator.
    EXPECT_EQ(second[32], "20260316");
    EXPECT_EQ(second[33], "1130");
    EXPECT_EQ(second[58], "2");
}

// A birth date an older version stored malformed is written as no date, in both kinds of row.
TEST_F(EntriesExport, OnlyEightDigitBirthDatesThatAreDatesAreWritten)
{
    club(QStringLiteral("001234"), QStringLiteral("NUOTO CLUB"));
    // A birth date is written only when it is eight digits forming a real date: 20090231 is no
    // date, while 20120229 falls in a leap year.
    const QList<std::pair<QString, QString>> cases{
        {"20090305", "20090305"}, {"200935", ""},   {"20090231", ""},         {"200906xx", ""},
        {"2009030512", ""},       {"2009 3 5", ""}, {"20120229", "20120229"}, {"", ""},
    };
    for (int i = 0; i < cases.size(); ++i) {
        // The codes run from 0000010 to 0000017, one per case, and each entry time is one
        // hundredth later, so the lines keep the order of the cases.
        const QString code = QStringLiteral("00000%1").arg(i + 10);
        athlete(code, QStringLiteral("ATLETA"), QStringLiteral("Uno"), QStringLiteral("M"), cases[i].first,
                QStringLiteral("RAGAZZI"));
        entry({{"FlagStaffetta", "A"},
               {"CodAtl", code},
               {"CodSoc", "001234"},
               {"Gara", "SL50"},
               {"SessoGara", "M"},
               {"TempoIscrizione", QStringLiteral("00.30.%1").arg(i + 10)},
               {"DataGara", "02/03/2025"}});
    }
    // The legs use the athletes of cases 0, 1, 2 and 6, so only the first and fourth legs get a
    // date.
    entry({{"FlagStaffetta", "S"},
           {"CodAtl", "0000010"},
           {"CodAtl1", "0000011"},
           {"CodAtl2", "0000012"},
           {"CodAtl3", "0000016"},
           {"CodSoc", "001234"},
           {"ProgrStaf", "1"},
           {"Gara", "SL4X50"},
           {"SessoGara", "M"},
           {"DataGara", "02/03/2025"}});
    run();
    // Every line counts as converted, whether or not its date was written.
    EXPECT_EQ(report(), reportFor(int(cases.size()) + 1, 0));
    const auto lines = readBack();
    // The header plus one line per case plus the relay.
    ASSERT_EQ(lines.size(), cases.size() + 2);
    for (int i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(lines[i + 1][6], QStringLiteral("00000%1").arg(i + 10));
        EXPECT_EQ(lines[i + 1][9], cases[i].second) << cases[i].first.toStdString();
    }
    const QStringList& relay = lines.last();
    EXPECT_EQ((QStringList{relay[38], relay[44], relay[50], relay[56]}), (QStringList{"20090305", "", "", "20120229"}));
}

TEST_F(EntriesExport, IndividualEntriesComeByEventSexAndTimeBeforeRelays)
{
    club(QStringLiteral("001234"), QStringLiteral("NUOTO CLUB"));
    athlete(QStringLiteral("0000001"), QStringLiteral("UNO"), QStringLiteral("A"), QStringLiteral("M"),
            QStringLiteral("20100101"), QStringLiteral("RAGAZZI"));
    athlete(QStringLiteral("0000002"), QStringLiteral("DUE"), QStringLiteral("B"), QStringLiteral("F"),
            QStringLiteral("20100101"), QStringLiteral("RAGAZZI"));
    athlete(QStringLiteral("0000003"), QStringLiteral("TRE"), QStringLiteral("C"), QStringLiteral("F"),
            QStringLiteral("20100101"), QStringLiteral("RAGAZZI"));
    // Every entry has sex X, so the order seen comes from the event, the athlete's sex and the
    // time.
    const auto add = [this](const char* flag, const char* code, const char* event, const char* time) {
        entry({{"FlagStaffetta", flag},
               {"CodAtl", code},
               {"CodSoc", "001234"},
               {"Gara", event},
               {"SessoGara", "X"},
               {"TempoIscrizione", time},
               {"DataGara", "15/03/2026"}});
    };
    add("S", "0000001", "SL4X50", "02.00.00");
    add("A", "0000001", "SL50", "00.30.00");
    add("A", "0000002", "SL50", "99.99.99");
    add("A", "0000003", "SL50", "00.29.00");
    add("A", "0000003", "DO100", "01.10.00");
    run();
    const auto lines = readBack();
    QStringList order;
    // Each key joins the event number, the entry time, the surname and leg 1's code. The surname
    // is empty for the relay, and the leg code is empty for individual lines and "1" for the relay
    // once its zeros are dropped.
    for (int i = 1; i < lines.size(); ++i)
        order << lines[i][3] + u'/' + lines[i][14] + u'/' + lines[i][7] + lines[i][34];
    // Event codes in text order (DO100 before SL50), women before men, no time last.
    EXPECT_EQ(order, (QStringList{"21/011000/TRE", "00/002900/TRE", "00//DUE", "00/003000/UNO", "80/020000/1"}));
}

TEST_F(EntriesExport, SeparatorsInsideValuesBecomeBlanks)
{
    // The semicolons in the club name and the part code, and the CRLF in the first name, would
    // break the columns, so each character becomes a blank; CRLF gives two blanks.
    club(QStringLiteral("001234"), QStringLiteral("NUOTO;CLUB"));
    athlete(QStringLiteral("0012345"), QStringLiteral("ROSSI"), QStringLiteral("Anna\r\nMaria"), QStringLiteral("F"),
            QStringLiteral("20120304"), QStringLiteral("RAGAZZI"));
    entry({{"FlagStaffetta", "A"},
           {"CodAtl", "0012345"},
           {"CodSoc", "001234"},
           {"Gara", "SL50"},
           {"SessoGara", "F"},
           {"CodParte", "P;1"},
           {"DataGara", "15/03/2026"}});
    run();
    const auto lines = readBack();
    ASSERT_EQ(lines.size(), 2);
    // The line still has exactly 60 fields, showing that no separator survived.
    ASSERT_EQ(lines[1].size(), 60);
    EXPECT_EQ(lines[1][8], "Anna  Maria");
    EXPECT_EQ(lines[1][11], "NUOTO CLUB");
    EXPECT_EQ(lines[1][31], "P 1");
    EXPECT_EQ(lines[1][59], "SORVANTIA");
}

TEST_F(EntriesExport, SecondRunReplacesTheFileAndCountsAfresh)
{
    // These entries have no club or athlete rows, yet both are written.
    entry({{"FlagStaffetta", "A"}, {"CodAtl", "0000001"}, {"Gara", "SL50"}, {"DataGara", "15/03/2026"}});
    entry({{"FlagStaffetta", "A"}, {"CodAtl", "0000002"}, {"Gara", "SL50"}, {"DataGara", "15/03/2026"}});
    run();
    // The first run gives the header and two lines.
    EXPECT_EQ(readBack().size(), 3);
    sql(QStringLiteral("DELETE FROM Iscrizioni WHERE CodAtl = '0000002'"));
    run();
    // The second run rewrites the file instead of appending to it, and the report counts only this
    // run's line.
    EXPECT_EQ(readBack().size(), 2);
    EXPECT_EQ(report(), reportFor(1, 0));
}

TEST_F(EntriesExport, UnwritableFolderSaysSoAndLeavesNoFile)
{
    entry({{"FlagStaffetta", "A"}, {"CodAtl", "0000001"}, {"Gara", "SL50"}, {"DataGara", "15/03/2026"}});
    // The path ends with the separator because the file name is appended straight to the folder.
    const QString missing = ts.folder() + QStringLiteral("gone") + QDir::separator();
    // Pointing the meets folder global at a folder that does not exist makes the write fail.
    dirManifestazioni = TextOrNumber(missing);
    run();
    const QString path = missing + QStringLiteral("Iscrizioni_TEST.csv");
    ASSERT_EQ(dlg.messages().size(), 1);
    // A single critical box names the path. No file or folder is created, the main window is
    // enabled again and the progress window is hidden.
    EXPECT_EQ(report(), QStringLiteral("Impossibile scrivere il file ") + path);
    EXPECT_EQ(dlg.messages()[0].icon, Dialogs::Icon::Critical);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(QDir(missing).exists());
    EXPECT_TRUE(frmMain::instance().isEnabled());
    EXPECT_FALSE(frmElaborazioneInCorso::instance().isVisible());
}

TEST_F(EntriesExport, CodeHeldTwiceByTheMeetStillWritesTheEntryOnce)
{
    // Both clubs and both athletes share one code. The first inserted of each is the one used, and
    // each entry still gives a single line.
    club(QStringLiteral("001234"), QStringLiteral("PRIMA"));
    club(QStringLiteral("001234"), QStringLiteral("SECONDA"));
    athlete(QStringLiteral("0012345"), QStringLiteral("PRIMO"), QStringLiteral("Uno"), QStringLiteral("M"),
            QStringLiteral("20120304"), QStringLiteral("RAGAZZI"));
    athlete(QStringLiteral("0012345"), QStringLiteral("SECONDO"), QStringLiteral("Due"), QStringLiteral("F"),
            QStringLiteral("20120304"), QStringLiteral("RAGAZZI"));
    entry({{"FlagStaffetta", "A"},
           {"CodAtl", "0012345"},
           {"CodSoc", "001234"},
           {"Gara", "SL50"},
           {"DataGara", "15/03/2026"}});
    entry({{"FlagStaffetta", "S"},
           {"CodAtl", "0012345"},
           {"CodSoc", "001234"},
           {"Gara", "SL4X50"},
           {"DataGara", "15/03/2026"}});
    run();
    EXPECT_EQ(report(), reportFor(2, 0));
    const auto lines = readBack();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1][7], "PRIMO");
    EXPECT_EQ(lines[1][11], "PRIMA");
    // In the relay line, index 35 is leg 1's surname.
    EXPECT_EQ(lines[2][35], "PRIMO");
    EXPECT_EQ(lines[2][11], "PRIMA");
}

// An entry without its own date is written with the date the seeding would give it: its event's
// programme row's, the meet's for a row without one. Where none can be found the line is named
// and not counted converted; the meet is only read.
TEST_F(EntriesExport, AnEntryWithoutADateGetsTheSeedingsDateOrIsNamed)
{
    // Each case writes one entry for SL100 M Ragazzi. A single dated programme row, or rows with
    // the same date, give that date. A NULL or empty row falls back to the meet date, which must
    // be dd/mm/yy, and an empty row beside a matching date still agrees. Differing dates, no row
    // at all, or dates in another form give none, and the entry's own date always wins.
    const struct
    {
        const char* meetDate;
        QStringList rowDates; // programme rows of the entry's event ("-" for NULL)
        const char* ownDate;
        const char* written; // column 33
    } cases[] = {
        {"15/03/26", {"16/03/2026"}, "", "20260316"},
        {"15/03/26", {"16/03/2026", "16/03/2026"}, "", "20260316"},
        {"15/03/26", {"-"}, "", "20260315"},
        {"15/03/26", {""}, "", "20260315"},
        {"15/03/26", {"", "15/03/2026"}, "", "20260315"},
        {"15/03/26", {"16/03/2026", "17/03/2026"}, "", ""},
        {"15/03/26", {"16/03/2026", ""}, "", ""},
        {"15/03/26", {}, "", ""},
        {"", {"-"}, "", ""},
        {"15/3/26", {""}, "", ""},
        {"15/03/2026", {""}, "", ""},
        {"15/03/26", {"16/3/2026"}, "", ""},
        {"", {}, "01/02/2025", "20250201"},
    };
    rossi();
    for (const auto& c : cases) {
        const QString what = QString::fromUtf8(c.meetDate) + u'|' + c.rowDates.join(u',') + u'|' +
                             QString::fromUtf8(c.ownDate);
        // Every case starts from an empty Iscrizioni and Programma, so only its own rows count.
        sql(QStringLiteral("DELETE FROM Iscrizioni"));
        sql(QStringLiteral("DELETE FROM Programma"));
        sql(QStringLiteral("UPDATE InfGenMan SET dataman = ?"), {QString::fromUtf8(c.meetDate)});
        // A "-" is inserted as a null QVariant, so the row's DataGara is NULL rather than empty.
        for (const QString& d : c.rowDates)
            sql(QStringLiteral("INSERT INTO Programma (Gara, SessoGara, CategoriaGara, AnnoGara, LivelloGara, "
                               "DataGara) VALUES ('sl100', 'm', 'RAGAZZI', '', NULL, ?)"),
                {d == QLatin1String("-") ? QVariant() : QVariant(d)});
        // The entry's event differs from the rows' in letter case and in an empty value for a missing one.
        rossiSl100({{"TempoIscrizione", QVariant()},
                    {"LivelloGara", ""},
               {"DataGara", QString::fromUtf8(c.ownDate)}});
        // The rows of both tables are taken before and after the run, to show the export changes
        // neither table.
        auto meet = [this] {
            Recordset entries(QString(), &db());
            Recordset programme(QString(), &db());
            EXPECT_TRUE(entries.open(QStringLiteral("SELECT * FROM Iscrizioni")) &&
                        programme.open(QStringLiteral("SELECT * FROM Programma")));
            return rowTexts(entries) + rowTexts(programme);
        };
        const QStringList before = meet();
        // The dialog log is cleared, so the report and the icon checked belong to this run.
        dlg.clear();
        run();
        EXPECT_EQ(meet(), before) << what.toStdString();
        const auto lines = readBack();
        ASSERT_EQ(lines.size(), 2) << what.toStdString();
        EXPECT_EQ(lines[1][32], QString::fromUtf8(c.written)) << what.toStdString();
        // A dated line is counted as converted and reported in an information box. An undated one
        // is still written but not counted, and it is named by line number, surname, name, event,
        // sex and category in an exclamation box.
        if (*c.written) {
            EXPECT_EQ(report(), reportFor(1, 0)) << what.toStdString();
            EXPECT_EQ(dlg.messages().last().icon, Dialogs::Icon::Information);
        } else {
            EXPECT_EQ(report(), reportFor(0, 0) + QStringLiteral("\nN. 1 righe senza data della gara: l'importazione del "
                                                                 "file si fermerà alla prima di queste righe.\n"
                                                                 "Assegnare una data alla gara nel programma gare o "
                                                                 "alla manifestazione:\nriga 1: ROSSI Mario - SL100 M "
                                                                 "Ragazzi"))
                << what.toStdString();
            EXPECT_EQ(dlg.messages().last().icon, Dialogs::Icon::Exclamation);
        }
    }
}

TEST_F(EntriesExport, EntryTimeStoredAsANumberIsWrittenAsNoTimeAndNamed)
{
    rossi();
    rossiSl100({{"DataGara", "02/03/2025"}});
    // Another tool's write: the number, not a time text.
    QString error;
    // The column's declared type is removed so that the stored 61.5 stays a real, as the typeof
    // check confirms.
    ASSERT_TRUE(declareWithoutType(db(), QStringLiteral("Iscrizioni"), QStringLiteral("TempoIscrizione"), &error))
        << error.toStdString();
    sql(QStringLiteral("UPDATE Iscrizioni SET TempoIscrizione = ?"), {61.5});
    ASSERT_EQ(db().scalar(QStringLiteral("SELECT typeof(TempoIscrizione) FROM Iscrizioni")).toString(), "real");
    run();
    const auto lines = readBack();
    ASSERT_EQ(lines.size(), 2);
    // A time stored as a number is written as no time and never as its digits, and the report adds
    // a note naming the athlete, the code and the event.
    EXPECT_EQ(lines[1][14], QString()); // field 15, the entry time: none
    for (const QString& field : lines[1])
        EXPECT_FALSE(field.contains(QStringLiteral("61"))) << field.toStdString();
    EXPECT_TRUE(report().startsWith(reportFor(1, 0))) << report().toStdString();
    EXPECT_TRUE(report().contains(QStringLiteral("Rossi Mario (0012345), SL100 M Ragazzi"))) << report().toStdString();
    EXPECT_FALSE(report().contains(QStringLiteral("61.5")));
    // The stored value is left as it is.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT typeof(TempoIscrizione) FROM Iscrizioni")).toString(), "real");
}
