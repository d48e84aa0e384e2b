// Every grid column the operator can type into, found in the program itself: the grids of every
// window a menu command opens (and the time-limits window, which a button of the programme window
// opens). A column that holds no time must have a kind (the time columns are the time walk's);
// one table of junk is typed and pasted into a cell of each, committed and saved: what is stored
// is of the column's kind, checked here by the meet's own columns, or the cell kept its old value
// with a beep.

#include "ShellWindowsSupport.h"

#include "platform/Database.h"
#include "platform/ReadCheck.h"
#include "platform/RecordsetModel.h"
#include "results/KindCellDelegate.h"
#include "results/TimeCellDelegate.h"
#include "results/frmRisultatiPerCodice.h"
#include "shell/deOrvex.h"
#include "standings/frmGestioneRisultati.h"
#include "standings/frmPunteggi.h"
#include "support/OpenMeetTest.h"
#include "support/TextRoutes.h"
#include "support/TypeText.h"
#include "support/UnicodeJunk.h"
#include "timing/frmRisultatiPerBatteria.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <cmath>
#include <map>
#include <set>

namespace {

// The junk, as the operator types or pastes it, with a few values each kind may take.
const QStringList& inputs()
{
    // Twenty-two inputs, each driven twice into every column found, once typed and once pasted.
    // The empty QString only clears the cell when typed, since nothing is typed after the clear.
    // "0000012" is the second athlete's code, which the duplicate check in drive relies on.
    static const QStringList l{QStringLiteral("1a"),
                               QStringLiteral(u"１"),
                               QStringLiteral(u"٣"),
                               QStringLiteral("1,5"),
                               QString(),
                               QStringLiteral("   "),
                               QStringLiteral("-3"),
                               QStringLiteral("51"),
                               QStringLiteral("1e+300"),
                               QStringLiteral("M "),
                               QStringLiteral("sl50"),
                               QStringLiteral("1;2"),
                               QStringLiteral("-5"),
                               QStringLiteral("1e3"),
                               QStringLiteral("inf"),
                               QStringLiteral("nan"),
                               QStringLiteral("2,5"),
                               QStringLiteral("2a"),
                               QStringLiteral("0000012"),
                               QStringLiteral("abcdefghijkl"),
                               QStringLiteral(" 1 "),
                               QStringLiteral("01")};
    return l;
}

// Inputs that are no number of any kind: a numeric cell given one keeps its value with a beep.
bool noNumber(const QString& input)
{
    // Only these inputs must leave the cell unchanged and beep, except in the Concentramento
    // column. The other inputs, such as "1,5", "51", "01" or blanks, are judged only by notOfKind,
    // and only when they change the stored value.
    static const QStringList no{QStringLiteral("1a"),  QStringLiteral(u"１"),    QStringLiteral(u"٣"),
                                QStringLiteral("-3"),  QStringLiteral("1e+300"), QStringLiteral("1;2"),
                                QStringLiteral("-5"),  QStringLiteral("1e3"),    QStringLiteral("inf"),
                                QStringLiteral("nan"), QStringLiteral("2a"),     QStringLiteral("M "),
                                QStringLiteral("sl50")};
    // The match is exact and case-sensitive, so "M " with its trailing space is listed, not "M".
    return no.contains(input);
}

// One grid column to walk, kept in a map under nameOf, so the same column reached twice is walked
// once.
struct Found
{
    QString window; // class name
    QString field;
    // A QPointer reads as null once the view is destroyed with its window; both tests assert it
    // before using it.
    QPointer<QAbstractItemView> view;
    // The column index in the view's model, not in the table.
    int column = -1;
    bool relayRow = false; // the heat grid is walked on an individual and on a relay row
};

// Joins the window class, the view's object name and the field as "window/view:field". A relay row
// gets a suffix, so the heat grid's two entries get distinct keys.
QString nameOf(const Found& f)
{
    return f.window + u'/' + (f.view ? f.view->objectName() : QString()) + u':' + f.field +
           (f.relayRow ? QStringLiteral(" (relay row)") : QString());
}

// The table a window's grid writes to.
QString tableOf(const QString& window)
{
    // Only the standings windows have their own tables. Every other window, both results windows
    // included, falls back to Iscrizioni for the SQL of stored and restore.
    if (window == QLatin1String("frmGestioneRisultati"))
        return QStringLiteral("tempGare");
    if (window == QLatin1String("frmPunteggi"))
        return QStringLiteral("Punteggi");
    return QStringLiteral("Iscrizioni");
}

// SetUp builds a meet with three athletes, an individual event SL1500 and a relay event SL4X200,
// and three entries. m_individuale and m_staffetta keep the IDs of the two rows the grids are
// driven on.
class GridCellsWalk : public OpenMeetTest
{
protected:
    void SetUp() override
    {
        OpenMeetTest::SetUp();
        addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
        Connection& db = deOrvex::Manifestazione();
        // Eight lanes, the bound notOfKind uses for Corsia.
        ASSERT_GE(db.execute(QStringLiteral("UPDATE InfGenMan SET numcorsieman = 8")), 0);
        for (const auto& [code, surname] :
             {std::pair{"0000011", "ROSSI"}, std::pair{"0000012", "BIANCHI"}, std::pair{"0000013", "VERDI"}})
            ASSERT_EQ(db.execute(QStringLiteral("INSERT INTO Atleti (CodAtl, CodSoc, Cognome, Nome, Anno, Sesso) "
                                                "VALUES (?, '000001', ?, 'MARIO', 2000, 'M')"),
                                 {QString::fromLatin1(code), QString::fromLatin1(surname)}),
                      1);
        // Progressives 10 and 20, one heat each. showGrid expects the individual event at
        // programme row 0 and the relay at row 1.
        for (const auto& [progr, gara, tipo] : {std::tuple{10, "SL1500", "E1"}, std::tuple{20, "SL4X200", "E1"}})
            ASSERT_EQ(
                db.execute(QStringLiteral("INSERT INTO Programma (ProgressivoGara, Gara, SessoGara, CategoriaGara, "
                                          "AnnoGara, LivelloGara, DurataGara, TipoGara, NumeroBatterie) "
                                          "VALUES (?, ?, 'M', '', '', '', 20, ?, 1)"),
                           {progr, QString::fromUtf8(gara), QString::fromUtf8(tipo)}),
                1);
        // Every entry is heat 1 with points 5 and gathering NORD; the parameters are athlete,
        // second athlete, event, relay flag, relay number and lane.
        const QString entry = QStringLiteral(
            "INSERT INTO Iscrizioni (CodAtl, CodAtl1, CodSoc, Gara, SessoGara, CategoriaGara, AnnoGara, LivelloGara, "
            "FlagStaffetta, ProgrStaf, TempoIscrizione, TempoConseguito, Batteria, Corsia, Punteggio, Concentramento) "
            "VALUES (?, ?, '000001', ?, 'M', '', '', '', ?, ?, '18.00.00', '17.50.00', 1, ?, 5, 'NORD')");
        // ROSSI in SL1500 on lane 4. This row is the one the individual grids are driven on.
        ASSERT_EQ(db.execute(entry, {QStringLiteral("0000011"), QString(), QStringLiteral("SL1500"),
                                     QStringLiteral("A"), QString(), 4}),
                  1);
        m_individuale = db.lastInsertId();
        // BIANCHI in the same event on lane 5. Typing his code into ROSSI's CodAtl would put one
        // athlete in the event twice.
        ASSERT_EQ(db.execute(entry, {QStringLiteral("0000012"), QString(), QStringLiteral("SL1500"),
                                     QStringLiteral("A"), QString(), 5}),
                  1);
        // The relay entry on lane 3, with CodAtl1 filled and ProgrStaf "1", the only row the relay
        // grids are driven on.
        ASSERT_EQ(db.execute(entry, {QStringLiteral("0000011"), QStringLiteral("0000012"), QStringLiteral("SL4X200"),
                                     QStringLiteral("S"), QStringLiteral("1"), 3}),
                  1);
        m_staffetta = db.lastInsertId();
        // Only the file name is kept; openEveryWindow opens the meet by it from the meets folder.
        meetName = QFileInfo(meetPath).fileName();
    }

