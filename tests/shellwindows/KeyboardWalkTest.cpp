// Every window the menus and their buttons open, worked by the keyboard alone: Tab from the
// opening focus goes through every control once, in screen order, leaves every grid and comes back;
// Shift+Tab goes the same way back; Escape while browsing and the window's close leave the window
// where its "Esci" does.

#include "ShellWindowsSupport.h"

#include "entryfiles/frmIscrizioniDaFile.h"
#include "platform/FocusRule.h"
#include "platform/ReadCheck.h"
#include "programme/frmCreazioneFinali.h"
#include "programme/frmProgrammaGare.h"
#include "registry/frmAtletiManNew.h"
#include "standings/frmGestioneRisultati.h"
#include "standings/frmPunteggi.h"
#include "support/OpenMeetTest.h"
#include "transfer/frmGestioneIscrizioni.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

namespace {

bool isRoot(const QWidget* w)
{
    return w->isWindow() || qobject_cast<const QMdiSubWindow*>(w->parentWidget());
}

// A radio button of a set whose checked button is another one: the set is one Tab stop, its
// checked button.
bool uncheckedRadio(const QWidget* w)
{
    const auto* r = qobject_cast<const QRadioButton*>(w);
    if (!r || r->isChecked() || !r->autoExclusive())
        return false;
    for (const auto* s : r->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
        if (s->isChecked() && s->isVisible())
            return true;
    return r->group() && r->group()->checkedButton();
}

// The controls an operator reaches by Tab in a window: shown, enabled, taking the focus by Tab, and
// not a part of a drop-down, a spin box or a grid.
QList<QWidget*> controlsOf(QWidget* window)
{
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled() || (w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus ||
            uncheckedRadio(w))
            continue;
        bool own = true;
        for (QWidget* p = w; p && own; p = p->parentWidget()) {
            if (p != w && (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p) ||
                           qobject_cast<QAbstractItemView*>(p)))
                own = false;
            if (isRoot(p)) {
                own = own && p == window;
                break;
            }
        }
        if (own)
            out.append(w);
    }
    QList<QWidget*> proxies;
    for (QWidget* w : out)
        if (w->focusProxy())
            proxies.append(w->focusProxy());
    out.removeIf([&](QWidget* w) { return proxies.contains(w); });
    return out;
}

QWidget* controlOf(QWidget* focus, const QList<QWidget*>& controls)
{
    if (!focus)
        return nullptr;
    QWidget* found = nullptr;
    for (QWidget* w = focus; w && !found; w = w->parentWidget())
        if (controls.contains(w))
            found = w;
    if (!found)
        for (QWidget* w : controls)
            if (w->focusProxy() == focus)
                found = w;
    return found;
}

QString nameOf(const QWidget* w)
{
    if (!w)
        return QStringLiteral("(none)");
    const QString name = w->objectName();
    return name.isEmpty() ? QString::fromUtf8(w->metaObject()->className()) : name;
}

