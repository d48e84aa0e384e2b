/*
 * Drives the entries-from-file window the way an operator does, through its picker, "Carica",
 * "Salva" and "Esci", and checks what each step leaves in the work table tempIscrizioni, in the
 * meet's Iscrizioni, Atleti and Societa tables, and on the window's labels, grid and buttons. Each
 * test starts from a fresh meet made by TempStartup and writes its CSV files with the EntriesFiles
 * helpers, building every line from an individual or relay template with chosen fields replaced.
 * ScriptedDialogs answers message boxes in the order the answers were queued and runs a handler
 * when a modal window opens, which is how the file picker and the log window are worked. The
 * window and the tests also meet through shared globals such as fileScelto, filtroFile,
 * flagSalvamento and codiceManifestazione, which tests set or read directly.
 */
#include "EntriesFiles.h"

#include "entryfiles/frmIscrizioniDaFile.h"
#include "entryfiles/frmLogIscrizioni.h"
#include "platform/Database.h"
#include "platform/ReadCheck.h"
#include "shell/Globals.h"
#include "shell/deOrvex.h"
#include "shell/frmFile.h"
#include "shell/frmMain.h"
#include "support/ConnectionProbe.h"
#include "support/HeldMeet.h"
#include "support/LogWindow.h"
#include "support/ScriptedDialogs.h"
#include "support/TempStartup.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <sqlite3.h>

using Dialogs::Answer;
using EntriesFiles::individual;
using EntriesFiles::line;
using EntriesFiles::relay;
using EntriesFiles::with;

namespace {

// The temporary startup and the scripted dialogs are members, so each test gets its own and
// nothing queued in one test reaches the next.
class ImportWindow : public ::testing::Test
{
protected:
    // Opens a new meet file and gives it a meet code; MenuItemOpensTheWindowWhileAMeetIsOpen shows
    // that with an empty code the menu item opens nothing.
    void SetUp() override
    {
        startup.connectMeet(startup.makeMeet());
        codiceManifestazione = TextOrNumber(QStringLiteral("TEST"));
    }
    // Undoes what a test may leave behind, in an order that matters: the hook first, then the
    // window, then the deferred deletions.
    void TearDown() override
    {
        // An empty function replaces the hook EveryReadClosesTheResultsImportWindow installs,
        // whose lambda captures a local of that test by reference and must not outlive it.
        frmIscrizioniDaFile::setChiusuraImportRisultati({});
        if (frmIscrizioniDaFile::isLoaded())
            frmIscrizioniDaFile::instance().close();
        // Windows closed with "Esci" or close() are deleted later; flushing DeferredDelete here
        // lets isLoaded() report false before the next test opens the window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The same connection the window uses, so counts read here see at once what the window wrote.
    Connection& db() { return deOrvex::Manifestazione(); }
    // Reads one value; a NULL or non-numeric result becomes 0 through toInt.
    int count(const char* sql) { return db().scalar(QString::fromUtf8(sql)).toInt(); }
    QString file(const char* name, const QStringList& lines)
    {
        // Returns the full path of the written file; an empty list still gives a file, which the
        // window reports as holding no rows.
        return EntriesFiles::write(startup.file(QString::fromUtf8(name)), lines);
    }

    // mostra() shows the single window, making it if needed; instance() then returns that same
    // object, which OpeningEmptiesTheWorkTableAndWaitsForAFile checks by showing it twice.
    frmIscrizioniDaFile& open()
    {
        frmIscrizioniDaFile::mostra();
        return frmIscrizioniDaFile::instance();
    }
    // "..." with the picker confirming the file (an empty path: the operator cancels).
    void choose(frmIscrizioniDaFile& w, const QString& path)
    {
        // Runs when the picker opens modally: cancelling goes through the picker's own
        // cmdAnnulla_Click, while confirming stores the path in fileScelto, the global the window
        // reads once the picker returns, and hides the picker so its modal run ends.
        dialogs.onModal([path](QWidget* picker) {
            if (path.isEmpty())
                static_cast<frmFile*>(picker)->cmdAnnulla_Click();
            else {
                fileScelto = TextOrNumber(path);
                picker->hide();
            }
        });
        // The handler queued above answers the picker before this click returns.
        QTest::mouseClick(w.cmdSelFile, Qt::LeftButton);
    }
    // Open, pick, "Carica": the window is returned whatever the read's outcome, so callers check
    // its labels. Each call rewrites iscrizioni.csv, so the loops that call it repeatedly reload
    // the same window with new content.
    frmIscrizioniDaFile& loaded(const QStringList& lines)
    {
        frmIscrizioniDaFile& w = open();
        choose(w, file("iscrizioni.csv", lines));
        QTest::mouseClick(w.cmdCarica, Qt::LeftButton);
        return w;
    }
    // Answers the log window: records it and presses "Esci".
    void expectLog(LogSeen* seen) { ::expectLog(dialogs, seen); }
    // Counts the log windows shown through the scripted dialogs; zero means no save got as far as
    // its log.
    int modalsShown() const { return logsShown(dialogs); }
    // The window signals the read's outcome through the label's text colour, green when completed
    // and red when stopped.
    QColor colour(QLabel* l) const { return l->palette().color(QPalette::WindowText); }
    // Looks the column up by its header text rather than its position; an unknown field gives an
    // invalid QVariant, whose toString is empty.
    QVariant gridValue(frmIscrizioniDaFile& w, int row, const QString& field)
    {
        auto* m = w.grdIscrizioni->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == field)
                return m->data(m->index(row, c));
        return QVariant();
    }

