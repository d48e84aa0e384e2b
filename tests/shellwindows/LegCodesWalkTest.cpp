// Every relay leg box and leg column, found in the program itself: the boxes and grid cells of
// every window the menus and their buttons open that hold a leg's code. Codes short, padded, of a
// swimmer of another club, of no one and of nobody's digits are typed and pasted into each and
// saved: a stored leg is an athlete's code as the meet holds it (or the stored team's leg left as
// it was), or the save was refused with a word; each leg's name is its code's or empty; a results
// file made after it all reads back whole by the program's own reader.

#include "ShellWindowsSupport.h"

#include "entries/frmIscrizioneAtleti.h"
#include "platform/Database.h"
#include "platform/Progress.h"
#include "platform/ReadCheck.h"
#include "platform/RecordsetModel.h"
#include "platform/StatusPanels.h"
#include "resultfiles/ResultsFileReader.h"
#include "results/KindCellDelegate.h"
#include "results/frmRisultatiPerCodice.h"
#include "shell/Globals.h"
#include "shell/ValueKinds.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"
#include "support/OpenMeetTest.h"
#include "support/TypeText.h"
#include "timing/frmRisultatiPerBatteria.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <map>
#include <set>

namespace {

const char* const kLegColumns[] = {"CodAtl", "CodAtl1", "CodAtl2", "CodAtl3"};

// The codes the operator types or pastes into a leg.
const QStringList& inputs()
{
    static const QStringList l{QStringLiteral("11"),      // short: ROSSI 0000011
                               QStringLiteral(" 012 "),   // blanks and a zero: BIANCHI
                               QStringLiteral("0000014"), // padded: NERI, held as 000014
                               QStringLiteral("15"),      // a swimmer of another club
                               QStringLiteral("16"),      // two codes hold the number
                               QStringLiteral("9999999"), // no one
                               QStringLiteral("0000000"), // nobody's digits
                               QStringLiteral("0"),       QString()};
    return l;
}

// A leg's kind: a code of up to seven digits, not padded, that names itself a leg ("Codice
// frazione n" in the relay tabs; in the grid the column's kind on the row).
bool isLegKind(const ValueKinds::BoxKind& k)
{
    return k.kind == ValueKinds::Kind::Code && k.length == 7 && k.padTo == 0;
}
bool isLegBox(const ValueKinds::BoxKind& k)
{
    return isLegKind(k) && k.caption.startsWith(QLatin1String("Codice frazione"));
}

struct Found
{
    QString window; // class name
    QPointer<QWidget> box;
    QPointer<QAbstractItemView> view;
    int column = -1;
    QString field; // the leg column a box or a column writes

    QString name() const
    {
        return window + u'/' + (box ? box->objectName() : view ? view->objectName() + u':' + field : QString());
    }
};

class LegCodesWalk : public OpenMeetTest
{
protected:
    void SetUp() override
    {
        OpenMeetTest::SetUp();
        addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
        addClub(QStringLiteral("000002"), QStringLiteral("ALTRO CLUB"));
        Connection& db = deOrvex::Manifestazione();
        ASSERT_GE(db.execute(QStringLiteral("UPDATE InfGenMan SET numcorsieman = 8")), 0);
        for (const auto& [code, surname, club] :
             {std::tuple{"0000011", "ROSSI", "000001"}, std::tuple{"0000012", "BIANCHI", "000001"},
              std::tuple{"0000013", "VERDI", "000001"}, std::tuple{"000014", "NERI", "000001"},
              std::tuple{"0000015", "MORO", "000002"}, std::tuple{"000016", "POLI", "000001"},
              std::tuple{"0000016", "COSTA", "000001"}})
            ASSERT_EQ(db.execute(QStringLiteral("INSERT INTO Atleti (CodAtl, CodSoc, Cognome, Nome, Anno, Sesso) "
                                                "VALUES (?, ?, ?, 'MARIO', 2000, 'M')"),
                                 {QString::fromLatin1(code), QString::fromLatin1(club), QString::fromLatin1(surname)}),
                      1);
        for (const auto& [progr, gara] : {std::pair{10, "SL100"}, std::pair{20, "SL4X100"}})
            ASSERT_EQ(db.execute(QStringLiteral("INSERT INTO Programma (ProgressivoGara, Gara, SessoGara, "
                                                "CategoriaGara, AnnoGara, LivelloGara, DurataGara, TipoGara, "
                                                "NumeroBatterie) VALUES (?, ?, 'M', '', '', '', 20, 'E1', 1)"),
                                 {progr, QString::fromLatin1(gara)}),
                      1);
        ASSERT_EQ(db.execute(QStringLiteral(
                      "INSERT INTO Iscrizioni (CodAtl, CodSoc, Gara, SessoGara, CategoriaGara, AnnoGara, "
                      "LivelloGara, FlagStaffetta, TempoIscrizione, TempoConseguito, Batteria, Corsia) "
                      "VALUES ('0000011', '000001', 'SL100', 'M', '', '', '', 'A', '01.10.00', '01.05.00', 1, 4)")),
                  1);
        ASSERT_EQ(db.execute(QStringLiteral(
                      "INSERT INTO Iscrizioni (CodAtl, CodSoc, Gara, CodGaraKTL, SessoGara, CategoriaGara, AnnoGara, "
                      "LivelloGara, FlagStaffetta, ProgrStaf, TempoIscrizione, TempoIscrizioneForm, "
                      "TempoConseguito, Batteria, Corsia, Passaggio2, Passaggio4, Passaggio6) "
                      "VALUES ('0000011', '000001', 'SL4X100', 89, 'M', '', '', '', 'S', '1', '04.10.00', "
                      "'04.10.00', '04.00.00', 1, 3, '01.00.00', '02.00.00', '03.00.00')")),
                  1);
        m_team = db.lastInsertId();
        restoreTeam();
        meetName = QFileInfo(meetPath).fileName();
    }