    void TearDown() override
    {
        ReadCheck::newAction();
        shellwin::closeWindows();
        OpenMeetTest::TearDown();
    }

    // Walks the parent chain: any QComboBox ancestor means the view is a combo's drop-down.
    static bool inAList(const QWidget* v)
    {
        for (const QObject* p = v->parent(); p; p = p->parent())
            if (qobject_cast<const QComboBox*>(p))
                return true;
        return false;
    }

    // The editable columns of a window's grids: those with a kind, and those with none.
    void take(QWidget* window, std::map<QString, Found>& found, QStringList& unkinded)
    {
        // The class name is what showGrid, tableOf and the first test compare against, for example
        // "frmPunteggi".
        const QString cls = QString::fromUtf8(window->metaObject()->className());
        // findChildren is recursive, so grids nested in tabs or frames are found too; header views
        // are skipped below.
        for (QAbstractItemView* v : window->findChildren<QAbstractItemView*>()) {
            // A list's drop-down is no grid.
            if (!v->model() || qobject_cast<QHeaderView*>(v) || inAList(v))
                continue;
            const auto* m = qobject_cast<const RecordsetModel*>(v->model());
            for (int c = 0; c < v->model()->columnCount(); ++c) {
                // A RecordsetModel answers per column. Any other model is judged by the flags of
                // row 0, so an empty grid of that kind shows no editable column.
                const bool editable =
                    m ? m->isEditableColumn(c)
                      : v->model()->rowCount() > 0 && (v->model()->flags(v->model()->index(0, c)) & Qt::ItemIsEditable);
                // Columns drawn by a TimeCellDelegate are left to the time walk.
                if (!editable || qobject_cast<TimeCellDelegate*>(v->itemDelegateForColumn(c)))
                    continue;
                // Without a RecordsetModel the field is the column number, which notOfKind has no
                // rule for and reports.
                const QString field = m ? m->fieldOfColumn(c) : QString::number(c);
                // An editable column with no KindCellDelegate goes to unkinded, which the first
                // test requires to be empty.
                if (!qobject_cast<KindCellDelegate*>(v->itemDelegateForColumn(c))) {
                    unkinded.append(cls + u'/' + v->objectName() + u':' + field);
                    continue;
                }
                // The heat window's columns are entered twice, on the individual and on the relay
                // row. emplace keeps the first Found when a key comes again, for instance when a
                // window is opened by more than one opener.
                for (bool relay : {false, true}) {
                    if (relay && cls != QLatin1String("frmRisultatiPerBatteria"))
                        continue;
                    Found f{cls, field, v, c, relay};
                    found.emplace(nameOf(f), f);
                }
            }
        }
    }