    TempStartup startup;
    ScriptedDialogs dialogs;
};

} // namespace

TEST_F(ImportWindow, OpeningEmptiesTheWorkTableAndWaitsForAFile)
{
    // A row left over as another read would leave it; opening must delete it.
    db().execute(QStringLiteral("INSERT INTO tempIscrizioni (NumRiga, Cognome) VALUES (1, 'RISULTATI')"));
    frmIscrizioniDaFile& w = open();
    EXPECT_EQ(count("SELECT count(*) FROM tempIscrizioni"), 0);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.isWindow());
    EXPECT_EQ(w.parentWidget(), nullptr);
    EXPECT_EQ(w.windowTitle(), "Iscrizioni da file");
    EXPECT_EQ(w.cboTipoFile->currentText(), "Import csv KTL");
    EXPECT_TRUE(w.txtNomeFile->text().isEmpty());
    EXPECT_TRUE(w.txtNomeFile->isReadOnly());
    EXPECT_FALSE(w.cmdCarica->isEnabled());
    EXPECT_FALSE(w.cmdSalva->isEnabled());
    EXPECT_TRUE(w.optCod30Rana50->isChecked());
    EXPECT_EQ(w.lblNumIscrizioni->text(), "-");
    EXPECT_EQ(w.grdIscrizioni->model()->rowCount(), 0);

    // Showing it again brings the same window forward without emptying the table.
    db().execute(QStringLiteral("INSERT INTO tempIscrizioni (NumRiga) VALUES (1)"));
    // A second mostra with the window already open.
    frmIscrizioniDaFile::mostra();
    EXPECT_EQ(&frmIscrizioniDaFile::instance(), &w);
    EXPECT_EQ(count("SELECT count(*) FROM tempIscrizioni"), 1);
}

TEST_F(ImportWindow, CancelledPickerLeavesTheBoxAndCaricaAsTheyWere)
{
    frmIscrizioniDaFile& w = open();
    // Cancelling before any file was chosen: the box stays empty and "Carica" stays off.
    choose(w, QString());
    EXPECT_TRUE(w.txtNomeFile->text().isEmpty());
    EXPECT_FALSE(w.cmdCarica->isEnabled());

    const QString path = file("uno.csv", {line(individual())});
    choose(w, path);
    // The default type "Import csv KTL" gives the picker the CSV pattern.
    EXPECT_EQ(filtroFile, "*.csv");
    EXPECT_EQ(w.txtNomeFile->text(), path);
    EXPECT_TRUE(w.cmdCarica->isEnabled());
    EXPECT_FALSE(w.cmdSalva->isEnabled());

    // A later cancel keeps the earlier choice instead of clearing it.
    choose(w, QString());
    EXPECT_EQ(w.txtNomeFile->text(), path);
    EXPECT_TRUE(w.cmdCarica->isEnabled());
}

TEST_F(ImportWindow, TypedFileTypeSelectsNothing)
{
    frmIscrizioniDaFile& w = open();
    const QString path = file("uno.csv", {line(individual())});
    choose(w, path);
    // A pattern no listed type gives, so the check below shows the window passed the picker no new
    // one.
    filtroFile = QStringLiteral("*.lsq");
    // A typed text matching none of the listed file types.
    w.cboTipoFile->setEditText(QStringLiteral("Import xls"));
    // The picker keeps the pattern it had, and "Carica" reads nothing.
    choose(w, path);
    EXPECT_EQ(filtroFile, "*.lsq");
    QTest::mouseClick(w.cmdCarica, Qt::LeftButton);
    EXPECT_EQ(count("SELECT count(*) FROM tempIscrizioni"), 0);
    EXPECT_TRUE(w.lblMsgErrore->text().isEmpty());

    // Choosing the first listed type again makes "Carica" read the same file: one row.
    w.cboTipoFile->setCurrentIndex(0);
    QTest::mouseClick(w.cmdCarica, Qt::LeftButton);
    EXPECT_EQ(count("SELECT count(*) FROM tempIscrizioni"), 1);
}

