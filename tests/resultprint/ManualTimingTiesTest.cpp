#include "ResultPrintFixture.h"

#include "platform/Database.h"
#include "resultprint/Placings.h"
#include "shell/Globals.h"
#include "shell/deOrvex.h"
#include "standings/ClubStandings.h"
#include "support/SourceScan.h"

#include <QRegularExpression>

// Under manual timing a list prints tenths: two times it prints alike are one tie, placed and
// scored as one, in every list and in the placings it stores.

namespace {

QString b(int n)
{
    return QString(n, QLatin1Char(' '));
}

// The plain reference: the time a list prints, written out by hand (no program routine).
QString printedByHand(const QString& stored, bool manual)
{
    QString t = manual ? stored.left(7) + QLatin1Char('0') : stored;
    if (t.startsWith(QLatin1String("00.")))
        return t.mid(3);
    return t.startsWith(u'0') ? t.mid(1) : t;
}

const QRegularExpression kTime(QStringLiteral("\\b\\d{1,2}\\.\\d{2}(\\.\\d{2})?\\b"));

struct Pair
{
    const char* name;
    QString first, second;
};

const Pair kPairs[] = {
    {"in one tenth", "00.40.12", "00.40.14"},
    {"a tenth apart", "00.40.12", "00.40.22"},
    {"equal to the hundredth", "00.40.12", "00.40.12"},
};

} // namespace

// The case as the operator met it: SL50 in 00.40.12, 00.40.14 and 00.41.00 under manual timing,
// printed, placed and scored by the list by event; the relay's 02.00.31 and 02.00.38 alike.
TEST_F(ResultPrintTest, UnderManualTimingTimesPrintedAlikeShareThePlacingAndThePoints)
{
    tipoCronometraggio = TextOrNumber(QStringLiteral("M"));
    options.fromOpenMeet();
    options.aggPunteggi = options.stampaPunteggi = true;
    const QString sl50 = QStringLiteral("SL50|F|||"), relay = QStringLiteral("SL4X50|F|||");
    addProgramme(1, sl50, QStringLiteral("B "));
    addProgramme(2, relay, QStringLiteral("B "));
    const qint64 alfa = addResult(sl50, "ALFA", "00.40.12");
    const qint64 beta = addResult(sl50, "BETA", "00.40.14");
    const qint64 gamma = addResult(sl50, "GAMMA", "00.41.00");
    const qint64 fast =
        addEntry(relay, {{"FlagStaffetta", "S"}, {"CodSoc", "000001"}, {"TempoConseguito", "02.00.31"}});
    const qint64 slow =
        addEntry(relay, {{"FlagStaffetta", "S"}, {"CodSoc", "000002"}, {"TempoConseguito", "02.00.38"}});
    ASSERT_TRUE(print(false, true)) << error.toStdString();

    QStringList lines;
    for (const QString& line : doc->typedLines())
        if (line.contains("ALFA") || line.contains("BETA") || line.contains("GAMMA") || line.contains("RARI NANTES") ||
            line.contains("NUOTO LIVORNO"))
            lines << line;
    ASSERT_EQ(lines.size(), 5) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith("  1. ALFA") && lines[0].endsWith("40.10  8")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(b(5) + "BETA") && lines[1].endsWith("40.10  8")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("  3. GAMMA") && lines[2].endsWith("41.00  6")) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith("  1. RARI NANTES") && lines[3].contains(" 2.00.30   16"))
        << lines[3].toStdString();
    EXPECT_TRUE(lines[4].startsWith(b(5) + "NUOTO LIVORNO") && lines[4].contains(" 2.00.30   16"))
        << lines[4].toStdString();
    const QList<qint64> ids{alfa, beta, gamma, fast, slow};
    const int placings[] = {1, 1, 3, 1, 1};
    const double points[] = {8, 8, 6, 16, 16};
    for (int i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(column(ids[i], "Piazzamento").toInt(), placings[i]) << i;
        EXPECT_DOUBLE_EQ(column(ids[i], "Punteggio").toDouble(), points[i]) << i;
    }
    // The results keep their hundredths.
    EXPECT_EQ(column(beta, "TempoConseguito"), "00.40.14");
    // The club standings add the points stored.
    const auto totals = ClubStandings::totaliPerNome(deOrvex::Manifestazione(), ClubStandings::Filtri());
    ASSERT_TRUE(totals.has_value());
    ASSERT_EQ(totals->size(), 2);
    EXPECT_EQ((*totals)[0].societa, "RARI NANTES TORINO");
    EXPECT_DOUBLE_EQ((*totals)[0].totale, 8 + 8 + 6 + 16);
    EXPECT_DOUBLE_EQ((*totals)[1].totale, 16);
}