    // Each window an opener shows is remembered with that opener, so showGrid can bring it back
    // later through m_openers.
    void collect(const std::function<void()>& open, std::map<QString, Found>& found, QStringList& unkinded)
    {
        shellwin::collectShown(dlg, open, [&](QWidget* w) {
            m_openers.remember(w, open);
            take(w, found, unkinded);
        });
    }

    // Brings the grid's window to a row to type into; the row's ID, or 0.
    qint64 showGrid(const Found& f)
    {
        if (f.window == QLatin1String("frmRisultatiPerBatteria")) {
            auto& w = frmRisultatiPerBatteria::instance();
            m_openers.show(&w);
            // Programme row 0 is the individual event and row 1 the relay.
            const int event = f.relayRow ? 1 : 0;
            if (w.grdProgramma->currentIndex().row() != event || w.grdBatteria->model()->rowCount() == 0) {
                // Selecting the other row first makes the second call a real change of current
                // row, so the heat grid follows the event. This also happens when the programme
                // was already on it but the heat grid was empty.
                w.grdProgramma->setCurrentIndex(w.grdProgramma->model()->index(event == 0 ? 1 : 0, 2));
                w.grdProgramma->setCurrentIndex(w.grdProgramma->model()->index(event, 3));
            }
            return f.relayRow ? m_staffetta : m_individuale;
        }
        if (f.window == QLatin1String("frmRisultatiPerCodice")) {
            auto& w = frmRisultatiPerCodice::instance();
            m_openers.show(&w);
            // The second tab, whose combos choose the relay event and sex. They are set only when
            // another event is shown, so the grid lists the relay entry.
            w.tabIscrizioni->setCurrentIndex(1);
            if (w.cboGaraStaf->currentText() != QLatin1String("SL4X200")) {
                w.cboGaraStaf->setCurrentIndex(w.cboGaraStaf->findText(QStringLiteral("SL4X200")));
                w.cboSessoStaf->setCurrentIndex(w.cboSessoStaf->findText(QStringLiteral("M")));
            }
            return m_staffetta;
        }
        if (f.window == QLatin1String("frmGestioneRisultati")) {
            m_openers.show(&frmGestioneRisultati::instance());
            // The standings grids are driven on whatever row comes first; 0 when they are empty,
            // which drive asserts against.
            return firstId(f);
        }
        if (f.window == QLatin1String("frmPunteggi")) {
            m_openers.show(&frmPunteggi::instance());
            return firstId(f);
        }
        return 0;
    }

