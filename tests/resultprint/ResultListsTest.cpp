/*
 * Tests the individual result lists printed through the fixture's print(). This covers the event
 * heading, and how options change what is stored in Piazzamento, Punteggio and TempoConseguito. It
 * also covers the order of tied and untimed rows, the lines printed for disqualifications and
 * splits, and the layout by heat. Some tests swap the hooks ResultLists exposes, distancePart and
 * setRelayLists, so they can observe what the printer hands over. Each test checks the typed
 * paragraphs, read as pieces or as whole lines, against columns read back from the entries.
 */
#include "ResultPrintFixture.h"

#include "platform/Database.h"
#include "shell/Globals.h"
#include "shell/deOrvex.h"

#include <QRegularExpression>

namespace {

// Returns n spaces for writing expected fixed-width padding.
QString b(int n)
{
    return QString(n, QLatin1Char(' '));
}

const QString kFA50 = QStringLiteral("FA50|F|||");

} // namespace

// With ordinamentoKTL set, the heading has a third, padded piece and the date in brackets. Without
// it, only the indent and the title are printed. Bold must be off after printing.
TEST_F(ResultPrintTest, HeadingShowsTitleLevelAndWithKtlTheMeetDate)
{
    addProgramme(1, QStringLiteral("DO100|F|Ragazzi||Finali"), QStringLiteral("F "));
    options.ordinamentoKTL = true;
    ASSERT_TRUE(print()) << error.toStdString();
    EXPECT_EQ(piecesOf(b(14)), (QStringList{"9:" + b(14), "9:*_100 m Dorso Femmine Ragazzi  - Finali_*", "9:" + b(28),
                                            "7:(03/11/2024)"}));
    EXPECT_FALSE(doc->bold());

    doc = std::make_unique<Document>();
    options.ordinamentoKTL = false;
    ASSERT_TRUE(print());
    EXPECT_EQ(piecesOf(b(14)), (QStringList{"9:" + b(14), "9:*_100 m Dorso Femmine Ragazzi  - Finali_*"}));
}

// When the title piece is longer than 69 characters, no padding piece is inserted and the date
// piece follows directly. The date printed is the one set on this programme.
TEST_F(ResultPrintTest, HeadingDateIsTheEventsOwnAndALongTitleTakesItAtOnce)
{
    addProgramme(1, QStringLiteral("SL50|M|Esordienti A|2014 Semi-Finali lunghissime e ancora|Semi-Finali"),
                 QStringLiteral("B "), {{"DataGara", "04/11/2024"}});
    options.ordinamentoKTL = true;
    ASSERT_TRUE(print());
    const QStringList p = piecesOf(b(14));
    ASSERT_EQ(p.size(), 3) << p.join(u'|').toStdString();
    EXPECT_GT(p[1].size(), 65 + 4);
    EXPECT_EQ(p[2], "7:(04/11/2024)");
}

