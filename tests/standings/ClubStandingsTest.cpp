/*
 * Tests the club standings in two layers: the ClubStandings line formatters (total field, ranked
 * line, whole standings written into a Document) called directly, and the
 * frmStampaClassificaSocieta window driven as an operator would. The fixture opens a temporary
 * meet with four clubs, two athletes and eight entry rows. It also hooks document windows, banded
 * reports and the desktop file opener, so each print lands in `documents`, `reports`/`layouts` or
 * `sheets` instead of on screen, while ScriptedDialogs records every message box and gives
 * scripted answers. Each window test opens the window from the main menu, checks a radio option,
 * clicks Invio and reads the captured output. The cumulative ("aggregata") actions read and write
 * the separate standings database reached through deOrvex::Classifiche, so stored rows survive
 * between runs within one test.
 */
#include "StandingsFixture.h"

#include "platform/BandedReport.h"
#include "platform/Database.h"
#include "platform/Desktop.h"
#include "platform/Document.h"
#include "platform/DocumentWindow.h"
#include "platform/Progress.h"
#include "platform/ReadCheck.h"
#include "shell/Globals.h"
#include "shell/Startup.h"
#include "shell/deOrvex.h"
#include "shell/frmElaborazioneInCorso.h"
#include "shell/frmMain.h"
#include "standings/ClubStandings.h"
#include "standings/frmStampaClassificaSocieta.h"
#include "support/CodesHeldTwice.h"
#include "support/DocumentFiles.h"
#include "support/HeldMeet.h"
#include "support/MainWindow.h"
#include "support/ScriptedDialogs.h"
#include "support/XlsxFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace ClubStandings;

