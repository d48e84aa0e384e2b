/*
 * Prints programme rows with StartLists::stampaGare and checks the resulting Document line by
 * line. It covers heat and series lists with their lane lines, finals, relays with their legs,
 * entry lists ordered by time, and event headings. HeatListTest::print opens a recordset on one
 * Programma row and prints it into the member document, so repeated calls append to the same
 * document. seeded builds the column map of an entry with its heat, lane and entry time. Several
 * tests read Iscrizioni back afterwards to check what the print stored there.
 */
#include "StartListFixture.h"

#include "platform/Database.h"
#include "shell/Globals.h"
#include "shell/Routines.h"
#include "shell/deOrvex.h"
#include "startlists/StartLists.h"
#include "support/CodesHeldTwice.h"
#include "support/ColumnTypes.h"

namespace {

// An event key whose year and level are empty; tests that need a level write it after the last
// bar, as in "DO50|F|Ragazzi||Finali".
const QString kDorso = QStringLiteral("DO50|F|Ragazzi||");

QString lane(int n, const QString& rest = QStringLiteral("---"))
{
    return (n == 1 ? QStringLiteral("corsia ") : QString(7, u' ')) + QStringLiteral(" %1  ").arg(n) + rest;
}

// Batteria 0 and Corsia 0 are how these tests mark an entry as not seeded; a null tempo stores no
// entry time.
QVariantMap seeded(const QString& atl, const QString& soc, int heat, int corsia, const QVariant& tempo)
{
    return {{"CodAtl", atl}, {"CodSoc", soc}, {"Batteria", heat}, {"Corsia", corsia}, {"TempoIscrizione", tempo}};
}

} // namespace

class HeatListTest : public StartListTest
{
protected:
    // Prints the programme row with this running number alone, as a single-event print does.
    Document& print(int progressivo, const StartListOptions& o = {})
    {
        Recordset rs(QString(), &deOrvex::Manifestazione());
        // EXPECT is used here rather than ASSERT, so a failed open or print still returns doc and
        // the test's own checks show what was printed.
        EXPECT_TRUE(rs.open(QStringLiteral("SELECT * FROM Programma WHERE ProgressivoGara = ?"), {progressivo}));
        QString error;
        // false prints the current row alone; the whole-programme test passes true and then checks
        // that the recordset has reached eof.
        EXPECT_TRUE(StartLists::stampaGare(doc, deOrvex::Manifestazione(), rs, false, o, &error))
            << error.toStdString();
        // doc is a member, so a second print call appends to the same document.
        return doc;
    }
    Document doc;
};

TEST_F(HeatListTest, SeriesListShowsEveryLaneAndStoresTheMissingTime)
{
    // A single heat, so the series list holds one caption.
    addProgramme(10, kDorso, QStringLiteral("S "), {{"NumeroBatterie", 1}});
    addEntry(kDorso, seeded(QStringLiteral("1000001"), QStringLiteral("000001"), 1, 4, QStringLiteral("00.38.20")));
    // This entry has no entry time: it prints as ---, and the print stores 99.99.99 in its place.
    const qint64 neri = addEntry(kDorso, seeded(QStringLiteral("1000002"), QStringLiteral("000002"), 1, 5, QVariant()));
    print(10);

    const QString title = titoloGara(QStringLiteral("DO50"), QStringLiteral("F"), QStringLiteral("Ragazzi"), QString());
    // Without the start-time option, the title is indented by 5 plus 12 spaces.
    EXPECT_EQ(doc.lines().first(), QStringLiteral("     ") + QString(12, u' ') + title);
    // All eight lanes print, and empty ones show ---. 00.38.20 shortens to 38.20, and the missing
    // time fills the same five columns with --- and two spaces.
    EXPECT_EQ(linesFrom(doc, QStringLiteral("        1° serie")),
              (QStringList{
                  "        1° serie",
                  "",
                  "corsia  1  ---",
                  "        2  ---",
                  "        3  ---",
                  "        4  VERDI Anna                  2011  DELFINI NUOTO                 38.20",
                  "        5  NERI Sara                   2011  PISCINA COMUNALE              ---  ",
                  "        6  ---",
                  "        7  ---",
                  "        8  ---",
                  "",
                  "",
                  "",
                  "",
              }));
    EXPECT_EQ(value(QStringLiteral("SELECT TempoIscrizione FROM Iscrizioni WHERE ID = ?"), {neri}).toString(),
              "99.99.99");
    // The caption is underlined; the lane lines are 9 points with a 7-point year.
    const auto& ps = doc.paragraphs();
    const int caption = int(doc.lines().indexOf(QStringLiteral("        1° serie")));
    EXPECT_TRUE(ps[caption].runs.last().underline);
    // The caption is followed by a blank line and then lanes 1 to 4, so lane 4 is five paragraphs
    // below the caption.
    const DocumentParagraph& verdi = ps[caption + 5];
    ASSERT_EQ(verdi.runs.size(), 3);
    EXPECT_EQ(verdi.runs[0].size, 9);
    EXPECT_EQ(verdi.runs[1].text, " 2011  ");
    EXPECT_EQ(verdi.runs[1].size, 7);
    EXPECT_EQ(verdi.runs[0].font, "Courier New");
}

