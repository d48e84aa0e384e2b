#include "ProgrammeFixture.h"

#include "platform/Database.h"
#include "programme/Finals.h"
#include "programme/Seeding.h"
#include "programme/frmCreazioneFinali.h"
#include "programme/frmProgrammaGare.h"
#include "resultprint/Placings.h"
#include "resultprint/ResultRows.h"
#include "shell/Globals.h"
#include "shell/deOrvex.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <algorithm>

// A final holds the swimmers of the heats that have a result, each athlete once with his best time,
// heat 1 ("Finale A") the fastest; a tie at the cut and an athlete's repeated rows are told.

namespace {

const EventKey kHeats{QStringLiteral("SL100"), QStringLiteral("M"), QStringLiteral("Ragazzi"), QString(),
                      QStringLiteral("Eliminatorie")};

// One heat row: the athlete's code, the stored result time and note, and whether it ranks.
struct HeatRow
{
    QString code;
    QString tempo;
    QString note;
    bool ranks;
};

class FinalsCut : public ProgrammeTest
{
protected:
    void SetUp() override
    {
        ProgrammeTest::SetUp();
        numeroFinalisti = TextOrNumber(8);
        numeroRiserve = 0;
    }

    void addProgramme(const QString& finalType, const QString& finalLevel = QStringLiteral("Finali"))
    {
        ASSERT_EQ(db().execute(QStringLiteral("INSERT INTO Programma (ProgressivoGara, Gara, SessoGara, CategoriaGara, "
                                              "AnnoGara, LivelloGara, TipoGara, DurataGara, DataGara) VALUES (10, "
                                              "'SL100', 'M', 'Ragazzi', '', 'Eliminatorie', 'B ', 0, '15/03/2026'), "
                                              "(20, 'SL100', 'M', 'Ragazzi', '', ?, ?, 0, '16/03/2026')"),
                               {finalLevel, finalType}),
                  2);
    }
    void addHeatRows(const QVector<HeatRow>& heatRows)
    {
        for (const HeatRow& r : heatRows) {
            if (rows(QStringLiteral("SELECT COUNT(*) FROM Atleti WHERE CodAtl = ?"), {r.code}) == QStringList{"0"})
                ASSERT_EQ(db().execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, CodSoc) VALUES "
                                                      "(?, ?, 'Nome', '000001')"),
                                       {r.code, QStringLiteral("COGNOME%1").arg(r.code)}),
                          1);
            ASSERT_EQ(db().execute(QStringLiteral("INSERT INTO Iscrizioni (CodAtl, CodSoc, Categoria, Gara, SessoGara, "
                                                  "CategoriaGara, AnnoGara, LivelloGara, FlagStaffetta, "
                                                  "TempoIscrizione, TempoConseguito, Note) VALUES (?, '000001', "
                                                  "'RAGAZZI', 'SL100', 'M', 'Ragazzi', '', 'Eliminatorie', 'A', "
                                                  "'01.00.00', ?, ?)"),
                                   {r.code, r.tempo, r.note.isNull() ? QVariant() : QVariant(r.note)}),
                      1);
        }
    }
    static Connection& db() { return deOrvex::Manifestazione(); }

    // The codes of the final's entries with their entry time, fastest first.
    QStringList finalists(const QString& level = QStringLiteral("Finali"))
    {
        return rows(QStringLiteral("SELECT CodAtl, TempoIscrizione FROM Iscrizioni WHERE LivelloGara = ? "
                                   "ORDER BY TempoIscrizione, ID"),
                    {level});
    }
    // Seeds the final's row as the programme does, with the heats its entries need in 8 lanes.
    void seedFinal(const QString& type, const QString& level = QStringLiteral("Finali"))
    {
        const int n =
            rows(QStringLiteral("SELECT COUNT(*) FROM Iscrizioni WHERE LivelloGara = ?"), {level}).value(0).toInt();
        EventKey key = kHeats;
        key.livello = level;
        const SeedingOutcome o =
            calcolaBatterie(db(), {key, type, (n + 7) / 8, QStringLiteral("16/03/2026"), QString()},
                            {8, 3, QStringLiteral("15/03/26")});
        ASSERT_TRUE(o.error.isEmpty()) << o.error.toStdString();
    }
    // The final swum in its entry times, listed and placed as the result list does: "time heat".
    QStringList placedList(const QString& level = QStringLiteral("Finali"))
    {
        db().execute(QStringLiteral("UPDATE Iscrizioni SET TempoConseguito = TempoIscrizione WHERE LivelloGara = ?"),
                     {level});
        EventKey key = kHeats;
        key.livello = level;
        const bool isFinal = level == QLatin1String("Finali");
        auto listed =
            ResultRows::eventRows(db(), key, isFinal ? ResultOrder::IndividualFinal : ResultOrder::Individual);
        EXPECT_TRUE(listed.has_value());
        if (!listed)
            return {};
        QVector<PointsRow> table;
        const double points[] = {9, 7, 6, 5, 4, 3, 2, 1};
        for (int p = 1; p <= 8; ++p)
            table.append({p, points[p - 1], points[p - 1] * 2});
        Placings::calcolaPiazzamenti(*listed, table, false, false, false);
        QStringList out;
        for (const ResultRow& r : *listed)
            out << QStringLiteral("%1 h%2 p%3").arg(r.tempo).arg(r.batteria).arg(r.piazzamento);
        return out;
    }
};