namespace {

// Builds an expected standings line: the rank text as given, the club name padded with blanks to
// 30 characters, then the total field; e.g. line("  1. ", "AQUILE", "   40.5") is 5 + 30 + 7
// characters, so the total always starts at column 35.
QString line(const char* rank, const char* club, const char* total)
{
    return QString::fromUtf8(rank) + QString::fromUtf8(club).leftJustified(30, u' ') + QString::fromUtf8(total);
}

// Whether the progress window is up; tests check it is hidden again after a print, a refusal or a
// failure.
bool frmElaborazioneInCorsoVisible()
{
    return frmElaborazioneInCorso::instance().isVisible();
}

// The item texts of a combo box in their shown order, so whole lists can be compared at once.
QStringList comboItems(const QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

// The cases fix the width rule: one integer digit gets four blanks, two get three, four get one,
// and five still get one. Decimals show at most two places with no trailing zeros (7 has no point,
// 40.5 keeps one place). The halves at the third decimal (10.125, 10.135, 3.335) pin down which
// way each of these rounds.
TEST(StandingsLines, TotalFieldHasFourMinusIntegerDigitsBlanksBeforeTheNumber)
{
    struct Case
    {
        double value;
        const char* text;
    };
    for (const Case& c :
         {Case{7, "    7"}, Case{12.25, "   12.25"}, Case{1234.5, " 1234.5"}, Case{0, "    0"}, Case{40.5, "   40.5"},
          Case{10.125, "   10.12"}, Case{10.135, "   10.14"}, Case{12345, " 12345"}, Case{3.335, "    3.34"}}) {
        // SCOPED_TRACE names the failing value, since one loop runs every case.
        SCOPED_TRACE(c.value);
        EXPECT_EQ(campoTotale(c.value), QString::fromUtf8(c.text));
    }
}

// The fourth argument is the total of the line above: the rank shows only when the total differs
// from it and is above zero. So 25 after 25 is a tie with five blanks, and 0 after 1 is blank too.
// A rank of 100 makes the field six characters, " 100. ", pushing the name one column right.
TEST(StandingsLines, RankFieldShowsOnlyANewTotalAboveZero)
{
    EXPECT_EQ(rigaClassifica(1, QStringLiteral("A"), 30, 0), line("  1. ", "A", "   30"));
    EXPECT_EQ(rigaClassifica(3, QStringLiteral("A"), 25, 25), line("     ", "A", "   25"));
    EXPECT_EQ(rigaClassifica(12, QStringLiteral("A"), 20, 25), line(" 12. ", "A", "   20"));
    EXPECT_EQ(rigaClassifica(100, QStringLiteral("A"), 2, 3), line(" 100. ", "A", "    2"));
    EXPECT_EQ(rigaClassifica(5, QStringLiteral("A"), 0, 1), line("     ", "A", "    0"));
    // A name longer than 29 characters keeps 29 and one blank.
    const QString lungo = QStringLiteral("SOCIETA NATATORIA DILETTANTISTICA ROMANA");
    // 40 characters in, 29 kept plus one blank, so the name field stays 30 wide and the total
    // stays in its column.
    EXPECT_EQ(rigaClassifica(1, lungo, 1, 0), QStringLiteral("  1. ") + lungo.left(29) + u' ' + "    1");
    // The 29 counted as letters shown: an emoji across the cut stays whole, and an invisible
    // character stored before the text rule is no letter.
    const QString emoji = QString(28, u'A') + QString::fromUtf16(u"\U0001F600BC");
    // 28 letters, then an emoji stored as two UTF-16 units, then "BC": the cut after the 29th
    // letter keeps the emoji whole and drops "BC".
    EXPECT_EQ(rigaClassifica(1, emoji, 1, 0),
              QStringLiteral("  1. ") + QString(28, u'A') + QString::fromUtf16(u"\U0001F600") + u' ' + "    1");
    // The zero-width space inside the name is dropped, so the line equals one built from the plain
    // "NUOTO CLUB".
    EXPECT_EQ(rigaClassifica(1, QString::fromUtf16(u"NUOTO\u200B CLUB"), 1, 0), line("  1. ", "NUOTO CLUB", "    1"));
}

// With every total at zero no club gets a rank, and the written lines open with an empty line
// before the clubs and end with another.
TEST(StandingsLines, AllClubsAtZeroStartWithTheEmptyLineAndShowNoRank)
{
    Document d;
    // The first field of each row is an empty string here; only the name and the total matter to
    // these lines.
    scriviClassifica(d, {{QString(), QStringLiteral("A"), 0}, {QString(), QStringLiteral("B"), 0}});
    EXPECT_EQ(d.typedLines(), (QStringList{"", line("     ", "A", "    0"), line("     ", "B", "    0"), ""}));
}

// A meet with four clubs: totals 40.5, 40.5, 10.125 and 0 over seven scored entries.
class ClubStandingsWindow : public ::testing::Test
{
protected:
    // dirModelli points at the test folder, so the window lists the one template written there.
    // With the entries below the meet totals are AQUILE 30 + 10.5 = 40.5, DELFINI NUOTO 20 + 10.25
    // + 10.25 = 40.5, CARPI NUOTO 5.125 + 5 = 10.125 (shown 10.12), and ZERO 0.
    void SetUp() override
    {
        dirModelli = ts.folder();
        // One text paragraph and one empty one; later tests find the standings after the
        // template's paragraphs and this text first in the saved .docx.
        DocumentFiles::writeTemplate(ts.file(QStringLiteral("Classifica.dotx")),
                                     QStringLiteral("<w:p><w:r><w:t>SOCIETA ORGANIZZATRICE</w:t></w:r></w:p><w:p/>"));
        TempStartup::Header h;
        h.name = QStringLiteral("Trofeo di prova");
        ts.openMeet(h);
        // ASSERT here only ends SetUp; gtest then skips the test body.
        ASSERT_TRUE(meetIsOpen());
        club(QStringLiteral("000001"), QStringLiteral("DELFINI NUOTO"));
        club(QStringLiteral("000002"), QStringLiteral("AQUILE"));
        club(QStringLiteral("000003"), QStringLiteral("CARPI NUOTO"));
        club(QStringLiteral("000004"), QStringLiteral("ZERO"));
        // Both athletes carry club 000001, but each entry names its own club, and the standings
        // count the entry's club.
        athlete(QStringLiteral("0054321"), QStringLiteral("BIANCHI"), QStringLiteral("M"));
        athlete(QStringLiteral("0054322"), QStringLiteral("ROSSI"), QStringLiteral("F"));
        entry("0054321", "000002", "SL50", "M", "Cadetti", 30);
        entry("0054322", "000002", "DO50", "F", "Ragazzi", 10.5);
        entry("0054321", "000001", "SL50", "M", "Cadetti", 20);
        entry("0054321", "000001", "RA50", "M", "Cadetti", 10.25);
        // The mixed relay: flag "S" and sex "X", in the Assoluti category, so it drops out of
        // every filter on a single sex.
        entry("0054321", "000001", "SL4X50", "X", "Assoluti", 10.25, "S");
        entry("0054322", "000003", "DO50", "F", "Ragazzi", 5.125);
        entry("0054321", "000003", "FA50", "M", "Cadetti", 5);
        // A scored-entry row with zero points, which puts ZERO in the section of clubs at zero.
        entry("0054321", "000004", "SL50", "M", "Cadetti", 0);

        // The hooks capture `this`, so TearDown must clear them before the fixture goes away. The
        // opener reports success, which keeps the created-file message out of tests that do not
        // ask for it.
        DocumentWindow::setShowHook([this](DocumentWindow& w) { documents.append(w.documentPointer()); });
        BandedReport::setHook([this](const BandedReport& r, const ReportLayout& l) {
            reports << r.caption;
            layouts << l;
        });
        Desktop::setOpener([this](const QString& p) {
            sheets << p;
            return true;
        });
        showMainWindow();
    }
    // Closes the window through its own Esci handler and flushes deferred deletes, so the next
    // test's instance() starts fresh. It then clears the hooks, which point at this fixture, and
    // removes the folder each spreadsheet was written into.
    void TearDown() override
    {
        if (frmStampaClassificaSocieta::isLoaded())
            frmStampaClassificaSocieta::instance().cmdEsci_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DocumentWindow::setShowHook({});
        BandedReport::setHook({});
        Desktop::setOpener({});
        DocumentFiles::deleteDocumentWindows();
        for (const QString& p : sheets)
            QDir(QFileInfo(p).absolutePath()).removeRecursively();
        deOrvex::reset();
    }

    // ASSERT_EQ in a void helper returns only from the helper; the test goes on unless it checks
    // HasFatalFailure.
    void club(const QString& code, const QString& name)
    {
        ASSERT_EQ(
            Rows::db().execute(QStringLiteral("INSERT INTO Societa (CodSoc, Societa) VALUES (?, ?)"), {code, name}), 1);
    }
    void athlete(const QString& code, const QString& surname, const QString& sex)
    {
        // Every athlete gets the first name Luca, the year 2007 and club 000001; the detail report
        // test expects these values.
        ASSERT_EQ(Rows::db().execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, Anno, CodSoc) "
                                                    "VALUES (?, ?, 'Luca', ?, 2007, '000001')"),
                                     {code, surname, sex}),
                  1);
    }
    // AnnoGara and LivelloGara are stored empty and the placing is always 1. The detail line shows
    // the two empty fields, and the flag defaults to "A" for a single athlete's entry.
    void entry(const char* atl, const char* soc, const char* gara, const char* sesso, const char* cat, double punti,
               const char* flag = "A")
    {
        ASSERT_EQ(Rows::db().execute(
                      QStringLiteral("INSERT INTO Iscrizioni (CodAtl, CodSoc, Gara, SessoGara, CategoriaGara, "
                                     "AnnoGara, LivelloGara, FlagStaffetta, Categoria, TempoConseguito, "
                                     "Piazzamento, Punteggio) VALUES (?, ?, ?, ?, ?, '', '', ?, 'CADETTI', "
                                     "'00.34.12', 1, ?)"),
                      {QString::fromLatin1(atl), QString::fromLatin1(soc), QString::fromLatin1(gara),
                       QString::fromLatin1(sesso), QString::fromLatin1(cat), QString::fromLatin1(flag), punti}),
                  1);
    }

    // EXPECT rather than ASSERT, since a reference must be returned; a hidden window still fails
    // the test.
    frmStampaClassificaSocieta& open()
    {
        frmMain::instance().trigger(QStringLiteral("mnuClassifiche"));
        frmStampaClassificaSocieta& w = frmStampaClassificaSocieta::instance();
        EXPECT_TRUE(w.isVisible());
        return w;
    }
    // Every action of the window runs this way: check its radio option, then click Invio.
    void run(QRadioButton* option)
    {
        frmStampaClassificaSocieta& w = frmStampaClassificaSocieta::instance();
        option->setChecked(true);
        w.cmdStampa->click();
    }
    // findText gives -1 for a text not in the list, and setCurrentIndex(-1) leaves no item chosen,
    // so names must match the combo's items exactly.
    void filter(const QString& categoria, const QString& sesso)
    {
        frmStampaClassificaSocieta& w = frmStampaClassificaSocieta::instance();
        w.cboCategoriaGara->setCurrentIndex(w.cboCategoriaGara->findText(categoria));
        w.cboSessoGara->setCurrentIndex(w.cboSessoGara->findText(sesso));
    }
    // The typed lines of the last document, without the empty last paragraph.
    QStringList typed()
    {
        // Returns an empty list after the failed EXPECT, so a comparison fails instead of the test
        // reading past an empty vector.
        EXPECT_FALSE(documents.isEmpty());
        if (documents.isEmpty())
            return {};
        QStringList l = documents.last()->typedLines();
        if (!l.isEmpty() && l.last().isEmpty())
            l.removeLast();
        return l;
    }
    // On an empty list value() gives an empty path, and the sheet read from it is expected to fail
    // its `ok` check.
    XlsxSheet lastSheet()
    {
        EXPECT_FALSE(sheets.isEmpty());
        return readXlsx(sheets.value(sheets.size() - 1));
    }
    // Each group of the last report: the club's header text and its footer sum.
    QVector<QPair<QString, QString>> groups()
    {
        // Walks the last layout's pages in order: a group header opens a pair with the club's
        // text, and the next group footer fills in its sum. A footer before any header is skipped.
        QVector<QPair<QString, QString>> out;
        if (layouts.isEmpty())
            return out;
        for (const ReportPage& p : layouts.last().pages)
            for (const PlacedBand& b : p.bands) {
                if (b.kind == PlacedBand::Kind::GroupHeader)
                    out.append({b.line(), QString()});
                else if (b.kind == PlacedBand::Kind::GroupFooter && !out.isEmpty())
                    out.last().second = b.line();
            }
        return out;
    }
    // By default the stored points as "CodMan|CodSoc|Gara|Punteggio", ordered so runs compare as
    // plain lists. The standings connection is opened first when it is closed.
    QStringList stored(const QString& sql = QStringLiteral("SELECT CodMan, CodSoc, Gara, Punteggio FROM PunteggiAgg "
                                                           "ORDER BY CodMan, CodSoc, Gara"))
    {
        QStringList out;
        Connection& c = deOrvex::Classifiche();
        if (!c.isOpen())
            EXPECT_TRUE(c.open());
        Recordset r(QString(), &c);
        EXPECT_TRUE(r.open(sql)) << r.lastError().toStdString();
        for (int i = 0; i < r.recordCount(); ++i) {
            QStringList cols;
            for (int k = 0; k < r.fieldCount(); ++k)
                cols << r.valueAt(i, k).toString();
            out << cols.join(u'|');
        }
        return out;
    }
    // The message every failure to read or write a standings file or template ends in.
    QString restart() const { return QStringLiteral("Per effettuare questa stampa occorre chiudere e riaprire Orvex"); }

    TempStartup ts;
    ScriptedDialogs dialogs;
    QVector<std::shared_ptr<Document>> documents;
    QStringList reports;
    QVector<ReportLayout> layouts;
    QStringList sheets;
};