QRect placeOf(const QWidget* w, const QWidget* window)
{
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

// Whether b after a goes against screen order: b wholly above a, or on the same line wholly left of
// it. A tall control (a grid, a list) is on the line of its top.
bool against(const QWidget* a, const QWidget* b, const QWidget* window)
{
    const QRect ra = placeOf(a, window);
    const QRect rb = placeOf(b, window);
    if (rb.bottom() < ra.top())
        return true;
    const QRect ha(ra.topLeft(), QSize(ra.width(), qMin(ra.height(), 40)));
    const QRect hb(rb.topLeft(), QSize(rb.width(), qMin(rb.height(), 40)));
    const bool sameLine = (hb.center().y() >= ha.top() && hb.center().y() <= ha.bottom()) ||
                          (ha.center().y() >= hb.top() && ha.center().y() <= hb.bottom());
    return sameLine && rb.right() < ra.left();
}

class KeyboardWalk : public OpenMeetTest
{
protected:
    void SetUp() override
    {
        OpenMeetTest::SetUp();
        meetName = QFileInfo(meetPath).fileName();
        addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
        dlg.goAhead(false);
    }

    void TearDown() override
    {
        FocusRule::setEnabled(true);
        ReadCheck::newAction();
        shellwin::closeWindows();
        OpenMeetTest::TearDown();
    }

    void walk(const std::function<void(QWidget*)>& take)
    {
        shellwin::openEveryWindow(
            ts.meetsFolder(), meetName,
            [&](const std::function<void()>& open) { shellwin::collectShown(dlg, open, take); },
            [&] {
                take(&frmCreazioneFinali::instance());
                take(&frmAtletiManNew::instance());
            });
    }

    // Presses a key at the focus `times` times at most, until the focus is back on `start`;
    // returns the controls reached (empty names for a focus outside the window's controls).
    QList<QWidget*> press(QWidget* window, const QList<QWidget*>& controls, QWidget* start, int key,
                          Qt::KeyboardModifiers mods, int times)
    {
        QList<QWidget*> reached;
        for (int i = 0; i < times; ++i) {
            QWidget* f = QApplication::focusWidget();
            if (!f || !window->isVisible())
                break;
            QTest::keyClick(f, Qt::Key(key), mods);
            QWidget* now = controlOf(QApplication::focusWidget(), controls);
            // A grid typed into walks its cells first: it is reached once.
            if (now && !reached.isEmpty() && reached.last() == now && qobject_cast<QAbstractItemView*>(now))
                continue;
            reached.append(now);
            if (now == start || !now)
                break;
        }
        return reached;
    }

    // Tab round the window and Shift+Tab back, from the opening focus.
    void tabRound(QWidget* window)
    {
        const QString cls = QString::fromUtf8(window->metaObject()->className());
        shellwin::activate(window);
        if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
            frame->mdiArea()->setActiveSubWindow(frame);
        QApplication::processEvents();
        const QList<QWidget*> controls = controlsOf(window);
        if (controls.size() < 2)
            return;
        ++windows;
        QWidget* start = controlOf(QApplication::focusWidget(), controls);
        if (!start) {
            faults.append(cls + QStringLiteral(": opens with no control holding the focus (") +
                          nameOf(QApplication::focusWidget()) + u')');
            start = controls.first();
            start->setFocus(Qt::OtherFocusReason);
        }
        if (controlOf(QApplication::focusWidget(), controls) != start) {
            faults.append(cls + QStringLiteral(": the focus does not stay in the window"));
            return;
        }
        const int times = int(controls.size()) * 2 + 400;
        // The row of a list to pick from, which may choose what the window shows, stays.
        QList<QPair<QAbstractItemView*, QModelIndex>> lists;
        for (auto* view : window->findChildren<QAbstractItemView*>())
            if (view->editTriggers() == QAbstractItemView::NoEditTriggers ||
                view->selectionBehavior() == QAbstractItemView::SelectRows)
                lists.append({view, view->currentIndex()});
        const QList<QWidget*> forward = press(window, controls, start, Qt::Key_Tab, Qt::NoModifier, times);
        for (const auto& [view, at] : lists)
            if (view->currentIndex() != at)
                faults.append(cls + QStringLiteral(": Tab moved the row of ") + nameOf(view));
        QStringList names;
        for (QWidget* w : forward)
            names.append(nameOf(w));
        const QString path = nameOf(start) + QStringLiteral(" > ") + names.join(QStringLiteral(" > "));
        if (forward.isEmpty() || forward.last() != start) {
            QWidget* f = QApplication::focusWidget();
            faults.append(cls + QStringLiteral(": Tab does not come back: ") + path + QStringLiteral(" (focus on ") +
                          nameOf(f) + u' ' + (f ? QString::fromUtf8(f->metaObject()->className()) : QString()) + u')');
            return;
        }
        QList<QWidget*> cycle{start};
        cycle.append(forward.mid(0, forward.size() - 1));
        for (QWidget* w : controls)
            if (cycle.count(w) != 1)
                faults.append(cls + QStringLiteral(": Tab reaches ") + nameOf(w) + u' ' +
                              QString::number(cycle.count(w)) + QStringLiteral(" times: ") + path);
        // The order runs down the screen, each line from left to right, save the one step round.
        QStringList turns;
        for (qsizetype i = 0; i < cycle.size(); ++i) {
            QWidget* a = cycle[i];
            QWidget* b = cycle[(i + 1) % cycle.size()];
            if (against(a, b, window))
                turns.append(nameOf(a) + QStringLiteral(" > ") + nameOf(b));
        }
        if (turns.size() > 1)
            faults.append(cls + QStringLiteral(": Tab goes against the screen's order at ") +
                          turns.join(QStringLiteral(", ")));

        const QList<QWidget*> back = press(window, controls, start, Qt::Key_Backtab, Qt::ShiftModifier, times);
        QList<QWidget*> expected(cycle.rbegin(), cycle.rend());
        expected.removeLast();
        expected.append(start);
        if (back != expected) {
            QStringList got;
            for (QWidget* w : back)
                got.append(nameOf(w));
            faults.append(cls + QStringLiteral(": Shift+Tab goes ") + got.join(QStringLiteral(" > ")) +
                          QStringLiteral(" after Tab went ") + path);
        }
    }

    // Escape while browsing: where "Esci" would close the window, Escape has.
    void escapeLeaves(QWidget* window)
    {
        const QString cls = QString::fromUtf8(window->metaObject()->className());
        QWidget* exit = FocusRule::exitButton(window);
        if (!exit || !window->isVisible())
            return;
        shellwin::activate(window);
        QWidget* f = QApplication::focusWidget();
        if (!f || FocusRule::windowOf(f) != window)
            f = window;
        const QPointer<QWidget> guard(window);
        QTest::keyClick(f, Qt::Key_Escape);
        ++escaped;
        if (!guard || !guard->isVisible())
            return;
        shellwin::press(static_cast<QAbstractButton*>(exit));
        if (!guard || !guard->isVisible())
            faults.append(cls + QStringLiteral(": Escape leaves the window open, \"Esci\" closes it"));
    }

    // The window's close: where "Esci" would close the window, the close has.
    void closeLeaves(QWidget* window)
    {
        const QString cls = QString::fromUtf8(window->metaObject()->className());
        QWidget* exit = FocusRule::exitButton(window);
        if (!exit || !window->isVisible())
            return;
        const QPointer<QWidget> guard(window);
        if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
            frame->close();
        else
            window->close();
        ++closed;
        if (!guard || !guard->isVisible())
            return;
        shellwin::press(static_cast<QAbstractButton*>(exit));
        if (!guard || !guard->isVisible())
            faults.append(cls + QStringLiteral(": the window's close leaves it open, \"Esci\" closes it"));
    }

    QString meetName;
    int windows = 0;
    int escaped = 0;
    int closed = 0;
    QStringList faults;
};

} // namespace

