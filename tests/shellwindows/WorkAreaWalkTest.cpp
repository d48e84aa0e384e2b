// Every window the menus and their buttons open, on the work areas of laptop screens at their own
// scale with a task bar: each opens inside the main window's work area, and the mouse reaches
// each of its controls, scrolling the work area by its scroll bars where the window reaches past it.

#include "ShellWindowsSupport.h"

#include "platform/TextRoom.h"
#include "results/frmRisultatiPerCodice.h"
#include "shell/Globals.h"
#include "shell/WorkArea.h"
#include "shell/frmMain.h"
#include "support/FakeSerialLine.h"
#include "support/OpenMeetTest.h"
#include "timing/frmGrafica.h"
#include "timing/frmRilevazioneTempi.h"
#include "timing/frmRisultatiPerBatteria.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QSet>
#include <QTest>

namespace {

// The main window's work area, in the program's units, on the screens operators have.
struct Screen
{
    const char* name;
    QSize area;
};
const Screen kLaptop150{"1920 x 1080 at 150 %, task bar", QSize(1280, 627)};
const Screen kLaptop125{"1366 x 768 at 125 %, task bar", QSize(1093, 521)};
const Screen kLaptop100{"1366 x 768 at 100 %, task bar", QSize(1366, 669)};
const Screen kDesktop100{"1920 x 1080 at 100 %, task bar", QSize(1920, 981)};

QString nameOf(const QWidget* w)
{
    const QString name = w->objectName();
    return name.isEmpty() ? QString::fromUtf8(w->metaObject()->className()) : name;
}

// A control the operator sees and may click: not a window of its own, not a part of one of Qt's
// controls (named "qt_..."), not inside a control that scrolls its own content.
bool isControl(const QWidget* c, const QWidget* window)
{
    if (!c->isVisibleTo(window) || c->isWindow() || !(qobject_cast<const QLabel*>(c) || c->focusPolicy() != Qt::NoFocus))
        return false;
    for (const QWidget* p = c; p && p != window; p = p->parentWidget()) {
        if (p->objectName().startsWith(QLatin1String("qt_")))
            return false;
        if (p != c && qobject_cast<const QAbstractScrollArea*>(p))
            return false;
    }
    return true;
}

// How far a scroll bar moves for [from, from + length) to show in [0, room): the start first.
int shift(int from, int length, int room)
{
    if (from < 0)
        return from;
    const int past = from + length - room;
    return past > 0 ? qMin(past, from) : 0;
}

class WorkAreaWalk : public OpenMeetTest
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
        WorkArea::setEnabled(true);
        frmRilevazioneTempi::setLineFactory(nullptr);
        shellwin::closeWindows();
        OpenMeetTest::TearDown();
    }

    // The main window sized so that its work area is `area`.
    static void workArea(const QSize& area)
    {
        frmMain& m = frmMain::instance();
        m.showNormal();
        QApplication::processEvents();
        // Again while it differs: the menu bar and the status bar take their height at a new size
        // or a new font.
        for (int i = 0; i < 4 && m.mdiArea()->size() != area; ++i) {
            const QSize around = m.size() - m.mdiArea()->size();
            m.resize(area + around);
            QApplication::processEvents();
        }
        ASSERT_EQ(m.mdiArea()->size(), area);
    }

    // Every window the menus open, and the PC timing window the heat results window opens, each
    // opened on the work area `area` and handed to `take`.
    void walk(const QSize& area, const std::function<void(QWidget*)>& take)
    {
        numeroCorsie = 8;
        frmRilevazioneTempi::setLineFactory([] { return std::make_unique<FakeSerialLine>(); });
        shellwin::openEveryWindow(
            ts.meetsFolder(), meetName,
            [&](const std::function<void()>& open) {
                workArea(area);
                shellwin::collectShown(dlg, open, take);
            },
            [&] {
                shellwin::closeWindows();
                workArea(area);
                frmMain::instance().trigger(QStringLiteral("mnuRisPerBatterie"));
                shellwin::collectShown(dlg, [] { frmRisultatiPerBatteria::instance().mnuRilTempi->trigger(); },
                                       take);
            });
    }

    // The faults of one window of the work area: its place at opening outside the area, and the
    // controls the mouse cannot reach by the area's scroll bars. A window of its own (a document,
    // a preview, the scoreboard) is left to the window system.
    void check(QWidget* window)
    {
        auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        if (!sub || !sub->isVisible())
            return;
        QApplication::processEvents();
        ++windows;
        QMdiArea* area = sub->mdiArea();
        QWidget* view = area->viewport();
        const QString cls = QString::fromUtf8(window->metaObject()->className());
        // Opened inside the area: whole where it fits, else from the area's top or left edge.
        const QRect at = sub->geometry();
        const QSize room = area->size();
        const bool inX = at.left() >= 0 && (at.right() < room.width() || at.left() == 0);
        const bool inY = at.top() >= 0 && (at.bottom() < room.height() || at.top() == 0);
        if (!inX || !inY)
            faults.append(QStringLiteral("%1 opens at %2,%3 (%4 x %5)")
                              .arg(cls)
                              .arg(at.left())
                              .arg(at.top())
                              .arg(at.width())
                              .arg(at.height()));
        QStringList lost;
        for (QWidget* c : window->findChildren<QWidget*>()) {
            if (!isControl(c, window))
                continue;
            if (!reach(area, c))
                lost.append(nameOf(c));
            area->horizontalScrollBar()->setValue(0);
            area->verticalScrollBar()->setValue(0);
        }
        if (!lost.isEmpty())
            faults.append(QStringLiteral("%1 at %2,%3 (%4 x %5)%6 out of reach: ")
                              .arg(cls)
                              .arg(at.left())
                              .arg(at.top())
                              .arg(at.width())
                              .arg(at.height())
                              .arg(sub->isMaximized() ? QStringLiteral(" maximised") : QString()) +
                          lost.join(u' '));
        shellwin::shot(sub, QStringLiteral("workarea-%1x%2-%3").arg(room.width()).arg(room.height()).arg(cls));
    }

    // Whether the operator brings control `c` into view: it shows in the area (as much of it as
    // the area holds), or the area's shown scroll bars bring it there.
    static bool reach(QMdiArea* area, QWidget* c)
    {
        QWidget* view = area->viewport();
        const auto shown = [&] {
            const QRect r(c->mapTo(view, QPoint(0, 0)), c->size().boundedTo(view->size()));
            return view->rect().contains(r);
        };
        if (shown())
            return true;
        const QRect r(c->mapTo(view, QPoint(0, 0)), c->size());
        if (QScrollBar* h = area->horizontalScrollBar(); h->isVisible())
            h->setValue(h->value() + shift(r.left(), r.width(), view->width()));
        if (QScrollBar* v = area->verticalScrollBar(); v->isVisible())
            v->setValue(v->value() + shift(r.top(), r.height(), view->height()));
        return shown();
    }

    QString meetName;
    int windows = 0;
    QStringList faults;
};

} // namespace