// Every list route (individual and relay, by event and by heat) under both timings, with and
// without lifesaving points, for two times in one tenth, a tenth apart and equal to the hundredth:
// each prints a placing exactly where its printed time differs from the one above, and the
// placings and points stored are those of the printed times.
TEST_F(ResultPrintTest, EveryListPlacesAndScoresTheTimesItPrints)
{
    addClub("000003", "CN BRESCIA");
    const QString clubs[] = {"000001", "000002", "000003"};
    for (bool manual : {false, true})
        for (bool lifesaving : {false, true})
            for (bool relay : {false, true})
                for (bool perHeat : {false, true})
                    for (const Pair& pair : kPairs) {
                        SCOPED_TRACE(testing::Message()
                                     << "manual " << manual << " lifesaving " << lifesaving << " relay " << relay
                                     << " per heat " << perHeat << " " << pair.name);
                        Connection& db = deOrvex::Manifestazione();
                        db.execute("DELETE FROM Iscrizioni");
                        db.execute("DELETE FROM Programma");
                        tipoCronometraggio = TextOrNumber(QString::fromLatin1(manual ? "M" : "A"));
                        options = ResultPrintOptions();
                        options.fromOpenMeet();
                        options.passaggi = options.passaggiStaf = false;
                        options.aggPunteggi = options.stampaPunteggi = !perHeat;
                        options.salvamento = lifesaving;
                        doc = std::make_unique<Document>();
                        const QString ev = relay ? QStringLiteral("SL4X50|F|||") : QStringLiteral("SL50|F|||");
                        const QString prefix = relay ? QStringLiteral("02.") : QStringLiteral("00.");
                        const QStringList times{prefix + pair.first.mid(3), prefix + pair.second.mid(3),
                                                prefix + QStringLiteral("41.00")};
                        addProgramme(1, ev, QStringLiteral("B "));
                        QList<qint64> ids;
                        for (int i = 0; i < 3; ++i) {
                            const QVariantMap more{{"Batteria", 1}, {"Corsia", i + 3}};
                            if (relay) {
                                QVariantMap v = more;
                                v.insert("FlagStaffetta", "S");
                                v.insert("CodSoc", clubs[i]);
                                v.insert("TempoConseguito", times[i]);
                                ids << addEntry(ev, v);
                            } else {
                                ids << addResult(ev, QStringLiteral("ATLETA%1").arg(QChar(u'A' + i)), times[i], more);
                            }
                        }
                        const QStringList names = relay ? QStringList{"RARI NANTES", "NUOTO LIVORNO", "CN BRESCIA"}
                                                        : QStringList{"ATLETAA", "ATLETAB", "ATLETAC"};
                        ASSERT_TRUE(print(perHeat)) << error.toStdString();

                        // The rows as the list printed them (a tie in its own order), each printed time
                        // checked against the one written by hand.
                        QVector<int> order;
                        QStringList lines, printed;
                        for (const QString& l : doc->typedLines())
                            for (int i = 0; i < 3; ++i)
                                if (l.contains(names[i])) {
                                    order << i;
                                    lines << l;
                                    printed << printedByHand(times[i], manual);
                                }
                        ASSERT_EQ(order.size(), 3) << doc->typedLines().join(u'\n').toStdString();
                        // The reference: a group of equal printed times is one tie.
                        const QVector<PointsRow> table = *ResultRows::pointsTable(db);
                        for (int n = 0; n < 3; ++n) {
                            EXPECT_EQ(kTime.match(lines[n].mid(5)).captured(0), printed[n]) << lines[n].toStdString();
                            int first = n, last = n;
                            while (first > 0 && printed[first - 1] == printed[n])
                                --first;
                            while (last < 2 && printed[last + 1] == printed[n])
                                ++last;
                            const QString mark = first == n ? QStringLiteral("  %1. ").arg(n + 1) : b(5);
                            EXPECT_EQ(lines[n].left(5), mark) << lines[n].toStdString();
                            if (perHeat)
                                continue;
                            double sum = 0;
                            for (int k = first; k <= last; ++k)
                                sum += Placings::puntiPosizione(table, k + 1, relay, lifesaving);
                            const qint64 id = ids[order[n]];
                            EXPECT_EQ(column(id, "Piazzamento").toInt(), first + 1) << n;
                            EXPECT_DOUBLE_EQ(column(id, "Punteggio").toDouble(), sum / (last - first + 1)) << n;
                        }
                    }
}

