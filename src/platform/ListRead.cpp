#include "platform/ListRead.h"

#include "platform/Database.h"
#include "platform/ReadCheck.h"
#include "platform/StatusPanels.h"
#include "platform/FocusRule.h"
#include "platform/WheelRule.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>
#include <QTimer>
#include <utility>

namespace {

const char* const kUnread = "elencoNonLetto";

// Every list alive, for the operator's touches.
QList<ListRead*>& allLists()
{
    static QList<ListRead*> lists;
    return lists;
}

bool g_pressRule = true;
bool g_refusalRule = true;

// A filling runs at a time: a box it shows takes no touch for another list.
bool g_filling = false;

// The window a list sits in: the child window's own widget, or a top-level one.
QWidget* windowOf(QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            return w;
    return nullptr;
}

const char* const kGoesOn = "vaAvantiDopoLettura";

// The buttons whose press read a list and was stopped there: their signals are held back until
// the press is over (a press from the code gives its click at once), and a release of the mouse
// on them clicks nothing.
QList<QPointer<QAbstractButton>>& heldBack()
{
    static QList<QPointer<QAbstractButton>> buttons;
    return buttons;
}
QList<QPointer<QAbstractButton>>& stoppedPresses()
{
    static QList<QPointer<QAbstractButton>> buttons;
    return buttons;
}

void letHeldBackGo()
{
    for (const QPointer<QAbstractButton>& b : std::exchange(heldBack(), {}))
        if (b)
            b->blockSignals(false);
}

void holdBack(QAbstractButton* b)
{
    if (!b->signalsBlocked()) {
        b->blockSignals(true);
        heldBack().append(b);
        // The next event the program handles comes after this press.
        QTimer::singleShot(0, qApp, &letHeldBackGo);
    }
}

const char* const kTitleBefore = "titoloPrimaDellaLettura";
const char* const kForgetsOnlyRead = "dimenticaElencoLetto";

// Where a window says that a press only read: its message panel, or, in a window without one,
// its title (the words after its own, taken away at its next press).
StatusPanels* messagePanels(QWidget* window)
{
    auto* panels = window ? window->findChild<StatusPanels*>() : nullptr;
    return panels && panels->panelCount() > 0 ? panels : nullptr;
}

QString titleSaying(const QString& title)
{
    return title + QStringLiteral(" - ") + ListRead::onlyReadText();
}

void tellOnlyRead(QWidget* window)
{
    if (!window)
        return;
    if (StatusPanels* panels = messagePanels(window)) {
        panels->setPanel(qMin(2, panels->panelCount()), ListRead::onlyReadText());
        return;
    }
    if (!window->property(kTitleBefore).isValid())
        window->setProperty(kTitleBefore, window->windowTitle());
    window->setWindowTitle(titleSaying(window->property(kTitleBefore).toString()));
}

// A new press: what the last one said about reading goes.
void forgetOnlyRead(QWidget* window)
{
    if (!window)
        return;
    if (StatusPanels* panels = messagePanels(window)) {
        if (panels->panel(qMin(2, panels->panelCount())) == ListRead::onlyReadText())
            panels->setPanel(qMin(2, panels->panelCount()), QString());
        return;
    }
    if (const QVariant before = window->property(kTitleBefore); before.isValid()) {
        if (window->windowTitle() == titleSaying(before.toString()))
            window->setWindowTitle(before.toString());
        window->setProperty(kTitleBefore, QVariant());
    }
}

// A key that only says how the next one is meant (Alt before an access key, Shift, Ctrl) does
// nothing in the window: it is no touch, so the press it leads to reads the list itself.
bool modifierOnly(const QEvent* e)
{
    switch (static_cast<const QKeyEvent*>(e)->key()) {
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return true;
    default:
        return false;
    }
}

// A key that is no typed text and no Escape: the window may take it as a command. Alt with a
// letter is an access key, whether its button is shown yet or not (the read may show it); Alt
// with Ctrl types a character on some keyboards.
bool commandKey(const QKeyEvent* key)
{
    const QString text = key->text();
    const bool accessKey = (key->modifiers() & Qt::AltModifier) && !(key->modifiers() & Qt::ControlModifier);
    return key->key() != Qt::Key_Escape && (accessKey || text.isEmpty() || !text.at(0).isPrint());
}

// A key that presses the focused button as a click would (Space, Enter on a push button that takes
// it), whose job stops once it had to read the lists first: it is the button's press, whoever
// read them, so it only reads too, even though Space is typed text elsewhere.
bool pressesButton(const QWidget* focus, const QKeyEvent* key)
{
    const auto* b = qobject_cast<const QAbstractButton*>(focus);
    if (!b || !ListRead::stoppedAfterRead(b) || (key->modifiers() & ~Qt::KeypadModifier))
        return false;
    switch (key->key()) {
    case Qt::Key_Space:
    case Qt::Key_Select:
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (const auto* push = qobject_cast<const QPushButton*>(b))
            return push->autoDefault() || push->isDefault();
        return false;
    default:
        return false;
    }
}

// The list a mouse press read (its first touch), and when: the double click that press began
// only reads too, its second press as well as the double click itself.
QPointer<QWidget>& readByClick()
{
    static QPointer<QWidget> touched;
    return touched;
}
quint64& readByClickAt()
{
    static quint64 at = 0;
    return at;
}
bool secondClickOfReadingDoubleClick(QObject* watched, const QEvent* e)
{
    const auto* mouse = static_cast<const QMouseEvent*>(e);
    return readByClick() && watched == readByClick() &&
           mouse->timestamp() - readByClickAt() <= quint64(qMax(0, QApplication::doubleClickInterval()));
}

void stopPress(QAbstractButton* b)
{
    b->setDown(false);
    stoppedPresses().append(b);
    holdBack(b);
    tellOnlyRead(windowOf(b));
}

// A row as the operator reads it: its cells, one after the other.
QString rowText(const QAbstractItemModel* m, int row)
{
    QStringList cells;
    for (int c = 0; c < m->columnCount(); ++c)
        cells.append(m->index(row, c).data().toString());
    return cells.join(QChar(0x1f));
}

QLabel* unreadLine(const QWidget* list)
{
    const auto* view = qobject_cast<const QAbstractItemView*>(list);
    return view ? view->viewport()->findChild<QLabel*>(QLatin1String(kUnread), Qt::FindDirectChildrenOnly)
                : nullptr;
}

// The line sits at the top of the view's inner area, or under the rows a partial filling left:
// never over a row, and in sight whatever the view scrolled to (a scroll moves its children).
void placeLine(QAbstractItemView* view, QLabel* line)
{
    int y = 2;
    if (const QAbstractItemModel* m = view->model(); m && m->rowCount() > 0) {
        const int last = m->rowCount() - 1;
        if (const auto* table = qobject_cast<const QTableView*>(view))
            y = table->rowViewportPosition(last) + table->rowHeight(last) + 2;
        else
            y = view->visualRect(m->index(last, 0)).bottom() + 3;
        y = qMax(2, y);
    }
    line->move(4, y);
}

} // namespace