// The rows are seeded as one time of 31.10, five of 31.50, one of 32.40, three of 32.90, a row
// with no time but a note, and a row with an empty time and points 4. Tied rows share the first
// place of their group (2, or 8) and one points value; the three rows placed 8 each get 1/3. The
// row with a note is stored as "99.99.99" with placing and points 0. The empty row without a note
// is left as it was.
TEST_F(ResultPrintTest, AggiornaPunteggiStoresPlacingsAndPointsOfTiesAndRowsWithoutTime)
{
    addProgramme(1, kFA50, QStringLiteral("B "));
    QList<qint64> ids;
    const QStringList times{"00.31.10", "00.31.50", "00.31.50", "00.31.50", "00.31.50",
                            "00.31.50", "00.32.40", "00.32.90", "00.32.90", "00.32.90"};
    for (int i = 0; i < times.size(); ++i)
        ids << addResult(kFA50, QStringLiteral("ATLETA%1").arg(QChar(u'A' + i)), times[i]);
    ids << addResult(kFA50, QStringLiteral("ASSENTE"), QVariant(), {{"Note", "Non part."}});
    const qint64 untouched = addResult(kFA50, QStringLiteral("NESSUNO"), QString(), {{"Punteggio", 4}});
    options.aggPunteggi = true;
    options.stampaPunteggi = true;
    ASSERT_TRUE(print()) << error.toStdString();

    const int placings[] = {1, 2, 2, 2, 2, 2, 7, 8, 8, 8, 0};
    const double points[] = {9, 5, 5, 5, 5, 5, 2, 1.0 / 3, 1.0 / 3, 1.0 / 3, 0};
    for (int i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(column(ids[i], "Piazzamento").toInt(), placings[i]) << i;
        EXPECT_DOUBLE_EQ(column(ids[i], "Punteggio").toDouble(), points[i]) << i;
    }
    EXPECT_EQ(column(ids.last(), "TempoConseguito"), "99.99.99");
    EXPECT_EQ(column(untouched, "TempoConseguito"), "");
    EXPECT_DOUBLE_EQ(column(untouched, "Punteggio").toDouble(), 4);
    EXPECT_TRUE(column(untouched, "Piazzamento").isNull());

    // The placings column and the printed points.
    QStringList placingTexts, pointTexts;
    // Rows are picked by their name at column 5. Only the first row of a tie prints its place, the
    // others print five blanks. The points are printed without a leading zero, as ".33".
    const auto& ps = doc->paragraphs();
    for (const auto& p : ps) {
        const QString t = p.text();
        if (t.size() > 5 && (t.mid(5).startsWith("ATLETA") || t.mid(5).startsWith("ASSENTE"))) {
            placingTexts << t.left(5);
            const QStringList pc = pieces(p);
            pointTexts << (pc.last().startsWith("7:  ") ? pc.last() : QString());
        }
    }
    EXPECT_EQ(placingTexts,
              (QStringList{"  1. ", "  2. ", b(5), b(5), b(5), b(5), "  7. ", "  8. ", b(5), b(5), b(5)}));
    EXPECT_EQ(pointTexts, (QStringList{"7:  9", "7:  5", "7:  5", "7:  5", "7:  5", "7:  5", "7:  2", "7:  .33",
                                       "7:  .33", "7:  .33", ""}));
}

// azzeraPunteggi on its own sets every Punteggio to 0, including a null one. It keeps the existing
// placings and leaves a null Piazzamento null.
TEST_F(ResultPrintTest, AzzeraPunteggiAloneZeroesPointsAndKeepsPlacings)
{
    addProgramme(1, kFA50, QStringLiteral("B "));
    const qint64 a = addResult(kFA50, "ALFA", "00.31.10", {{"Piazzamento", 3}, {"Punteggio", 6}});
    const qint64 z = addResult(kFA50, "ZETA", "00.32.10");
    options.azzeraPunteggi = true;
    ASSERT_TRUE(print());
    EXPECT_EQ(column(a, "Piazzamento").toInt(), 3);
    EXPECT_DOUBLE_EQ(column(a, "Punteggio").toDouble(), 0);
    EXPECT_TRUE(column(z, "Piazzamento").isNull());
    EXPECT_EQ(column(z, "Punteggio").toDouble(), 0);
    EXPECT_FALSE(column(z, "Punteggio").isNull());
}

// Without aggPunteggi, existing placings and points are kept. A disqualified row with no time
// still has its time normalised to "99.99.99".
TEST_F(ResultPrintTest, WithoutAggiornaPunteggiNothingButNormalisationIsStored)
{
    addProgramme(1, kFA50, QStringLiteral("B "));
    const qint64 a = addResult(kFA50, "ALFA", "00.31.10", {{"Piazzamento", 5}, {"Punteggio", 1.5}});
    const qint64 s = addResult(kFA50, "SQUAL", QVariant(), {{"Note", "Squal. V"}});
    ASSERT_TRUE(print());
    EXPECT_EQ(column(a, "Piazzamento").toInt(), 5);
    EXPECT_DOUBLE_EQ(column(a, "Punteggio").toDouble(), 1.5);
    EXPECT_TRUE(column(s, "Piazzamento").isNull());
    EXPECT_EQ(column(s, "TempoConseguito"), "99.99.99");
}

