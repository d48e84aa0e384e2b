// A heat-grid row stays the entry it is, and a relay leg is a swimmer of the meet with his name:
// the grid's relay flag only shows, a leg code typed short is stored as the meet holds it, a leg
// of no one is refused, a changed leg takes its swimmer's name or none; the result list, the heat
// sheet and the results file follow, and the file reads back whole by the program's own reader.

#include "ResultsFixture.h"

#include "platform/Database.h"
#include "platform/Document.h"
#include "platform/Progress.h"
#include "platform/RecordsetModel.h"
#include "platform/StatusPanels.h"
#include "resultfiles/ResultsFileReader.h"
#include "resultprint/ResultLists.h"
#include "resultprint/ResultRows.h"
#include "results/frmRisultatiPerCodice.h"
#include "shell/Globals.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"
#include "support/ScriptedDialogs.h"
#include "timing/HeatSheets.h"
#include "timing/frmRisultatiPerBatteria.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace ResultRows;

namespace {

class RelayLegRule : public ResultsTest
{
protected:
    void SetUp() override
    {
        ResultsTest::SetUp();
        m_lanes = numeroCorsie;
        numeroCorsie = 8;
        addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
        addClub(QStringLiteral("000002"), QStringLiteral("ALTRO CLUB"));
        for (const auto& [progr, gara] : {std::pair{1, "SL100"}, std::pair{2, "SL4X100"}})
            ASSERT_EQ(db().execute(QStringLiteral("INSERT INTO Programma (ProgressivoGara, Gara, SessoGara, "
                                                  "CategoriaGara, AnnoGara, LivelloGara, TipoGara) "
                                                  "VALUES (?, ?, 'M', '', '', '', 'E1')"),
                                   {progr, QString::fromLatin1(gara)}),
                      1);
        const std::tuple<const char*, const char*, const char*, const char*> swimmers[] = {
            {"0000001", "ROSSI", "Ugo", "000001"},  {"0000002", "BIANCHI", "Pio", "000001"},
            {"0000003", "VERDI", "Leo", "000001"},  {"0000004", "NERI", "Ivo", "000001"},
            {"0000005", "GIALLI", "Max", "000001"}, {"0000006", "MORO", "Ciro", "000002"}};
        for (const auto& [code, surname, name, club] : swimmers)
            addAthlete(QString::fromLatin1(code), QString::fromLatin1(surname), QString::fromLatin1(name),
                       QStringLiteral("M"), 2000, QString::fromLatin1(club), QString());
        const std::tuple<const char*, int, const char*> entries[] = {
            {"0000001", 3, "00.30.00"}, {"0000002", 4, "00.29.00"}, {"0000003", 5, "00.31.00"}};
        for (const auto& [code, lane, time] : entries)
            m_ids.append(addEntry(QStringLiteral("SL100"), QStringLiteral("M"), QString(), QString(),
                                  {{"CodAtl", code},
                                   {"CodSoc", "000001"},
                                   {"FlagStaffetta", "A"},
                                   {"Batteria", 1},
                                   {"Corsia", lane},
                                   {"TempoIscrizione", "00.35.00"},
                                   {"TempoConseguito", time},
                                   {"TempoConseguitoForm", time}}));
        m_team = addEntry(QStringLiteral("SL4X100"), QStringLiteral("M"), QString(), QString(),
                          {{"FlagStaffetta", "S"},
                           {"CodSoc", "000001"},
                           {"ProgrStaf", "1"},
                           {"CodAtl", "0000001"},
                           {"CodAtl1", "0000002"},
                           {"CodAtl2", "0000003"},
                           {"CodAtl3", "0000004"},
                           {"Staff1", "ROSSI Ugo"},
                           {"Staff2", "BIANCHI Pio"},
                           {"Staff3", "VERDI Leo"},
                           {"Staff4", "NERI Ivo"},
                           {"Batteria", 1},
                           {"Corsia", 4},
                           {"TempoIscrizione", "04.10.00"},
                           {"TempoConseguito", "04.00.00"},
                           {"TempoConseguitoForm", "04.00.00"},
                           {"Passaggio1", "00.28.00"},
                           {"Passaggio2", "01.00.00"},
                           {"Passaggio3", "01.28.00"},
                           {"Passaggio4", "02.00.00"},
                           {"Passaggio5", "02.28.00"},
                           {"Passaggio6", "03.00.00"},
                           {"Passaggio7", "03.28.00"}});
    }
    void TearDown() override
    {
        if (frmRisultatiPerBatteria::isLoaded())
            frmMain::instance().closeChild(&heat());
        numeroCorsie = m_lanes;
        ResultsTest::TearDown();
    }

