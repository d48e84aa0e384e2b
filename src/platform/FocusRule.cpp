#include "platform/FocusRule.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <algorithm>

namespace {

bool g_enabled = true;

const char* const kLeavesAtOnce = "tabLeavesAtOnce";

// A control whose inner parts (a line box, a cell's editor, scroll bars) are no controls of
// their own: Tab reaches it as one.
bool holdsParts(const QWidget* w)
{
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w);
}

// Of a set of radio buttons only the checked one is a Tab stop (the arrows move within the set),
// as on the desktop and in the toolkit's own order.
bool radioAside(const QWidget* w)
{
    const auto* b = qobject_cast<const QAbstractButton*>(w);
    if (!b || !b->isCheckable() || b->isChecked())
        return false;
    if (const QButtonGroup* g = b->group())
        return g->exclusive() && g->checkedButton();
    if (!b->autoExclusive() || !b->parentWidget())
        return false;
    const auto siblings = b->parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
    return std::any_of(siblings.cbegin(), siblings.cend(), [b](const QAbstractButton* s) {
        return s != b && s->autoExclusive() && !s->group() && s->isChecked() && s->isVisible();
    });
}

bool takesTab(const QWidget* w)
{
    return w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !radioAside(w);
}

bool isWindowRoot(const QWidget* w)
{
    return w->isWindow() || qobject_cast<const QMdiSubWindow*>(w->parentWidget());
}

void collect(QWidget* parent, QList<QWidget*>& out)
{
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || isWindowRoot(w) || qobject_cast<QMdiSubWindow*>(w) || !w->isVisible())
            continue;
        if (takesTab(w))
            out.append(w);
        if (!holdsParts(w))
            collect(w, out);
    }
}

// The height of a line of controls: a taller control (a grid, a list) belongs to the line of its
// top, as a reader meets it.
constexpr int kLineHeight = 40;

int headBottom(const QRect& r)
{
    return r.top() + qMin(r.height(), kLineHeight);
}

// Screen order: lines from top to bottom, each line left to right. A control starts a line, and
// those whose head (their top line's height) and its head hold each other's middle join it; so a
// box a little lower than the button beside it is on the button's line, and a tall grid or list
// beside a column of controls is on the line of its top.
void sortByScreen(QWidget* window, QList<QWidget*>& controls)
{
    struct Placed
    {
        QWidget* w;
        QRect r;
    };
    QList<Placed> placed;
    for (QWidget* w : controls)
        placed.append({w, QRect(w->mapTo(window, QPoint(0, 0)), w->size())});
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return a.r.top() != b.r.top() ? a.r.top() < b.r.top() : a.r.left() < b.r.left();
    });
    QList<QWidget*> out;
    for (qsizetype i = 0; i < placed.size();) {
        const QRect& first = placed[i].r;
        const int firstMiddle = (first.top() + headBottom(first)) / 2;
        qsizetype end = i + 1;
        // On one line when the middle of either head lies within the other.
        while (end < placed.size() && ((placed[end].r.top() + headBottom(placed[end].r)) / 2 <= headBottom(first) ||
                                       firstMiddle >= placed[end].r.top()))
            ++end;
        std::stable_sort(placed.begin() + i, placed.begin() + end, [](const Placed& a, const Placed& b) {
            return a.r.left() != b.r.left() ? a.r.left() < b.r.left() : a.r.top() < b.r.top();
        });
        for (qsizetype k = i; k < end; ++k)
            out.append(placed[k].w);
        i = end;
    }
    controls = out;
}

// The control of the chain that holds the focused widget (a drop-down's line box, a focus proxy).
QWidget* controlOf(QWidget* focus, const QList<QWidget*>& chain)
{
    for (QWidget* w = focus; w && !isWindowRoot(w); w = w->parentWidget())
        if (chain.contains(w))
            return w;
    for (QWidget* w : chain)
        for (QWidget* p = w->focusProxy(); p; p = p->focusProxy())
            if (p == focus)
                return w;
    return nullptr;
}

