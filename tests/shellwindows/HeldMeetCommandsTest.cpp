// Every command of the main window's menus, and every button of the windows they open, run while
// another program holds the meet file: each either tells the failure once or reads nothing of the
// meet, and none reports success, hands over a document or a file, or changes the meet. The
// commands and buttons are found in the menus and windows themselves, so a new one is covered
// without being named here.

#include "ShellWindowsSupport.h"

#include "entries/frmIscrizioneAtleti.h"
#include "platform/BandedReport.h"
#include "platform/Database.h"
#include "platform/Desktop.h"
#include "platform/Document.h"
#include "platform/DocumentWindow.h"
#include "platform/ListRead.h"
#include "platform/ReadCheck.h"
#include "platform/StatusPanels.h"
#include "platform/TextPrinter.h"
#include "programme/frmProgrammaGare.h"
#include "registry/RecordFrame.h"
#include "registry/frmAtletiMan.h"
#include "results/frmRisultatiPerCodice.h"
#include "shell/Globals.h"
#include "shell/Startup.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"
#include "support/HeldMeet.h"
#include "support/MainWindow.h"
#include "support/OpenMeetTest.h"
#include "timing/frmGrafica.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <chrono>
#include <sqlite3.h>
#include <thread>

namespace {

// One of the list rules turned off for a test, and on again after it.
class RuleOff
{
public:
    explicit RuleOff(void (*setEnabled)(bool)) : m_setEnabled(setEnabled) { m_setEnabled(false); }
    ~RuleOff() { m_setEnabled(true); }
    RuleOff(const RuleOff&) = delete;
    RuleOff& operator=(const RuleOff&) = delete;

private:
    void (*m_setEnabled)(bool);
};

// What leaves the program while one action runs: documents shown, files handed to the desktop,
// reports previewed, lines printed.
class HandOvers
{
public:
    HandOvers()
    {
        DocumentWindow::setShowHook(
            [this](DocumentWindow& w) { seen.append(QStringLiteral("document ") + w.windowTitle()); });
        Desktop::setOpener([this](const QString& path) {
            seen.append(QStringLiteral("desktop ") + path);
            return true;
        });
        BandedReport::setHook(
            [this](const BandedReport& r, const ReportLayout&) { seen.append(QStringLiteral("report ") + r.caption); });
        TextPrinter::setHook([this](const QStringList&, QString*) {
            seen.append(QStringLiteral("printout"));
            return true;
        });
    }
    ~HandOvers()
    {
        DocumentWindow::setShowHook({});
        // Between the actions judged, too, nothing reaches the real desktop.
        Desktop::setOpener([](const QString&) { return true; });
        BandedReport::setHook({});
        TextPrinter::setHook({});
    }
    HandOvers(const HandOvers&) = delete;
    HandOvers& operator=(const HandOvers&) = delete;

    QStringList seen;
};

// The ways the operator presses a button: a click, Space or Enter with the focus on it, its
// access key (Alt and its letter).
enum class Way { Click, Space, Enter, AccessKey };

const char* wayName(Way way)
{
    switch (way) {
    case Way::Click:
        return "click";
    case Way::Space:
        return "Space";
    case Way::Enter:
        return "Enter";
    case Way::AccessKey:
        return "access key";
    }
    return "";
}

// The letter of a button's access key ("&Cancella": C), 0 when it has none.
int accessKeyOf(const QAbstractButton* b)
{
    const QString t = b->text();
    for (int i = t.indexOf(u'&'); i >= 0 && i + 1 < t.size(); i = t.indexOf(u'&', i + 2))
        if (t.at(i + 1) != u'&')
            return Qt::Key_A + (t.at(i + 1).toUpper().unicode() - u'A');
    return 0;
}

// Whether the way presses the button: Enter a push button that takes it, an access key a button
// that has one.
bool pressesBy(Way way, const QAbstractButton* b)
{
    switch (way) {
    case Way::Enter: {
        const auto* push = qobject_cast<const QPushButton*>(b);
        return push && (push->autoDefault() || push->isDefault());
    }
    case Way::AccessKey:
        return accessKeyOf(b) != 0 && accessKeyOf(b) >= Qt::Key_A && accessKeyOf(b) <= Qt::Key_Z;
    default:
        return true;
    }
}

// A press of the button of `window` the way the operator makes it, the program's loop having run
// what the press before left; an access key clicks its button a moment after its press.
void pressBy(Way way, QAbstractButton* b, QWidget* window)
{
    const QPointer<QAbstractButton> guard(b);
    QCoreApplication::sendPostedEvents();
    if (!guard || !guard->isVisible() || !guard->isEnabled())
        return;
    if (way == Way::Click) {
        guard->click();
        return;
    }
    shellwin::activate(window);
    if (way == Way::AccessKey) {
        QWidget* target = QApplication::focusWidget();
        if (!target || !(target == window || window->isAncestorOf(target)))
            target = window;
        QTest::keyClick(target, Qt::Key(accessKeyOf(b)), Qt::AltModifier);
        QTest::qWait(200);
        return;
    }
    guard->setFocus(Qt::TabFocusReason);
    QTest::keyClick(guard, way == Way::Space ? Qt::Key_Space : Qt::Key_Return);
    QCoreApplication::sendPostedEvents();
}

// The words a finished job reports itself with.
const QRegularExpression kSuccess(QStringLiteral("effettuat|completat|Creato il file|Inserit|aggiornat"),
                                  QRegularExpression::CaseInsensitiveOption);
const QString kInUse = QStringLiteral(" in uso da un altro programma");

class HeldMeetCommands : public OpenMeetTest
{
protected:
    void SetUp() override
    {
        OpenMeetTest::SetUp();
        dirModelli = ts.folder();
        numeroCorsie = 8;
        addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
        Connection& db = deOrvex::Manifestazione();
        // 33 events numbered 5 to 330, each with two entries of a club athlete with a result.
        for (int i = 1; i <= 33; ++i) {
            const QString gara = QStringLiteral("SL%1").arg(i);
            ASSERT_EQ(db.execute(QStringLiteral("INSERT INTO Programma (ProgressivoGara, Gara, SessoGara, "
                                                "CategoriaGara, AnnoGara, LivelloGara, DurataGara, TipoGara) "
                                                "VALUES (?, ?, 'M', '', '', '', 0, 'E1')"),
                                 {i == 1 ? 5 : i * 10, gara}),
                      1);
            for (int a = 0; a < 2; ++a)
                ASSERT_EQ(db.execute(QStringLiteral("INSERT INTO Iscrizioni (CodAtl, CodSoc, Gara, SessoGara, "
                                                    "CategoriaGara, AnnoGara, LivelloGara, FlagStaffetta, "
                                                    "TempoIscrizione, TempoConseguito, Punteggio) "
                                                    "VALUES (?, '000001', ?, 'M', '', '', '', 'A', ?, ?, 5)"),
                                     {QStringLiteral("A%1").arg(a), gara, QStringLiteral("00.3%1.00").arg(a),
                                      QStringLiteral("00.3%1.50").arg(a)}),
                          1);
        }
        for (int a = 0; a < 2; ++a)
            ASSERT_EQ(db.execute(QStringLiteral("INSERT INTO Atleti (CodAtl, CodSoc, Cognome, Nome, Anno, Sesso, "
                                                "DataNascita) VALUES (?, '000001', ?, 'MARIO', 2000, 'M', "
                                                "'20000105')"),
                                 {QStringLiteral("A%1").arg(a), QStringLiteral("ROSSI%1").arg(a)}),
                      1);
        meetName = QFileInfo(meetPath).fileName();
        Desktop::setOpener([](const QString&) { return true; });
    }

    void TearDown() override
    {
        Desktop::setOpener({});
        ReadCheck::newAction();
        shellwin::closeWindows();
        OpenMeetTest::TearDown();
    }

    QByteArray meetChecksum() const
    {
        QFile f(meetPath);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }

    // The files of the meets folder other than the meet's own, with their sizes and times.
    QStringList meetsFolderFiles() const
    {
        QStringList out;
        for (const QFileInfo& f : QDir(ts.meetsFolder()).entryInfoList(QDir::Files)) {
            if (f.fileName().startsWith(meetName))
                continue;
            out.append(f.fileName() + u' ' + QString::number(f.size()) + u' ' +
                       f.lastModified().toString(Qt::ISODateWithMs));
        }
        return out;
    }

    static QStringList panelTexts()
    {
        QStringList out;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* s = qobject_cast<StatusPanels*>(w))
                for (int i = 1; i <= s->panelCount(); ++i)
                    out.append(s->panel(i));
        return out;
    }

