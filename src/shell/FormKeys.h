#pragma once

#include <QObject>
#include <functional>

class QWidget;

// The keys of the small editing dialogs, seen by the window before its controls: Enter moves
// on as Tab would, Page Up or Page Down saves, Esc leaves. Installed on the window and every
// control it holds at the time.
class FormKeys : public QObject
{
public:
    explicit FormKeys(QWidget* form);

    std::function<void()> onSave;   // Page Up / Page Down; none: the keys reach the control
    std::function<void()> onEscape; // Esc; none: the key reaches the control

    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* m_form;
};
