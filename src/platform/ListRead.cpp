#include "platform/ListRead.h"

#include "platform/Database.h"
#include "platform/ReadCheck.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QScopedValueRollback>

namespace {
const char* const kUnread = "elencoNonLetto";
}

ListRead::ListRead(QWidget* list, std::function<void()> fill) : QObject(list), m_list(list), m_fill(std::move(fill))
{
    list->installEventFilter(this);
    if (auto* view = qobject_cast<QAbstractItemView*>(list))
        view->viewport()->installEventFilter(this);
}

ListRead::ListRead(QWidget* grid, Recordset& rows, std::function<void()> fill) : ListRead(grid, std::move(fill))
{
    m_rows = &rows;
    connect(&rows, &Recordset::rowsReset, this, [this] {
        if (!m_filling)
            showRead(isRead());
    });
    // Rows never read (the window's opening skipped them after a failed read) are unread too.
    showRead(isRead());
}

QString ListRead::unreadText()
{
    return QStringLiteral("(elenco non letto)");
}

bool ListRead::shownUnread(const QWidget* list)
{
    return list && list->property(kUnread).toBool();
}

bool ListRead::isRead() const
{
    return m_rows ? m_rows->isOpen() : m_read;
}

bool ListRead::fill()
{
    bool read = false;
    {
        const QScopedValueRollback<bool> filling(m_filling, true);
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

void ListRead::showRead(bool read)
{
    if (!m_list || m_list->property(kUnread).toBool() == !read)
        return;
    m_list->setProperty(kUnread, !read);
    // The marks sit where the window's own enabled states do not: a view's inner area, a
    // drop-down's placeholder.
    if (auto* view = qobject_cast<QAbstractItemView*>(m_list.data())) {
        view->viewport()->setBackgroundRole(read ? QPalette::Base : QPalette::Window);
        view->viewport()->update();
    } else if (auto* combo = qobject_cast<QComboBox*>(m_list.data())) {
        combo->setPlaceholderText(read ? QString() : unreadText());
        if (!read)
            combo->setCurrentIndex(-1);
    }
}

bool ListRead::eventFilter(QObject* watched, QEvent* e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
        // The operator's first touch of an unread list reads it; what he meant to touch he now
        // sees, and touches again.
        if (!m_filling && !isRead()) {
            fill();
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, e);
}
