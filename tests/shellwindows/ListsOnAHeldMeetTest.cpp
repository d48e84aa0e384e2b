// Every list a window fills from the meet (grid, list box, drop-down, filter), opened while another
// program holds the file and lets it go at the first box: each list that holds other items than
// the same window opened on a free meet shows itself unread, and the operator's first touch of it
// reads it whole. The windows are those the menu commands open (modal ones while they are up) and
// those their own buttons and menus open, found in the program itself; the lists are every list
// widget they hold.

#include "ShellWindowsSupport.h"

#include "platform/Desktop.h"
#include "platform/ListRead.h"
#include "platform/ReadCheck.h"
#include "shell/Globals.h"
#include "shell/Startup.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"
#include "support/HeldMeet.h"
#include "support/MainWindow.h"
#include "support/OpenMeetTest.h"
#include "timing/TimingRecords.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <algorithm>
#include <optional>

namespace {

// A list widget's items as the operator reads them: a drop-down's texts, a view's cells row by row.
QStringList itemsOf(const QWidget* list)
{
    QStringList out;
    if (const auto* combo = qobject_cast<const QComboBox*>(list)) {
        for (int i = 0; i < combo->count(); ++i)
            out.append(combo->itemText(i));
    } else if (const auto* view = qobject_cast<const QAbstractItemView*>(list); view && view->model()) {
        const QAbstractItemModel* m = view->model();
        const auto* table = qobject_cast<const QTableView*>(view);
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            // The columns the operator sees (a hidden key is renumbered by every rebuild).
            for (int c = 0; c < m->columnCount(); ++c)
                if (!table || !table->isColumnHidden(c))
                    cells.append(m->index(r, c).data().toString());
            out.append(cells.join(u'|'));
        }
    }
    return out;
}

// The list widgets of a window: drop-downs and views, not the parts of other lists (a drop-down's
// popup, a grid's headers) nor a completer's popup.
QList<QWidget*> listWidgets(QWidget* window)
{
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if ((!qobject_cast<QComboBox*>(w) && !qobject_cast<QAbstractItemView*>(w)) || qobject_cast<QHeaderView*>(w) ||
            w->isWindow())
            continue;
        bool inCombo = false;
        for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            inCombo = inCombo || qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractItemView*>(p);
        if (!inCombo)
            out.append(w);
    }
    return out;
}

// A list's name in its window, the same in both openings.
QString listName(QWidget* window, QWidget* list, int index)
{
    return QString::fromUtf8(window->metaObject()->className()) + u'/' +
           (list->objectName().isEmpty() ? QStringLiteral("#%1").arg(index) : list->objectName());
}

using Lists = QMap<QString, QStringList>;

QString classOf(const QObject* o)
{
    return QString::fromUtf8(o->metaObject()->className());
}

// What a window offers the operator to open something more: every button it holds and every
// command of its own menus, each named the same in every opening of the window (its object name,
// or its place among the window's buttons or commands).
QList<QPair<QString, QPointer<QObject>>> controlsOf(QWidget* window)
{
    QList<QPair<QString, QPointer<QObject>>> out;
    const QList<QAbstractButton*> buttons = window->findChildren<QAbstractButton*>();
    for (int i = 0; i < buttons.size(); ++i)
        out.append({buttons[i]->objectName().isEmpty() ? QStringLiteral("button #%1").arg(i) : buttons[i]->objectName(),
                    buttons[i]});
    QList<QAction*> commands;
    std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
        for (QAction* a : actions) {
            if (a->menu())
                walk(a->menu()->actions());
            else if (!a->isSeparator() && !a->text().trimmed().isEmpty())
                commands.append(a);
        }
    };
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        walk(bar->actions());
    for (int i = 0; i < commands.size(); ++i)
        out.append(
            {commands[i]->objectName().isEmpty() ? QStringLiteral("command #%1").arg(i) : commands[i]->objectName(),
             commands[i]});
    return out;
}

// The text the operator reads on a control.
QString controlText(const QObject* c)
{
    if (const auto* b = qobject_cast<const QAbstractButton*>(c))
        return b->text();
    if (const auto* a = qobject_cast<const QAction*>(c))
        return a->text();
    return QString();
}

// Whether the operator can use the control now, and the use: a click, a menu command chosen.
bool usable(const QObject* c)
{
    if (const auto* b = qobject_cast<const QAbstractButton*>(c))
        return b->isVisible() && b->isEnabled();
    if (const auto* a = qobject_cast<const QAction*>(c))
        return a->isEnabled() && a->isVisible();
    return false;
}

