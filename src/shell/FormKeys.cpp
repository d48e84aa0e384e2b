/*
 * Installs itself as the key filter of a form and of the children the form has when constructed,
 * turning Enter into Tab and Page Up, Page Down and Esc into the form's callbacks.
 */
#include "shell/FormKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

FormKeys::FormKeys(QWidget* form) : QObject(form), m_form(form)
{
    form->installEventFilter(this);
    // Controls created after construction get no filter, so their keys reach them unchanged.
    for (QWidget* w : form->findChildren<QWidget*>())
        w->installEventFilter(this);
}

bool FormKeys::eventFilter(QObject*, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return false;
    auto* k = static_cast<QKeyEvent*>(e);
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Swallowed and replayed as Tab, so the focus moves on as the operator expects.
        if (QWidget* f = QApplication::focusWidget()) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(f, &tab);
        }
        // Enter is swallowed even when no widget has the focus.
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Without a handler the key goes on to the control.
        if (!onSave)
            return false;
        onSave();
        return true;
    case Qt::Key_Escape:
        if (!onEscape)
            return false;
        onEscape();
        return true;
    default:
        return false;
    }
}