// A fifth club named AQUILE under another code scores 1 point, yet the club list shows AQUILE
// once: it lists names, and only clubs that scored. The cumulative list holds only "Tutte" because
// nothing has been stored yet.
TEST_F(ClubStandingsWindow, OpensOnTheCumulativeDocumentWithFirstFiltersAndScoringClubs)
{
    club(QStringLiteral("000005"), QStringLiteral("AQUILE"));
    entry("0054321", "000005", "DO100", "M", "Cadetti", 1);
    frmStampaClassificaSocieta& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Stampa classifica per società"));
    EXPECT_TRUE(w.optClassificaAggregataWord->isChecked());
    EXPECT_EQ(w.optCancellaAgg->text(), QStringLiteral("Cancella classifica aggregata "));
    EXPECT_EQ(comboItems(w.cboCategoriaGara), (QStringList{"Tutte", "Esordienti B", "Esordienti A", "Ragazzi",
                                                           "Juniores", "Cadetti", "Seniores", "Assoluti"}));
    EXPECT_EQ(comboItems(w.cboSessoGara), (QStringList{"Tutti", "Maschi", "Femmine"}));
    // Names, not codes: the two clubs named AQUILE are one item; ZERO scored nothing.
    EXPECT_EQ(comboItems(w.cboSocieta), (QStringList{"Tutte", "AQUILE", "CARPI NUOTO", "DELFINI NUOTO"}));
    EXPECT_EQ(comboItems(w.cboSocietaAgg), QStringList{"Tutte"});
    ASSERT_EQ(w.listTipoDocumento->count(), 1);
    EXPECT_EQ(w.listTipoDocumento->currentItem()->text(), QStringLiteral("Classifica.dotx"));
    EXPECT_EQ(w.cmdStampa->text(), QStringLiteral("Invio"));
    EXPECT_EQ(w.cmdEsci->text(), QStringLiteral("Esci"));
}

TEST_F(ClubStandingsWindow, MeetDocumentRanksTiesBlankAndSeparatesTheClubsAtZero)
{
    frmStampaClassificaSocieta& w = open();
    // AQUILE and DELFINI NUOTO tie at 40.5: the first takes rank 1, the second shows blanks, and
    // CARPI NUOTO takes 3, not 2, since ranks count places. ZERO follows an empty line with no
    // rank.
    run(w.optClassificaSocietaWord);
    ASSERT_EQ(documents.size(), 1);
    EXPECT_TRUE(dialogs.messageTexts().isEmpty());
    const QStringList expected{QStringLiteral("     Classifica per società"),
                               "",
                               line("  1. ", "AQUILE", "   40.5"),
                               line("     ", "DELFINI NUOTO", "   40.5"),
                               line("  3. ", "CARPI NUOTO", "   10.12"),
                               "",
                               line("     ", "ZERO", "    0")};
    EXPECT_EQ(typed(), expected);
    const Document& d = *documents[0];
    // The paragraph right after the template's own is the title; its last run carries the heading
    // format, while the document as a whole is not bold.
    const DocumentRun& titolo = d.paragraphs()[d.templateParagraphCount()].runs.last();
    EXPECT_EQ(titolo.font, QStringLiteral("Courier New"));
    EXPECT_EQ(titolo.size, 9);
    EXPECT_TRUE(titolo.bold);
    EXPECT_TRUE(titolo.underline);
    EXPECT_FALSE(d.bold());
    EXPECT_FALSE(frmElaborazioneInCorsoVisible());

    // Written as .docx, the template's text stays above the standings.
    const QString path = ts.file(QStringLiteral("classifica.docx"));
    ASSERT_TRUE(d.saveDocx(path));
    const QStringList back = DocumentFiles::docxLines(path);
    ASSERT_GE(back.size(), 1 + expected.size());
    EXPECT_EQ(back.first(), QStringLiteral("SOCIETA ORGANIZZATRICE"));
    EXPECT_TRUE(back.contains(expected[2]));
    EXPECT_TRUE(back.contains(expected[6]));
}

// An entry of 50 points marked disqualified in its Note would make CARPI NUOTO 60.12; the
// unchanged 10.12 shows it is left out. mid(2, 3) skips the title and the empty line.
TEST_F(ClubStandingsWindow, PointsLeftOnARowWithAStatusCountForNoClub)
{
    // Disqualified after a list gave him points: the row was never ranked, its points are none.
    entry("0054321", "000003", "DO100", "M", "Cadetti", 50);
    ASSERT_EQ(Rows::db().execute(QStringLiteral("UPDATE Iscrizioni SET Note = 'Squal. V' WHERE Gara = 'DO100'")), 1);
    frmStampaClassificaSocieta& w = open();
    run(w.optClassificaSocietaWord);
    EXPECT_EQ(typed().mid(2, 3), (QStringList{line("  1. ", "AQUILE", "   40.5"), line("     ", "DELFINI NUOTO", "   40.5"),
                                              line("  3. ", "CARPI NUOTO", "   10.12")}));
}

