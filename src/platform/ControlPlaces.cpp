#include "platform/ControlPlaces.h"

#include <QLayout>
#include <QStackedLayout>
#include <QWidget>

namespace ControlPlaces {

namespace {

// Whether `w` belongs to another window that `window` owns, or is a part of one of Qt's own
// controls: Qt names those parts "qt_..." (scroll bars, a calendar's year box), and they come and
// go as their control decides.
bool leftAlone(const QWidget* w, const QWidget* window)
{
    for (; w && w != window; w = w->parentWidget())
        if (w->isWindow() || w->objectName().startsWith(QLatin1String("qt_")))
            return true;
    return false;
}

} // namespace

void keep(QWidget* window)
{
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (leftAlone(w, window))
            continue;
        // The pages of a tab or stack take turns in one place already.
        const QWidget* parent = w->parentWidget();
        if (parent && qobject_cast<const QStackedLayout*>(parent->layout()))
            continue;
        QSizePolicy policy = w->sizePolicy();
        if (policy.retainSizeWhenHidden())
            continue;
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
}

} // namespace ControlPlaces
