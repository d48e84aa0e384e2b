#include "platform/ReadCheck.h"

#include "platform/Database.h"
#include "platform/DatabaseInternal.h"
#include "platform/Dialogs.h"
#include "platform/LockNotice.h"
#include "platform/MonotonicClock.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QHash>
#include <QMetaObject>
#include <QSet>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <utility>

// The action under way: the operator's, or work the program does without the operator's input
// (OwnAction), which keeps its own while it runs and gives the operator's back as it was.
struct ReadCheck::ActionState
{
    ReadCheck* outermost = nullptr; // the outermost check alive, if any (one thread runs the windows)
    // Whether a read failed in it, whether that was told, and the depth of the event loop it
    // failed in (a box shown for it runs a loop of its own, one deeper).
    bool failed = false;
    bool told = false;
    QString reason; // the action's first failure, as the database gave it
    bool writeFirst = false; // that failure was a write the file refused
    int failedAt = 0;
    quint64 id = 0;  // tells one action from another
    QString pending; // a failure met while a transaction was open, told once none is
    // The write gate: a read of a file failed in the action; a write it refused waits to be told
    // (Pending) or has been (Told).
    bool readFailed = false;
    enum class Refusal { None, Pending, Told } refusal = Refusal::None;
    bool tellingRefusal = false;
    // The files whose lock the action has waited for as long as a wait may last: every later
    // statement of the action that meets their lock fails at once.
    QSet<QString> spentWaits;
    ReadCheck::Source* source = nullptr; // where an action of its own comes from, if anywhere
};

// A source only marks its actions as work without the operator: the spells of a lock are the
// sources' together.
struct ReadCheck::Source
{
};
namespace {
using ActionState = ReadCheck::ActionState;
using Refusal = ActionState::Refusal;

ActionState g;
quint64 g_lastAction = 0;

// The sources by sender; a source lives as long as a connection of its sender does.
QHash<const QObject*, std::weak_ptr<ReadCheck::Source>> g_sources;

// A spell of another program's lock on a file, for the sources together: it began when the
// first whole wait did, and charges every wait of theirs since.
struct Spell
{
    qint64 began = 0;
    qint64 waited = 0;
    qint64 lastLost = 0;  // when a source's wait for the file last ran out
    bool reached = false; // a statement has reached the file since
};
QHash<QString, Spell> g_spells;

// The sources' waits for a file's lock outside a spell: when each was charged, and how long.
struct WaitStep
{
    qint64 at = 0;
    int ms = 0;
};
QHash<QString, QList<WaitStep>> g_recentWaits;

std::function<qint64()> g_spellClock = monotonicMs;

// The spell of the file's lock under way, if any (one over is forgotten).
Spell* spellOf(const QString& file)
{
    const auto it = g_spells.find(file);
    if (it == g_spells.end())
        return nullptr;
    if (g_spellClock() - it->lastLost >= ReadCheck::kSpellEnd) {
        g_spells.erase(it);
        return nullptr;
    }
    return &*it;
}

bool g_gateOn = true;
// The level at which the modal window on top waits for the operator (0: none open).
int g_modalLevel = 0;
std::function<void()> g_failedReadHook;
// The outermost check of the save under way, and that check once a write of the save is in the
// file: a read failing after it is told as the list not read again, not as the save refused.
const ReadCheck* g_saving = nullptr;
const ReadCheck* g_savedBy = nullptr;

int loopLevel()
{
    return QThread::currentThread()->loopLevel();
}

// The action ends when the loop it ran in waits for the operator again (a failure before the
// program's own loop runs, at start-up, ends with the first loop that waits).
void watchForIdle()
{
    static bool watching = false;
    QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
    if (watching || !d)
        return;
    watching = true;
    QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, d, [] {
        const bool atInput = loopLevel() <= std::max(g.failedAt, 1) || loopLevel() == g_modalLevel;
        if ((g.failed || g.told || !g.spentWaits.isEmpty()) && atInput)
            ReadCheck::newAction();
    });
}

void noteActionFailed(const QString& error)
{
    if (!g.failed) {
        g.failedAt = loopLevel();
        g.reason = error;
    }
    g.failed = true;
    watchForIdle();
}

