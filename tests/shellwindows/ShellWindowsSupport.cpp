/*
 * Helpers shared by the shell-window tests: reading and writing the startup settings file, making
 * a window active, optional screenshots, and reading one header column of a meet file. For walking
 * the program, menuCommands lists the main menu's leaf commands. openEveryWindow triggers each
 * enabled one on a meet reopened with no windows, then the time-limits window, handing each opener
 * to a collector. With collectShown, that collector passes every window or modal an opener shows
 * to a take callback. closeWindows empties the screen between steps, and cutTexts lists captions
 * and controls that have less room than they need.
 */
#include "ShellWindowsSupport.h"

#include "platform/AnsiText.h"
#include "platform/Database.h"
#include "platform/ListRead.h"
#include "platform/ReadCheck.h"
#include "platform/StatusPanels.h"
#include "programme/frmTempiLimite.h"
#include "shell/Globals.h"
#include "shell/Startup.h"
#include "shell/frmMain.h"
#include "support/MainWindow.h"
#include "support/ScriptedDialogs.h"
#include "support/TempStartup.h"
#include "timing/frmGrafica.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QRadioButton>
#include <QHeaderView>
#include <QLabel>
#include <QStyleOptionButton>
#include <QTableView>
#include <typeinfo>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace shellwin {

QStringList settingsFile(const TempStartup& t)
{
    // A missing file gives an empty list, so every settingsValue then reads as an empty string.
    const QString path = t.file(QStringLiteral("Orvex.ini"));
    if (!QFile::exists(path))
        return {};
    return AnsiText::readLines(path, 1 << 20).lines;
}

QString settingsValue(const TempStartup& t, int line)
{
    // Lines count from 1 and begin with a three-character number prefix, which mid(3) drops: "4
    // TEST" gives "TEST". A line past the end gives an empty string.
    return settingsFile(t).value(line - 1).mid(3);
}

void writeSettings(const TempStartup& t, const QString& meetsFolder, const QString& code)
{
    QStringList lines;
    lines << QStringLiteral("1  ") << QStringLiteral("2  ") + meetsFolder << QStringLiteral("3  ")
          << QStringLiteral("4  ") + code;
    for (int i = 5; i <= 36; ++i)
        lines << QString::number(i).leftJustified(3, u' ') + QStringLiteral(" 0");
    AnsiText::writeLines(t.file(QStringLiteral("Orvex.ini")), lines);
}

void activate(QWidget* w)
{
    // Both the window system's activation and Qt's own are asked for, then the call waits until
    // the window is active, so the keys and focus of the next step reach it.
    w->activateWindow();
    QApplication::setActiveWindow(w);
    QTest::qWaitForWindowActive(w);
}