// Tab from the opening focus of every window reaches each of its controls once, down the screen,
// leaves every grid and comes back; Shift+Tab goes the same way back; then Escape leaves the window
// where "Esci" would.
TEST_F(KeyboardWalk, TabGoesRoundEveryWindowInScreenOrderAndEscapeLeavesIt)
{
    walk([this](QWidget* w) {
        tabRound(w);
        escapeLeaves(w);
    });
    EXPECT_EQ(faults, QStringList());
    EXPECT_GE(windows, 22);
    EXPECT_GE(escaped, 20);
}

// The window's close (the frame's close box, Alt+F4) leaves every window where "Esci" would.
TEST_F(KeyboardWalk, TheWindowsCloseActsAsEsci)
{
    walk([this](QWidget* w) { closeLeaves(w); });
    EXPECT_EQ(faults, QStringList());
    EXPECT_GE(closed, 20);
}

// With the rule off the walk finds windows Tab cannot go round and Escape does not leave.
TEST_F(KeyboardWalk, WithTheFocusRuleOffTheWalkFindsWindowsTheKeyboardCannotWork)
{
    FocusRule::setEnabled(false);
    walk([this](QWidget* w) {
        tabRound(w);
        escapeLeaves(w);
    });
    EXPECT_GE(faults.size(), 5);
}