void use(QObject* c)
{
    if (auto* b = qobject_cast<QAbstractButton*>(c)) {
        shellwin::press(b);
    } else if (auto* a = qobject_cast<QAction*>(c)) {
        const QPointer<QAction> guard(a);
        QCoreApplication::sendPostedEvents();
        if (guard && guard->isEnabled())
            guard->trigger();
    }
}

class ListsOnAHeldMeet : public OpenMeetTest
{
protected:
    void SetUp() override
    {
        OpenMeetTest::SetUp();
        dirModelli = ts.folder();
        numeroCorsie = 8;
        addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
        addClub(QStringLiteral("000002"), QStringLiteral("AQUA TEAM"));
        Connection& db = deOrvex::Manifestazione();
        for (int i = 1; i <= 4; ++i)
            ASSERT_EQ(db.execute(QStringLiteral("INSERT INTO Programma (ProgressivoGara, Gara, SessoGara, "
                                                "CategoriaGara, AnnoGara, LivelloGara, DurataGara, TipoGara) "
                                                "VALUES (?, ?, 'M', '', '', '', 0, 'E1')"),
                                 {i * 10, QStringLiteral("SL%1").arg(i)}),
                      1);
        for (int a = 0; a < 4; ++a) {
            const QString club = a % 2 ? QStringLiteral("000002") : QStringLiteral("000001");
            ASSERT_EQ(db.execute(QStringLiteral("INSERT INTO Atleti (CodAtl, CodSoc, Cognome, Nome, Anno, Sesso, "
                                                "DataNascita) VALUES (?, ?, ?, 'MARIO', 2000, 'M', '20000105')"),
                                 {QStringLiteral("A%1").arg(a), club, QStringLiteral("ROSSI%1").arg(a)}),
                      1);
            for (int i = 1; i <= 4; ++i)
                ASSERT_EQ(db.execute(QStringLiteral("INSERT INTO Iscrizioni (CodAtl, CodSoc, Gara, SessoGara, "
                                                    "CategoriaGara, AnnoGara, LivelloGara, FlagStaffetta, "
                                                    "TempoIscrizione, TempoConseguito, Punteggio, Concentramento) "
                                                    "VALUES (?, ?, ?, 'M', '', '', '', 'A', ?, ?, 5, ?)"),
                                     {QStringLiteral("A%1").arg(a), club, QStringLiteral("SL%1").arg(i),
                                      QStringLiteral("00.3%1.00").arg(a), QStringLiteral("00.3%1.50").arg(a),
                                      QStringLiteral("G%1").arg(a % 2 + 1)}),
                          1);
        }
        // Starts and touches the timing module sent, and a year of time limits.
        for (const char* stamp : {"10:00.00", "10:05.00"})
            ASSERT_TRUE(
                TimingRecords::recordStart(db, QString::fromLatin1(stamp),
                                           {{QStringLiteral("00.31.00"), 1, 1}, {QStringLiteral("00.32.00"), 2, 1}}));
        ASSERT_EQ(db.execute(QStringLiteral("INSERT INTO Tempilimite (Anno, Gara, TempoLimiteM, TempoLimiteF) VALUES "
                                            "(2000, 'SL50', '00.40.00', '00.45.00')")),
                  1);
        meetName = QFileInfo(meetPath).fileName();
        QFile f(meetPath);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        m_fixture = f.readAll();
        // The buttons pressed on a free meet hand nothing to the desktop.
        Desktop::setOpener([](const QString&) { return true; });
    }

    void TearDown() override
    {
        Desktop::setOpener({});
        ReadCheck::newAction();
        shellwin::closeWindows();
        OpenMeetTest::TearDown();
    }

    static Lists listsOf(QWidget* window)
    {
        Lists out;
        const QList<QWidget*> lists = listWidgets(window);
        for (int i = 0; i < lists.size(); ++i)
            out.insert(listName(window, lists[i], i), itemsOf(lists[i]));
        return out;
    }

    // The lists of the windows `open` shows (a modal one while it is up).
    Lists listsOpenedBy(const std::function<void()>& open, const std::function<void(QWidget*)>& atModal)
    {
        Lists out;
        const QList<QWidget*> before = shellwin::shownWindows();
        dlg.onEveryModal([&](QWidget* modal) {
            dlg.onEveryModal({});
            out.insert(listsOf(modal));
            atModal(modal);
        });
        open();
        dlg.onEveryModal({});
        for (QWidget* w : shellwin::shownWindows())
            if (!before.contains(w)) {
                out.insert(listsOf(w));
                atModal(w);
            }
        return out;
    }

