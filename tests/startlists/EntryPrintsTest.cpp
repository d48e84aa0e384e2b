/*
 * Tests of the entry print window frmStampaIscrizioni. Each test seeds clubs, athletes, programme
 * events and entries through StartListTest, opens the window, picks a print type in
 * listTipoStampa, ticks items in listGare and clicks cmdStampa. Text prints are read from the
 * window's wordDoc. Banded reports are read through a hook that records each report's caption and
 * layout. The fixed seed set in open() makes the random trial order repeatable, and TearDown
 * removes the hook and deletes the window and document windows so no state reaches the next test.
 */
#include "StartListFixture.h"

#include "platform/BandedReport.h"
#include "platform/Database.h"
#include "platform/DocumentWindow.h"
#include "programme/frmProgrammaGare.h"
#include "shell/Globals.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"
#include "startlists/EntryPrints.h"
#include "startlists/frmStampaIscrizioni.h"
#include "support/CodesHeldTwice.h"
#include "support/DocumentFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

class EntryPrintWindow : public StartListTest
{
protected:
    void SetUp() override
    {
        StartListTest::SetUp();
        // The hook receives every banded report as it is run, so tests read each page's placed
        // bands directly; it is set after the base SetUp so the seeded data is already there.
        BandedReport::setHook([this](const BandedReport& r, const ReportLayout& l) {
            reports << r.caption;
            layouts << l;
        });
    }
    void TearDown() override
    {
        // Cleared before anything else, since the lambda holds this and must not run once the
        // fixture is gone.
        BandedReport::setHook({});
        // The window is deleted so that the next test's open() cannot find this test's window with
        // its selections still in it.
        if (frmStampaIscrizioni* w = frmStampaIscrizioni::existing())
            delete w;
        DocumentFiles::deleteDocumentWindows();
        // Deletions queued with deleteLater only happen when DeferredDelete events are delivered;
        // flushing them here finishes the closed windows before the base TearDown runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        StartListTest::TearDown();
    }
    frmStampaIscrizioni& open()
    {
        frmStampaIscrizioni& w = frmStampaIscrizioni::instance();
        // Every opening installs a random order source seeded with 7, so the technical trial order
        // is the same on every run unless a test sets another seed.
        w.setRandomOrder(std::make_unique<RandomOrder>(7u));
        return w;
    }
    // The tests use these rows: 0 club list, 1 entry summary per club, 2 technical trial, 3
    // entries per club, 4 race cards and 5 relay cards; changing the current row rebuilds listGare
    // as a click would.
    void choose(frmStampaIscrizioni& w, int tipo) { w.listTipoStampa->setCurrentRow(tipo); }
    void tick(frmStampaIscrizioni& w, const QString& startsWith)
    {
        // Ticks every item whose text starts with the prefix, so " 20 " picks event 20 by the
        // leading number column; no match ticks nothing.
        for (int i = 0; i < w.listGare->count(); ++i)
            if (w.listGare->item(i)->text().startsWith(startsWith))
                w.listGare->item(i)->setCheckState(Qt::Checked);
    }
    QStringList items(const QListWidget* l)
    {
        QStringList out;
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }
    // The detail lines of the last report, every page.
    QStringList details()
    {
        QStringList out;
        // At least one report must have been captured, since last() on an empty layouts vector is
        // not allowed.
        for (const ReportPage& p : layouts.last().pages)
            for (const PlacedBand& b : p.bands)
                if (b.kind == PlacedBand::Kind::Detail)
                    out << b.line();
        return out;
    }
    qint64 entry(const QString& event, const QString& atl, const QString& club, int progr = 0, int batteria = 0,
                 int corsia = 0)
    {
        // Progr, Batteria and Corsia default to zero, which leaves the swimmer unplaced; tests
        // that need card order pass them explicitly.
        return addEntry(event, {{QStringLiteral("CodAtl"), atl},
                                {QStringLiteral("CodSoc"), club},
                                {QStringLiteral("Progr"), progr},
                                {QStringLiteral("Batteria"), batteria},
                                {QStringLiteral("Corsia"), corsia}});
    }
    int stamp(qint64 id)
    {
        // Reads the stamp the race card print writes; toInt gives 0 both for a stored 0 and for a
        // missing value.
        return value(QStringLiteral("SELECT ProgressivoStampa FROM Iscrizioni WHERE ID = ?"), {id}).toInt();
    }

