/*
 * Tests drive the scoreboard's control window and board window over an open meet. Each test
 * inserts athletes and entries, picks an event with preset, and presses a control button that
 * writes rows into the Grafica table. It then reads those rows back, or opens the board and checks
 * its labels, its timer and its saved picture. The global flagChiusuraGrafica is shared state: a
 * write sets it, and whether it is set decides if an activated board closes after saving. Later
 * tests hold the meet's file with HeldMeet to see how ticks and presses behave under another
 * program's lock.
 */
#include "support/OpenMeetTest.h"

#include "platform/Database.h"
#include "platform/LockNotice.h"
#include "platform/MonotonicClock.h"
#include "platform/ReadCheck.h"
#include "shell/Globals.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"
#include "support/CodesHeldTwice.h"
#include "support/HeldMeet.h"
#include "timing/frmControlloGrafica.h"
#include "timing/frmGrafica.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFontMetricsF>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Fixture for every test below: it opens an empty control window over a meet with two clubs, and
// its helpers insert rows, pick the event and read back the table or the board.
class Scoreboard : public OpenMeetTest
{
protected:
    void SetUp() override
    {
        OpenMeetTest::SetUp();
        // The long name tests shortening: its first 25 characters are what a written row keeps
        // (kClub1), while AQUA stays whole.
        addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB SOCIETA SPORTIVA DILETTANTISTICA"));
        addClub(QStringLiteral("000002"), QStringLiteral("AQUA"));
        // Cleared before each test so that a set flag can only come from a write made during that
        // test.
        flagChiusuraGrafica = 0;
        frmControlloGrafica::mostra();
    }
    void TearDown() override
    {
        // The board is one shared window, so one left open would carry its timer and labels into
        // the next test.
        frmGrafica& g = frmGrafica::instance();
        if (g.isVisible())
            g.close();
        frmMain::instance().closeChild(&ctl());
        // Removed so that a check for the picture sees only a save made during the current test.
        QFile::remove(frmGrafica::filePicture());
        OpenMeetTest::TearDown();
    }

    static frmControlloGrafica& ctl() { return frmControlloGrafica::instance(); }

    // A failed ASSERT_EQ here returns from this helper only; the calling test goes on.
    void athlete(const QString& code, const QString& surname, const QString& name)
    {
        ASSERT_EQ(
            deOrvex::Manifestazione().execute(
                QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, Anno) VALUES (?, ?, ?, 'F', 2008)"),
                {code, surname, name}),
            1);
    }
    // An entry of DO100 F Juniores Finali in heat `heat`.
    void entry(const QString& codAtl, const QString& codSoc, int heat, int lane, const QVariant& time,
               const QString& note = QString(), const QString& gara = QStringLiteral("DO100"))
    {
        // Every entry is female Juniores, level Finali, empty year, matching what chooseHeat
        // presets; the time is a QVariant so a caller can pass a null time.
        ASSERT_EQ(
            deOrvex::Manifestazione().execute(
                QStringLiteral("INSERT INTO Iscrizioni (CodAtl, CodSoc, Gara, SessoGara, CategoriaGara, AnnoGara, "
                               "LivelloGara, Batteria, Corsia, TempoConseguito, Note) "
                               "VALUES (?, ?, ?, 'F', 'Juniores', '', 'Finali', ?, ?, ?, ?)"),
                {codAtl, codSoc, gara, heat, lane, time, note}),
            1);
    }
    // Heat 2 gets athlete 2 in lane 10 (01.07.95, fastest) and athlete 1 in lane 3 (01.08.40).
    // Athletes 3 and 4 in lanes 5 and 6 hold 99.99.99, and athlete 3 also has the note Non part.
    // The arrival order lists athlete 3 by its note and leaves athlete 4 out; the composition
    // lists all four.
    void fourSwimmers()
    {
        athlete(QStringLiteral("1"), QStringLiteral("VERDI"), QStringLiteral("Anna"));
        athlete(QStringLiteral("2"), QStringLiteral("NERI"), QStringLiteral("Eva"));
        athlete(QStringLiteral("3"), QStringLiteral("BRUNI"), QStringLiteral("Lia"));
        athlete(QStringLiteral("4"), QStringLiteral("GIALLI"), QStringLiteral("Ada"));
        entry(QStringLiteral("1"), QStringLiteral("000002"), 2, 3, QStringLiteral("01.08.40"));
        entry(QStringLiteral("2"), QStringLiteral("000001"), 2, 10, QStringLiteral("01.07.95"));
        entry(QStringLiteral("3"), QStringLiteral("000002"), 2, 5, QStringLiteral("99.99.99"),
              QStringLiteral("Non part."));
        entry(QStringLiteral("4"), QStringLiteral("000002"), 2, 6, QStringLiteral("99.99.99"));
        // This entry stays out of every heat 2 write and appears only in the event-wide order,
        // ranked third.
        entry(QStringLiteral("1"), QStringLiteral("000002"), 1, 4, QStringLiteral("01.09.00")); // another heat
    }
    // Arguments are event, sex, year, category, level, heat, and the word put before the heat
    // number in the header, so the default gives Batteria 2.
    void chooseHeat(const QString& heat = QStringLiteral("2"))
    {
        ctl().preset(QStringLiteral("DO100"), QStringLiteral("F"), QString(), QStringLiteral("Juniores"),
                     QStringLiteral("Finali"), heat, QStringLiteral("Batteria"));
    }
    // Rows come in ID order; each reads as its four columns joined by '|', so an unused row is
    // '|||'.
    QStringList grafica()
    {
        return rows(QStringLiteral("SELECT progressivo, cognomenome, societa, tempo FROM Grafica ORDER BY ID"));
    }
    // Column 0 reads lblProgressivo, 1 LblCognomeNome, 2 lblSocieta, and any other value lblTempo,
    // over all ten rows.
    static QStringList board(int column)
    {
        frmGrafica& g = frmGrafica::instance();
        QStringList out;
        for (int k = 0; k < 10; ++k) {
            QLabel* l = column == 0   ? g.lblProgressivo[k]
                        : column == 1 ? g.LblCognomeNome[k]
                        : column == 2 ? g.lblSocieta[k]
                                      : g.lblTempo[k];
            out.append(l->text());
        }
        return out;
    }
    // n unused rows in the form grafica() returns.
    static QStringList empties(int n) { return QStringList(n, QStringLiteral("|||")); }
    // The label shows the longest whole-character start of `full` that its width holds.
    static void expectFitted(QLabel* l, const QString& full)
    {
        // Three checks pin the cut: the shown text begins `full`, it fits the content width, and
        // if it is short, one more character overflows. For example, with 12 of 16 characters
        // shown, left(13) must not fit.
        const QString shown = l->text();
        const QFontMetricsF m(l->font());
        const qreal width = l->contentsRect().width();
        EXPECT_TRUE(full.startsWith(shown)) << shown.toStdString() << " / " << full.toStdString();
        EXPECT_LE(m.horizontalAdvance(shown), width) << shown.toStdString();
        if (shown.size() < full.size())
            EXPECT_GT(m.horizontalAdvance(full.left(shown.size() + 1)), width) << shown.toStdString();
    }
};