// On the work areas of laptops at 150 % and 125 %, and at 100 %, every window opens inside the
// work area and every control of it can be scrolled to.
TEST_F(WorkAreaWalk, EveryControlOfEveryWindowIsWithinReach)
{
    for (const Screen& s : {kLaptop150, kLaptop125, kLaptop100, kDesktop100}) {
        SCOPED_TRACE(s.name);
        windows = 0;
        faults.clear();
        walk(s.area, [this](QWidget* w) { check(w); });
        EXPECT_EQ(faults, QStringList());
        EXPECT_GE(windows, 18);
    }
}

// With the rule off the work area neither scrolls nor keeps windows inside it: on the laptop at
// 125 % the walk finds windows opened below the screen and controls out of every reach.
TEST_F(WorkAreaWalk, WithTheRuleOffTheWalkFindsControlsOutOfReach)
{
    WorkArea::setEnabled(false);
    walk(kLaptop125.area, [this](QWidget* w) { check(w); });
    const auto count = [&](const QString& what) {
        return std::count_if(faults.cbegin(), faults.cend(), [&](const QString& f) { return f.contains(what); });
    };
    EXPECT_GE(count(QStringLiteral("out of reach")), 8) << faults.join(u'\n').toStdString();
    EXPECT_GE(count(QStringLiteral("opens at")), 2) << faults.join(u'\n').toStdString();
}

// A place asked in the work area is kept while the whole window fits there; otherwise the window
// moves up and left just enough, and one larger than the area opens at its edge.
TEST(WorkAreaPlace, AWindowOpensInsideTheArea)
{
    struct Case
    {
        QSize area;
        QSize frame;
        QPoint wanted;
        QPoint placed;
    };
    const Case cases[] = {
        {{1280, 627}, {400, 300}, {27, 580}, {27, 327}},     // scoreboard control, low in the area
        {{1093, 521}, {900, 400}, {0, 533}, {0, 121}},       // PC timing window below the area
        {{1366, 669}, {1400, 300}, {30, 533}, {0, 369}},     // wider than the area
        {{1280, 627}, {1083, 706}, {15, 15}, {15, 0}},       // taller than the area
        {{1920, 981}, {1083, 706}, {15, 15}, {15, 15}},      // fits where asked
        {{1280, 627}, {200, 100}, {1080, 527}, {1080, 527}}, // fits to the last pixel
        {{1280, 627}, {200, 100}, {-5, -7}, {0, 0}},         // never above or left of the area
    };
    for (const Case& c : cases)
        EXPECT_EQ(WorkArea::placeInside(c.area, c.frame, c.wanted), c.placed) << c.frame.width() << 'x' << c.frame.height();
}

