#include "shell/WorkArea.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>

namespace WorkArea {

namespace {

bool g_enabled = true;
QList<QPointer<QMdiArea>>& areas()
{
    static QList<QPointer<QMdiArea>> list;
    return list;
}

void applyPolicy(QMdiArea* area)
{
    const Qt::ScrollBarPolicy policy = g_enabled ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    area->setHorizontalScrollBarPolicy(policy);
    area->setVerticalScrollBarPolicy(policy);
}

// How far to scroll along one line so that [from, from + length) shows in [0, room): nothing when
// it shows already, otherwise its start first.
int shift(int from, int length, int room)
{
    if (from < 0)
        return from;
    const int past = from + length - room;
    return past > 0 ? qMin(past, from) : 0;
}

} // namespace

void attach(QMdiArea* area)
{
    if (areas().contains(area))
        return;
    areas().append(area);
    applyPolicy(area);
    // Tab, an accelerator or a window's own focus call may land on a control out of sight.
    QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget*, QWidget* now) {
        if (now && g_enabled && area->isAncestorOf(now))
            scrollToShow(now);
    });
}

QPoint placeInside(const QSize& area, const QSize& frame, const QPoint& wanted)
{
    const auto along = [](int at, int length, int room) { return qMax(0, qMin(at, room - length)); };
    return QPoint(along(wanted.x(), frame.width(), area.width()), along(wanted.y(), frame.height(), area.height()));
}

void place(QMdiSubWindow* sub, std::optional<QPoint> wanted)
{
    const QPoint at = wanted.value_or(sub->pos());
    QMdiArea* area = sub->mdiArea();
    sub->move(g_enabled && area ? placeInside(area->viewport()->size(), sub->size(), at) : at);
    // The area sets its scroll bars on a move or resize of a frame, or of itself: a window shown
    // again where it stood would leave them as they were.
    if (area && g_enabled) {
        QResizeEvent again(area->viewport()->size(), area->viewport()->size());
        QCoreApplication::sendEvent(area->viewport(), &again);
    }
}

void scrollToShow(QWidget* control)
{
    QMdiSubWindow* sub = nullptr;
    for (QWidget* p = control; p && !sub; p = p->parentWidget())
        sub = qobject_cast<QMdiSubWindow*>(p);
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (!area || sub->isMaximized())
        return;
    QWidget* view = area->viewport();
    const QRect r(control->mapTo(view, QPoint(0, 0)), control->size());
    QScrollBar* h = area->horizontalScrollBar();
    QScrollBar* v = area->verticalScrollBar();
    h->setValue(h->value() + shift(r.left(), r.width(), view->width()));
    v->setValue(v->value() + shift(r.top(), r.height(), view->height()));
}

void setEnabled(bool on)
{
    g_enabled = on;
    for (const QPointer<QMdiArea>& a : areas())
        if (a)
            applyPolicy(a);
}

bool enabled()
{
    return g_enabled;
}

} // namespace WorkArea
