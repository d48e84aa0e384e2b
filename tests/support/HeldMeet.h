#pragma once

#include "platform/Database.h"
#include "support/ScriptedDialogs.h"

#include <QString>
#include <QStringList>
#include <functional>

// The open meet's file held by another connection with an exclusive lock, as a long job of a
// second copy of the program holds it: the program can neither read nor write it until the
// lock goes. The program's own connection waits for it only briefly, to keep the test fast.
class HeldMeet
{
public:
    explicit HeldMeet(const QString& path);
    ~HeldMeet();
    HeldMeet(const HeldMeet&) = delete;
    HeldMeet& operator=(const HeldMeet&) = delete;

    bool isHeld() const { return m_held; }
    void release();
    // The other program lets go while the first box saying the file is in use is still open (a
    // backup tool that finishes in a few seconds): what the action does after that box runs on a
    // free file.
    // `atBox` runs first, with the box up (what the windows show behind it).
    void releaseAtBox(ScriptedDialogs& dialogs, std::function<void()> atBox = {});
    // The other program lets go right after the program's first read of the file failed, before
    // any box: a box held back until a job's transaction ends comes too late to free the file
    // for the rest of the job.
    void releaseAtFailedRead();

    // Runs `action` as the operator's next action while another program holds the file at
    // `path` and lets it go at the first box saying so; returns the boxes the action showed. The
    // test fails when the file could not be held or no such box came.
    static QStringList letGoAtFirstBox(const QString& path, ScriptedDialogs& dialogs,
                                       const std::function<void()>& action);

    // The box a read of the held file gives.
    static QString readRefused(const QString& path);
    // The one box of a save that the held file stopped.
    static QString saveRefused(const QString& path);

private:
    Connection m_other;
    bool m_held = false;
    ScriptedDialogs* m_dialogs = nullptr; // the dialogs whose boxes let the file go
    bool m_atFailedRead = false;
};
