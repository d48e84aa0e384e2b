// Results typed and pasted into the results window as an operator does, with his slips (seconds
// of 75, a time copied off a printed list, a time with a colon), then the meet's outputs: the
// result list, the heat sheet and the results file hold only proper times in the right order.

#include "ResultsFixture.h"

#include "platform/Database.h"
#include "platform/Document.h"
#include "platform/StatusPanels.h"
#include "resultprint/ResultLists.h"
#include "resultprint/ResultRows.h"
#include "results/frmRisultatiPerCodice.h"
#include "shell/FieldColours.h"
#include "shell/Globals.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"
#include "timing/HeatSheets.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace ResultRows;

namespace {

class TypedTimesOutput : public ResultsTest
{
protected:
    void SetUp() override
    {
        ResultsTest::SetUp();
        addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
        const char* names[] = {"ALFA", "BETA", "GAMMA", "DELTA", "EPSILON"};
        for (int i = 0; i < 5; ++i) {
            const QString code = QStringLiteral("00000%1").arg(i + 1);
            addAthlete(code, QString::fromUtf8(names[i]), QStringLiteral("NOME"), QStringLiteral("M"), 2000,
                       QStringLiteral("000001"), QString());
            addEntry(QStringLiteral("SL100"), QStringLiteral("M"), QString(), QString(),
                     {{"CodAtl", code},
                      {"CodSoc", "000001"},
                      {"Batteria", 1},
                      {"Corsia", i + 1},
                      {"TempoIscrizione", "01.30.00"},
                      {"TempoConseguito", "99.99.99"}});
        }
    }

    // A new result: the athlete's code, then the result box filled by `fill`, then the box left.
    void startResult(const QString& code)
    {
        w().txtCodAtl->setFocus();
        w().txtCodAtl->clear();
        type(code);
        w().txtTempo->setFocus(); // leaving the code box looks the athlete up
        w().txtTempo->clear();
    }
    static void paste(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->clear();
        QApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
    }
    void leaveAndSave()
    {
        w().txtCodAtl->setFocus();
        w().cmdSalva->click();
    }
    QString result(const QString& code)
    {
        return read(QStringLiteral("SELECT TempoConseguito FROM Iscrizioni WHERE CodAtl = ?"), {code}).value(0);
    }
    void expectRefused(const QString& code)
    {
        EXPECT_EQ(FieldColours::colourOf(w().txtTempo), FieldColours::kRed);
        EXPECT_EQ(w().sbStato->panel(2), QStringLiteral("Tempo non valido: Tempo"));
        EXPECT_EQ(result(code), QStringLiteral("99.99.99")) << "nothing of the row is saved";
        EXPECT_FALSE(w().lblCognome->text().isEmpty()) << "the row stays for the correction";
    }
};

} // namespace