TEST_F(HeatListTest, HeatsRunFromTheFirstAndSeriesFromTheLast)
{
    // The same event appears twice, as B at 10 and as S at 20, so one set of entries feeds both
    // lists.
    addProgramme(10, kDorso, QStringLiteral("B "));
    addProgramme(20, kDorso, QStringLiteral("S "));
    addEntry(kDorso, seeded(QStringLiteral("1000001"), QStringLiteral("000001"), 1, 1, QStringLiteral("00.38.20")));
    addEntry(kDorso, seeded(QStringLiteral("1000002"), QStringLiteral("000002"), 2, 8, QStringLiteral("00.40.00")));
    // Not seeded: left out of a heat list.
    addEntry(kDorso, seeded(QStringLiteral("1000002"), QStringLiteral("000002"), 0, 0, QStringLiteral("00.41.00")));

    // A heat list numbers its captions upward from heat 1.
    print(10);
    QStringList captions;
    for (const QString& l : doc.lines())
        if (l.contains(u'°'))
            captions << l.trimmed();
    EXPECT_EQ(captions, (QStringList{"1° batteria", "2° batteria"}));
    // NERI's seeded entry in heat 2 prints; the heat 0 entry for the same athlete does not.
    EXPECT_EQ(doc.lines().filter(QStringLiteral("NERI")).size(), 1);

    Document series;
    doc.typeParagraph();
    Recordset rs(QString(), &deOrvex::Manifestazione());
    ASSERT_TRUE(rs.open(QStringLiteral("SELECT * FROM Programma WHERE ProgressivoGara = 20")));
    // Printed into a document of its own, so its captions are counted apart from the heat list.
    ASSERT_TRUE(StartLists::stampaGare(series, deOrvex::Manifestazione(), rs, false, {}));
    captions.clear();
    for (const QString& l : series.lines())
        if (l.contains(u'°'))
            captions << l.trimmed();
    // A series list runs from the last heat down to the first.
    EXPECT_EQ(captions, (QStringList{"2° serie", "1° serie"}));
    // The last heat's last lane is taken: nothing follows but the blank lines of the event.
    EXPECT_EQ(linesFrom(series, QStringLiteral("        2° serie")).mid(9, 1),
              QStringList{
                  QStringLiteral("        8  NERI Sara                   2011  PISCINA COMUNALE              40.00")});
}