// Cadetti and Maschi keep SL50, RA50 and FA50: DELFINI NUOTO 20 + 10.25 = 30.25, AQUILE 30, CARPI
// NUOTO 5, and ZERO's 0-point entry still puts it in the zero section.
TEST_F(ClubStandingsWindow, FiltersNameTheHeadingAndSumOnlyTheirEvents)
{
    frmStampaClassificaSocieta& w = open();
    filter(QStringLiteral("Cadetti"), QStringLiteral("Maschi"));
    run(w.optClassificaSocietaWord);
    EXPECT_EQ(typed(), (QStringList{QStringLiteral("     Classifica per società - Cadetti - Maschi"), "",
                                    line("  1. ", "DELFINI NUOTO", "   30.25"), line("  2. ", "AQUILE", "   30"),
                                    line("  3. ", "CARPI NUOTO", "    5"), "", line("     ", "ZERO", "    0")}));
    // The mixed relay counts only while the sex is "Tutti".
    filter(QStringLiteral("Assoluti"), QStringLiteral("Tutti"));
    run(w.optClassificaSocietaWord);
    // Only the mixed relay is Assoluti, so one club with its 10.25; ZERO is absent, having no
    // entry under these filters.
    EXPECT_EQ(typed().mid(2), QStringList{line("  1. ", "DELFINI NUOTO", "   10.25")});
    filter(QStringLiteral("Assoluti"), QStringLiteral("Femmine"));
    run(w.optClassificaSocietaWord);
    // Just the title and the empty line: no entry matches, so no club appears, not even at zero.
    EXPECT_EQ(typed().size(), 2);
}

// Row 1 is the header, filled yellow over A to C only. Rows 2 to 5 hold the four clubs by total,
// with codes as text so "000001" keeps its zeros, and points as numbers in the "#,##0.00" format.
TEST_F(ClubStandingsWindow, MeetSpreadsheetKeepsCodesAsTextAndNamesTheSheetAfterTheFilters)
{
    frmStampaClassificaSocieta& w = open();
    filter(QStringLiteral("Cadetti"), QStringLiteral("Maschi"));
    run(w.optClassificaSocietaExcel);
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_TRUE(sheets[0].endsWith(QStringLiteral("/Classifica.xlsx")));
    const XlsxSheet x = lastSheet();
    ASSERT_TRUE(x.ok);
    EXPECT_EQ(x.name, QStringLiteral("Cadetti-Maschi"));
    EXPECT_EQ(x.row(1, u'C'), (QStringList{"Codice", "Società", "Punti"}));
    for (const char* a : {"A1", "B1", "C1"})
        EXPECT_EQ(x.fills.value(QString::fromLatin1(a)), QStringLiteral("FFFFFF00")) << a;
    EXPECT_FALSE(x.fills.contains(QStringLiteral("D1")));
    EXPECT_EQ(x.value(QStringLiteral("A2")), QVariant(QStringLiteral("000001")));
    EXPECT_EQ(x.value(QStringLiteral("B2")), QVariant(QStringLiteral("DELFINI NUOTO")));
    EXPECT_EQ(x.value(QStringLiteral("C2")).toDouble(), 30.25);
    EXPECT_EQ(x.value(QStringLiteral("C2")).typeId(), QMetaType::Double);
    EXPECT_EQ(x.row(5, u'C'), (QStringList{"000004", "ZERO", "0"}));
    EXPECT_FALSE(x.values.contains(QStringLiteral("A6")));
    EXPECT_EQ(x.numFmts.value(QStringLiteral("C2")), QStringLiteral("#,##0.00"));
    EXPECT_EQ(x.selection, QStringLiteral("D1"));
    EXPECT_TRUE(dialogs.messageTexts().isEmpty());
}

// The opener fails this time, so the window names the written file in a box; the file stays on
// disk.
TEST_F(ClubStandingsWindow, SpreadsheetTheDesktopCannotOpenIsNamedInABox)
{
    Desktop::setOpener([this](const QString& p) {
        sheets << p;
        return false;
    });
    frmStampaClassificaSocieta& w = open();
    run(w.optClassificaSocietaExcel);
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("Creato il file ") + sheets[0]});
    EXPECT_TRUE(QFileInfo::exists(sheets[0]));
}

