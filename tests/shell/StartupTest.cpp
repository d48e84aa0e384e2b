/*
 * Tests the start-up layer: how the settings file is written by Startup::salvaIni and read back by
 * Startup::Main or Startup::applySettingsLines, and how Startup::apriManifestazione opens a meet
 * or refuses it. State is shared through process-wide globals such as fileIni, dirManifestazioni
 * and codiceManifestazione. Each test therefore builds a fresh TempStartup, sets those globals or
 * writes the settings file, and then calls the start-up. ScriptedDialogs, built before the call
 * under test, records every box shown so its texts can be compared exactly. resetProcessWideValues
 * clears the globals between two starts inside one test, so that a later check cannot pass on
 * values left by an earlier step.
 */
#include "entryfiles/EntriesFileWriter.h"
#include "platform/AnsiText.h"
#include "platform/Database.h"
#include "platform/Progress.h"
#include "platform/StatusPanels.h"
#include "shell/Globals.h"
#include "shell/Startup.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"
#include "support/ScriptedDialogs.h"
#include "support/TempStartup.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Reads the whole file as raw bytes with no decoding. The open is not checked: a file that cannot
// be opened gives an empty array, so a byte comparison fails instead of stopping the test.
QByteArray fileBytes(const QString& p)
{
    QFile f(p);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Each value gets its 1-based line number left-justified to three characters. Index 3 with value
// "TEST" becomes "4  TEST", and index 9 becomes "10 " plus the value. The ASSERT returns only from
// this helper, so a failed write is reported but the calling test goes on.
void writeIni(const QString& path, const QStringList& values)
{
    QStringList lines;
    for (int i = 0; i < values.size(); ++i)
        lines << QString::number(i + 1).leftJustified(3, u' ') + values[i];
    ASSERT_TRUE(AnsiText::writeLines(path, lines));
}

// Builds the 36 values Main expects. Index 0 is the registry folder, index 1 the meets folder,
// index 2 the models folder, index 3 the meet code, and the loop adds the 32 numeric values, each
// written as " 0".
QStringList defaultValues(const QString& meets, const QString& code)
{
    QStringList v{QString(), meets, QString(), code};
    for (int i = 5; i <= 36; ++i)
        v << QStringLiteral(" 0");
    return v;
}

// True only when both meet menus are enabled; a meet that failed to open leaves both disabled.
bool meetMenusEnabled()
{
    frmMain& m = frmMain::instance();
    return m.menuItem(QStringLiteral("mnuAnagrafeMan"))->isEnabled() &&
           m.menuItem(QStringLiteral("mnuIscrizioni"))->isEnabled();
}

} // namespace

// Writes one value of each kind (text folders, integers, a negative number, fractions, a decimal
// comma in text) and checks the exact bytes. It then reads them back and saves again, expecting
// identical bytes.
TEST(Settings, RoundTripKeepsEveryValue)
{
    TempStartup s;
    fileIni = TextOrNumber(s.file(QStringLiteral("Orvex.ini")));
    dirAnagrafe = TextOrNumber(QStringLiteral("/anagrafe/"));
    dirManifestazioni = TextOrNumber(s.meetsFolder());
    dirModelli = QStringLiteral("/modelli/");
    codiceManifestazione = TextOrNumber(QStringLiteral("GARA1"));
    annoESBdaM = TextOrNumber(2016);
    annoSdaM = 1995;
    annoCaF = TextOrNumber(-1);
    durataDefault25 = TextOrNumber(1.5);
    durataDefault50 = TextOrNumber(QStringLiteral("2,5")); // as the configuration window leaves it
    durataDefault100 = TextOrNumber(0.5);
    percentualeAssenti = TextOrNumber(10);
    ASSERT_TRUE(Startup::salvaIni());

    const QByteArray bytes = fileBytes(fileIni.toText());
    // The last line ends in LF, so splitting on LF leaves one empty piece after the 36 lines.
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), 37); // 36 lines, each ended by CR LF
    EXPECT_TRUE(lines[35].endsWith('\r'));
    // Folders follow the three-character number directly, with no sign column.
    EXPECT_EQ(lines[0], QByteArray("1  /anagrafe/\r"));
    // Non-negative numbers take a leading blank for the sign: "5" padded to three characters, then
    // " 2016".
    EXPECT_EQ(lines[4], QByteArray("5   2016\r"));
    EXPECT_EQ(lines[9], QByteArray("10  1995\r"));
    // A negative value puts its minus sign where the blank would be, so "26 " is followed by "-1".
    EXPECT_EQ(lines[25], QByteArray("26 -1\r"));
    EXPECT_EQ(lines[26], QByteArray("27  1.5\r"));
    EXPECT_EQ(lines[27], QByteArray("28  2.5\r"));
    // 0.5 is written as " .5", without the leading zero, while the text "2,5" on the line above
    // comes out as " 2.5".
    EXPECT_EQ(lines[28], QByteArray("29  .5\r"));
    // A value the test never set is written as " 0".
    EXPECT_EQ(lines[5], QByteArray("6   0\r"));

    // The reset clears fileIni too, so it has to be set again before reading.
    resetProcessWideValues();
    fileIni = TextOrNumber(s.file(QStringLiteral("Orvex.ini")));
    // Applies the lines without Main, so no meet is opened and only the values themselves are
    // compared.
    Startup::applySettingsLines(AnsiText::readLines(fileIni.toText()).lines);
    EXPECT_EQ(dirAnagrafe.toText(), QStringLiteral("/anagrafe/"));
    EXPECT_EQ(dirModelli, QStringLiteral("/modelli/"));
    EXPECT_EQ(codiceManifestazione.toText(), QStringLiteral("GARA1"));
    EXPECT_EQ(annoESBdaM.toNumber(), 2016);
    EXPECT_EQ(annoSdaM, 1995);
    EXPECT_EQ(annoCaF.toNumber(), -1);
    EXPECT_EQ(durataDefault25.toNumber(), 1.5);
    EXPECT_EQ(durataDefault50.toNumber(), 2.5);
    EXPECT_EQ(durataDefault100.toNumber(), 0.5);
    EXPECT_EQ(percentualeAssenti.toNumber(), 10);
    // Written again, the file is the same byte for byte.
    ASSERT_TRUE(Startup::salvaIni());
    // A second save matching the first byte for byte shows that reading loses nothing the writer
    // puts in.
    EXPECT_EQ(fileBytes(fileIni.toText()), bytes);
}