TEST_F(HeatListTest, EntriesOffTheLanesPrintOnceAndThePrintEnds)
{
    addProgramme(10, kDorso, QStringLiteral("S "));
    addAthlete(QStringLiteral("1000003"), QStringLiteral("ROSSI"), QStringLiteral("Elena"), 2010,
               QStringLiteral("000001"));
    // Lane 11 lies beyond the eight lanes of the meet.
    addEntry(kDorso, seeded(QStringLiteral("1000001"), QStringLiteral("000001"), 1, 11, QStringLiteral("00.38.20")));
    // Two entries share lane 3; both must print, each once.
    addEntry(kDorso, seeded(QStringLiteral("1000002"), QStringLiteral("000002"), 1, 3, QStringLiteral("00.39.00")));
    addEntry(kDorso, seeded(QStringLiteral("1000003"), QStringLiteral("000001"), 1, 3, QStringLiteral("00.39.50")));
    print(10);
    const QStringList lines = doc.lines();
    EXPECT_EQ(lines.filter(QStringLiteral("VERDI")).size(), 1);
    EXPECT_EQ(lines.filter(QStringLiteral("NERI")).size(), 1);
    EXPECT_EQ(lines.filter(QStringLiteral("ROSSI")).size(), 1);
    EXPECT_EQ(lines.filter(QStringLiteral("° serie")).size(), 1);
    // The eight lanes first, then the entries that did not fit, with their own lane numbers.
    const QStringList heat = linesFrom(doc, QStringLiteral("        1° serie"));
    // heat[0] is the caption and heat[1] a blank line, so lane n sits at heat[n + 1]; lane 3 shows
    // NERI, the first of its two swimmers.
    EXPECT_TRUE(heat[4].startsWith(QStringLiteral("        3  NERI")));
    EXPECT_EQ(heat[9], QStringLiteral("        8  ---"));
    // In the heat's order: the second swimmer of lane 3, then the one of lane 11.
    EXPECT_TRUE(heat[10].startsWith(QStringLiteral("        3  ROSSI Elena")));
    // A two-digit lane number shifts the rest of the line one column to the right.
    EXPECT_TRUE(heat[11].startsWith(QStringLiteral("        11  VERDI Anna")));
    // Four blank lines close the event.
    EXPECT_EQ(heat.mid(12), (QStringList{"", "", "", ""}));
}

TEST_F(HeatListTest, FinalsAreCalledFinaleAAndFinaleB)
{
    // The key carries the level Finali.
    const QString finale = QStringLiteral("DO50|F|Ragazzi||Finali");
    addProgramme(10, finale, QStringLiteral("S "));
    addEntry(finale, seeded(QStringLiteral("1000001"), QStringLiteral("000001"), 1, 4, QStringLiteral("00.38.20")));
    addEntry(finale, seeded(QStringLiteral("1000002"), QStringLiteral("000002"), 2, 4, QStringLiteral("00.40.00")));
    print(10);
    // The title ends with the level.
    EXPECT_TRUE(doc.lines().first().endsWith(QStringLiteral(" - Finali")));
    QStringList captions;
    for (const QString& l : doc.lines())
        if (l.startsWith(QStringLiteral("        Finale")))
            captions << l.trimmed();
    // As a series list the B final comes first.
    EXPECT_EQ(captions, (QStringList{"Finale B", "Finale A"}));
}