// The template's table holds placings 1 to 8: the 9th to 16th, placed before the 17th, take his
// 0.25 too.
TEST_F(ResultPrintTest, LifesavingGivesAQuarterFromTheSeventeenthSwimmerAndNeverLessBefore)
{
    // Times 30 to 47 seconds give eighteen distinct places, so ids[i] is placed i+1.
    addProgramme(1, kFA50, QStringLiteral("B "));
    QList<qint64> ids;
    for (int i = 0; i < 18; ++i)
        ids << addResult(kFA50, QStringLiteral("ATLETA%1").arg(QChar(u'A' + i)),
                         QStringLiteral("00.%1.00").arg(30 + i));
    options.aggPunteggi = true;
    options.salvamento = true;
    ASSERT_TRUE(print());
    EXPECT_DOUBLE_EQ(column(ids[0], "Punteggio").toDouble(), 9);
    EXPECT_DOUBLE_EQ(column(ids[8], "Punteggio").toDouble(), 0.25);
    EXPECT_DOUBLE_EQ(column(ids[15], "Punteggio").toDouble(), 0.25);
    EXPECT_DOUBLE_EQ(column(ids[16], "Punteggio").toDouble(), 0.25);
    EXPECT_DOUBLE_EQ(column(ids[17], "Punteggio").toDouble(), 0.25);
}

// Without the Punteggi table, the request to store points fails the whole print with an error.
// Neither placings nor the "99.99.99" normalisation is written, unlike the case without
// aggPunteggi above.
TEST_F(ResultPrintTest, MissingPointsTableFailsTheListAndStoresNothing)
{
    addProgramme(1, kFA50, QStringLiteral("B "));
    const qint64 a = addResult(kFA50, "ALFA", "00.31.10");
    const qint64 n = addResult(kFA50, "BETA", QVariant(), {{"Note", "Non part."}});
    ASSERT_GE(deOrvex::Manifestazione().execute("DROP TABLE Punteggi"), 0);
    options.aggPunteggi = true;
    EXPECT_FALSE(print());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(column(a, "Piazzamento").isNull());
    EXPECT_TRUE(column(n, "TempoConseguito").isNull());

    // Without the request the table is not needed.
    options.aggPunteggi = false;
    EXPECT_TRUE(print()) << error.toStdString();
}

// Line layout: place and name padded, year, club padded, 30 blanks, time, points.
TEST_F(ResultPrintTest, AthleteLineHasPlacingNameYearAndClubThenTheRowEnd)
{
    addAthlete("1000001", "BIANCHI", "ANNALISA", 2011, "000001");
    addProgramme(1, kFA50, QStringLiteral("B "));
    addEntry(kFA50, {{"CodAtl", "1000001"}, {"CodSoc", "000001"}, {"TempoConseguito", "00.31.10"}, {"Punteggio", 9}});
    options.stampaPunteggi = true;
    ASSERT_TRUE(print());
    EXPECT_EQ(piecesOf("  1. BIANCHI"),
              (QStringList{"9:  1. BIANCHI ANNALISA" + b(8), "7:2011", "8: RARI NANTES TORINO" + b(10), "7:" + b(30),
                           "9:" + b(6) + "   31.10", "7:  9"}));
}

// All times are equal, so order falls to the names, compared ignoring case and accents: ÀLVARO,
// BIANCHI, de Rossi, ZANETTI.
TEST_F(ResultPrintTest, EqualTimesListNamesAsADictionaryAccentsIncluded)
{
    addProgramme(1, kFA50, QStringLiteral("B "));
    addResult(kFA50, QStringLiteral("ZANETTI"), QStringLiteral("00.31.10"));
    addResult(kFA50, QStringLiteral("BIANCHI"), QStringLiteral("00.31.10"));
    addResult(kFA50, QStringLiteral("de Rossi"), QStringLiteral("00.31.10"));
    addResult(kFA50, QString::fromUtf8("ÀLVARO"), QStringLiteral("00.31.10"));
    ASSERT_TRUE(print());
    // Searches only after the template's paragraphs, so template text cannot match; returns -1
    // when the name is not found.
    const auto line = [this](const QString& name) {
        const auto& ps = doc->paragraphs();
        for (int i = doc->templateParagraphCount(); i < ps.size(); ++i)
            if (ps[i].text().contains(name + QStringLiteral(" Anna")))
                return i;
        return -1;
    };
    ASSERT_GE(line(QString::fromUtf8("ÀLVARO")), 0);
    EXPECT_LT(line(QString::fromUtf8("ÀLVARO")), line(QStringLiteral("BIANCHI")));
    EXPECT_LT(line(QStringLiteral("BIANCHI")), line(QStringLiteral("de Rossi")));
    EXPECT_LT(line(QStringLiteral("de Rossi")), line(QStringLiteral("ZANETTI")));
}