    static frmRisultatiPerBatteria& heat() { return frmRisultatiPerBatteria::instance(); }

    // The heat window on the first heat of the programme's row `event` (0: SL100, 1: SL4X100).
    void openHeat(int event)
    {
        frmRisultatiPerBatteria::mostra();
        heat().grdProgramma->setCurrentIndex(heat().grdProgramma->model()->index(event == 0 ? 1 : 0, 2));
        heat().grdProgramma->setCurrentIndex(heat().grdProgramma->model()->index(event, 3));
        ASSERT_GT(heat().grdBatteria->model()->rowCount(), 0);
    }

    static QModelIndex cell(qint64 id, const QString& field)
    {
        const auto* m = qobject_cast<const RecordsetModel*>(heat().grdBatteria->model());
        int row = -1;
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->recordset()->valueAt(r, QStringLiteral("ID")).toLongLong() == id)
                row = r;
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->fieldOfColumn(c) == field)
                return m->index(row, c);
        return {};
    }

    // Opens the cell's editor and types or pastes into it; Tab commits.
    void enter(qint64 id, const QString& field, const QString& text, bool paste = false)
    {
        SCOPED_TRACE((field + u' ' + text).toStdString());
        const QModelIndex at = cell(id, field);
        ASSERT_TRUE(at.isValid());
        QTableView* g = heat().grdBatteria;
        g->setFocus();
        g->setCurrentIndex(at);
        g->edit(at);
        auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(e, nullptr) << "no editor";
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

    static QString resultsPath()
    {
        return dirManifestazioni.toText() + QStringLiteral("Risultati_") + codiceManifestazione.toText() +
               QStringLiteral(".csv");
    }

    // The result list of both events, the heat sheets and the results file, as text; the file is
    // read back by the program's own reader, which must take it whole.
    QStringList outputs()
    {
        QStringList out;
        for (const char* gara : {"SL100", "SL4X100"}) {
            const EventKey key{QString::fromLatin1(gara), QStringLiteral("M"), QString(), QString(), QString()};
            Document doc;
            ResultEvent e;
            e.key = key;
            e.tipoGara = QStringLiteral("E1");
            EXPECT_TRUE(ResultLists::stampaOrdineArrivo(doc, db(), e, ResultPrintOptions()));
            for (const QString& l : doc.typedLines())
                if (!l.trimmed().isEmpty())
                    out.append(QStringLiteral("list: ") + l.simplified());
            HeatSheets::Request r;
            r.key = key;
            const GroupedResult sheet = HeatSheets::sheetData(db(), r);
            EXPECT_TRUE(sheet.ok) << sheet.error.toStdString();
            for (const auto& row : sheet.detail) {
                QStringList f;
                for (const QVariant& v : row)
                    f.append(v.toString());
                out.append(QStringLiteral("sheet: ") + f.join(u'|'));
            }
        }
        dlg.clear();
        frmMain::instance().trigger(QStringLiteral("mnuCSV"));
        for (const QString& m : dlg.messageTexts())
            out.append(QStringLiteral("said: ") + m.section(u'\n', 1));
        QFile file(resultsPath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        for (const QString& l : QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            out.append(QStringLiteral("file: ") + l);
        NoProgress progress;
        const ResultsFileReader::Outcome back = ResultsFileReader::read(db(), resultsPath(), progress);
        EXPECT_TRUE(back.completed) << back.message.toStdString();
        return out;
    }

    static QString joined(const QStringList& l) { return l.join(u'\n'); }

    QVector<qint64> m_ids; // ROSSI, BIANCHI, VERDI
    qint64 m_team = 0;
    qint16 m_lanes = 0;
};

} // namespace

// The flag turned over and back took any athlete past the athlete check; "S" on an individual
// event dropped the swimmer from the results file. The flag only shows, as the event's key does.
TEST_F(RelayLegRule, TheRelayFlagOnlyShowsAndAnIndividualRowKeepsItsOwnAthlete)
{
    outputs();
    const QStringList before = outputs();
    ASSERT_TRUE(joined(before).contains(QStringLiteral("BIANCHI")));
    const QStringList stored = read(QStringLiteral("SELECT * FROM Iscrizioni ORDER BY ID"));

    openHeat(0);
    const qint64 bianchi = m_ids[1];
    const QModelIndex flag = cell(bianchi, QStringLiteral("FlagStaffetta"));
    ASSERT_TRUE(flag.isValid());
    EXPECT_FALSE(flag.flags() & Qt::ItemIsEditable);
    heat().grdBatteria->setCurrentIndex(flag);
    heat().grdBatteria->edit(flag);
    EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr) << "an editor opened on the flag";
    EXPECT_FALSE(heat().grdBatteria->model()->setData(flag, QStringLiteral("S")));
    // ROSSI's code, whole, short or pasted, on BIANCHI's row: ROSSI is in the event already.
    for (const auto& [text, paste] : {std::pair{"0000001", false}, std::pair{"1", false}, std::pair{" 01 ", true}}) {
        const int beeps = dlg.beeps();
        enter(bianchi, QStringLiteral("CodAtl"), QString::fromLatin1(text), paste);
        EXPECT_EQ(dlg.beeps(), beeps + 1) << text;
    }
    heat().cmdSalva->click();
    EXPECT_EQ(read(QStringLiteral("SELECT * FROM Iscrizioni ORDER BY ID")), stored);
    frmMain::instance().closeChild(&heat());
    EXPECT_EQ(outputs(), before);
}