    // Needs a RecordsetModel with an ID column; any other model gives 0.
    static qint64 firstId(const Found& f)
    {
        const auto* m = qobject_cast<const RecordsetModel*>(f.view->model());
        return m && m->rowCount() > 0 ? m->recordset()->valueAt(0, QStringLiteral("ID")).toLongLong() : 0;
    }

    // Linear search by ID, because rows can move after a save. -1 when the row is not listed or
    // the model is no RecordsetModel.
    static int rowOf(const Found& f, qint64 id)
    {
        const auto* m = qobject_cast<const RecordsetModel*>(f.view->model());
        for (int r = 0; m && r < m->rowCount(); ++r)
            if (m->recordset()->valueAt(r, QStringLiteral("ID")).toLongLong() == id)
                return r;
        return -1;
    }

    // The stored value, as "type|text".
    QString stored(const Found& f, qint64 id)
    {
        // rows() gives "type|text", for example "integer|4" for ROSSI's lane. A NULL becomes
        // "null|" through coalesce, and a missing row gives an empty string through value(0).
        return rows(QStringLiteral("SELECT typeof(%1), coalesce(%1, '') FROM %2 WHERE ID = %3")
                        .arg(f.field, tableOf(f.window))
                        .arg(id))
            .value(0);
    }

    // Whether a stored value is of the column's kind, by the meet's columns.
    QString notOfKind(const Found& f, qint64 id, const QString& typeAndText)
    {
        // section(u'|', 1) keeps everything after the first bar, so a stored text containing '|'
        // stays whole.
        const QString type = typeAndText.section(u'|', 0, 0);
        const QString v = typeAndText.section(u'|', 1);
        // Zero to seven digits; the empty string matches.
        static const QRegularExpression digits(QStringLiteral("^[0-9]{0,7}$"));
        // Both the storage type and the range count: "4" stored as text fails, and so does the
        // integer 9 for Corsia.
        const auto whole = [&](qint64 min, qint64 max) {
            return type == QLatin1String("integer") && v.toLongLong() >= min && v.toLongLong() <= max;
        };
        const QString& field = f.field;
        bool ok = false;
        // Per-field rules. ProgrStaf accepts "1" to "40" written without leading zeros, so "01"
        // and "41" fail. Concentramento holds up to ten characters with no outer blanks. Relay
        // codes are up to seven digits. An individual CodAtl must match exactly one athlete and no
        // other SL1500 entry: "0000012" on ROSSI's row fails on BIANCHI's entry. Points must be a
        // finite number of at least zero, and NumeroAmmessi may be NULL. A field with no rule is
        // reported, so a new kinded column fails until a rule is added.
        if (field == QLatin1String("Corsia"))
            ok = whole(0, 8);
        else if (field == QLatin1String("Batteria"))
            ok = whole(0, std::numeric_limits<qint32>::max());
        else if (field == QLatin1String("ProgrStaf"))
            ok = QRegularExpression(QStringLiteral("^([1-9]|[1-3][0-9]|40)$")).match(v).hasMatch();
        else if (field == QLatin1String("FlagStaffetta"))
            ok = v == QLatin1String("A") || v == QLatin1String("S");
        else if (field == QLatin1String("Concentramento"))
            ok = v.size() <= 10 && v == v.trimmed();
        else if (field == QLatin1String("CodAtl1") || field == QLatin1String("CodAtl2") ||
                 field == QLatin1String("CodAtl3") || (field == QLatin1String("CodAtl") && f.relayRow))
            ok = digits.match(v).hasMatch();
        else if (field == QLatin1String("CodAtl"))
            ok = rows(QStringLiteral("SELECT ID FROM Atleti WHERE CodAtl = '%1'").arg(v)).size() == 1 &&
                 rows(QStringLiteral("SELECT ID FROM Iscrizioni WHERE Gara = 'SL1500' AND CodAtl = '%1' AND ID <> %2")
                          .arg(v)
                          .arg(id))
                     .isEmpty();
        else if (field == QLatin1String("Punteggio") || field.startsWith(QLatin1String("PuntiGara")))
            ok = (type == QLatin1String("real") || type == QLatin1String("integer")) && std::isfinite(v.toDouble()) &&
                 v.toDouble() >= 0;
        else if (field == QLatin1String("Piazzamento"))
            ok = whole(1, 32767);
        else if (field == QLatin1String("NumeroAmmessi"))
            ok = type == QLatin1String("null") || whole(0, std::numeric_limits<qint32>::max());
        else
            return QStringLiteral("a column the walk has no kind for");
        // Empty means of its kind; otherwise the value and its type go into the failure, for
        // example: stores "51" (integer).
        return ok ? QString() : QStringLiteral("stores \"") + v + QStringLiteral("\" (") + type + u')';
    }