    void TearDown() override
    {
        ReadCheck::newAction();
        shellwin::closeWindows();
        OpenMeetTest::TearDown();
    }

    // The team as the walk starts each input from: ROSSI, BIANCHI, a leg of no one stored before
    // the rule (kept until changed), and none.
    void restoreTeam()
    {
        ASSERT_EQ(deOrvex::Manifestazione().execute(
                      QStringLiteral("UPDATE Iscrizioni SET CodAtl = '0000011', CodAtl1 = '0000012', "
                                     "CodAtl2 = '0099001', CodAtl3 = '', Staff1 = 'ROSSI MARIO', "
                                     "Staff2 = 'BIANCHI MARIO', Staff3 = 'ESTERNO Uno', Staff4 = '' WHERE ID = ?"),
                      {m_team}),
                  1);
    }
    QStringList team()
    {
        return rows(QStringLiteral("SELECT IFNULL(CodAtl, ''), IFNULL(CodAtl1, ''), IFNULL(CodAtl2, ''), "
                                   "IFNULL(CodAtl3, ''), IFNULL(Staff1, ''), IFNULL(Staff2, ''), IFNULL(Staff3, ''), "
                                   "IFNULL(Staff4, '') FROM Iscrizioni WHERE ID = ") +
                    QString::number(m_team))
            .value(0)
            .split(u'|');
    }
    QString clubName(const QString& code)
    {
        if (code.isEmpty())
            return QString();
        return deOrvex::Manifestazione()
            .scalar(QStringLiteral("SELECT Cognome || ' ' || Nome FROM Atleti WHERE CodAtl = ? AND CodSoc = '000001'"),
                    {code})
            .toString();
    }
    int held(const QString& code)
    {
        return deOrvex::Manifestazione()
            .scalar(QStringLiteral("SELECT count(*) FROM Atleti WHERE CodAtl = ?"), {code})
            .toInt();
    }

    void take(QWidget* window, std::map<QString, Found>& found)
    {
        const QString cls = QString::fromUtf8(window->metaObject()->className());
        for (QWidget* w : window->findChildren<QWidget*>())
            if (const ValueKinds::BoxKind* k = ValueKinds::kindOf(w); k && isLegBox(*k)) {
                Found f{cls, w, nullptr, -1, QString()};
                const QString n = w->objectName();
                f.field = QString::fromLatin1(kLegColumns[n.back().isDigit() ? n.back().digitValue() : 0]);
                found.emplace(f.name(), f);
            }
        for (QAbstractItemView* v : window->findChildren<QAbstractItemView*>()) {
            const auto* m = qobject_cast<const RecordsetModel*>(v->model());
            if (!m)
                continue;
            for (int c = 0; c < m->columnCount(); ++c) {
                auto* d = qobject_cast<KindCellDelegate*>(v->itemDelegateForColumn(c));
                if (!d || !m->isEditableColumn(c))
                    continue;
                bool leg = false;
                for (int r = 0; r < m->rowCount() && !leg; ++r)
                    leg = isLegKind(d->kindAt(m->index(r, c)));
                // A grid not yet showing rows still names its leg columns.
                leg = leg || m->fieldOfColumn(c).startsWith(QLatin1String("CodAtl"));
                if (leg) {
                    Found f{cls, nullptr, v, c, m->fieldOfColumn(c)};
                    found.emplace(f.name(), f);
                }
            }
        }
    }

