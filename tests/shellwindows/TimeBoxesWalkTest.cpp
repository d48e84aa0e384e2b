// Every box and grid cell that takes a swim time from the operator, found in the program itself:
// the line boxes the time key filter serves and the grid columns the time cell serves, in every
// window a menu command opens (and the time-limits window, which the programme window's button
// opens). Each is typed into and pasted into with one table of inputs, left and saved: what is
// stored is a time, the no-time or empty, and what a box shows after leaving is what is stored; or
// the box turns red, its window names it, and the save stores nothing.

#include "ShellWindowsSupport.h"

#include "entries/frmIscrizioneAtleti.h"
#include "platform/Database.h"
#include "platform/ReadCheck.h"
#include "platform/RecordsetModel.h"
#include "platform/StatusPanels.h"
#include "programme/frmTempiLimite.h"
#include "results/TimeCellDelegate.h"
#include "results/frmRisultatiPerCodice.h"
#include "shell/FieldColours.h"
#include "shell/KeyFilters.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"
#include "support/OpenMeetTest.h"
#include "support/TypeText.h"
#include "timing/frmRisultatiPerBatteria.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <map>
#include <set>

namespace {

// Stands for a press of the Backspace key in the input table: typeInput presses Backspace for it,
// and pastedForm removes the character before it.
const QChar kBackspace(0x232B);

// The inputs as the operator types them; ⌫ is Backspace.
const QStringList& inputs()
{
    // Sixteen inputs, each driven into every box both typed and pasted. For example, "1234⌫5" is
    // typed as the keys 1, 2, 3, 4, Backspace, 5, and pasted as "1235". The set mixes digits
    // alone, dotted forms with bad part lengths, a colon form, letters, a leading space and
    // fullwidth digits.
    static const QStringList l{
        QStringLiteral(u"1234⌫5"),  QStringLiteral(u"12⌫3"), QStringLiteral("75"),        QStringLiteral("5987"),
        QStringLiteral(" 1.23.45"), QStringLiteral("ab"),    QStringLiteral("12..3"),     QStringLiteral("1.23.456"),
        QStringLiteral("1:02.3"),   QStringLiteral(u"１２"), QStringLiteral("12.34.567"), QStringLiteral("01.02.03"),
        QStringLiteral("003012"),   QStringLiteral("3012"),  QStringLiteral("1234"),      QStringLiteral("012345")};
    return l;
}

// Digits alone, typed or pasted, are the time the same digits give typed key by key.
QString digitsTime(const QString& input)
{
    // Only these four inputs have one exact expected result. For example, "3012" must give
    // "00.30.12" while "1234" must give "12.34.00", whether typed or pasted. Every other input
    // finds nothing and gets an empty string, which callers read as "no exact result to check".
    static const std::map<QString, QString> times{{QStringLiteral("003012"), QStringLiteral("00.30.12")},
                                                  {QStringLiteral("3012"), QStringLiteral("00.30.12")},
                                                  {QStringLiteral("1234"), QStringLiteral("12.34.00")},
                                                  {QStringLiteral("012345"), QStringLiteral("01.23.45")}};
    const auto it = times.find(input);
    return it == times.end() ? QString() : it->second;
}

// The same input pasted: the text as the corrections leave it.
QString pastedForm(const QString& typed)
{
    // Replays the corrections on the text. "12⌫3" appends 1 and 2, chops the 2, then appends 3,
    // giving "13". A ⌫ at the start chops nothing, because the text is still empty.
    QString out;
    for (QChar c : typed) {
        if (c == kBackspace)
            out.chop(1);
        else
            out.append(c);
    }
    return out;
}

// Pasted texts that are no time whatever the completion does with them.
bool plainlyNoTime(const QString& pasted)
{
    // These are matched against the pasted form, so a typed correction such as "1234⌫5" (pasted as
    // "1235") is not among them. For these six, driveBox requires a red box or an empty one.
    // driveCell requires the old value kept with a beep, or an emptied limit.
    static const QStringList no{QStringLiteral("75"),       QStringLiteral("ab"),     QStringLiteral("12..3"),
                                QStringLiteral("1.23.456"), QStringLiteral("1:02.3"), QStringLiteral(u"１２")};
    return no.contains(pasted);
}

// A stored time as the data model has it, written here apart from the program's own rule.
bool storedTime(const QString& v)
{
    // Two digits, a dot, a pair from 00 to 59, a dot, and two digits; or exactly 99.99.99. So
    // "01.23.45" passes, while "01.63.00" and "1.23.45" do not. The whole text must match, so a
    // stray space fails too.
    static const QRegularExpression re(QStringLiteral("^([0-9][0-9]\\.[0-5][0-9]\\.[0-9][0-9]|99\\.99\\.99)$"));
    return re.match(v).hasMatch();
}

// Each character goes through as its own keystroke, so the key filter of the box sees every key in
// order, including the Backspace corrections.
void typeInput(QWidget* box, const QString& input)
{
    for (QChar c : input) {
        if (c == kBackspace)
            QTest::keyClick(box, Qt::Key_Backspace);
        else
            typeText(box, QString(c));
    }
}

// Shift+Insert, the paste the key filter does not see.
void pasteInput(QLineEdit* box, const QString& text)
{
    // The text is placed on the shared clipboard first, so each paste replaces whatever an earlier
    // paste left there. The box's own paste handling then decides what lands.
    QApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
}

// The time columns of the meet's tables.
const QStringList& timeColumns()
{
    // Built once on first use: three entry columns, twenty-nine split columns and four relay leg
    // columns, thirty-six names in all. storedValues selects every one of them from Iscrizioni, so
    // each name must exist there as a column.
    static const QStringList cols = [] {
        QStringList c{QStringLiteral("TempoConseguito"), QStringLiteral("TempoIscrizione"),
                      QStringLiteral("temposqual")};
        for (int k = 1; k <= 29; ++k)
            c.append(QStringLiteral("Passaggio%1").arg(k));
        for (int k = 1; k <= 4; ++k)
            c.append(QStringLiteral("fraz%1").arg(k));
        return c;
    }();
    return cols;
}

bool isTimeField(const QString& field)
{
    // The list is matched without regard to case. Time-limit fields are recognised by the prefix
    // TempoLimite instead, as in the TempoLimiteM and TempoLimiteF columns read by storedValues.
    return timeColumns().contains(field, Qt::CaseInsensitive) || field.startsWith(QLatin1String("TempoLimite"));
}

// One time box or time cell found by the walk. A column of -1 marks a line box, driven by
// driveBox; a column of 0 or more marks a grid cell, driven by driveCell.
struct Found
{
    QString window;        // class name
    QString name;          // box name, or grid name and the column's field
    QPointer<QWidget> box; // the box, or the grid
    int column = -1;       // the grid's column
};

// The key of the found map. Two finds with the same window class and name collapse into the first
// one kept.
QString nameOf(const Found& f)
{
    return f.window + u'/' + f.name;
}

// The time boxes and time cells of one window as it stands.
QList<Found> timeBoxesOf(QWidget* window)
{
    QList<Found> out;
    // Line boxes count only when a TimeKeyFilter is their direct child. Grids count per column
    // whose delegate is a TimeCellDelegate. Header views are item views too, so they are skipped.
    const QString cls = QString::fromUtf8(window->metaObject()->className());
    for (QLineEdit* e : window->findChildren<QLineEdit*>())
        if (e->findChild<TimeKeyFilter*>(QString(), Qt::FindDirectChildrenOnly))
            out.append({cls, e->objectName(), e, -1});
    for (QAbstractItemView* v : window->findChildren<QAbstractItemView*>()) {
        if (!v->model() || qobject_cast<QHeaderView*>(v))
            continue;
        for (int c = 0; c < v->model()->columnCount(); ++c)
            if (qobject_cast<TimeCellDelegate*>(v->itemDelegateForColumn(c))) {
                const auto* m = qobject_cast<const RecordsetModel*>(v->model());
                // A grid column is named by its field when the model is a RecordsetModel, for
                // example "grid:Field". Otherwise it is named by its number, such as "grid:3".
                out.append({cls, v->objectName() + u':' + (m ? m->fieldOfColumn(c) : QString::number(c)), v, c});
            }
    }
    return out;
}

// Grid columns of a time field the operator can type into without the time cell: they would store
// whatever is typed.
QStringList unservedTimeColumns(QWidget* window)
{
    // Looks only at views backed by a RecordsetModel, since the field name and the editability of
    // a column come from it. A column is reported when it is editable, names a time field, and has
    // no TimeCellDelegate.
    QStringList out;
    for (QAbstractItemView* v : window->findChildren<QAbstractItemView*>()) {
        const auto* m = qobject_cast<const RecordsetModel*>(v->model());
        if (!m || qobject_cast<QHeaderView*>(v))
            continue;
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->isEditableColumn(c) && isTimeField(m->fieldOfColumn(c)) &&
                !qobject_cast<TimeCellDelegate*>(v->itemDelegateForColumn(c)))
                out.append(v->objectName() + u':' + m->fieldOfColumn(c));
    }
    return out;
}