    // Each list of a window opened while held that differs from the free opening shows itself
    // unread, and the operator's first touch of it reads it: then it holds the free opening's
    // items. A box that only follows the row shown (a field offering the row's own value) holds
    // them once the window's unread lists are read, at the first touch of the window.
    void judgeAgainst(const Lists& free, QWidget* window, const QString& where)
    {
        const QList<QWidget*> lists = listWidgets(window);
        QList<QPair<QPointer<QWidget>, QString>> unread, following;
        for (int i = 0; i < lists.size(); ++i) {
            const QString name = listName(window, lists[i], i);
            if (!free.contains(name) || itemsOf(lists[i]) == free.value(name))
                continue;
            ++m_differing;
            const QStringList held = itemsOf(lists[i]), read = free.value(name);
            // A field offering the row's own value lacks that one item; a list filled from a
            // failed read that does not show so lacks more.
            const bool onlyTheRowsValue =
                read.size() == held.size() + 1 &&
                std::all_of(held.cbegin(), held.cend(), [&read](const QString& item) { return read.contains(item); });
            if (ListRead::shownUnread(lists[i]))
                unread.append({lists[i], name});
            else if (onlyTheRowsValue)
                following.append({lists[i], name});
            else
                ADD_FAILURE() << where.toStdString() << ": " << name.toStdString() << " holds "
                              << held.join(QStringLiteral(" / ")).left(300).toStdString() << " for "
                              << read.join(QStringLiteral(" / ")).left(300).toStdString()
                              << " and does not show itself unread";
        }
        for (const auto& [list, name] : unread) {
            if (!list || !ListRead::shownUnread(list))
                continue;
            ReadCheck::newAction();
            touch(list);
            ReadCheck::newAction();
            ASSERT_TRUE(list);
            EXPECT_FALSE(ListRead::shownUnread(list)) << where.toStdString() << ": " << name.toStdString();
            EXPECT_EQ(itemsOf(list), free.value(name)) << where.toStdString() << ": " << name.toStdString();
        }
        if (following.isEmpty())
            return;
        ReadCheck::newAction();
        touch(window);
        ReadCheck::newAction();
        for (const auto& [list, name] : following)
            EXPECT_EQ(itemsOf(list), free.value(name))
                << where.toStdString() << ": " << name.toStdString() << " was filled from a failed read ("
                << free.value(name).join(QStringLiteral(" / ")).left(300).toStdString()
                << " in a free opening) and does not show itself unread";
    }