    // The heat window saves through its Salva button, the other grids by committing the model's
    // pending row. A grid whose model is no RecordsetModel gets no save.
    void saveOf(const Found& f)
    {
        if (f.window == QLatin1String("frmRisultatiPerBatteria")) {
            frmRisultatiPerBatteria::instance().cmdSalva->click();
            return;
        }
        // The other grids write a row when the focus leaves them.
        if (auto* m = qobject_cast<RecordsetModel*>(f.view->model()))
            m->commitPending();
    }

    // Puts the row's value back as it was, so that every input meets the same row (a heat of 51 is
    // a heat, and takes the row out of the one shown).
    void restore(const Found& f, qint64 id, const QString& before)
    {
        // The value is compared as "type|text", so the integer 4 and the text "4" count as
        // different.
        if (stored(f, id) == before)
            return;
        const QString type = before.section(u'|', 0, 0);
        const QString text = before.section(u'|', 1);
        // Rebuilds a value of the stored type, so the column gets back the same SQLite type:
        // "integer|4" becomes the qlonglong 4, and "null|" becomes NULL.
        QVariant v = text;
        if (type == QLatin1String("null"))
            v = QVariant();
        else if (type == QLatin1String("integer"))
            v = text.toLongLong();
        else if (type == QLatin1String("real"))
            v = text.toDouble();
        // Writes straight to the table and must touch exactly one row. A failed ASSERT here only
        // leaves restore; the test's loop stops on HasFatalFailure.
        ASSERT_EQ(deOrvex::Manifestazione().execute(
                      QStringLiteral("UPDATE %1 SET %2 = ? WHERE ID = ?").arg(tableOf(f.window), f.field), {v, id}),
                  1);
        // Afterwards the heat window goes through Salva, and the other grids requery so they read
        // the restored row back.
        if (f.window == QLatin1String("frmRisultatiPerBatteria"))
            frmRisultatiPerBatteria::instance().cmdSalva->click();
        else if (auto* m = qobject_cast<RecordsetModel*>(f.view->model()))
            ASSERT_TRUE(m->recordset()->requery());
    }