TEST_F(ImportWindow, CaricaReadsTheFileTheBoxShows)
{
    frmIscrizioniDaFile& w = open();
    choose(w, file("due.csv", {line(individual()), line(individual())}));
    // Another window's picker leaves its own choice behind.
    fileScelto = TextOrNumber(file("uno.csv", {line(individual())}));
    // "Carica" uses the path in txtNomeFile, two rows, not the later fileScelto, one row.
    QTest::mouseClick(w.cmdCarica, Qt::LeftButton);
    EXPECT_EQ(w.numeroRighe(), 2);
    EXPECT_EQ(count("SELECT count(*) FROM tempIscrizioni"), 2);
}

TEST_F(ImportWindow, CompletedReadShowsItsRowsInGreen)
{
    // Three lines, the last a relay, so the grid shows both kinds of row.
    frmIscrizioniDaFile& w = loaded({line(individual()), line(individual()), line(relay())});
    EXPECT_EQ(w.lblMsgErrore->text(), "Caricamento completato");
    EXPECT_EQ(colour(w.lblMsgErrore), QColor(0, 0xC0, 0));
    // The count keeps two spaces after "n.", as the window writes it.
    EXPECT_EQ(w.lblNumIscrizioni->text(), "Caricate n.  3 iscrizioni");
    EXPECT_EQ(w.grdCaption(), "n.  3 Iscrizioni");
    EXPECT_TRUE(w.cmdSalva->isEnabled());
    EXPECT_TRUE(w.cmdCarica->isEnabled());
    auto* m = w.grdIscrizioni->model();
    ASSERT_EQ(m->rowCount(), 3);
    // The grid runs from NumRiga in column 1 to SessoAtl4 in the last column, so a relay's swimmer
    // columns sit in the same row.
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "NumRiga");
    EXPECT_EQ(m->headerData(m->columnCount() - 1, Qt::Horizontal).toString(), "SessoAtl4");
    // Row 2 is the relay line; these values come from the relay() template.
    EXPECT_EQ(gridValue(w, 2, "Gara").toString(), "SL4X100");
    EXPECT_EQ(gridValue(w, 2, "CodAtl2").toString(), "0022222");
}

// "Salva" with "Cancellazione iscrizioni esistenti?" answered Yes would empty the meet's entries.
TEST_F(ImportWindow, HeaderOnlyFileIsRefusedAndSalvaStaysOff)
{
    // An empty list writes a file with no entry lines.
    frmIscrizioniDaFile& w = loaded({});
    EXPECT_EQ(w.lblMsgErrore->text(), QStringLiteral("Caricamento interrotto.\r\n\r\nIl file ") +
                                          w.txtNomeFile->text() + QStringLiteral(" non contiene righe"));
    EXPECT_EQ(w.lblNumIscrizioni->text(), "Caricate n.  0 iscrizioni");
    // No field error was found, yet "Salva" stays off because nothing was read.
    EXPECT_FALSE(w.cmdSalva->isEnabled());
}

TEST_F(ImportWindow, StoppedReadShowsItsMessageInRedAndNoSalva)
{
    // Field 2 of the second line becomes lower-case "m", which the reader refuses as the athlete's
    // sex.
    frmIscrizioniDaFile& w = loaded({line(individual()), line(with(individual(), {{2, "m"}})), line(individual())});
    EXPECT_EQ(w.lblMsgErrore->text(),
              "Caricamento interrotto.\r\n\r\nCampo 2 - Sesso atleta [ m ]  non corretto alla riga  2");
    EXPECT_EQ(colour(w.lblMsgErrore), QColor(0xFF, 0, 0));
    EXPECT_FALSE(w.cmdSalva->isEnabled());
    EXPECT_EQ(w.lblNumIscrizioni->text(), "Caricate n.  2 iscrizioni");
    EXPECT_EQ(w.grdCaption(), "n.  2 Iscrizioni");
    EXPECT_EQ(w.grdIscrizioni->model()->rowCount(), 2);

    // Loading a corrected file enables "Salva".
    w.txtNomeFile->setText(file("iscrizioni.csv", {line(individual())}));
    QTest::mouseClick(w.cmdCarica, Qt::LeftButton);
    EXPECT_TRUE(w.cmdSalva->isEnabled());
    EXPECT_EQ(colour(w.lblMsgErrore), QColor(0, 0xC0, 0));
}