// NUOTO, CLUB, SOCIETA and SPORTI with their spaces make exactly 25 characters.
const QString kClub1 = QStringLiteral("NUOTO CLUB SOCIETA SPORTI");

TEST_F(Scoreboard, ControlWindowLoadsWithItsListsAndIntervalThree)
{
    EXPECT_EQ(ctl().windowTitle(), QStringLiteral("Controllo Grafica"));
    EXPECT_EQ(ctl().cboGara->count(), 69);
    // An empty item, then 1980 to this year.
    const int thisYear = QDate::currentDate().year();
    // For this year Y the list holds the years 1980 to Y plus the empty item: Y - 1980 + 2
    // entries.
    EXPECT_EQ(ctl().cboAnnoGara->count(), thisYear - 1980 + 2);
    EXPECT_EQ(ctl().cboAnnoGara->itemText(1), QStringLiteral("1980"));
    EXPECT_EQ(ctl().cboAnnoGara->itemText(ctl().cboAnnoGara->count() - 1), QString::number(thisYear));
    EXPECT_EQ(ctl().cboBatteria->count(), 24);
    // Interval 3 is preselected while no event is.
    EXPECT_EQ(ctl().cboIntervallo->currentText(), QStringLiteral("3"));
    EXPECT_EQ(ctl().cboGara->currentIndex(), -1);
    EXPECT_EQ(ctl().cmdBatteria->text(), QStringLiteral("Composizione  Batteria"));
    EXPECT_EQ(ctl().lblTipoSesso->text(), QStringLiteral("Tipo                                Sesso "));
}

TEST_F(Scoreboard, HeatArrivalOrderWritesTimesThenNotesAndSetsTheFlag)
{
    fourSwimmers();
    chooseHeat();
    // The interval chosen becomes the header's first column, 4, which later sets the board's pace.
    ctl().cboIntervallo->setCurrentText(QStringLiteral("4"));
    QTest::mouseClick(ctl().cmdVisualizzaGara, Qt::LeftButton);

    const QStringList g = grafica();
    // The write leaves 21 rows: the header, then twenty lines, here three used and seventeen
    // empty.
    ASSERT_EQ(g.size(), 21);
    // The header holds the interval, the event title, the heat word with its number, and ArrivoB
    // for an arrival order by heat.
    EXPECT_EQ(g.at(0), QStringLiteral("4|100 m Dorso Femmine Juniores  Finali|Batteria 2|ArrivoB"));
    // A line holds the rank, the lane padded before surname and initial, the club cut to 25
    // characters, and the time with its leading zero blanked: 01.07.95 becomes ' 1.07.95'.
    EXPECT_EQ(g.at(1), QStringLiteral("1| 10  NERI E.|") + kClub1 + QStringLiteral("| 1.07.95"));
    EXPECT_EQ(g.at(2), QStringLiteral("2|   3  VERDI A.|AQUA| 1.08.40"));
    // 99.99.99 with a note ranks '-' and shows the note in place of a time; 99.99.99 with no note
    // gets no line.
    EXPECT_EQ(g.at(3), QStringLiteral("-|   5  BRUNI L.|AQUA|Non part."));
    EXPECT_EQ(g.mid(4), empties(17));
    EXPECT_TRUE(flagChiusuraGrafica);

    frmGrafica::mostra();
    frmGrafica& b = frmGrafica::instance();
    EXPECT_EQ(b.lblCorsia->text(), QStringLiteral("Arrivo       Corsia"));
    // The rank column mirrors the written ranks, and the fourth, unused row is blank.
    EXPECT_EQ(board(0).mid(0, 4), (QStringList{"1", "2", "-", ""}));
    EXPECT_EQ(board(1).at(0), QStringLiteral(" 10  NERI E."));
    // The club label starts from the first 16 characters of the written club and drops more if its
    // width needs.
    expectFitted(b.lblSocieta[0], QStringLiteral("NUOTO CLUB SOCIE"));
    // In integer division 15300/15 is 1020 and 11000/15 is 733: the time sits further right on a
    // line with a club than on one without.
    EXPECT_EQ(b.lblTempo[0]->x(), 15300 / 15);
    EXPECT_EQ(b.lblTempo[4]->x(), 11000 / 15);
    // Header 4 gives 2000 ms. Across these tests the pace is 500 ms per unit (3 gives 1500, 1
    // gives 500), and an empty header gives 3000.
    EXPECT_EQ(b.Timer1->interval(), 2000);
    EXPECT_TRUE(b.Timer1->isActive());
}

