// Every window that saves a row, found in the program itself: the windows a menu command opens
// (and the time-limits window) with a "Modifica" and a "Salva", on each of their tabs, and every
// grid written through its recordset. For each: a row opened, the same row changed in the file
// by another connection (another window, job or program), then the window's save: the other
// change stands or the save is refused with a word, never a silent overwrite; the same with the
// row deleted, where the save is never told as done.

#include "ShellWindowsSupport.h"

#include "platform/Database.h"
#include "platform/ReadCheck.h"
#include "platform/RecordsetModel.h"
#include "results/frmRisultatiPerCodice.h"
#include "shell/deOrvex.h"
#include "support/OpenMeetTest.h"
#include "timing/frmRisultatiPerBatteria.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <map>
#include <set>

namespace {

// What the other connection writes into every row of each table the windows save: a column each
// of them writes from a box or a cell.
struct Marker
{
    const char* table;
    const char* column;
    QVariant value;
};

const std::vector<Marker>& markers()
{
    static const std::vector<Marker> m{{"Societa", "Societa", QStringLiteral("ALTRA SOCIETA")},
                                       {"Atleti", "Cognome", QStringLiteral("ALTRO")},
                                       {"Iscrizioni", "TempoIscrizione", QStringLiteral("00.44.44")},
                                       {"Iscrizioni", "Corsia", 7},
                                       {"Iscrizioni", "TempoConseguito", QStringLiteral("00.33.33")},
                                       {"Programma", "OraGara", QStringLiteral("11.11")},
                                       {"Punteggi", "PuntiGaraIndividuale", 77}};
    return m;
}

struct RecordWindow
{
    QString window; // class name
    int tab = -1;   // the tab of the window's first tab widget, -1 without one
};

struct Grid
{
    QString window; // class name
    QString view;   // the grid's name
    QString field;
    int column = -1;
};

QString cls(const QWidget* w)
{
    return QString::fromUtf8(w->metaObject()->className());
}

class SaveAgainstShownWalk : public OpenMeetTest
{
protected:
    void SetUp() override
    {
        OpenMeetTest::SetUp();
        meetName = QFileInfo(meetPath).fileName();
        ASSERT_TRUE(other.openFile(meetPath));
        fill();
    }

    void TearDown() override
    {
        ReadCheck::newAction();
        shellwin::closeWindows();
        other.close();
        OpenMeetTest::TearDown();
    }

    // The rows every window lists: a club, two athletes, an individual and a relay entry and
    // their two events, written afresh before each save of the walk.
    void fill()
    {
        deleteEveryRow();
        for (int i = 1; i <= 8; ++i)
            ASSERT_EQ(other.execute(QStringLiteral("INSERT INTO Punteggi (ID, Piazzamento, PuntiGaraIndividuale, "
                                                   "PuntiGaraStaffetta) VALUES (?, ?, ?, ?)"),
                                    {i, i, 10 - i, 20 - 2 * i}),
                      1);
        ASSERT_EQ(other.execute(QStringLiteral("INSERT INTO Societa (ID, CodSoc, Societa, Regione) "
                                               "VALUES (1, '000001', 'NUOTO CLUB', '')")),
                  1);
        ASSERT_EQ(other.execute(QStringLiteral("INSERT INTO Atleti (ID, CodAtl, CodSoc, Cognome, Nome, Anno, Sesso, "
                                               "Categoria, DataNascita) VALUES (1, '0000011', '000001', 'ROSSI', "
                                               "'MARIO', 2000, 'M', 'ASSOLUTI', '20000105'), (2, '0000012', '000001', "
                                               "'BIANCHI', 'LUCA', 2000, 'M', 'ASSOLUTI', '20000105')")),
                  2);
        ASSERT_EQ(other.execute(QStringLiteral("INSERT INTO Programma (ID, ProgressivoGara, Gara, SessoGara, "
                                               "CategoriaGara, AnnoGara, LivelloGara, DurataGara, TipoGara, "
                                               "NumeroBatterie, OraGara) VALUES (1, 10, 'SL100', 'M', '', '', '', 2, "
                                               "'B ', 1, '09.00'), (2, 20, 'SL4X100', 'M', '', '', '', 5, 'B ', 1, "
                                               "'09.30')")),
                  2);
        const QString entry = QStringLiteral(
            "INSERT INTO Iscrizioni (ID, CodAtl, CodAtl1, CodSoc, Gara, SessoGara, CategoriaGara, AnnoGara, "
            "LivelloGara, FlagStaffetta, ProgrStaf, TempoIscrizione, TempoIscrizioneForm, TempoConseguito, Batteria, "
            "BatteriaForm, Corsia, CorsiaForm, Categoria) VALUES (?, ?, ?, '000001', ?, 'M', '', '', '', ?, ?, "
            "'01.00.00', '01.00.00', '00.59.00', 1, ' 1', ?, ?, 'ASSOLUTI')");
        ASSERT_EQ(other.execute(entry, {1, QStringLiteral("0000011"), QString(), QStringLiteral("SL100"),
                                        QStringLiteral("A"), QString(), 4, QStringLiteral(" 4")}),
                  1);
        ASSERT_EQ(
            other.execute(entry, {2, QStringLiteral("0000011"), QStringLiteral("0000012"), QStringLiteral("SL4X100"),
                                  QStringLiteral("S"), QStringLiteral("A"), 3, QStringLiteral(" 3")}),
            1);
    }