// An entry time whose seconds pass 59, a short one that reads as no time, or a long one whose first
// six digits are no time, stops the read at its line; nothing of the file reaches the meet, while the
// no-time forms of the field still read.
TEST_F(ImportWindow, EntryTimePastAMinutesSecondsStopsTheReadAndSavesNothing)
{
    // An entry already in the meet, fingerprinted below by ID, code and event to prove no save
    // touched it.
    db().execute(QStringLiteral("INSERT INTO Iscrizioni (CodAtl, Gara, FlagStaffetta) VALUES ('1', 'DO50', 'A')"));
    const QString before =
        db().scalar(QStringLiteral("SELECT group_concat(ID || CodAtl || Gara) FROM Iscrizioni")).toString();
    // Read as minutes, seconds and hundredths in pairs, 006500 has 65 seconds; 0065001 and 0160001
    // fail on their first six digits, 006500 and 016000, the latter with 60 seconds.
    for (const char* bad : {"006500", "006000", "996000", "6500", "16700", "0065001", "0160001"}) {
        frmIscrizioniDaFile& w =
            loaded({line(individual()), line(with(individual(), {{15, bad}})), line(individual())});
        EXPECT_EQ(w.lblMsgErrore->text(),
                  QStringLiteral("Caricamento interrotto.\r\n\r\nCampo 15 - Tempo iscrizione [ %1 ]  non corretto "
                                 "alla riga  2")
                      .arg(QLatin1String(bad)));
        EXPECT_FALSE(w.cmdSalva->isEnabled()) << bad;
        // Calling the slot directly goes round the disabled button, so the save itself must
        // refuse.
        w.cmdSalva_Click();
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT group_concat(ID || CodAtl || Gara) FROM Iscrizioni")).toString(),
                  before)
            << bad;
        // No athlete of the well-formed lines is stored either.
        EXPECT_EQ(count("SELECT count(*) FROM Atleti"), 0) << bad;
    }
    // The blank field and these digit forms read as no time and let the read complete.
    for (const char* good : {"", "000000", "999999", "0000001"}) {
        frmIscrizioniDaFile& w = loaded({line(with(individual(), {{15, good}}))});
        EXPECT_EQ(w.lblMsgErrore->text(), "Caricamento completato") << good;
        EXPECT_TRUE(w.cmdSalva->isEnabled()) << good;
    }
}

TEST_F(ImportWindow, MalformedFilesLeaveNothingToSave)
{
    db().execute(QStringLiteral("INSERT INTO Iscrizioni (CodAtl, Gara, FlagStaffetta) VALUES ('1', 'DO50', 'A')"));
    frmIscrizioniDaFile& w = open();
    // The file is written and chosen, then removed, so the path stays in the box but cannot be
    // opened.
    const QString path = file("sparito.csv", {line(individual())});
    choose(w, path);
    QFile::remove(path);
    QTest::mouseClick(w.cmdCarica, Qt::LeftButton);
    EXPECT_TRUE(w.lblMsgErrore->text().startsWith("Caricamento interrotto.\r\n\r\nImpossibile aprire il file"));
    EXPECT_EQ(colour(w.lblMsgErrore), QColor(0xFF, 0, 0));
    EXPECT_FALSE(w.cmdSalva->isEnabled());
    EXPECT_EQ(count("SELECT count(*) FROM tempIscrizioni"), 0);

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Non-text bytes, including NULs, under the same name.
    f.write(QByteArray("PK\x03\x04\x00\x00binary", 12));
    f.close();
    QTest::mouseClick(w.cmdCarica, Qt::LeftButton);
    EXPECT_TRUE(w.lblMsgErrore->text().contains("non è un file di testo"));
    EXPECT_FALSE(w.cmdSalva->isEnabled());
    EXPECT_EQ(count("SELECT count(*) FROM tempIscrizioni"), 0);
    // The meet's own entry is untouched by either failure.
    EXPECT_EQ(count("SELECT count(*) FROM Iscrizioni"), 1);
    // Both failures show only on the label, with no message box.
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(ImportWindow, EventThirtyFollowsTheOptionAndTheLifesavingFlagStays)
{
    // Each case pairs a radio button, held as a member pointer so one list serves the window, with
    // the event code 30 should become and the flagSalvamento value the load leaves behind.
    struct Case
    {
        QRadioButton* frmIscrizioniDaFile::*option;
        const char* gara;
        bool flag;
    };
    frmIscrizioniDaFile& w = open();
    // Field 4 carries the event code 30, whose event depends on the option chosen.
    choose(w, file("trenta.csv", {line(with(individual(), {{4, "30"}}))}));
    for (const Case c : {Case{&frmIscrizioniDaFile::optSalvamento, "TR50", true},
                         Case{&frmIscrizioniDaFile::optCod30Stile3000, "SL3000", false},
                         Case{&frmIscrizioniDaFile::optCod30Rana50, "RA50", false}}) {
        QTest::mouseClick(w.*c.option, Qt::LeftButton);
        ASSERT_TRUE((w.*c.option)->isChecked());
        // Every option needs a new "Carica" of the same file; CodGaraKTL keeps the code as read
        // while Gara changes.
        QTest::mouseClick(w.cmdCarica, Qt::LeftButton);
        EXPECT_EQ(gridValue(w, 0, "Gara").toString(), c.gara);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT CodGaraKTL FROM tempIscrizioni")).toString(), "30");
        // The flag is left as the load set it, for every later reader of it.
        EXPECT_EQ(flagSalvamento, c.flag);
    }
}

TEST_F(ImportWindow, ButtonsAreDisabledWhileAReadRuns)
{
    QStringList lines;
    // 250 lines, so the read passes its hundredth row, where it lets events run, and still
    // finishes.
    for (int i = 0; i < 250; ++i)
        lines << line(individual());
    frmIscrizioniDaFile& w = open();
    choose(w, file("lungo.csv", lines));
    QStringList enabledDuringRead;
    QString countDuringRead;
    bool closedDuringRead = true;
    // Runs inside the read, when it lets the event loop run at the hundredth row.
    QTimer::singleShot(0, &w, [&] {
        EXPECT_TRUE(w.inLettura());
        for (QWidget* c : std::initializer_list<QWidget*>{w.cmdCarica, w.cmdSalva, w.cmdEsci, w.cmdSelFile,
                                                          w.cboTipoFile, w.optCod30Rana50, w.optSalvamento})
            if (c->isEnabled())
                enabledDuringRead << c->objectName();
        countDuringRead = w.lblNumIscrizioni->text();
        // Closing during the read is refused; the window stays up until the read ends.
        w.close();
        closedDuringRead = !w.isVisible();
    });
    QTest::mouseClick(w.cmdCarica, Qt::LeftButton);
    EXPECT_TRUE(enabledDuringRead.isEmpty()) << enabledDuringRead.join(u' ').toStdString();
    // The label was updated at the pause, so it shows exactly 100.
    EXPECT_EQ(countDuringRead, "Caricate n.  100 iscrizioni");
    EXPECT_FALSE(closedDuringRead);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.inLettura());
    EXPECT_EQ(w.lblNumIscrizioni->text(), "Caricate n.  250 iscrizioni");
    EXPECT_TRUE(w.cmdSalva->isEnabled());
    EXPECT_TRUE(w.cmdEsci->isEnabled());
}