    // The relay tab of a window with a relay tab, on the team, in "Modifica".
    QWidget* relayTab(const QString& cls)
    {
        QWidget* page = nullptr;
        if (cls == QLatin1String("frmIscrizioneAtleti")) {
            auto& w = frmIscrizioneAtleti::instance();
            m_openers.show(&w);
            if (w.statoEdit() != QLatin1String("LEGGO"))
                w.findChild<QPushButton*>(QStringLiteral("cmdAnnulla"))->click();
            w.tabIscrizioni->setCurrentIndex(1);
            emit w.grdIscrizioniStaf->horizontalHeader()->sectionClicked(0);
            w.findChild<QPushButton*>(QStringLiteral("cmdModifica"))->click();
            page = w.tabIscrizioni->widget(1);
        } else if (cls == QLatin1String("frmRisultatiPerCodice")) {
            auto& w = frmRisultatiPerCodice::instance();
            m_openers.show(&w);
            if (w.statoEdit() != QLatin1String("LEGGO"))
                w.findChild<QPushButton*>(QStringLiteral("cmdAnnulla"))->click();
            w.tabIscrizioni->setCurrentIndex(1);
            for (const auto& [box, value] :
                 {std::pair{w.cboGaraStaf, QStringLiteral("SL4X100")}, std::pair{w.cboSessoStaf, QStringLiteral("M")}})
                box->setCurrentIndex(box->findText(value));
            emit w.grdRisultatiStaf->horizontalHeader()->sectionClicked(0);
            w.findChild<QPushButton*>(QStringLiteral("cmdModifica"))->click();
            page = w.tabIscrizioni->widget(1);
        }
        return page;
    }
    static QWidget* windowOf(const QString& cls)
    {
        if (cls == QLatin1String("frmIscrizioneAtleti"))
            return &frmIscrizioneAtleti::instance();
        return &frmRisultatiPerCodice::instance();
    }
    static void press(const QString& cls, const char* button)
    {
        windowOf(cls)->findChild<QPushButton*>(QString::fromLatin1(button))->click();
    }
    static QString state(const QString& cls)
    {
        return cls == QLatin1String("frmIscrizioneAtleti") ? frmIscrizioneAtleti::instance().statoEdit()
                                                           : frmRisultatiPerCodice::instance().statoEdit();
    }
    static QString panel(const QString& cls)
    {
        return cls == QLatin1String("frmIscrizioneAtleti") ? frmIscrizioneAtleti::instance().sbStato->panel(2)
                                                           : frmRisultatiPerCodice::instance().sbStato->panel(2);
    }

    // What holds after an input: every leg an athlete's code as the meet holds it or the stored
    // leg left as it was; a changed leg's name its code's or none, an unchanged one its stored name.
    void judge(const QStringList& before, const QStringList& now, const QString& typed)
    {
        ASSERT_EQ(now.size(), 8);
        for (int i = 0; i < 4; ++i) {
            const QString& code = now[i];
            EXPECT_TRUE(code.isEmpty() || code == before[i] || held(code) > 0)
                << "leg " << i + 1 << " \"" << code.toStdString() << "\" of no one";
            const QString name = code == before[i] ? before[4 + i] : clubName(code);
            EXPECT_EQ(now[4 + i], name) << "leg " << i + 1 << " \"" << code.toStdString() << '"';
        }
        // A code the number of which two athletes hold is never taken for either.
        if (typed.trimmed() == QLatin1String("16"))
            EXPECT_EQ(now, before);
    }