TEST_F(Scoreboard, CompositionWritesTheHeatByLaneWithoutTimes)
{
    fourSwimmers();
    chooseHeat();
    // The composition writes the same heat by lane, with no times and no ranks.
    QTest::mouseClick(ctl().cmdBatteria, Qt::LeftButton);

    const QStringList g = grafica();
    // The header ends in Corsia, and its first column is the default interval 3.
    EXPECT_EQ(g.at(0), QStringLiteral("3|100 m Dorso Femmine Juniores  Finali|Batteria 2|Corsia"));
    // Lines sort by lane (3, 5, 6, 10) with the lane as first column; both 99.99.99 entries appear
    // here.
    EXPECT_EQ(g.mid(1, 4), (QStringList{"3|   3  VERDI A.|AQUA|", "5|   5  BRUNI L.|AQUA|", "6|   6  GIALLI A.|AQUA|",
                                        "10| 10  NERI E.|" + kClub1 + "|"}));
    EXPECT_EQ(g.mid(5), empties(16));

    // The next write is an arrival order again.
    QTest::mouseClick(ctl().cmdVisualizzaGara, Qt::LeftButton);
    // A composition leaves no mode behind: the next arrival write is again by heat.
    EXPECT_TRUE(grafica().at(0).endsWith(QStringLiteral("ArrivoB")));
    QTest::mouseClick(ctl().cmdBatteria, Qt::LeftButton);

    frmGrafica::mostra();
    // 13 spaces stand where 'Arrivo' and its 7 spaces stood: 6 + 7 = 13.
    EXPECT_EQ(frmGrafica::instance().lblCorsia->text(), QString(13, u' ') + QStringLiteral("Corsia"));
    EXPECT_EQ(board(0), QStringList(10, QString()));
    EXPECT_EQ(board(1).at(0), QStringLiteral("   3  VERDI A."));
}

TEST_F(Scoreboard, ASwimmerWhoseAthleteAndClubCodesAreHeldTwiceIsShownOnce)
{
    // The athlete's and the club's codes are each stored twice, so a line repeated once per
    // matching row would show here.
    CodesHeldTwice::addCodesHeldTwice(deOrvex::Manifestazione());
    entry(CodesHeldTwice::kAthlete, CodesHeldTwice::kClub, 2, 4, QStringLiteral("01.08.40"));
    chooseHeat();
    // The line-up by lane and the heat's arrival order.
    for (QPushButton* button : {ctl().cmdBatteria, ctl().cmdVisualizzaGara}) {
        QTest::mouseClick(button, Qt::LeftButton);
        const QStringList g = grafica();
        EXPECT_EQ(g.filter(QStringLiteral("ROSSI M.")).size(), 1) << g.join(u'\n').toStdString();
        EXPECT_EQ(g.mid(2), empties(19)) << button->objectName().toStdString();
    }
}

TEST_F(Scoreboard, EventArrivalOrderEmptiesTheHeatAndUsesIntervalThree)
{
    fourSwimmers();
    chooseHeat();
    // This interval is ignored: an event-wide order writes 3 into the header.
    ctl().cboIntervallo->setCurrentText(QStringLiteral("1"));
    QTest::mouseClick(ctl().cmdOrdineArrivoComp, Qt::LeftButton);

    // The heat choice is emptied, so the header's heat column is empty too.
    EXPECT_EQ(ctl().cboBatteria->currentText(), QString());
    const QStringList g = grafica();
    EXPECT_EQ(g.at(0), QStringLiteral("3|100 m Dorso Femmine Juniores  Finali||ArrivoC"));
    // The heat 1 swim, 1.09.00 in lane 4, ranks third after 1.07.95 and 1.08.40 from heat 2.
    EXPECT_EQ(g.at(3), QStringLiteral("3|   4  VERDI A.|AQUA| 1.09.00"));
    EXPECT_EQ(g.at(4), QStringLiteral("-|   5  BRUNI L.|AQUA|Non part."));

    frmGrafica::mostra();
    frmGrafica& b = frmGrafica::instance();
    EXPECT_EQ(b.lblCorsia->text(), QStringLiteral("Arrivo"));
    // For an event order the board drops the first four characters, the lane: ' 10  NERI E.' loses
    // ' 10 ', and '   3  VERDI A.' loses '   3'.
    EXPECT_EQ(board(1).at(0), QStringLiteral(" NERI E."));
    EXPECT_EQ(board(1).at(1), QStringLiteral("  VERDI A."));
    // Header 3 gives 3 × 500 = 1500 ms.
    EXPECT_EQ(b.Timer1->interval(), 1500);
}

