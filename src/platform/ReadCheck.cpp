#include "platform/ReadCheck.h"

#include "platform/Database.h"
#include "platform/Dialogs.h"

namespace {
// One thread runs the windows: the outermost check alive, if any.
ReadCheck* g_outermost = nullptr;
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
    if (!ok && step.m_error.isEmpty())
        step.m_error = error.isEmpty() ? QStringLiteral("errore sconosciuto") : error;
    return ok;
}

void ReadCheck::tell()
{
    if (m_outer || m_error.isEmpty() || m_told)
        return;
    m_told = true;
    tellFailure(m_error);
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