    // The other connection changes every row's marked columns; the tables it has no row in are left.
    void changeEveryRow()
    {
        for (const Marker& m : markers())
            other.execute(QStringLiteral("UPDATE %1 SET %2 = ?").arg(QLatin1String(m.table), QLatin1String(m.column)),
                          {m.value});
    }

    // The marked values another connection stored that no longer stand.
    QStringList overwritten()
    {
        QStringList out;
        for (const Marker& m : markers()) {
            const int rows = other.scalar(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(m.table)).toInt();
            const int marked = other
                                   .scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?")
                                               .arg(QLatin1String(m.table), QLatin1String(m.column)),
                                           {m.value})
                                   .toInt();
            if (marked != rows)
                out.append(QLatin1String(m.table) + u'.' + QLatin1String(m.column));
        }
        return out;
    }

    static const QStringList& savedTables()
    {
        static const QStringList t{QStringLiteral("Societa"), QStringLiteral("Atleti"), QStringLiteral("Iscrizioni"),
                                   QStringLiteral("Programma"), QStringLiteral("Punteggi")};
        return t;
    }
    // The table a window saves its rows in (every one for a window the walk does not know), so
    // a row deleted is its own row and not one its checks look up (a club of an athlete).
    static QStringList tablesOf(const QString& window)
    {
        static const std::map<QString, QString> tables{{QStringLiteral("frmSocietaMan"), QStringLiteral("Societa")},
                                                       {QStringLiteral("frmAtletiMan"), QStringLiteral("Atleti")},
                                                       {QStringLiteral("frmProgrammaGare"), QStringLiteral("Programma")},
                                                       {QStringLiteral("frmPunteggi"), QStringLiteral("Punteggi")}};
        const auto it = tables.find(window);
        if (it != tables.end())
            return {it->second};
        if (window == QLatin1String("frmIscrizioneAtleti") || window.startsWith(QLatin1String("frmRisultati")))
            return {QStringLiteral("Iscrizioni")};
        return savedTables();
    }
    void deleteEveryRow(const QStringList& tables = savedTables())
    {
        for (const QString& t : tables)
            ASSERT_GE(other.execute(QStringLiteral("DELETE FROM ") + t), 0);
    }
    int rowsLeft(const QStringList& tables = savedTables())
    {
        int n = 0;
        for (const QString& t : tables)
            n += other.scalar(QStringLiteral("SELECT count(*) FROM ") + t).toInt();
        return n;
    }