// One event's results whose categories differ in letter case alone are one event, as for the
// programme and the result lists; an accented capital makes another event.
TEST_F(Scoreboard, EventArrivalOrderTakesEveryResultOfTheEventWhateverTheLetterCase)
{
    // Three spellings differ only in case; the fourth has an accented last letter.
    const char* const categories[] = {"Ragazzi", "RAGAZZI", "ragazzi", "RAGAZZÌ"};
    const char* const surnames[] = {"VERDI", "NERI", "BRUNI", "GIALLI"};
    for (int i = 0; i < 4; ++i) {
        const QString code = QString::number(i + 1);
        athlete(code, QString::fromUtf8(surnames[i]), QStringLiteral("Anna"));
        ASSERT_EQ(
            deOrvex::Manifestazione().execute(
                QStringLiteral("INSERT INTO Iscrizioni (CodAtl, CodSoc, Gara, SessoGara, CategoriaGara, AnnoGara, "
                               "LivelloGara, Batteria, Corsia, TempoConseguito) "
                               "VALUES (?, '000002', 'SL50', 'M', ?, '', '', 1, ?, ?)"),
                {code, QString::fromUtf8(categories[i]), i + 1, QStringLiteral("00.3%1.00").arg(i)}),
            1);
    }
    // Upper-case RAGAZZI picks the event, with no level and no heat.
    ctl().preset(QStringLiteral("SL50"), QStringLiteral("M"), QString(), QStringLiteral("RAGAZZI"), QString(),
                 QString(), QStringLiteral("Serie"));
    QTest::mouseClick(ctl().cmdOrdineArrivoComp, Qt::LeftButton);
    const QStringList g = grafica();
    // The three case variants rank 1 to 3, the accented one is absent, and '00.30.00' shows as '
    // 30.00' with its zero minutes blanked.
    EXPECT_EQ(g.mid(1, 4), (QStringList{QStringLiteral("1|   1  VERDI A.|AQUA|   30.00"),
                                        QStringLiteral("2|   2  NERI A.|AQUA|   31.00"),
                                        QStringLiteral("3|   3  BRUNI A.|AQUA|   32.00"), QStringLiteral("|||")}));
}

TEST_F(Scoreboard, RelayLinesCarryTheClubAndTheTitleLosesItsFirstWord)
{
    // A relay entry whose athlete code has no Atleti row in this test.
    entry(QStringLiteral("1"), QStringLiteral("000002"), 1, 4, QStringLiteral("02.10.00"), QString(),
          QStringLiteral("SL4X50"));
    ctl().preset(QStringLiteral("SL4X50"), QStringLiteral("F"), QString(), QStringLiteral("Juniores"),
                 QStringLiteral("Finali"), QStringLiteral("1"), QStringLiteral("Serie"));
    QTest::mouseClick(ctl().cmdVisualizzaGara, Qt::LeftButton);
    const QStringList g = grafica();
    EXPECT_EQ(g.at(0), QStringLiteral("3| 4 x 50 m Stile libero Femmine Juniores  Finali|Serie 1|ArrivoB"));
    // The relay line carries the club in the name column and leaves the club column empty.
    EXPECT_EQ(g.at(1), QStringLiteral("1|   4  AQUA|| 2.10.00"));

    frmGrafica::mostra();
    // With no club shown, the time sits at 733, as on an empty line.
    EXPECT_EQ(frmGrafica::instance().lblTempo[0]->x(), 11000 / 15);
    EXPECT_EQ(board(2).at(0), QString());
}

TEST_F(Scoreboard, MissingAthleteOrResultIsHandledSoundly)
{
    athlete(QStringLiteral("2"), QStringLiteral("NERI"), QStringLiteral("Eva"));
    entry(QStringLiteral("9"), QStringLiteral("000009"), 2, 1, QStringLiteral("01.00.00")); // no athlete, no club
    entry(QStringLiteral("2"), QStringLiteral("000002"), 2, 2, QVariant(), QStringLiteral("Squal. V"));
    entry(QStringLiteral("2"), QStringLiteral("000002"), 2, 3, QString()); // no result, no note
    chooseHeat();
    QTest::mouseClick(ctl().cmdVisualizzaGara, Qt::LeftButton);
    const QStringList g = grafica();
    // An entry with no athlete and no club still ranks, with both text columns empty.
    EXPECT_EQ(g.at(1), QStringLiteral("1|   1  || 1.00.00"));
    // A null time with a note ranks '-' and shows the note.
    EXPECT_EQ(g.at(2), QStringLiteral("-|   2  NERI E.|AQUA|Squal. V"));
    // An empty time with no note writes no line, so row 3 stays unused.
    EXPECT_EQ(g.at(3), QStringLiteral("|||"));
}

TEST_F(Scoreboard, ARowWithAStatusIsShownWithItsNoteAfterTheTimesWhateverTimeItKeeps)
{
    athlete(QStringLiteral("1"), QStringLiteral("VERDI"), QStringLiteral("Anna"));
    athlete(QStringLiteral("2"), QStringLiteral("NERI"), QStringLiteral("Eva"));
    entry(QStringLiteral("1"), QStringLiteral("000002"), 2, 3, QStringLiteral("01.08.40"));
    // 01.05.00 beats 01.08.40, yet the note places this line after every timed line, ranked '-'.
    entry(QStringLiteral("2"), QStringLiteral("000002"), 2, 4, QStringLiteral("01.05.00"), QStringLiteral("Squal. V"));
    chooseHeat();
    QTest::mouseClick(ctl().cmdVisualizzaGara, Qt::LeftButton);
    const QStringList g = grafica();
    EXPECT_EQ(g.at(1), QStringLiteral("1|   3  VERDI A.|AQUA| 1.08.40"));
    EXPECT_EQ(g.at(2), QStringLiteral("-|   4  NERI E.|AQUA|Squal. V"));
}