// The windows that opened in a grid Tab never left, and those Escape did not close: from their grid
// (when they have one) Tab goes on to the next control without moving the grid's row, "Esci" is
// reached, and Escape closes the window.
TEST_F(KeyboardWalk, TheListWindowsGiveTabBackAndCloseOnEscape)
{
    struct Case
    {
        const char* window;
        std::function<void()> open;
        QWidget* (*instance)();
        const char* grid;
    };
    const Case cases[] = {
        {"frmPunteggi", [] { frmPunteggi::mostra(); }, [] { return static_cast<QWidget*>(&frmPunteggi::instance()); },
         "grdPunteggi"},
        {"frmGestioneRisultati", [] { frmGestioneRisultati::mostra(); },
         [] { return static_cast<QWidget*>(&frmGestioneRisultati::instance()); }, "grdGare"},
        {"frmProgrammaGare", [] { frmProgrammaGare::mostra(); },
         [] { return static_cast<QWidget*>(&frmProgrammaGare::instance()); }, "grdProgramma"},
        {"frmIscrizioniDaFile", [] { frmIscrizioniDaFile::mostra(); },
         [] { return static_cast<QWidget*>(&frmIscrizioniDaFile::instance()); }, "grdIscrizioni"},
        {"frmGestioneIscrizioni", [] { frmGestioneIscrizioni::mostra(); },
         [] { return static_cast<QWidget*>(&frmGestioneIscrizioni::instance()); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        shellwin::freshMeet(ts.meetsFolder(), meetName);
        c.open();
        QWidget* window = c.instance();
        ASSERT_TRUE(window->isVisible());
        shellwin::activate(window);
        QWidget* start = window->findChildren<QPushButton*>().value(0);
        if (c.grid) {
            auto* grid = window->findChild<QAbstractItemView*>(QLatin1String(c.grid));
            ASSERT_NE(grid, nullptr);
            grid->setFocus(Qt::OtherFocusReason);
            const QModelIndex at = grid->currentIndex();
            QTest::keyClick(grid, Qt::Key_Tab);
            EXPECT_FALSE(grid->hasFocus());
            EXPECT_EQ(grid->currentIndex(), at);
            start = grid;
        }
        const QList<QWidget*> controls = controlsOf(window);
        if (!c.grid)
            controls.first()->setFocus(Qt::OtherFocusReason);
        bool esci = false;
        for (int i = 0; i < 2 * controls.size() && !esci; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            esci = QApplication::focusWidget()->objectName() == QLatin1String("cmdEsci");
        }
        EXPECT_TRUE(esci);
        if (c.grid)
            start->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible());
    }
}

// The programme window's buttons go in the order they stand: the three recalculations left to
// right, and the finishing-order prints from the single event down.
TEST_F(KeyboardWalk, TheProgrammeWindowsButtonsGoInScreenOrder)
{
    frmProgrammaGare::mostra();
    frmProgrammaGare& w = frmProgrammaGare::instance();
    ASSERT_TRUE(w.isVisible());
    shellwin::activate(&w);
    const QStringList row{"cmdRicalcolaSingolaGara", "cmdRicalcolaBatterie", "cmdAggiornaProgressivi",
                          "cmdAggiornaOrari"};
    const QStringList prints{"cmdRisultatiSingolaGara", "cmdRisultatiPerBatterie", "cmdRisultatiGaraCompleto"};
    for (const QStringList& names : {row, prints}) {
        for (const QString& name : names) {
            auto* b = w.findChild<QPushButton*>(name);
            ASSERT_NE(b, nullptr) << name.toStdString();
            b->setEnabled(true);
            b->setVisible(true);
        }
        w.findChild<QPushButton*>(names.first())->setFocus(Qt::OtherFocusReason);
        QStringList reached{QApplication::focusWidget()->objectName()};
        QStringList seen;
        for (int i = 0; i < 40 && seen.size() < names.size(); ++i) {
            if (names.contains(reached.last()))
                seen.append(reached.last());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached.append(QApplication::focusWidget()->objectName());
        }
        EXPECT_EQ(seen, names) << reached.join(u' ').toStdString();
    }
    w.findChild<QPushButton*>(QStringLiteral("cmdRicalcolaSingolaGara"))->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("cmdRicalcolaBatterie"));
}