    void take(QWidget* window)
    {
        openers.emplace(cls(window), m_open);
        auto* modifica = window->findChild<QPushButton*>(QStringLiteral("cmdModifica"));
        auto* salva = window->findChild<QPushButton*>(QStringLiteral("cmdSalva"));
        if (modifica && salva) {
            auto* tabs = window->findChild<QTabWidget*>();
            for (int t = 0; t < (tabs ? tabs->count() : 1); ++t)
                records.emplace(cls(window) + (tabs ? u'/' + QString::number(t) : QString()),
                                RecordWindow{cls(window), tabs ? t : -1});
        }
        for (QAbstractItemView* v : window->findChildren<QAbstractItemView*>()) {
            const auto* m = qobject_cast<const RecordsetModel*>(v->model());
            if (!m || qobject_cast<QHeaderView*>(v))
                continue;
            for (int c = 0; c < m->columnCount(); ++c)
                if (m->isEditableColumn(c)) {
                    const QString field = m->fieldOfColumn(c);
                    for (const Marker& mk : markers())
                        if (field.compare(QLatin1String(mk.column), Qt::CaseInsensitive) == 0)
                            grids.emplace(cls(window) + u'/' + v->objectName() + u':' + field,
                                          Grid{cls(window), v->objectName(), field, c});
                }
        }
    }

    // Opens the window of a class as the walk found it opened (its lists read now) and makes it active.
    QWidget* reopen(const QString& window)
    {
        const auto it = openers.find(window);
        if (it == openers.end())
            return nullptr;
        it->second();
        for (QWidget* w : shellwin::shownWindows())
            if (cls(w) == window) {
                shellwin::activate(w);
                return w;
            }
        return nullptr;
    }

    // Brings the window to a row of its tab, as the operator does: the results window lists the
    // rows of the event chosen in its boxes.
    QWidget* showRow(const RecordWindow& r)
    {
        QWidget* window = reopen(r.window);
        if (!window)
            return nullptr;
        if (auto* tabs = window->findChild<QTabWidget*>(); tabs && r.tab >= 0)
            tabs->setCurrentIndex(r.tab);
        if (auto* w = qobject_cast<frmRisultatiPerCodice*>(window)) {
            const bool relay = r.tab == 1;
            const std::pair<QComboBox*, QString> boxes[] = {
                {relay ? w->cboGaraStaf : w->cboGara, relay ? QStringLiteral("SL4X100") : QStringLiteral("SL100")},
                {relay ? w->cboSessoStaf : w->cboSessoGara, QStringLiteral("M")}};
            for (const auto& [box, value] : boxes)
                box->setCurrentIndex(box->findText(value));
            QTableView* g = relay ? w->grdRisultatiStaf : w->grdRisultati;
            if (g->model() && g->model()->rowCount() > 0)
                g->setCurrentIndex(g->model()->index(0, 1));
        }
        return window;
    }

    // Brings a grid's window to its first row; the heat grid lists the entries of the event chosen,
    // the results window's the event chosen in its boxes.
    QAbstractItemView* showGrid(const Grid& g)
    {
        QWidget* window = reopen(g.window);
        if (!window)
            return nullptr;
        if (auto* w = qobject_cast<frmRisultatiPerBatteria*>(window)) {
            w->grdProgramma->setCurrentIndex(w->grdProgramma->model()->index(1, 2));
            w->grdProgramma->setCurrentIndex(w->grdProgramma->model()->index(0, 3));
        }
        if (qobject_cast<frmRisultatiPerCodice*>(window))
            showRow(RecordWindow{g.window, g.view == QLatin1String("grdRisultatiStaf") ? 1 : 0});
        return window->findChild<QAbstractItemView*>(g.view);
    }

    QString meetName;
    Connection other{QStringLiteral("otherProgram")};
    std::map<QString, std::function<void()>> openers;
    std::map<QString, RecordWindow> records;
    std::map<QString, Grid> grids;
    std::function<void()> m_open;
};

} // namespace