TEST_F(Scoreboard, CancellaEmptiesEveryRowAndKeepsTheFlag)
{
    fourSwimmers();
    chooseHeat();
    QTest::mouseClick(ctl().cmdVisualizzaGara, Qt::LeftButton);
    // Cleared after the write so the check below sees only what Cancella does.
    flagChiusuraGrafica = 0;
    QTest::mouseClick(ctl().cmdCancella, Qt::LeftButton);
    // All 21 rows are emptied, header included.
    EXPECT_EQ(grafica(), empties(21));
    EXPECT_FALSE(flagChiusuraGrafica);
}

TEST_F(Scoreboard, AShortTableGetsTheRowsItLacks)
{
    // Only rows up to ID 5 are left, so the write has to add the rest to reach 21.
    deOrvex::Manifestazione().execute(QStringLiteral("DELETE FROM Grafica WHERE ID > 5"));
    fourSwimmers();
    chooseHeat();
    QTest::mouseClick(ctl().cmdVisualizzaGara, Qt::LeftButton);
    const QStringList g = grafica();
    ASSERT_EQ(g.size(), 21);
    EXPECT_EQ(g.at(3), QStringLiteral("-|   5  BRUNI L.|AQUA|Non part."));
}

TEST_F(Scoreboard, ThirteenLinesAlternatePagesAndTiesHideThePosition)
{
    for (int i = 1; i <= 13; ++i) {
        const QString code = QString::number(i);
        athlete(code, QStringLiteral("A%1").arg(i, 2, 10, QChar(u'0')), QStringLiteral("Zoe"));
        // Lines 10 and 11 share a time.
        const int cs = i <= 10 ? i : i - 1;
        entry(code, QStringLiteral("000002"), 2, i <= 10 ? i : 1, QStringLiteral("01.%1.00").arg(10 + cs));
    }
    chooseHeat();
    QTest::mouseClick(ctl().cmdVisualizzaGara, Qt::LeftButton);

    frmGrafica::mostra();
    frmGrafica& b = frmGrafica::instance();
    EXPECT_EQ(board(0).at(9), QStringLiteral("10"));
    // paginaGrafica names the page the next tick shows.
    EXPECT_EQ(b.paginaGrafica(), 2);
    b.Timer1_Timer();
    EXPECT_EQ(board(0).mid(0, 4), (QStringList{"", "12", "13", ""}));
    EXPECT_EQ(board(1).at(1), QStringLiteral("   1  A12 Z."));
    EXPECT_EQ(board(1).at(3), QString());
    EXPECT_EQ(b.paginaGrafica(), 1);
    b.Timer1_Timer();
    // A further tick wraps back to the first page.
    EXPECT_EQ(board(0).at(0), QStringLiteral("1"));
    EXPECT_EQ(board(1).at(0), QStringLiteral("   1  A01 Z."));
}

TEST_F(Scoreboard, LongNamesAndClubsAreShortenedAtAWholeLetter)
{
    // An 18-character club, longer than the 16 characters the board takes.
    addClub(QStringLiteral("000003"), QStringLiteral("CANOTTIERI FIRENZE"));
    athlete(QStringLiteral("1"), QStringLiteral("LOMBARDI SANTORO"), QStringLiteral("Maria"));
    // Sixteen W's are wide enough that the label cannot hold all 16.
    athlete(QStringLiteral("2"), QStringLiteral("WWWWWWWWWWWWWWWW"), QStringLiteral("Mia"));
    entry(QStringLiteral("1"), QStringLiteral("000003"), 2, 4, QStringLiteral("01.08.40"));
    entry(QStringLiteral("2"), QStringLiteral("000003"), 2, 5, QStringLiteral("01.09.40"));
    chooseHeat();
    QTest::mouseClick(ctl().cmdVisualizzaGara, Qt::LeftButton);
    frmGrafica::mostra();
    frmGrafica& b = frmGrafica::instance();
    const QStringList g = grafica();
    for (int k = 0; k < 2; ++k) {
        const QStringList line = g.at(k + 1).split(u'|');
        expectFitted(b.LblCognomeNome[k], line.at(1).left(16));
        expectFitted(b.lblSocieta[k], line.at(2).left(16));
    }
    // The long name does not fit whole: it is shortened, never cut through a letter.
    EXPECT_LT(board(1).at(1).size(), g.at(2).split(u'|').at(1).left(16).size());
}

TEST_F(Scoreboard, EmptyHeaderRefreshesEveryThreeSeconds)
{
    frmGrafica::mostra();
    // With no write the header is empty, which gives the slowest pace, 3000 ms.
    EXPECT_EQ(frmGrafica::instance().Timer1->interval(), 3000);
    EXPECT_EQ(frmGrafica::instance().lblTitolo->text(), QString());
}

