/*
 * Drives the registry import menu command end to end against an open meet seeded with one club,
 * 999999 VECCHIA. Each test sets what the file picker returns with pick, queues answers for the
 * two confirmation questions and triggers the menu item with run. It then reads the recorded
 * messages and the Societa and Atleti tables. The fixture's semicolon file holds a header and two
 * athletes of club 5, and tests that need other content overwrite it before calling pick. Whenever
 * the import is refused, cancelled or stopped by bad input, the registry is expected to stay as
 * seeded.
 */
#include "support/OpenMeetTest.h"

#include "platform/AnsiText.h"
#include "platform/StatusPanels.h"
#include "registry/frmSocietaMan.h"
#include "shell/Globals.h"
#include "shell/deOrvex.h"
#include "shell/frmElaborazioneInCorso.h"
#include "shell/frmMain.h"

#include <QFile>
#include <QLineEdit>
#include <QWidget>

namespace {

// Builds one semicolon line of 17 fields, so 16 separators, with only code, surname, name, sex,
// year, category, club code and club name set; the name is lower case so the tests can see it
// stored capitalised, as "Anna".
QString line(const QString& code, const QString& surname, const QString& club, const QString& clubName)
{
    QStringList f(17);
    f[0] = code;
    f[1] = surname;
    f[2] = QStringLiteral("anna");
    f[3] = QStringLiteral("F");
    f[4] = QStringLiteral("2009");
    f[7] = QStringLiteral("EA");
    f[8] = club;
    f[9] = clubName;
    return f.join(u';');
}

class ImportCommand : public OpenMeetTest
{
protected:
    void SetUp() override
    {
        OpenMeetTest::SetUp();
        addClub(QStringLiteral("999999"), QStringLiteral("VECCHIA"));
        // The first line is a header and is not counted as an athlete: the success test expects
        // "Operazione completata 2" for this three-line file.
        file = ts.file(QStringLiteral("anagrafe.lsq"));
        ASSERT_TRUE(AnsiText::writeLines(
            file, {QStringLiteral("header"), line("11", "Verdi", "5", "SQUADRA"), line("12", "Neri", "5", "SQUADRA")}));
    }
    // The file picker hands back a path as the operator's choice would.
    void pick(const QString& path)
    {
        // The handler runs when the picker's modal window opens, sets the global fileScelto that
        // the command reads and hides the window; an empty path plays a cancelled picker.
        dlg.onModal([path](QWidget* w) {
            fileScelto = TextOrNumber(path);
            w->hide();
        });
    }
    void run() { frmMain::instance().trigger(QStringLiteral("mnuImportAnagrafiche")); }
    QStringList clubs() { return rows(QStringLiteral("SELECT CodSoc, Societa FROM Societa ORDER BY ID")); }

    QString file;
};

} // namespace