    // Shows the grid, opens the cell's editor, clears it, enters the input, commits with Tab and
    // saves. The result is then judged against the kind, the beep count and, for a duplicate
    // athlete, the old value.
    void drive(const Found& f, const QString& input, bool paste)
    {
        const QString where =
            nameOf(f) + (paste ? QStringLiteral(" pasted \"") : QStringLiteral(" typed \"")) + input + u'"';
        SCOPED_TRACE(where.toStdString());
        const qint64 id = showGrid(f);
        ASSERT_GT(id, 0) << "the grid shows no row to type into";
        const int row = rowOf(f, id);
        ASSERT_GE(row, 0) << "the grid does not list the row";
        const QString before = stored(f, id);
        QAbstractItemView* view = f.view;
        const QModelIndex at = view->model()->index(row, f.column);
        // Focus, current index and edit in this order, so the editor that opens is the focus
        // widget the next line picks up.
        view->setFocus(Qt::OtherFocusReason);
        view->setCurrentIndex(at);
        view->edit(at);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(editor) << "the cell opens no editor";
        // Clearing first makes the input replace the old value instead of joining it.
        editor->selectAll();
        editor->del();
        // Beeps are counted from here, so only a beep caused by this input counts.
        const int beeps = dlg.beeps();
        if (paste) {
            QApplication::clipboard()->setText(input);
            // Shift+Insert pastes from the clipboard just set.
            QTest::keyClick(editor, Qt::Key_Insert, Qt::ShiftModifier);
        } else if (!input.isEmpty()) {
            typeText(editor, input);
        }
        // Tab leaves the editor, which commits it; processEvents lets whatever the commit posted
        // run before the save.
        QTest::keyClick(editor, Qt::Key_Tab);
        QApplication::processEvents();
        saveOf(f);
        const QString now = stored(f, id);
        // An unchanged value passes; only a changed one must be of the column's kind.
        if (now != before)
            EXPECT_EQ(notOfKind(f, id, now), QString());
        // Concentramento is left out because its rule takes any short text without outer blanks.
        if (noNumber(input) && f.field != QLatin1String("Concentramento")) {
            EXPECT_EQ(now, before) << "a cell given no value of its kind changed";
            EXPECT_GT(dlg.beeps(), beeps) << "no beep";
        }
        // The row is put back before the next input; now was read before this, so the duplicate
        // check still sees what the input stored.
        restore(f, id, before);
        // Another entry's athlete in the same event.
        if (input == QLatin1String("0000012") && f.field == QLatin1String("CodAtl") && !f.relayRow) {
            EXPECT_EQ(now, before) << "the event holds the athlete twice";
            EXPECT_GT(dlg.beeps(), beeps) << "no beep";
        }
    }

    // Maps each window to the opener that showed it during collect.
    shellwin::WindowOpeners m_openers;
    QString meetName;
    qint64 m_individuale = 0;
    qint64 m_staffetta = 0;
};

} // namespace

TEST_F(GridCellsWalk, EveryEditableGridColumnHasAKindAndStoresOnlyIt)
{
    std::map<QString, Found> found;
    QStringList unkinded;
    // collect runs once for every opener openEveryWindow passes, filling found and unkinded.
    shellwin::openEveryWindow(ts.meetsFolder(), meetName,
                              [&](const std::function<void()>& open) { collect(open, found, unkinded); });

    EXPECT_TRUE(unkinded.isEmpty()) << "grid columns the operator types into with no kind: "
                                    << unkinded.join(QStringLiteral(", ")).toStdString();
    // Each of the four grid windows must have given at least one kinded column, so a walk that
    // found nothing there cannot pass.
    std::set<QString> windows;
    for (const auto& [name, f] : found)
        windows.insert(f.window);
    for (const char* w : {"frmRisultatiPerBatteria", "frmRisultatiPerCodice", "frmGestioneRisultati", "frmPunteggi"})
        EXPECT_TRUE(windows.count(QString::fromUtf8(w))) << w;

    // The map walks the columns in name order.
    for (const auto& [name, f] : found) {
        ASSERT_TRUE(f.view) << name.toStdString();
        // Twenty-two inputs, each typed and pasted: forty-four drives per column.
        for (const QString& input : inputs())
            for (bool paste : {false, true}) {
                drive(f, input, paste);
                // The first fatal failure ends the walk, since later drives would meet a row left
                // in an unknown state.
                if (HasFatalFailure())
                    return;
            }
    }
}