TEST_F(Scoreboard, BoardFromTheMainMenuStaysAndSavesAJpegAtEachActivation)
{
    fourSwimmers();
    chooseHeat();
    QTest::mouseClick(ctl().cmdVisualizzaGara, Qt::LeftButton);
    ASSERT_TRUE(flagChiusuraGrafica);

    // Opening from the main menu activates the board, which saves its picture.
    frmMain::instance().trigger(QStringLiteral("mnuGrafica"));
    frmGrafica& b = frmGrafica::instance();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&b));
    QTest::qWait(50);
    // The main menu clears the flag, so the board stays open after saving.
    EXPECT_FALSE(flagChiusuraGrafica);
    EXPECT_TRUE(b.isVisible());
    ASSERT_TRUE(QFile::exists(frmGrafica::filePicture()));
    QImageReader r(frmGrafica::filePicture());
    EXPECT_EQ(r.format(), QByteArray("jpeg"));
    EXPECT_FALSE(r.read().isNull());

    QFile::remove(frmGrafica::filePicture());
    // Each activation saves again, not only the first.
    b.Form_Activate();
    EXPECT_TRUE(QFile::exists(frmGrafica::filePicture()));

    // Escape hides the board and stops its timer.
    QTest::keyClick(&b, Qt::Key_Escape);
    EXPECT_FALSE(b.isVisible());
    EXPECT_FALSE(b.Timer1->isActive());
}

TEST_F(Scoreboard, BoardFromTheControlMenuAfterAWriteSavesAndCloses)
{
    fourSwimmers();
    chooseHeat();
    QTest::mouseClick(ctl().cmdVisualizzaGara, Qt::LeftButton);
    // The control window's item opens the board; with the flag still set, the board saves and then
    // closes.
    ctl().mnuGrafica2->trigger();
    frmGrafica& b = frmGrafica::instance();
    // QTRY_VERIFY keeps processing events until the board hides or the timeout passes.
    QTRY_VERIFY(!b.isVisible());
    EXPECT_TRUE(QFile::exists(frmGrafica::filePicture()));
    EXPECT_TRUE(flagChiusuraGrafica);
}

TEST_F(Scoreboard, PresetAddsValuesMissingFromTheListsAndChoosesThem)
{
    // Values missing from the lists are added and selected; heat 30 lies past the 24 heats listed.
    ctl().preset(QStringLiteral("DO100"), QStringLiteral("F"), QStringLiteral("2015"), QStringLiteral("Amatori 20"),
                 QString(), QStringLiteral("30"), QStringLiteral("Serie"));
    EXPECT_EQ(ctl().cboAnnoGara->currentText(), QStringLiteral("2015"));
    EXPECT_EQ(ctl().cboCategoriaGara->currentText(), QStringLiteral("Amatori 20"));
    EXPECT_EQ(ctl().cboBatteria->currentText(), QStringLiteral("30"));
    // An empty level leaves no item selected.
    EXPECT_EQ(ctl().cboLivelloGara->currentIndex(), -1);
}

TEST_F(Scoreboard, BothMenuItemsAreWired)
{
    EXPECT_TRUE(frmMain::instance().isWired(QStringLiteral("mnuControlloGrafica")));
    EXPECT_TRUE(frmMain::instance().isWired(QStringLiteral("mnuGrafica")));
}

} // namespace

#include "results/frmRisultatiPerCodice.h"
#include <QAction>

namespace {

TEST_F(Scoreboard, ResultsWindowMenusOpenTheScoreboardWindowsLeavingTheFlag)
{
    // Closed first so that the menu item has to load the window again.
    frmMain::instance().closeChild(&ctl());
    frmRisultatiPerCodice::mostra();
    // -1 is neither cleared nor freshly set, so the final check shows that neither item wrote 0.
    flagChiusuraGrafica = -1;
    frmRisultatiPerCodice::instance().mnuControlloGrafica1->trigger();
    EXPECT_TRUE(ctl().isLoaded());
    frmRisultatiPerCodice::instance().mnuGrafica1->trigger();
    QTRY_VERIFY(!frmGrafica::instance().isVisible());
    EXPECT_TRUE(QFile::exists(frmGrafica::filePicture()));
    EXPECT_TRUE(flagChiusuraGrafica);
    frmMain::instance().closeChild(&frmRisultatiPerCodice::instance());
}

} // namespace

namespace {

// A tick of the board's timer as the timer gives it (through its connection, an action of its
// own), then the events it left: a box it tells comes after it. Between two ticks the loop waits
// for the operator, which ends whatever action was under way.
void tick(frmGrafica& b)
{
    // The direct connection runs the board's slot before invokeMethod returns; ASSERT_TRUE
    // confirms the signal was invoked.
    ASSERT_TRUE(QMetaObject::invokeMethod(b.Timer1, "timeout", Qt::DirectConnection));
    // Delivers events the slot posted, such as a box shown after it.
    QCoreApplication::sendPostedEvents();
    ReadCheck::newAction();
}

int lockBoxes(const ScriptedDialogs& d)
{
    // Counts boxes whose text says the meet's file is in use by another program.
    return int(d.messageTexts().filter(QStringLiteral(" in uso da un altro programma")).size());
}

} // namespace