    // The windows the program shows: its child windows and its other top-level windows
    // (documents and previews are hand-overs, watched on their own).
    static QList<QWidget*> shownWindows()
    {
        QList<QWidget*> out;
        for (QMdiSubWindow* s : frmMain::instance().mdiArea()->subWindowList())
            if (s->isVisible() && s->widget())
                out.append(s->widget());
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != &frmMain::instance() && !qobject_cast<DocumentWindow*>(w) &&
                !w->inherits("QPrintPreviewDialog"))
                out.append(w);
        return out;
    }

    // One action run while the file is held, then judged.
    struct Outcome
    {
        QStringList boxes;
        QStringList handedOver;
        QStringList newPanels;
        bool readFailed = false;
        bool meetChanged = false;
        bool filesChanged = false;
    };
    // `letGo`: the other program lets go at the action's first failed read or at the first box
    // saying the file is in use, whichever comes first, so what the action does after it runs on
    // a free file.
    Outcome whileHeld(const std::function<void()>& action, bool letGo = false)
    {
        Outcome o;
        const QByteArray before = meetChecksum();
        const QStringList files = meetsFolderFiles();
        const QStringList panels = panelTexts();
        {
            HeldMeet held(meetPath);
            EXPECT_TRUE(held.isHeld());
            if (letGo) {
                held.releaseAtBox(dlg, atBox);
                if (releaseAtFailedRead)
                    held.releaseAtFailedRead();
            }
            // The reporting twin waits as briefly as the meet connection.
            deOrvex::ManifestazioneStampa().setBusyTimeout(50);
            ReadCheck::newAction();
            dlg.clear();
            HandOvers out;
            action();
            // The program's loop runs what the action left for it (a failure held back while a
            // transaction was open is told then).
            QCoreApplication::sendPostedEvents();
            o.readFailed = ReadCheck::actionFailed();
            o.handedOver = out.seen;
            o.boxes = dlg.messageTexts();
        }
        for (const QString& p : panelTexts())
            if (!panels.contains(p) && p.contains(kSuccess))
                o.newPanels.append(p);
        o.meetChanged = meetChecksum() != before;
        o.filesChanged = meetsFolderFiles() != files;
        return o;
    }

    // Tells the failure once or reads nothing of the meet, and changes nothing. An action whose
    // read failed reports no success and hands nothing over; one that read nothing of the meet
    // (the timing console's own lines, say) may still print what it holds.
    static void judge(const Outcome& o)
    {
        const qsizetype told = o.boxes.filter(kInUse).size();
        EXPECT_EQ(told, o.readFailed ? 1 : 0) << o.boxes.join(QStringLiteral(" / ")).toStdString();
        if (o.readFailed) {
            EXPECT_EQ(o.boxes.filter(kSuccess), QStringList());
            EXPECT_EQ(o.newPanels, QStringList());
            EXPECT_EQ(o.handedOver, QStringList());
            EXPECT_FALSE(o.filesChanged);
        }
        EXPECT_FALSE(o.meetChanged);
    }

    // A window's buttons that run something of its own: every push button it shows. Buttons
    // that close the window are left out by their effect, not their name: the window they
    // would close is opened again before the next button.
    static QList<QPointer<QAbstractButton>> jobButtons(QWidget* window)
    {
        QList<QPointer<QAbstractButton>> out;
        for (QPushButton* b : window->findChildren<QPushButton*>())
            if (b->isVisibleTo(window))
                out.append(b);
        return out;
    }

    // The walk of the windows with the other program letting go at the first box of each action.
    struct Walk
    {
        QStringList changed; // the actions whose read failed and that changed the meet or its folder
        int reading = 0;     // the actions whose read failed
        QStringList modals;  // the modal windows walked, by class
        int records = 0;     // the record windows' saves of a code already held
    };

    // One action while the file is held by a program that lets go at its first box. An action
    // whose read failed decided from data it did not read: it changes nothing, even once the
    // file is free again; it tells the failure, reports no success and hands nothing over.
    void pressLettingGo(const std::function<void()>& action, const QString& where, Walk& walk)
    {
        SCOPED_TRACE(where.toStdString());
        const Outcome o = whileHeld(action, true);
        if (!o.readFailed)
            return;
        ++walk.reading;
        if (o.meetChanged || o.filesChanged)
            walk.changed.append(where);
        if (!m_strict)
            return;
        EXPECT_GE(o.boxes.filter(kInUse).size(), 1);
        EXPECT_EQ(o.boxes.filter(kSuccess), QStringList());
        EXPECT_EQ(o.newPanels, QStringList());
        EXPECT_EQ(o.handedOver, QStringList());
    }

    // Each button of a shown window pressed that way; `reopen` shows the window again when a
    // button closed it (false when it cannot). At the first level, each button is pressed once
    // more on a free file, and the windows it opens (modal ones while they are up) are walked too.
    void walkButtons(QWidget* window, const QString& where, const std::function<bool()>& reopen, Walk& walk, int depth)
    {
        const QPointer<QWidget> w(window);
        if (auto* record = qobject_cast<RecordFrame*>(window); record && depth == 0)
            saveACodeHeld(*record, where, walk);
        for (const QPointer<QAbstractButton>& b : jobButtons(window)) {
            shellwin::reopenMeet(ts.meetsFolder(), meetName);
            if (!w || !b)
                break;
            if (!w->isVisible() && !reopen())
                break;
            if (!b->isVisible() || !b->isEnabled())
                continue;
            const QString at = where + QStringLiteral(" > ") + b->objectName() + u' ' + b->text();
            pressLettingGo([&b] { shellwin::press(b); }, at, walk);
            if (depth > 0)
                continue;
            shellwin::reopenMeet(ts.meetsFolder(), meetName);
            if ((!w || !w->isVisible()) && !reopen())
                break;
            if (b && b->isVisible() && b->isEnabled())
                walkOpenedBy(
                    [&b, &w] {
                        // After the refused press the window's list may be unread: the next
                        // press only reads it, and the one after does the job.
                        if (b && shellwin::unreadListIn(w))
                            shellwin::press(b);
                        if (b)
                            shellwin::press(b);
                    },
                    at, walk, depth + 1);
            // A row begun or a print opened by that free press is dropped, so the next buttons
            // find the window browsing.
            if (w)
                for (QPushButton* cancel : w->findChildren<QPushButton*>())
                    if ((cancel->objectName().startsWith(QLatin1String("cmdAnnulla")) ||
                         cancel->objectName() == QLatin1String("cmdFineStampa")) &&
                        cancel->isVisible() && cancel->isEnabled())
                        cancel->click();
        }
    }

    // The windows `open` shows, walked one level deeper; a modal one while it is up.
    void walkOpenedBy(const std::function<void()>& open, const QString& where, Walk& walk, int depth)
    {
        const QList<QWidget*> before = shownWindows();
        dlg.onEveryModal([&](QWidget* modal) {
            dlg.onEveryModal({}); // the windows it opens in turn are not walked
            walk.modals.append(QString::fromUtf8(modal->metaObject()->className()));
            const QPointer<QWidget> m(modal);
            walkButtons(
                modal, where + QStringLiteral(" > ") + QString::fromUtf8(modal->metaObject()->className()),
                [m] {
                    if (m)
                        m->show();
                    return bool(m);
                },
                walk, depth);
        });
        open();
        dlg.onEveryModal({});
        QList<QPointer<QWidget>> opened;
        for (QWidget* w : shownWindows())
            if (!before.contains(w))
                opened.append(w);
        for (const QPointer<QWidget>& w : opened)
            if (w && w->isVisible())
                walkButtons(
                    w, where + QStringLiteral(" > ") + w->objectName(),
                    [&open, w] {
                        open();
                        return w && w->isVisible();
                    },
                    walk, depth);
    }

    // A record window's "Nuovo" with the values of its first row, the code among them, then
    // "Salva" while the file is held: the code already held is never stored twice.
    void saveACodeHeld(RecordFrame& w, const QString& where, Walk& walk)
    {
        shellwin::reopenMeet(ts.meetsFolder(), meetName);
        if (!w.isVisible() || w.lista().recordCount() == 0 || !w.cmdNuovo->isVisible())
            return;
        w.lista().moveFirst();
        w.impostaCampi();
        QList<QPair<QPointer<QWidget>, QString>> values;
        for (QWidget* f : w.findChildren<QWidget*>()) {
            if (w.frameTrova && w.frameTrova->isAncestorOf(f))
                continue; // the find boxes would move the list

            if (auto* l = qobject_cast<QLineEdit*>(f); l && !qobject_cast<QComboBox*>(l->parentWidget()))
                values.append({l, l->text()});
            else if (auto* c = qobject_cast<QComboBox*>(f))
                values.append({c, c->currentText()});
        }
        w.cmdNuovo->click();
        if (w.statoEdit() != QLatin1String("NUOVO"))
            return;
        for (const auto& [f, text] : values) {
            if (auto* l = qobject_cast<QLineEdit*>(f.data()); l && l->isEnabled())
                l->setText(text);
            else if (auto* c = qobject_cast<QComboBox*>(f.data()); c && c->isEnabled()) {
                if (c->isEditable())
                    c->setEditText(text);
                else
                    c->setCurrentIndex(c->findText(text));
            }
        }
        ++walk.records;
        pressLettingGo([&w] { w.cmdSalva->click(); }, where + QStringLiteral(" > Nuovo, a code held, Salva"), walk);
        shellwin::reopenMeet(ts.meetsFolder(), meetName);
        if (w.cmdAnnulla->isVisible())
            w.cmdAnnulla->click();
    }

    // Every command of the menus, every button of the windows they open and of the windows those
    // open, each record window's save of a code held: all with the other program letting go at
    // the first box.
    Walk walkLettingGo()
    {
        Walk walk;
        for (QAction* a : shellwin::menuCommands()) {
            shellwin::reopenMeet(ts.meetsFolder(), meetName);
            if (!a->isEnabled())
                continue;
            const QString where = a->objectName() + u' ' + a->text();
            pressLettingGo([a] { a->trigger(); }, where, walk);
            shellwin::freshMeet(ts.meetsFolder(), meetName);
            walkOpenedBy([a] { a->trigger(); }, where, walk, 0);
            shellwin::reopenMeet(ts.meetsFolder(), meetName);
            shellwin::closeWindows();
        }
        // The quick athlete window opens from a new entry whose athlete code is not in the meet.
        shellwin::reopenMeet(ts.meetsFolder(), meetName);
        frmMain::instance().trigger(QStringLiteral("mnuIscrizioneAtleti"));
        frmIscrizioneAtleti& entries = frmIscrizioneAtleti::instance();
        walkOpenedBy(
            [&entries] {
                entries.cmdNuovo_Click();
                entries.txtCodAtl->setText(QStringLiteral("9999999"));
                entries.txtCodAtl_Validate();
            },
            QStringLiteral("mnuIscrizioneAtleti > new entry of an unknown athlete"), walk, 1);
        shellwin::reopenMeet(ts.meetsFolder(), meetName);
        shellwin::closeWindows();
        return walk;
    }

    // A row of a list as the operator reads it.
    static QString rowText(const QAbstractItemView* view, int row)
    {
        QStringList cells;
        const QAbstractItemModel* m = view->model();
        for (int c = 0; c < m->columnCount(); ++c)
            cells.append(m->index(row, c).data().toString());
        return cells.join(u'|');
    }

    // The list views of a window that hold rows to choose from.
    static QList<QPointer<QAbstractItemView>> choosableLists(QWidget* window)
    {
        QList<QPointer<QAbstractItemView>> out;
        for (QAbstractItemView* v : window->findChildren<QAbstractItemView*>())
            if (v->isVisibleTo(window) && v->isEnabled() && v->model() && v->model()->rowCount() > 1 &&
                !qobject_cast<QComboBox*>(v->parentWidget()) && !v->inherits("QHeaderView"))
                out.append(v);
        return out;
    }

    // Every button of every window the menu commands open, pressed while another program holds
    // the meet and lets go at the first box, on a list whose second row the operator chose; when
    // that press left a list of the window unread, the window's next press only reads it: no box,
    // no window, nothing handed over, nothing of the meet changed, and the lists back on the rows
    // chosen before the lock. What each press that went further did, one line each.
    QStringList walkPressesAfterALock(int& judged, Way way = Way::Click)
    {
        QStringList wrong;
        for (QAction* a : shellwin::menuCommands()) {
            shellwin::reopenMeet(ts.meetsFolder(), meetName);
            if (!a->isEnabled())
                continue;
            const QList<QWidget*> before = shownWindows();
            a->trigger();
            QList<QPointer<QWidget>> opened;
            for (QWidget* w : shownWindows())
                if (!before.contains(w))
                    opened.append(w);
            for (const QPointer<QWidget>& w : opened) {
                for (const QPointer<QAbstractButton>& b : jobButtons(w)) {
                    shellwin::reopenMeet(ts.meetsFolder(), meetName);
                    if (!w || !b)
                        break;
                    if (!w->isVisible())
                        a->trigger();
                    if (!w->isVisible() || !b->isVisible() || !b->isEnabled() || !ListRead::stoppedAfterRead(b) ||
                        !pressesBy(way, b))
                        continue;
                    const QString where = a->objectName() + QStringLiteral(" > ") + w->objectName() +
                                          QStringLiteral(" > ") + b->objectName() + u' ' + b->text() +
                                          QStringLiteral(" by ") + QString::fromLatin1(wayName(way));
                    SCOPED_TRACE(where.toStdString());
                    ReadCheck::newAction();
                    QMap<QPointer<QAbstractItemView>, QString> chosen;
                    for (const QPointer<QAbstractItemView>& v : choosableLists(w)) {
                        v->setCurrentIndex(v->model()->index(1, 0));
                        if (v->currentIndex().row() == 1)
                            chosen.insert(v, rowText(v, 1));
                    }
                    whileHeld([&b] { shellwin::press(b); }, true);
                    if (!w || !b || !w->isVisible() || !b->isVisible() || !b->isEnabled() || !shellwin::unreadListIn(w))
                        continue;
                    ++judged;
                    const QByteArray meet = meetChecksum();
                    const QList<QWidget*> windows = shownWindows();
                    QStringList modals;
                    dlg.onEveryModal([&modals](QWidget* m) { modals.append(m->objectName()); });
                    ReadCheck::newAction();
                    dlg.clear();
                    {
                        HandOvers out;
                        pressBy(way, b, w);
                        QCoreApplication::sendPostedEvents();
                        if (!out.seen.isEmpty())
                            wrong.append(where + QStringLiteral(": handed over ") + out.seen.join(u','));
                    }
                    dlg.onEveryModal({});
                    if (w && !shellwin::saysOnlyRead(w))
                        wrong.append(where + QStringLiteral(": does not say the press only read"));
                    if (!dlg.messageTexts().isEmpty())
                        wrong.append(where + QStringLiteral(": box ") + dlg.messageTexts().join(u'/'));
                    if (meetChecksum() != meet)
                        wrong.append(where + QStringLiteral(": changed the meet"));
                    if (!modals.isEmpty() || shownWindows() != windows)
                        wrong.append(where + QStringLiteral(": opened or closed a window ") + modals.join(u','));
                    if (w && shellwin::unreadListIn(w))
                        wrong.append(where + QStringLiteral(": left a list unread"));
                    for (auto c = chosen.cbegin(); c != chosen.cend(); ++c) {
                        const QAbstractItemView* v = c.key();
                        if (v && v->isVisible() && v->currentIndex().isValid() &&
                            rowText(v, v->currentIndex().row()) != c.value())
                            wrong.append(where + QStringLiteral(": ") + v->objectName() + QStringLiteral(" on ") +
                                         rowText(v, v->currentIndex().row()) + QStringLiteral(" for ") + c.value());
                    }
                    if (w)
                        for (QPushButton* cancel : w->findChildren<QPushButton*>())
                            if ((cancel->objectName().startsWith(QLatin1String("cmdAnnulla")) ||
                                 cancel->objectName() == QLatin1String("cmdFineStampa")) &&
                                cancel->isVisible() && cancel->isEnabled())
                                cancel->click();
                }
            }
            shellwin::reopenMeet(ts.meetsFolder(), meetName);
            shellwin::closeWindows();
        }
        return wrong;
    }

    // Drops a row begun or a print opened, so the next press finds the window browsing.
    static void backToBrowsing(QWidget* w)
    {
        if (w)
            for (QPushButton* cancel : w->findChildren<QPushButton*>())
                if ((cancel->objectName().startsWith(QLatin1String("cmdAnnulla")) ||
                     cancel->objectName() == QLatin1String("cmdFineStampa")) &&
                    cancel->isVisible() && cancel->isEnabled())
                    cancel->click();
    }

    // The windows a menu command opens, opened again each time `visit` asks for them.
    template <typename Visit> void forEveryWindowOfTheMenus(const Visit& visit)
    {
        for (QAction* a : shellwin::menuCommands()) {
            shellwin::freshMeet(ts.meetsFolder(), meetName);
            if (!a->isEnabled())
                continue;
            const QList<QWidget*> before = shownWindows();
            a->trigger();
            QList<QPointer<QWidget>> opened;
            for (QWidget* w : shownWindows())
                if (!before.contains(w))
                    opened.append(w);
            for (const QPointer<QWidget>& w : opened)
                if (w)
                    visit(a, w);
            shellwin::reopenMeet(ts.meetsFolder(), meetName);
            shellwin::closeWindows();
        }
    }

    // Every button of every window with a list: the operator chooses the second row of its lists,
    // the button's job (its questions answered so it goes ahead) is refused by the file another
    // program holds, which lets go at the box; the meet is unchanged, and the lists are on the rows
    // chosen, so a retry acts on them (or shown unread, its first press then only reads them: never
    // blank rows). What went otherwise, one line each.
    QStringList walkRefusedJobs(int& judged)
    {
        QStringList wrong;
        forEveryWindowOfTheMenus([&](QAction* a, const QPointer<QWidget>& w) {
            for (const QPointer<QAbstractButton>& b : jobButtons(w)) {
                shellwin::reopenMeet(ts.meetsFolder(), meetName);
                if (!w || !b)
                    break;
                if (!w->isVisible())
                    a->trigger();
                if (!w->isVisible() || !b->isVisible() || !b->isEnabled() || !ListRead::stoppedAfterRead(b))
                    continue;
                const QString where = a->objectName() + QStringLiteral(" > ") + w->objectName() +
                                      QStringLiteral(" > ") + b->objectName() + u' ' + b->text();
                SCOPED_TRACE(where.toStdString());
                backToBrowsing(w);
                QMap<QPointer<QAbstractItemView>, QString> chosen;
                for (const QPointer<QAbstractItemView>& v : choosableLists(w)) {
                    v->setCurrentIndex(v->model()->index(1, 0));
                    if (v->currentIndex().row() == 1)
                        chosen.insert(v, rowText(v, 1));
                }
                if (chosen.isEmpty())
                    continue;
                // Behind the refusal's box a list is shown unread or keeps its rows: never blank
                // rows that pass for an empty meet.
                atBox = [&] {
                    for (auto c = chosen.cbegin(); c != chosen.cend(); ++c)
                        if (const QAbstractItemView* v = c.key(); v && v->isVisible() && v->model() &&
                                                                  v->model()->rowCount() == 0 &&
                                                                  !ListRead::shownUnread(v))
                            wrong.append(where + QStringLiteral(": ") + v->objectName() +
                                         QStringLiteral(" blank behind the box"));
                };
                dlg.goAhead(true);
                // The other program lets go at the refusal's box, as the operator meets it.
                releaseAtFailedRead = false;
                bool refused = false;
                const Outcome o = whileHeld(
                    [&b, &refused] {
                        shellwin::press(b);
                        refused = ReadCheck::actionFailed();
                    },
                    true);
                dlg.goAhead(false);
                atBox = {};
                releaseAtFailedRead = true;
                // A press whose job was done (a move) and whose showing of the row failed after it
                // is no job refused.
                if (!refused)
                    continue;
                ++judged;
                if (o.meetChanged || o.filesChanged)
                    wrong.append(where + QStringLiteral(": changed the meet"));
                for (auto c = chosen.cbegin(); c != chosen.cend(); ++c) {
                    const QAbstractItemView* v = c.key();
                    if (!v || !v->isVisible() || !v->model() || ListRead::shownUnread(v))
                        continue;
                    if (v->model()->rowCount() == 0)
                        wrong.append(where + QStringLiteral(": ") + v->objectName() +
                                     QStringLiteral(" blank, not shown unread"));
                    else if (!v->currentIndex().isValid() || rowText(v, v->currentIndex().row()) != c.value())
                        wrong.append(where + QStringLiteral(": ") + v->objectName() + QStringLiteral(" on ") +
                                     (v->currentIndex().isValid() ? rowText(v, v->currentIndex().row())
                                                                  : QStringLiteral("no row")) +
                                     QStringLiteral(" for ") + c.value());
                }
                backToBrowsing(w);
            }
        });
        return wrong;
    }

    // Opens the windows of the command on a meet another program holds and lets go at the first
    // box: their lists are shown unread.
    QList<QPointer<QWidget>> openHeld(QAction* a)
    {
        shellwin::freshMeet(ts.meetsFolder(), meetName);
        const QList<QWidget*> before = shownWindows();
        {
            HeldMeet held(meetPath);
            EXPECT_TRUE(held.isHeld());
            held.releaseAtBox(dlg);
            ReadCheck::newAction();
            dlg.clear();
            a->trigger();
        }
        ReadCheck::newAction();
        QList<QPointer<QWidget>> out;
        for (QWidget* w : shownWindows())
            if (!before.contains(w))
                out.append(w);
        return out;
    }

    static int accessKey(const QAbstractButton* b) { return accessKeyOf(b); }

    // On every window a menu command opens while another program holds the meet (its lists
    // shown unread, the lock gone at the first box), each button with an access key pressed by
    // Alt and its letter, and each unread grid double clicked as the operator does it (press,
    // release, double click, release): the first press only reads the lists. No box, no window,
    // no row begun, nothing handed over, the lists read, the window's message panel saying so.
    // What went otherwise, one line each.
    QStringList walkFirstPressesOnUnreadLists(int& keys, int& grids)
    {
        QStringList wrong;
        for (QAction* a : shellwin::menuCommands()) {
            shellwin::freshMeet(ts.meetsFolder(), meetName);
            if (!a->isEnabled())
                continue;
            // What to press, found on the windows the command opens.
            struct Press
            {
                QString window, control;
                Way way;
            };
            QList<Press> presses;
            for (const QPointer<QWidget>& w : openHeld(a)) {
                if (!w || !shellwin::unreadListIn(w))
                    continue;
                for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
                    if (!ListRead::stoppedAfterRead(b))
                        continue;
                    // Hidden ones too: the read an access key's press makes may show its button.
                    if (accessKey(b))
                        presses.append({w->objectName(), b->objectName(), Way::AccessKey});
                    // The focus on a button shown, Space and (where it takes it) Enter.
                    if (!keyWays || !qobject_cast<QPushButton*>(b) || !b->isVisibleTo(w) || !b->isEnabled())
                        continue;
                    presses.append({w->objectName(), b->objectName(), Way::Space});
                    if (pressesBy(Way::Enter, b))
                        presses.append({w->objectName(), b->objectName(), Way::Enter});
                }
                for (QAbstractItemView* v : w->findChildren<QAbstractItemView*>())
                    if (v->isVisibleTo(w) && ListRead::shownUnread(v))
                        presses.append({w->objectName(), v->objectName(), Way::Click});
            }
            shellwin::reopenMeet(ts.meetsFolder(), meetName);
            shellwin::closeWindows();
            for (const auto& [window, control, way] : presses) {
                QPointer<QWidget> w;
                for (const QPointer<QWidget>& o : openHeld(a))
                    if (o && o->objectName() == window)
                        w = o;
                QPointer<QWidget> c = w ? w->findChild<QWidget*>(control) : nullptr;
                const QString where =
                    a->objectName() + QStringLiteral(" > ") + window + QStringLiteral(" > ") + control +
                    (qobject_cast<QAbstractButton*>(c.data()) ? u' ' + qobject_cast<QAbstractButton*>(c.data())->text()
                                                              : QString()) +
                    QStringLiteral(" by ") + QString::fromLatin1(wayName(way));
                SCOPED_TRACE(where.toStdString());
                auto* grid = qobject_cast<QAbstractItemView*>(c.data());
                const bool focusedKey = way == Way::Space || way == Way::Enter;
                if (!w || !c || !w->isVisible() || (grid && !grid->isVisible()) || !shellwin::unreadListIn(w) ||
                    (focusedKey && (!c->isVisible() || !c->isEnabled()))) {
                    shellwin::reopenMeet(ts.meetsFolder(), meetName);
                    shellwin::closeWindows();
                    continue;
                }
                shellwin::activate(w);
                const QList<QWidget*> windows = shownWindows();
                auto editing = [&w] {
                    QStringList out;
                    if (w)
                        for (QPushButton* b : w->findChildren<QPushButton*>())
                            if ((b->objectName().startsWith(QLatin1String("cmdSalva")) ||
                                 b->objectName().startsWith(QLatin1String("cmdAnnulla"))) &&
                                b->isVisible() && b->isEnabled())
                                out.append(b->objectName());
                    return out;
                };
                const QStringList editingBefore = editing();
                HandOvers out;
                QStringList modals;
                dlg.onEveryModal([&modals](QWidget* m) { modals.append(m->objectName()); });
                ReadCheck::newAction();
                dlg.clear();
                QCoreApplication::sendPostedEvents();
                if (auto* b = qobject_cast<QAbstractButton*>(c.data()); b && way != Way::AccessKey) {
                    ++keys;
                    pressBy(way, b, w);
                } else if (b) {
                    ++keys;
                    QWidget* target = QApplication::focusWidget();
                    if (!target || !(target == w || w->isAncestorOf(target)))
                        target = w;
                    QTest::keyClick(target, Qt::Key(accessKey(b)), Qt::AltModifier);
                } else if (auto* v = qobject_cast<QAbstractItemView*>(c.data())) {
                    ++grids;
                    // Where the first row's later columns come (a programme's event opens its
                    // results), as the platform sends a double click: press, release, press,
                    // double click, release, within the double click's time.
                    const QPointF at(v->viewport()->width() * 2 / 3, 8);
                    quint64 time = 1'000'000;
                    for (const auto& [type, buttons] : {std::pair{QEvent::MouseButtonPress, Qt::LeftButton},
                                                        {QEvent::MouseButtonRelease, Qt::NoButton},
                                                        {QEvent::MouseButtonPress, Qt::LeftButton},
                                                        {QEvent::MouseButtonDblClick, Qt::LeftButton},
                                                        {QEvent::MouseButtonRelease, Qt::NoButton}}) {
                        if (!v)
                            break;
                        QMouseEvent event(type, at, v->viewport()->mapToGlobal(at), Qt::LeftButton, buttons,
                                          Qt::NoModifier);
                        event.setTimestamp(time += 50);
                        QCoreApplication::sendEvent(v->viewport(), &event);
                    }
                }
                // An access key clicks its button a moment after its press.
                QTest::qWait(200);
                dlg.onEveryModal({});
                if (!dlg.messageTexts().isEmpty())
                    wrong.append(where + QStringLiteral(": box ") + dlg.messageTexts().join(u'/'));
                // (Reading the lists may store what the held meet could not: the meet is not judged.)
                if (!out.seen.isEmpty())
                    wrong.append(where + QStringLiteral(": handed over ") + out.seen.join(u','));
                if (editing() != editingBefore)
                    wrong.append(where + QStringLiteral(": began a row"));
                if (!modals.isEmpty() || shownWindows() != windows)
                    wrong.append(where + QStringLiteral(": opened or closed a window ") + modals.join(u','));
                if (w && shellwin::unreadListIn(w))
                    wrong.append(where + QStringLiteral(": left a list unread"));
                if (w && !shellwin::saysOnlyRead(w))
                    wrong.append(where + QStringLiteral(": the window does not say the press only read"));
                shellwin::reopenMeet(ts.meetsFolder(), meetName);
                shellwin::closeWindows();
            }
        }
        return wrong;
    }

    bool keyWays = false;            // the walk of first presses presses by Space and Enter too
    bool m_strict = true;            // judge each action fully, not only whether it changed the meet
    std::function<void()> atBox;     // runs at the box saying the file is in use, with the box up
    bool releaseAtFailedRead = true; // false: the other program lets go at the box only

    // The entries of every event that have a heat.
    // The events the seeding reached: every entry holds a result and keeps its (no) running number,
    // but each is given its event's federation number.
    QStringList seeded()
    {
        return rows(QStringLiteral("SELECT DISTINCT Gara FROM Iscrizioni WHERE CodGaraKTL IS NOT NULL ORDER BY Gara"));
    }
    QStringList allEvents() { return rows(QStringLiteral("SELECT DISTINCT Gara FROM Iscrizioni ORDER BY Gara")); }

    QString meetName;
};

} // namespace