// A leg code typed in the grid kept the old leg's name, and one typed short found no one.
TEST_F(RelayLegRule, ALegTypedInTheGridIsTheMeetsSwimmerWithHisNameOrNone)
{
    openHeat(1);
    enter(m_team, QStringLiteral("CodAtl"), QStringLiteral("0000004"));
    enter(m_team, QStringLiteral("CodAtl1"), QStringLiteral("5"));
    enter(m_team, QStringLiteral("CodAtl2"), QStringLiteral(" 06 "), true); // a swimmer of another club
    enter(m_team, QStringLiteral("CodAtl3"), QStringLiteral("0000002"));
    heat().cmdSalva->click();
    EXPECT_EQ(read(QStringLiteral("SELECT CodAtl, CodAtl1, CodAtl2, CodAtl3, Staff1, Staff2, Staff3, Staff4 "
                                  "FROM Iscrizioni WHERE ID = ?"),
                   {m_team}),
              QStringList{QStringLiteral("0000004|0000005|0000006|0000002|NERI Ivo|GIALLI Max||BIANCHI Pio")});
    frmMain::instance().closeChild(&heat());

    QStringList relaySheet;
    for (const QString& l : outputs())
        if (l.startsWith(QLatin1String("sheet: ")) && l.contains(QLatin1String("SL4X100")))
            relaySheet.append(l);
    ASSERT_EQ(relaySheet.size(), 1);
    // The heat sheet names each leg's own swimmer, never the old one's.
    EXPECT_TRUE(relaySheet[0].contains(QStringLiteral("|NERI Ivo|GIALLI Max||BIANCHI Pio|")))
        << relaySheet[0].toStdString();
    const QString out = joined(outputs());
    // The results file names the legs the codes hold.
    EXPECT_TRUE(out.contains(QStringLiteral(";GIALLI;MAX;")) || out.contains(QStringLiteral(";GIALLI;Max;")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral(";MORO;"))) << out.toStdString();
}