    // The meet as the fixture made it, every window closed: a press on a free meet may have
    // changed it (a row deleted, a heat seeded), so the file is put back with the meet closed.
    void restoreMeet()
    {
        shellwin::reopenMeet(ts.meetsFolder(), meetName);
        shellwin::closeWindows();
        QFile f(meetPath);
        if (f.open(QIODevice::ReadOnly) && f.readAll() != m_fixture) {
            f.close();
            Startup::apriManifestazione(QStringLiteral("QX-none.mdb")); // no such file: no meet open
            ASSERT_FALSE(meetIsOpen());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(m_fixture), m_fixture.size());
            f.close();
            shellwin::reopenMeet(ts.meetsFolder(), meetName);
            numeroCorsie = 8; // as the fixture set it, not the file's
        }
        shellwin::reopenMeet(ts.meetsFolder(), meetName);
    }

    // The controls of the windows the command opens (a modal one while it is up), by window.
    QList<QPair<QString, QString>> controlsOpenedBy(QAction* a)
    {
        QList<QPair<QString, QString>> out;
        auto collect = [&out](QWidget* w) {
            for (const auto& [key, c] : controlsOf(w))
                if (!out.contains({classOf(w), key}))
                    out.append({classOf(w), key});
        };
        listsOpenedBy([a] { a->trigger(); }, collect);
        return out;
    }

    // The command opens its windows on a free meet; then the control `key` of the window of class
    // `window` is used, while another program holds the meet and lets it go at the first box when
    // `held`: the lists of the windows that use opens (a modal one while it is up), each passed
    // to `atOpened` too.
    Lists listsOpenedByControl(QAction* a, const QString& window, const QString& key, bool held,
                               const std::function<void(QWidget*)>& atOpened, QString& text)
    {
        Lists out;
        bool done = false;
        auto useIn = [&](QWidget* w) {
            if (done || classOf(w) != window)
                return;
            done = true;
            QPointer<QObject> control;
            for (const auto& [k, c] : controlsOf(w))
                if (k == key)
                    control = c;
            if (!control || !usable(control))
                return;
            text = controlText(control);
            std::optional<HeldMeet> other;
            if (held) {
                other.emplace(meetPath);
                EXPECT_TRUE(other->isHeld());
                other->releaseAtBox(dlg);
                other->releaseAtFailedRead();
            }
            ReadCheck::newAction();
            dlg.clear();
            out = listsOpenedBy(
                [&control] {
                    if (control)
                        use(control);
                },
                atOpened);
        };
        const QList<QWidget*> before = shellwin::shownWindows();
        dlg.onEveryModal([&](QWidget* modal) {
            dlg.onEveryModal({});
            useIn(modal);
        });
        a->trigger();
        dlg.onEveryModal({});
        for (QWidget* w : shellwin::shownWindows())
            if (!before.contains(w))
                useIn(w);
        return out;
    }

    // Every control of every window the command opens, used on a free meet: the windows a use
    // opens with lists are opened again the same way while the meet is held, and judged.
    void walkControls(QAction* a, const QString& where)
    {
        restoreMeet();
        const QList<QPair<QString, QString>> controls = controlsOpenedBy(a);
        for (const auto& [window, key] : controls) {
            restoreMeet();
            QString text;
            const Lists free = listsOpenedByControl(
                a, window, key, false, [](QWidget*) {}, text);
            if (free.isEmpty())
                continue;
            const QString at = where + QStringLiteral(" > ") + window + u' ' + key + u' ' + text;
            SCOPED_TRACE(at.toStdString());
            for (auto l = free.cbegin(); l != free.cend(); ++l)
                m_openedByControls.insert(l.key().section(u'/', 0, 0));
            restoreMeet();
            listsOpenedByControl(
                a, window, key, true,
                [&](QWidget* w) {
                    if (ReadCheck::actionFailed())
                        judgeAgainst(free, w, at);
                },
                text);
        }
        restoreMeet();
    }

    // The operator's first touch of a list: a click in it.
    static void touch(QWidget* list)
    {
        auto* view = qobject_cast<QAbstractItemView*>(list);
        QWidget* target = view ? view->viewport() : list;
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), target->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), target->mapToGlobal(QPointF(3, 3)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &release);
    }

    QString meetName;
    QByteArray m_fixture;             // the meet file as the fixture made it
    int m_differing = 0;              // the lists an opening on a held meet filled otherwise than a free one
    QSet<QString> m_openedByControls; // the windows with lists a window's button or command opened
};

} // namespace

// Each window a menu command opens, and each window a button or a menu command of those windows
// opens, opened on a free meet and then on a meet another program holds and lets go at the first
// box: every list whose items differ shows itself unread and, at the first touch, holds the free
// opening's items.
TEST_F(ListsOnAHeldMeet, EveryListFilledFromAFailedReadShowsItselfUnreadAndIsReadAtTheFirstTouch)
{
    int windows = 0;
    for (QAction* a : shellwin::menuCommands()) {
        shellwin::freshMeet(ts.meetsFolder(), meetName);
        if (!a->isEnabled())
            continue;
        const QString where = a->objectName() + u' ' + a->text();
        SCOPED_TRACE(where.toStdString());
        const Lists free = listsOpenedBy([a] { a->trigger(); }, [](QWidget*) {});
        windows += free.isEmpty() ? 0 : 1;
        shellwin::freshMeet(ts.meetsFolder(), meetName);

        {
            HeldMeet held(meetPath);
            ASSERT_TRUE(held.isHeld());
            held.releaseAtBox(dlg);
            held.releaseAtFailedRead();
            ReadCheck::newAction();
            dlg.clear();
            // A window whose opening read nothing the file refused filled no list from a failed read.
            listsOpenedBy([a] { a->trigger(); },
                          [&](QWidget* w) {
                              if (ReadCheck::actionFailed())
                                  judgeAgainst(free, w, where);
                          });
        }
        // The windows the windows' own buttons and menus open, the same way.
        walkControls(a, where);
    }
    shellwin::reopenMeet(ts.meetsFolder(), meetName);
    shellwin::closeWindows();
    // The walk reached the windows with lists, those the windows' buttons and menus open among
    // them, and the lists a held meet leaves unread.
    EXPECT_GE(windows, 15);
    EXPECT_GE(m_openedByControls.size(), 6) << QStringList(m_openedByControls.values()).join(u' ').toStdString();
    EXPECT_GE(m_differing, 10);
}