// The operator's touches, seen for the whole program before the widget touched: one watcher
// serves every list, so a list needs no watcher of its own on each of its window's widgets.
class ListTouches : public QObject
{
public:
    static void install()
    {
        static ListTouches* watcher = nullptr;
        if (watcher || !qApp)
            return;
        watcher = new ListTouches();
        watcher->setParent(qApp);
        qApp->installEventFilter(watcher);
        // The wheel's and the focus's rules watch the same widgets (they are installed as the
        // program starts).
        WheelRule::install();
        FocusRule::install();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::Close:
            // A window closed starts again at its next opening: a choice made in this one is not
            // brought back into it.
            if (auto* w = qobject_cast<QWidget*>(watched))
                for (ListRead* l : allLists())
                    for (const QPointer<QWidget>& list : l->m_lists)
                        if (list && windowOf(list) == w)
                            l->forgetChoice();
            return false;
        case QEvent::Timer:
            // An access key (or a default button) clicks its button a moment after its press: a
            // press stopped there clicks nothing then either.
            if (auto* b = qobject_cast<QAbstractButton*>(watched); b && stoppedPresses().contains(b))
                holdBack(b);
            return false;
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonPress:
            // The second click of a double click whose first click read the list.
            if (secondClickOfReadingDoubleClick(watched, e)) {
                if (e->type() == QEvent::MouseButtonDblClick)
                    readByClick() = nullptr;
                return true;
            }
            [[fallthrough]];
        case QEvent::KeyPress:
        case QEvent::Shortcut:
            // A new press: the one stopped before is over.
            readByClick() = nullptr;
            letHeldBackGo();
            stoppedPresses().clear();
            ListRead::keepChoices(qobject_cast<QWidget*>(watched));
            if (e->type() == QEvent::Shortcut || (e->type() == QEvent::KeyPress && modifierOnly(e)))
                return false;
            break;
        case QEvent::MouseButtonRelease:
        case QEvent::KeyRelease:
            // A stopped press the mouse moved on (which makes a button down again) clicks nothing.
            for (const QPointer<QAbstractButton>& b : stoppedPresses())
                if (b && b == watched)
                    b->setDown(false);
            return false;
        default:
            return false;
        }
        auto* touched = qobject_cast<QWidget*>(watched);
        // A button reads the lists as its press begins (readBeforeButtons), so it knows whether it did.
        if (!touched || g_filling || qobject_cast<QAbstractButton*>(touched))
            return false;
        bool swallowed = false;
        QList<QPointer<ListRead>> unread;
        for (ListRead* l : allLists())
            if (!l->isRead())
                unread.append(l);
        QWidget* window = nullptr;
        bool read = false;
        for (const QPointer<ListRead>& l : unread) {
            bool onList = false;
            if (l && !l->isRead() && l->touchedBy(touched, onList)) {
                l->fill();
                read = true;
                if (!window && !l->m_lists.isEmpty())
                    window = windowOf(l->m_lists.first());
                // The first touch of the list itself only reads it: what the operator meant to
                // touch he now sees, and touches again. Elsewhere in the window it goes on.
                swallowed = swallowed || onList;
            }
        }
        // A key the window takes as a command (one that saves, moves, opens) only reads too;
        // Escape still closes or cancels, and typed text goes on into its box.
        if (read && g_pressRule && e->type() == QEvent::KeyPress && commandKey(static_cast<QKeyEvent*>(e)))
            swallowed = true;
        if (swallowed) {
            if (e->type() == QEvent::MouseButtonPress) {
                readByClick() = touched;
                readByClickAt() = static_cast<QMouseEvent*>(e)->timestamp();
            }
            tellOnlyRead(window);
        }
        return swallowed;
    }
};