// TMPDIR is pointed at a plain file, so no folder can be created under it and the cumulative
// spreadsheet cannot be written.
TEST_F(ClubStandingsWindow, SpreadsheetThatCannotBeWrittenAsksForARestart)
{
    // The temporary folder is a file: no fresh folder can be made under it.
    const QByteArray tmp = qgetenv("TMPDIR");
    // ts.file gives a path in the test folder; the block writes an empty file there and closes it.
    const QString blocked = ts.file(QStringLiteral("nofolder"));
    {
        QFile f(blocked);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    qputenv("TMPDIR", blocked.toLocal8Bit());
    frmStampaClassificaSocieta& w = open();
    run(w.optClassificaAggregataExcel);
    // Put back as it was, unset when it had been unset, so later tests write their sheets
    // normally.
    if (tmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmp);
    EXPECT_TRUE(sheets.isEmpty());
    EXPECT_EQ(dialogs.messageTexts(), QStringList{restart()});
}

// Entry SL100 names a club code with no club row, so its group has an empty name and, sorted
// first, holds 3 points. The groups come in name order with the meet document's totals for the
// same filters.
TEST_F(ClubStandingsWindow, DetailReportGroupSumsEqualTheClubTotals)
{
    entry("0054321", "000099", "SL100", "M", "Cadetti", 3); // a club code with no club row
    frmStampaClassificaSocieta& w = open();
    filter(QStringLiteral("Cadetti"), QStringLiteral("Maschi"));
    run(w.optDettaglioPunteggi);
    ASSERT_EQ(reports, QStringList{QStringLiteral("Dettaglio classifica per società")});
    const QStringList first = layouts[0].pages[0].lines();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(first[0],
              QStringLiteral("DETTAGLIO PUNTEGGI PER SOCIETA' | Trofeo di prova - Categoria: Cadetti - Maschi"));
    // The entry without a club row makes a group of no name; ZERO scored nothing.
    EXPECT_EQ(groups(), (QVector<QPair<QString, QString>>{
                            {"", "3"}, {"AQUILE", "30"}, {"CARPI NUOTO", "5"}, {"DELFINI NUOTO", "30.25"}}));
    // The document's totals of the same filters.
    run(w.optClassificaSocietaWord);
    // mid(35) skips the 5-character rank and 30-character name, leaving the total to compare with
    // the group's footer.
    for (const auto& [club, sum] : groups())
        if (!club.isEmpty())
            EXPECT_EQ(typed().filter(club).value(0).mid(35).trimmed(), sum) << club.toStdString();

    // A detail line: event, sexes, category, athlete, placing and points.
    bool found = false;
    for (const PlacedBand& b : layouts[0].pages[0].bands)
        if (b.kind == PlacedBand::Kind::Detail && b.texts.value(0) == QLatin1String("RA50")) {
            found = true;
            // The eleven detail fields as the entry holds them, with the two empty ones from
            // entry(); index 10 is the points.
            EXPECT_EQ(b.texts,
                      (QStringList{"RA50", "M", "Cadetti", "", "", "BIANCHI", "Luca", "M", "2007", "1", "10.25"}));
        }
    EXPECT_TRUE(found);

    // CARPI NUOTO over every category and sex is 5.125 + 5 = 10.125, printed 10.12 like the
    // document's total.
    w.cboSocieta->setCurrentIndex(w.cboSocieta->findText(QStringLiteral("CARPI NUOTO")));
    filter(QStringLiteral("Tutte"), QStringLiteral("Tutti"));
    w.cboSocieta->setCurrentIndex(w.cboSocieta->findText(QStringLiteral("CARPI NUOTO")));
    run(w.optDettaglioPunteggi);
    EXPECT_EQ(groups(), (QVector<QPair<QString, QString>>{{"CARPI NUOTO", "10.12"}}));
}

// A place shared three ways shares its points in thirds: the detail lines print them with two
// decimals, as the club's total and the result lists do, in the meet's and the cumulative report.
TEST_F(ClubStandingsWindow, DetailReportPrintsATiesPointsWithTwoDecimals)
{
    club(QStringLiteral("000005"), QStringLiteral("TRIPLA"));
    entry("0054321", "000005", "DO100", "M", "Cadetti", 49.0 / 3);
    entry("0054321", "000005", "MI4X50", "M", "Cadetti", 98.0 / 3, "S");
    frmStampaClassificaSocieta& w = open();
    // The points of one detail line by event, and the club's sum.
    const auto detail = [this] {
        QStringList out;
        for (const ReportPage& p : layouts.last().pages)
            for (const PlacedBand& b : p.bands)
                if (b.kind == PlacedBand::Kind::Detail)
                    out << b.texts.value(0) + u' ' + b.texts.value(10);
        return out;
    };
    const QStringList expected{"DO100 16.33", "MI4X50 32.67"};
    w.cboSocieta->setCurrentIndex(w.cboSocieta->findText(QStringLiteral("TRIPLA")));
    run(w.optDettaglioPunteggi);
    ASSERT_FALSE(layouts.isEmpty());
    EXPECT_EQ(detail(), expected);
    EXPECT_EQ(groups(), (QVector<QPair<QString, QString>>{{"TRIPLA", "49"}}));

    // Stores the meet and then prints the cumulative detail for the same club; the stored thirds
    // print the same way.
    run(w.optAggiornaAggregata);
    w.cboSocietaAgg->setCurrentIndex(w.cboSocietaAgg->findText(QStringLiteral("TRIPLA")));
    run(w.optDettaglioPunteggiAgg);
    EXPECT_EQ(detail(), expected);
}

// A second club row for code 000001 and a second athlete row for 0054321. If the lookup joined
// each row, every DELFINI NUOTO entry would count twice, giving 81 instead of 40.5.
TEST_F(ClubStandingsWindow, ACodeHeldTwiceCountsEachScoredEntryOnce)
{
    // A registry file that lists a club and an athlete twice.
    club(QStringLiteral("000001"), QStringLiteral("DELFINI NUOTO SSD"));
    athlete(QStringLiteral("0054321"), QStringLiteral("BIANCHI"), QStringLiteral("M"));
    frmStampaClassificaSocieta& w = open();
    // The second name, DELFINI NUOTO SSD, is not listed; only the first name shows.
    EXPECT_EQ(comboItems(w.cboSocieta), (QStringList{"Tutte", "AQUILE", "CARPI NUOTO", "DELFINI NUOTO"}));

    const QStringList totals{line("  1. ", "AQUILE", "   40.5"), line("     ", "DELFINI NUOTO", "   40.5"),
                             line("  3. ", "CARPI NUOTO", "   10.12"), "", line("     ", "ZERO", "    0")};
    run(w.optClassificaSocietaWord);
    EXPECT_EQ(typed().mid(2), totals);

    run(w.optClassificaSocietaExcel);
    const XlsxSheet x = lastSheet();
    ASSERT_TRUE(x.ok);
    EXPECT_EQ(x.row(2, u'C'), (QStringList{"000002", "AQUILE", "40.5"}));
    EXPECT_EQ(x.row(3, u'C'), (QStringList{"000001", "DELFINI NUOTO", "40.5"}));
    EXPECT_FALSE(x.values.contains(QStringLiteral("A6")));

    // Every scored entry is one detail line, and each group adds up to the document's total.
    run(w.optDettaglioPunteggi);
    EXPECT_EQ(groups(), (QVector<QPair<QString, QString>>{
                            {"AQUILE", "40.5"}, {"CARPI NUOTO", "10.12"}, {"DELFINI NUOTO", "40.5"}}));
    // Eight entry rows, one of them ZERO's 0 points, make seven detail lines with no duplicates
    // from the doubled rows.
    int details = 0;
    for (const ReportPage& p : layouts.last().pages)
        for (const PlacedBand& b : p.bands)
            details += b.kind == PlacedBand::Kind::Detail;
    EXPECT_EQ(details, 7);

    // Seven points stored, and the club keeps the name DELFINI NUOTO in the standings database.
    run(w.optAggiornaAggregata);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("Inseriti o aggiornati n.  7 punteggi")});
    EXPECT_EQ(stored().size(), 7);
    EXPECT_EQ(stored(QStringLiteral("SELECT DISTINCT Societa FROM PunteggiAgg WHERE CodSoc = '000001'")),
              QStringList{"DELFINI NUOTO"});
    run(w.optClassificaAggregataWord);
    EXPECT_EQ(typed().mid(typed().size() - 3),
              (QStringList{line("  1. ", "AQUILE", "   40.5"), line("     ", "DELFINI NUOTO", "   40.5"),
                           line("  3. ", "CARPI NUOTO", "   10.12")}));
}

// Two club codes whose names differ only in case, scoring 10 and 6. The meet document treats them
// as one club on one line of 16, and the club list has one item.
TEST_F(ClubStandingsWindow, AClubNameInTwoCasesIsListedOnceAndItsDetailSumsToTheDocumentsLine)
{
    CodesHeldTwice::addClubsDifferingInCase(Rows::db());
    entry("0000221", "000021", "SL50", "F", "Ragazzi", 10);
    entry("0000222", "000022", "DO50", "F", "Ragazzi", 6);
    frmStampaClassificaSocieta& w = open();
    EXPECT_EQ(comboItems(w.cboSocieta).filter(QStringLiteral("cantù"), Qt::CaseInsensitive).size(), 1);

    // The meet document adds the two clubs of one name on one line.
    run(w.optClassificaSocietaWord);
    const QStringList meetLine = typed().filter(QStringLiteral("cantù"), Qt::CaseInsensitive);
    ASSERT_EQ(meetLine.size(), 1);
    EXPECT_EQ(meetLine[0].mid(35).trimmed(), QStringLiteral("16"));
    // Its detail shows both clubs' rows, each club under its code, and they add up to that line.
    w.cboSocieta->setCurrentIndex(w.cboSocieta->findText(CodesHeldTwice::kCantuName, Qt::MatchFixedString));
    run(w.optDettaglioPunteggi);
    QStringList sums;
    for (const auto& [club, sum] : groups())
        sums << sum;
    EXPECT_EQ(sums, (QStringList{"10", "6"}));

    // The cumulative standings keep the codes apart; the listed name's detail has both lines' rows.
    run(w.optAggiornaAggregata);
    ASSERT_EQ(comboItems(w.cboSocietaAgg).filter(QStringLiteral("cantù"), Qt::CaseInsensitive).size(), 1);
    run(w.optClassificaAggregataWord);
    QStringList lines;
    for (const QString& l : typed().filter(QStringLiteral("cantù"), Qt::CaseInsensitive))
        lines << l.mid(32).trimmed();
    EXPECT_EQ(lines, (QStringList{"10", "6"}));
    w.cboSocietaAgg->setCurrentIndex(w.cboSocietaAgg->findText(CodesHeldTwice::kCantuName, Qt::MatchFixedString));
    run(w.optDettaglioPunteggiAgg);
    sums.clear();
    for (const auto& [club, sum] : groups())
        sums << sum;
    EXPECT_EQ(sums, lines);
}