// With no value ever set, the first four lines hold only their padded number, and every numeric
// line holds " 0".
TEST(Settings, WithNoSettingsFileTheFirstSaveWritesEmptyFoldersAndZeros)
{
    TempStartup s;
    fileIni = TextOrNumber(s.file(QStringLiteral("Orvex.ini")));
    ASSERT_TRUE(Startup::salvaIni());
    const auto r = AnsiText::readLines(fileIni.toText());
    ASSERT_EQ(r.lines.size(), 36);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(r.lines[i], QString::number(i + 1).leftJustified(3, u' '));
    for (int i = 4; i < 36; ++i)
        EXPECT_EQ(r.lines[i].mid(3), QStringLiteral(" 0")) << i + 1;
}

// Feeds hand-made lines straight to applySettingsLines and checks how odd numbers are read.
TEST(Settings, HandEditedLinesReadByTheLegacyRules)
{
    TempStartup s;
    QStringList v = defaultValues(QString(), QString());
    // A folder of 122 characters, to show that text values are not cut to a fixed width.
    const QString longFolder = QStringLiteral("/") + QString(120, u'a') + QStringLiteral("/");
    v[1] = longFolder;
    // 1997.5 is expected to become 1998 and 1996.5 to become 1996: halves go to the even
    // neighbour.
    v[9] = QStringLiteral("1997.5");
    v[20] = QStringLiteral("1996.5");
    // "1,5" is expected to read as 1, since reading stops at the comma; " 1 . 5" reads as 1.5 with
    // its inner blanks ignored; "abc" reads as 0.
    v[26] = QStringLiteral("1,5");
    v[27] = QStringLiteral(" 1 . 5");
    v[28] = QStringLiteral("abc");
    // Builds the same numbered lines writeIni would write, but in memory, so the file reader is
    // left out.
    Startup::applySettingsLines([&] {
        QStringList lines;
        for (int i = 0; i < v.size(); ++i)
            lines << QString::number(i + 1).leftJustified(3, u' ') + v[i];
        return lines;
    }());
    EXPECT_EQ(dirManifestazioni.toText(), longFolder); // folders are read whole
    EXPECT_EQ(annoSdaM, 1998);
    EXPECT_EQ(annoSdaF, 1996);
    EXPECT_EQ(durataDefault25.toNumber(), 1);
    EXPECT_EQ(durataDefault50.toNumber(), 1.5);
    EXPECT_EQ(durataDefault100.toNumber(), 0);
}

