// The heat results grid given an operator's slips in the columns that are no times: a lane with a
// letter, the event's sex with a blank, a heat in another script's digit, another swimmer's code.
// Each cell keeps its value with a beep, and the result list, the heat sheet and the results file
// of the heat are what they were.

#include "ResultsFixture.h"

#include "platform/Database.h"
#include "platform/Document.h"
#include "platform/RecordsetModel.h"
#include "resultprint/ResultLists.h"
#include "resultprint/ResultRows.h"
#include "results/KindCellDelegate.h"
#include "shell/Globals.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"
#include "timing/HeatSheets.h"
#include "timing/frmRisultatiPerBatteria.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace ResultRows;

namespace {

class HeatGridOutput : public ResultsTest
{
protected:
    void SetUp() override
    {
        ResultsTest::SetUp();
        m_lanes = numeroCorsie;
        numeroCorsie = 8;
        addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
        ASSERT_EQ(db().execute(QStringLiteral("INSERT INTO Programma (ProgressivoGara, Gara, SessoGara, CategoriaGara, "
                                              "AnnoGara, LivelloGara, TipoGara) VALUES (1, 'SL50', 'M', '', '', '', "
                                              "'E1')")),
                  1);
        const std::tuple<const char*, const char*, int, const char*> swimmers[] = {
            {"0000011", "ROSSI", 3, "00.30.00"},
            {"0000012", "BIANCHI", 4, "00.29.00"},
            {"0000013", "VERDI", 5, "00.31.00"},
            {"0000014", "NERI", 6, "00.33.00"}};
        for (const auto& [code, name, lane, time] : swimmers) {
            addAthlete(QString::fromLatin1(code), QString::fromLatin1(name), QStringLiteral("MARIO"),
                       QStringLiteral("M"), 2000, QStringLiteral("000001"), QString());
            addEntry(QStringLiteral("SL50"), QStringLiteral("M"), QString(), QString(),
                     {{"CodAtl", code},
                      {"CodSoc", "000001"},
                      {"FlagStaffetta", "A"},
                      {"Batteria", 1},
                      {"Corsia", lane},
                      {"TempoIscrizione", "00.35.00"},
                      {"TempoConseguito", time},
                      {"TempoConseguitoForm", time}});
        }
    }
    void TearDown() override
    {
        if (frmRisultatiPerBatteria::isLoaded())
            frmMain::instance().closeChild(&heat());
        numeroCorsie = m_lanes;
        ResultsTest::TearDown();
    }

    static frmRisultatiPerBatteria& heat() { return frmRisultatiPerBatteria::instance(); }