TEST_F(ResultPrintTest, DisqualifiedSwimmerGetsTheTimeSwumOnALineOfItsOwn)
{
    const struct
    {
        const char* event;
        QVariant temposqual;
        QString line; // "" for none
    } cases[] = {{"FA50|F|||", "00.41.37", "(00.41.37)"}, {"DO50|F|||", QVariant(), ""}, {"RA50|F|||", "", "()"}};
    int progressivo = 0;
    for (const auto& c : cases) {
        addProgramme(++progressivo, c.event, QStringLiteral("B "));
        addResult(c.event, QStringLiteral("SQUAL%1").arg(progressivo), QVariant(),
                  {{"Note", "Squal. R"}, {"temposqual", c.temposqual}});
    }
    ASSERT_TRUE(print(false, true));
    for (int k = 1; k <= 3; ++k) {
        const auto& c = cases[k - 1];
        const int i = paragraphIndex(b(5) + QStringLiteral("SQUAL%1").arg(k));
        ASSERT_GE(i, 0);
        const QStringList next = pieces(doc->paragraphs()[i + 1]);
        if (c.line.isEmpty())
            EXPECT_EQ(doc->paragraphs()[i + 1].text(), "") << c.event;
        else
            EXPECT_EQ(next, QStringList{"7:" + b(114) + c.line}) << c.event;
    }
}

// An empty time with a note is stored as "99.99.99" and placed 0, and is listed after the timed
// row. After printing no row may keep a null Note, including ZZZ, whose note was null.
TEST_F(ResultPrintTest, EmptyTimeWithANoteIsStoredAsNoTimeAndListedAfterTheTimed)
{
    addProgramme(1, kFA50, QStringLiteral("B "));
    const qint64 e = addResult(kFA50, "AAA", "", {{"Note", "Non part."}});
    addResult(kFA50, "ZZZ", "00.40.00", {{"Note", QVariant()}});
    options.aggPunteggi = true;
    ASSERT_TRUE(print());
    EXPECT_EQ(column(e, "TempoConseguito"), "99.99.99");
    EXPECT_EQ(column(e, "Piazzamento").toInt(), 0);
    const QStringList lines = doc->typedLines();
    const int zzz = lines.indexOf(QRegularExpression("^  1\\. ZZZ.*"));
    const int aaa = lines.indexOf(QRegularExpression("^     AAA.*"));
    EXPECT_GE(zzz, 0);
    EXPECT_GT(aaa, zzz);
    EXPECT_EQ(value("SELECT COUNT(*) FROM Iscrizioni WHERE Note IS NULL"), 0);
}

// For a 200 m event, the split heading sits two paragraphs after the title, after one empty
// paragraph. With passaggi off there is no heading, and the result line takes its place.
TEST_F(ResultPrintTest, SplitHeadingOfTheTwoHundredMetres)
{
    addProgramme(1, "SL200|F|||", QStringLiteral("B "));
    addResult("SL200|F|||", "ROSSI", "02.31.00");
    ASSERT_TRUE(print());
    const int h = paragraphIndex(b(14));
    ASSERT_GE(h, 0);
    const auto& ps = doc->paragraphs();
    EXPECT_EQ(ps[h + 1].text(), "");
    EXPECT_EQ(pieces(ps[h + 2]), QStringList{"7:" + b(43) + " 50m" + b(5) + "100m" + b(5) + "150m" + b(6) + "200m"});
    EXPECT_TRUE(ps[h + 3].text().startsWith("  1. ROSSI"));

    // Split printing off: no heading.
    doc = std::make_unique<Document>();
    options.passaggi = false;
    ASSERT_TRUE(print());
    EXPECT_EQ(doc->paragraphs()[paragraphIndex(b(14)) + 1].text(), "");
    EXPECT_TRUE(doc->paragraphs()[paragraphIndex(b(14)) + 2].text().startsWith("  1. ROSSI"));
}

TEST_F(ResultPrintTest, ADistancePartTypesWhatItsKeyAsksWithTheTimeField)
{
    QStringList seen;
    const DistancePart installed = ResultLists::distancePart("50");
    // Records what the "50" hook receives and types only the time field. The original hook is put
    // back once print() has returned.
    ResultLists::setDistancePart("50", [&](Document& d, IndividualLine& l) {
        seen << l.campoTempo + "|" + l.slot[0] + "|" + l.row.gara;
        d.setFontSize(9);
        d.typeText(l.campoTempo);
    });
    addProgramme(1, kFA50, QStringLiteral("B "));
    addResult(kFA50, "ROSSI", "01.02.34");
    // With manual timing, the printed time drops hundredths: 1.02.34 is printed as " 1.02.30".
    // That same value is what the hook receives in campoTempo.
    tipoCronometraggio = TextOrNumber(QStringLiteral("M"));
    options.fromOpenMeet();
    ASSERT_TRUE(print());
    ResultLists::setDistancePart("50", installed);
    EXPECT_EQ(seen, QStringList{" 1.02.30|" + b(8) + "|FA50"});
    EXPECT_TRUE(doc->paragraphs()[paragraphIndex("  1. ROSSI")].text().endsWith(" 1.02.30"));
}