void tellRefusal()
{
    if (g.refusal != Refusal::Pending)
        return;
    g.refusal = Refusal::Told;
    // It says the read's reason too: a later box repeating it is left out.
    g.told = true;
    g.tellingRefusal = true;
    Dialogs::msgBox(ReadCheck::refusalText(g.reason), Dialogs::Buttons::OK, Dialogs::Icon::Critical);
    g.tellingRefusal = false;
}

// Boxes of actions of their own that have ended, waiting for every transaction to end.
QStringList g_ownBoxes;

// An action of its own that has ended tells what it left untold in a box of its own, once the
// events waiting have run and no job holds its file in a transaction.
void postOwnBox(const QString& box)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(
        app,
        [box] {
            if (Transaction::anyOpen()) {
                g_ownBoxes.append(box);
                return;
            }
            const ReadCheck::OwnAction telling;
            Dialogs::msgBox(box, Dialogs::Buttons::OK, Dialogs::Icon::Critical);
        },
        Qt::QueuedConnection);
}

void tellOnce(const QString& error)
{
    if (g.told)
        return;
    // A box waits for the operator: never while a job holds its file in a transaction.
    if (Transaction::anyOpen()) {
        if (g.pending.isEmpty())
            g.pending = error;
        return;
    }
    ReadCheck::tellFailure(error);
    // Unless the action ended while the box waited for the operator.
    g.told = g.failed;
}
} // namespace

ReadCheck::ReadCheck(Step step)
{
    if (g.outermost)
        m_outer = g.outermost;
    else
        g.outermost = this;
    if (step == Step::Saving) {
        (m_outer ? m_outer : this)->m_saving = true;
        g_saving = m_outer ? m_outer : this;
    }
}

ReadCheck::~ReadCheck()
{
    if (m_outer)
        return;
    g.outermost = nullptr;
    tell();
    if (g_saving == this)
        g_saving = nullptr;
    if (g_savedBy == this)
        g_savedBy = nullptr;
}

bool ReadCheck::ok() const
{
    return (m_outer ? m_outer : this)->m_error.isEmpty();
}

bool ReadCheck::note(bool ok, const Recordset& rs)
{
    return ok || note(false, rs.lastError());
}

bool ReadCheck::note(bool ok, const Connection& c)
{
    return ok || note(false, c.lastError());
}

bool ReadCheck::note(bool ok, const QString& error)
{
    ReadCheck& step = m_outer ? *m_outer : *this;
    if (!ok && step.m_error.isEmpty()) {
        step.m_error = error.isEmpty() ? QStringLiteral("errore sconosciuto") : error;
        noteActionFailed(step.m_error);
        // A save whose read failed stores nothing from it: it is told as a refused write, and
        // the save's own box giving the reason meanwhile is left out. Once its write is in the
        // file, a read failing after it (the list read again) is told as that.
        if (step.m_saving && g_savedBy != &step && g.refusal == Refusal::None)
            g.refusal = Refusal::Pending;
    }
    return ok;
}

void ReadCheck::tell()
{
    if (m_outer)
        return;
    // A write refused in the step says all its box would.
    if (g.refusal == Refusal::Pending) {
        m_told = true;
        tellRefusal();
        return;
    }
    if (m_error.isEmpty() || m_told)
        return;
    m_told = true;
    if (m_saving && g_savedBy == this) {
        // The operator must not type again what is stored: the box says it is.
        if (!g.told) {
            Dialogs::msgBox(QStringLiteral("Dati salvati; impossibile rileggere l'elenco: ") + m_error,
                            Dialogs::Buttons::OK, Dialogs::Icon::Exclamation);
            g.told = g.failed;
        }
        return;
    }
    tellOnce(m_error);
}

void DatabaseInternal::reportStoredWrite()
{
    if (g.outermost && g.outermost == g_saving)
        g_savedBy = g.outermost;
}

void ReadCheck::dismiss()
{
    (m_outer ? m_outer : this)->m_told = true;
}

void ReadCheck::tellFailure(const QString& error)
{
    Dialogs::msgBox(QStringLiteral("Impossibile leggere i dati: ") + error, Dialogs::Buttons::OK,
                    Dialogs::Icon::Critical);
}

void ReadCheck::failedRead(const QString& error)
{
    const QString reason = error.isEmpty() ? QStringLiteral("errore sconosciuto") : error;
    noteActionFailed(reason);
    g.readFailed = true;
    if (g.outermost)
        g.outermost->note(false, reason);
    else
        tellOnce(reason);
    if (g_failedReadHook)
        g_failedReadHook();
}

