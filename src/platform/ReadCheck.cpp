#include "platform/ReadCheck.h"

#include "platform/Database.h"
#include "platform/Dialogs.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <utility>

namespace {
// One thread runs the windows: the outermost check alive, if any.
ReadCheck* g_outermost = nullptr;

// The operator's current action: whether a read failed in it, whether that was told, and the
// depth of the event loop it failed in (a box shown for it runs a loop of its own, one deeper).
bool g_failed = false;
bool g_told = false;
QString g_reason; // the action's first failure, as the database gave it
int g_failedAt = 0;
int g_action = 0;  // counts the operator's actions
QString g_pending; // a failure met while a transaction was open, told once none is

// The write gate: a read of a file failed in the action; a write it refused waits to be told
// (Pending) or has been (Told).
bool g_gateOn = true;
bool g_readFailed = false;
enum class Refusal { None, Pending, Told };
Refusal g_refusal = Refusal::None;
bool g_tellingRefusal = false;
// The level at which the modal window on top waits for the operator (0: none open).
int g_modalLevel = 0;
std::function<void()> g_failedReadHook;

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
        const bool atInput = loopLevel() <= std::max(g_failedAt, 1) || loopLevel() == g_modalLevel;
        if ((g_failed || g_told) && atInput)
            ReadCheck::newAction();
    });
}

void noteActionFailed(const QString& error)
{
    if (!g_failed) {
        g_failedAt = loopLevel();
        g_reason = error;
    }
    g_failed = true;
    watchForIdle();
}

void tellRefusal()
{
    if (g_refusal != Refusal::Pending)
        return;
    g_refusal = Refusal::Told;
    // It says the read's reason too: a later box repeating it is left out.
    g_told = true;
    g_tellingRefusal = true;
    Dialogs::msgBox(ReadCheck::refusalText(g_reason), Dialogs::Buttons::OK, Dialogs::Icon::Critical);
    g_tellingRefusal = false;
}

void tellOnce(const QString& error)
{
    if (g_told)
        return;
    // A box waits for the operator: never while a job holds its file in a transaction.
    if (Transaction::anyOpen()) {
        if (g_pending.isEmpty())
            g_pending = error;
        return;
    }
    ReadCheck::tellFailure(error);
    // Unless the action ended while the box waited for the operator.
    g_told = g_failed;
}
} // namespace

ReadCheck::ReadCheck(Step step)
{
    if (g_outermost)
        m_outer = g_outermost;
    else
        g_outermost = this;
    if (step == Step::Saving)
        (m_outer ? m_outer : this)->m_saving = true;
}

ReadCheck::~ReadCheck()
{
    if (m_outer)
        return;
    g_outermost = nullptr;
    tell();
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
        // the save's own box giving the reason meanwhile is left out.
        if (step.m_saving && g_refusal == Refusal::None)
            g_refusal = Refusal::Pending;
    }
    return ok;
}

void ReadCheck::tell()
{
    if (m_outer)
        return;
    // A write refused in the step says all its box would.
    if (g_refusal == Refusal::Pending) {
        m_told = true;
        tellRefusal();
        return;
    }
    if (m_error.isEmpty() || m_told)
        return;
    m_told = true;
    tellOnce(m_error);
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
    g_readFailed = true;
    if (g_outermost)
        g_outermost->note(false, reason);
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
    noteActionFailed(error.isEmpty() ? QStringLiteral("errore sconosciuto") : error);
}

bool ReadCheck::tellsFailure(const QString& text)
{
    if (g_tellingRefusal)
        return true;
    // A refusal still to be told says it: the box would be its repeat.
    if (g_refusal == Refusal::Pending && !g_reason.isEmpty() && text.contains(g_reason))
        return false;
    if (!g_failed || g_reason.isEmpty() || !text.contains(g_reason))
        return true;
    if (g_told)
        return false;
    g_told = true;
    return true;
}

bool ReadCheck::actionFailed()
{
    return g_failed;
}

QString ReadCheck::actionFailure()
{
    return g_failed ? g_reason : QString();
}

void ReadCheck::newAction()
{
    ++g_action;
    g_pending.clear();
    g_failed = false;
    g_told = false;
    g_reason.clear();
    g_readFailed = false;
    g_refusal = Refusal::None;
}

bool ReadCheck::writesRefused()
{
    return g_gateOn && g_readFailed;
}

QString ReadCheck::refuseWrite(bool inTransaction)
{
    if (g_refusal == Refusal::None)
        g_refusal = Refusal::Pending;
    if (!inTransaction && !g_outermost)
        tellRefusal();
    return g_reason;
}

void ReadCheck::transactionEnded()
{
    // A write refused in the transaction is told once its connection has left it.
    if (!g_outermost)
        tellRefusal();
    // A failure met while a job held a transaction waits until none does, then is told when
    // the events waiting have run, unless a box of the job giving the reason told it first.
    QCoreApplication* app = QCoreApplication::instance();
    if (Transaction::anyOpen() || g_pending.isEmpty() || !app)
        return;
    const QString error = std::exchange(g_pending, QString());
    const int action = g_action;
    QMetaObject::invokeMethod(
        app,
        [error, action] {
            if (action == g_action)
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

ReadCheck::ModalWindow::ModalWindow() : m_opens(!g_failed), m_outerLevel(g_modalLevel)
{
    if (m_opens)
        g_modalLevel = loopLevel() + 1;
}

ReadCheck::ModalWindow::~ModalWindow()
{
    g_modalLevel = m_outerLevel;
}
