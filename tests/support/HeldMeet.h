#pragma once

#include "platform/Database.h"

#include <QString>

// The open meet's file held by another connection with an exclusive lock, as a long job of a
// second copy of the program holds it: the program can neither read nor write it until the
// lock goes. The program's own connection waits for it only briefly, to keep the test fast.
class HeldMeet
{
public:
    explicit HeldMeet(const QString& path);
    ~HeldMeet() { release(); }
    HeldMeet(const HeldMeet&) = delete;
    HeldMeet& operator=(const HeldMeet&) = delete;

    bool isHeld() const { return m_held; }
    void release();

    // The box a read of the held file gives.
    static QString readRefused(const QString& path);

private:
    Connection m_other;
    bool m_held = false;
};