TEST_F(ImportWindow, SalvaAsksTwiceSavesAndListsEveryRow)
{
    db().execute(QStringLiteral("INSERT INTO Iscrizioni (CodAtl, Gara, FlagStaffetta) VALUES ('1', 'DO50', 'A')"));
    // The second line differs from the first only by its empty time; the third is a relay.
    frmIscrizioniDaFile& w = loaded({line(individual()), line(with(individual(), {{15, ""}})), line(relay())});
    dialogs.clear();
    // Yes deletes the meet's entries, OK confirms.
    dialogs.answer({Answer::Yes, Answer::OK});
    LogSeen log;
    expectLog(&log);
    QTest::mouseClick(w.cmdSalva, Qt::LeftButton);

    const auto boxes = dialogs.messages();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0].text, "Cancellazione iscrizioni esistenti?  ");
    EXPECT_EQ(boxes[0].buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(boxes[0].icon, Dialogs::Icon::Question);
    EXPECT_EQ(boxes[0].defaultButton, 1);
    EXPECT_TRUE(boxes[0].title.isEmpty());
    EXPECT_EQ(boxes[1].text, "Le iscrizioni esistenti verranno CANCELLATE \r\n\r\ne sostituite dalle nuove "
                             "iscrizioni caricate.\r\n\r\nConfermi?");
    EXPECT_EQ(boxes[1].buttons, Dialogs::Buttons::OKCancel);
    EXPECT_EQ(boxes[1].icon, Dialogs::Icon::Exclamation);
    EXPECT_EQ(boxes[1].defaultButton, 1);

    ASSERT_TRUE(log.shown);
    EXPECT_EQ(log.caption, "Inserite n.  3 iscrizioni");
    ASSERT_EQ(log.ok.size(), 3);
    // Each log line is a six-wide line number, the name padded to 30 ("ROSSI Mario" is 11
    // characters, plus 19 spaces), five spaces, then the outcome.
    EXPECT_EQ(log.ok[0], "     1 ROSSI Mario" + QString(19, u' ') + "     inserita");
    EXPECT_EQ(log.ok[1], "     2 ROSSI Mario" + QString(19, u' ') + "     aggiornata");
    // The relay line has no name, so its name column is 30 spaces.
    EXPECT_EQ(log.ok[2], "     3 " + QString(30, u' ') + "     inserita");
    EXPECT_TRUE(log.ko.isEmpty());
    // The old entry was deleted; the two individual lines made one entry and the relay another: 2.
    EXPECT_EQ(count("SELECT count(*) FROM Iscrizioni"), 2);
    // The loaded lines brought five athletes and one club into the meet.
    EXPECT_EQ(count("SELECT count(*) FROM Atleti"), 5);
    EXPECT_EQ(count("SELECT count(*) FROM Societa"), 1);
    // The log window was unloaded by "Esci"; the work table keeps its rows for another save.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frmLogIscrizioni::isLoaded());
    EXPECT_EQ(count("SELECT count(*) FROM tempIscrizioni"), 3);
    EXPECT_TRUE(w.cmdSalva->isEnabled());
}

