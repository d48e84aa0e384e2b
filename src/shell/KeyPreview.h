#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QKeyEvent;
class QWidget;

// Lets a window see every key before the control that has the focus, as the legacy windows'
// key preview did. The handler returns true to swallow the key.
class KeyPreview : public QObject
{
    Q_OBJECT
public:
    KeyPreview(QWidget* window, std::function<bool(QKeyEvent*)> handler);
    ~KeyPreview() override;

    // Moves the focus to the next field as a Tab keystroke would.
    static void sendTab(QWidget* window);
    // The keys of a window without modes: Page Up and Page Down save, Esc leaves, Enter moves on
    // as Tab. True when the key was one of them (it is then swallowed).
    static bool dialogKeys(QWidget* window, QKeyEvent* e, const std::function<void()>& salva,
                           const std::function<void()>& esci);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
    std::function<bool(QKeyEvent*)> m_handler;
};