ListRead::ListRead(const QList<QWidget*>& lists, std::function<void()> fill)
    : QObject(lists.value(0)), m_fill(std::move(fill))
{
    for (QWidget* l : lists)
        m_lists.append(l);
    allLists().append(this);
    ListTouches::install();
    readBeforeButtons();
    // A list built before its window put it in place (a tab's page) finds the window's buttons
    // once the window is whole.
    QTimer::singleShot(0, this, &ListRead::readBeforeButtons);
}

ListRead::ListRead(QWidget* list, std::function<void()> fill) : ListRead(QList<QWidget*>{list}, std::move(fill)) {}

ListRead::ListRead(QWidget* grid, Recordset& rows, std::function<void()> fill)
    : ListRead(QList<QWidget*>{grid}, rows, std::move(fill))
{
}

ListRead::ListRead(const QList<QWidget*>& lists, Recordset& rows, std::function<void()> fill)
    : ListRead(lists, std::move(fill))
{
    m_rows = &rows;
    connect(&rows, &Recordset::rowsReset, this, [this] {
        if (g_filling)
            return;
        // Rows closed by a job's failed read: the filters beside them still hold the choice.
        if (!isRead() && !m_lists.isEmpty() && m_lists.first() && !shownUnread(m_lists.first()))
            m_choice = choiceNow();
        showRead(isRead());
    });
    // A choice made in a meet closed since means nothing in the next one.
    if (Connection* c = rows.connection())
        connect(c, &Connection::aboutToClose, this, &ListRead::forgetChoice);

    // Rows never read (the window's opening skipped them after a failed read) are unread too.
    showRead(isRead());
}