// Seeds one club, one athlete, an individual race and a relay race, each with one entry, then
// drives every time box and cell the walk finds. m_individuale and m_staffetta are the IDs of the
// two entries; columnOfBox and stored address rows through them.
class TimeBoxesWalk : public OpenMeetTest
{
protected:
    void SetUp() override
    {
        // A fatal failure in any ASSERT below ends SetUp, and the test body then does not run.
        OpenMeetTest::SetUp();
        addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
        Connection& db = deOrvex::Manifestazione();
        ASSERT_EQ(db.execute(QStringLiteral("INSERT INTO Atleti (CodAtl, CodSoc, Cognome, Nome, Anno, Sesso) "
                                            "VALUES ('000011', '000001', 'ROSSI', 'MARIO', 2000, 'M')")),
                  1);
        // Two programme rows, 10 for SL1500 and 20 for SL4X200, each type E1 with one heat. The
        // three placeholders are bound in the order progressivo, race and type.
        for (const auto& [progr, gara, tipo] : {std::tuple{10, "SL1500", "E1"}, std::tuple{20, "SL4X200", "E1"}})
            ASSERT_EQ(
                db.execute(QStringLiteral("INSERT INTO Programma (ProgressivoGara, Gara, SessoGara, CategoriaGara, "
                                          "AnnoGara, LivelloGara, DurataGara, TipoGara, NumeroBatterie) "
                                          "VALUES (?, ?, 'M', '', '', '', 20, ?, 1)"),
                           {progr, QString::fromUtf8(gara), QString::fromUtf8(tipo)}),
                1);
        // Every seeded time already fits storedTime or is empty, so expectOnlyTimes holds before
        // anything is typed. Any later failure therefore comes from a box or a cell.
        ASSERT_EQ(db.execute(QStringLiteral(
                      "INSERT INTO Iscrizioni (CodAtl, CodSoc, Gara, SessoGara, CategoriaGara, AnnoGara, LivelloGara, "
                      "FlagStaffetta, TempoIscrizione, TempoIscrizioneForm, TempoConseguito, temposqual, Batteria, "
                      "Corsia, Passaggio1, Note, Concentramento) VALUES ('000011', '000001', 'SL1500', 'M', '', '', "
                      "'', 'A', '18.00.00', '18.00.00', '17.50.00', '', 1, 4, '00.35.00', '', '')")),
                  1);
        // The ID of the individual entry.
        m_individuale = db.lastInsertId();
        ASSERT_EQ(db.execute(QStringLiteral(
                      "INSERT INTO Iscrizioni (CodAtl, CodSoc, Gara, SessoGara, CategoriaGara, AnnoGara, LivelloGara, "
                      "FlagStaffetta, ProgrStaf, TempoIscrizione, TempoIscrizioneForm, TempoConseguito, temposqual, "
                      "Batteria, Corsia, Note, Concentramento) VALUES ('000011', '000001', 'SL4X200', 'M', '', '', "
                      "'', 'S', '1', '08.00.00', '08.00.00', '07.59.00', '', 1, 3, '', '')")),
                  1);
        m_staffetta = db.lastInsertId();
        // Only the file name is kept; openEveryWindow opens the meet again from the meets folder
        // under this name.
        meetName = QFileInfo(meetPath).fileName();
    }