void shot(QWidget* w, const QString& name)
{
    // Screenshots are taken only when ORVEX_SHOTS names a folder. The folder is created if
    // missing, and each grab is saved there as the name plus ".png".
    const QString dir = qEnvironmentVariable("ORVEX_SHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

QVariant headerValue(const QString& meetPath, const QString& column)
{
    // A connection of its own reads the file as it now stands. A file that will not open gives an
    // invalid QVariant, and the column name goes into the query text as given.
    Connection c(QStringLiteral("check"));
    if (!c.openFile(meetPath))
        return QVariant();
    return c.scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM InfGenMan"));
}

QList<QAction*> menuCommands()
{
    QList<QAction*> out;
    // The lambda is held in a std::function so it can call itself. Submenus are descended, and
    // separators and entries with blank text are dropped, so only commands in menu-bar order are
    // returned.
    std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
        for (QAction* a : actions) {
            if (a->menu())
                walk(a->menu()->actions());
            else if (!a->isSeparator() && !a->text().trimmed().isEmpty())
                out.append(a);
        }
    };
    walk(frmMain::instance().menuBar()->actions());
    return out;
}

void reopenMeet(const QString& meetsFolder, const QString& meetName)
{
    // The full-screen board stands outside the frame, and its ticks are actions of their own
    // that tell a lock in a box of theirs: left open by a command, one could come in the middle
    // of the next command's count.
    if (frmGrafica::instance().isVisible())
        frmGrafica::instance().close();
    ReadCheck::newAction();
    // The meet is opened again only when none is open or its code is not TEST. The meets folder is
    // set before the open, since apriManifestazione is given only the meet's name.
    if (!meetIsOpen() || codiceManifestazione.toText() != QLatin1String("TEST")) {
        dirManifestazioni = TextOrNumber(meetsFolder);
        Startup::apriManifestazione(meetName);
    }
    showMainWindow();
}

namespace {
// A window busy with a row or a print leaves it by its own cancel or end button.
void cancelBusy(QWidget* w)
{
    // Every visible, enabled button named cmdAnnulla… or cmdFineStampa is clicked, so a window
    // with several such buttons gets all of them pressed.
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if ((b->objectName().startsWith(QLatin1String("cmdAnnulla")) ||
             b->objectName() == QLatin1String("cmdFineStampa")) &&
            b->isVisible() && b->isEnabled())
            b->click();
}
} // namespace

void freshMeet(const QString& meetsFolder, const QString& meetName)
{
    // A closing window may close the meet too: it is opened again after the windows are gone.
    reopenMeet(meetsFolder, meetName);
    // Closing the windows may close the meet, so the meet is reopened both before the close and
    // after it.
    closeWindows();
    reopenMeet(meetsFolder, meetName);
}

QList<QWidget*> shownWindows()
{
    QList<QWidget*> out;
    for (QMdiSubWindow* s : frmMain::instance().mdiArea()->subWindowList())
        if (s->isVisible() && s->widget())
            out.append(s->widget());
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != &frmMain::instance() && !w->inherits("QMenu"))
            out.append(w);
    return out;
}

void collectShown(ScriptedDialogs& dlg, const std::function<void()>& open, const std::function<void(QWidget*)>& take)
{
    // Windows already shown are remembered so that only new ones are taken afterwards. open() does
    // not return while a modal is up, so the modal is taken from inside the handler. The handler
    // clears itself first, so at most one modal is taken per opener, and it is cleared again in
    // case no modal appeared.
    const QList<QWidget*> before = shownWindows();
    dlg.onEveryModal([&](QWidget* modal) {
        dlg.onEveryModal({});
        take(modal);
    });
    open();
    dlg.onEveryModal({});
    for (QWidget* w : shownWindows())
        if (!before.contains(w))
            take(w);
}

void openEveryWindow(const QString& meetsFolder, const QString& meetName,
                     const std::function<void(const std::function<void()>& open)>& collect,
                     const std::function<void()>& buttonWindows)
{
    // freshMeet runs before the enabled check, so every command starts from the same open meet
    // with no windows. The trace names the command in any failure raised while its windows are
    // collected.
    for (QAction* a : menuCommands()) {
        freshMeet(meetsFolder, meetName);
        if (!a->isEnabled())
            continue;
        SCOPED_TRACE((a->objectName() + u' ' + a->text()).toStdString());
        collect([a] { a->trigger(); });
    }
    reopenMeet(meetsFolder, meetName);
    closeWindows();
    collect([] { frmTempiLimite::mostra(); });
    if (buttonWindows)
        buttonWindows();
    closeWindows();
}

void WindowOpeners::remember(const QWidget* window, const std::function<void()>& open)
{
    // Keyed by class name; emplace keeps the first opener remembered for a class.
    m_openers.emplace(QString::fromUtf8(window->metaObject()->className()), open);
}

void WindowOpeners::show(QWidget* window) const
{
    // A window already shown is only activated. A hidden one needs a remembered opener, and the
    // ASSERT ends the function when there is none.
    if (!window->isVisible()) {
        const auto it = m_openers.find(QString::fromUtf8(window->metaObject()->className()));
        ASSERT_TRUE(it != m_openers.end());
        it->second();
    }
    ASSERT_TRUE(window->isVisible());
    activate(window);
}