// Three clubs tie at 7. By code point the order would be ZETA, de Rossi, Àlfa (Z < d < À), so the
// expected Àlfa, de Rossi, ZETA shows case and accents are ignored. This holds in both the meet
// and the cumulative document.
TEST_F(ClubStandingsWindow, ClubsTiedOnPointsComeInDictionaryOrder)
{
    club(QStringLiteral("000011"), QStringLiteral("ZETA NUOTO"));
    club(QStringLiteral("000012"), QStringLiteral("de Rossi Nuoto"));
    club(QStringLiteral("000013"), QStringLiteral("Àlfa Nuoto"));
    for (const char* soc : {"000011", "000012", "000013"})
        entry("0054321", soc, "SL100", "M", "Cadetti", 7);
    frmStampaClassificaSocieta& w = open();
    run(w.optAggiornaAggregata);
    const QStringList tied{"Àlfa Nuoto", "de Rossi Nuoto", "ZETA NUOTO"};
    for (QRadioButton* option : {w.optClassificaSocietaWord, w.optClassificaAggregataWord}) {
        run(option);
        QStringList order;
        for (const QString& l : typed())
            if (l.endsWith(QStringLiteral("    7")))
                order << l.mid(5, 30).trimmed();
        EXPECT_EQ(order, tied) << option->text().toStdString();
    }
}

TEST_F(ClubStandingsWindow, StoringAMeetTwiceKeepsOneCopyAndReportsTheCount)
{
    frmStampaClassificaSocieta& w = open();
    // Index 1 is Maschi: SL50 for AQUILE and DELFINI NUOTO, RA50 and FA50 make four scored
    // entries. The relay (X) and ZERO's 0 are left out.
    w.cboSessoGara->setCurrentIndex(1);
    run(w.optAggiornaAggregata);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("Inseriti o aggiornati n.  4 punteggi")});
    // The lists go back to their first items and the stored clubs are listed.
    EXPECT_EQ(w.cboSessoGara->currentText(), QStringLiteral("Tutti"));
    EXPECT_EQ(comboItems(w.cboSocietaAgg), (QStringList{"Tutte", "AQUILE", "CARPI NUOTO", "DELFINI NUOTO"}));

    dialogs.clear();
    // Stored again with every filter: seven rows, not eleven, because the meet's earlier rows are
    // replaced rather than added to.
    run(w.optAggiornaAggregata);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("Inseriti o aggiornati n.  7 punteggi")});
    EXPECT_EQ(dialogs.messages().value(0).icon, Dialogs::Icon::Information);
    EXPECT_EQ(stored().size(), 7);
    // Each stored row carries the meet's code, date and name, and the athlete's and entry's fields
    // as they were.
    EXPECT_EQ(stored(QStringLiteral("SELECT DISTINCT CodMan, DataMan, NomeMan FROM PunteggiAgg")),
              QStringList{QStringLiteral("TEST|15/03/26|Trofeo di prova")});
    EXPECT_EQ(stored(QStringLiteral("SELECT CodAtl, Cognome, Nome, Sesso, Anno, CodSoc, Societa, Gara, SessoGara, "
                                    "CategoriaGara, Categoria, TempoConseguito, Piazzamento, Punteggio FROM "
                                    "PunteggiAgg WHERE Gara = 'SL4X50'")),
              QStringList{QStringLiteral("0054321|BIANCHI|Luca|M|2007|000001|DELFINI NUOTO|SL4X50|X|Assoluti|CADETTI|"
                                         "00.34.12|1|10.25")});
}

// The first store keeps all seven rows. The second, filtered to Cadetti, replaces them with the
// four Cadetti ones (30, 20, 10.25, 5), so the other categories are gone.
TEST_F(ClubStandingsWindow, StoringWithACategoryKeepsOnlyThatCategoryOfTheMeet)
{
    frmStampaClassificaSocieta& w = open();
    run(w.optAggiornaAggregata);
    EXPECT_EQ(stored().size(), 7);
    filter(QStringLiteral("Cadetti"), QStringLiteral("Tutti"));
    dialogs.clear();
    run(w.optAggiornaAggregata);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("Inseriti o aggiornati n.  4 punteggi")});
    EXPECT_EQ(stored(QStringLiteral("SELECT DISTINCT CategoriaGara FROM PunteggiAgg")), QStringList{"Cadetti"});
}

// A second meet under another code adds CARPI NUOTO 31 to the stored seven. The cumulative total
// is 10.125 + 31 = 41.125, shown 41.12 at rank 1, and for Cadetti Maschi 5 + 31 = 36.
TEST_F(ClubStandingsWindow, AnotherMeetAddsToTheSameClubsInTheCumulativeStandings)
{
    frmStampaClassificaSocieta& w = open();
    run(w.optAggiornaAggregata);
    w.cmdEsci_Click();

    TempStartup::Header h;
    h.code = QStringLiteral("ALTRO");
    h.name = QStringLiteral("Secondo trofeo");
    ts.makeMeet(h);
    // Opens the second meet file, which makes it the open meet for the inserts and the window
    // below.
    Startup::apriManifestazione(QStringLiteral("QX-ALTRO.mdb"));
    ASSERT_EQ(codiceManifestazione.toText(), QStringLiteral("ALTRO"));
    club(QStringLiteral("000003"), QStringLiteral("CARPI NUOTO"));
    athlete(QStringLiteral("0054321"), QStringLiteral("BIANCHI"), QStringLiteral("M"));
    entry("0054321", "000003", "SL50", "M", "Cadetti", 31);
    frmStampaClassificaSocieta& v = open();
    run(v.optAggiornaAggregata);
    EXPECT_EQ(stored().size(), 8);

    run(v.optClassificaAggregataWord);
    // The cumulative document lists the stored meets by code before the standings.
    EXPECT_EQ(typed(),
              (QStringList{"", QStringLiteral("  Manifestazioni:"), QStringLiteral("  ALTRO - Secondo trofeo"),
                           QStringLiteral("  TEST - Trofeo di prova"), "", QStringLiteral("  Classifica per società"),
                           "", line("  1. ", "CARPI NUOTO", "   41.12"), line("  2. ", "AQUILE", "   40.5"),
                           line("     ", "DELFINI NUOTO", "   40.5")}));

    filter(QStringLiteral("Cadetti"), QStringLiteral("Maschi"));
    run(v.optClassificaAggregataExcel);
    const XlsxSheet x = lastSheet();
    ASSERT_TRUE(x.ok);
    EXPECT_EQ(x.name, QStringLiteral("Cadetti-Maschi"));
    EXPECT_EQ(x.value(QStringLiteral("A1")), QVariant(QStringLiteral("Classifica:")));
    EXPECT_EQ(x.row(2, u'B'), (QStringList{"ALTRO", "Secondo trofeo"}));
    EXPECT_EQ(x.row(3, u'B'), (QStringList{"TEST", "Trofeo di prova"}));
    EXPECT_EQ(x.row(4, u'C'), (QStringList{"", "", ""}));
    EXPECT_EQ(x.row(5, u'C'), (QStringList{"Codice", "Società", "Punti"}));
    EXPECT_EQ(x.fills.value(QStringLiteral("C5")), QStringLiteral("FFFFFF00"));
    EXPECT_EQ(x.row(6, u'C'), (QStringList{"000003", "CARPI NUOTO", "36"}));
    EXPECT_EQ(x.row(7, u'C'), (QStringList{"000001", "DELFINI NUOTO", "30.25"}));
    EXPECT_EQ(x.row(8, u'C'), (QStringList{"000002", "AQUILE", "30"}));
    EXPECT_EQ(x.selection, QStringLiteral("D1"));

    v.cboSocietaAgg->setCurrentIndex(v.cboSocietaAgg->findText(QStringLiteral("CARPI NUOTO")));
    run(v.optDettaglioPunteggiAgg);
    ASSERT_EQ(layouts.size(), 1);
    EXPECT_EQ(layouts[0].pages[0].lines().value(0),
              QStringLiteral("DETTAGLIO PUNTEGGI CLASSIFICA AGGREGATA | Categoria: Cadetti - Maschi"));
    EXPECT_EQ(groups(), (QVector<QPair<QString, QString>>{{"CARPI NUOTO", "36"}}));
}

