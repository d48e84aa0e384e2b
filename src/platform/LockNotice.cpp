/*
 * Keeps one label that floats on top without taking focus, plus a single-shot timer that hides it.
 * tell shows or rewrites the label, fileHeld stops the timer and fileFree starts it, so the label
 * goes only after a full interval with no lock met. The label, the timer and the count of showings
 * sit in one static record that every call shares.
 */
#include "platform/LockNotice.h"

#include "platform/ReadCheck.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace {

struct Notice
{
    QLabel* label = nullptr;
    QTimer* going = nullptr;
    int shown = 0;
};

// A function-local static, so the record exists on first use from any caller, whatever order
// static setup runs in.
Notice& notice()
{
    static Notice n;
    return n;
}

void dispose()
{
    Notice& n = notice();
    delete n.label;
    delete n.going;
    n = Notice();
}

QLabel* label()
{
    Notice& n = notice();
    // Without a QApplication no widget can be made, so null comes back and every caller does
    // nothing.
    if (n.label || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return n.label;
    n.label = new QLabel;
    n.label->setObjectName(QStringLiteral("LockNotice"));
    // Shown without taking the focus; clicks and keys go to the windows under it.
    n.label->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                            Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput);
    n.label->setAttribute(Qt::WA_ShowWithoutActivating);
    n.label->setAttribute(Qt::WA_TransparentForMouseEvents);
    n.label->setFocusPolicy(Qt::NoFocus);
    n.label->setWordWrap(true);
    n.label->setMargin(8);
    n.label->setStyleSheet(QStringLiteral("background-color: #ffffc0; color: black; border: 1px solid #806000;"));
    n.going = new QTimer;
    n.going->setSingleShot(true);
    n.going->setInterval(LockNotice::kFreeFor);
    ReadCheck::connectOwnAction(n.going, &QTimer::timeout, n.label, &QWidget::hide);
    // Both live as long as the application; they go before it does.
    qAddPostRoutine(dispose);
    return n.label;
}

} // namespace

namespace LockNotice {

void tell(const QString& text)
{
    QLabel* l = label();
    if (!l)
        return;
    notice().going->stop();
    l->setText(text);
    // When the label is already shown only its text changes, so its place and the count of
    // showings stay as they were.
    if (l->isVisible())
        return;
    l->setFixedWidth(480);
    l->adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        l->move(area.right() - l->width() - 16, area.bottom() - l->height() - 16);
    }
    l->show();
    ++notice().shown;
}

void fileHeld()
{
    if (notice().going)
        notice().going->stop();
}

void setFreeFor(int ms)
{
    // Creates the timer first, so an interval set before any notice still holds; 0 or less gives
    // kFreeFor.
    label();
    if (notice().going)
        notice().going->setInterval(ms > 0 ? ms : kFreeFor);
}

void fileFree()
{
    // start restarts a running timer: with the default 2000, a file free at 0 ms and free again at
    // 1500 ms hides the label at 3500 ms.
    if (notice().label && notice().label->isVisible())
        notice().going->start();
}

bool isShown()
{
    return notice().label && notice().label->isVisible();
}

QString text()
{
    return notice().label ? notice().label->text() : QString();
}

int timesShown()
{
    return notice().shown;
}

void reset()
{
    if (notice().label) {
        notice().going->stop();
        notice().label->hide();
    }
    notice().shown = 0;
}

} // namespace LockNotice