QAbstractItemView* gridOf(QWidget* focus)
{
    for (QWidget* w = focus; w && !isWindowRoot(w); w = w->parentWidget())
        if (auto* view = qobject_cast<QAbstractItemView*>(w))
            return view;
    return nullptr;
}

// Whether Tab walks the grid's cells from where it stands: a grid typed into, not at its last
// cell (first for Shift+Tab).
bool walksCells(QAbstractItemView* grid, bool forward)
{
    if (grid->editTriggers() == QAbstractItemView::NoEditTriggers ||
        grid->selectionBehavior() == QAbstractItemView::SelectRows || grid->property(kLeavesAtOnce).toBool() ||
        !grid->tabKeyNavigation() || !grid->model())
        return false;
    const QModelIndex at = grid->currentIndex();
    if (!at.isValid())
        return false;
    const QAbstractItemModel* m = grid->model();
    const int rows = m->rowCount(at.parent());
    const int cols = m->columnCount(at.parent());
    return forward ? !(at.row() == rows - 1 && at.column() == cols - 1) : !(at.row() == 0 && at.column() == 0);
}

// A text box that takes Tab as a character keeps it (Ctrl+Tab leaves it).
bool typesTab(QWidget* focus)
{
    if (auto* t = qobject_cast<QPlainTextEdit*>(focus))
        return !t->tabChangesFocus() && !t->isReadOnly();
    if (auto* t = qobject_cast<QTextEdit*>(focus))
        return !t->tabChangesFocus() && !t->isReadOnly();
    return false;
}

bool moveFocus(QWidget* focus, bool forward)
{
    QWidget* window = FocusRule::windowOf(focus);
    if (!window)
        return false;
    const QList<QWidget*> chain = FocusRule::chain(window);
    QWidget* at = controlOf(focus, chain);
    if (!at)
        return false;
    const qsizetype n = chain.size();
    const qsizetype i = chain.indexOf(at);
    QWidget* next = chain.at((i + (forward ? 1 : n - 1)) % n);
    next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool isCtrlTab(const QKeyEvent* key)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    return (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && mods == Qt::ControlModifier;
}

// Ctrl+Tab leaves the control that has the focus. The main window's frame takes Ctrl+Tab, from
// its own watcher of the whole program, to go round its windows: this watcher goes before it as
// the key comes (set first again on the key's announcement, which comes just before the key).
class CtrlTabWatcher : public QObject
{
protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (!g_enabled || (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress))
            return false;
        auto* key = static_cast<QKeyEvent*>(e);
        if (!isCtrlTab(key) || watched != QApplication::focusWidget())
            return false;
        if (e->type() == QEvent::ShortcutOverride) {
            qApp->installEventFilter(this);
            return false;
        }
        auto* w = static_cast<QWidget*>(watched);
        // Only where Tab has another job: a grid or a text box that takes Tab. Elsewhere the
        // frame goes round its windows, as ever.
        if (!gridOf(w) && !typesTab(w))
            return false;
        return moveFocus(w, key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
    }
};

class Watcher : public QObject
{
protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Show && g_enabled)
            opening(watched);
        if (e->type() != QEvent::KeyPress || !g_enabled)
            return false;
        auto* key = static_cast<QKeyEvent*>(e);
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w)
            return false;
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_Escape)
            return mods == Qt::NoModifier && escape(w);
        if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
            return false;
        if (mods & (Qt::AltModifier | Qt::MetaModifier) || w != QApplication::focusWidget())
            return false;
        if (mods & Qt::ControlModifier)
            return false; // Ctrl+Tab: its own watcher
        const bool forward = key->key() == Qt::Key_Tab && !(mods & Qt::ShiftModifier);
        if (QAbstractItemView* grid = gridOf(w)) {
            // A cell being typed into: its editor decides what Tab does.
            if (grid != w || walksCells(grid, forward))
                return false;
        } else if (typesTab(w)) {
            return false;
        }
        return moveFocus(w, forward);
    }