// 24 swimmers at 00.30.01 onward, one every hundredth of a second, with the rows of the cases put
// among them.
QVector<HeatRow> field()
{
    QVector<HeatRow> out;
    for (int k = 1; k <= 24; ++k)
        out.append({QStringLiteral("F%1").arg(k, 2, 10, QLatin1Char('0')),
                    QStringLiteral("00.30.%1").arg(k, 2, 10, QLatin1Char('0')), QString(), true});
    return out;
}

// The codes that should make a final of `count`: ranking rows, one per athlete by his best time,
// fastest first, equal times in the order entered.
QStringList expected(const QVector<HeatRow>& heatRows, int count)
{
    QVector<int> order;
    for (int i = 0; i < heatRows.size(); ++i)
        if (heatRows[i].ranks)
            order.append(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return heatRows[a].tempo < heatRows[b].tempo; });
    QStringList out, seen;
    for (int i : order) {
        if (seen.contains(heatRows[i].code))
            continue;
        seen << heatRows[i].code;
        if (out.size() < count)
            out << heatRows[i].code + u'|' + heatRows[i].tempo;
    }
    return out;
}

struct CutCase
{
    const char* name;
    QVector<HeatRow> extra;
};

QVector<CutCase> cutCases()
{
    return {
        {"status beside a time",
         {{QStringLiteral("S1"), QStringLiteral("00.29.00"), QStringLiteral("Squal. V"), false},
          {QStringLiteral("S2"), QStringLiteral("00.29.10"), QStringLiteral("squal. c"), false},
          {QStringLiteral("S3"), QStringLiteral("00.29.20"), QStringLiteral("Non part."), false},
          {QStringLiteral("S4"), QStringLiteral("00.29.30"), QStringLiteral("NON PART."), false},
          {QString::fromUtf8("S5"), QStringLiteral("00.29.40"), QString::fromUtf8("\u200BSQUAL"), false}}},
        {"remark and no results",
         {{QStringLiteral("R1"), QStringLiteral("00.29.00"), QStringLiteral("- 1 -"), true},
          {QStringLiteral("R2"), QStringLiteral("99.99.99"), QString(), false},
          {QStringLiteral("R3"), QStringLiteral(""), QString(), false},
          {QStringLiteral("R4"), QStringLiteral("  "), QString(), false}}},
        {"athlete with two rows",
         {{QStringLiteral("D1"), QStringLiteral("00.29.55"), QString(), true},
          {QStringLiteral("D1"), QStringLiteral("00.30.50"), QString(), true},
          {QStringLiteral("D2"), QStringLiteral("00.30.075"), QString(), true},
          {QStringLiteral("D2"), QStringLiteral("00.29.50"), QString(), true}}},
        {"ties at the cuts and above",
         {{QStringLiteral("T1"), QStringLiteral("00.30.02"), QString(), true},
          {QStringLiteral("T2"), QStringLiteral("00.30.07"), QString(), true},
          {QStringLiteral("T3"), QStringLiteral("00.30.08"), QString(), true},
          {QStringLiteral("T4"), QStringLiteral("00.30.14"), QString(), true}}},
    };
}

} // namespace