    // Captions of the captured reports in run order; layouts holds the matching layout at the same
    // index.
    QStringList reports;
    QVector<ReportLayout> layouts;
};

} // namespace

TEST_F(EntryPrintWindow, OpensOnTheClubListWithTheClubsOfTheEntries)
{
    addClub(QStringLiteral("000003"), QStringLiteral("AQUILE"));
    addClub(QStringLiteral("000004"), QStringLiteral("SENZA ISCRITTI"));
    entry(QStringLiteral("SL50|F|Ragazzi||"), QStringLiteral("1000001"), QStringLiteral("000001"));
    entry(QStringLiteral("SL100|F|Ragazzi||"), QStringLiteral("1000001"), QStringLiteral("000003"));
    frmStampaIscrizioni& w = open();
    EXPECT_EQ(w.windowTitle(), "Stampa Iscrizioni");
    EXPECT_EQ(w.listTipoStampa->currentRow(), 0);
    EXPECT_FALSE(w.listGare->isEnabled());
    EXPECT_EQ(w.listGare->count(), 0);
    EXPECT_TRUE(w.listTipoDocumento->isEnabled());
    // Club 000004 has no entries, so it is left out; the first, empty text is the choice of no
    // particular club.
    QStringList clubs;
    for (int i = 0; i < w.cboSocieta->count(); ++i)
        clubs << w.cboSocieta->itemText(i);
    EXPECT_EQ(clubs, (QStringList{"", "AQUILE", "DELFINI NUOTO"}));

    // A double click on a type prints it at once.
    emit w.listTipoStampa->itemDoubleClicked(w.listTipoStampa->item(0));
    ASSERT_TRUE(w.wordDoc);
    // Clubs are numbered in name order: AQUILE is 1, so DELFINI NUOTO is printed as number 2 after
    // six spaces.
    EXPECT_TRUE(w.wordDoc->lines().contains(QStringLiteral("      2   DELFINI NUOTO")));
}

// A template folder the settings name that is not there is told by its name, not passed over
// for a plain page.
TEST_F(EntryPrintWindow, AMissingTemplateFolderIsToldByItsName)
{
    entry(QStringLiteral("SL50|F|Ragazzi||"), QStringLiteral("1000001"), QStringLiteral("000001"));
    const QString missing = ts.folder() + QStringLiteral("modelli-spariti/");
    // The settings name a folder that is never created, so the template list stays empty.
    dirModelli = missing;
    frmStampaIscrizioni& w = open();
    EXPECT_EQ(w.listTipoDocumento->count(), 0);
    // Earlier dialog texts are cleared, so the check sees only what the print itself raises.
    dlg.clear();
    emit w.listTipoStampa->itemDoubleClicked(w.listTipoStampa->item(0));
    EXPECT_EQ(dlg.messageTexts(),
              QStringList{QStringLiteral("La cartella dei modelli ") + missing +
                          QStringLiteral(" non è stata trovata: controllare \"Directory di lavoro\".")});
}

