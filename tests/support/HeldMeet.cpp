#include "support/HeldMeet.h"

#include "shell/deOrvex.h"

#include <QDir>

HeldMeet::HeldMeet(const QString& path) : m_other(QStringLiteral("heldMeet"))
{
    deOrvex::Manifestazione().setBusyTimeout(50);
    m_held = m_other.openFile(path) && m_other.executeScript(QStringLiteral("BEGIN EXCLUSIVE"));
}

void HeldMeet::release()
{
    if (!m_held)
        return;
    m_other.executeScript(QStringLiteral("ROLLBACK"));
    m_other.close();
    m_held = false;
}

QString HeldMeet::readRefused(const QString& path)
{
    return QStringLiteral("Impossibile leggere i dati: il file ") + QDir::toNativeSeparators(path) +
           QStringLiteral(" è in uso da un altro programma; riprovare quando l'altro programma ha finito");
}
