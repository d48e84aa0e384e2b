/*
 * Has another program hold a meet file under an exclusive transaction on a second connection, then
 * frees the file at a chosen moment: when the first box saying the file is in use appears, or when
 * a read fails. Hooks set on ScriptedDialogs or ReadCheck call release. The destructor removes
 * those hooks before releasing, so no hook outlives the object. letGoAtFirstBox wraps one action
 * in this. readRefused and saveRefused build the texts the boxes are expected to show.
 */
#include "support/HeldMeet.h"

#include "platform/ReadCheck.h"
#include "shell/deOrvex.h"

#include <gtest/gtest.h>

#include <QDir>

HeldMeet::HeldMeet(const QString& path) : m_other(QStringLiteral("heldMeet"))
{
    deOrvex::Manifestazione().setBusyTimeout(50);
    // The file counts as held only when the open and the exclusive BEGIN both succeed; otherwise
    // release does nothing.
    m_held = m_other.openFile(path) && m_other.executeScript(QStringLiteral("BEGIN EXCLUSIVE"));
}

HeldMeet::~HeldMeet()
{
    // The hooks capture this, so they are removed before the object goes.
    if (m_dialogs)
        m_dialogs->whenShown({});
    if (m_atFailedRead)
        ReadCheck::setFailedReadHook({});
    release();
}

void HeldMeet::release()
{
    if (!m_held)
        return;
    // Rolling back ends the exclusive transaction, which is what frees the lock for the program's
    // own connection.
    m_other.executeScript(QStringLiteral("ROLLBACK"));
    m_other.close();
    m_held = false;
}

void HeldMeet::releaseAtBox(ScriptedDialogs& dialogs, std::function<void()> atBox)
{
    m_dialogs = &dialogs;
    dialogs.whenShown([this, atBox = std::move(atBox)](const Dialogs::Message& m) {
        // Other boxes pass through untouched; only a text naming the file as in use triggers the
        // release.
        if (!m.text.contains(QStringLiteral(" in uso da un altro programma")))
            return;
        if (atBox)
            atBox();
        release();
    });
}

void HeldMeet::releaseAtFailedRead()
{
    m_atFailedRead = true;
    ReadCheck::setFailedReadHook([this] { release(); });
}

QStringList HeldMeet::letGoAtFirstBox(const QString& path, ScriptedDialogs& dialogs,
                                      const std::function<void()>& action)
{
    HeldMeet held(path);
    EXPECT_TRUE(held.isHeld());
    held.releaseAtBox(dialogs);
    ReadCheck::newAction();
    dialogs.clear();
    action();
    // Still held here means no in-use box ran the hook during the action.
    EXPECT_FALSE(held.isHeld()) << "no box said the file is in use";
    ReadCheck::newAction();
    return dialogs.messageTexts();
}

QString HeldMeet::saveRefused(const QString& path)
{
    // Reuses the read box's tail after its prefix, so the two texts can't drift apart: for a path
    // P it gives "Impossibile salvare: il file P è in uso da un altro programma; riprovare quando
    // l'altro programma ha finito. Nessun dato è stato salvato."
    return QStringLiteral("Impossibile salvare: ") +
           readRefused(path).mid(QStringLiteral("Impossibile leggere i dati: ").size()) +
           QStringLiteral(". Nessun dato è stato salvato.");
}

QString HeldMeet::readRefused(const QString& path)
{
    return QStringLiteral("Impossibile leggere i dati: il file ") + QDir::toNativeSeparators(path) +
           QStringLiteral(" è in uso da un altro programma; riprovare quando l'altro programma ha finito");
}