// Run while the file is held, each menu command tells the failure once or reads nothing; nothing
// is reported done, handed over or changed.
TEST_F(HeldMeetCommands, EveryMenuCommandTellsOrReadsNothing)
{
    const QList<QAction*> all = shellwin::menuCommands();
    ASSERT_GT(all.size(), 20);
    int reading = 0;
    for (QAction* a : all) {
        shellwin::reopenMeet(ts.meetsFolder(), meetName);
        if (!a->isEnabled())
            continue;
        SCOPED_TRACE(a->objectName().toStdString() + " " + a->text().toStdString());
        const Outcome o = whileHeld([a] { a->trigger(); });
        judge(o);
        reading += o.readFailed;
    }
    shellwin::reopenMeet(ts.meetsFolder(), meetName);
    // The walk reached the commands that read the meet, not only the ones that read nothing.
    EXPECT_GE(reading, 10);
}

// Each button of each window a menu command opens, pressed while the file is held: it tells the
// failure once or reads nothing, and reports, hands over and changes nothing.
TEST_F(HeldMeetCommands, EveryWindowButtonTellsOrReadsNothing)
{
    int reading = 0;
    for (QAction* a : shellwin::menuCommands()) {
        shellwin::reopenMeet(ts.meetsFolder(), meetName);
        if (!a->isEnabled())
            continue;
        const QList<QWidget*> before = shownWindows();
        a->trigger();
        QList<QPointer<QWidget>> opened;
        for (QWidget* w : shownWindows())
            if (!before.contains(w))
                opened.append(w);
        for (const QPointer<QWidget>& window : opened) {
            if (!window)
                continue;
            for (const QPointer<QAbstractButton>& b : jobButtons(window)) {
                shellwin::reopenMeet(ts.meetsFolder(), meetName);
                if (!window || !b)
                    break;
                if (!window->isVisible())
                    a->trigger();
                if (!b->isVisible() || !b->isEnabled())
                    continue;
                SCOPED_TRACE(a->objectName().toStdString() + " > " + window->objectName().toStdString() + " > " +
                             b->objectName().toStdString() + " " + b->text().toStdString());
                const Outcome o = whileHeld([&b] { shellwin::press(b); });
                judge(o);
                reading += o.readFailed;
            }
        }
        shellwin::reopenMeet(ts.meetsFolder(), meetName);
        shellwin::closeWindows();
    }
    // The walk reached the windows' jobs that read the meet.
    EXPECT_GE(reading, 15);
}