TEST_F(HeatListTest, RelayHeatsShowLegsAndUnseededTeamsFillThePositions)
{
    const QString relay = QStringLiteral("MI4X50|F|Ragazzi||");
    addProgramme(10, relay, QStringLiteral("B "));
    addAthlete(QStringLiteral("1000003"), QStringLiteral("ROSSI"), QStringLiteral("Elena"), 2010,
               QStringLiteral("000001"));
    addAthlete(QStringLiteral("1000004"), QStringLiteral("BIANCHI"), QStringLiteral("Lia"), 2012,
               QStringLiteral("000001"));
    QVariantMap team = seeded(QStringLiteral("1000001"), QStringLiteral("000001"), 1, 2, QStringLiteral("02.10.00"));
    team.insert(QStringLiteral("CodAtl1"), QStringLiteral("1000003"));
    team.insert(QStringLiteral("CodAtl2"), QStringLiteral("1000004"));
    // 9999999 is not among the athletes, so the third leg prints blank.
    team.insert(QStringLiteral("CodAtl3"), QStringLiteral("9999999"));
    addEntry(relay, team);
    // First swimmer unknown: one line, no legs.
    addEntry(relay, seeded(QStringLiteral("8888888"), QStringLiteral("000002"), 1, 3, QVariant()));
    // Nine unseeded teams on eight lanes: a second block under the same caption.
    for (int i = 0; i < 9; ++i)
        addEntry(relay, seeded(QString(), QStringLiteral("000002"), 0, 0, QStringLiteral("02.3%1.00").arg(i)));
    print(10);

    const QStringList heat1 = linesFrom(doc, QStringLiteral("        1° batteria"));
    ASSERT_GE(heat1.size(), 12);
    EXPECT_EQ(heat1[2], QStringLiteral("corsia  1  ---"));
    EXPECT_EQ(
        heat1[3],
        QStringLiteral("        2  DELFINI NUOTO              1000001 VERDI Anna                 11      2.10.00"));
    EXPECT_EQ(heat1[4], QString(38, u' ') + QStringLiteral("1000003 ROSSI Elena                10"));
    EXPECT_EQ(heat1[5], QString(38, u' ') + QStringLiteral("1000004 BIANCHI Lia                12"));
    // The unknown leg prints neither code nor name, only one space and the 27 blanks of the name
    // column.
    EXPECT_EQ(heat1[6], QString(38, u' ') + QStringLiteral(" ") + QString(27, u' '));
    // A blank line closes each relay team that has legs.
    EXPECT_EQ(heat1[7], QString());
    // The first swimmer is unknown: the code stays, the name and year are blank, and the missing
    // time shows ---.
    EXPECT_EQ(heat1[8], QStringLiteral("        3  PISCINA COMUNALE           8888888 ") + QString(27 + 5, u' ') +
                            QStringLiteral("   ---  "));
    // An empty relay lane stands alone.
    EXPECT_EQ(heat1[9], QStringLiteral("        4  ---"));

    const QStringList lines = doc.lines();
    // Nine unseeded teams on eight lanes give two blocks captioned 0° batteria.
    EXPECT_EQ(lines.filter(QStringLiteral("0° batteria")).size(), 2);
    const QStringList heat0 = linesFrom(doc, QStringLiteral("        0° batteria"));
    // Unseeded teams print lane 0; heat0[2] to heat0[9] are the eight positions of the first
    // block.
    EXPECT_TRUE(heat0[2].startsWith(QStringLiteral("corsia  0  PISCINA COMUNALE")));
    EXPECT_TRUE(heat0[9].startsWith(QStringLiteral("        0  PISCINA COMUNALE")));
    int teams = 0;
    for (const QString& l : lines)
        teams += l.contains(QStringLiteral("  0  PISCINA")) ? 1 : 0;
    EXPECT_EQ(teams, 9);
    // The second block: the ninth team, then seven empty lanes.
    int empty = 0;
    for (const QString& l : lines)
        empty += l.endsWith(QStringLiteral("  ---")) ? 1 : 0;
    // Heat 1 has lanes 2 and 3 taken, which leaves 6 of its 8 lanes empty; the second block adds 7
    // more. Lane 3's line ends in "---  " and is not counted.
    EXPECT_EQ(empty, 6 + 7);
}

TEST_F(HeatListTest, TenLanesWidenTheLastLine)
{
    // Set after SetUp's check of 8 and before printing, so the print lays out ten lanes.
    numeroCorsie = 10;
    addProgramme(10, kDorso, QStringLiteral("S "));
    addEntry(kDorso, seeded(QStringLiteral("1000001"), QStringLiteral("000001"), 1, 10, QStringLiteral("00.38.20")));
    print(10);
    const QStringList heat = linesFrom(doc, QStringLiteral("        1° serie"));
    // Lane 9 sits at index 10, and lane 10 follows at index 11 with its wider number.
    EXPECT_EQ(heat[10], QStringLiteral("        9  ---"));
    EXPECT_TRUE(heat[11].startsWith(QStringLiteral("        10  VERDI Anna")));
}

