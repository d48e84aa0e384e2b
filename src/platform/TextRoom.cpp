#include "platform/TextRoom.h"

#include "platform/GridColumns.h"

#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QHeaderView>
#include <QLayout>
#include <QStackedWidget>
#include <QTableView>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace TextRoom {

namespace {

bool g_enabled = true;

// The ratio a window was last grown to, kept on the window.
constexpr char kGrownBy[] = "orvexTextRoom";

int grown(int size, double by)
{
    return int(std::lround(size * by));
}

// A fixed or least size grows with the text; a size left to the layout follows the text by itself.
void growLimits(QWidget* w, double by)
{
    const QSize least = w->minimumSize();
    const QSize most = w->maximumSize();
    const bool fixedWide = least.width() > 0 && least.width() == most.width();
    const bool fixedHigh = least.height() > 0 && least.height() == most.height();
    if (fixedWide)
        w->setFixedWidth(grown(least.width(), by));
    else if (least.width() > 0)
        w->setMinimumWidth(grown(least.width(), by));
    if (fixedHigh)
        w->setFixedHeight(grown(least.height(), by));
    else if (least.height() > 0)
        w->setMinimumHeight(grown(least.height(), by));
}

// A control placed by its own coordinates (not by a layout) keeps its place in proportion.
bool placedByHand(const QWidget* w)
{
    const QWidget* parent = w->parentWidget();
    return parent && !w->isWindow() && !(parent->layout() && parent->layout()->indexOf(const_cast<QWidget*>(w)) >= 0);
}

// A grid's columns and rows grow with the text, and a column narrower than its heading in the
// larger text widens to it, also when the grid's columns are made again (a list read anew).
void growGrid(QTableView* grid, double by)
{
    QHeaderView* across = grid->horizontalHeader();
    across->setDefaultSectionSize(grown(across->defaultSectionSize(), by));
    for (int i = 0; i < across->count(); ++i)
        if (!across->isSectionHidden(i))
            across->resizeSection(i, grown(across->sectionSize(i), by));
    QHeaderView* down = grid->verticalHeader();
    down->setDefaultSectionSize(grown(down->defaultSectionSize(), by));
    fitHeadings(grid);
    if (across->property(kGrownBy).isValid())
        return;
    across->setProperty(kGrownBy, true);
    const auto refit = [grid] {
        if (g_enabled && ratio() > 1.0)
            fitHeadings(grid);
    };
    QObject::connect(across, &QHeaderView::sectionCountChanged, grid, refit, Qt::QueuedConnection);
    if (grid->model())
        QObject::connect(grid->model(), &QAbstractItemModel::modelReset, grid, refit, Qt::QueuedConnection);
}

// Whether `w` is a part of one of Qt's controls or the content a control scrolls (the pages of a
// set of tabs are the window's own).
bool partOfAControl(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w; p && p != window; p = p->parentWidget()) {
        if (p->objectName().startsWith(QLatin1String("qt_")) && !(p != w && qobject_cast<const QStackedWidget*>(p)))
            return true;
        const QWidget* parent = p->parentWidget();
        if (parent && parent != window && qobject_cast<const QAbstractScrollArea*>(parent) &&
            !qobject_cast<const QHeaderView*>(p))
            return true;
    }
    return false;
}

// A control placed by hand that was widened for its caption may reach past its parent: the parent
// grows to hold it, the innermost first, so that the window grows with them.
void holdPlacedControls(QWidget* window)
{
    QList<QWidget*> parents;
    for (QWidget* c : window->findChildren<QWidget*>())
        if (!c->isWindow() && !partOfAControl(c, window) && placedByHand(c) && !parents.contains(c->parentWidget()))
            parents.append(c->parentWidget());
    const auto depth = [window](const QWidget* w) {
        int d = 0;
        for (; w && w != window; w = w->parentWidget())
            ++d;
        return d;
    };
    std::stable_sort(parents.begin(), parents.end(),
                     [&](const QWidget* a, const QWidget* b) { return depth(a) > depth(b); });
    // The room left after the last control, as the windows are laid out.
    constexpr int kEdge = 4;
    for (QWidget* p : parents) {
        QRect held;
        for (QWidget* c : p->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!c->isWindow() && placedByHand(c) && !partOfAControl(c, window))
                held |= c->geometry();
        const QSize wanted = p->size().expandedTo(QSize(held.right() + 1 + kEdge, held.bottom() + 1 + kEdge));
        if (held.isEmpty() || (held.right() < p->width() && held.bottom() < p->height()))
            continue;
        const bool fixed = p->minimumSize() == p->maximumSize();
        if (fixed)
            p->setFixedSize(wanted);
        else {
            p->setMinimumSize(p->minimumSize().expandedTo(wanted));
            p->resize(wanted);
        }
    }
}

} // namespace

double ratio()
{
    const double points = QApplication::font().pointSizeF();
    return points > kLaidOutPoints ? points / kLaidOutPoints : 1.0;
}

bool fit(QWidget* window)
{
    if (!g_enabled || !window)
        return false;
    const double now = ratio();
    const double before = window->property(kGrownBy).isValid() ? window->property(kGrownBy).toDouble() : 1.0;
    if (std::abs(now - before) < 0.01)
        return false;
    const double by = now / before;
    window->setProperty(kGrownBy, now);

    const QSize windowLeast = window->minimumSize();
    const bool fixedWindow = windowLeast.width() > 0 && windowLeast == window->maximumSize();
    for (QWidget* c : window->findChildren<QWidget*>()) {
        if (c->isWindow() || partOfAControl(c, window))
            continue;
        growLimits(c, by);
        if (placedByHand(c)) {
            // By its edges, so that a control that ends inside its parent still does.
            const QRect at = c->geometry();
            c->setGeometry(QRect(QPoint(grown(at.left(), by), grown(at.top(), by)),
                                 QPoint(grown(at.right() + 1, by) - 1, grown(at.bottom() + 1, by) - 1)));
        }
        if (auto* grid = qobject_cast<QTableView*>(c))
            growGrid(grid, by);
    }
    holdPlacedControls(window);
    if (QLayout* l = window->layout()) {
        l->activate();
        const QSize wanted = l->totalSizeHint().expandedTo(window->size());
        if (fixedWindow)
            window->setFixedSize(wanted);
        else
            window->resize(wanted);
    } else if (fixedWindow) {
        window->setFixedSize(grown(windowLeast.width(), by), grown(windowLeast.height(), by));
    } else {
        window->resize(grown(window->width(), by), grown(window->height(), by));
    }
    return true;
}

void setEnabled(bool on)
{
    g_enabled = on;
}

bool enabled()
{
    return g_enabled;
}

} // namespace TextRoom