ListRead::~ListRead()
{
    allLists().removeAll(this);
}

QString ListRead::onlyReadText()
{
    return QStringLiteral("Elenco letto: ripetere il comando");
}

QString ListRead::unreadText()
{
    return QStringLiteral("(elenco non letto)");
}

bool ListRead::shownUnread(const QWidget* list)
{
    return list && list->property(kUnread).toBool();
}

QString ListRead::shownLine(const QWidget* list)
{
    const QLabel* line = unreadLine(list);
    return line && !line->isHidden() ? line->text() : QString();
}

bool ListRead::isRead() const
{
    return m_rows ? m_rows->isOpen() : m_read;
}

bool ListRead::fill()
{
    const bool wasUnread = !isRead();
    if (!wasUnread)
        m_choice = choiceNow();
    bool read = false;
    {
        const QScopedValueRollback<bool> filling(g_filling, true);
        ReadCheck reads;
        m_fill();
        read = reads.ok();
        m_read = read;
        // Unread behind the box that tells why, never blank rows that pass for an empty meet.
        if (!isRead())
            showRead(false);
    }
    showRead(isRead());
    if (wasUnread && read && isRead()) {
        bringBack(m_choice);
        bringBackRow(m_chosenRow);
    }
    // A filling with a failed read (a count beside the rows, say) stops the job that asked for it,
    // even when the rows themselves were read after the other program let go.
    return read && isRead();
}

bool ListRead::touchedBy(const QWidget* w, bool& onList) const
{
    bool inWindow = false;
    for (const QPointer<QWidget>& l : m_lists) {
        if (!l)
            continue;
        if (l == w || l->isAncestorOf(w)) {
            onList = true;
            return true;
        }
        const QWidget* window = windowOf(l);
        inWindow = inWindow || (window && (window == w || window->isAncestorOf(w)));
    }
    return inWindow;
}

void ListRead::keepChoices(const QWidget* touched)
{
    if (!touched || g_filling)
        return;
    for (ListRead* l : allLists()) {
        bool onList = false;
        if (l->isRead() && l->touchedBy(touched, onList))
            l->keepChoice();
    }
}

void ListRead::forgetChoice()
{
    m_chosenRow = QVariant();
    m_choice = Choice();
    m_pressRow = QVariant();
    m_pressChoice = Choice();
}

void ListRead::keepChoice()
{
    m_choice = choiceNow();
    if (m_rows && m_rows->isOpen())
        m_chosenRow = m_rows->hasCurrent() ? rowKey(m_rows->position()) : QVariant();
}

void ListRead::readBeforePress()
{
    auto* b = qobject_cast<QAbstractButton*>(sender());
    // What the operator chose before this press: the job may move the rows before it fails.
    if (!g_filling && isRead()) {
        keepChoice();
        m_pressChoice = m_choice;
        m_pressRow = m_chosenRow;
        // Once the job is over (its click handled), a refusal gives the choice back.
        disconnect(m_afterPress);
        if (b)
            m_afterPress = connect(b, &QAbstractButton::clicked, this, &ListRead::afterPress);
    }
    m_readByPress = !g_filling && !isRead();
    if (!m_readByPress)
        return;
    fill();
    // The press only read the list: its job would act on what the operator has not seen.
    if (b && g_pressRule && stoppedAfterRead(b))
        stopPress(b);
}

void ListRead::afterPress()
{
    disconnect(std::exchange(m_afterPress, {}));
    // A job refused (a file held by another program) has done nothing, whatever its own reading
    // after the refusal moved: the operator's row, ticks and selection stay as he left them, so
    // the retry its box asks for acts on them.
    if (g_filling || !g_refusalRule || !ReadCheck::actionFailed() || !isRead())
        return;
    bringBack(m_pressChoice);
    bringBackRow(m_pressRow);
}