TEST_F(EntryPrintWindow, EventAndGroupItemsLineUpTheirColumns)
{
    addProgramme(5, QStringLiteral("RA100|M|Juniores||Finali"), QStringLiteral("E1"),
                 {{QStringLiteral("NumeroIscrizioni"), 7}});
    addProgramme(6, QStringLiteral("SL4X50|M|Juniores||"), QStringLiteral("E1"));
    addAthlete(QStringLiteral("1000003"), QStringLiteral("GIALLI"), QStringLiteral("Eva"), 2012,
               QStringLiteral("000001"));
    // Every athlete gets the same category, so the category items below differ only by birth year.
    deOrvex::Manifestazione().execute(QStringLiteral("UPDATE Atleti SET Categoria = 'RAGAZZI'"));
    entry(QStringLiteral("SL50|F|Ragazzi||"), QStringLiteral("1000001"), QStringLiteral("000001"));
    entry(QStringLiteral("SL50|F|Ragazzi||"), QStringLiteral("1000002"), QStringLiteral("000002"));
    entry(QStringLiteral("SL50|F|Ragazzi||"), QStringLiteral("1000003"), QStringLiteral("000001"));
    frmStampaIscrizioni& w = open();
    choose(w, 4);
    EXPECT_TRUE(w.listGare->isEnabled());
    EXPECT_FALSE(w.listTipoDocumento->isEnabled());
    // Type 4 shows individual events only. The item is running number 5, then "- RA100", sex M,
    // category, level Finali and NumeroIscrizioni 7, each padded to a fixed width so the columns
    // line up.
    EXPECT_EQ(items(w.listGare), (QStringList{" 5    - RA100   M  Juniores           Finali             7"}));
    choose(w, 5);
    ASSERT_EQ(w.listGare->count(), 1);
    // The relay event 6 appears only under type 5.
    EXPECT_TRUE(w.listGare->item(0)->text().startsWith(" 6    - SL4X50 "));
    choose(w, 2);
    // One item per category, sex and birth year of the entrants: the two 2011 entrants share the
    // first item and the added 2012 athlete makes the second.
    EXPECT_EQ(items(w.listGare), (QStringList{"  RAGAZZI         F   2011", "  RAGAZZI         F   2012"}));
    // Every tick follows the box; a new type starts unticked.
    w.chkSelezionaTutto->click();
    EXPECT_EQ(w.listGare->item(1)->checkState(), Qt::Checked);
    w.chkSelezionaTutto->click();
    EXPECT_EQ(w.listGare->item(0)->checkState(), Qt::Unchecked);
    // Type 3 has no items to tick, so the select-all box is disabled.
    choose(w, 3);
    EXPECT_EQ(w.listGare->count(), 0);
    EXPECT_FALSE(w.chkSelezionaTutto->isEnabled());
}

TEST_F(EntryPrintWindow, ClubListAndEntrySummary)
{
    addClub(QStringLiteral("000123"), QStringLiteral("DELFINI NUOTO DI UNA CITTA LONTANA"));
    // The fixture's own club is removed, so the long-named club is the only one listed.
    deOrvex::Manifestazione().execute(QStringLiteral("DELETE FROM Societa WHERE CodSoc = '000001'"));
    // Five individual entries plus one relay entry below give this club the summary counts 5, 1
    // and 6.
    for (int i = 0; i < 5; ++i)
        entry(QStringLiteral("SL50|F|Ragazzi||"), QStringLiteral("1000001"), QStringLiteral("000123"));
    entry(QStringLiteral("SL4X50|F|Ragazzi||"), QStringLiteral("1000001"), QStringLiteral("000123"));
    frmStampaIscrizioni& w = open();
    w.cmdStampa->click();
    ASSERT_TRUE(w.wordDoc);
    EXPECT_EQ(
        linesFrom(*w.wordDoc, QStringLiteral("     Elenco Società partecipanti")),
        (QStringList{"     Elenco Società partecipanti", "", "      1   DELFINI NUOTO DI UNA CITTA LONTANA", ""}));
    choose(w, 1);
    w.cmdStampa->click();
    const QStringList lines = linesFrom(*w.wordDoc, QStringLiteral("     Numero Iscrizioni per Società"));
    ASSERT_GE(lines.size(), 10);
    const int dashes =
        lines.indexOf(QStringLiteral("     --------- --------------------   ------   ---------  ------"));
    ASSERT_GT(dashes, 0);
    EXPECT_EQ(lines.mid(dashes + 1, 2),
              (QStringList{"     000123 DELFINI NUOTO DI UNA      5         1         6        ", ""}));
    // The totals under the second row of dashes add up all clubs: 5 individual, 1 relay, 6 in all.
    EXPECT_EQ(lines.last(), "                                         5        1         6");
    EXPECT_EQ(lines[lines.size() - 2], "                                      ------   ---------  ------");
}