TEST_F(ImportCommand, AsksTwiceThenLoadsAndReports)
{
    pick(file);
    // Yes answers the first question and OK the second; both are needed before anything is
    // replaced.
    dlg.answer({Dialogs::Answer::Yes, Dialogs::Answer::OK});
    run();
    EXPECT_EQ(filtroFile, QStringLiteral("*.lsq"));
    const auto m = dlg.messages();
    ASSERT_EQ(m.size(), 3);
    EXPECT_EQ(m[0].text, QStringLiteral("Cancellazione atleti e società esistenti?  "));
    EXPECT_EQ(m[0].buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(m[0].icon, Dialogs::Icon::Question);
    EXPECT_EQ(m[0].defaultButton, 1);
    EXPECT_EQ(m[1].text, QStringLiteral("Atleti e società esistenti verranno CANCELLATI \n\ne sostituite dalle nuove "
                                        "anagrafiche caricate.\n\nConfermi?"));
    EXPECT_EQ(m[1].buttons, Dialogs::Buttons::OKCancel);
    EXPECT_EQ(m[1].icon, Dialogs::Icon::Exclamation);
    EXPECT_EQ(m[1].defaultButton, 1);
    EXPECT_EQ(m[2].text, QStringLiteral("Operazione completata 2"));
    EXPECT_EQ(m[2].icon, Dialogs::Icon::Information);
    EXPECT_EQ(m[2].title, QStringLiteral("Caricamento anagrafiche"));
    // Club code 5 is stored padded to 000005, and the old club 999999 is gone, so the clubs are
    // replaced rather than merged; athlete codes are padded the same way and EA arrives as
    // ESORDIENTI A.
    EXPECT_EQ(clubs(), QStringList{"000005|SQUADRA"});
    EXPECT_EQ(rows(QStringLiteral("SELECT CodAtl, Cognome, Nome, Categoria FROM Atleti ORDER BY ID")),
              (QStringList{"000011|Verdi|Anna|ESORDIENTI A", "000012|Neri|Anna|ESORDIENTI A"}));
    EXPECT_FALSE(frmElaborazioneInCorso::instance().isVisible());
}

TEST_F(ImportCommand, RefusedConfirmationChangesNothing)
{
    // The two ways to refuse are No at the first question, or Yes then Cancel at the second; each
    // pass expects the questions answered plus one closing notice.
    for (auto answers : {std::vector<Dialogs::Answer>{Dialogs::Answer::No},
                         std::vector<Dialogs::Answer>{Dialogs::Answer::Yes, Dialogs::Answer::Cancel}}) {
        // Drops the messages of the previous pass so the count below covers this pass alone.
        dlg.clear();
        pick(file);
        for (auto a : answers)
            dlg.answer(a);
        run();
        const auto m = dlg.messages();
        ASSERT_EQ(m.size(), int(answers.size()) + 1);
        EXPECT_EQ(m.last().text, QStringLiteral("Importazione annullata"));
        EXPECT_EQ(m.last().title, QStringLiteral("Caricamento anagrafiche"));
        EXPECT_EQ(m.last().icon, Dialogs::Icon::Information);
        EXPECT_EQ(clubs(), QStringList{"999999|VECCHIA"});
    }
}

TEST_F(ImportCommand, CancelledPickerAsksNothing)
{
    pick(QString());
    run();
    // An empty choice stops before either question is asked.
    EXPECT_TRUE(dlg.messages().isEmpty());
    EXPECT_EQ(clubs(), QStringList{"999999|VECCHIA"});
}

TEST_F(ImportCommand, ShortLineReportsItsNumberAndKeepsTheRegistry)
{
    // The third line has three fields; the reported number 2 counts it as the second line after
    // the header, and the good line before it is not kept either.
    ASSERT_TRUE(AnsiText::writeLines(
        file, {QStringLiteral("header"), line("11", "Verdi", "5", "SQUADRA"), QStringLiteral("1;2;3")}));
    pick(file);
    dlg.answer({Dialogs::Answer::Yes, Dialogs::Answer::OK});
    run();
    EXPECT_EQ(dlg.messages().last().text, QStringLiteral("Caricamento interrotto.\n\nMeno di 16 campi alla riga  2"));
    EXPECT_EQ(dlg.messages().last().title, QStringLiteral("Caricamento anagrafiche"));
    EXPECT_EQ(clubs(), QStringList{"999999|VECCHIA"});
}

// The end mark an older program writes after the last line end is no athlete: both questions
// answered Yes, the registry stays.
TEST_F(ImportCommand, HeaderAndEndMarkFileIsReportedAndKeepsTheRegistry)
{
    // An existing athlete lets the test check that Atleti, not only Societa, is left untouched.
    ASSERT_TRUE(deOrvex::Manifestazione().execute(
                    QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, CodSoc) VALUES ('0000001', 'ROSSI', '999999')")) >= 0);
    for (const char* end : {"\r\n", "\n"}) {
        {
            // The inner scope closes the QFile so its bytes are written out before the import
            // opens the file.
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray("CODICE;COGNOME;NOME") + end + "\x1A");
        }
        dlg.clear();
        pick(file);
        dlg.answer({Dialogs::Answer::Yes, Dialogs::Answer::OK});
        run();
        ASSERT_FALSE(dlg.messages().isEmpty());
        EXPECT_EQ(dlg.messages().last().text,
                  QStringLiteral("Caricamento interrotto.\n\nIl file ") + file + QStringLiteral(" non contiene righe"));
        EXPECT_EQ(clubs(), QStringList{"999999|VECCHIA"});
        EXPECT_EQ(rows(QStringLiteral("SELECT CodAtl FROM Atleti")), QStringList{"0000001"});
    }
}

TEST_F(ImportCommand, HeaderOnlyOrBinaryFileIsReportedAndKeepsTheRegistry)
{
    ASSERT_TRUE(AnsiText::writeLines(file, {QStringLiteral("header")}));
    pick(file);
    dlg.answer({Dialogs::Answer::Yes, Dialogs::Answer::OK});
    run();
    EXPECT_EQ(dlg.messages().last().text,
              QStringLiteral("Caricamento interrotto.\n\nIl file ") + file + QStringLiteral(" non contiene righe"));
    EXPECT_EQ(clubs(), QStringList{"999999|VECCHIA"});

    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The length 53 spans the whole literal, so the NUL after anna and the rest of the line
        // are written; a QByteArray built from the bare literal would stop at the NUL.
        f.write(QByteArray("header\r\n11;Verdi;anna\0;F;2009;;;EA;5;SQUADRA;;;;;;;\r\n", 53));
    }
    pick(file);
    dlg.answer({Dialogs::Answer::Yes, Dialogs::Answer::OK});
    run();
    EXPECT_EQ(dlg.messages().last().text,
              QStringLiteral("Caricamento interrotto.\n\nIl file non è un file di testo: ") + file);
    EXPECT_EQ(clubs(), QStringList{"999999|VECCHIA"});
}