// Ticks while another program holds the meet keep the board the operator was shown, its page and
// its pace, and tell the lock in the one notice that takes no input, once, not once per tick, and
// in no box; after the lock the next tick shows the meet as it is now, the notice goes once the
// file stays free a moment, and a lock after that is told again.
TEST_F(Scoreboard, TicksThatCannotReadKeepTheBoardItsPageAndItsPaceAndTellTheLockOnce)
{
    for (int i = 1; i <= 13; ++i) {
        const QString code = QString::number(i);
        athlete(code, QStringLiteral("A%1").arg(i, 2, 10, QChar(u'0')), QStringLiteral("Zoe"));
        entry(code, QStringLiteral("000002"), 2, i <= 10 ? i : 1, QStringLiteral("01.%1.00").arg(10 + i));
    }
    chooseHeat();
    QTest::mouseClick(ctl().cmdVisualizzaGara, Qt::LeftButton);
    frmGrafica::mostra();
    frmGrafica& b = frmGrafica::instance();
    b.Timer1->stop(); // the test gives the ticks
    const QStringList names = board(1);
    const QString title = b.lblTitolo->text();
    ASSERT_FALSE(names.at(0).isEmpty());
    // The first page is up and page 2 is next, so a tick that reads changes this value.
    ASSERT_EQ(b.paginaGrafica(), 2);
    const int pace = b.Timer1->interval();
    // Changed meanwhile, not yet shown: the header asks for a tick every two seconds.
    Connection& meet = deOrvex::Manifestazione();
    // Header interval 4 and a new title; a tick that reads would show both and switch to 2000 ms.
    ASSERT_EQ(meet.execute(QStringLiteral("UPDATE Grafica SET progressivo = '4', cognomenome = 'NUOVO TITOLO' "
                                          "WHERE ID = (SELECT MIN(ID) FROM Grafica)")),
              1);
    // The pace before must differ from 2000, or a kept pace would prove nothing.
    ASSERT_NE(pace, 2000);
    // The notice goes once the file stays free for 50; reset to 0 at the end.
    LockNotice::setFreeFor(50);
    {
        HeldMeet held(meet.dataSource());
        ASSERT_TRUE(held.isHeld());
        // Clears the recorded boxes so the final check counts only boxes raised from here on.
        dlg.clear();
        for (int t = 0; t < 3; ++t)
            tick(b);
        // Three failed ticks leave names, title, page and pace as they were.
        EXPECT_EQ(board(1), names);
        EXPECT_EQ(b.lblTitolo->text(), title);
        EXPECT_EQ(b.paginaGrafica(), 2);
        EXPECT_EQ(b.Timer1->interval(), pace);
        EXPECT_EQ(LockNotice::timesShown(), 1);
        EXPECT_TRUE(LockNotice::text().contains(QStringLiteral(" in uso da un altro programma")));
    }
    tick(b);
    EXPECT_EQ(b.lblTitolo->text(), QStringLiteral("NUOVO TITOLO"));
    EXPECT_EQ(b.Timer1->interval(), 2000);
    EXPECT_EQ(b.paginaGrafica(), 1) << "the second page was shown";
    EXPECT_EQ(board(1).at(1), QStringLiteral("   1  A12 Z."));
    EXPECT_TRUE(QTest::qWaitFor([] { return !LockNotice::isShown(); }, 30000)) << "the notice stayed on a free file";
    {
        HeldMeet held(meet.dataSource());
        // Two ticks under a new lock tell it once more, for two notices in all.
        tick(b);
        tick(b);
        EXPECT_EQ(LockNotice::timesShown(), 2) << "a lock after a refresh that read is told again";
    }
    EXPECT_EQ(dlg.messageTexts(), QStringList()) << "a box took the operator's input";
    // Restores the notice's free span for later tests.
    LockNotice::setFreeFor(0);
}

// A board whose first refresh could not read shows nothing of the meet: its activation saves no
// picture, yet the close a write asked for still happens. A board that read once keeps its last
// board through a failed tick, and saves that.
TEST_F(Scoreboard, ABoardThatNeverReadSavesNoPictureAndStillClosesAsAsked)
{
    fourSwimmers();
    chooseHeat();
    QTest::mouseClick(ctl().cmdVisualizzaGara, Qt::LeftButton);
    ASSERT_TRUE(flagChiusuraGrafica);
    frmGrafica& b = frmGrafica::instance();
    Connection& meet = deOrvex::Manifestazione();
    {
        HeldMeet held(meet.dataSource());
        ASSERT_TRUE(held.isHeld());
        ReadCheck::newAction();
        dlg.clear();
        frmGrafica::mostra();
        // The first read fails under the lock and, as the operator's own action, raises one lock
        // box.
        EXPECT_EQ(lockBoxes(dlg), 1);
        ASSERT_TRUE(b.isVisible());
        QFile::remove(frmGrafica::filePicture());
        // The flag set by the write still asks the activation to close the board.
        b.Form_Activate();
        EXPECT_FALSE(QFile::exists(frmGrafica::filePicture())) << "an empty board was saved as the picture";
        EXPECT_FALSE(b.isVisible()) << "the close asked for was skipped";
    }
    ReadCheck::newAction();

    // Cleared so this board stays open after its activation.
    flagChiusuraGrafica = 0;
    frmGrafica::mostra();
    b.Timer1->stop(); // the test gives the ticks
    const QStringList names = board(1);
    ASSERT_FALSE(names.at(0).isEmpty());
    {
        HeldMeet held(meet.dataSource());
        // This tick fails under the lock, yet the board keeps what it last read.
        tick(b);
        QFile::remove(frmGrafica::filePicture());
        b.Form_Activate();
        EXPECT_EQ(board(1), names);
        EXPECT_TRUE(QFile::exists(frmGrafica::filePicture())) << "the board kept is the picture";
        EXPECT_TRUE(b.isVisible());
    }
}