TEST_F(EntryPrintWindow, TechnicalTrialListsEachAthleteOnceInOneRandomOrder)
{
    deOrvex::Manifestazione().execute(QStringLiteral("UPDATE Atleti SET Categoria = 'RAGAZZI'"));
    const QStringList names = {"BIANCHI", "ROSSI", "GALLI", "FERRI", "CONTI", "MARINI"};
    for (int i = 0; i < names.size(); ++i) {
        // The codes run from 2000010 to 2000015, and each athlete enters two events but must be
        // listed once.
        const QString code = QStringLiteral("20000%1").arg(i + 10);
        addAthlete(code, names[i], QStringLiteral("Lia"), 2011, QStringLiteral("000001"));
        entry(QStringLiteral("SL50|F|Ragazzi||"), code, QStringLiteral("000001"));
        entry(QStringLiteral("DO50|F|Ragazzi||"), code, QStringLiteral("000001"));
    }
    entry(QStringLiteral("SL50|F|Ragazzi||"), QStringLiteral("1000001"), QStringLiteral("000001"));
    // A relay leg only: not listed.
    entry(QStringLiteral("SL4X50|F|Ragazzi||"), QStringLiteral("1000002"), QStringLiteral("000002"));
    // Repeated because the athletes added above did not exist at the first update, and they need
    // the category the trial item groups by.
    deOrvex::Manifestazione().execute(QStringLiteral("UPDATE Atleti SET Categoria = 'RAGAZZI'"));
    frmStampaIscrizioni& w = open();
    choose(w, 2);
    tick(w, QStringLiteral("  RAGAZZI         F   2011"));
    w.cmdStampa->click();
    ASSERT_TRUE(w.wordDoc);
    const QStringList all = w.wordDoc->lines();
    const int first = all.indexOf(QStringLiteral("       Prova Tecnica")) + 2;
    QStringList list;
    for (int i = first; i < all.size() && !all[i].isEmpty(); ++i)
        list << all[i];
    // Seven names: the six athletes of the loop plus 1000001. The relay-only entrant is left out,
    // and the work table holds one row per listed athlete.
    ASSERT_EQ(list.size(), 7);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tempRisultati")).toInt(), 7);
    // Expected text after the number column: name padded to 30, " F  2011 " (9 characters), club
    // padded to 30, which makes 69 characters.
    const QString verdi = QStringLiteral("VERDI Anna").leftJustified(30) + QStringLiteral(" F  2011 ") +
                          QStringLiteral("DELFINI NUOTO").leftJustified(30);
    QStringList order;
    for (int i = 0; i < list.size(); ++i) {
        // Each row is 76 characters: a 6-character number column such as "   1  ", one further
        // character, then the 69-character athlete text that mid(7) keeps.
        EXPECT_EQ(list[i].size(), 76);
        EXPECT_TRUE(list[i].startsWith(QStringLiteral("  ") + QStringLiteral(" %1").arg(i + 1).leftJustified(4)));
        order << list[i].mid(7);
    }
    EXPECT_TRUE(order.contains(verdi));
    // The sheet: same athletes, same order, after a page break.
    const int sheet = all.indexOf(QStringLiteral("batt  corsia   np    no OK"));
    ASSERT_GT(sheet, first);
    // The sheet rows carry box cells after the number; stripping "[  ] [  ]  [  ]  [  ] " leaves
    // the same text, so both lists must have the same order.
    EXPECT_EQ(all.mid(sheet + 1, 7).replaceInStrings(QStringLiteral("[  ] [  ]  [  ]  [  ] "), QString()), order);

    // The same seed repeats the order, another changes it.
    auto orderWith = [&](unsigned seed) {
        // A new source is set before every print, so each print starts its draw from the given
        // seed.
        w.setRandomOrder(std::make_unique<RandomOrder>(seed));
        w.cmdStampa->click();
        const QStringList l = w.wordDoc->lines();
        return l.mid(l.indexOf(QStringLiteral("       Prova Tecnica")) + 2, 7);
    };
    EXPECT_EQ(orderWith(7), orderWith(7));
    EXPECT_NE(orderWith(7), orderWith(8));

    // Nothing ticked: the titles alone and an empty work table.
    choose(w, 0);
    choose(w, 2);
    w.cmdStampa->click();
    const QStringList empty = w.wordDoc->typedLines();
    EXPECT_TRUE(empty.contains(QStringLiteral("batt  corsia   np    no OK")));
    EXPECT_FALSE(empty.join(u'\n').contains(QStringLiteral("VERDI")));
    // The work table is filled anew on each print, so an empty print leaves it with no rows.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tempRisultati")).toInt(), 0);
}

