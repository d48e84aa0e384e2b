#include "platform/ListRead.h"

#include "platform/Database.h"
#include "platform/ReadCheck.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScopedValueRollback>
#include <QSignalBlocker>

namespace {

const char* const kUnread = "elencoNonLetto";

// Every list alive, for the operator's touches.
QList<ListRead*>& allLists()
{
    static QList<ListRead*> lists;
    return lists;
}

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

QLabel* unreadLine(const QWidget* list)
{
    const auto* view = qobject_cast<const QAbstractItemView*>(list);
    return view ? view->viewport()->findChild<QLabel*>(QLatin1String(kUnread), Qt::FindDirectChildrenOnly)
                : nullptr;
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
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
            break;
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
        for (const QPointer<ListRead>& l : unread) {
            bool onList = false;
            if (l && !l->isRead() && l->touchedBy(touched, onList)) {
                l->fill();
                // The first touch of the list itself only reads it: what the operator meant to
                // touch he now sees, and touches again. Elsewhere in the window it goes on.
                swallowed = swallowed || onList;
            }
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
        if (!g_filling)
            showRead(isRead());
    });
    // Rows never read (the window's opening skipped them after a failed read) are unread too.
    showRead(isRead());
}

ListRead::~ListRead()
{
    allLists().removeAll(this);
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
    bool read = false;
    {
        const QScopedValueRollback<bool> filling(g_filling, true);
        ReadCheck reads;
        m_fill();
        read = reads.ok();
    }
    m_read = read;
    showRead(isRead());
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

void ListRead::readBeforePress()
{
    m_readByPress = !g_filling && !isRead();
    if (m_readByPress)
        fill();
}

void ListRead::readBeforeButtons()
{
    // A button pressed from the code as well as by the operator (its pressed signal comes before
    // its job) reads the list first: the job then acts on what the list holds, never on nothing.
    for (const QPointer<QWidget>& l : m_lists)
        if (QWidget* window = l ? windowOf(l) : nullptr)
            for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
                connect(b, &QAbstractButton::pressed, this, &ListRead::readBeforePress, Qt::UniqueConnection);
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
                line->move(4, 2);
                line->adjustSize();
                line->setAttribute(Qt::WA_TransparentForMouseEvents);
            }
            if (line)
                line->setVisible(!read);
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