// In a finals list, heat 1 comes first even though PRIMA is slower. Numbering continues across
// heats, so PRIMA is 1 and VELOCE in heat 2 is 2.
TEST_F(ResultPrintTest, FinalsListHeatOneFirstAndNumberOnAcrossHeats)
{
    const QString ev = QStringLiteral("SL50|F|||Finali");
    addProgramme(1, ev, QStringLiteral("F "));
    addResult(ev, "LENTA", "00.30.00", {{"Batteria", 2}});
    addResult(ev, "VELOCE", "00.29.00", {{"Batteria", 2}});
    addResult(ev, "PRIMA", "00.31.00", {{"Batteria", 1}});
    ASSERT_TRUE(print());
    const QStringList lines = doc->typedLines().filter(QRegularExpression("^ .\\d\\. "));
    EXPECT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.value(0).startsWith("  1. PRIMA"));
    EXPECT_TRUE(lines.value(1).startsWith("  2. VELOCE"));
    EXPECT_TRUE(lines.value(2).startsWith("  3. LENTA"));
}

// By heat: two empty paragraphs, the heading for heat 2, then one empty paragraph. Each line shows
// "corsia" with the lane, the unformatted split and the time. ZANI ties on 44.10 and prints no
// place. Heat 3 has an empty paragraph before its heading, and its place restarts at 1. No placing
// is stored.
TEST_F(ResultPrintTest, PerHeatListHasHeatHeadingsLanesAndRawSplits)
{
    const QString ev = QStringLiteral("RA50|F|||");
    addAthlete("2000001", "VERDI", "LUCIA", 2012, "000002");
    addAthlete("2000002", "ZANI", "SARA", 2012, "000002");
    addAthlete("2000003", "BRUNI", "ADA", 2012, "000002");
    addProgramme(1, ev, QStringLiteral("B "));
    addEntry(ev, {{"CodAtl", "2000001"},
                  {"CodSoc", "000002"},
                  {"TempoConseguito", "00.44.10"},
                  {"Batteria", 2},
                  {"Corsia", 6},
                  {"Passaggio1", "00.21.30"}});
    addEntry(
        ev,
        {{"CodAtl", "2000002"}, {"CodSoc", "000002"}, {"TempoConseguito", "00.44.10"}, {"Batteria", 2}, {"Corsia", 2}});
    addEntry(
        ev,
        {{"CodAtl", "2000003"}, {"CodSoc", "000002"}, {"TempoConseguito", "00.45.00"}, {"Batteria", 3}, {"Corsia", 1}});
    ASSERT_TRUE(print(true));
    const int h = paragraphIndex(b(14));
    const auto& ps = doc->paragraphs();
    EXPECT_EQ(ps[h + 1].text(), "");
    EXPECT_EQ(ps[h + 2].text(), "");
    EXPECT_EQ(pieces(ps[h + 3]), (QStringList{"9:" + b(14), "9:_2° batteria_"}));
    EXPECT_EQ(ps[h + 4].text(), "");
    EXPECT_EQ(pieces(ps[h + 5]), (QStringList{"9:  1. ", "7:corsia 6 ", "9:VERDI LUCIA" + b(13), "7: 2012" + b(2),
                                              "9:NUOTO LIVORNO" + b(11), "7:00.21.30" + b(21), "9:   44.10"}));
    EXPECT_EQ(pieces(ps[h + 6]).mid(0, 2), (QStringList{"9:" + b(5), "7:" + b(7) + "2 "}));
    // Heat 3: a new line before its heading, the position back to 1.
    EXPECT_EQ(ps[h + 7].text(), "");
    EXPECT_EQ(ps[h + 8].text(), b(14) + "3° batteria");
    EXPECT_TRUE(ps[h + 10].text().startsWith("  1. corsia 1 BRUNI"));
    EXPECT_TRUE(column(1, "Piazzamento").isNull());
}