// A leg of no one, or a number two codes of the meet hold, is refused: the grid cell keeps its
// value with a beep (and a word where the meet holds the number twice); typed whole it is taken.
TEST_F(RelayLegRule, AGridLegOfNoOneOrOfTwoCodesKeepsItsValue)
{
    addAthlete(QStringLiteral("000007"), QStringLiteral("BRUNI"), QStringLiteral("Eli"), QStringLiteral("M"), 2000,
               QStringLiteral("000001"), QString());
    addAthlete(QStringLiteral("0000007"), QStringLiteral("SARTI"), QStringLiteral("Gio"), QStringLiteral("M"), 2000,
               QStringLiteral("000001"), QString());
    openHeat(1);
    const QStringList stored = read(QStringLiteral("SELECT * FROM Iscrizioni ORDER BY ID"));
    for (const auto& [field, text, word] :
         {std::tuple{"CodAtl3", "9999999", false}, std::tuple{"CodAtl", "8", false}, std::tuple{"CodAtl1", "7", true},
          std::tuple{"CodAtl2", "07", true}, std::tuple{"CodAtl2", "00007", true}}) {
        for (bool paste : {false, true}) {
            dlg.clear();
            enter(m_team, QString::fromLatin1(field), QString::fromLatin1(text), paste);
            EXPECT_EQ(dlg.beeps(), 1) << field << ' ' << text;
            const QStringList said = dlg.messageTexts();
            if (word) {
                ASSERT_EQ(said.size(), 1) << field << ' ' << text;
                EXPECT_TRUE(said[0].contains(QStringLiteral("Frazione"))) << said[0].toStdString();
                EXPECT_TRUE(said[0].contains(QString::fromLatin1(text))) << said[0].toStdString();
            } else {
                EXPECT_TRUE(said.isEmpty()) << said.join(u'\n').toStdString();
            }
        }
    }
    heat().cmdSalva->click();
    EXPECT_EQ(read(QStringLiteral("SELECT * FROM Iscrizioni ORDER BY ID")), stored);
    // Typed whole, each of the two is his own.
    enter(m_team, QStringLiteral("CodAtl1"), QStringLiteral("000007"));
    enter(m_team, QStringLiteral("CodAtl2"), QStringLiteral("0000007"));
    EXPECT_EQ(read(QStringLiteral("SELECT CodAtl1, CodAtl2, Staff2, Staff3 FROM Iscrizioni WHERE ID = ?"), {m_team}),
              QStringList{QStringLiteral("000007|0000007|BRUNI Eli|SARTI Gio")});
    // The individual rows find an athlete by the same routine: a number two codes hold (neither
    // of them the seven digits typed) is refused with a word.
    frmMain::instance().closeChild(&heat());
    addAthlete(QStringLiteral("000008"), QStringLiteral("POLI"), QStringLiteral("Ada"), QStringLiteral("M"), 2000,
               QStringLiteral("000001"), QString());
    addAthlete(QStringLiteral("08"), QStringLiteral("COSTA"), QStringLiteral("Ivo"), QStringLiteral("M"), 2000,
               QStringLiteral("000001"), QString());
    openHeat(0);
    dlg.clear();
    enter(m_ids[2], QStringLiteral("CodAtl"), QStringLiteral("8"));
    EXPECT_EQ(dlg.beeps(), 1);
    ASSERT_EQ(dlg.messageTexts().size(), 1);
    EXPECT_TRUE(dlg.messageTexts()[0].contains(QStringLiteral("Codice"))) << dlg.messageTexts()[0].toStdString();
    EXPECT_EQ(read(QStringLiteral("SELECT CodAtl FROM Iscrizioni WHERE ID = ?"), {m_ids[2]}),
              QStringList{QStringLiteral("0000003")});
    // A number one code holds is that code, as the meet holds it.
    enter(m_ids[2], QStringLiteral("CodAtl"), QStringLiteral("5"));
    EXPECT_EQ(read(QStringLiteral("SELECT CodAtl FROM Iscrizioni WHERE ID = ?"), {m_ids[2]}),
              QStringList{QStringLiteral("0000005")});
}