TEST(Settings, AFileWithCrLfOrLoneCrOrLfOrTheUtf8MarkReadsTheSame)
{
    TempStartup s;
    s.makeMeet(QStringLiteral("TEST"));
    QStringList v = defaultValues(s.meetsFolder(), QStringLiteral("TEST"));
    // Folders with accented letters show whether each encoding is decoded correctly.
    v[0] = QStringLiteral("/anagrafe/Cantù/");
    v[2] = QStringLiteral("/modelli/Niccolò/");
    v[4] = QStringLiteral(" 2016");
    v[26] = QStringLiteral(" 1.5");
    v[35] = QStringLiteral(" 12");
    QStringList lines;
    for (int i = 0; i < v.size(); ++i)
        lines << QString::number(i + 1).leftJustified(3, u' ') + v[i];
    // One entry per file form: Windows-1252 with CR LF, with lone CR or with LF and no final line
    // end, then UTF-8 with and without its three-byte mark.
    const struct
    {
        const char* what;
        QByteArray bytes;
    } files[] = {
        {"CR LF", AnsiText::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"))},
        {"CR", AnsiText::encode(lines.join(QStringLiteral("\r")) + QStringLiteral("\r"))},
        {"LF", AnsiText::encode(lines.join(QStringLiteral("\n")))},
        {"UTF-8", "\xEF\xBB\xBF" + (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8()},
        // As an editor saves it: UTF-8 without the mark.
        {"UTF-8 without its mark", (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8()},
    };
    // Built once outside the loop, so a box shown for any of the file forms fails the single check
    // after the loop.
    ScriptedDialogs dialogs;
    for (const auto& f : files) {
        // Without the reset, values left by the previous form could make a failed read look right.
        resetProcessWideValues();
        QFile ini(s.file(QStringLiteral("Orvex.ini")));
        // Truncate so that a shorter form does not keep the tail of the longer one written before
        // it.
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(f.bytes);
        ini.close();
        ASSERT_TRUE(Startup::Main()) << f.what;
        EXPECT_EQ(dirAnagrafe.toText(), QStringLiteral("/anagrafe/Cantù/")) << f.what;
        EXPECT_EQ(dirManifestazioni.toText(), s.meetsFolder()) << f.what;
        EXPECT_EQ(dirModelli, QStringLiteral("/modelli/Niccolò/")) << f.what;
        EXPECT_EQ(codiceManifestazione.toText(), QStringLiteral("TEST")) << f.what;
        EXPECT_TRUE(meetIsOpen()) << f.what;
        EXPECT_EQ(annoESBdaM.toNumber(), 2016) << f.what;
        EXPECT_EQ(durataDefault25.toNumber(), 1.5) << f.what;
        EXPECT_EQ(percentualeAssenti.toNumber(), 12) << f.what;
        // Written back as Windows-1252 with CR LF, whatever it was read from.
        ASSERT_TRUE(Startup::salvaIni());
        // The first 21 bytes are "1  /anagrafe/Cant", one byte for the accented letter, and "/" CR
        // LF. The letter taking a single byte shows that the save always uses the single-byte code
        // page and CR LF, whatever form was read.
        EXPECT_EQ(fileBytes(s.file(QStringLiteral("Orvex.ini"))).left(21), QByteArray("1  /anagrafe/Cant\xF9/\r\n"))
            << f.what;
    }
    // None of the five forms may raise a box.
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// settingsLines builds the lines without writing the file, so the empty text and "20x" can be
// checked directly; both are written as " 0".
TEST(Settings, AnEmptyBoxValueIsWrittenAsZero)
{
    TempStartup s;
    fileIni = TextOrNumber(s.file(QStringLiteral("Orvex.ini")));
    annoRdaM = TextOrNumber(QString());
    annoJdaM = TextOrNumber(QStringLiteral("20x"));
    const QStringList lines = Startup::settingsLines();
    EXPECT_EQ(lines[6], QStringLiteral("7   0"));
    EXPECT_EQ(lines[7], QStringLiteral("8   0"));
}

TEST(Settings, AFailedWriteSaysSoAndLeavesNoHalfFile)
{
    TempStartup s;
    const QString blocked = s.file(QStringLiteral("Orvex.ini"));
    // A folder at the file's path makes the write fail on any system, without changing
    // permissions.
    QDir().mkdir(blocked); // a folder where the file should go
    fileIni = TextOrNumber(blocked);
    ScriptedDialogs dialogs;
    EXPECT_FALSE(Startup::salvaIni());
    // The box names the path that could not be written, and salvaIni returns false.
    EXPECT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("Impossibile scrivere il file ") + blocked});
}

// With no Orvex.ini, Main must still succeed, create the empty meet list file and set the finals
// and colour defaults.
TEST(Startup, WithoutASettingsFileNoMeetIsOpenAndTheMeetListIsMade)
{
    TempStartup s;
    // Removed first so that its presence afterwards proves Main made it.
    QFile::remove(s.file(QStringLiteral("QXvuoto.mdb")));
    ScriptedDialogs dialogs;
    ASSERT_TRUE(Startup::Main());
    EXPECT_TRUE(QFile::exists(s.file(QStringLiteral("QXvuoto.mdb"))));
    EXPECT_EQ(codiceManifestazione.toText(), QString());
    EXPECT_FALSE(meetMenusEnabled());
    EXPECT_EQ(frmMain::instance().windowTitle(), QStringLiteral("Selezionare una manifestazione"));
    EXPECT_TRUE(deOrvex::rs(QStringLiteral("rsSelInfGen")).isOpen());
    EXPECT_EQ(numeroFinalisti.toNumber(), 8);
    EXPECT_EQ(numeroRiserve, 2);
    EXPECT_EQ(numeroBatterieRotazione, 3);
    EXPECT_EQ(coloreNormale.toNumber(), 0xC0FFFF);
    EXPECT_EQ(coloreFocus.toNumber(), 0xFFFF);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// The name differs only in letter case; on a case-sensitive file system Main does not take it for
// the settings file, so no meet opens.
TEST(Startup, ASettingsFileNamedInOtherLettersIsNotRead)
{
    TempStartup s;
    s.makeMeet(QStringLiteral("TEST"));
    writeIni(s.file(QStringLiteral("orvex.INI")), defaultValues(s.meetsFolder(), QStringLiteral("TEST")));
    ScriptedDialogs dialogs;
    ASSERT_TRUE(Startup::Main());
    EXPECT_FALSE(meetIsOpen());
}

// The header built here sets "Inglese" splits and a 25 m duration of 1.5. The checks below show
// these becoming intervalloPassaggi "100" and durataBatteria25 1.5.
TEST(Startup, OpensTheMeetOfTheSettingsWithItsHeader)
{
    TempStartup s;
    TempStartup::Header h;
    h.splits = QStringLiteral("Inglese");
    h.durations[0] = 1.5;
    s.makeMeet(h);
    writeIni(s.file(QStringLiteral("Orvex.ini")), defaultValues(s.meetsFolder(), QStringLiteral("TEST")));
    // Set before the start so the checks can show that opening a meet puts the filter back to
    // empty text.
    filtroDaProgressivo = TextOrNumber(3);
    ScriptedDialogs dialogs;
    ASSERT_TRUE(Startup::Main());
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(codiceManifestazione.toText(), QStringLiteral("TEST"));
    EXPECT_EQ(nomeManifestazione.toText(), QStringLiteral("Meeting di prova"));
    EXPECT_EQ(dataManifestazione.toText(), QStringLiteral("15/03/26"));
    EXPECT_EQ(luogoManifestazione.toText(), QStringLiteral("ROMA"));
    EXPECT_EQ(maxGareAtleta.toNumber(), 3);
    EXPECT_EQ(tipoCronometraggio.toText(), QStringLiteral("A"));
    EXPECT_EQ(lunghezzaVasca, QStringLiteral("25"));
    EXPECT_EQ(numeroCorsie, 6);
    EXPECT_EQ(intervalloPassaggi, QStringLiteral("100"));
    EXPECT_EQ(durataBatteria25.toNumber(), 1.5);
    EXPECT_EQ(durataBatteria1500.toNumber(), 15);
    EXPECT_EQ(filtroDaProgressivo.toText(), QString());
    EXPECT_TRUE(filtroDaProgressivo.isText());
    frmMain& m = frmMain::instance();
    // The title is the code, a hyphen, the meet name, two blanks, a hyphen, two blanks, then place
    // and date.
    EXPECT_EQ(m.windowTitle(), QStringLiteral("TEST-Meeting di prova  -  ROMA 15/03/26"));
    EXPECT_EQ(m.sbStato()->panel(1), s.meetsFolder());
    EXPECT_EQ(m.sbStato()->panel(2), QStringLiteral("QX-TEST.mdb"));
    EXPECT_TRUE(meetMenusEnabled());
    // Every record set of the meet has to be open after a successful opening.
    for (const char* rs : {"rsInfGenMan", "rsAtletiMan", "rsSocietaMan", "rsIscrizioni", "rstempIscrizioni",
                           "rsIscrizioniStaf", "rsProgrammaGare", "rsCrono"})
        EXPECT_TRUE(deOrvex::rs(QString::fromUtf8(rs)).isOpen()) << rs;
}

// Any splits value other than the one that maps to "100" is kept as it stands: "50" stays "50".
TEST(Startup, SplitIntervalKeepsAnyOtherValue)
{
    TempStartup s;
    TempStartup::Header h;
    h.splits = QStringLiteral("50");
    s.makeMeet(h);
    dirManifestazioni = TextOrNumber(s.meetsFolder());
    // Only the file name is passed; the folder comes from dirManifestazioni.
    Startup::apriManifestazione(QStringLiteral("QX-TEST.mdb"));
    EXPECT_EQ(intervalloPassaggi, QStringLiteral("50"));
}

// The file name is built from the code as written, so "test" looks for QX-test.mdb and misses
// QX-TEST.mdb on a case-sensitive system.
TEST(Startup, AMeetCodeInSmallLettersDoesNotFindTheFileInCapitals)
{
    TempStartup s;
    s.makeMeet(QStringLiteral("TEST"));
    writeIni(s.file(QStringLiteral("Orvex.ini")), defaultValues(s.meetsFolder(), QStringLiteral("test")));
    ScriptedDialogs dialogs;
    ASSERT_TRUE(Startup::Main());
    EXPECT_FALSE(meetIsOpen());
    // The status bar still shows the file name that was looked for, even though nothing opened.
    EXPECT_EQ(frmMain::instance().sbStato()->panel(2), QStringLiteral("QX-test.mdb"));
    // The meet the settings name is not there: said, not passed over.
    EXPECT_EQ(dialogs.messageTexts(),
              QStringList{QStringLiteral("Manifestazione test non aperta: il file ") + s.meetsFolder() +
                          QStringLiteral("QX-test.mdb non è stato trovato.")});
}

// Blanks an editor left at the ends of the meet code: the code is read without them, the meet
// opens, and the settings are written back without them.
TEST(Startup, BlanksAroundTheMeetCodeStillOpenTheMeet)
{
    TempStartup s;
    s.makeMeet(QStringLiteral("TEST"));
    // A trailing blank, leading blanks, and a tab followed by blanks.
    for (const QString& line4 : {QStringLiteral("TEST "), QStringLiteral("  TEST"), QStringLiteral("TEST\t  ")}) {
        SCOPED_TRACE(line4.toStdString());
        writeIni(s.file(QStringLiteral("Orvex.ini")), defaultValues(s.meetsFolder(), line4));
        ScriptedDialogs dialogs;
        ASSERT_TRUE(Startup::Main());
        EXPECT_TRUE(meetIsOpen());
        EXPECT_EQ(codiceManifestazione.toText(), QStringLiteral("TEST"));
        EXPECT_TRUE(dialogs.messages().isEmpty());
        ASSERT_TRUE(Startup::salvaIni());
        EXPECT_EQ(AnsiText::readLines(fileIni.toText()).lines.value(3), QStringLiteral("4  TEST"));
    }
}

// A setting the start-up cannot use (a meets folder that is not there, here with a blank an
// editor left at its end; a meet file that is not in the folder) is told at once, and the
// settings written at exit keep the folder as given and the meet code: the next start, with the
// folder or the file back, opens the meet.
TEST(Startup, ASettingThatCannotBeUsedIsToldAndKeptForTheNextStart)
{
    TempStartup s;
    s.makeMeet(QStringLiteral("TEST"));
    struct Case
    {
        const char* what;
        QString folder;
        QString code;
        QString box;
    };
    // The real folder plus one blank is a path that does not exist.
    const QString noFolder = s.meetsFolder() + QStringLiteral(" ");
    const Case cases[] = {
        {"folder with a blank at its end", noFolder, QStringLiteral("TEST"),
         QStringLiteral("La cartella delle manifestazioni ") + noFolder +
             QStringLiteral(" non è stata trovata: controllare \"Directory di lavoro\".")},
        {"meet file not in the folder", s.meetsFolder(), QStringLiteral("ALTRA"),
         QStringLiteral("Manifestazione ALTRA non aperta: il file ") + s.meetsFolder() +
             QStringLiteral("QX-ALTRA.mdb non è stato trovato.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeIni(s.file(QStringLiteral("Orvex.ini")), defaultValues(c.folder, c.code));
        ScriptedDialogs dialogs;
        // Main still succeeds: an unusable setting is told, not fatal.
        ASSERT_TRUE(Startup::Main());
        EXPECT_FALSE(meetIsOpen());
        EXPECT_EQ(dialogs.messageTexts(), QStringList{c.box});
        // "Esci" writes the settings: the folder as given, the meet code kept.
        frmMain::instance().trigger(QStringLiteral("mnuEsci"));
        const QStringList lines = AnsiText::readLines(fileIni.toText()).lines;
        // The folder is written exactly as given, trailing blank included, so it can be corrected
        // by hand.
        EXPECT_EQ(lines.value(1), QStringLiteral("2  ") + c.folder);
        EXPECT_EQ(lines.value(3), QStringLiteral("4  ") + c.code);
    }

    // Another meet opened in its place is the one the settings name from then on.
    resetProcessWideValues();
    // The settings name ALTRA, which is missing, so Main opens nothing; opening TEST by hand
    // afterwards has to replace the code written back.
    writeIni(s.file(QStringLiteral("Orvex.ini")), defaultValues(s.meetsFolder(), QStringLiteral("ALTRA")));
    ScriptedDialogs dialogs;
    ASSERT_TRUE(Startup::Main());
    Startup::apriManifestazione(QStringLiteral("QX-TEST.mdb"));
    ASSERT_TRUE(meetIsOpen());
    ASSERT_TRUE(Startup::salvaIni());
    EXPECT_EQ(AnsiText::readLines(fileIni.toText()).lines.value(3), QStringLiteral("4  TEST"));
}

// A failed open after a good one must clear the header globals and close the old connection and
// record sets, not keep the previous meet.
TEST(Startup, AMissingMeetLeavesNoMeetOpenEvenAfterAnotherWasOpen)
{
    TempStartup s;
    s.makeMeet(QStringLiteral("TEST"));
    dirManifestazioni = TextOrNumber(s.meetsFolder());
    Startup::apriManifestazione(QStringLiteral("QX-TEST.mdb"));
    ASSERT_TRUE(meetIsOpen());
    Startup::apriManifestazione(QStringLiteral("QX-NONE.mdb"));
    EXPECT_FALSE(meetIsOpen());
    EXPECT_EQ(numeroCorsie, 0);
    EXPECT_EQ(nomeManifestazione.toText(), QString());
    // Nothing can reach the previous meet any more.
    EXPECT_FALSE(deOrvex::Manifestazione().isOpen());
    EXPECT_FALSE(deOrvex::rs(QStringLiteral("rsIscrizioni")).isOpen());
}

TEST(Startup, AnOldMeetIsRefusedOnceAndNeverWritten)
{
    TempStartup s;
    // Saving the bytes before the start lets the last check prove the refused file was not
    // touched.
    const QString old = s.makeOldMeet(QStringLiteral("OLD"));
    const QByteArray before = fileBytes(old);
    writeIni(s.file(QStringLiteral("Orvex.ini")), defaultValues(s.meetsFolder(), QStringLiteral("OLD")));
    ScriptedDialogs dialogs;
    ASSERT_TRUE(Startup::Main());
    const auto msgs = dialogs.messages();
    // Exactly one box: a critical icon, OK only, and the program's title.
    ASSERT_EQ(msgs.size(), 1);
    EXPECT_EQ(msgs[0].text, QStringLiteral("Non è possibile caricare manifestazioni create con ORVEX Vers. 16 o inferiore."));
    EXPECT_EQ(msgs[0].icon, Dialogs::Icon::Critical);
    EXPECT_EQ(msgs[0].buttons, Dialogs::Buttons::OK);
    EXPECT_EQ(msgs[0].title, QStringLiteral("Orvex"));
    EXPECT_FALSE(meetIsOpen());
    EXPECT_FALSE(deOrvex::Manifestazione().isOpen());
    EXPECT_FALSE(meetMenusEnabled());
    EXPECT_EQ(frmMain::instance().windowTitle(), QStringLiteral("Selezionare una manifestazione"));
    EXPECT_EQ(fileBytes(old), before);
}

// Two unreadable cases get the same box with their full path: bytes that are no database, and a
// meet whose header table is empty.
TEST(Startup, AMeetFileThatCannotBeReadIsRefusedWithItsPath)
{
    TempStartup s;
    dirManifestazioni = TextOrNumber(s.meetsFolder());
    const QString junk = s.meetsFolder() + QStringLiteral("QX-JUNK.mdb");
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a database at all");
    }
    const QString empty = s.makeMeet(QStringLiteral("EMPTY"));
    {
        Connection c(QStringLiteral("x"));
        ASSERT_TRUE(c.openFile(empty));
        // Emptying the header table leaves a valid database that still cannot be opened as a meet.
        c.execute(QStringLiteral("DELETE FROM InfGenMan"));
    }
    ScriptedDialogs dialogs;
    Startup::apriManifestazione(QStringLiteral("QX-JUNK.mdb"));
    EXPECT_FALSE(meetIsOpen());
    Startup::apriManifestazione(QStringLiteral("QX-EMPTY.mdb"));
    EXPECT_FALSE(meetIsOpen());
    // Boxes come in the order of the two opening attempts.
    EXPECT_EQ(dialogs.messageTexts(), (QStringList{QStringLiteral("Impossibile aprire il file ") + junk,
                                                   QStringLiteral("Impossibile aprire il file ") + empty}));
}

TEST(Startup, AMeetLackingAColumnIsToldAtOpeningAndTheJobNeedingItSaysWhy)
{
    TempStartup s;
    dirManifestazioni = TextOrNumber(s.meetsFolder());
    const QString meet = s.makeMeet(QStringLiteral("ALTRA"));
    {
        // As another build makes it: an athletes' table with no birth date.
        Connection c(QStringLiteral("x"));
        ASSERT_TRUE(c.openFile(meet));
        // Two columns from two tables are dropped, so the box has to list both, one line each.
        ASSERT_GE(c.execute(QStringLiteral("ALTER TABLE Atleti DROP COLUMN DataNascita")), 0);
        ASSERT_GE(c.execute(QStringLiteral("ALTER TABLE Crono DROP COLUMN Tempo")), 0);
    }
    ScriptedDialogs dialogs;
    Startup::apriManifestazione(QStringLiteral("QX-ALTRA.mdb"));
    EXPECT_TRUE(meetIsOpen());
    EXPECT_EQ(codiceManifestazione.toText(), QStringLiteral("ALTRA"));
    const auto msgs = dialogs.messages();
    ASSERT_EQ(msgs.size(), 1);
    EXPECT_EQ(msgs[0].text, QStringLiteral("Il file ") + QDir::toNativeSeparators(meet) +
                                QStringLiteral(" è stato fatto da un'altra versione del programma e non ha le colonne:\n"
                                               "tabella Atleti, colonna DataNascita\n"
                                               "tabella Crono, colonna Tempo\n"
                                               "La manifestazione è aperta, ma i lavori che usano queste colonne "
                                               "non si possono eseguire."));
    // An exclamation icon, unlike the critical one for a refused meet, because this meet stays
    // open.
    EXPECT_EQ(msgs[0].icon, Dialogs::Icon::Exclamation);

    // A job that reads the column says which table lacks it, not the database's own words.
    NoProgress progress;
    const QString target = s.meetsFolder() + QStringLiteral("Iscrizioni_ALTRA.csv");
    const EntriesFileWriter::Outcome out = EntriesFileWriter::write(deOrvex::Manifestazione(), target, progress);
    EXPECT_FALSE(out.ok);
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(out.error, QStringLiteral("Errore del database: la tabella Atleti del file ") +
                             QDir::toNativeSeparators(meet) +
                             QStringLiteral(" non ha la colonna DataNascita (il file è stato fatto da un'altra versione "
                                            "del programma): questo lavoro non si può eseguire"));
    // The database's own "no such column" text must not reach the user for a column the opening
    // already reported.
    EXPECT_FALSE(out.error.contains(QStringLiteral("no such column")));

    // A whole meet opened after it is told nothing, and a column it does not lack keeps the
    // database's words for a faulty statement.
    s.makeMeet(QStringLiteral("INTERA"));
    Startup::apriManifestazione(QStringLiteral("QX-INTERA.mdb"));
    EXPECT_TRUE(meetIsOpen());
    EXPECT_EQ(dialogs.messages().size(), 1);
    // A negative result marks failure; for a column absent from the missing list the error keeps
    // the database's own text.
    EXPECT_LT(deOrvex::Manifestazione().execute(QStringLiteral("UPDATE Atleti SET Nessuna = 1")), 0);
    EXPECT_EQ(deOrvex::Manifestazione().lastError(), QStringLiteral("no such column: Nessuna"));
}

TEST(Startup, AMeetCopiedInTheMiddleOfASaveOntoAMediumItCannotWriteIsToldWhatToDo)
{
    TempStartup s;
    dirManifestazioni = TextOrNumber(s.meetsFolder());
    const QString meet = s.makeMeet(QStringLiteral("SALVA"));
    const QString copy = s.meetsFolder() + QStringLiteral("QX-COPIA.mdb");
    {
        // A save half done: pages written to the file, the journal that undoes them beside it,
        // both copied before the save ends.
        sqlite3* db = nullptr;
        // Raw SQLite is used to leave a save half done, something the program's own data layer
        // would not produce.
        ASSERT_EQ(sqlite3_open(meet.toUtf8().constData(), &db), SQLITE_OK);
        // A cache of only two pages forces SQLite to write changed pages into the file before the
        // commit. With 3000 rows of long surnames the file holds half-written pages and the
        // -journal holds the pages it replaced.
        ASSERT_EQ(sqlite3_exec(db,
                               "PRAGMA cache_size = 2; BEGIN; "
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                               "INSERT INTO Atleti (CodAtl, Cognome) SELECT printf('%06d', i), "
                               "'COGNOME LUNGO ABBASTANZA PER RIEMPIRE LE PAGINE' FROM n",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        ASSERT_TRUE(QFile::exists(meet + QStringLiteral("-journal")));
        // Both files are copied while the transaction is still open, so the copy carries a hot
        // journal.
        ASSERT_TRUE(QFile::copy(meet, copy));
        ASSERT_TRUE(QFile::copy(meet + QStringLiteral("-journal"), copy + QStringLiteral("-journal")));
        // The original is rolled back and closed; only the copy keeps the half save.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // The medium that cannot be written: the copy marked read-only, which the data layer opens
    // read-only whoever runs it, so SQLite itself refuses to put the file back.
    ASSERT_TRUE(QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    ScriptedDialogs dialogs;
    Startup::apriManifestazione(QStringLiteral("QX-COPIA.mdb"));
    EXPECT_FALSE(meetIsOpen());
    EXPECT_EQ(dialogs.messageTexts(),
              QStringList{QStringLiteral("Impossibile aprire il file ") + copy +
                          QStringLiteral(": è stato copiato durante un salvataggio (il suo file -journal è accanto) e "
                                         "il supporto su cui si trova non permette di concludere quel salvataggio; "
                                         "copiare la manifestazione in una cartella scrivibile")});
    // The journal must be left beside the copy, or the copy could never be put back.
    EXPECT_TRUE(QFile::exists(copy + QStringLiteral("-journal")));

    // Copied where it can be written, the save is undone and the meet opens as it was before it.
    ASSERT_TRUE(QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    Startup::apriManifestazione(QStringLiteral("QX-COPIA.mdb"));
    EXPECT_TRUE(meetIsOpen());
    EXPECT_EQ(dialogs.messageTexts().size(), 1);
    EXPECT_EQ(deOrvex::Manifestazione().scalar(QStringLiteral("SELECT count(*) FROM Atleti")).toInt(), 0);
}

// Each call to Main sets the finals defaults again, overriding values changed in between.
TEST(Startup, RunningMainAgainResetsTheFinalsDefaults)
{
    TempStartup s;
    ScriptedDialogs dialogs;
    ASSERT_TRUE(Startup::Main());
    numeroFinalisti = TextOrNumber(16);
    numeroRiserve = 4;
    ASSERT_TRUE(Startup::Main());
    EXPECT_EQ(numeroFinalisti.toNumber(), 8);
    EXPECT_EQ(numeroRiserve, 2);
}

TEST(Startup, ActionsOnTheMeetRefuseWhenNoneIsOpen)
{
    TempStartup s;
    ScriptedDialogs dialogs;
    // requireOpenMeet returns false and shows one box when no meet is open.
    EXPECT_FALSE(requireOpenMeet());
    EXPECT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("Nessuna manifestazione aperta")});
}

namespace {

// Start-up over a settings file that is there but cannot be read, then "Directory di lavoro" and
// "Esci", which both save the settings: one box naming the file and why at start-up, the same box
// at each save, no settings taken, and the file never written over. Returns the boxes shown.
QStringList startAndSaveOver()
{
    // Built before Main so the box shown at start-up is recorded along with the two shown at
    // saves.
    ScriptedDialogs dialogs;
    resetProcessWideValues();
    // The marker strings make a failure show which step went wrong, instead of a missing box.
    if (!Startup::Main())
        return {QStringLiteral("<start-up failed>")};
    if (!dirManifestazioni.toText().isEmpty() || meetIsOpen())
        return {QStringLiteral("<settings taken>")};
    // Both menu actions save the settings, so with the file refused each must repeat the same box
    // and leave the file alone.
    frmMain::instance().trigger(QStringLiteral("mnuSelDir"));
    frmMain::instance().trigger(QStringLiteral("mnuEsci"));
    return dialogs.messageTexts();
}

// The expected box is the reason followed by a fixed sentence saying the settings were not read
// and the file will not be rewritten.
QString refusal(const QString& why)
{
    return why + QStringLiteral("\nLe impostazioni non sono state lette: il programma parte senza di esse e non "
                                "riscrive il file.");
}

} // namespace

TEST(Settings, AFileThatCannotBeReadIsToldOnceAndNeverWrittenOver)
{
    QStringList lines;
    for (int i = 1; i <= 36; ++i)
        lines << QString::number(i).leftJustified(3, u' ') + QStringLiteral(" 0");
    // 36 valid lines of " 0" in UTF-8; each case adds to these so that only the added part can be
    // the cause of the refusal.
    const QByteArray good = (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    const struct
    {
        const char* what;
        QByteArray bytes;
        const char* why;
    } files[] = {
        {"the UTF-8 mark and a byte no UTF-8 holds", "\xEF\xBB\xBF" + good + "4  Citt\xE0\r\n",
         "Il file non è un testo UTF-8 valido: "},
        {"past the size a settings file can have", good + QByteArray(1024 * 1024, 'x'), "File troppo grande: "},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.what);
        // A fresh start-up folder per case, so one case's file cannot affect the next.
        TempStartup s;
        s.makeMeet(QStringLiteral("TEST"));
        const QString ini = s.file(QStringLiteral("Orvex.ini"));
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(f.bytes) == f.bytes.size());
        file.close();
        // The reason text is followed directly by the file's full path.
        const QString box = refusal(QString::fromUtf8(f.why) + ini);
        // Three identical boxes: one at start-up, one at "Directory di lavoro", one at "Esci".
        EXPECT_EQ(startAndSaveOver(), QStringList(3, box));
        // The file keeps exactly the bytes written, so neither save wrote over it.
        EXPECT_EQ(fileBytes(ini), f.bytes);
    }
}

// The file of the issue: 36 good lines the running user may not read (as a user other than root,
// whom the system lets read any file), in a forked child.
TEST(Settings, AFileTheUserMayNotReadIsToldOnceAndNeverWrittenOver)
{
    // Root reads any file whatever its mode, so the test has to change user, and only root may do
    // that.
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user can be taken only by root";
    TempStartup s;
    const QString ini = s.file(QStringLiteral("Orvex.ini"));
    writeIni(ini, defaultValues(s.meetsFolder(), QStringLiteral("TEST")));
    const QByteArray before = fileBytes(ini);
    // The folder is opened up so that the other user can reach the file and meet only the refusal
    // on the file itself.
    ASSERT_EQ(::chmod(QFile::encodeName(s.path()).constData(), 0755), 0);
    // Mode zero: no one but root may read it.
    ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), 0), 0);
    // The child sends back the boxes it saw through this pipe.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // Changing user cannot be undone, so it is done in a forked child; the parent keeps its
    // identity for the checks.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        const uid_t nobody = 65534;
        // Exit code 4 tells the parent that the user could not be changed, and the test is
        // skipped.
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            ::_exit(4);
        // The boxes are joined with a control character that none of them contains, so the parent
        // can split them again.
        const QByteArray report = startAndSaveOver().join(QChar(0x1F)).toUtf8();
        // _exit skips the exit handlers and destructors that belong to the parent's copy of the
        // process; code 3 marks a short write.
        const bool sent = ::write(fds[1], report.constData(), size_t(report.size())) == report.size();
        ::_exit(sent ? 0 : 3);
    }
    ::close(fds[1]);
    QByteArray report;
    char buf[4096];
    // Reading stops at end of file, which comes once the child's write end is closed, since the
    // parent has closed its own.
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        report.append(buf, n);
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // The child could not become the other user here, so nothing was tested.
    if (WEXITSTATUS(status) == 4)
        GTEST_SKIP() << "no other user can be taken here";
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(QString::fromUtf8(report).split(QChar(0x1F)),
              QStringList(3, refusal(QStringLiteral("Impossibile aprire il file ") + ini)));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(ini).constData(), &st), 0);
    // The permissions are unchanged as well: the program neither rewrote the file nor reset its
    // mode.
    EXPECT_EQ(st.st_mode & 0777, 0u);
    EXPECT_EQ(fileBytes(ini), before);
}