    void TearDown() override
    {
        // Windows are closed before the base teardown, so no window or open row is left over for
        // the next test.
        ReadCheck::newAction();
        shellwin::closeWindows();
        OpenMeetTest::TearDown();
    }

    // The windows a command shows (a modal one while it is up), with their time boxes.
    void collect(const std::function<void()>& open, std::map<QString, Found>& found, QStringList& unserved)
    {
        // Each window the opener shows is remembered with that opener (the first per class), so
        // showResults and showGrid can bring it back. Its boxes go into found, where emplace keeps
        // the first find of a name. Its unserved columns are recorded with the window class as a
        // prefix.
        shellwin::collectShown(dlg, open, [&](QWidget* w) {
            m_openers.remember(w, open);
            for (const Found& f : timeBoxesOf(w))
                found.emplace(nameOf(f), f);
            for (const QString& u : unservedTimeColumns(w))
                unserved.append(QString::fromUtf8(w->metaObject()->className()) + u'/' + u);
        });
    }

    // Every value of a time column, by table, row and column.
    QStringList storedValues()
    {
        // Builds "SELECT ID, coalesce(TempoConseguito, ''), …" so a NULL reads as empty, then adds
        // the two limit columns of Tempilimite. driveBox compares the whole result before and
        // after a refused save, so any stray write shows.
        QStringList out;
        QString cols;
        for (const QString& c : timeColumns())
            cols += QStringLiteral(", coalesce(%1, '')").arg(c);
        out += rows(QStringLiteral("SELECT ID") + cols + QStringLiteral(" FROM Iscrizioni ORDER BY ID"));
        out += rows(QStringLiteral(
            "SELECT ID, coalesce(TempoLimiteM, ''), coalesce(TempoLimiteF, '') FROM Tempilimite ORDER BY ID"));
        return out;
    }