// Every case × 8, 10 and 16 admitted × the final's type: the right swimmers once each, heat 1 the
// fastest, and the list never places a faster time below a slower one.
TEST_F(FinalsCut, TheFinalHoldsTheFastestOnceEachAndFinaleAIsTheFastest)
{
    for (const CutCase& cc : cutCases()) {
        for (int count : {8, 10, 16}) {
            for (const QString type : {QStringLiteral("S "), QStringLiteral("B "), QStringLiteral("E1")}) {
                SCOPED_TRACE(QStringLiteral("%1, %2 admitted, %3")
                                 .arg(QString::fromUtf8(cc.name))
                                 .arg(count)
                                 .arg(type)
                                 .toStdString());
                db().execute(QStringLiteral("DELETE FROM Iscrizioni"));
                db().execute(QStringLiteral("DELETE FROM Programma"));
                db().execute(QStringLiteral("DELETE FROM Atleti"));
                addProgramme(type);
                QVector<HeatRow> heatRows = cc.extra + field();
                addHeatRows(heatRows);
                EventKey target = kHeats;
                target.livello = QStringLiteral("Finali");
                const FinalsOutcome o = creaFinale(db(), kHeats, target, count, false);
                ASSERT_TRUE(o.error.isEmpty()) << o.error.toStdString();
                EXPECT_EQ(finalists(), expected(heatRows, count));

                seedFinal(type);
                const QStringList heats = rows(QStringLiteral("SELECT Batteria, MAX(TempoIscrizione), "
                                                              "MIN(TempoIscrizione) FROM Iscrizioni WHERE LivelloGara "
                                                              "= 'Finali' GROUP BY Batteria ORDER BY Batteria"));
                // Each heat's slowest is no slower than the next heat's fastest.
                for (int h = 1; h < heats.size(); ++h)
                    EXPECT_LE(heats[h - 1].section(u'|', 1, 1), heats[h].section(u'|', 2, 2))
                        << heats.join(u' ').toStdString();
                if (type != QLatin1String("E1") && count > 8)
                    EXPECT_EQ(heats.size(), 2);

                const QStringList listed = placedList();
                for (int i = 1; i < listed.size(); ++i)
                    EXPECT_LE(listed[i - 1].left(8), listed[i].left(8)) << listed.join(u'/').toStdString();
            }
        }
    }
}

// A "Finale B" swimmer who beats the "Finale A" times is still placed after heat 1; a semi-final
// in "B " keeps its rotation, since its list places by time across its heats.
TEST_F(FinalsCut, FinaleBStaysBelowFinaleAAndASemiFinalKeepsItsRotation)
{
    addProgramme(QStringLiteral("B "));
    addHeatRows(field());
    EventKey target = kHeats;
    target.livello = QStringLiteral("Finali");
    ASSERT_TRUE(creaFinale(db(), kHeats, target, 16, false).error.isEmpty());
    seedFinal(QStringLiteral("B "));
    db().execute(QStringLiteral("UPDATE Iscrizioni SET TempoIscrizione = '00.29.00' WHERE LivelloGara = 'Finali' AND "
                                "CodAtl = 'F16'"));
    const QStringList listed = placedList();
    ASSERT_EQ(listed.size(), 16);
    EXPECT_EQ(listed.first(), QStringLiteral("00.30.01 h1 p1"));
    EXPECT_EQ(listed[8], QStringLiteral("00.29.00 h2 p9"));

    target.livello = QStringLiteral("Semi-Finali");
    ASSERT_TRUE(creaFinale(db(), kHeats, target, 16, false).error.isEmpty());
    seedFinal(QStringLiteral("B "), QStringLiteral("Semi-Finali"));
    // Rotation: the fastest in the last heat, the second in the one before.
    EXPECT_EQ(rows(QStringLiteral("SELECT CodAtl, Batteria FROM Iscrizioni WHERE LivelloGara = 'Semi-Finali' ORDER BY "
                                  "TempoIscrizione LIMIT 2")),
              (QStringList{"F01|2", "F02|1"}));
    const QStringList semi = placedList(QStringLiteral("Semi-Finali"));
    ASSERT_EQ(semi.size(), 16);
    EXPECT_EQ(semi.first(), QStringLiteral("00.30.01 h2 p1"));
    EXPECT_EQ(semi[1], QStringLiteral("00.30.02 h1 p2"));
}

// Fault 1 through the window: a disqualified or absent swimmer whose row keeps a time stays out, and
// the 7th and 8th qualifiers go in.
TEST_F(FinalsCut, AStatusBesideATimeKeepsTheSwimmerOutOfTheFinal)
{
    addProgramme(QStringLiteral("S "));
    addHeatRows({{QStringLiteral("ROSSI"), QStringLiteral("00.29.00"), QStringLiteral("Squal. V"), false},
                 {QStringLiteral("NERI"), QStringLiteral("00.29.10"), QStringLiteral("squal. c"), false},
                 {QStringLiteral("VERDI"), QStringLiteral("00.29.20"), QStringLiteral("Non part."), false}});
    addHeatRows(field());
    frmProgrammaGare& p = open();
    frmCreazioneFinali& w = frmCreazioneFinali::instance();
    dlg.onModal([&](QWidget*) { QTest::mouseClick(w.cmdFinali, Qt::LeftButton); });
    QTest::mouseClick(p.cmdFinali, Qt::LeftButton);
    EXPECT_EQ(finalists(), expected(field(), 8));
    EXPECT_TRUE(dlg.messageTexts().isEmpty()) << dlg.messageTexts().join(u'/').toStdString();
}