TEST_F(EntryPrintWindow, EntriesPerClubShowOnlyTheChosenClub)
{
    // The relay entry is added first, yet it is expected after the individual one on the page.
    entry(QStringLiteral("SL4X50|F|Ragazzi||"), QStringLiteral("1000001"), QStringLiteral("000001"));
    entry(QStringLiteral("SL50|F|Ragazzi||"), QStringLiteral("1000001"), QStringLiteral("000001"));
    entry(QStringLiteral("SL50|F|Ragazzi||"), QStringLiteral("1000002"), QStringLiteral("000002"));
    frmStampaIscrizioni& w = open();
    choose(w, 3);
    w.cboSocieta->setCurrentText(QStringLiteral("DELFINI NUOTO"));
    w.cmdStampa->click();
    // Exactly one report is run per print, under this caption.
    ASSERT_EQ(reports, (QStringList{"Iscrizioni per Societa"}));
    const ReportPage& page = layouts.last().pages.value(0);
    EXPECT_EQ(page.lines(),
              (QStringList{nomeManifestazione.toText(), "000001 | DELFINI NUOTO",
                           "1000001 | VERDI | Anna | F | 2011 | SL50 | F | Ragazzi",
                           "1000001 | VERDI | Anna | F | 2011 | SL4X50 | F | Ragazzi", "pag .  1  di   1"}));
    // Index 0 is the empty choice, so every club's entries show: two of 000001 and one of 000002.
    w.cboSocieta->setCurrentIndex(0);
    w.cmdStampa->click();
    EXPECT_EQ(details().size(), 3);
}

TEST_F(EntryPrintWindow, EveryPrintShowsAnEntryOfCodesHeldTwiceOnce)
{
    CodesHeldTwice::addCodesHeldTwice(deOrvex::Manifestazione());
    addProgramme(20, QStringLiteral("SL50|F|Ragazzi||"), QStringLiteral("S1"));
    // The athlete is placed in heat 1, lane 4 of event 20, so the race card print has a card to
    // show.
    entry(QStringLiteral("SL50|F|Ragazzi||"), CodesHeldTwice::kAthlete, CodesHeldTwice::kClub, 1, 1, 4);
    entry(QStringLiteral("SL4X50|F|Ragazzi||"), CodesHeldTwice::kAthlete, CodesHeldTwice::kClub);
    frmStampaIscrizioni& w = open();
    QStringList combo;
    for (int i = 0; i < w.cboSocieta->count(); ++i)
        combo << w.cboSocieta->itemText(i);
    // A club code held twice still gives a single name in the combo, after the empty choice.
    EXPECT_EQ(combo, (QStringList{QString(), CodesHeldTwice::kClubName}));

    // Print type, the item to tick, the text that marks the entry, how often each print shows it.
    const struct
    {
        int tipo;
        const char* tick;
        const char* text;
        int times;
    } cases[] = {
        {0, nullptr, "NUOTO DOPPIO", 1},                     // club list
        {1, nullptr, " 1         1         2", 1},           // summary: one entry and one team
        {2, "  RAGAZZI         F   2011", "ROSSI Mario", 2}, // trial list and its sheet
        {3, nullptr, "ROSSI", 2},                            // entries per club: the entry and the team
        {4, " 20 ", "ROSSI", 1},                             // race cards
    };
    for (const auto& c : cases) {
        choose(w, c.tipo);
        // Only the trial and race card types need a tick: the 2011 category item or event 20.
        if (c.tick)
            tick(w, QString::fromUtf8(c.tick));
        w.cmdStampa->click();
        // Types 0 to 2 produce text documents read from wordDoc; types 3 and 4 produce banded
        // reports read from the last layout's details.
        const QStringList shown = c.tipo <= 2 ? w.wordDoc->typedLines() : details();
        EXPECT_EQ(shown.filter(QString::fromUtf8(c.text)).size(), c.times)
            << "print type " << c.tipo << ": " << shown.join(u'\n').toStdString();
    }
}