// The board ticks every half second, its fastest pace, while another program holds the meet for
// ten seconds. Its timer waits for the lock once: its later ticks meet the lock with a short wait
// only, so the windows answer between them; it keeps its board and tells the lock once. The
// operator's press in the middle waits once of its own and gets its own box, and a tick right
// after it does not add a whole wait to his. Once the file is free a tick shows the meet again.
TEST_F(Scoreboard, WhileAnotherProgramHoldsTheMeetTheBoardWaitsOnceAndThePressGetsItsOwnAnswer)
{
    constexpr int kBusy = 2000; // the program's own wait for a lock
    // The shorter wait, a fraction of kBusy, that bounds a later tick's wait.
    constexpr int kShort = kBusy / Connection::kShortWaitPart;
    constexpr qint64 kLock = 10000;
    fourSwimmers();
    chooseHeat();
    QTest::mouseClick(ctl().cmdVisualizzaGara, Qt::LeftButton);
    flagChiusuraGrafica = 0; // the board stays open
    Connection& meet = deOrvex::Manifestazione();
    // Header interval 1 gives the fastest pace, 500 ms.
    ASSERT_EQ(
        meet.execute(QStringLiteral("UPDATE Grafica SET progressivo = '1' WHERE ID = (SELECT MIN(ID) FROM Grafica)")),
        1);
    frmGrafica::mostra();
    frmGrafica& b = frmGrafica::instance();
    ASSERT_EQ(b.Timer1->interval(), 500);
    ASSERT_TRUE(b.Timer1->isActive());
    const QStringList names = board(1);
    const QString title = b.lblTitolo->text();
    ASSERT_FALSE(names.at(0).isEmpty());
    const QString path = meet.dataSource();
    HeldMeet held(path);
    ASSERT_TRUE(held.isHeld());
    // Sets the connection's own wait for a lock to kBusy.
    meet.setBusyTimeout(kBusy);
    dlg.clear();
    ReadCheck::newAction();

    int ticks = 0;
    qint64 pressWaited = -1;
    QStringList pressBoxes;
    // busyWaited only accumulates, so differences from this value give the waits during the spell.
    const qint64 waitedBefore = meet.busyWaited();
    QObject counting;
    // Counts only ticks while the file is held; the context object disconnects the lambda when it
    // goes out of scope.
    QObject::connect(b.Timer1, &QTimer::timeout, &counting, [&] {
        if (held.isHeld())
            ++ticks;
    });
    QElapsedTimer clock;
    QEventLoop loop;
    // A second timer plays the operator every 500 ms: one press at mid-lock, then the release at
    // kLock.
    QTimer operatore;
    operatore.setInterval(500);
    QObject::connect(&operatore, &QTimer::timeout, [&] {
        if (clock.elapsed() >= kLock) {
            held.release();
            loop.quit();
        } else if (pressWaited < 0 && clock.elapsed() >= kLock / 2) {
            // Snapshots of boxes and waited time before the press separate its wait and its boxes
            // from the board's.
            const qsizetype shown = dlg.messageTexts().size();
            const qint64 before = meet.busyWaited();
            QTest::mouseClick(ctl().cmdVisualizzaGara, Qt::LeftButton);
            pressWaited = meet.busyWaited() - before;
            pressBoxes = dlg.messageTexts().mid(shown);
            // The board's tick comes right after it.
            QMetaObject::invokeMethod(b.Timer1, "timeout", Qt::DirectConnection);
        }
    });
    const qint64 spanFrom = monotonicMs();
    clock.start();
    operatore.start();
    // Both timers fire inside this loop until the operator timer quits it.
    loop.exec();
    // The spell's share on the program's own clock: a busy machine lengthens the run, not the rule.
    const qint64 span = monotonicMs() - spanFrom;
    // The board's share is the spell's whole wait minus the press's.
    const qint64 boardWaited = meet.busyWaited() - waitedBefore - pressWaited;
    QCoreApplication::sendPostedEvents();

    EXPECT_GE(ticks, 8) << "the board ticked too seldom to show the lock";
    EXPECT_GE(boardWaited, kBusy) << "the board did not wait whole once";
    // The bound is span / kSpellShare plus one short wait.
    EXPECT_LE(boardWaited, span / ReadCheck::kSpellShare + kShort) << "the board waited past its share of the lock";
    // The press waits exactly one whole kBusy.
    EXPECT_EQ(pressWaited, kBusy);
    // The press's only box is the refusal text HeldMeet gives for this path.
    EXPECT_EQ(pressBoxes, QStringList{HeldMeet::readRefused(path)}) << "the press gave no box of its own";
    // That box is the only lock box; the ticks raised none.
    EXPECT_EQ(lockBoxes(dlg), 1) << dlg.messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(LockNotice::timesShown(), 1);
    EXPECT_EQ(board(1), names);
    EXPECT_EQ(b.lblTitolo->text(), title);
    EXPECT_EQ(b.Timer1->interval(), 500);

    // A title change after the lock shows whether a later tick reads again.
    ASSERT_EQ(meet.execute(QStringLiteral("UPDATE Grafica SET cognomenome = 'NUOVO TITOLO' WHERE ID = "
                                          "(SELECT MIN(ID) FROM Grafica)")),
              1);
    QElapsedTimer after;
    after.start();
    // Polls in 20 ms steps for up to 10 × kBusy = 20000 ms.
    while (b.lblTitolo->text() != u"NUOVO TITOLO" && after.elapsed() < 10 * kBusy)
        QTest::qWait(20);
    EXPECT_EQ(b.lblTitolo->text(), QStringLiteral("NUOVO TITOLO")) << "no tick read the meet after the lock";
    EXPECT_EQ(lockBoxes(dlg), 1);
    // The notice must go within kFreeFor plus 60000.
    EXPECT_TRUE(QTest::qWaitFor([] { return !LockNotice::isShown(); }, LockNotice::kFreeFor + 60000))
        << "the notice stayed on a free file";
    ReadCheck::newAction();
}