// Every command, every button of the windows they open and of the windows those open (modal ones
// while they are up: finals, pickers, the quick athlete window, the meet header), each record
// window's "Nuovo" with a code already held and "Salva": the other program lets go at the first
// box, so a write after the failed read would reach the file. No action whose read failed
// changes the meet.
TEST_F(HeldMeetCommands, NoActionWhoseReadFailedChangesTheMeetWhenTheLockGoesAtTheFirstBox)
{
    const Walk walk = walkLettingGo();
    EXPECT_EQ(walk.changed, QStringList());
    // The walk reached the reads, the modal windows and the record windows' saves.
    EXPECT_GE(walk.reading, 60);
    for (const char* modal :
         {"frmCreazioneFinali", "frmAtletiManNew", "frmDatiManifestazione", "frmCalendario", "frmDirectory", "frmFile"})
        EXPECT_TRUE(walk.modals.contains(QString::fromLatin1(modal))) << modal;
    EXPECT_EQ(walk.records, 2);
}

// The same walk with the write gate off finds the actions that write after their read failed: the
// walk above passes because the gate refuses them, not because it reaches no such action.
TEST_F(HeldMeetCommands, WithTheWriteGateOffTheWalkFindsAWriteAfterAFailedRead)
{
    struct GateOff
    {
        GateOff() { ReadCheck::setWriteGateEnabled(false); }
        ~GateOff() { ReadCheck::setWriteGateEnabled(true); }
    } off;
    m_strict = false;
    const Walk walk = walkLettingGo();
    EXPECT_NE(walk.changed, QStringList());
}