TEST_F(EntryPrintWindow, AClubNameInTwoCasesIsListedOnceAndChoosesBothClubs)
{
    CodesHeldTwice::addClubsDifferingInCase(deOrvex::Manifestazione());
    addProgramme(20, QStringLiteral("SL50|F|Ragazzi||"), QStringLiteral("S1"));
    entry(QStringLiteral("SL50|F|Ragazzi||"), CodesHeldTwice::kBianchi, CodesHeldTwice::kCantu, 1, 1, 4);
    entry(QStringLiteral("SL50|F|Ragazzi||"), CodesHeldTwice::kGalli, CodesHeldTwice::kCantuCapitals, 2, 1, 5);
    frmStampaIscrizioni& w = open();
    QStringList combo;
    for (int i = 0; i < w.cboSocieta->count(); ++i)
        combo << w.cboSocieta->itemText(i);
    // Two club names that differ only in letter case are listed once.
    EXPECT_EQ(combo.filter(QStringLiteral("cantù"), Qt::CaseInsensitive).size(), 1) << combo.join(u'|').toStdString();

    w.cmdStampa->click();
    EXPECT_EQ(w.wordDoc->typedLines().filter(QStringLiteral("cantù"), Qt::CaseInsensitive).size(), 1);
    // The summary counts by code: the two clubs stay apart.
    choose(w, 1);
    w.cmdStampa->click();
    const QStringList summary = w.wordDoc->typedLines();
    // The summary groups by code, so each of 000021 and 000022 has its own row.
    EXPECT_EQ(summary.filter(QStringLiteral("     000021 ")).size(), 1);
    EXPECT_EQ(summary.filter(QStringLiteral("     000022 ")).size(), 1);

    // The one listed name chooses both clubs' entries and cards, each club under its own code.
    w.cboSocieta->setCurrentText(CodesHeldTwice::kCantuName);
    choose(w, 3);
    w.cmdStampa->click();
    EXPECT_EQ(details().filter(QStringLiteral("BIANCHI")).size(), 1);
    EXPECT_EQ(details().filter(QStringLiteral("GALLI")).size(), 1);
    const QStringList lines = layouts.last().pages.value(0).lines();
    // Each code gets its own club header line, so the pattern matching "000021 | " or "000022 | "
    // at the start finds two lines.
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^00002[12] \\| "))).size(), 2)
        << lines.join(u'\n').toStdString();
    choose(w, 4);
    tick(w, QStringLiteral(" 20 "));
    w.cmdStampa->click();
    // Both clubs' entries in event 20 give a card each.
    EXPECT_EQ(details().size(), 2);
}