    // Every stored time is a time, the no-time or empty.
    void expectOnlyTimes(const QString& where)
    {
        // Each row arrives as one text split on '|'. Field 0 is the ID, so the values start at 1.
        for (const QString& row : storedValues()) {
            const QStringList v = row.split(u'|');
            for (int i = 1; i < v.size(); ++i)
                EXPECT_TRUE(v[i].isEmpty() || storedTime(v[i])) << where.toStdString() << ": row " << v[0].toStdString()
                                                                << " holds \"" << v[i].toStdString() << '"';
        }
    }

    // Gives an empty text when no row has this ID, since value(0) on an empty list returns a
    // default string.
    QString stored(qint64 id, const QString& column)
    {
        const QStringList r =
            rows(QStringLiteral("SELECT coalesce(%1, '') FROM Iscrizioni WHERE ID = %2").arg(column).arg(id));
        return r.value(0);
    }

    // The entry row and column a box of a window shows.
    std::pair<qint64, QString> columnOfBox(const QString& window, const QString& box)
    {
        // Turns a box name into the entry row and column it edits. For example, txtPassaggioStaf3
        // in the results window gives the relay row and Passaggio3, and txtFraz2 in the entries
        // window gives the relay row and fraz2. The prefixes txtTempoIscrizione and txtTempoSqual
        // are tested before the bare txtTempo, or they would be read as TempoConseguito. An
        // unknown box gives an empty column, on which driveBox stops.
        static const QRegularExpression split(QStringLiteral("^txtPassaggio(Staf)?(\\d+)$"));
        static const QRegularExpression fraz(QStringLiteral("^txtFraz(\\d)$"));
        if (window == QLatin1String("frmRisultatiPerCodice")) {
            // In the results window, "Staf" anywhere in the name picks the relay entry.
            const bool relay = box.contains(QLatin1String("Staf"));
            const qint64 id = relay ? m_staffetta : m_individuale;
            if (box.startsWith(QLatin1String("txtTempoIscrizione")))
                return {id, QStringLiteral("TempoIscrizione")};
            if (box.startsWith(QLatin1String("txtTempoSqual")))
                return {id, QStringLiteral("temposqual")};
            if (box.startsWith(QLatin1String("txtTempo")))
                return {id, QStringLiteral("TempoConseguito")};
            if (const auto m = split.match(box); m.hasMatch())
                return {id, QStringLiteral("Passaggio") + m.captured(2)}; // the 4x200 layout: box k is split k
        }
        if (window == QLatin1String("frmIscrizioneAtleti")) {
            if (box == QLatin1String("txtTempo"))
                return {m_individuale, QStringLiteral("TempoIscrizione")};
            if (box == QLatin1String("txtTempoStaf"))
                return {m_staffetta, QStringLiteral("TempoIscrizione")};
            if (const auto m = fraz.match(box); m.hasMatch())
                return {m_staffetta, QStringLiteral("fraz") + m.captured(1)};
        }
        return {0, QString()};
    }