TEST_F(TypedTimesOutput, ResultListHeatSheetAndResultsFileHoldOnlyProperTimesInOrder)
{
    open();
    chooseEvent(QStringLiteral("SL100"), QStringLiteral("M"));
    w().cmdNuovo->click();

    startResult(QStringLiteral("1"));
    paste(w().txtTempo, QStringLiteral(" 1.23.45")); // the printed form of 01.23.45
    leaveAndSave();
    EXPECT_EQ(result(QStringLiteral("000001")), QStringLiteral("01.23.45"));

    startResult(QStringLiteral("2"));
    type(QStringLiteral("4000"));
    leaveAndSave();
    EXPECT_EQ(result(QStringLiteral("000002")), QStringLiteral("00.40.00"));

    startResult(QStringLiteral("3"));
    type(QStringLiteral("75")); // two digits of 18 or more are seconds: 00.75.00 is no time
    w().txtCodAtl->setFocus();
    EXPECT_EQ(w().txtTempo->text(), QStringLiteral("75."));
    EXPECT_EQ(FieldColours::colourOf(w().txtTempo), FieldColours::kRed);
    EXPECT_EQ(w().sbStato->panel(2), QStringLiteral("Tempo non valido: Tempo"));
    w().cmdSalva->click();
    expectRefused(QStringLiteral("000003"));
    w().txtTempo->setFocus();
    w().txtTempo->clear();
    type(QStringLiteral("1.10"));
    leaveAndSave();
    EXPECT_EQ(result(QStringLiteral("000003")), QStringLiteral("01.10.00"));

    startResult(QStringLiteral("4"));
    paste(w().txtTempo, QStringLiteral("1:02.3"));
    w().cmdSalva->click(); // saved without leaving the box: the save completes and checks it
    expectRefused(QStringLiteral("000004"));
    paste(w().txtTempo, QStringLiteral("1.02.30"));
    leaveAndSave();
    EXPECT_EQ(result(QStringLiteral("000004")), QStringLiteral("01.02.30"));

    // A disqualified swimmer: no result, a note and the time he swam, typed with the filter's dots.
    startResult(QStringLiteral("5"));
    w().cboNote->setEditText(QStringLiteral("Squal. V"));
    w().txtTempoSqual->setFocus();
    type(QStringLiteral("5987"));
    EXPECT_EQ(w().txtTempoSqual->text(), QStringLiteral("59.87."));
    leaveAndSave();
    EXPECT_EQ(read(QStringLiteral("SELECT TempoConseguito, temposqual FROM Iscrizioni WHERE CodAtl = '000005'")),
              (QStringList{"99.99.99|00.59.87"}));
    w().cmdFineInserimento->click();

    const EventKey key{QStringLiteral("SL100"), QStringLiteral("M"), QString(), QString(), QString()};

    // The result list: by result, every time in its printed form.
    Document doc;
    ResultEvent e;
    e.key = key;
    e.tipoGara = QStringLiteral("E1");
    ResultPrintOptions o;
    ASSERT_TRUE(ResultLists::stampaOrdineArrivo(doc, db(), e, o));
    const QStringList lines = doc.typedLines();
    const std::pair<const char*, const char*> listed[] = {{"BETA", "   40.00"},
                                                          {"DELTA", " 1.02.30"},
                                                          {"GAMMA", " 1.10.00"},
                                                          {"ALFA", " 1.23.45"},
                                                          {"EPSILON", "Squal. V"}};
    int last = -1;
    for (const auto& [name, time] : listed) {
        const auto at = std::find_if(lines.cbegin(), lines.cend(),
                                     [&name = name](const QString& l) { return l.contains(QString::fromUtf8(name)); });
        ASSERT_NE(at, lines.cend()) << name;
        const int i = int(at - lines.cbegin());
        EXPECT_GT(i, last) << name << " out of order: " << lines.join(u'\n').toStdString();
        EXPECT_TRUE(at->contains(QString::fromUtf8(time))) << at->toStdString();
        last = i;
    }
    for (const QString& l : lines)
        EXPECT_FALSE(l.contains(QStringLiteral("75.")) || l.contains(QStringLiteral("59.87.")) ||
                     l.contains(QStringLiteral("1:")))
            << l.toStdString();

    // The heat sheet of the finished heat: arrivals by result.
    HeatSheets::Request r;
    r.key = key;
    r.oneHeat = true;
    r.batteria = QStringLiteral("1");
    const GroupedResult sheet = HeatSheets::sheetData(db(), r);
    ASSERT_TRUE(sheet.ok) << sheet.error.toStdString();
    const int code = int(sheet.fields.indexOf(QStringLiteral("CodAtl")));
    ASSERT_GE(code, 0);
    QStringList order;
    for (const auto& row : sheet.detail)
        order.append(row[code].toString());
    EXPECT_EQ(order, (QStringList{"000002", "000004", "000003", "000001", "000005"}));

    // The results file: six digits mmsscc in every time field, in result order.
    frmMain::instance().trigger(QStringLiteral("mnuCSV"));
    QFile f(dirManifestazioni.toText() + QStringLiteral("Risultati_") + codiceManifestazione.toText() +
            QStringLiteral(".csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    QStringList rows = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_FALSE(rows.isEmpty());
    rows.removeFirst();
    QStringList times;
    for (const QString& row : rows) {
        const QStringList field = row.split(u';');
        ASSERT_GE(field.size(), 18) << row.toStdString();
        times.append(field[15] + u'/' + field[17]);
    }
    EXPECT_EQ(times, (QStringList{"004000/_", "010230/_", "011000/_", "012345/_", "005987/S"}));
}