// Faults 3 and 4: an athlete with two heat rows takes one place by his best time and the next swimmer
// goes in; a tie for the last place admits exactly N, the first entered, and the closing word names
// both the athlete's rows and the tied swimmers.
TEST_F(FinalsCut, RepeatedAthleteAndTieAtTheCutAreTold)
{
    addProgramme(QStringLiteral("S "));
    QVector<HeatRow> heatRows = field();
    heatRows[0] = {QStringLiteral("VERDI"), QStringLiteral("00.30.01"), QString(), true};
    heatRows.append({QStringLiteral("VERDI"), QStringLiteral("00.30.05"), QString(), true});
    heatRows.append({QStringLiteral("TIED"), QStringLiteral("00.30.08"), QString(), true});
    addHeatRows(heatRows);
    frmProgrammaGare& p = open();
    frmCreazioneFinali& w = frmCreazioneFinali::instance();
    dlg.onModal([&](QWidget*) { QTest::mouseClick(w.cmdFinali, Qt::LeftButton); });
    QTest::mouseClick(p.cmdFinali, Qt::LeftButton);
    EXPECT_EQ(finalists(), (QStringList{"VERDI|00.30.01", "F02|00.30.02", "F03|00.30.03", "F04|00.30.04",
                                        "F05|00.30.05", "F06|00.30.06", "F07|00.30.07", "F08|00.30.08"}));
    EXPECT_EQ(
        dlg.messageTexts(),
        QStringList{QStringLiteral(
            "Atleti con più risultati nella gara di origine, ammessi una volta con il tempo migliore (controllare "
            "le righe):\nCOGNOMEVERDI Nome (00.30.01, 00.30.05)\n\n"
            "Parità per l'ultimo posto con il tempo 00.30.08 (valutare uno spareggio):\n"
            "ammessi: COGNOMEF08 Nome\nnon ammessi: COGNOMETIED Nome")});
}

// Fault 5: the question at a re-creation says how many results Yes deletes; No keeps them.
TEST_F(FinalsCut, TheRecreationQuestionCountsTheResultsItDeletes)
{
    addProgramme(QStringLiteral("S "));
    addHeatRows(field());
    frmProgrammaGare& p = open();
    frmCreazioneFinali& w = frmCreazioneFinali::instance();
    const QString question = QStringLiteral("La finale esiste già. Cancello e creo nuovamente la finale?");
    const struct
    {
        const char* sql;
        QString said;
    } cases[] = {
        {"UPDATE Iscrizioni SET TempoConseguito = NULL WHERE LivelloGara = 'Finali'", question},
        {"UPDATE Iscrizioni SET TempoConseguito = TempoIscrizione WHERE LivelloGara = 'Finali' AND CodAtl = 'F01'",
         question + QStringLiteral("\n\nSì cancella anche 1 risultato già inserito.")},
        {"UPDATE Iscrizioni SET TempoConseguito = TempoIscrizione, Note = CASE CodAtl WHEN 'F02' THEN 'Squal. V' "
         "ELSE NULL END WHERE LivelloGara = 'Finali' AND CodAtl IN ('F01', 'F02', 'F03')",
         question + QStringLiteral("\n\nSì cancella anche 3 risultati già inseriti.")},
        {"UPDATE Iscrizioni SET TempoConseguito = '99.99.99', Note = 'Non part.' WHERE LivelloGara = 'Finali' AND "
         "CodAtl = 'F04'",
         question + QStringLiteral("\n\nSì cancella anche 4 risultati già inseriti.")},
    };
    dlg.onModal([&](QWidget*) { QTest::mouseClick(w.cmdFinali, Qt::LeftButton); });
    QTest::mouseClick(p.cmdFinali, Qt::LeftButton);
    ASSERT_EQ(finalists().size(), 8);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        db().execute(QString::fromUtf8(c.sql));
        const auto results = [this] {
            return rows(QStringLiteral("SELECT CodAtl, TempoConseguito, Note FROM Iscrizioni WHERE LivelloGara = "
                                       "'Finali' ORDER BY ID"));
        };
        const QStringList before = results();
        dlg.clear();
        dlg.answer(Dialogs::Answer::No);
        dlg.onModal([&](QWidget*) { QTest::mouseClick(w.cmdFinali, Qt::LeftButton); });
        p.cmdFinali_Click();
        ASSERT_FALSE(dlg.messages().isEmpty());
        EXPECT_EQ(dlg.messages().last().text, c.said);
        EXPECT_EQ(dlg.messages().last().defaultButton, 2);
        EXPECT_EQ(results(), before);
    }
    dlg.clear();
    dlg.answer(Dialogs::Answer::Yes);
    dlg.onModal([&](QWidget*) { QTest::mouseClick(w.cmdFinali, Qt::LeftButton); });
    p.cmdFinali_Click();
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Iscrizioni WHERE LivelloGara = 'Finali' AND TempoConseguito "
                                  "IS NOT NULL")),
              QStringList{"0"});
}