TEST_F(EntryPrintWindow, CardsStampTheTickedEventsAndComeInProgrammeOrder)
{
    addProgramme(20, QStringLiteral("SL50|F|Ragazzi||"), QStringLiteral("S1"));
    addProgramme(30, QStringLiteral("FA50|F|Ragazzi||"), QStringLiteral("S1"));
    addProgramme(40, QStringLiteral("DO100|F|Ragazzi||"), QStringLiteral("S1"));
    const qint64 a = entry(QStringLiteral("DO100|F|Ragazzi||"), QStringLiteral("1000001"), QStringLiteral("000001"), 1);
    const qint64 b =
        entry(QStringLiteral("SL50|F|Ragazzi||"), QStringLiteral("1000002"), QStringLiteral("000002"), 2, 1, 4);
    const qint64 c =
        entry(QStringLiteral("SL50|F|Ragazzi||"), QStringLiteral("1000001"), QStringLiteral("000001"), 1, 1, 5);
    const qint64 d = entry(QStringLiteral("FA50|F|Ragazzi||"), QStringLiteral("1000001"), QStringLiteral("000001"), 1);
    // d's stamp starts at 99; its event 30 is not ticked, so the print must reset it to 0.
    deOrvex::Manifestazione().execute(QStringLiteral("UPDATE Iscrizioni SET ProgressivoStampa = 99 WHERE ID = ?"), {d});
    nomeManifestazione = TextOrNumber(QStringLiteral("Trofeo di Prova"));
    frmStampaIscrizioni& w = open();
    choose(w, 4);
    tick(w, QStringLiteral(" 20 "));
    tick(w, QStringLiteral(" 40 "));
    w.cmdStampa->click();
    // A ticked event stamps its entries with its running number: DO100 is event 40 and both SL50
    // entries are event 20.
    EXPECT_EQ(stamp(a), 40);
    EXPECT_EQ(stamp(b), 20);
    EXPECT_EQ(stamp(c), 20);
    EXPECT_EQ(stamp(d), 0);
    ASSERT_EQ(reports, (QStringList{"Cartellini Gara"}));
    QStringList cards = details();
    // Cards follow the programme order, 20 before 40, and within event 20 follow Progr: c (1)
    // comes before b (2).
    ASSERT_EQ(cards.size(), 3);
    EXPECT_TRUE(cards[0].contains(QStringLiteral("VERDI Anna")) && cards[0].contains(QStringLiteral("SL50")));
    EXPECT_TRUE(cards[1].contains(QStringLiteral("NERI Sara")));
    EXPECT_TRUE(cards[2].contains(QStringLiteral("DO100")));
    // The meet name is printed in capitals on the cards.
    EXPECT_TRUE(cards[0].contains(QStringLiteral("TROFEO DI PROVA")));
    for (const char* caption :
         {"Tessera N.", "Cognome e nome", "Serie o Batteria ", "Semifinale/Spareggio", "1500", "Firma Giudice Arbitro"})
        EXPECT_TRUE(cards[0].contains(QString::fromUtf8(caption))) << caption;
    EXPECT_FALSE(cards[0].contains(QStringLiteral("| 150 |")));

    // A club narrows the cards, not the stamps.
    w.cboSocieta->setCurrentText(QStringLiteral("PISCINA COMUNALE"));
    w.cmdStampa->click();
    EXPECT_EQ(details().size(), 1);
    EXPECT_EQ(stamp(a), 40);

    // Nothing ticked: every stamp cleared, an empty preview.
    w.cboSocieta->setCurrentIndex(0);
    // Switching away and back leaves nothing ticked, and printing then clears every stamp, 99
    // included.
    choose(w, 0);
    choose(w, 4);
    w.cmdStampa->click();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Iscrizioni WHERE ProgressivoStampa <> 0")).toInt(), 0);
    EXPECT_TRUE(details().isEmpty());
}

TEST_F(EntryPrintWindow, TwoEventsSharingARunningNumberEachGetTheirCards)
{
    addProgramme(7, QStringLiteral("SL50|F|Ragazzi||"), QStringLiteral("S1"));
    addProgramme(7, QStringLiteral("DO50|F|Ragazzi||"), QStringLiteral("S1"));
    const qint64 a = entry(QStringLiteral("SL50|F|Ragazzi||"), QStringLiteral("1000001"), QStringLiteral("000001"));
    const qint64 b = entry(QStringLiteral("DO50|F|Ragazzi||"), QStringLiteral("1000002"), QStringLiteral("000002"));
    frmStampaIscrizioni& w = open();
    choose(w, 4);
    // The select-all box ticks both events that share number 7; each stamps its entry with 7 and
    // gets its own card.
    w.chkSelezionaTutto->click();
    w.cmdStampa->click();
    EXPECT_EQ(stamp(a), 7);
    EXPECT_EQ(stamp(b), 7);
    EXPECT_EQ(details().size(), 2);
}