// Once the lock has gone, the commands work on the whole meet: the programme window opened while
// the file was held lists every event, and "Ricalcola Batterie" seeds every event.
TEST_F(HeldMeetCommands, AfterTheLockEveryEventIsListedAndSeeded)
{
    for (QAction* a : shellwin::menuCommands()) {
        shellwin::reopenMeet(ts.meetsFolder(), meetName);
        if (a->isEnabled())
            whileHeld([a] { a->trigger(); });
    }
    shellwin::reopenMeet(ts.meetsFolder(), meetName);
    shellwin::closeWindows();
    // The programme window opened while the file is held, then used once the lock has gone.
    whileHeld([] { frmMain::instance().trigger(QStringLiteral("mnuProgrammaGare")); });
    frmProgrammaGare& w = frmProgrammaGare::instance();
    ASSERT_TRUE(w.isVisible());
    ReadCheck::newAction();
    dlg.clear();
    // The first press reads the list the opening could not, and only that.
    shellwin::press(w.cmdRicalcolaBatterie);
    EXPECT_EQ(dlg.messageTexts(), QStringList());
    EXPECT_EQ(seeded(), QStringList());
    dlg.answer(Dialogs::Answer::OK);
    shellwin::press(w.cmdRicalcolaBatterie);
    EXPECT_EQ(frmProgrammaGare::rsProgrammaGare().recordCount(), 33);
    EXPECT_EQ(seeded(), allEvents());
    EXPECT_EQ(w.sbStato->panel(2), QStringLiteral("Ricalcolo effettuato per tutte le gare in programma"));
}

// The programme window opened while the file is held takes no running-number bounds from the
// programme it could not read: once the lock has gone, its jobs renumber and list every event.
TEST_F(HeldMeetCommands, AProgrammeOpenedWhileHeldIsNoEmptyProgramme)
{
    const Outcome o = whileHeld([] { frmMain::instance().trigger(QStringLiteral("mnuProgrammaGare")); });
    EXPECT_EQ(o.boxes, QStringList{HeldMeet::readRefused(meetPath)});
    EXPECT_EQ(filtroDaProgressivo.toText(), QString());
    EXPECT_EQ(filtroAProgressivo.toText(), QString());
    frmProgrammaGare& w = frmProgrammaGare::instance();
    ReadCheck::newAction();
    dlg.clear();
    // The first press reads the list the opening could not, and only that.
    const QString progressives = QStringLiteral("SELECT ProgressivoGara FROM Programma ORDER BY ProgressivoGara");
    const QStringList before = rows(progressives);
    shellwin::press(w.cmdAggiornaProgressivi);
    EXPECT_EQ(rows(progressives), before);
    EXPECT_EQ(frmProgrammaGare::rsProgrammaGare().recordCount(), 33);
    shellwin::press(w.cmdAggiornaProgressivi);
    EXPECT_EQ(dlg.messageTexts(), QStringList());
    EXPECT_EQ(w.sbStato->panel(2), QStringLiteral("Aggiornamento progressivi completato"));
    QStringList renumbered;
    for (int i = 1; i <= 33; ++i)
        renumbered.append(QString::number(5 * i));
    EXPECT_EQ(rows(QStringLiteral("SELECT ProgressivoGara FROM Programma ORDER BY ProgressivoGara")), renumbered);
    EXPECT_EQ(frmProgrammaGare::rsProgrammaGare().recordCount(), 33);
}