TEST_F(ImportWindow, AnsweringNoAddsToTheExistingEntries)
{
    db().execute(QStringLiteral("INSERT INTO Iscrizioni (CodAtl, Gara, FlagStaffetta) VALUES ('1', 'DO50', 'A')"));
    frmIscrizioniDaFile& w = loaded({line(individual())});
    dialogs.clear();
    // No keeps the meet's entries; the second box then warns that the loaded ones are added.
    dialogs.answer({Answer::No, Answer::OK});
    LogSeen log;
    expectLog(&log);
    QTest::mouseClick(w.cmdSalva, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(dialogs.messages()[1].text, "Le iscrizioni caricate verranno AGGIUNTE a quelle esistenti.\r\n\r\n"
                                          "Eventuali iscrizioni uguali verranno AGGIORNATE.\r\n\r\nConfermi?");
    EXPECT_EQ(dialogs.messages()[1].icon, Dialogs::Icon::Exclamation);
    EXPECT_TRUE(log.shown);
    // The old entry plus the loaded one.
    EXPECT_EQ(count("SELECT count(*) FROM Iscrizioni"), 2);
}

// A portal file made before the swimmers were known names team 1 without swimmers: kept entries,
// the team keeps its four swimmers and the log says so.
TEST_F(ImportWindow, ATeamNamedWithoutSwimmersKeepsItsOwnAndTheLogSaysSo)
{
    // A kept team 1 of club 001234 in SL4X100 M Ragazzi, with four swimmer codes and names that
    // the blanked relay line must not wipe.
    db().execute(QStringLiteral("INSERT INTO Iscrizioni (CodSoc, Gara, SessoGara, CategoriaGara, ProgrStaf, "
                                "FlagStaffetta, CodAtl, CodAtl1, CodAtl2, CodAtl3, Staff1, Staff2, Staff3, Staff4) "
                                "VALUES ('001234', 'SL4X100', 'M', 'Ragazzi', '1', 'S', '0012301', '0012302', "
                                "'0012303', '0012304', 'A Uno', 'B Due', 'C Tre', 'D Quattro')"));
    QMap<int, QString> noSwimmers;
    // Fields 35 to 58, 24 in all, blanked so the relay line names no swimmer.
    for (int f = 35; f <= 58; ++f)
        noSwimmers.insert(f, QString());
    frmIscrizioniDaFile& w = loaded({line(with(relay(), noSwimmers))});
    dialogs.clear();
    dialogs.answer({Answer::No, Answer::OK});
    LogSeen log;
    expectLog(&log);
    QTest::mouseClick(w.cmdSalva, Qt::LeftButton);
    ASSERT_TRUE(log.shown);
    EXPECT_EQ(log.ok,
              QStringList{"     1 " + QString(30, u' ') + "     aggiornata, atleti mantenuti in frazione 1, 2, 3, 4"});
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT CodAtl || CodAtl1 || CodAtl2 || CodAtl3 || Staff1 || Staff2 || "
                                         "Staff3 || Staff4 FROM Iscrizioni"))
                  .toString(),
              "0012301001230200123030012304A UnoB DueC TreD Quattro");
}