bool unreadListIn(const QWidget* window)
{
    if (!window)
        return false;
    const QList<QWidget*> widgets = window->findChildren<QWidget*>();
    // True when any descendant widget is shown unread by ListRead; a null window gives false.
    return std::any_of(widgets.cbegin(), widgets.cend(), [](const QWidget* w) { return ListRead::shownUnread(w); });
}

bool saysOnlyRead(const QWidget* window)
{
    if (!window)
        return false;
    // With status panels, the panel numbered min(2, count) is compared, so panel 1 when there is
    // one panel and panel 2 when there are more. Without panels, the end of the title is checked
    // instead.
    if (const auto* panels = window->findChild<StatusPanels*>(); panels && panels->panelCount() > 0)
        return panels->panel(qMin(2, panels->panelCount())) == ListRead::onlyReadText();
    return window->windowTitle().endsWith(ListRead::onlyReadText());
}

void press(QAbstractButton* b)
{
    // The loop runs between two presses (it may close the button's window), then the press runs
    // as the window's own keys run it.
    const QPointer<QAbstractButton> guard(b);
    // Posted events may delete the button. The QPointer is then null and no click is made, and a
    // button left hidden or disabled is not clicked either.
    QCoreApplication::sendPostedEvents();
    if (guard && guard->isVisible() && guard->isEnabled())
        guard->click();
}

void closeWindows()
{
    // Frames are held through QPointer because closing one may delete it or others. A frame still
    // shown after one close has its busy row or print cancelled, then it is closed again and
    // expected gone.
    QList<QPointer<QMdiSubWindow>> frames;
    for (QMdiSubWindow* s : frmMain::instance().mdiArea()->subWindowList())
        frames.append(s);
    for (const QPointer<QMdiSubWindow>& s : frames) {
        if (!s)
            continue;
        s->close();
        if (!s || !s->isVisible() || !s->widget())
            continue;
        cancelBusy(s->widget());
        s->close();
        EXPECT_TRUE(!s || !s->isVisible());
    }
    QList<QPointer<QWidget>> others;
    // The remaining top-level windows other than the main window are closed the same way, after
    // the work-area frames.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != &frmMain::instance())
            others.append(w);
    for (const QPointer<QWidget>& w : others) {
        if (!w)
            continue;
        w->close();
        if (w && w->isVisible())
            cancelBusy(w);
        if (w)
            w->close();
    }
}