void ReadCheck::setFailedReadHook(std::function<void()> hook)
{
    g_failedReadHook = std::move(hook);
}

void ReadCheck::failedWrite(const QString& error)
{
    if (!g.failed)
        g.writeFirst = true;
    noteActionFailed(error.isEmpty() ? QStringLiteral("errore sconosciuto") : error);
}

bool ReadCheck::tellsFailure(const QString& text)
{
    if (g.tellingRefusal)
        return true;
    // A refusal still to be told says it: the box would be its repeat.
    if (g.refusal == Refusal::Pending && !g.reason.isEmpty() && text.contains(g.reason))
        return false;
    if (!g.failed || g.reason.isEmpty() || !text.contains(g.reason))
        return true;
    if (g.told)
        return false;
    g.told = true;
    return true;
}

bool ReadCheck::actionFailed()
{
    return g.failed;
}

QString ReadCheck::actionFailure()
{
    return g.failed ? g.reason : QString();
}

bool ReadCheck::actionFailureTold()
{
    return g.told || g.refusal == Refusal::Told;
}

void ReadCheck::tellActionFailure()
{
    if (!g.failed || actionFailureTold())
        return;
    if (g.refusal == Refusal::Pending) {
        tellRefusal();
        return;
    }
    if (!g.writeFirst) {
        tellOnce(g.reason);
        return;
    }
    // The box gives the reason, which records the failure as told.
    Dialogs::msgBox(refusalText(g.reason), Dialogs::Buttons::OK, Dialogs::Icon::Critical);
}

void ReadCheck::newAction()
{
    // Whatever check is alive stays, and the source of the work under way; everything else of
    // the action starts afresh.
    ReadCheck* const outermost = g.outermost;
    ReadCheck::Source* const source = g.source;
    g = ActionState();
    g.outermost = outermost;
    g.source = source;
    g.id = ++g_lastAction;
}

bool ReadCheck::lockWaitSpent(const QString& file)
{
    return g.spentWaits.contains(file);
}

void ReadCheck::spendLockWait(const QString& file, int waited)
{
    if (!g.failed && g.spentWaits.isEmpty())
        g.failedAt = loopLevel();
    g.spentWaits.insert(file);
    if (g.source) {
        const qint64 now = g_spellClock();
        Spell* spell = spellOf(file);
        if (!spell)
            spell = &*g_spells.insert(file, Spell{now - waited, waited, now, false});
        spell->lastLost = now;
        spell->reached = false;
        LockNotice::fileHeld();
    }
    watchForIdle();
}

std::shared_ptr<ReadCheck::Source> ReadCheck::sourceOf(const QObject* sender)
{
    if (std::shared_ptr<Source> s = g_sources.value(sender).lock())
        return s;
    // A sender gone leaves its entry expired; another may take its address later.
    g_sources.removeIf([](const auto& entry) { return entry.value().expired(); });
    auto s = std::make_shared<Source>();
    g_sources.insert(sender, s);
    return s;
}

bool ReadCheck::inSourceAction()
{
    return g.source != nullptr;
}

int ReadCheck::lockWaitLimit(const QString& file, int fullWait)
{
    const Spell* spell = g.source ? spellOf(file) : nullptr;
    if (!spell)
        return fullWait;
    // A short wait still outlasts another program's ordinary commit; what is left of the
    // sources' share of the spell may cut it short, down to none.
    const qint64 share = (g_spellClock() - spell->began) / kSpellShare - spell->waited;
    return int(std::clamp<qint64>(share, 0, fullWait / Connection::kShortWaitPart));
}

bool ReadCheck::sourceWaited(const QString& file, int ms, int fullWait)
{
    if (!g.source)
        return false;
    if (Spell* spell = spellOf(file)) {
        spell->waited += ms;
        return false;
    }
    // A lock that lets go now and then: each wait ends before it runs out, yet together they
    // keep the sources waiting. Within a span of kSpellShare whole waits they may wait one whole
    // wait, as a steady lock's first wait does; that is where its spell begins.
    const qint64 now = g_spellClock();
    QList<WaitStep>& steps = g_recentWaits[file];
    steps.append(WaitStep{now, ms});
    const qint64 span = qint64(fullWait) * kSpellShare;
    steps.removeIf([&](const WaitStep& s) { return now - s.at > span; });
    qint64 sum = 0;
    for (const WaitStep& s : std::as_const(steps))
        sum += s.ms;
    if (sum < fullWait)
        return false;
    g_recentWaits.remove(file);
    g_spells.insert(file, Spell{now - sum, sum, now, false});
    return true;
}