// Two meets of one code (a club's yearly trophy): storing the second asks before it replaces the
// first one's points, No (the default) stores nothing; the same meet stored again asks nothing.
TEST_F(ClubStandingsWindow, AStoreAsksBeforeReplacingAnotherMeetOfTheSameCode)
{
    frmStampaClassificaSocieta& w = open();
    run(w.optAggiornaAggregata);
    w.cmdEsci_Click();
    const QStringList first = stored();
    ASSERT_EQ(first.size(), 7);

    TempStartup::Header h;
    h.code = QStringLiteral("COPIA");
    h.name = QStringLiteral("TROFEO B (Cantù, maggio)");
    h.date = QStringLiteral("10/05/26");
    ts.makeMeet(h);
    Startup::apriManifestazione(QStringLiteral("QX-COPIA.mdb"));
    ASSERT_EQ(deOrvex::Manifestazione().execute(QStringLiteral("UPDATE InfGenMan SET codman = 'TEST'")), 1);
    Startup::apriManifestazione(QStringLiteral("QX-COPIA.mdb"));
    ASSERT_EQ(codiceManifestazione.toText(), QStringLiteral("TEST"));
    club(QStringLiteral("000003"), QStringLiteral("CARPI NUOTO"));
    athlete(QStringLiteral("0054321"), QStringLiteral("BIANCHI"), QStringLiteral("M"));
    entry("0054321", "000003", "SL50", "M", "Cadetti", 31);
    frmStampaClassificaSocieta& v = open();
    const QString question = QStringLiteral(
        "La classifica aggregata contiene già i punteggi di un'altra manifestazione con il codice TEST:\n"
        "Trofeo di prova (15/03/26)\nSostituirli con i punteggi di TROFEO B (Cantù, maggio) (10/05/26)?");
    // No leaves the first meet's seven rows untouched; the question names both meets, and its
    // default button is the second, No.
    dialogs.clear();
    dialogs.answer(Dialogs::Answer::No);
    run(v.optAggiornaAggregata);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().first().text, question);
    EXPECT_EQ(dialogs.messages().first().buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(dialogs.messages().first().defaultButton, 2);
    EXPECT_EQ(stored(), first);

    // Yes replaces them with this meet's single row and its name and date. Storing the same meet
    // again asks nothing, since only rows of a different meet under that code trigger the
    // question.
    dialogs.clear();
    dialogs.answer(Dialogs::Answer::Yes);
    run(v.optAggiornaAggregata);
    EXPECT_EQ(dialogs.messageTexts(), (QStringList{question, QStringLiteral("Inseriti o aggiornati n.  1 punteggi")}));
    EXPECT_EQ(stored(QStringLiteral("SELECT DISTINCT CodMan, DataMan, NomeMan FROM PunteggiAgg")),
              QStringList{QStringLiteral("TEST|10/05/26|TROFEO B (Cantù, maggio)")});

    dialogs.clear();
    run(v.optAggiornaAggregata);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("Inseriti o aggiornati n.  1 punteggi")});
}

// A template folder the settings name that is not there: the document print says so, naming the
// folder, where it asked for a restart that could not mend it.
TEST_F(ClubStandingsWindow, AMissingTemplateFolderIsToldByItsName)
{
    const QString missing = ts.folder() + QStringLiteral("modelli-spariti/");
    dirModelli = missing;
    frmStampaClassificaSocieta& w = open();
    dialogs.clear();
    run(w.optClassificaSocietaWord);
    EXPECT_EQ(dialogs.messageTexts(),
              QStringList{QStringLiteral("La cartella dei modelli ") + missing +
                          QStringLiteral(" non è stata trovata: controllare \"Directory di lavoro\".")});
    EXPECT_TRUE(documents.isEmpty());
}

// A trigger makes the standings database refuse any insert for club 000003. The new DO100 entry
// means a successful store would change the rows, so unchanged rows show the failed store left
// nothing half-written.
TEST_F(ClubStandingsWindow, FailingStoreLeavesTheStoredRowsAsTheyWere)
{
    frmStampaClassificaSocieta& w = open();
    run(w.optAggiornaAggregata);
    const QStringList before = stored();
    ASSERT_EQ(before.size(), 7);
    // The standings database refuses one club's rows half-way through the store.
    ASSERT_TRUE(deOrvex::Classifiche().executeScript(
        QStringLiteral("CREATE TRIGGER rifiuta BEFORE INSERT ON PunteggiAgg WHEN NEW.CodSoc = '000003' "
                       "BEGIN SELECT RAISE(ABORT, 'rifiutata'); END")));
    entry("0054321", "000001", "DO100", "M", "Cadetti", 2);
    dialogs.clear();
    run(w.optAggiornaAggregata);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{restart()});
    EXPECT_EQ(stored(), before);
    EXPECT_FALSE(frmElaborazioneInCorsoVisible());
}