// The single-event prints on a held meet tell the failure once and show no document; on a list
// never read they read it first, once the lock has gone, and print its event.
TEST_F(HeldMeetCommands, ASingleEventPrintOnAHeldMeetShowsNoDocument)
{
    frmMain::instance().trigger(QStringLiteral("mnuProgrammaGare"));
    frmProgrammaGare& w = frmProgrammaGare::instance();
    ASSERT_EQ(frmProgrammaGare::rsProgrammaGare().recordCount(), 33);
    for (QPushButton* print : {w.cmdProgrammaSingolaGara, w.cmdRisultatiSingolaGara}) {
        SCOPED_TRACE(print->objectName().toStdString());
        const Outcome o = whileHeld([print] { print->click(); });
        judge(o);
        EXPECT_EQ(o.boxes.filter(kInUse).size(), 1);
        EXPECT_NE(w.statoEditProgramma, QStringLiteral("STAMPA"));
    }
    frmMain::instance().closeChild(&w);

    whileHeld([] { frmMain::instance().trigger(QStringLiteral("mnuProgrammaGare")); });
    ReadCheck::newAction();
    dlg.clear();
    HandOvers out;
    // The first press reads the list the opening could not, and only that.
    shellwin::press(w.cmdProgrammaSingolaGara);
    EXPECT_EQ(out.seen.size(), 0);
    EXPECT_NE(w.statoEditProgramma, QStringLiteral("STAMPA"));
    shellwin::press(w.cmdProgrammaSingolaGara);
    EXPECT_EQ(dlg.messageTexts(), QStringList());
    EXPECT_EQ(out.seen.size(), 1);
    EXPECT_EQ(w.sbStato->panel(2), QStringLiteral("Stampa effettuata"));
    ASSERT_TRUE(w.wordDoc);
    EXPECT_TRUE(w.wordDoc->typedLines().join(u'\n').contains(QStringLiteral("ROSSI0")));
    w.cmdFineStampa->click();
}

// A single-event print already open keeps what it holds when the next event cannot be read: no
// heading of that event is left in it, and the event is typed whole once the lock has gone.
TEST_F(HeldMeetCommands, AnOpenSingleEventPrintKeepsNoPartOfAnEventItCouldNotRead)
{
    frmMain::instance().trigger(QStringLiteral("mnuProgrammaGare"));
    frmProgrammaGare& w = frmProgrammaGare::instance();
    Recordset& rs = frmProgrammaGare::rsProgrammaGare();
    ASSERT_EQ(rs.recordCount(), 33);
    for (QPushButton* print : {w.cmdProgrammaSingolaGara, w.cmdRisultatiSingolaGara}) {
        SCOPED_TRACE(print->objectName().toStdString());
        rs.moveFirst();
        ReadCheck::newAction();
        print->click();
        ASSERT_EQ(w.statoEditProgramma, QStringLiteral("STAMPA"));
        ASSERT_TRUE(w.wordDoc);
        const QStringList first = w.wordDoc->typedLines();
        ASSERT_TRUE(first.join(u'\n').contains(QStringLiteral(" 1 m Stile libero")));

        rs.moveNext();
        const Outcome o = whileHeld([print] { print->click(); });
        judge(o);
        EXPECT_EQ(o.boxes.filter(kInUse).size(), 1);
        EXPECT_EQ(w.statoEditProgramma, QStringLiteral("STAMPA"));
        EXPECT_EQ(w.wordDoc->typedLines(), first);

        ReadCheck::newAction();
        print->click();
        const QString after = w.wordDoc->typedLines().join(u'\n');
        EXPECT_TRUE(after.startsWith(first.join(u'\n')));
        EXPECT_TRUE(after.contains(QStringLiteral(" 2 m Stile libero")));
        w.cmdFineStampa->click();
    }
    frmMain::instance().closeChild(&w);
}

// The results spreadsheet of a held meet tells the failure and hands no workbook over.
TEST_F(HeldMeetCommands, TheResultsSpreadsheetOfAHeldMeetIsNotHandedOver)
{
    const Outcome o = whileHeld([] { frmMain::instance().trigger(QStringLiteral("mnuExcel")); });
    EXPECT_EQ(o.boxes, QStringList{HeldMeet::readRefused(meetPath)});
    EXPECT_EQ(o.handedOver, QStringList());
}

// The club standings window opened while the file is held says so; its club list is read again
// once the lock has gone, and a print on a held meet names the file in use, never a restart.
TEST_F(HeldMeetCommands, TheClubStandingsWindowTellsAHeldMeet)
{
    const Outcome o = whileHeld([] { frmMain::instance().trigger(QStringLiteral("mnuClassifiche")); });
    EXPECT_EQ(o.boxes.filter(kInUse).size(), 1);
    auto* w = frmMain::instance().mdiArea()->activeSubWindow()->widget();
    auto* clubs = w->findChild<QComboBox*>(QStringLiteral("cboSocieta"));
    auto* print = w->findChild<QPushButton*>(QStringLiteral("cmdStampa"));
    auto* sheet = w->findChild<QRadioButton*>(QStringLiteral("optClassificaSocietaExcel"));
    ASSERT_TRUE(clubs && print && sheet);
    EXPECT_EQ(clubs->count(), 1);
    // Unread, not a meet without clubs.
    EXPECT_TRUE(ListRead::shownUnread(clubs));
    EXPECT_EQ(clubs->currentIndex(), -1);
    sheet->setChecked(true);

    const Outcome held = whileHeld([print] { print->click(); });
    EXPECT_EQ(held.boxes.filter(kInUse).size(), 1);
    EXPECT_EQ(held.boxes.filter(QStringLiteral("riaprire")), QStringList());
    EXPECT_EQ(held.handedOver, QStringList());

    ReadCheck::newAction();
    dlg.clear();
    HandOvers out;
    // The first press reads the club list the opening could not, and only that.
    shellwin::press(print);
    EXPECT_EQ(out.seen.size(), 0);
    EXPECT_FALSE(ListRead::shownUnread(clubs));
    shellwin::press(print);
    EXPECT_EQ(dlg.messageTexts(), QStringList());
    EXPECT_EQ(out.seen.size(), 1);
    EXPECT_NE(clubs->findText(QStringLiteral("NUOTO CLUB")), -1);
    EXPECT_FALSE(ListRead::shownUnread(clubs));
    EXPECT_EQ(clubs->currentText(), QStringLiteral("Tutte"));
}