    // The grid's row of an athlete and the column of a field.
    static QModelIndex cell(const QString& code, const QString& field)
    {
        const auto* m = qobject_cast<const RecordsetModel*>(heat().grdBatteria->model());
        int row = -1;
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->recordset()->valueAt(r, QStringLiteral("CodAtl")).toString() == code)
                row = r;
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->fieldOfColumn(c) == field)
                return m->index(row, c);
        return {};
    }

    // Opens the cell's editor and types or pastes into it; Tab commits.
    void enter(const QString& code, const QString& field, const QString& text, bool paste)
    {
        SCOPED_TRACE((code + u' ' + field + u' ' + text).toStdString());
        const QModelIndex at = cell(code, field);
        ASSERT_TRUE(at.isValid());
        QTableView* g = heat().grdBatteria;
        g->setFocus();
        g->setCurrentIndex(at);
        g->edit(at);
        auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(e, nullptr);
        e->selectAll();
        e->del();
        if (paste) {
            QApplication::clipboard()->setText(text);
            QTest::keyClick(e, Qt::Key_Insert, Qt::ShiftModifier);
        } else {
            QTest::keyClicks(e, text);
        }
        QTest::keyClick(e, Qt::Key_Tab);
        QApplication::processEvents();
    }

    // The result list, the heat sheet and the results file of the event, as text.
    QStringList outputs()
    {
        const EventKey key{QStringLiteral("SL50"), QStringLiteral("M"), QString(), QString(), QString()};
        QStringList out;
        Document doc;
        ResultEvent e;
        e.key = key;
        e.tipoGara = QStringLiteral("E1");
        ResultPrintOptions o;
        EXPECT_TRUE(ResultLists::stampaOrdineArrivo(doc, db(), e, o));
        for (const QString& l : doc.typedLines())
            if (!l.trimmed().isEmpty())
                out.append(QStringLiteral("list: ") + l);
        HeatSheets::Request r;
        r.key = key;
        r.oneHeat = false;
        const GroupedResult sheet = HeatSheets::sheetData(db(), r);
        EXPECT_TRUE(sheet.ok) << sheet.error.toStdString();
        for (const auto& row : sheet.detail) {
            QStringList f;
            for (const QVariant& v : row)
                f.append(v.toString());
            out.append(QStringLiteral("sheet: ") + f.join(u'|'));
        }
        frmMain::instance().trigger(QStringLiteral("mnuCSV"));
        QFile file(dirManifestazioni.toText() + QStringLiteral("Risultati_") + codiceManifestazione.toText() +
                   QStringLiteral(".csv"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        for (const QString& l : QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            out.append(QStringLiteral("file: ") + l);
        return out;
    }

    qint16 m_lanes = 0;
};

} // namespace

TEST_F(HeatGridOutput, SlipsInTheGridLeaveTheResultListHeatSheetAndResultsFileAsTheyWere)
{
    // The results file dates the events it writes: the outputs are taken once that is done.
    outputs();
    const QStringList before = outputs();
    ASSERT_TRUE(before.join(u'\n').contains(QStringLiteral("BIANCHI")));
    const QStringList stored = read(QStringLiteral("SELECT * FROM Iscrizioni ORDER BY ID"));

    frmRisultatiPerBatteria::mostra();
    heat().grdProgramma->setCurrentIndex(heat().grdProgramma->model()->index(0, 3));
    ASSERT_EQ(heat().grdBatteria->model()->rowCount(), 4);

    int beeps = dlg.beeps();
    enter(QStringLiteral("0000011"), QStringLiteral("Corsia"), QStringLiteral("1a"), false);
    EXPECT_EQ(dlg.beeps(), beeps + 1);
    // The event's key only shows: no editor opens on it.
    const QModelIndex sex = cell(QStringLiteral("0000012"), QStringLiteral("SessoGara"));
    EXPECT_FALSE(sex.flags() & Qt::ItemIsEditable);
    heat().grdBatteria->setCurrentIndex(sex);
    heat().grdBatteria->edit(sex);
    EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
    beeps = dlg.beeps();
    enter(QStringLiteral("0000013"), QStringLiteral("Batteria"), QStringLiteral(u"１"), true);
    EXPECT_EQ(dlg.beeps(), beeps + 1);
    beeps = dlg.beeps();
    enter(QStringLiteral("0000014"), QStringLiteral("CodAtl"), QStringLiteral("000011"), false);
    EXPECT_EQ(dlg.beeps(), beeps + 1) << "ROSSI is in the event already";
    // More slips the heat sheet and the scoreboard would print.
    for (const auto& [field, text] : {std::pair{"Batteria", "-3"}, std::pair{"Corsia", ""}, std::pair{"Corsia", "9"},
                                      std::pair{"Corsia", "1,5"}, std::pair{"Batteria", "1e+300"}}) {
        beeps = dlg.beeps();
        enter(QStringLiteral("0000014"), QString::fromLatin1(field), QString::fromLatin1(text), true);
        EXPECT_EQ(dlg.beeps(), beeps + 1) << field << " \"" << text << '"';
    }
    heat().cmdSalva->click();

    EXPECT_EQ(heat().grdBatteria->model()->rowCount(), 4);
    EXPECT_EQ(read(QStringLiteral("SELECT * FROM Iscrizioni ORDER BY ID")), stored);
    EXPECT_EQ(outputs(), before);

    // What is of its kind is taken: a lane of the pool, another heat past fifty, an athlete the
    // event does not hold.
    addAthlete(QStringLiteral("0000015"), QStringLiteral("GIALLI"), QStringLiteral("LUCA"), QStringLiteral("M"), 2000,
               QStringLiteral("000001"), QString());
    enter(QStringLiteral("0000014"), QStringLiteral("Corsia"), QStringLiteral(" 8 "), false);
    enter(QStringLiteral("0000014"), QStringLiteral("CodAtl"), QStringLiteral("15"), false);
    enter(QStringLiteral("0000015"), QStringLiteral("Batteria"), QStringLiteral("51"), true);
    EXPECT_EQ(read(QStringLiteral("SELECT CodAtl, Batteria, Corsia FROM Iscrizioni WHERE Corsia = 8")),
              (QStringList{"0000015|51|8"}));
}
