#include "shell/KeyPreview.h"

#include "platform/ListRead.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

KeyPreview::KeyPreview(QWidget* window, std::function<bool(QKeyEvent*)> handler)
    : QObject(window), m_window(window), m_handler(std::move(handler))
{
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void KeyPreview::sendTab(QWidget* window)
{
    QWidget* target = QApplication::focusWidget();
    if (!target || !(target == window || window->isAncestorOf(target)))
        target = window;
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(target, &tab);
}

bool KeyPreview::dialogKeys(QWidget* window, QKeyEvent* e, const std::function<void()>& salva,
                            const std::function<void()>& esci)
{
    switch (e->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        salva();
        return true;
    case Qt::Key_Escape:
        esci();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        sendTab(window);
        return true;
    default:
        return false;
    }
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !m_window || !m_handler)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !(w == m_window || m_window->isAncestorOf(w)))
        return false;
    // A key the focused control leaves unused travels on to its parents; the window sees it once,
    // at the control that first received it.
    QWidget* focus = QApplication::focusWidget();
    if (focus && w != focus && (focus == m_window || m_window->isAncestorOf(focus)))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // A command key pressed while a list of the window is unread only reads it, as a button's
    // press does.
    if (ListRead::readBeforeKey(m_window, key))
        return true;
    return m_handler(key);
}