TEST_F(ResultPrintTest, PerHeatHeadingWordsFollowTypeAndLevel)
{
    const struct
    {
        const char* event;
        const char* tipo;
        QList<int> heats;
        QStringList headings;
    } cases[] = {
        {"SL50|F|||", "S ", {1, 2}, {"1° serie", "2° serie"}},
        {"DO50|F|||Finali", "F ", {1, 2, 3}, {"Finale A", "Finale B", ""}},
        {"RA50|F|||", "B ", {0, 1}, {"0° batteria", "1° batteria"}},
    };
    int progressivo = 0;
    for (const auto& c : cases) {
        addProgramme(++progressivo, c.event, c.tipo);
        for (int heat : c.heats)
            addResult(c.event, QStringLiteral("ATLETA%1").arg(heat), "00.40.00", {{"Batteria", heat}});
    }
    ASSERT_TRUE(print(true, true));
    QStringList headings, expected;
    for (const auto& c : cases)
        for (const QString& h : c.headings)
            expected << b(14) + h;
    // Paragraphs containing " m " are event titles, so they are excluded from the headings.
    for (const auto& p : doc->paragraphs())
        if (p.text().startsWith(b(14)) && !p.text().contains(" m "))
            headings << p.text();
    EXPECT_EQ(headings, expected);
}

// With manual timing, 58.71 and 58.79 both print as 58.70. They are treated as a tie, so BETA
// prints no place. Both stored times stay unchanged.
TEST_F(ResultPrintTest, PerHeatManualTimingTiesTheTimesItPrintsAlike)
{
    tipoCronometraggio = TextOrNumber(QStringLiteral("M"));
    options.fromOpenMeet();
    const QString ev = QStringLiteral("SL100|F|||");
    addProgramme(1, ev, QStringLiteral("B "));
    addResult(ev, "ALFA", "00.58.71", {{"Batteria", 1}});
    addResult(ev, "BETA", "00.58.79", {{"Batteria", 1}});
    ASSERT_TRUE(print(true));
    const QStringList lines = doc->typedLines();
    const int a = lines.indexOf(QRegularExpression("^  1\\. corsia 0 ALFA.*   58\\.70$"));
    ASSERT_GE(a, 0) << lines.join("\n").toStdString();
    EXPECT_TRUE(QRegularExpression("^      +0 BETA.*   58\\.70$").match(lines.value(a + 1)).hasMatch())
        << lines.value(a + 1).toStdString();
    EXPECT_EQ(value("SELECT COUNT(*) FROM Iscrizioni WHERE TempoConseguito IN ('00.58.71', '00.58.79')"), 2);
}

TEST_F(ResultPrintTest, PerHeatLongDistanceSplitLines)
{
    const QString ev = QStringLiteral("SL800|F|||");
    addProgramme(1, ev, QStringLiteral("B "));
    QVariantMap splits{{"Batteria", 1}};
    // Even splits 2 to 14 hold 01.00.00 to 07.00.00. They print unformatted, four per line after
    // 62 blanks, and an empty paragraph ends the row.
    for (int k = 2; k <= 14; k += 2)
        splits.insert(QStringLiteral("Passaggio%1").arg(k), QStringLiteral("0%1.00.00").arg(k / 2));
    addResult(ev, "ROSSI", "09.00.00", splits);
    ASSERT_TRUE(print(true));
    const int r = paragraphIndex("  1. corsia");
    ASSERT_GE(r, 0);
    const auto& ps = doc->paragraphs();
    EXPECT_TRUE(ps[r].text().endsWith(b(26) + " 9.00.00"));
    EXPECT_EQ(pieces(ps[r + 1]), (QStringList{"9:" + b(62), "7:01.00.00 02.00.00 03.00.00 04.00.00"}));
    EXPECT_EQ(pieces(ps[r + 2]), (QStringList{"9:" + b(62), "7:05.00.00 06.00.00 07.00.00"}));
    EXPECT_EQ(ps[r + 3].text(), "");
}