bool ListRead::readBeforeKey(QWidget* window, const QKeyEvent* key)
{
    bool onList = false;
    if (g_filling || !window || modifierOnly(key))
        return false;
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !(focus == window || window->isAncestorOf(focus)))
        focus = window;
    bool read = false;
    QList<QPointer<ListRead>> unread;
    for (ListRead* l : allLists())
        if (!l->isRead())
            unread.append(l);
    for (const QPointer<ListRead>& l : unread) {
        bool focused = false;
        if (!l || l->isRead() || !l->touchedBy(focus, focused))
            continue;
        l->fill();
        read = true;
        onList = onList || focused;
    }
    if (!read || !g_pressRule || !(onList || commandKey(key) || pressesButton(focus, key)))
        return false;
    tellOnlyRead(window);
    return true;
}

void ListRead::setPressRuleEnabled(bool enabled)
{
    g_pressRule = enabled;
}

void ListRead::setRefusalRuleEnabled(bool enabled)
{
    g_refusalRule = enabled;
}

void ListRead::goesOnAfterRead(QAbstractButton* button)
{
    button->setProperty(kGoesOn, true);
}

bool ListRead::goesOnAfterReadMarked(const QAbstractButton* button)
{
    return button->property(kGoesOn).toBool();
}

bool ListRead::stoppedAfterRead(const QAbstractButton* button)
{
    // A tick or an option is a choice, not a job; a grid's corner button only selects.
    if (button->isCheckable() || goesOnAfterReadMarked(button))
        return false;
    for (const QWidget* p = button->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p))
            return false;
    return true;
}