// Fault 2 through the window: rows given "B " by "Cambia Tutte", a final of 16 seeded by the
// programme: "Finale A" holds the 8 fastest.
TEST_F(FinalsCut, AFinalGivenBByCambiaTutteSeedsTheFastestInFinaleA)
{
    addProgramme(QStringLiteral("S "));
    addHeatRows(field());
    frmProgrammaGare& p = open();
    frmCreazioneFinali& w = frmCreazioneFinali::instance();
    dlg.onModal([&](QWidget*) {
        w.cboNumFinali->setCurrentIndex(w.cboNumFinali->findText(QStringLiteral("16")));
        QTest::mouseClick(w.cmdFinali, Qt::LeftButton);
    });
    QTest::mouseClick(p.cmdFinali, Qt::LeftButton);
    ASSERT_EQ(finalists().size(), 16);
    p.cboTipoGara->setCurrentIndex(p.cboTipoGara->findText(QStringLiteral("B   - Batterie")));
    ASSERT_EQ(p.cboTipoGara->currentText(), QStringLiteral("B   - Batterie"));
    QTest::mouseClick(p.cmdCambiaTutte, Qt::LeftButton);
    ASSERT_EQ(rows(QStringLiteral("SELECT DISTINCT TipoGara FROM Programma")), QStringList{"B "});
    p.Form_Load();
    p.grdProgramma->selectRow(1);
    p.cmdRicalcolaSingolaGara_Click();
    EXPECT_EQ(rows(QStringLiteral("SELECT Batteria, COUNT(*), MIN(CodAtl), MAX(CodAtl) FROM Iscrizioni WHERE "
                                  "LivelloGara = 'Finali' GROUP BY Batteria")),
              (QStringList{"1|8|F01|F08", "2|8|F09|F16"}));
}

// Under manual timing the lists print tenths: two swimmers either side of the cut whose times print
// alike are a tie, told with the time as printed; under automatic timing the hundredths part them.
TEST_F(FinalsCut, UnderManualTimingATieAtTheCutIsOfTheTimesAsPrinted)
{
    addProgramme(QStringLiteral("S "));
    QVector<HeatRow> heatRows = field();
    heatRows.resize(12); // 00.30.01 to 00.30.12: nine in the first tenth
    addHeatRows(heatRows);
    EventKey target = kHeats;
    target.livello = QStringLiteral("Finali");
    const TextOrNumber saved = tipoCronometraggio;
    for (const char* crono : {"A", "M"}) {
        SCOPED_TRACE(crono);
        tipoCronometraggio = TextOrNumber(QString::fromLatin1(crono));
        const FinalsOutcome o = creaFinale(db(), kHeats, target, 8, true);
        ASSERT_TRUE(o.error.isEmpty()) << o.error.toStdString();
        EXPECT_EQ(finalists(), expected(heatRows, 8));
        if (QLatin1String(crono) == QLatin1String("A")) {
            EXPECT_EQ(o.notice(), QString());
            continue;
        }
        EXPECT_EQ(o.tieTime, QStringLiteral("00.30.00"));
        EXPECT_EQ(o.tiedIn.size(), 8);
        EXPECT_EQ(o.tiedOut, QStringList{"COGNOMEF09 Nome"});
        EXPECT_TRUE(o.notice().startsWith(QStringLiteral("Parità per l'ultimo posto con il tempo 00.30.00")))
            << o.notice().toStdString();
    }
    tipoCronometraggio = saved;
}