TEST_F(ResultPrintTest, RelayEventsArePlacedAndHandedToTheRelayLists)
{
    const QString ev = QStringLiteral("SL4X50|F|||");
    addProgramme(1, ev, QStringLiteral("B "));
    const qint64 slow = addEntry(ev, {{"CodSoc", "000002"}, {"TempoConseguito", "02.10.00"}});
    const qint64 fast = addEntry(ev, {{"CodSoc", "000001"}, {"TempoConseguito", "02.00.00"}});
    options.aggPunteggi = true;

    // Without relay lists nothing is typed for the event but its heading.
    ResultLists::setRelayLists({}, {});
    ASSERT_TRUE(print());
    EXPECT_DOUBLE_EQ(column(fast, "Punteggio").toDouble(), 18);
    EXPECT_DOUBLE_EQ(column(slow, "Punteggio").toDouble(), 14);
    const int h = paragraphIndex(b(14));
    EXPECT_EQ(doc->paragraphs().size(), h + 5);
    EXPECT_EQ(doc->typedLines().mid(h + 1), (QStringList{"", "", "", ""}));

    QStringList seen;
    // Records the word, club and time passed for each row in order, and writes a first split into
    // every row. The stored Passaggio1 then shows that rows changed by the handler are saved.
    auto list = [&](Document&, Connection&, const ResultEvent&, QVector<ResultRow>& rows, const ResultPrintOptions&,
                    const QString& word, QString*) {
        for (ResultRow& r : rows) {
            seen << word + r.societa + r.tempo;
            r.passaggio[0] = QStringLiteral("00.30.00");
        }
        return true;
    };
    ResultLists::setRelayLists(list, list);
    ASSERT_TRUE(print());
    ASSERT_TRUE(print(true));
    EXPECT_EQ(seen, (QStringList{"RARI NANTES TORINO02.00.00", "NUOTO LIVORNO02.10.00",
                                 "BATTERIERARI NANTES TORINO02.00.00", "BATTERIENUOTO LIVORNO02.10.00"}));
    EXPECT_EQ(column(slow, "Passaggio1"), "00.30.00");
}

TEST_F(ResultPrintTest, CompleteKtlPrintBreaksThePageBeforeEachLaterEvent)
{
    addProgramme(1, "SL50|F|||", QStringLiteral("B "), {{"CodGaraKTL", "???"}});
    addProgramme(2, "DO50|F|||", QStringLiteral("B "), {{"CodGaraKTL", "12"}});
    addProgramme(3, "RA50|F|||", QStringLiteral("B "), {{"CodGaraKTL", "3"}});
    addProgramme(4, "FA50|F|||", QStringLiteral("B ")); // no number
    options.ordinamentoKTL = true;
    ASSERT_TRUE(print(false, true));
    QStringList titles;
    int breaks = 0;
    for (const auto& p : doc->paragraphs()) {
        breaks += p.hasPageBreak();
        if (p.text().startsWith(b(14)))
            titles << p.text().mid(14, 12);
    }
    EXPECT_EQ(titles, (QStringList{"50 m Rana Fe", "50 m Dorso F", "50 m Stile l", "50 m Farfall"}));
    EXPECT_EQ(breaks, 3);

    // Unticked: no break, one event after the other.
    doc = std::make_unique<Document>();
    options.ordinamentoKTL = false;
    ASSERT_TRUE(print(false, true));
    breaks = 0;
    for (const auto& p : doc->paragraphs())
        breaks += p.hasPageBreak();
    EXPECT_EQ(breaks, 0);
    EXPECT_EQ(doc->typedLines().filter(QRegularExpression("^ {14}50 m")).size(), 4);
}

// The event key is matched ignoring case, and null AnnoGara or LivelloGara match an empty field.
// The entry with year 2010 does not match the programme and is not listed. A missing athlete and
// club print as blanks of widths 24, 4 and 29.
TEST_F(ResultPrintTest, EventKeyMatchesIgnoringCaseAndEmptyMatchesMissing)
{
    addProgramme(1, "SL50|F|Ragazzi||", QStringLiteral("B "));
    addEntry("sl50|f|RAGAZZI||",
             {{"TempoConseguito", "00.30.00"}, {"AnnoGara", QVariant()}, {"LivelloGara", QVariant()}});
    addEntry("SL50|F|Ragazzi|2010|", {{"TempoConseguito", "00.31.00"}});
    ASSERT_TRUE(print());
    // A missing athlete and club print as blanks; the year as blanks of its width.
    const QStringList lines = doc->typedLines().filter(QRegularExpression("^  1\\. "));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].left(5 + 24 + 4 + 29), "  1. " + b(24) + b(4) + b(29));
    EXPECT_EQ(doc->typedLines().filter(QRegularExpression("^  2\\. ")).size(), 0);
}
