#include "platform/WheelRule.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QWheelEvent>

namespace {

bool g_enabled = true;

// A box a wheel step changes.
bool changedByWheel(const QObject* o)
{
    return qobject_cast<const QComboBox*>(o) || qobject_cast<const QAbstractSpinBox*>(o);
}

bool focused(const QWidget* box)
{
    const QWidget* f = QApplication::focusWidget();
    return f && (f == box || box->isAncestorOf(f));
}

class Watcher : public QObject
{
protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Polish) {
            // A wheel over the box would first give it the focus, and then the step.
            if (auto* box = qobject_cast<QWidget*>(watched);
                box && changedByWheel(box) && box->focusPolicy() == Qt::WheelFocus)
                box->setFocusPolicy(Qt::StrongFocus);
            return false;
        }
        if (e->type() != QEvent::Wheel || !g_enabled || !changedByWheel(watched))
            return false;
        auto* box = static_cast<QWidget*>(watched);
        if (focused(box))
            return false;
        // On to what holds the box, as far as one takes the wheel (a page or a grid scrolls).
        const auto* wheel = static_cast<QWheelEvent*>(e);
        QPointF at = wheel->position();
        QPointer<QWidget> from(box);
        for (QWidget* w = box; w && !w->isWindow(); w = w->parentWidget()) {
            at = w->mapToParent(at);
            QWidget* holder = w->parentWidget();
            if (!holder || changedByWheel(holder))
                break;
            QWheelEvent on(at, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(),
                           wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source());
            on.setAccepted(false);
            QApplication::sendEvent(holder, &on);
            if (on.isAccepted() || !from)
                break;
        }
        return true;
    }
};

} // namespace

namespace WheelRule {

void install()
{
    static QPointer<Watcher> watcher;
    if (watcher || !qApp)
        return;
    watcher = new Watcher();
    watcher->setParent(qApp);
    qApp->installEventFilter(watcher);
}

void setEnabled(bool enabled)
{
    g_enabled = enabled;
}

} // namespace WheelRule

namespace {
// Before any window is built, so every box is polished under the rule.
void installAtStart()
{
    WheelRule::install();
}
} // namespace
Q_COREAPP_STARTUP_FUNCTION(installAtStart)