void ReadCheck::reachedFile(const QString& file)
{
    Spell* spell = spellOf(file);
    if (!spell || spell->reached)
        return;
    // The operator's statement shows the file free as well as a source's: the notice goes
    // while the sources are quiet too. The spell itself ends only with time.
    spell->reached = true;
    if (!sourceAwaitsFile())
        LockNotice::fileFree();
}

bool ReadCheck::sourceAwaitsFile()
{
    return std::any_of(g_spells.cbegin(), g_spells.cend(), [](const Spell& s) { return !s.reached; });
}

void ReadCheck::setSpellClock(std::function<qint64()> ms)
{
    g_spellClock = ms ? std::move(ms) : monotonicMs;
}

void ReadCheck::forgetLockSpells()
{
    g_spells.clear();
    g_recentWaits.clear();
}

bool ReadCheck::writesRefused()
{
    return g_gateOn && g.readFailed;
}

QString ReadCheck::refuseWrite(bool inTransaction)
{
    if (g.refusal == Refusal::None)
        g.refusal = Refusal::Pending;
    if (!inTransaction && !g.outermost)
        tellRefusal();
    return g.reason;
}

void ReadCheck::transactionEnded()
{
    // A write refused in the transaction is told once its connection has left it.
    if (!g.outermost)
        tellRefusal();
    if (!Transaction::anyOpen())
        for (const QString& box : std::exchange(g_ownBoxes, QStringList()))
            postOwnBox(box);
    // A failure met while a job held a transaction waits until none does, then is told when
    // the events waiting have run, unless a box of the job giving the reason told it first.
    QCoreApplication* app = QCoreApplication::instance();
    if (Transaction::anyOpen() || g.pending.isEmpty() || !app)
        return;
    const QString error = std::exchange(g.pending, QString());
    const quint64 action = g.id;
    QMetaObject::invokeMethod(
        app,
        [error, action] {
            if (action == g.id)
                tellOnce(error);
        },
        Qt::QueuedConnection);
}

QString ReadCheck::refusalText(const QString& reason)
{
    return QStringLiteral("Impossibile salvare: ") + reason + QStringLiteral(". Nessun dato è stato salvato.");
}

void ReadCheck::setWriteGateEnabled(bool enabled)
{
    g_gateOn = enabled;
}

ReadCheck::ModalWindow::ModalWindow() : m_opens(!g.failed), m_outerLevel(g_modalLevel)
{
    if (m_opens)
        g_modalLevel = loopLevel() + 1;
}

ReadCheck::ModalWindow::~ModalWindow()
{
    g_modalLevel = m_outerLevel;
}

ReadCheck::OwnAction::OwnAction(std::shared_ptr<Source> source)
    : m_saved(std::make_unique<ActionState>(std::exchange(g, ActionState()))), m_source(std::move(source))
{
    g.id = ++g_lastAction;
    g.source = m_source.get();
    m_check = std::make_unique<ReadCheck>();
}

ReadCheck::OwnAction::~OwnAction()
{
    // What the action left untold is told in a box of its own once the handler is over: the
    // box never waits inside a line's or a timer's handler, nor while a job holds its file.
    QString box;
    if (g.failed && !g.told && !m_check->m_told) {
        if (g.refusal == Refusal::Pending || !g.readFailed)
            box = refusalText(g.reason);
        else if (g.refusal == Refusal::None)
            box = QStringLiteral("Impossibile leggere i dati: ") + g.reason;
    }
    m_check->dismiss();
    g.refusal = Refusal::None;
    m_check.reset();
    g = std::move(*m_saved);
    if (box.isEmpty())
        return;
    // A source's box would take the operator's next click or key: its notice takes neither.
    if (m_source) {
        LockNotice::tell(box);
        return;
    }
    if (Transaction::anyOpen())
        g_ownBoxes.append(box);
    else
        postOwnBox(box);
}