// The filters of the athlete, entry and transfer windows opened while another program holds the
// file: shown unread, not as a meet without clubs, surnames or gatherings; once the lock has gone,
// the operator's first touch of the window (its grid or a field) reads them whole, and a filter
// that was read keeps the operator's choice at the next touch.
TEST_F(ListsOnAHeldMeet, FiltersReadDuringALockHoldTheirItemsOnceTheWindowIsTouched)
{
    struct Case
    {
        const char* command;
        const char* touched; // a widget of the window, not the filter
        QMap<QString, QStringList> filters;
    };
    const QStringList clubs{QStringLiteral("AQUA TEAM"), QStringLiteral("NUOTO CLUB")};
    const QStringList surnames{QString(), QStringLiteral("ROSSI0"), QStringLiteral("ROSSI1"), QStringLiteral("ROSSI2"),
                               QStringLiteral("ROSSI3")};
    const std::vector<Case> cases = {
        {"MnuAtletiMan", "grdAtleti", {{QStringLiteral("cboFiltroSoc"), QStringList{QStringLiteral("Tutte")} + clubs}}},
        {"mnuIscrizioneAtleti",
         "grdIscrizioni",
         {{QStringLiteral("cboFiltroSocieta"), QStringList{QStringLiteral("tutte le società")} + clubs},
          {QStringLiteral("cboFiltroCognome"), surnames}}},
        {"mnuGestIsc",
         "txtCodManif",
         {{QStringLiteral("cboConcentramento"), {QString(), QStringLiteral("G1"), QStringLiteral("G2")}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        shellwin::freshMeet(ts.meetsFolder(), meetName);
        const QStringList boxes = HeldMeet::letGoAtFirstBox(
            meetPath, dlg, [&c] { frmMain::instance().trigger(QString::fromLatin1(c.command)); });
        EXPECT_EQ(boxes.filter(QStringLiteral(" in uso da un altro programma")).size(), 1);
        QWidget* window = frmMain::instance().mdiArea()->activeSubWindow()->widget();
        for (auto f = c.filters.cbegin(); f != c.filters.cend(); ++f) {
            auto* filter = window->findChild<QComboBox*>(f.key());
            ASSERT_TRUE(filter) << f.key().toStdString();
            EXPECT_NE(itemsOf(filter), f.value()) << "the opening read the filter after all";
            EXPECT_TRUE(ListRead::shownUnread(filter)) << f.key().toStdString();
            EXPECT_EQ(filter->currentIndex(), -1);
        }
        auto* touched = window->findChild<QWidget*>(QString::fromLatin1(c.touched));
        ASSERT_TRUE(touched);
        dlg.clear();
        touch(touched);
        EXPECT_EQ(dlg.messageTexts(), QStringList());
        for (auto f = c.filters.cbegin(); f != c.filters.cend(); ++f) {
            auto* filter = window->findChild<QComboBox*>(f.key());
            EXPECT_EQ(itemsOf(filter), f.value()) << f.key().toStdString();
            EXPECT_FALSE(ListRead::shownUnread(filter)) << f.key().toStdString();
        }
        // A list that was read is not read again at a touch: the choice stays.
        auto* first = window->findChild<QComboBox*>(c.filters.firstKey());
        first->setCurrentIndex(2);
        ReadCheck::newAction();
        touch(touched);
        touch(first);
        EXPECT_EQ(first->currentIndex(), 2);
        QApplication::processEvents();
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }
}

// The transfer window's club list read while the file is held shows one line saying it is
// unread, and that line is no item: the list holds none until it is read.
TEST_F(ListsOnAHeldMeet, AnUnreadListBoxShowsOneLineThatIsNoItem)
{
    shellwin::reopenMeet(ts.meetsFolder(), meetName);
    shellwin::closeWindows();
    {
        HeldMeet held(meetPath);
        ASSERT_TRUE(held.isHeld());
        ReadCheck::newAction();
        frmMain::instance().trigger(QStringLiteral("mnuGestIsc"));
    }
    ReadCheck::newAction();
    QWidget* window = frmMain::instance().mdiArea()->activeSubWindow()->widget();
    auto* list = window->findChild<QAbstractItemView*>(QStringLiteral("listSocieta"));
    ASSERT_TRUE(list);
    EXPECT_TRUE(ListRead::shownUnread(list));
    EXPECT_EQ(ListRead::shownLine(list), QStringLiteral("(elenco non letto)"));
    EXPECT_EQ(list->model()->rowCount(), 0);

    touch(list);
    EXPECT_FALSE(ListRead::shownUnread(list));
    EXPECT_EQ(ListRead::shownLine(list), QString());
    EXPECT_EQ(itemsOf(list),
              (QStringList{QStringLiteral("000002 - AQUA TEAM"), QStringLiteral("000001 - NUOTO CLUB")}));
}