// On the laptop at 125 % the results window's Tempo box, reached by Tab, is scrolled into view.
TEST_F(WorkAreaWalk, TabToTheResultsWindowsTimeBoxShowsIt)
{
    workArea(kLaptop125.area);
    frmMain::instance().trigger(QStringLiteral("mnuRismanuale"));
    frmRisultatiPerCodice& w = frmRisultatiPerCodice::instance();
    ASSERT_TRUE(w.isVisible());
    shellwin::activate(&w);
    QApplication::processEvents();
    QMdiArea* area = frmMain::instance().mdiArea();
    QWidget* time = w.findChild<QWidget*>(QStringLiteral("txtTempo"));
    ASSERT_NE(time, nullptr);
    const QRect before(time->mapTo(area->viewport(), QPoint(0, 0)), time->size());
    EXPECT_FALSE(area->viewport()->rect().contains(before)) << "the box starts out of sight";
    // Tab from the opening focus, as the operator goes, until the box has it.
    time->setEnabled(true);
    for (int i = 0; i < 200 && QApplication::focusWidget() != time && QApplication::focusWidget(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), time);
    const QRect after(time->mapTo(area->viewport(), QPoint(0, 0)), time->size());
    EXPECT_TRUE(area->viewport()->rect().contains(after)) << after.top() << " in " << area->viewport()->height();
}

namespace {

// The walk with the application's text made larger than the windows were laid out for, the screen
// left as it is (the desktop's "larger text" setting): on the 1920 x 1080 screen at 100 %.
class LargerTextWalk : public WorkAreaWalk
{
protected:
    void TearDown() override
    {
        QApplication::setFont(m_font);
        TextRoom::setEnabled(true);
        WorkAreaWalk::TearDown();
    }

    // The captions each window of the walk cuts, with the text `percent` % of its size.
    QStringList cutCaptions(int percent)
    {
        QFont larger = m_font;
        larger.setPointSizeF(m_font.pointSizeF() * percent / 100.0);
        QApplication::setFont(larger);
        QStringList cut;
        int shown = 0;
        walk(kDesktop100.area, [&](QWidget* w) {
            // The scoreboard is laid out for its own screen, in its own fonts, and shortens its
            // texts to its labels.
            if (!w->isVisible() || qobject_cast<frmGrafica*>(w))
                return;
            QApplication::processEvents();
            ++shown;
            const QString cls = QString::fromUtf8(w->metaObject()->className());
            for (const QString& c : shellwin::cutTexts(w))
                cut.append(cls + u' ' + c);
            shellwin::shot(w, QStringLiteral("text%1-%2").arg(percent).arg(cls));
        });
        QApplication::setFont(m_font);
        EXPECT_GE(shown, 18);
        return cut;
    }

    const QFont m_font = QApplication::font();
};

} // namespace

// With the text at 125 % and 150 % of its size every caption, button and grid heading of every
// window the menus open has the room it needs.
TEST_F(LargerTextWalk, EveryCaptionFitsItsControl)
{
    for (const int percent : {125, 150}) {
        SCOPED_TRACE(percent);
        EXPECT_EQ(cutCaptions(percent), QStringList());
    }
}

// With the rule off the windows keep their laid-out sizes: the larger text is cut, in the results
// management window's buttons among others.
TEST_F(LargerTextWalk, WithTheRuleOffTheWalkFindsCutCaptions)
{
    // The windows as laid out first, then the text made larger with the rule off.
    EXPECT_EQ(cutCaptions(100), QStringList());
    TextRoom::setEnabled(false);
    const QString cut = cutCaptions(125).join(u'\n');
    EXPECT_TRUE(cut.contains(QStringLiteral("frmGestioneRisultati button \"Sposta TEMPO CONSEGUITO"))) << cut.toStdString();
    EXPECT_TRUE(cut.contains(QStringLiteral("frmGestioneRisultati button \"Elimina gare per categoria"))) << cut.toStdString();
    EXPECT_TRUE(cut.contains(QStringLiteral("frmRisultatiPerBatteria label Label24 \"Batteria\""))) << cut.toStdString();
    EXPECT_TRUE(cut.contains(QStringLiteral("heading"))) << cut.toStdString();
}