TEST_F(ImportWindow, CancelInEitherConfirmationChangesNothing)
{
    db().execute(QStringLiteral("INSERT INTO Iscrizioni (CodAtl, Gara, FlagStaffetta) VALUES ('1', 'DO50', 'A')"));
    frmIscrizioniDaFile& w = loaded({line(individual())});
    // Cancel at the second box after either first answer: four boxes in all, no log window,
    // nothing written.
    for (const Answer first : {Answer::Yes, Answer::No}) {
        dialogs.answer({first, Answer::Cancel});
        QTest::mouseClick(w.cmdSalva, Qt::LeftButton);
    }
    EXPECT_EQ(dialogs.messages().size(), 4);
    EXPECT_EQ(modalsShown(), 0);
    EXPECT_EQ(count("SELECT count(*) FROM Iscrizioni"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM Atleti"), 0);
}

TEST_F(ImportWindow, SalvaRefusesRowsThatAnotherReadReplaced)
{
    frmIscrizioniDaFile& w = loaded({line(individual())});
    // The results import read its own file into the shared table meanwhile.
    db().execute(QStringLiteral("DELETE FROM tempIscrizioni"));
    // Same NumRiga, different content, so a check on the row count alone would miss the change.
    db().execute(QStringLiteral("INSERT INTO tempIscrizioni (NumRiga, TipoAtl, Cognome) VALUES (1, 'R', 'ALTRO')"));
    dialogs.clear();
    QTest::mouseClick(w.cmdSalva, Qt::LeftButton);
    ASSERT_EQ(dialogs.messageTexts(), QStringList{"I dati caricati sono cambiati: ripetere il caricamento"});
    // After the refusal "Salva" stays off until a new load.
    EXPECT_FALSE(w.cmdSalva->isEnabled());
    EXPECT_EQ(count("SELECT count(*) FROM Iscrizioni"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM Atleti"), 0);

    // Only emptied (the results import window opened): refused as well.
    QTest::mouseClick(w.cmdCarica, Qt::LeftButton);
    // Emptied after a fresh load, with the same single refusal.
    db().execute(QStringLiteral("DELETE FROM tempIscrizioni"));
    QTest::mouseClick(w.cmdSalva, Qt::LeftButton);
    // One more box than before: the refusal again.
    EXPECT_EQ(dialogs.messageTexts().size(), 2);
    EXPECT_EQ(count("SELECT count(*) FROM Iscrizioni"), 0);
}

// "Salva" while another program holds the meet: the one box says the file is in use and nothing
// was saved, not that the loaded rows changed; nothing is written, "Salva" stays available, and once the lock goes the
// same "Salva" stores the loaded entry.
TEST_F(ImportWindow, SalvaOnAHeldMeetSaysTheFileIsInUse)
{
    frmIscrizioniDaFile& w = loaded({line(individual())});
    // The meet's main database file, so another connection can hold it.
    const QString path = QString::fromUtf8(sqlite3_db_filename(ConnectionProbe::handle(db()), "main"));
    {
        // The meet stays held only inside this block.
        HeldMeet held(path);
        ASSERT_TRUE(held.isHeld());
        dialogs.clear();
        ReadCheck::newAction();
        QTest::mouseClick(w.cmdSalva, Qt::LeftButton);
        // The expected text is the held file's own refusal with its prefix removed, worded as
        // ReadCheck words a refusal.
        const QString reason = HeldMeet::readRefused(path).mid(QStringLiteral("Impossibile leggere i dati: ").size());
        EXPECT_EQ(dialogs.messageTexts(), QStringList{ReadCheck::refusalText(reason)});
        EXPECT_TRUE(reason.contains(QStringLiteral(" è in uso da un altro programma")));
        EXPECT_TRUE(w.cmdSalva->isEnabled());
    }
    // Nothing was written while the meet was held.
    EXPECT_EQ(count("SELECT count(*) FROM Iscrizioni"), 0);
    dialogs.clear();
    ReadCheck::newAction();
    dialogs.answer({Answer::No, Answer::OK});
    LogSeen log;
    expectLog(&log);
    QTest::mouseClick(w.cmdSalva, Qt::LeftButton);
    EXPECT_EQ(dialogs.messages().size(), 2);
    EXPECT_TRUE(log.shown);
    EXPECT_EQ(count("SELECT count(*) FROM Iscrizioni"), 1);
}

TEST_F(ImportWindow, ChoosingAnotherFileNeedsANewLoad)
{
    frmIscrizioniDaFile& w = loaded({line(individual())});
    ASSERT_TRUE(w.cmdSalva->isEnabled());
    // Choosing another file empties the grid and turns "Salva" off, so the grid never shows rows
    // of a file other than the one in the box.
    choose(w, file("altro.csv", {line(relay())}));
    EXPECT_FALSE(w.cmdSalva->isEnabled());
    EXPECT_TRUE(w.cmdCarica->isEnabled());
    // With no rows the caption becomes a single space.
    EXPECT_EQ(w.grdCaption(), " ");
    EXPECT_EQ(w.grdIscrizioni->model()->rowCount(), 0);
}

TEST_F(ImportWindow, FailedSaveSaysSoAndLogsNothing)
{
    db().execute(QStringLiteral("INSERT INTO Iscrizioni (CodAtl, Gara, FlagStaffetta) VALUES ('1', 'DO50', 'A')"));
    // A trigger aborts every relay insert; the first individual line goes in before it fires, so
    // the surviving old entry shows the whole save was undone.
    db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Iscrizioni WHEN NEW.FlagStaffetta = 'S' "
                                "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END"));
    frmIscrizioniDaFile& w = loaded({line(individual()), line(relay())});
    dialogs.clear();
    // Yes, OK, then OK for the failure box.
    dialogs.answer({Answer::Yes, Answer::OK, Answer::OK});
    QTest::mouseClick(w.cmdSalva, Qt::LeftButton);
    const auto boxes = dialogs.messages();
    ASSERT_EQ(boxes.size(), 3);
    EXPECT_TRUE(boxes[2].text.startsWith("Salvataggio non riuscito: nessuna iscrizione è stata salvata."));
    EXPECT_TRUE(boxes[2].text.contains("disco pieno"));
    EXPECT_EQ(boxes[2].icon, Dialogs::Icon::Critical);
    // A failed save shows no log window.
    EXPECT_EQ(modalsShown(), 0);
    EXPECT_EQ(count("SELECT count(*) FROM Iscrizioni"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM Atleti"), 0);
}

TEST_F(ImportWindow, EsciUnloadsAndTheNextOpeningStartsAfresh)
{
    frmIscrizioniDaFile& w = loaded({line(individual()), line(individual())});
    QTest::mouseClick(w.cmdEsci, Qt::LeftButton);
    EXPECT_FALSE(frmIscrizioniDaFile::isLoaded());
    // "Esci" keeps the work table's rows; the next opening empties them.
    EXPECT_EQ(count("SELECT count(*) FROM tempIscrizioni"), 2);
    frmIscrizioniDaFile& again = open();
    EXPECT_TRUE(again.txtNomeFile->text().isEmpty());
    EXPECT_FALSE(again.cmdSalva->isEnabled());
    EXPECT_EQ(count("SELECT count(*) FROM tempIscrizioni"), 0);
}

TEST_F(ImportWindow, EveryReadClosesTheResultsImportWindow)
{
    int closed = 0;
    // Counts calls of the hook the window runs at each read.
    frmIscrizioniDaFile::setChiusuraImportRisultati([&closed] { ++closed; });
    frmIscrizioniDaFile& w = loaded({line(individual())});
    EXPECT_EQ(closed, 1);
    // Field 4 set to 77, which the reader refuses; the other window is still closed.
    w.txtNomeFile->setText(file("errato.csv", {line(with(individual(), {{4, "77"}}))}));
    QTest::mouseClick(w.cmdCarica, Qt::LeftButton);
    EXPECT_EQ(closed, 2);
}

TEST_F(ImportWindow, MenuItemOpensTheWindowWhileAMeetIsOpen)
{
    frmMain& m = frmMain::instance();
    // Rebuilds the menu so its enabled items follow the current meet code.
    m.ImpostaMenuMain();
    ASSERT_TRUE(m.isWired("mnuIscDaFile"));
    EXPECT_TRUE(m.menuItem("mnuIscDaFile")->isEnabled());
    m.trigger("mnuIscDaFile");
    ASSERT_TRUE(frmIscrizioniDaFile::isLoaded());
    EXPECT_TRUE(frmIscrizioniDaFile::instance().isVisible());
    frmIscrizioniDaFile::instance().close();

    // With no meet code the menu item opens nothing.
    codiceManifestazione = TextOrNumber(QString());
    m.ImpostaMenuMain();
    m.trigger("mnuIscDaFile");
    EXPECT_FALSE(frmIscrizioniDaFile::isLoaded());
}

// Once "Carica" has filled the grid the keyboard still works the window: Tab leaves the grid at once
// without moving its row and goes on round to "Salva" and "Esci"; Escape closes the window as
// "Esci" does.
TEST_F(ImportWindow, TabLeavesTheFilledGridAndEscapeClosesTheWindow)
{
    // The main window is shown so the import window can become active and take key events.
    frmMain::instance().show();
    frmIscrizioniDaFile& w = loaded({line(individual()), line(individual()), line(relay())});
    ASSERT_EQ(w.grdIscrizioni->model()->rowCount(), 3);
    w.window()->activateWindow();
    QApplication::setActiveWindow(w.window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.window()));
    w.grdIscrizioni->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(w.grdIscrizioni->hasFocus());
    // Row 1 is made current so each Tab can check the row never moves.
    w.grdIscrizioni->setCurrentIndex(w.grdIscrizioni->model()->index(1, 3));
    QStringList reached;
    // Tab until focus comes back to the grid, capped at 30 presses in case the focus chain never
    // closes.
    do {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), nullptr) << reached.join(u' ').toStdString();
        reached.append(QApplication::focusWidget()->objectName());
        EXPECT_EQ(w.grdIscrizioni->currentIndex().row(), 1);
    } while (!w.grdIscrizioni->hasFocus() && reached.size() < 30);
    // The first Tab leaves the grid instead of moving between its cells.
    EXPECT_NE(reached.value(0), QStringLiteral("grdIscrizioni"));
    EXPECT_TRUE(reached.contains(QStringLiteral("cmdSalva"))) << reached.join(u' ').toStdString();
    EXPECT_TRUE(reached.contains(QStringLiteral("cmdEsci"))) << reached.join(u' ').toStdString();
    EXPECT_EQ(reached.last(), QStringLiteral("grdIscrizioni"));

    // Escape on whatever holds focus closes the window as "Esci" does.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}