// A list read while another program held the file, which let go while the box was open, is
// shown unread; the operator's first touch of it reads it: the club standings' club list and the
// heat results window's programme.
TEST_F(HeldMeetCommands, AListOpenedWhileHeldIsShownUnreadAndReadAtTheFirstTouch)
{
    struct Case
    {
        const char* command;
        const char* list;
        std::function<int(QWidget*)> rows;
        int read;
    };
    const std::vector<Case> cases = {
        {"mnuClassifiche", "cboSocieta", [](QWidget* l) { return qobject_cast<QComboBox*>(l)->count(); }, 2},
        {"mnuRisPerBatterie", "grdProgramma",
         [](QWidget* l) { return qobject_cast<QTableView*>(l)->model()->rowCount(); }, 33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        shellwin::reopenMeet(ts.meetsFolder(), meetName);
        shellwin::closeWindows();
        HeldMeet::letGoAtFirstBox(meetPath, dlg, [&c] { frmMain::instance().trigger(QString::fromLatin1(c.command)); });
        QWidget* window = frmMain::instance().mdiArea()->activeSubWindow()->widget();
        auto* list = window->findChild<QWidget*>(QString::fromLatin1(c.list));
        ASSERT_TRUE(list);
        EXPECT_TRUE(ListRead::shownUnread(list));
        EXPECT_LT(c.rows(list), c.read);

        dlg.clear();
        auto* view = qobject_cast<QAbstractItemView*>(list);
        QTest::mouseClick(view ? view->viewport() : list, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(dlg.messageTexts(), QStringList());
        EXPECT_FALSE(ListRead::shownUnread(list));
        EXPECT_EQ(c.rows(list), c.read);
        QApplication::processEvents();
    }
}

// The results window opened while the file is held gives one box and shows no row of an earlier
// opening.
TEST_F(HeldMeetCommands, TheResultsWindowOpenedWhileHeldTellsOnceAndShowsNoOldRow)
{
    frmRisultatiPerCodice& w = frmRisultatiPerCodice::instance();
    w.preimposta(QStringLiteral("SL1"), QStringLiteral("M"), QString(), QString(), QString());
    w.grdRisultati->setCurrentIndex(w.grdRisultati->model()->index(1, 0));
    EXPECT_EQ(w.sbStato->panel(1), QStringLiteral("Iscrizione 2 di 2"));
    frmMain::instance().closeChild(&w);
    const Outcome o = whileHeld([] { frmMain::instance().trigger(QStringLiteral("mnuRismanuale")); });
    EXPECT_EQ(o.boxes, QStringList{HeldMeet::readRefused(meetPath)});
    EXPECT_EQ(w.sbStato->panel(1), QString());
}

// Opening a meet another program holds names the reason and the file; a lock that ends within
// the wait every read gives does not keep it from opening.
TEST_F(HeldMeetCommands, OpeningAHeldMeetWaitsAndNamesTheReason)
{
    {
        HeldMeet held(meetPath);
        ASSERT_TRUE(held.isHeld());
        dlg.clear();
        Startup::apriManifestazione(meetName);
        EXPECT_EQ(dlg.messageTexts(),
                  QStringList{QStringLiteral("Impossibile aprire la manifestazione: il file ") +
                              QDir::toNativeSeparators(meetPath) +
                              QStringLiteral(" è in uso da un altro programma; riprovare quando l'altro programma "
                                             "ha finito")});
        EXPECT_FALSE(meetIsOpen());
    }

    // Another program's short job: the lock is taken before the opening starts and let go by
    // another thread a moment later, well within the wait.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(meetPath.toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    });
    ReadCheck::newAction(); // the operator tries again
    dlg.clear();
    Startup::apriManifestazione(meetName);
    release.join();
    sqlite3_close(other);
    EXPECT_EQ(dlg.messageTexts(), QStringList());
    EXPECT_TRUE(meetIsOpen());
}

// Every button of every window pressed while another program holds the meet, which lets go at
// the first box, then again: a press that reads a list the first press left unread only reads
// it, back on the row the operator chose before the lock.
TEST_F(HeldMeetCommands, APressThatReadsAnUnreadListOnlyReadsItBackOnTheRowChosenBeforeTheLock)
{
    int judged = 0;
    EXPECT_EQ(walkPressesAfterALock(judged), QStringList());
    // The walk reached the presses that leave a list unread. ("Ricalcola " over this meet, whose
    // entries hold results, asks first: the lock lets go at its question and the seeding runs.)
    EXPECT_GE(judged, 6);
}

// The same walk with the press rule off finds the presses that act on a list they have just read:
// the walk above passes because the rule stops them.
TEST_F(HeldMeetCommands, WithThePressRuleOffTheWalkFindsAPressActingOnAListItRead)
{
    const RuleOff off(ListRead::setPressRuleEnabled);
    m_strict = false;
    int judged = 0;
    EXPECT_NE(walkPressesAfterALock(judged), QStringList());
}

// Every button of every window with a list, its job refused by the file another program holds
// and let go at the box: the lists stay on the rows the operator chose (or show themselves
// unread), so the retry the box asks for acts on them; the meet is unchanged.
TEST_F(HeldMeetCommands, ARefusedJobLeavesTheRowsChosenForItsRetry)
{
    int judged = 0;
    EXPECT_EQ(walkRefusedJobs(judged), QStringList());
    // The walk reached the refused jobs of the entry, athlete, club, programme and results windows.
    EXPECT_GE(judged, 5);
}

// The same walk with the refused job's own reading left where it put the lists finds jobs that
// moved the operator's row: the walk above passes because the kept choice gives it back.
TEST_F(HeldMeetCommands, WithTheKeptChoiceOffARefusedJobMovesTheRowsChosen)
{
    const RuleOff off(ListRead::setRefusalRuleEnabled);
    int judged = 0;
    EXPECT_NE(walkRefusedJobs(judged), QStringList());
}

// Every button with an access key and every unread grid's double click, on the windows opened
// while another program held the meet: the first press only reads the lists and says so.
TEST_F(HeldMeetCommands, AnAccessKeyOrADoubleClickOnAnUnreadListOnlyReadsIt)
{
    int keys = 0, grids = 0;
    EXPECT_EQ(walkFirstPressesOnUnreadLists(keys, grids), QStringList());
    // The walk reached the access keys and grids of the windows whose lists a held meet leaves unread.
    EXPECT_GE(keys, 6);
    EXPECT_GE(grids, 3);
}

// With the press rule off the same walk finds access keys and double clicks acting at once.
TEST_F(HeldMeetCommands, WithThePressRuleOffAnAccessKeyActsOnAListItRead)
{
    const RuleOff off(ListRead::setPressRuleEnabled);
    int keys = 0, grids = 0;
    EXPECT_NE(walkFirstPressesOnUnreadLists(keys, grids), QStringList());
}

// Every job button of every window, pressed by Space or by Enter (where it takes it) with the
// focus on it, after a press refused while another program held the meet left a list unread: the
// press only reads the lists and says so, whoever read them first (the window's key preview reads
// them for every key). (The access keys are walked on the windows opened while the meet is held.)
TEST_F(HeldMeetCommands, SpaceOrEnterAfterARefusalOnlyReadsAndSaysSo)
{
    for (const Way way : {Way::Space, Way::Enter}) {
        SCOPED_TRACE(wayName(way));
        int judged = 0;
        EXPECT_EQ(walkPressesAfterALock(judged, way), QStringList());
        // The walk reached the presses by Space that leave a list unread (the windows' buttons
        // take Enter only where they are a dialog's).
        EXPECT_GE(judged, way == Way::Space ? 3 : 0);
    }
}

// With the press rule off the walk by Space finds presses acting on a list they have just read.
TEST_F(HeldMeetCommands, WithThePressRuleOffSpaceActsOnAListItRead)
{
    const RuleOff off(ListRead::setPressRuleEnabled);
    m_strict = false;
    int judged = 0;
    EXPECT_NE(walkPressesAfterALock(judged, Way::Space), QStringList());
}

// On every window a menu command opens while another program holds the meet, Space and Enter on
// each job button with the focus on it, and each access key: the first press only reads the
// lists and says so.
TEST_F(HeldMeetCommands, SpaceOrEnterOnAFocusedButtonOfAWindowOpenedWhileHeldOnlyReads)
{
    keyWays = true;
    int keys = 0, grids = 0;
    EXPECT_EQ(walkFirstPressesOnUnreadLists(keys, grids), QStringList());
    EXPECT_GE(keys, 20);
}

// A deletion refused while another program holds the meet, the lock gone at its box: the row the
// operator chose stays current and the meet is unchanged; the retry the box asks for deletes
// that row and no other. Answering No still reads the list again on its first row (the entry
// and results windows) as it did.
TEST_F(HeldMeetCommands, ADeletionRefusedWhileHeldAndRetriedDeletesTheRowChosen)
{
    Connection& db = deOrvex::Manifestazione();
    ASSERT_EQ(db.execute(QStringLiteral("INSERT INTO Atleti (CodAtl, CodSoc, Cognome, Nome, Anno, Sesso, DataNascita) "
                                        "VALUES ('A2', '000001', 'ROSSI2', 'MARIO', 2000, 'M', '20000105')")),
              1);
    ASSERT_EQ(db.execute(QStringLiteral("INSERT INTO Iscrizioni (CodAtl, CodSoc, Gara, SessoGara, CategoriaGara, "
                                        "AnnoGara, LivelloGara, FlagStaffetta, TempoIscrizione, TempoConseguito, "
                                        "Punteggio) VALUES ('A2', '000001', 'SL3', 'M', '', '', '', 'A', '00.32.00', "
                                        "'00.32.50', 5)")),
              1);
    struct Window
    {
        QWidget* window;
        QAbstractItemView* grid;
        QAbstractButton* cancella;
    };
    struct Case
    {
        const char* name;
        std::function<Window()> open;
        bool noReadsFirstRow;
    };
    const Case cases[] = {
        {"entries",
         [] {
             frmMain::instance().trigger(QStringLiteral("mnuIscrizioneAtleti"));
             frmIscrizioneAtleti& w = frmIscrizioneAtleti::instance();
             return Window{&w, w.grdIscrizioni, w.cmdCancella};
         },
         true},
        {"athletes",
         [] {
             frmMain::instance().trigger(QStringLiteral("MnuAtletiMan"));
             frmAtletiMan& w = frmAtletiMan::instance();
             return Window{&w, w.grdAtleti, w.cmdCancella};
         },
         false},
        {"results on SL3",
         [] {
             frmRisultatiPerCodice& w = frmRisultatiPerCodice::instance();
             w.preimposta(QStringLiteral("SL3"), QStringLiteral("M"), QString(), QString(), QString());
             return Window{&w, w.grdRisultati, w.cmdCancella};
         },
         true},
    };
    auto allRows = [](const QAbstractItemView* v) {
        QStringList out;
        for (int r = 0; r < v->model()->rowCount(); ++r)
            out.append(rowText(v, r));
        return out;
    };
    auto current = [](const QAbstractItemView* v) {
        return v->currentIndex().isValid() ? rowText(v, v->currentIndex().row()) : QString();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shellwin::freshMeet(ts.meetsFolder(), meetName);
        Window w = c.open();
        ASSERT_TRUE(w.window->isVisible());
        ASSERT_GE(w.grid->model()->rowCount(), 3);
        w.grid->setCurrentIndex(w.grid->model()->index(2, 1));
        const QString chosen = rowText(w.grid, 2);
        const QStringList before = allRows(w.grid);

        if (c.noReadsFirstRow) {
            ReadCheck::newAction();
            dlg.answer(Dialogs::Answer::No);
            shellwin::press(w.cancella);
            EXPECT_EQ(current(w.grid), rowText(w.grid, 0));
            EXPECT_EQ(allRows(w.grid), before);
            w.grid->setCurrentIndex(w.grid->model()->index(2, 1));
        }

        dlg.answer(Dialogs::Answer::Yes);
        const Outcome o = whileHeld([&w] { shellwin::press(w.cancella); }, true);
        EXPECT_FALSE(o.meetChanged);
        ASSERT_EQ(o.boxes.filter(QStringLiteral("Impossibile cancellare")).size(), 1)
            << o.boxes.join(u'/').toStdString();
        EXPECT_FALSE(shellwin::unreadListIn(w.window));
        EXPECT_EQ(current(w.grid), chosen);

        // The retry, as the box asks.
        ReadCheck::newAction();
        dlg.clear();
        dlg.answer(Dialogs::Answer::Yes);
        shellwin::press(w.cancella);
        EXPECT_EQ(dlg.messageTexts(), QStringList{QStringLiteral("Confermi cancellazione?")});
        QStringList gone = before;
        for (const QString& row : allRows(w.grid))
            gone.removeOne(row);
        EXPECT_EQ(gone, QStringList{chosen});
    }
}

// The programme window opened while another program holds the meet, read at the first touch once
// the lock has gone: it shows the programme as a free opening does, on its first row, not on the
// row chosen in an earlier opening of the window.
TEST_F(HeldMeetCommands, AWindowOpenedWhileHeldDoesNotBringBackTheRowOfAnEarlierOpening)
{
    shellwin::freshMeet(ts.meetsFolder(), meetName);
    frmMain::instance().trigger(QStringLiteral("mnuProgrammaGare"));
    frmProgrammaGare& w = frmProgrammaGare::instance();
    ASSERT_TRUE(w.isVisible());
    const QString first = rowText(w.grdProgramma, 0);
    w.grdProgramma->setCurrentIndex(w.grdProgramma->model()->index(2, 1));
    // The operator's click on the row, as the choice is kept at his touches.
    QTest::mouseClick(w.grdProgramma->viewport(), Qt::LeftButton, {},
                      w.grdProgramma->visualRect(w.grdProgramma->model()->index(2, 1)).center());
    ASSERT_EQ(w.grdProgramma->currentIndex().row(), 2);
    shellwin::closeWindows();

    HeldMeet::letGoAtFirstBox(meetPath, dlg, [] { frmMain::instance().trigger(QStringLiteral("mnuProgrammaGare")); });
    ASSERT_TRUE(w.isVisible());
    ASSERT_TRUE(ListRead::shownUnread(w.grdProgramma));
    QTest::mouseClick(w.grdProgramma->viewport(), Qt::LeftButton, {}, QPoint(20, 8));
    EXPECT_FALSE(ListRead::shownUnread(w.grdProgramma));
    ASSERT_TRUE(w.grdProgramma->currentIndex().isValid());
    EXPECT_EQ(rowText(w.grdProgramma, w.grdProgramma->currentIndex().row()), first);
}

// A key that saves, pressed while the window's list is unread (a read failed while the row was
// changed), only reads the list and says so; the next press goes on to the save.
TEST_F(HeldMeetCommands, AKeyThatSavesOnAnUnreadListOnlyReadsItFirst)
{
    shellwin::freshMeet(ts.meetsFolder(), meetName);
    frmMain::instance().trigger(QStringLiteral("MnuAtletiMan"));
    frmAtletiMan& w = frmAtletiMan::instance();
    ASSERT_TRUE(w.isVisible());
    shellwin::activate(&w);
    shellwin::press(w.cmdModifica);
    ASSERT_EQ(w.statoEdit(), QStringLiteral("EDIT"));
    w.txtNome->setText(QStringLiteral("LUIGI"));
    {
        HeldMeet held(meetPath);
        ASSERT_TRUE(held.isHeld());
        ReadCheck::newAction();
        ReadCheck reads;
        reads.note(w.lista().requery(), w.lista());
        reads.dismiss();
    }
    ASSERT_TRUE(ListRead::shownUnread(w.grdAtleti));
    const QByteArray before = meetChecksum();
    ReadCheck::newAction();
    dlg.clear();
    w.txtNome->setFocus();
    QTest::keyClick(w.txtNome, Qt::Key_PageDown);
    EXPECT_FALSE(ListRead::shownUnread(w.grdAtleti));
    EXPECT_EQ(w.statoEdit(), QStringLiteral("EDIT"));
    EXPECT_EQ(meetChecksum(), before);
    EXPECT_EQ(w.sbStato->panel(2), ListRead::onlyReadText());
    EXPECT_EQ(dlg.messageTexts(), QStringList());

    // The next press goes on to the save.
    ReadCheck::newAction();
    QTest::keyClick(w.txtNome, Qt::Key_PageDown);
    EXPECT_EQ(w.statoEdit(), QStringLiteral("LEGGO"));
}

// A list whose reading fails while no step of the window checks its reads: the box telling it
// comes once the grid shows the list unread, never over rows the grid still counts and the list no
// longer holds (drawn blank behind the box).
TEST_F(HeldMeetCommands, AListWhoseReadFailsIsShownUnreadBeforeItsBox)
{
    frmMain::instance().trigger(QStringLiteral("mnuProgrammaGare"));
    frmProgrammaGare& w = frmProgrammaGare::instance();
    ASSERT_EQ(w.grdProgramma->model()->rowCount(), 33);
    QStringList behindTheBox;
    dlg.whenShown([&](const Dialogs::Message& m) {
        if (m.text.contains(kInUse))
            behindTheBox.append(QStringLiteral("%1 rows drawn, %2 held, unread %3")
                                    .arg(w.grdProgramma->verticalHeader()->count())
                                    .arg(w.grdProgramma->model()->rowCount())
                                    .arg(ListRead::shownUnread(w.grdProgramma)));
    });
    {
        HeldMeet held(meetPath);
        ASSERT_TRUE(held.isHeld());
        ReadCheck::newAction();
        frmProgrammaGare::rsProgrammaGare().requery();
    }
    dlg.whenShown({});
    EXPECT_EQ(behindTheBox, QStringList{QStringLiteral("0 rows drawn, 0 held, unread 1")});
}

// "Ricalcola Singola Gara" on SL3 refused while another program holds the meet for the whole
// press: the programme is shown unread and the focus stays on the button. Space there only reads
// the programme and says so; the next Space reseeds SL3.
TEST_F(HeldMeetCommands, SpaceOnTheFocusedButtonAfterARefusalOnlyReads)
{
    frmMain::instance().trigger(QStringLiteral("mnuProgrammaGare"));
    frmProgrammaGare& w = frmProgrammaGare::instance();
    ASSERT_EQ(w.grdProgramma->model()->rowCount(), 33);
    shellwin::activate(&w);
    w.grdProgramma->setCurrentIndex(w.grdProgramma->model()->index(2, 1));
    ASSERT_EQ(frmProgrammaGare::rsProgrammaGare().text(QStringLiteral("Gara")), QStringLiteral("SL3"));
    w.cmdRicalcolaSingolaGara->setFocus(Qt::TabFocusReason);
    {
        HeldMeet held(meetPath);
        ASSERT_TRUE(held.isHeld());
        ReadCheck::newAction();
        w.cmdRicalcolaSingolaGara->click();
    }
    ASSERT_TRUE(shellwin::unreadListIn(&w));
    ASSERT_EQ(QApplication::focusWidget(), w.cmdRicalcolaSingolaGara);
    ASSERT_EQ(seeded(), QStringList());

    ReadCheck::newAction();
    dlg.clear();
    QTest::keyClick(w.cmdRicalcolaSingolaGara, Qt::Key_Space);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(seeded(), QStringList());
    EXPECT_FALSE(shellwin::unreadListIn(&w));
    EXPECT_EQ(w.sbStato->panel(2), ListRead::onlyReadText());
    EXPECT_EQ(dlg.messageTexts(), QStringList());
    EXPECT_EQ(frmProgrammaGare::rsProgrammaGare().text(QStringLiteral("Gara")), QStringLiteral("SL3"));

    ReadCheck::newAction();
    QTest::keyClick(w.cmdRicalcolaSingolaGara, Qt::Key_Space);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(seeded(), QStringList{QStringLiteral("SL3")});
    EXPECT_EQ(w.sbStato->panel(2), QStringLiteral("Ricalcolo serie/batterie EFFETTUATO"));
}