    // ---- the windows, each brought to its row open for changing (boxes) or browsing (grids)

    static int tabOf(QTabWidget* tabs, QWidget* box)
    {
        // Falls back to tab 0 when no tab holds the box.
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(box))
                return i;
        return 0;
    }

    static void choose(QComboBox* box, const QString& text)
    {
        // An ASSERT here returns only from this helper. The caller goes on, and the test stops
        // only where HasFatalFailure is checked.
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << box->objectName().toStdString() << " lacks " << text.toStdString();
        box->setCurrentIndex(i);
    }

    void showResults(int tab)
    {
        auto& w = frmRisultatiPerCodice::instance();
        m_openers.show(&w);
        w.tabIscrizioni->setCurrentIndex(tab);
        // Tab 0 is the individual tab, any other is the relay tab. The race and sex are chosen
        // only when the race box shows another race; then row 0, column 1 of the grid is made
        // current.
        if (tab == 0) {
            if (w.cboGara->currentText() != QLatin1String("SL1500")) {
                choose(w.cboGara, QStringLiteral("SL1500"));
                choose(w.cboSessoGara, QStringLiteral("M"));
            }
            w.grdRisultati->setCurrentIndex(w.grdRisultati->model()->index(0, 1));
        } else {
            if (w.cboGaraStaf->currentText() != QLatin1String("SL4X200")) {
                choose(w.cboGaraStaf, QStringLiteral("SL4X200"));
                choose(w.cboSessoStaf, QStringLiteral("M"));
            }
            w.grdRisultatiStaf->setCurrentIndex(w.grdRisultatiStaf->model()->index(0, 1));
        }
    }

    void showEntries(int tab)
    {
        auto& w = frmIscrizioneAtleti::instance();
        m_openers.show(&w);
        w.tabIscrizioni->setCurrentIndex(tab);
        QTableView* grid = tab == 0 ? w.grdIscrizioni : w.grdIscrizioniStaf;
        // Selects the first entry of the tab's grid, which the following modify click opens.
        grid->setCurrentIndex(grid->model()->index(0, 0));
    }

    // Opens the box's row for changing; false when the window cannot.
    bool openRowFor(const Found& f)
    {
        // The row counts as open only when the save button has appeared and the box is enabled and
        // visible. Any window other than these two gives false, and driveBox asserts on it.
        if (f.window == QLatin1String("frmRisultatiPerCodice")) {
            auto& w = frmRisultatiPerCodice::instance();
            showResults(tabOf(w.tabIscrizioni, f.box));
            w.cmdModifica->click();
            return w.cmdSalva->isVisible() && f.box->isEnabled() && f.box->isVisible();
        }
        if (f.window == QLatin1String("frmIscrizioneAtleti")) {
            auto& w = frmIscrizioneAtleti::instance();
            showEntries(tabOf(w.tabIscrizioni, f.box));
            w.cmdModifica->click();
            return w.cmdSalva->isVisible() && f.box->isEnabled() && f.box->isVisible();
        }
        return false;
    }

    StatusPanels* panelsOf(const Found& f)
    {
        // Null for any other window; callers reach it only after openRowFor has accepted one of
        // these two windows.
        if (f.window == QLatin1String("frmRisultatiPerCodice"))
            return frmRisultatiPerCodice::instance().sbStato;
        if (f.window == QLatin1String("frmIscrizioneAtleti"))
            return frmIscrizioneAtleti::instance().sbStato;
        return nullptr;
    }

    QPushButton* button(const Found& f, bool salva)
    {
        // Any window other than the results window gets the buttons of the entries window.
        if (f.window == QLatin1String("frmRisultatiPerCodice"))
            return salva ? frmRisultatiPerCodice::instance().cmdSalva : frmRisultatiPerCodice::instance().cmdAnnulla;
        return salva ? frmIscrizioneAtleti::instance().cmdSalva : frmIscrizioneAtleti::instance().cmdAnnulla;
    }

    // Types or pastes one input into a box, leaves it and saves.
    void driveBox(const Found& f, const QString& input, bool paste)
    {
        // Labels each failure by box and input, for example: entries-window box typed "12⌫3", or
        // pasted "13".
        const QString where = nameOf(f) + (paste ? QStringLiteral(" pasted \"") : QStringLiteral(" typed \"")) +
                              (paste ? pastedForm(input) : input) + u'"';
        SCOPED_TRACE(where.toStdString());
        ASSERT_TRUE(openRowFor(f)) << "the row does not open for changing";
        auto* box = static_cast<QLineEdit*>(f.box.data());
        box->setFocus(Qt::OtherFocusReason);
        // The box is cleared first so the input is not appended to the stored value.
        box->clear();
        if (paste)
            pasteInput(box, pastedForm(input));
        else
            typeInput(box, input);
        // A paste longer than the box is refused whole, never cut to fit.
        if (paste)
            EXPECT_EQ(box->text(), pastedForm(input).size() > 8 ? QString() : pastedForm(input))
                << "the paste reached the box";
        box->clearFocus(); // leaving the box runs its rule
        const QString shown = box->text();
        // Read after focus has left the box, so the colour reflects the rule run on leaving. A red
        // box must name the fault in panel 2; any other box must show a time or nothing.
        const bool red = FieldColours::colourOf(box) == FieldColours::kRed;
        const auto [id, column] = columnOfBox(f.window, f.name);
        ASSERT_FALSE(column.isEmpty()) << "a time box the walk does not know the column of";
        if (red) {
            EXPECT_TRUE(panelsOf(f)->panel(2).contains(QStringLiteral("Tempo non valido")))
                << panelsOf(f)->panel(2).toStdString();
        } else {
            EXPECT_TRUE(shown.isEmpty() || storedTime(shown)) << "shows \"" << shown.toStdString() << '"';
        }
        // For example, pasting "ab" must leave the box red or empty, never showing the text.
        if (paste && plainlyNoTime(pastedForm(input)))
            EXPECT_TRUE(red || shown.isEmpty()) << "shows \"" << shown.toStdString() << "\" and is not red";
        // The leading space is dropped and the hours are padded: " 1.23.45" pasted must show
        // "01.23.45". Only the pasted form is checked this way.
        if (paste && input == QLatin1String(" 1.23.45"))
            EXPECT_EQ(shown, QStringLiteral("01.23.45"));
        // Digits alone must never be refused and must show exactly the mapped time, typed or
        // pasted.
        if (const QString time = digitsTime(input); !time.isEmpty()) {
            EXPECT_FALSE(red);
            EXPECT_EQ(shown, time);
        }

        // Snapshots the stored values and the beep count, so the save that follows can be judged
        // by its effects alone.
        const QStringList before = storedValues();
        const int beeps = dlg.beeps();
        button(f, true)->click();
        // A refused save must leave every stored value unchanged, beep, keep its message and keep
        // the row open. Cancel then closes the row, so the next input starts from browsing.
        if (red) {
            EXPECT_EQ(storedValues(), before) << "a refused save changed the meet";
            EXPECT_GT(dlg.beeps(), beeps);
            EXPECT_TRUE(panelsOf(f)->panel(2).contains(QStringLiteral("Tempo non valido")));
            EXPECT_TRUE(button(f, true)->isVisible()) << "the row is no longer open";
            button(f, false)->click();
        } else {
            // An accepted save closes the row, and the column must hold exactly what the box
            // showed.
            EXPECT_FALSE(button(f, true)->isVisible())
                << "the save did not end: " << panelsOf(f)->panel(2).toStdString();
            EXPECT_EQ(stored(id, column), shown) << "shown and stored differ";
        }
        expectOnlyTimes(where);
    }

    // Brings a grid's window to the row its time cells are typed into, browsing.
    bool showGrid(const Found& f)
    {
        // For the heat window with an empty heat grid, row 0 of the programme grid is made current
        // at column 2 and then at column 3. The heat grid must then hold exactly one row.
        if (f.window == QLatin1String("frmRisultatiPerCodice")) {
            auto& w = frmRisultatiPerCodice::instance();
            showResults(tabOf(w.tabIscrizioni, f.box));
            return true;
        }
        if (f.window == QLatin1String("frmRisultatiPerBatteria")) {
            auto& w = frmRisultatiPerBatteria::instance();
            m_openers.show(&w);
            if (w.grdBatteria->model()->rowCount() == 0) {
                w.grdProgramma->setCurrentIndex(w.grdProgramma->model()->index(0, 2));
                w.grdProgramma->setCurrentIndex(w.grdProgramma->model()->index(0, 3));
            }
            return w.grdBatteria->model()->rowCount() == 1;
        }
        if (f.window == QLatin1String("frmTempiLimite")) {
            auto& w = frmTempiLimite::instance();
            m_openers.show(&w);
            // An empty limits grid is filled by writing 9999 in the year box and running its
            // validation. The grid must then hold 22 rows.
            if (w.grdTempiLimite->model()->rowCount() == 0) {
                w.txtAnno->setText(QStringLiteral("9999"));
                w.txtAnno_Validate();
            }
            return w.grdTempiLimite->model()->rowCount() == 22;
        }
        return false;
    }

    void driveCell(const Found& f, const QString& input, bool paste)
    {
        const QString where = nameOf(f) + (paste ? QStringLiteral(" pasted \"") : QStringLiteral(" typed \"")) +
                              (paste ? pastedForm(input) : input) + u'"';
        SCOPED_TRACE(where.toStdString());
        ASSERT_TRUE(showGrid(f)) << "the grid shows no row to type into";
        // The editor is opened with edit() and found as the focus widget, so it is whatever line
        // box the delegate creates.
        auto* view = static_cast<QAbstractItemView*>(f.box.data());
        const QModelIndex at = view->model()->index(0, f.column);
        const QString old = at.data(Qt::EditRole).toString();
        view->setFocus(Qt::OtherFocusReason);
        view->setCurrentIndex(at);
        view->edit(at);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(editor) << "the cell opens no editor";
        editor->clear();
        if (paste)
            pasteInput(editor, pastedForm(input));
        else
            typeInput(editor, input);
        // Beeps are counted just before Tab, so only a beep from committing the cell counts.
        const int beeps = dlg.beeps();
        QTest::keyClick(editor, Qt::Key_Tab);
        const QString now = view->model()->index(0, f.column).data(Qt::EditRole).toString();
        EXPECT_TRUE(now.isEmpty() || storedTime(now)) << "the cell holds \"" << now.toStdString() << '"';
        if (const QString time = digitsTime(input); !time.isEmpty())
            EXPECT_EQ(now, time);
        // For an input that is plainly no time, a time limit must be emptied. Any other cell must
        // keep its old value and beep.
        if (paste && plainlyNoTime(pastedForm(input))) {
            if (f.window == QLatin1String("frmTempiLimite"))
                EXPECT_EQ(now, QString()) << "a limit that is no time is emptied";
            else {
                EXPECT_EQ(now, old) << "a cell that is given no time keeps its value";
                EXPECT_GT(dlg.beeps(), beeps);
            }
        }
        expectOnlyTimes(where);
    }

    // Cells of a spreadsheet pasted: a column or a row is refused whole with a beep; a single cell
    // with its line end is taken without the line end.
    void pasteCells(const Found& f)
    {
        // Works on a box with its row open or on a cell's editor, then pastes spreadsheet
        // clipboards into it. Four multi-cell texts (a column with LF ends, one with CRLF ends, a
        // row with a tab, and "3345\n34") must each leave the box empty with a beep. One cell with
        // an LF or CRLF end must arrive as "33.45".
        SCOPED_TRACE(nameOf(f).toStdString());
        QLineEdit* box = nullptr;
        if (f.column < 0) {
            ASSERT_TRUE(openRowFor(f)) << "the row does not open for changing";
            box = static_cast<QLineEdit*>(f.box.data());
            box->setFocus(Qt::OtherFocusReason);
        } else {
            ASSERT_TRUE(showGrid(f)) << "the grid shows no row to type into";
            auto* view = static_cast<QAbstractItemView*>(f.box.data());
            const QModelIndex at = view->model()->index(0, f.column);
            view->setFocus(Qt::OtherFocusReason);
            view->setCurrentIndex(at);
            view->edit(at);
            box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_TRUE(box) << "the cell opens no editor";
        }
        for (const char* many : {"33.45\n34.12\n35.01\n", "33.45\r\n34.12\r\n", "33.45\t34.12", "3345\n34"}) {
            box->clear();
            const int beeps = dlg.beeps();
            pasteInput(box, QString::fromLatin1(many));
            EXPECT_EQ(box->text(), QString()) << "pasted " << many;
            EXPECT_GT(dlg.beeps(), beeps) << "pasted " << many;
        }
        for (const char* one : {"33.45\n", "33.45\r\n"}) {
            box->clear();
            pasteInput(box, QString::fromLatin1(one));
            EXPECT_EQ(box->text(), QStringLiteral("33.45")) << "pasted " << one;
        }
        // The single cell taken is left and saved as a time.
        if (f.column < 0) {
            // A box is left and saved, and the save must close the row. A cell is committed with
            // Tab.
            box->clearFocus();
            button(f, true)->click();
            EXPECT_FALSE(button(f, true)->isVisible())
                << "the save did not end: " << panelsOf(f)->panel(2).toStdString();
        } else {
            QTest::keyClick(box, Qt::Key_Tab);
        }
        expectOnlyTimes(nameOf(f) + QStringLiteral(" pasted cells"));
    }

    // Filled by collect during the walk; showResults, showEntries and showGrid read it to show a
    // window again the way the walk opened it.
    shellwin::WindowOpeners m_openers;
    QString meetName;
    // 0 until SetUp stores the inserted IDs.
    qint64 m_individuale = 0;
    qint64 m_staffetta = 0;
};

} // namespace