TEST_F(ImportCommand, FolderLeftAsPathChangesNothing)
{
    // A folder is handed back as the chosen path; only the start of the message is checked.
    pick(ts.path());
    dlg.answer({Dialogs::Answer::Yes, Dialogs::Answer::OK});
    run();
    EXPECT_TRUE(dlg.messages().last().text.startsWith(QStringLiteral("Caricamento interrotto.")));
    EXPECT_EQ(clubs(), QStringList{"999999|VECCHIA"});
}

TEST_F(ImportCommand, OpenClubWindowShowsTheLoadedClubs)
{
    frmMain::instance().trigger(QStringLiteral("MnuSocietaMan"));
    frmSocietaMan& w = frmSocietaMan::instance();
    ASSERT_EQ(w.txtSocieta->text(), QStringLiteral("VECCHIA"));
    pick(file);
    dlg.answer({Dialogs::Answer::Yes, Dialogs::Answer::OK});
    run();
    EXPECT_EQ(w.txtSocieta->text(), QStringLiteral("SQUADRA"));
    // The already open club window is refreshed by the import: its record and status panel now
    // show the single loaded club.
    EXPECT_EQ(w.sbStato->panel(1), QStringLiteral("Societa 1 di 1"));
}

TEST_F(ImportCommand, MenuItemsNeedAnOpenMeet)
{
    frmMain& m = frmMain::instance();
    EXPECT_TRUE(m.isWired(QStringLiteral("MnuSocietaMan")));
    EXPECT_TRUE(m.isWired(QStringLiteral("mnuImportAnagrafiche")));
    // An empty meet code followed by ImpostaMenuMain disables the meet menu, so both triggers
    // below must do nothing and open neither window nor message.
    codiceManifestazione = TextOrNumber(QString());
    m.ImpostaMenuMain();
    pick(file);
    run();
    m.trigger(QStringLiteral("MnuSocietaMan"));
    EXPECT_TRUE(dlg.messages().isEmpty()) << "the meet menu is disabled";
    EXPECT_FALSE(frmSocietaMan::instance().isVisible());
    EXPECT_EQ(clubs(), QStringList{"999999|VECCHIA"});
}