TEST_F(SaveAgainstShownWalk, NoWindowsSaveOverwritesAnotherWritersChangeOrIsToldDoneOnARowGone)
{
    shellwin::openEveryWindow(ts.meetsFolder(), meetName, [&](const std::function<void()>& open) {
        m_open = open;
        shellwin::collectShown(dlg, open, [&](QWidget* w) { take(w); });
    });
    std::set<QString> windows;
    for (const auto& [name, r] : records)
        windows.insert(name.section(u'/', 0, 0));
    for (const char* w :
         {"frmSocietaMan", "frmAtletiMan", "frmIscrizioneAtleti", "frmRisultatiPerCodice", "frmProgrammaGare"})
        EXPECT_TRUE(windows.count(QString::fromUtf8(w))) << w;
    EXPECT_TRUE(grids.count(QStringLiteral("frmRisultatiPerBatteria/grdBatteria:Corsia")));

    int walked = 0;
    for (const auto& [name, r] : records) {
        for (bool deleted : {false, true}) {
            SCOPED_TRACE(name.toStdString() + (deleted ? " (row deleted)" : " (row changed)"));
            // Each save on the window as it opens: its lists read from the rows as written now.
            shellwin::closeWindows();
            ReadCheck::newAction();
            fill();
            QWidget* window = showRow(r);
            ASSERT_TRUE(window) << "the window does not open again";
            auto* modifica = window->findChild<QPushButton*>(QStringLiteral("cmdModifica"));
            auto* salva = window->findChild<QPushButton*>(QStringLiteral("cmdSalva"));
            ASSERT_TRUE(modifica->isVisible() && modifica->isEnabled()) << "no row to open";
            modifica->click();
            ASSERT_TRUE(salva->isVisible() && salva->isEnabled()) << "\"Modifica\" opened no row";
            dlg.clear();
            if (deleted)
                deleteEveryRow(tablesOf(r.window));
            else
                changeEveryRow();
            for (int i = 0; i < 4; ++i)
                dlg.answer(Dialogs::Answer::OK);
            salva->click();
            if (deleted) {
                EXPECT_EQ(rowsLeft(tablesOf(r.window)), 0) << "a row was written again";
                EXPECT_FALSE(dlg.messageTexts().isEmpty()) << "a save into a row gone told as done";
            } else {
                EXPECT_EQ(overwritten(), QStringList()) << dlg.messageTexts().join(u'/').toStdString();
                EXPECT_TRUE(!salva->isVisible() || !dlg.messageTexts().isEmpty())
                    << "the save stopped at a check before its write";
            }
            if (auto* annulla = window->findChild<QPushButton*>(QStringLiteral("cmdAnnulla"));
                annulla && annulla->isVisible())
                annulla->click();
            ++walked;
        }
    }
    EXPECT_GT(walked, 0);

    for (const auto& [name, g] : grids) {
        for (bool deleted : {false, true}) {
            SCOPED_TRACE(name.toStdString() + (deleted ? " (row deleted)" : " (row changed)"));
            shellwin::closeWindows();
            ReadCheck::newAction();
            fill();
            QAbstractItemView* view = showGrid(g);
            ASSERT_TRUE(view) << "the grid does not open again";
            auto* m = qobject_cast<RecordsetModel*>(view->model());
            ASSERT_GT(m->rowCount(), 0) << "no row to type into";
            const QVariant shown = m->recordset()->valueAt(0, g.field);
            const bool number = shown.typeId() == QMetaType::LongLong || shown.typeId() == QMetaType::Int;
            dlg.clear();
            if (deleted)
                deleteEveryRow(tablesOf(g.window));
            else
                changeEveryRow();
            // A value of the column's kind, neither the one shown nor the other connection's.
            const QVariant typed = number ? QVariant(shown.toInt() == 5 ? 6 : 5) : QVariant(QStringLiteral("00.55.55"));
            view->setFocus();
            ASSERT_TRUE(m->setData(m->index(0, g.column), typed, Qt::EditRole));
            m->commitPending();
            if (deleted) {
                EXPECT_EQ(rowsLeft(tablesOf(g.window)), 0);
                EXPECT_FALSE(dlg.messageTexts().isEmpty()) << "a cell written into a row gone told as done";
            } else {
                EXPECT_EQ(overwritten(), QStringList()) << dlg.messageTexts().join(u'/').toStdString();
                EXPECT_FALSE(dlg.messageTexts().isEmpty()) << "a changed cell refused without a word";
            }
        }
    }
}