TEST_F(HeatListTest, EventKeyIgnoresLetterCase)
{
    addProgramme(10, kDorso, QStringLiteral("S "));
    // The key is written in other letter cases yet still matches the programme's DO50|F|Ragazzi.
    addEntry(QStringLiteral("do50|f|RAGAZZI||"),
             seeded(QStringLiteral("1000001"), QStringLiteral("000001"), 1, 4, QStringLiteral("00.38.20")));
    // Another level is another event.
    addEntry(QStringLiteral("DO50|F|Ragazzi||Finali"),
             seeded(QStringLiteral("1000002"), QStringLiteral("000002"), 1, 5, QStringLiteral("00.38.20")));
    print(10);
    EXPECT_EQ(doc.lines().filter(QStringLiteral("VERDI")).size(), 1);
    // The Finali level does not match the programme row, so NERI is left out.
    EXPECT_EQ(doc.lines().filter(QStringLiteral("NERI")).size(), 0);
}

// ListTest uses the same fixture and print helper under its own test name.
class ListTest : public HeatListTest
{
};

TEST_F(ListTest, E1ListsByEntryTimeNumberingUp)
{
    addProgramme(10, kDorso, QStringLiteral("E1"));
    addEntry(kDorso, seeded(QStringLiteral("1000002"), QStringLiteral("000002"), 0, 0, QVariant()));
    addEntry(kDorso, seeded(QStringLiteral("1000001"), QStringLiteral("000001"), 0, 0, QStringLiteral("01.02.50")));
    print(10);
    const QStringList lines = doc.lines();
    EXPECT_EQ(lines[1], QString());
    // 01.02.50 prints as 1.02.50, losing its leading zero, whereas 00.38.20 in a heat list loses
    // the whole zero field.
    EXPECT_EQ(lines[2], QStringLiteral("   1.  VERDI Anna                  2011  DELFINI NUOTO               1.02.50"));
    // An entry without time reads as "99.99.99" and comes last.
    EXPECT_EQ(lines[3], QStringLiteral("   2.  NERI Sara                   2011  PISCINA COMUNALE           ") +
                            QStringLiteral("   ---  "));
    EXPECT_EQ(lines.mid(4), (QStringList{"", "", "", ""}));
    // Only NERI's empty time was stored as 99.99.99; VERDI's time stays as entered.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Iscrizioni WHERE TempoIscrizione = '99.99.99'")).toInt(), 1);
}

// A name stored with a zero-width space (before the text rule kept such characters out) shows as
// the same letters: its line keeps its columns in a list and in a heat.
TEST_F(ListTest, AnInvisibleCharacterStoredInANameDoesNotShiftItsLine)
{
    addClub(QStringLiteral("000009"), QStringLiteral("DELFINI\u200B NUOTO"));
    addAthlete(QStringLiteral("1000009"), QStringLiteral("VER\u200BDI"), QStringLiteral("An\u200Bna"), 2011,
               QStringLiteral("000009"));
    addProgramme(10, kDorso, QStringLiteral("E1"));
    addEntry(kDorso, seeded(QStringLiteral("1000009"), QStringLiteral("000009"), 0, 0, QStringLiteral("01.02.50")));
    print(10);
    // The line is identical to one for a plain VERDI Anna, so the zero-width spaces take neither a
    // character nor a column.
    EXPECT_EQ(doc.lines().value(2),
              QStringLiteral("   1.  VERDI Anna                  2011  DELFINI NUOTO               1.02.50"));

    Document heat;
    const QString dorso2 = QStringLiteral("DO100|F|Ragazzi||");
    addProgramme(20, dorso2, QStringLiteral("S "), {{"NumeroBatterie", 1}});
    addEntry(dorso2, seeded(QStringLiteral("1000009"), QStringLiteral("000009"), 1, 4, QStringLiteral("00.38.20")));
    Recordset rs(QString(), &deOrvex::Manifestazione());
    ASSERT_TRUE(rs.open(QStringLiteral("SELECT * FROM Programma WHERE ProgressivoGara = 20")));
    QString error;
    ASSERT_TRUE(StartLists::stampaGare(heat, deOrvex::Manifestazione(), rs, false, {}, &error)) << error.toStdString();
    EXPECT_TRUE(heat.lines().contains(
        QStringLiteral("        4  VERDI Anna                  2011  DELFINI NUOTO                 38.20")))
        << heat.lines().join(u'\n').toStdString();
}