// The texts of the shown buttons, labels and grid headings that have less room than they need,
// and the controls their window cuts off.
QStringList cutTexts(QWidget* w)
{
    QStringList out;
    // Only buttons of exactly QPushButton class are measured. A caption 60 px wide wants 64 px, or
    // 84 px with a 16 px icon.
    for (auto* b : w->findChildren<QPushButton*>()) {
        // A button that paints its own caption (on two lines) is left to its window.
        if (!b->isVisibleTo(w) || b->text().isEmpty() || typeid(*b) != typeid(QPushButton))
            continue;
        QStyleOptionButton opt;
        opt.initFrom(b);
        const QRect room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        // The caption and a pixel or two each side, so that it does not touch the frame.
        int wanted = b->fontMetrics().horizontalAdvance(QString(b->text()).remove(u'&')) + 4;
        if (!b->icon().isNull())
            wanted += b->iconSize().width() + 4;
        if (room.width() < wanted)
            out << QStringLiteral("button \"%1\" (%2 of %3 px)").arg(b->text()).arg(room.width()).arg(wanted);
        if (room.height() < b->fontMetrics().height())
            out << QStringLiteral("button \"%1\" (%2 of %3 px high)")
                       .arg(b->text())
                       .arg(room.height())
                       .arg(b->fontMetrics().height());
    }
    // Check boxes and option buttons: the caption beside the box.
    for (auto* b : w->findChildren<QAbstractButton*>()) {
        // Only check boxes and option buttons pass; other QAbstractButton kinds were measured
        // above or are left out.
        const bool box = qobject_cast<QCheckBox*>(b) != nullptr;
        if (!b->isVisibleTo(w) || b->text().isEmpty() || (!box && !qobject_cast<QRadioButton*>(b)))
            continue;
        QStyleOptionButton opt;
        opt.initFrom(b);
        const QRect room = b->style()->subElementRect(box ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt, b);
        const int wanted = b->fontMetrics().horizontalAdvance(QString(b->text()).remove(u'&'));
        if (room.width() < wanted || room.height() < b->fontMetrics().height())
            out << QStringLiteral("%1 \"%2\" (%3 x %4 of %5 x %6 px)")
                       .arg(box ? QStringLiteral("check box") : QStringLiteral("option"), b->text())
                       .arg(room.width())
                       .arg(room.height())
                       .arg(wanted)
                       .arg(b->fontMetrics().height());
    }
    for (auto* l : w->findChildren<QLabel*>()) {
        // Wrapped and rich-text labels are skipped. Trailing spaces are dropped before the width
        // is taken, and the height counts one font line per line break plus one: two lines at 15
        // px with no margin want 30 px.
        if (!l->isVisibleTo(w) || l->text().isEmpty() || l->wordWrap() || l->textFormat() == Qt::RichText)
            continue;
        QString shown = l->text();
        while (shown.endsWith(u' '))
            shown.chop(1);
        const int wanted = l->fontMetrics().horizontalAdvance(shown) + 2 * l->margin();
        if (l->contentsRect().width() < wanted)
            out << QStringLiteral("label %1 \"%2\" (%3 of %4 px)")
                       .arg(l->objectName(), l->text())
                       .arg(l->contentsRect().width())
                       .arg(wanted);
        const int lines = int(l->text().count(u'\n')) + 1;
        const int high = l->fontMetrics().height() * lines + 2 * l->margin();
        if (l->contentsRect().height() < high)
            out << QStringLiteral("label %1 \"%2\" (%3 of %4 px high)")
                       .arg(l->objectName(), l->text())
                       .arg(l->contentsRect().height())
                       .arg(high);
    }
    for (auto* g : w->findChildren<QTableView*>()) {
        if (!g->isVisibleTo(w) || !g->model() || !g->horizontalHeader()->isVisible())
            continue;
        const QHeaderView* h = g->horizontalHeader();
        // The style's header margin counts on both sides of each heading.
        const int margin = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        if (h->height() < h->fontMetrics().height())
            out << QStringLiteral("headings of %1 (%2 of %3 px high)")
                       .arg(g->objectName())
                       .arg(h->height())
                       .arg(h->fontMetrics().height());
        for (int c = 0; c < g->model()->columnCount(); ++c) {
            const QString heading = g->model()->headerData(c, Qt::Horizontal).toString();
            if (g->isColumnHidden(c) || heading.isEmpty())
                continue;
            const int wanted = h->fontMetrics().horizontalAdvance(heading) + margin;
            if (h->sectionSize(c) < wanted)
                out << QStringLiteral("heading %1 \"%2\" (%3 of %4 px)")
                           .arg(g->objectName(), heading)
                           .arg(h->sectionSize(c))
                           .arg(wanted);
        }
    }
    // Controls reaching past their parent (outside grids, which scroll their own).
    for (auto* c : w->findChildren<QWidget*>()) {
        // Windows and scroll areas themselves are skipped, as is any control with a scroll area
        // between it and w. Otherwise the control's geometry must lie wholly inside its parent's
        // rect.
        if (!c->isVisibleTo(w) || c->isWindow() || qobject_cast<QAbstractScrollArea*>(c))
            continue;
        bool inGrid = false;
        for (QWidget* p = c->parentWidget(); p && p != w; p = p->parentWidget())
            inGrid = inGrid || qobject_cast<QAbstractScrollArea*>(p) != nullptr;
        if (!inGrid && !c->parentWidget()->rect().contains(c->geometry()))
            out << QStringLiteral("%1 %2 cut off by its parent").arg(c->metaObject()->className(), c->objectName());
    }
    return out;
}

} // namespace shellwin