// Walks every window first and collects every time box and cell. It then checks that no time grid
// column lacks the time cell and that the four windows known to take times were reached. Finally
// it drives each find with all sixteen inputs, typed and pasted (thirty-two drives each), and then
// with the pasted spreadsheet cells.
TEST_F(TimeBoxesWalk, EveryTimeBoxAndCellStoresOnlyTimesWhateverIsTypedOrPasted)
{
    std::map<QString, Found> found;
    QStringList unserved;
    shellwin::openEveryWindow(ts.meetsFolder(), meetName,
                              [&](const std::function<void()>& open) { collect(open, found, unserved); });

    EXPECT_TRUE(unserved.isEmpty()) << "grid columns of times the time cell does not serve: "
                                    << unserved.join(QStringLiteral(", ")).toStdString();
    std::set<QString> windows;
    for (const auto& [name, f] : found)
        windows.insert(f.window);
    // The walk must have found the windows that take times at all.
    for (const char* w : {"frmIscrizioneAtleti", "frmRisultatiPerCodice", "frmRisultatiPerBatteria", "frmTempiLimite"})
        EXPECT_TRUE(windows.count(QString::fromUtf8(w))) << w;

    for (const auto& [name, f] : found) {
        // The QPointer is null when the widget was destroyed after the walk found it.
        ASSERT_TRUE(f.box) << name.toStdString();
        for (const QString& input : inputs())
            for (bool paste : {false, true}) {
                if (f.column < 0)
                    driveBox(f, input, paste);
                else
                    driveCell(f, input, paste);
                // ASSERTs inside the drive helpers return only from those helpers, so the test
                // checks for a fatal failure here and stops at the first one.
                if (HasFatalFailure())
                    return;
            }
        pasteCells(f);
        if (HasFatalFailure())
            return;
    }
}