TEST_F(ListTest, EqualTimesListNamesAsADictionary)
{
    addProgramme(10, kDorso, QStringLiteral("E1"));
    addAthlete(QStringLiteral("1000003"), QStringLiteral("ZANETTI"), QStringLiteral("Ada"), 2011, QStringLiteral("000001"));
    addAthlete(QStringLiteral("1000004"), QStringLiteral("de Rossi"), QStringLiteral("Eva"), 2011, QStringLiteral("000001"));
    for (const char* code : {"1000003", "1000004"})
        addEntry(kDorso, seeded(QString::fromUtf8(code), QStringLiteral("000001"), 0, 0, QStringLiteral("01.02.50")));
    print(10);
    const QStringList lines = doc.lines();
    ASSERT_GE(lines.size(), 4);
    // de Rossi comes before ZANETTI even though 'd' sorts after 'Z' by character code, so names
    // compare regardless of letter case.
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("   1.  de Rossi Eva"))) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("   2.  ZANETTI Ada"))) << lines[3].toStdString();
}

TEST_F(ListTest, AnEntryWhoseAthleteAndClubCodesAreHeldTwiceIsListedOnce)
{
    // Adds the rows whose athlete and club codes CodesHeldTwice supplies as kAthlete and kClub.
    CodesHeldTwice::addCodesHeldTwice(deOrvex::Manifestazione());
    addProgramme(10, kDorso, QStringLiteral("E1"));
    addEntry(kDorso, seeded(CodesHeldTwice::kAthlete, CodesHeldTwice::kClub, 0, 0, QStringLiteral("00.40.00")));
    addEntry(kDorso, seeded(QStringLiteral("1000001"), QStringLiteral("000001"), 0, 0, QStringLiteral("00.50.00")));
    print(10);
    const QStringList lines = doc.lines();
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[2], QStringLiteral("   1.  ROSSI Mario                 2011  NUOTO DOPPIO                  40.00"));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("   2.  VERDI Anna"))) << lines[3].toStdString();
    // The athlete appears in a single line despite the extra rows.
    EXPECT_EQ(lines.filter(QStringLiteral("ROSSI")).size(), 1);
}

TEST_F(ListTest, E2CountsDownToOne)
{
    addProgramme(10, kDorso, QStringLiteral("E2"));
    addAthlete(QStringLiteral("1000003"), QStringLiteral("ROSSI"), QStringLiteral("Elena"), 2010,
               QStringLiteral("000001"));
    addEntry(kDorso, seeded(QStringLiteral("1000001"), QStringLiteral("000001"), 0, 0, QStringLiteral("00.38.00")));
    addEntry(kDorso, seeded(QStringLiteral("1000002"), QStringLiteral("000002"), 0, 0, QStringLiteral("00.40.00")));
    // Club 000099 is not in the meet.
    addEntry(kDorso, seeded(QStringLiteral("1000003"), QStringLiteral("000099"), 0, 0, QStringLiteral("00.39.00")));
    // Athlete 7777777 is not in the meet.
    addEntry(kDorso, seeded(QStringLiteral("7777777"), QStringLiteral("000001"), 0, 0, QStringLiteral("00.41.00")));
    print(10);
    const QStringList lines = doc.lines().mid(2, 4);
    // Slowest first, numbered down so the fastest is number 1.
    EXPECT_EQ(lines[0], QStringLiteral("   4.  ") + QString(27, u' ') + QString(7, u' ') +
                            QStringLiteral("DELFINI NUOTO                 41.00"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("   3.  NERI Sara")));
    // A club that is not in the meet prints blank.
    EXPECT_EQ(lines[2], QStringLiteral("   2.  ROSSI Elena                 2010  ") + QString(27, u' ') +
                            QStringLiteral("   39.00"));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("   1.  VERDI Anna")));
}