// Every grid column of a kind that holds text, given the table of Unicode text by every route into
// its cell's editor, committed and saved: what is stored is the text in the one form, what the cell
// shows, and half a character is never stored.
TEST_F(GridCellsWalk, EveryTextColumnStoresTheTextItShowsByEveryRoute)
{
    std::map<QString, Found> found;
    QStringList unkinded;
    shellwin::openEveryWindow(ts.meetsFolder(), meetName,
                              [&](const std::function<void()>& open) { collect(open, found, unkinded); });
    // Counts the text columns actually driven, so the final check fails if none is found.
    int columns = 0;
    for (const auto& [name, f] : found) {
        ASSERT_TRUE(f.view) << name.toStdString();
        const qint64 id = showGrid(f);
        ASSERT_GT(id, 0) << name.toStdString();
        const int row = rowOf(f, id);
        ASSERT_GE(row, 0);
        // Never null, because take keeps only columns with a KindCellDelegate.
        const auto* delegate = qobject_cast<KindCellDelegate*>(f.view->itemDelegateForColumn(f.column));
        // The kind is asked of the row's own index, since kindAt takes the row.
        const ValueKinds::Kind kind = delegate->kindAt(f.view->model()->index(row, f.column)).kind;
        // Only text kinds are driven; numeric ones belong to the first test.
        if (kind != ValueKinds::Kind::Name && kind != ValueKinds::Kind::Note && kind != ValueKinds::Kind::Category &&
            kind != ValueKinds::Kind::Gathering)
            continue;
        ++columns;
        for (const TextRoute route : kTextRoutes)
            for (const UnicodeJunk& j : unicodeJunk()) {
                SCOPED_TRACE(name.toStdString() + ' ' + routeName(route) + ": " + j.what);
                // showGrid and rowOf run again for every entry, because a save or a restore may
                // requery the grid and move the row.
                showGrid(f);
                const int r = rowOf(f, id);
                const QString before = stored(f, id);
                const QModelIndex at = f.view->model()->index(r, f.column);
                f.view->setFocus(Qt::OtherFocusReason);
                f.view->setCurrentIndex(at);
                f.view->edit(at);
                auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                ASSERT_TRUE(editor) << "the cell opens no editor";
                enterText(editor, j.text, route);
                QTest::keyClick(editor, Qt::Key_Tab);
                QApplication::processEvents();
                saveOf(f);
                // Only the text part is compared; the type is left to the first test.
                const QString now = stored(f, id).section(u'|', 1);
                EXPECT_TRUE(inPlainForm(now)) << "stores \"" << now.toStdString() << '"';
                // Half a character is refused, or never reaches the cell (no key types it); a column's
                // own rule may refuse a text (a relay flag is "A" or "S"), a gathering code takes any.
                if (!j.form.isNull() && (now != before.section(u'|', 1) || f.field == QLatin1String("Concentramento")))
                    EXPECT_EQ(now, j.form);
                // The cell must show what the table holds, read on the row's current position.
                EXPECT_EQ(f.view->model()->index(rowOf(f, id), f.column).data().toString(), now)
                    << "the cell shows what is not stored";
                restore(f, id, before);
            }
    }
    // At least one text column must have been reached.
    EXPECT_GT(columns, 0) << "no grid column holds text";
}