    void driveBox(const Found& f, const QString& input, bool paste)
    {
        SCOPED_TRACE((f.name() + (paste ? QStringLiteral(" pasted \"") : QStringLiteral(" typed \"")) + input + u'"')
                         .toStdString());
        restoreTeam();
        QWidget* page = relayTab(f.window);
        ASSERT_TRUE(page);
        ASSERT_EQ(state(f.window), QStringLiteral("EDIT"));
        const QStringList before = team();
        auto* box = qobject_cast<QComboBox*>(f.box.data());
        ASSERT_TRUE(box);
        const int beeps = dlg.beeps();
        box->setFocus();
        replaceText(box, input, paste);
        press(f.window, "cmdSalva");
        const QStringList now = team();
        if (state(f.window) != QLatin1String("LEGGO")) {
            EXPECT_EQ(now, before) << "a refused save stores nothing of the team";
            EXPECT_FALSE(panel(f.window).isEmpty()) << "refused without a word";
            EXPECT_GT(dlg.beeps(), beeps);
            press(f.window, "cmdAnnulla");
            return;
        }
        judge(before, now, input);
    }

    void driveCell(const Found& f, const QString& input, bool paste)
    {
        SCOPED_TRACE((f.name() + (paste ? QStringLiteral(" pasted \"") : QStringLiteral(" typed \"")) + input + u'"')
                         .toStdString());
        restoreTeam();
        auto& w = frmRisultatiPerBatteria::instance();
        m_openers.show(&w);
        w.grdProgramma->setCurrentIndex(w.grdProgramma->model()->index(0, 2));
        w.grdProgramma->setCurrentIndex(w.grdProgramma->model()->index(1, 3));
        w.cmdSalva->click();
        const auto* m = qobject_cast<const RecordsetModel*>(f.view->model());
        int row = -1;
        for (int r = 0; m && r < m->rowCount(); ++r)
            if (m->recordset()->valueAt(r, QStringLiteral("ID")).toLongLong() == m_team)
                row = r;
        ASSERT_GE(row, 0) << "the grid does not list the team";
        const QStringList before = team();
        const QModelIndex at = f.view->model()->index(row, f.column);
        f.view->setFocus(Qt::OtherFocusReason);
        f.view->setCurrentIndex(at);
        f.view->edit(at);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(editor) << "the cell opens no editor";
        replaceText(editor, input, paste);
        QTest::keyClick(editor, Qt::Key_Tab);
        QApplication::processEvents();
        w.cmdSalva->click();
        judge(before, team(), input);
    }

    shellwin::WindowOpeners m_openers;
    QString meetName;
    qint64 m_team = 0;
};

} // namespace

TEST_F(LegCodesWalk, EveryLegBoxAndColumnStoresASwimmerOfTheMeetWithHisNameOrRefusesWithAWord)
{
    std::map<QString, Found> found;
    shellwin::openEveryWindow(ts.meetsFolder(), meetName, [&](const std::function<void()>& open) {
        shellwin::collectShown(dlg, open, [&](QWidget* w) {
            m_openers.remember(w, open);
            take(w, found);
        });
    });

    // The windows the walk drives: every one found must be among them.
    const std::set<QString> driven{QStringLiteral("frmIscrizioneAtleti"), QStringLiteral("frmRisultatiPerCodice"),
                                   QStringLiteral("frmRisultatiPerBatteria")};
    std::set<QString> windows;
    for (const auto& [name, f] : found) {
        windows.insert(f.window);
        EXPECT_TRUE(driven.count(f.window)) << "a leg the walk cannot drive: " << name.toStdString();
    }
    EXPECT_EQ(windows, driven);
    int boxes = 0, columns = 0;
    for (const auto& [name, f] : found)
        ++(f.box ? boxes : columns);
    EXPECT_EQ(boxes, 8) << "four legs in each relay tab";
    EXPECT_EQ(columns, 4) << "the heat grid's four leg columns";

    for (const auto& [name, f] : found) {
        if (!driven.count(f.window))
            continue;
        for (const QString& input : inputs())
            for (bool paste : {false, true}) {
                if (f.box)
                    driveBox(f, input, paste);
                else
                    driveCell(f, input, paste);
                if (HasFatalFailure())
                    return;
            }
    }

    // What the walk left reads back whole from the results file.
    shellwin::closeWindows();
    shellwin::reopenMeet(ts.meetsFolder(), meetName);
    frmMain::instance().trigger(QStringLiteral("mnuCSV"));
    NoProgress progress;
    const ResultsFileReader::Outcome back =
        ResultsFileReader::read(deOrvex::Manifestazione(),
                                dirManifestazioni.toText() + QStringLiteral("Risultati_") +
                                    codiceManifestazione.toText() + QStringLiteral(".csv"),
                                progress);
    EXPECT_TRUE(back.completed) << back.message.toStdString();
}