// The results window's relay tab: a leg typed short is stored as the meet holds it with its
// name; a leg of no one turns its box red, names the leg and stores nothing of the team; an
// older meet's club code of seven digits can be typed.
TEST_F(RelayLegRule, TheRelayTabStoresALegAsTheMeetHoldsItAndRefusesOneOfNoOne)
{
    open();
    w().tabIscrizioni->setCurrentIndex(1);
    for (const auto& [box, value] :
         {std::pair{w().cboGaraStaf, QStringLiteral("SL4X100")}, std::pair{w().cboSessoStaf, QStringLiteral("M")}})
        box->setCurrentIndex(box->findText(value));
    ASSERT_EQ(w().grdRisultatiStaf->model()->rowCount(), 1);
    w().grdRisultatiStaf->setCurrentIndex(w().grdRisultatiStaf->model()->index(0, 1));
    const QStringList stored = read(QStringLiteral("SELECT * FROM Iscrizioni ORDER BY ID"));
    const auto typeInto = [this](QComboBox* box, const QString& text) {
        box->setFocus();
        box->lineEdit()->selectAll();
        box->lineEdit()->del();
        type(text);
        w().txtTempoStaf->setFocus();
    };
    w().cmdModifica->click();
    typeInto(w().cboCodAtlStaf1, QStringLiteral("5"));
    EXPECT_EQ(w().cboCodAtlStaf1->currentText(), QStringLiteral("0000005"));
    EXPECT_EQ(w().txtCognomeNomeStaf1->text(), QStringLiteral("GIALLI Max"));
    typeInto(w().cboCodAtlStaf2, QStringLiteral("9999999"));
    EXPECT_TRUE(w().sbStato->panel(2).contains(QStringLiteral("Frazione 3"))) << w().sbStato->panel(2).toStdString();
    EXPECT_TRUE(w().txtCognomeNomeStaf2->text().isEmpty());
    const int beeps = dlg.beeps();
    w().cmdSalva->click();
    EXPECT_GT(dlg.beeps(), beeps);
    EXPECT_EQ(w().statoEdit(), QStringLiteral("EDIT"));
    EXPECT_EQ(read(QStringLiteral("SELECT * FROM Iscrizioni ORDER BY ID")), stored) << "a leg of no one was stored";

    // A swimmer of another club is a swimmer of the meet: stored, with no name.
    typeInto(w().cboCodAtlStaf2, QStringLiteral("6"));
    w().cmdSalva->click();
    EXPECT_EQ(w().statoEdit(), QStringLiteral("LEGGO"));
    EXPECT_EQ(read(QStringLiteral("SELECT CodAtl, CodAtl1, CodAtl2, CodAtl3, Staff1, Staff2, Staff3, Staff4 "
                                  "FROM Iscrizioni WHERE ID = ?"),
                   {m_team}),
              QStringList{QStringLiteral("0000001|0000005|0000006|0000004|ROSSI Ugo|GIALLI Max||NERI Ivo")});

    // A club code of seven characters is typed whole and found.
    addClub(QStringLiteral("0000099"), QStringLiteral("CLUB ANTICO"));
    w().cmdNuovo->click();
    w().cboCodSocStaf->setFocus();
    const int before = dlg.beeps();
    type(QStringLiteral("0000099"));
    EXPECT_EQ(dlg.beeps(), before);
    EXPECT_EQ(w().cboCodSocStaf->currentText(), QStringLiteral("0000099"));
    w().txtTempoStaf->setFocus();
    EXPECT_EQ(w().cboSocietaStaf->currentText(), QStringLiteral("CLUB ANTICO"));
    w().cmdAnnulla->click();
    // The window keeps its relay event for its next opening: it is left with none.
    w().cboGaraStaf->setCurrentIndex(w().cboGaraStaf->findText(QString()));
}

// A leg or an athlete stored before the rule, that the meet does not hold, would stop the
// program's own import: the results file leaves the row out, counts it and names it.
TEST_F(RelayLegRule, TheResultsFileLeavesOutAndNamesARowItsImportWouldRefuse)
{
    ASSERT_EQ(db().execute(QStringLiteral("UPDATE Iscrizioni SET CodAtl1 = '9999999' WHERE ID = ?"), {m_team}), 1);
    ASSERT_EQ(db().execute(QStringLiteral("UPDATE Iscrizioni SET CodAtl = '8888888' WHERE ID = ?"), {m_ids[2]}), 1);
    const QStringList out = outputs();
    const QString text = joined(out);
    EXPECT_TRUE(text.contains(QStringLiteral("2 righe NON convertite"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("9999999 non presente"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("8888888 non presente"))) << text.toStdString();
    // The rows the meet holds are written; the relay team is not.
    EXPECT_TRUE(text.contains(QStringLiteral(";ROSSI;"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral(";NERI;"))) << text.toStdString();
}