// No keeps all seven rows and the four-item club list. Yes empties the standings, resets the list
// to "Tutte", returns both filters to their first items, and shows no box after the question.
TEST_F(ClubStandingsWindow, ClearingAsksAndOnlyYesEmptiesTheStandings)
{
    frmStampaClassificaSocieta& w = open();
    run(w.optAggiornaAggregata);
    dialogs.clear();
    dialogs.answer(Dialogs::Answer::No);
    run(w.optCancellaAgg);
    ASSERT_EQ(dialogs.messages().size(), 1);
    const Dialogs::Message q = dialogs.messages()[0];
    EXPECT_EQ(q.text, QStringLiteral("Confermi cancellazione di tutta la classifica aggregata?"));
    EXPECT_EQ(q.buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(q.icon, Dialogs::Icon::Question);
    EXPECT_EQ(q.defaultButton, 2);
    EXPECT_EQ(stored().size(), 7);
    EXPECT_EQ(w.cboSocietaAgg->count(), 4);

    dialogs.clear();
    dialogs.answer(Dialogs::Answer::Yes);
    filter(QStringLiteral("Ragazzi"), QStringLiteral("Femmine"));
    run(w.optCancellaAgg);
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(comboItems(w.cboSocietaAgg), QStringList{"Tutte"});
    EXPECT_EQ(w.cboCategoriaGara->currentText(), QStringLiteral("Tutte"));
    EXPECT_EQ(w.cboSessoGara->currentText(), QStringLiteral("Tutti"));
}

// With no meet open, each of the four meet actions shows the same message once and produces
// nothing. The cumulative actions still work from the stored rows, and the clear asks its one
// question.
TEST_F(ClubStandingsWindow, WithNoMeetOpenTheMeetActionsSaySoAndTheCumulativeOnesWork)
{
    frmStampaClassificaSocieta& w = open();
    run(w.optAggiornaAggregata);
    w.cmdEsci_Click();
    Startup::blankMeetValues();
    ASSERT_FALSE(meetIsOpen());

    frmStampaClassificaSocieta& v = open();
    EXPECT_EQ(comboItems(v.cboSocieta), QStringList{"Tutte"});
    dialogs.clear();
    for (QRadioButton* o :
         {v.optClassificaSocietaWord, v.optClassificaSocietaExcel, v.optDettaglioPunteggi, v.optAggiornaAggregata}) {
        run(o);
    }
    EXPECT_EQ(dialogs.messageTexts(), QStringList(4, QStringLiteral("Nessuna manifestazione aperta")));
    EXPECT_TRUE(documents.isEmpty());
    EXPECT_TRUE(sheets.isEmpty());
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(stored().size(), 7);

    dialogs.clear();
    run(v.optClassificaAggregataWord);
    EXPECT_EQ(documents.size(), 1);
    run(v.optClassificaAggregataExcel);
    EXPECT_EQ(sheets.size(), 1);
    run(v.optDettaglioPunteggiAgg);
    EXPECT_EQ(reports.size(), 1);
    dialogs.answer(Dialogs::Answer::Yes);
    run(v.optCancellaAgg);
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(dialogs.messageTexts().size(), 1);
}

// The standings file is overwritten with bytes that are no database. Each cumulative action shows
// one restart box with its title and an OK button and leaves the progress window closed; the meet
// document still prints.
TEST_F(ClubStandingsWindow, UnreadableStandingsDatabaseAsksForARestart)
{
    {
        QFile f(ts.file(QStringLiteral("Classifiche.mdb")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(4096, 'x'));
    }
    frmStampaClassificaSocieta& w = open();
    EXPECT_EQ(comboItems(w.cboSocietaAgg), QStringList{"Tutte"});
    EXPECT_EQ(comboItems(w.cboSocieta), (QStringList{"Tutte", "AQUILE", "CARPI NUOTO", "DELFINI NUOTO"}));
    for (QRadioButton* o : {w.optClassificaAggregataWord, w.optClassificaAggregataExcel, w.optDettaglioPunteggiAgg,
                            w.optAggiornaAggregata}) {
        dialogs.clear();
        run(o);
        ASSERT_EQ(dialogs.messages().size(), 1) << o->objectName().toStdString();
        EXPECT_EQ(dialogs.messages()[0].text, restart());
        EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Richiesta riavvio applicazione"));
        EXPECT_EQ(dialogs.messages()[0].buttons, Dialogs::Buttons::OK);
        EXPECT_FALSE(frmElaborazioneInCorsoVisible());
    }
    EXPECT_TRUE(documents.isEmpty());
    EXPECT_TRUE(sheets.isEmpty());
    EXPECT_TRUE(reports.isEmpty());
    // The meet's own actions still work.
    dialogs.clear();
    run(w.optClassificaSocietaWord);
    EXPECT_EQ(documents.size(), 1);
    EXPECT_TRUE(dialogs.messageTexts().isEmpty());
}

// The only template is removed and a broken one left in the folder: printing from it asks for a
// restart. With that one gone too the list is empty, and the cumulative document asks the same.
TEST_F(ClubStandingsWindow, DocumentWithoutAReadableTemplateAsksForARestart)
{
    QFile::remove(ts.file(QStringLiteral("Classifica.dotx")));
    {
        QFile f(ts.file(QStringLiteral("Rotto.dotx")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a template");
    }
    frmStampaClassificaSocieta& w = open();
    run(w.optClassificaSocietaWord);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{restart()});
    QFile::remove(ts.file(QStringLiteral("Rotto.dotx")));
    w.cmdEsci_Click();
    frmStampaClassificaSocieta& v = open();
    EXPECT_EQ(v.listTipoDocumento->count(), 0);
    dialogs.clear();
    run(v.optClassificaAggregataWord);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{restart()});
    EXPECT_TRUE(documents.isEmpty());
    EXPECT_FALSE(frmElaborazioneInCorsoVisible());
}

} // namespace

// Another program writing the standings file lets the store and the clear read it but not write
// it: nothing changes, and each tells so with the reason, once.
TEST_F(ClubStandingsWindow, AStandingsFileAnotherProgramHoldsIsToldAtTheStoreAndTheClear)
{
    // A second connection holds a write transaction on the standings file, and the window's busy
    // timeout is cut to 50 ms so the refusal comes quickly. The store then shows the refusal text
    // once and changes nothing.
    frmStampaClassificaSocieta& w = open();
    run(w.optAggiornaAggregata);
    const QStringList before = stored();
    ASSERT_EQ(before.size(), 7);
    const QString path = deOrvex::Classifiche().dataSource();
    deOrvex::Classifiche().setBusyTimeout(50);
    Connection other(QStringLiteral("otherProgram"));
    ASSERT_TRUE(other.openFile(path));
    ASSERT_TRUE(other.executeScript(QStringLiteral("BEGIN IMMEDIATE")));
    const QString refused = HeldMeet::saveRefused(path);

    // A new entry, so a store that got through would change the stored rows.
    entry("0054321", "000001", "DO100", "M", "Cadetti", 2);
    dialogs.clear();
    ReadCheck::newAction();
    run(w.optAggiornaAggregata);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{refused});
    EXPECT_EQ(stored(), before);
    EXPECT_FALSE(frmElaborazioneInCorsoVisible());

    // The clear still asks first, then reports the same refusal, and the rows stay.
    dialogs.clear();
    ReadCheck::newAction();
    dialogs.answer(Dialogs::Answer::Yes);
    run(w.optCancellaAgg);
    EXPECT_EQ(dialogs.messageTexts(),
              (QStringList{QStringLiteral("Confermi cancellazione di tutta la classifica aggregata?"), refused}));
    EXPECT_EQ(stored(), before);
    // Ends the other connection's transaction and closes it, so TearDown's cleanup can reach the
    // file.
    ASSERT_TRUE(other.executeScript(QStringLiteral("ROLLBACK")));
    other.close();
    ReadCheck::newAction();
}
