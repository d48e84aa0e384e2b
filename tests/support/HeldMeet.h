#pragma once

#include "platform/Database.h"
#include "support/ScriptedDialogs.h"

#include <QString>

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
    void releaseAtBox(ScriptedDialogs& dialogs);

    // The box a read of the held file gives.
    static QString readRefused(const QString& path);

private:
    Connection m_other;
    bool m_held = false;
    ScriptedDialogs* m_dialogs = nullptr; // the dialogs whose boxes let the file go
};