private:
    // A window shown with none of its controls holding the focus opens on its first one, once its
    // own opening steps (which may choose another) are done.
    static void opening(QObject* watched)
    {
        auto* window = qobject_cast<QWidget*>(watched);
        if (auto* frame = qobject_cast<QMdiSubWindow*>(window))
            window = frame->widget();
        if (!window || !isWindowRoot(window) || window->inherits("QMenu"))
            return;
        QMetaObject::invokeMethod(
            window,
            [w = QPointer<QWidget>(window)] {
                if (!w || !w->isVisible() || !g_enabled)
                    return;
                QWidget* f = QApplication::focusWidget();
                if (f && f != w && FocusRule::windowOf(f) == w)
                    return; // one of its controls holds it
                // Held by the window or its frame, or to come back to the control that last held
                // it when the window is activated.
                const bool frameHolds = f && (f == w || f == w->parentWidget());
                QWidget* last = w->focusWidget();
                if (!frameHolds && last && last != w && last->isVisible() && last->isEnabled() &&
                    FocusRule::windowOf(last) == w)
                    return;
                const QList<QWidget*> controls = FocusRule::chain(w);
                if (!controls.isEmpty())
                    controls.first()->setFocus(Qt::OtherFocusReason);
            },
            Qt::QueuedConnection);
    }

    // Escape no control used reaches the window: its "Esci" answers.
    static bool escape(QWidget* w)
    {
        if (!isWindowRoot(w))
            return false;
        QWidget* exit = FocusRule::exitButton(w);
        if (!exit)
            return false;
        static_cast<QAbstractButton*>(exit)->click();
        return true;
    }
};

} // namespace

namespace FocusRule {

void install()
{
    static QPointer<Watcher> watcher;
    if (watcher || !qApp)
        return;
    watcher = new Watcher();
    watcher->setParent(qApp);
    qApp->installEventFilter(watcher);
    auto* ctrlTab = new CtrlTabWatcher();
    ctrlTab->setParent(watcher);
    qApp->installEventFilter(ctrlTab);
}

void setEnabled(bool enabled)
{
    g_enabled = enabled;
}

QWidget* windowOf(QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (isWindowRoot(w))
            return w;
    return nullptr;
}

QList<QWidget*> chain(QWidget* window)
{
    QList<QWidget*> out;
    if (!window)
        return out;
    collect(window, out);
    // A widget another one hands its focus to is reached through that one.
    QList<QWidget*> proxies;
    for (QWidget* w : out)
        for (QWidget* p = w->focusProxy(); p; p = p->focusProxy())
            proxies.append(p);
    out.removeIf([&](QWidget* w) { return proxies.contains(w); });
    sortByScreen(window, out);
    return out;
}

void setScreenOrder(QWidget* window)
{
    const QList<QWidget*> order = chain(window);
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

void tabLeavesAtOnce(QAbstractItemView* grid)
{
    grid->setProperty(kLeavesAtOnce, true);
}

QWidget* exitButton(QWidget* window)
{
    if (!window)
        return nullptr;
    // "Esci" where the window has one (hidden while a row is typed: Escape is then the window's
    // own); "Annulla" where it is the only way out (the pickers, the small dialogs).
    for (const QString& name : {QStringLiteral("cmdEsci"), QStringLiteral("cmdAnnulla")}) {
        QAbstractButton* exit = nullptr;
        for (auto* b : window->findChildren<QAbstractButton*>(name))
            if (windowOf(b) == window)
                exit = b;
        if (exit)
            return exit->isVisible() && exit->isEnabled() ? exit : nullptr;
    }
    return nullptr;
}

} // namespace FocusRule

namespace {
// Before any window is built.
void installAtStart()
{
    FocusRule::install();
}
} // namespace
Q_COREAPP_STARTUP_FUNCTION(installAtStart)