TEST_F(ListTest, RelayListShowsTheLegsUnderTheFirst)
{
    const QString relay = QStringLiteral("SL4X50|F|Ragazzi||");
    addProgramme(10, relay, QStringLiteral("E1"));
    addAthlete(QStringLiteral("1000003"), QStringLiteral("ROSSI"), QStringLiteral("Elena"), 2010,
               QStringLiteral("000001"));
    QVariantMap team = seeded(QStringLiteral("1000001"), QStringLiteral("000001"), 0, 0, QStringLiteral("02.10.00"));
    team.insert(QStringLiteral("CodAtl1"), QStringLiteral("1000003"));
    addEntry(relay, team);
    addEntry(relay, seeded(QStringLiteral("5555555"), QStringLiteral("000002"), 0, 0, QStringLiteral("02.20.00")));
    print(10);
    const QStringList lines = doc.lines().mid(2);
    // Relay lists number with two leading spaces instead of three, and the first swimmer's year
    // prints in full as 2011.
    EXPECT_EQ(lines[0], QStringLiteral("  1.  DELFINI NUOTO              VERDI Anna                 2011") +
                            QString(14, u' ') + QStringLiteral(" 2.10.00"));
    // Legs are indented by 33, which is the 6 characters of "  1.  " plus the 27 of the club
    // column.
    EXPECT_EQ(lines[1], QString(33, u' ') + QStringLiteral("ROSSI Elena                2010"));
    // The unset third leg prints a blank name and year 0.
    EXPECT_EQ(lines[2], QString(33, u' ') + QString(27, u' ') + QStringLiteral("0"));
    // A blank line separates this team from the next.
    EXPECT_EQ(lines[4], QString());
    // First swimmer not among the athletes: one line, year 0.
    EXPECT_EQ(lines[5], QStringLiteral("  2.  PISCINA COMUNALE           ") + QString(27, u' ') + QStringLiteral("0") +
                            QString(16, u' ') + QStringLiteral(" 2.20.00"));
    EXPECT_EQ(lines.mid(6), (QStringList{"", "", "", ""}));
}

class HeadingTest : public HeatListTest
{
};

TEST_F(HeadingTest, StartTimeAndHeatCountLines)
{
    // Only this row has a start time; it also declares three heats.
    addProgramme(10, kDorso, QStringLiteral("B "), {{"OraGara", "9.30"}, {"NumeroBatterie", 3}});
    addProgramme(20, kDorso, QStringLiteral("S "), {{"NumeroBatterie", 2}});
    StartListOptions o;
    o.oraGara = true;
    o.numeroSerie = true;
    o.stampaElenco = true;
    // Both prints append to doc, so the expected lines cover both events.
    print(10, o);
    print(20, o);
    const QString title =
        StartLists::descrizioneGara(ProgrammeEvent{EventKey{"DO50", "F", "Ragazzi", "", ""}, {}, {}, {}});
    // Only the row with OraGara gets the "ore 9.30  - " prefix, and the other keeps the 5 plus 12
    // blanks. The count line is indented 17 and reads batterie or serie to match each row's type.
    EXPECT_EQ(doc.lines(), (QStringList{
                               QStringLiteral("     ore 9.30  - ") + title,
                               QString(17, u' ') + QStringLiteral("n. 3 batterie"),
                               QString(),
                               QStringLiteral("     ") + QString(12, u' ') + title,
                               QString(17, u' ') + QStringLiteral("n. 2 serie"),
                               QString(),
                               QString(),
                           }));
    // Title bold and underlined, the blanks before it plain.
    const auto& runs = doc.paragraphs()[0].runs;
    // Two runs: the plain leading blanks, then the title.
    ASSERT_EQ(runs.size(), 2);
    EXPECT_FALSE(runs[0].bold);
    EXPECT_TRUE(runs[1].bold);
    EXPECT_TRUE(runs[1].underline);
    EXPECT_EQ(runs[1].size, 10);
}

TEST_F(HeadingTest, EventWithoutListGetsThreeBlankLines)
{
    addProgramme(10, kDorso, QStringLiteral("F "));
    addEntry(kDorso, seeded(QStringLiteral("1000001"), QStringLiteral("000001"), 1, 4, QStringLiteral("00.38.20")));
    // A type-F row prints no lane lines, even for a seeded entry.
    print(10);
    // The heading's own paragraph mark and three more.
    EXPECT_EQ(doc.lines().size(), 5);
    EXPECT_EQ(doc.lines().mid(1), (QStringList{"", "", "", ""}));
}