// A file read right is saved as always.
TEST(Settings, AFileReadRightIsSavedAsBefore)
{
    // The control case: a file read correctly is rewritten at "Esci" with the changed year, and no
    // box appears.
    TempStartup s;
    s.makeMeet(QStringLiteral("TEST"));
    const QString ini = s.file(QStringLiteral("Orvex.ini"));
    writeIni(ini, defaultValues(s.meetsFolder(), QStringLiteral("TEST")));
    ScriptedDialogs dialogs;
    ASSERT_TRUE(Startup::Main());
    annoESBdaM = TextOrNumber(2015);
    frmMain::instance().trigger(QStringLiteral("mnuEsci"));
    EXPECT_EQ(dialogs.messageTexts(), QStringList());
    EXPECT_TRUE(fileBytes(ini).contains("5   2015\r\n"));
}

// Every text value of the settings (the three folders, the meet's file) with letters of the code
// page and outside it, written by salvaIni and read by the next start: each comes back whole. A
// file the code page holds stays single-byte, as before; one it cannot hold, or whose single-byte
// bytes would read as other letters in UTF-8, is UTF-8 with its mark.
TEST(Settings, ValuesOutsideTheCodePageComeBackWholeAtTheNextStart)
{
    // Three names: letters the code page holds, letters outside it, and text whose single-byte
    // form would read as other letters in UTF-8.
    TempStartup s;
    const QString meet = s.makeMeet(QStringLiteral("TEST"));
    const struct
    {
        const char* what;
        QString name;
        bool utf8;
    } cases[] = {
        {"code page", QStringLiteral("Società – Cantù"), false},
        {"outside the code page", QStringLiteral("Łukasz Ćwik – Ζωή"), true},
        {"single-byte bytes that read as UTF-8", QStringLiteral("Ã¨ strano"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each name goes into every text setting: the three folders and the meet's file name.
        const QString meets = s.folder() + c.name + QStringLiteral("/manif/");
        ASSERT_TRUE(QDir().mkpath(meets));
        // A copy of the meet under the name, so that opening it sets the meet file setting to a
        // name with those letters.
        ASSERT_TRUE(QFile::copy(meet, meets + QStringLiteral("QX-") + c.name +
                                                                             QStringLiteral(".mdb")));
        resetProcessWideValues();
        fileIni = TextOrNumber(s.file(QStringLiteral("Orvex.ini")));
        dirAnagrafe = TextOrNumber(s.folder() + c.name + QStringLiteral("/anagrafe/"));
        dirManifestazioni = TextOrNumber(meets);
        dirModelli = s.folder() + c.name + QStringLiteral("/modelli/");
        durataDefault50 = TextOrNumber(1.5);
        percentualeAssenti = TextOrNumber(12);
        ScriptedDialogs dialogs;
        Startup::apriManifestazione(QStringLiteral("QX-") + c.name + QStringLiteral(".mdb"));
        ASSERT_TRUE(meetIsOpen());
        ASSERT_TRUE(Startup::salvaIni());
        const QByteArray bytes = fileBytes(fileIni.toText());
        // The mark is expected only when the single-byte code page cannot hold the text
        // faithfully.
        EXPECT_EQ(bytes.startsWith("\xEF\xBB\xBF"), c.utf8);
        // No question mark may appear: none of the names contains one, so a question mark would
        // mean a letter was replaced.
        EXPECT_FALSE(bytes.contains('?'));

        resetProcessWideValues();
        // A full start from the file just written has to give back every value and reopen the same
        // meet.
        ASSERT_TRUE(Startup::Main());
        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messageTexts().join(u'|').toStdString();
        EXPECT_EQ(dirAnagrafe.toText(), s.folder() + c.name + QStringLiteral("/anagrafe/"));
        EXPECT_EQ(dirManifestazioni.toText(), meets);
        EXPECT_EQ(dirModelli, s.folder() + c.name + QStringLiteral("/modelli/"));
        EXPECT_EQ(durataDefault50.toNumber(), 1.5);
        EXPECT_EQ(percentualeAssenti.toNumber(), 12);
        EXPECT_TRUE(meetIsOpen());
        // The meet file name comes back whole as well as the folders.
        EXPECT_EQ(fileManifestazione.toText(), QStringLiteral("QX-") + c.name + QStringLiteral(".mdb"));
    }
}