ListRead::Choice ListRead::choiceNow() const
{
    Choice c;
    c.kept = true;
    for (const QPointer<QWidget>& l : m_lists) {
        QString current;
        QList<QString> ticks, selection;
        if (const auto* combo = qobject_cast<const QComboBox*>(l.data())) {
            if (combo->currentIndex() >= 0)
                current = combo->currentText();
        } else if (const auto* view = qobject_cast<const QAbstractItemView*>(l.data());
                   view && view->model() && !m_rows) {
            // A grid over a recordset keeps its row through the recordset.
            const QAbstractItemModel* m = view->model();
            if (view->currentIndex().isValid())
                current = rowText(m, view->currentIndex().row());
            for (int r = 0; r < m->rowCount(); ++r)
                if (m->index(r, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked)
                    ticks.append(rowText(m, r));
            if (view->selectionModel())
                for (const QModelIndex& i : view->selectionModel()->selectedIndexes())
                    if (!selection.contains(rowText(m, i.row())))
                        selection.append(rowText(m, i.row()));
        }
        c.current.append(current);
        c.ticks.append(ticks);
        c.selection.append(selection);
    }
    return c;
}

void ListRead::bringBack(const Choice& c)
{
    if (!c.kept)
        return;
    for (int i = 0; i < m_lists.size() && i < c.current.size(); ++i) {
        QWidget* l = m_lists[i];
        // As the operator would choose again: the window follows each choice as his own.
        if (auto* combo = qobject_cast<QComboBox*>(l)) {
            const int item = c.current[i].isEmpty() ? -1 : combo->findText(c.current[i]);
            if (combo->currentIndex() < 0 && item >= 0)
                combo->setCurrentIndex(item);
        } else if (auto* view = qobject_cast<QAbstractItemView*>(l); view && view->model() && !m_rows) {
            QAbstractItemModel* m = view->model();
            for (int r = 0; r < m->rowCount(); ++r) {
                const QString text = rowText(m, r);
                const QModelIndex first = m->index(r, 0);
                if (c.ticks[i].contains(text) && (m->flags(first) & Qt::ItemIsUserCheckable) &&
                    first.data(Qt::CheckStateRole).toInt() != Qt::Checked)
                    m->setData(first, Qt::Checked, Qt::CheckStateRole);
                if (text == c.current[i] && !c.current[i].isEmpty())
                    view->setCurrentIndex(first);
            }
            if (c.selection[i].size() > 1 && view->selectionModel())
                for (int r = 0; r < m->rowCount(); ++r)
                    if (c.selection[i].contains(rowText(m, r)))
                        view->selectionModel()->select(m->index(r, 0),
                                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
}

QVariant ListRead::rowKey(int row) const
{
    if (m_rows->hasField(QStringLiteral("ID")))
        return m_rows->valueAt(row, QStringLiteral("ID"));
    QStringList values;
    for (int c = 0; c < m_rows->fieldCount(); ++c)
        values.append(m_rows->valueAt(row, c).toString());
    return values.join(QChar(0x1f));
}

void ListRead::bringBackRow(const QVariant& chosen)
{
    if (!m_rows || !chosen.isValid())
        return;
    for (int r = 0; r < m_rows->recordCount(); ++r) {
        if (rowKey(r) != chosen)
            continue;
        // Chosen on the grid as the operator would: the window shows the row as at his click.
        for (const QPointer<QWidget>& l : m_lists) {
            auto* view = qobject_cast<QAbstractItemView*>(l.data());
            if (!view || !view->model() || r >= view->model()->rowCount() || view->currentIndex().row() == r)
                continue;
            const auto* table = qobject_cast<const QTableView*>(view);
            int column = 0;
            while (table && column + 1 < view->model()->columnCount() && table->isColumnHidden(column))
                ++column;
            view->setCurrentIndex(view->model()->index(r, column));
        }
        if (m_rows->position() != r)
            m_rows->setPosition(r);
        return;
    }
}

void ListRead::readBeforeButtons()
{
    // A button pressed from the code as well as by the operator (its pressed signal comes before
    // its job) reads the list first: the job then acts on what the list holds, never on nothing.
    for (const QPointer<QWidget>& l : m_lists)
        if (QWidget* window = l ? windowOf(l) : nullptr)
            for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
                // Before any list's hook: a new press, what the last one said about reading goes,
                // and the lists this one reads say so again.
                if (!b->property(kForgetsOnlyRead).toBool()) {
                    b->setProperty(kForgetsOnlyRead, true);
                    connect(b, &QAbstractButton::pressed, b, [b] {
                        if (!g_filling)
                            forgetOnlyRead(windowOf(b));
                    });
                }
                connect(b, &QAbstractButton::pressed, this, &ListRead::readBeforePress, Qt::UniqueConnection);
            }
}

void ListRead::showRead(bool read)
{
    if (!read)
        readBeforeButtons(); // buttons the window made since are covered too
    for (const QPointer<QWidget>& list : m_lists) {
        if (!list || list->property(kUnread).toBool() == !read)
            continue;
        list->setProperty(kUnread, !read);
        // The marks sit where the window's own enabled states do not: a view's inner area, a
        // drop-down's placeholder.
        if (auto* view = qobject_cast<QAbstractItemView*>(list.data())) {
            view->viewport()->setBackgroundRole(read ? QPalette::Base : QPalette::Window);
            QLabel* line = unreadLine(view);
            if (!line && !read) {
                line = new QLabel(unreadText(), view->viewport());
                line->setObjectName(QLatin1String(kUnread));
                line->adjustSize();
                line->setAttribute(Qt::WA_TransparentForMouseEvents);
                const auto follow = [view, line] {
                    if (line->isVisibleTo(view->viewport()))
                        placeLine(view, line);
                };
                for (QScrollBar* bar : {view->verticalScrollBar(), view->horizontalScrollBar()})
                    connect(bar, &QScrollBar::valueChanged, line, follow);
                if (QAbstractItemModel* m = view->model()) {
                    connect(m, &QAbstractItemModel::modelReset, line, follow);
                    connect(m, &QAbstractItemModel::rowsInserted, line, follow);
                    connect(m, &QAbstractItemModel::rowsRemoved, line, follow);
                    connect(m, &QAbstractItemModel::layoutChanged, line, follow);
                }
            }
            if (line) {
                line->setVisible(!read);
                placeLine(view, line);
            }
            view->viewport()->update();
        } else if (auto* combo = qobject_cast<QComboBox*>(list.data())) {
            // Taking the placeholder away may choose an item: what the filling chose stays.
            const QSignalBlocker quiet(combo);
            const int chosen = read ? combo->currentIndex() : -1;
            const QString typed = combo->currentText();
            combo->setPlaceholderText(read ? QString() : unreadText());
            if (QLineEdit* edit = combo->lineEdit())
                edit->setPlaceholderText(read ? QString() : unreadText());
            combo->setCurrentIndex(chosen);
            if (read && combo->isEditable())
                combo->setEditText(typed);
        }
    }
}