TEST_F(HeadingTest, WholeProgrammeWalksEveryRowToTheEnd)
{
    addProgramme(20, QStringLiteral("SL100|M|Juniores||"), QStringLiteral("F "));
    // Inserted after row 20, but the ORDER BY below puts it first.
    addProgramme(10, kDorso, QStringLiteral("F "));
    Recordset rs(QString(), &deOrvex::Manifestazione());
    ASSERT_TRUE(rs.open(QStringLiteral("SELECT * FROM Programma ORDER BY ProgressivoGara")));
    // The meet name comes from the header opened in SetUp.
    StartLists::typeMeetHeading(doc, nomeManifestazione.toText());
    ASSERT_TRUE(StartLists::stampaGare(doc, deOrvex::Manifestazione(), rs, true, {}));
    EXPECT_TRUE(rs.eof());
    const QStringList lines = doc.lines();
    EXPECT_EQ(lines[0], QStringLiteral("     Trofeo Città di Prova"));
    EXPECT_TRUE(doc.paragraphs()[0].runs.last().bold);
    EXPECT_EQ(lines.mid(1, 2), (QStringList{"", ""}));
    // Event 10's title comes before event 20's, following the recordset order.
    EXPECT_TRUE(lines[3].contains(QStringLiteral("Dorso")));
    EXPECT_TRUE(lines[7].contains(QStringLiteral("Juniores")));
}

TEST_F(HeatListTest, EntryTimeStoredAsANumberIsListedAsNoTimeAndNamed)
{
    addProgramme(10, kDorso, QStringLiteral("S "), {{"NumeroBatterie", 1}});
    addEntry(kDorso, seeded(QStringLiteral("1000001"), QStringLiteral("000001"), 1, 4, QStringLiteral("00.38.20")));
    const qint64 neri =
        addEntry(kDorso, seeded(QStringLiteral("1000002"), QStringLiteral("000002"), 1, 5, QStringLiteral("00.40.00")));
    // Another tool's write: the number, not a time text.
    QString error;
    // After declareWithoutType the UPDATE below can store 61.5 as a number, and the last check
    // reads it back as real.
    ASSERT_TRUE(declareWithoutType(deOrvex::Manifestazione(), QStringLiteral("Iscrizioni"),
                                   QStringLiteral("TempoIscrizione"), &error))
        << error.toStdString();
    ASSERT_EQ(deOrvex::Manifestazione().execute(QStringLiteral("UPDATE Iscrizioni SET TempoIscrizione = ? WHERE ID = ?"),
                                                {61.5, neri}),
              1);
    Recordset rs(QString(), &deOrvex::Manifestazione());
    ASSERT_TRUE(rs.open(QStringLiteral("SELECT * FROM Programma WHERE ProgressivoGara = 10")));
    QStringList named;
    // named collects the entries whose stored time was not usable as a time text.
    ASSERT_TRUE(StartLists::stampaGare(doc, deOrvex::Manifestazione(), rs, false, {}, &error, &named))
        << error.toStdString();
    // Neither 61 nor 61.5 appears anywhere: the number is not printed as a time.
    EXPECT_EQ(doc.lines().filter(QStringLiteral("61")), QStringList());
    EXPECT_EQ(doc.lines().filter(QStringLiteral("NERI")),
              (QStringList{"        5  NERI Sara                   2011  PISCINA COMUNALE              ---  "}));
    // Each named entry reads as name and surname, the athlete code in brackets, then the event's
    // race, sex and category.
    EXPECT_EQ(named, (QStringList{"NERI Sara (1000002), DO50 F Ragazzi"}));
    // Kept as stored: no time is written over it.
    EXPECT_EQ(value(QStringLiteral("SELECT typeof(TempoIscrizione) FROM Iscrizioni WHERE ID = ?"), {neri}).toString(),
              "real");
}