// Placings alone, over the modes: two times in one tenth tie under manual timing only.
TEST(ManualTimingPlacings, TimesInOneTenthTieUnderManualTimingOnly)
{
    QVector<PointsRow> table;
    const double pts[] = {9, 7, 6, 5, 4, 3, 2, 1};
    for (int p = 1; p <= 8; ++p)
        table.append({p, pts[p - 1], 2 * pts[p - 1]});
    const struct
    {
        const char* name;
        QStringList times;
        bool manual;
        std::vector<int> placings;
        std::vector<double> points;
    } cases[] = {
        {"one tenth, manual", {"00.40.12", "00.40.14", "00.41.00"}, true, {1, 1, 3}, {8, 8, 6}},
        {"one tenth, automatic", {"00.40.12", "00.40.14", "00.41.00"}, false, {1, 2, 3}, {9, 7, 6}},
        {"a tenth apart, manual", {"00.40.12", "00.40.22", "00.41.00"}, true, {1, 2, 3}, {9, 7, 6}},
        {"equal, automatic", {"00.40.12", "00.40.12", "00.41.00"}, false, {1, 1, 3}, {8, 8, 6}},
        {"three in one tenth, manual",
         {"00.40.10", "00.40.15", "00.40.19", "00.40.20"},
         true,
         {1, 1, 1, 4},
         {(9 + 7 + 6) / 3.0, (9 + 7 + 6) / 3.0, (9 + 7 + 6) / 3.0, 5}},
        {"no time stays last, manual", {"00.40.12", "99.99.99"}, true, {1, 0}, {9, 0}},
        {"a time kept without its leading zero, automatic", {"0.40.12", "00.40.12"}, false, {1, 1}, {8, 8}},
    };
    for (const auto& c : cases)
        for (bool relay : {false, true})
            for (bool lifesaving : {false, true}) {
                QVector<ResultRow> rows;
                for (const QString& t : c.times) {
                    ResultRow r;
                    r.tempo = t;
                    rows.append(r);
                }
                Placings::calcolaPiazzamenti(rows, table, relay, lifesaving, c.manual);
                for (int i = 0; i < rows.size(); ++i) {
                    EXPECT_EQ(rows[i].piazzamento, c.placings[i]) << c.name << " row " << i;
                    EXPECT_DOUBLE_EQ(rows[i].punteggio, c.points[i] * (relay ? 2 : 1)) << c.name << " row " << i;
                }
            }
}

// The cut to tenths lives in one routine, and every source that tests a tie (a time against the one
// before it, or a group of equal times) compares through it or the list's time field built on it.
// The scoreboard ranks the text it shows, which keeps the hundredths; the standings compare totals;
// the entries window compares a tab's index; the results import tells two teams of one number apart
// by the very result the file gives, which ranks nobody.
TEST(ManualTimingPlacings, EveryTieTestInTheSourcesComparesTheOneComparedTime)
{
    static const QRegularExpression cut(QStringLiteral("\\.left\\(\\s*7\\s*\\)\\s*\\+"));
    static const QRegularExpression tieTest(
        QStringLiteral("([!=]=\\s*[\\w.]*(previous|precedente)\\w*)|(\\w*(previous|precedente)\\w*\\s*[!=]=)|"
                       "(times\\.at\\([^)]*\\)\\s*==)|(\\.tempo\\s*[!=]=)"),
        QRegularExpression::CaseInsensitiveOption);
    const QStringList elsewhere{"timing/frmGrafica.cpp", "standings/ClubStandings.cpp",
                                "entries/frmIscrizioneAtleti.cpp", "resultfiles/ResultsSaver.cpp"};
    QStringList cuts, tieSources, without;
    const int files = forEachSource([&](const QString& relative, const QString& text) {
        const QString code = codeOnly(text);
        if (code.contains(cut) && relative != QLatin1String("shell/ResultRule.cpp"))
            cuts << relative;
        const bool ranks = code.contains(tieTest) || code.contains(QLatin1String("calcolaPiazzamenti(QVector"));
        if (!ranks || !relative.endsWith(QLatin1String(".cpp")) || elsewhere.contains(relative))
            return;
        tieSources << relative;
        if (!code.contains(QLatin1String("comparedTime(")) && !code.contains(QLatin1String("campoTempo(")))
            without << relative;
    });
    ASSERT_GT(files, 0);
    EXPECT_EQ(cuts, QStringList()) << "a time cut to tenths outside ResultRule::comparedTime";
    EXPECT_EQ(without, QStringList()) << "a tie test that compares its own time";
    // The scan finds the known ones: the two individual lists, the relay lists, the placings walk,
    // the heat sheet and the finals job.
    tieSources.sort();
    EXPECT_EQ(tieSources, (QStringList{"programme/Finals.cpp", "resultprint/Placings.cpp", "resultprint/RelayLists.cpp",
                                       "resultprint/ResultLists.cpp", "timing/HeatSheets.cpp"}));
}