TEST_F(EntryPrintWindow, RelayCardHasItsLegsAndNineSplitBoxes)
{
    addProgramme(3, QStringLiteral("SL4X50|F|Ragazzi||"), QStringLiteral("S1"));
    // One relay entry: the team's code, a second leg's code, and the names of two legs.
    addEntry(QStringLiteral("SL4X50|F|Ragazzi||"), {{QStringLiteral("CodAtl"), QStringLiteral("1000001")},
                                                    {QStringLiteral("CodAtl1"), QStringLiteral("1000002")},
                                                    {QStringLiteral("Staff1"), QStringLiteral("VERDI Anna")},
                                                    {QStringLiteral("Staff2"), QStringLiteral("NERI Sara")},
                                                    {QStringLiteral("CodSoc"), QStringLiteral("000001")}});
    frmStampaIscrizioni& w = open();
    choose(w, 5);
    w.chkSelezionaTutto->click();
    w.cmdStampa->click();
    ASSERT_EQ(details().size(), 1);
    const QString card = details()[0];
    // The second leg shows its code and name under its own captions on the card.
    EXPECT_TRUE(card.contains(
        QStringLiteral("VERDI Anna | Anno  | Tempo | Tessera N. | 1000002 | Cognome e nome | NERI Sara")));
    // The split boxes on the relay card stop at 800.
    EXPECT_TRUE(card.contains(QStringLiteral("| 700 | 800")));
    EXPECT_FALSE(card.contains(QStringLiteral("| 900")));
}

TEST_F(EntryPrintWindow, MenuOpensTheWindowOverTheProgrammeWindowsRelaysOnlyList)
{
    addProgramme(10, QStringLiteral("SL50|F|Ragazzi||"), QStringLiteral("S1"));
    addProgramme(20, QStringLiteral("SL4X50|F|Ragazzi||"), QStringLiteral("S1"));
    frmMain& m = frmMain::instance();
    m.ImpostaMenuMain();
    m.show();
    // The programme window is opened from the menu, as the operator does, and then filtered to
    // relays only.
    m.trigger(QStringLiteral("mnuProgrammaGare"));
    frmProgrammaGare& p = frmProgrammaGare::instance();
    const int relays = p.cboFiltroTipoGara->findText(QStringLiteral("Staffette"));
    ASSERT_GE(relays, 0);
    p.cboFiltroTipoGara->setCurrentIndex(relays);
    emit p.cboFiltroTipoGara->activated(relays);
    // After the filter the programme list holds just the relay event 20.
    ASSERT_EQ(frmProgrammaGare::rsProgrammaGare().recordCount(), 1);

    m.trigger(QStringLiteral("mnuStampeIsc"));
    frmStampaIscrizioni* w = frmStampaIscrizioni::existing();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    choose(*w, 4);
    // The individual event 10 is filtered out of the programme window, so type 4 lists nothing
    // while type 5 lists the relay.
    EXPECT_EQ(w->listGare->count(), 0);
    choose(*w, 5);
    EXPECT_EQ(w->listGare->count(), 1);
    // Opening the print window leaves the programme window's filtered list and its recordset as
    // they were.
    EXPECT_EQ(frmProgrammaGare::rsProgrammaGare().recordCount(), 1);
    EXPECT_TRUE(frmProgrammaGare::rsProgrammaGare().isOpen());

    // Only "Esci" closes it.
    w->cmdEsci->click();
    // The window is deleted through the event queue, so the queue is flushed before existing() is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frmStampaIscrizioni::existing());
    // The filter is reset and the programme window closed, so later tests start from the full
    // list.
    p.cmdFiltroTutti_Click();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(p.parentWidget()))
        sub->close();
}
