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
        if ((g_failed || g_told) && loopLevel() <= std::max(g_failedAt, 1))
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

ReadCheck::ReadCheck()
{
    if (g_outermost)
        m_outer = g_outermost;
    else
        g_outermost = this;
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
    }
    return ok;
}

void ReadCheck::tell()
{
    if (m_outer || m_error.isEmpty() || m_told)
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
    if (g_outermost)
        g_outermost->note(false, reason);
    else
        tellOnce(reason);
}

void ReadCheck::failedWrite(const QString& error)
{
    noteActionFailed(error.isEmpty() ? QStringLiteral("errore sconosciuto") : error);
}

bool ReadCheck::tellsFailure(const QString& text)
{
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

void ReadCheck::transactionsEnded()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (g_pending.isEmpty() || !app)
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

void ReadCheck::newAction()
{
    ++g_action;
    g_pending.clear();
    g_failed = false;
    g_told = false;
    g_reason.clear();
}
