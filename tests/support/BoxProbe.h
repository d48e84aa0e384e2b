#pragma once

#include "platform/Dialogs.h"
#include "support/ScriptedDialogs.h"

#include <QStringList>
#include <functional>
#include <utility>

// What the message boxes of an action said, and whether a condition held while each was on
// screen (for example that no write was left open behind it).
struct BoxesShown
{
    QStringList texts;
    bool heldAtEveryBox = true;
};

// Runs `action` with scripted dialogs that test `condition` at every message box, then gives the
// dialogs back to `own` (the test's own script).
inline BoxesShown boxesWhile(const std::function<void()>& action, const std::function<bool()>& condition,
                             ScriptedDialogs& own)
{
    class Probe : public ScriptedDialogs
    {
    public:
        explicit Probe(const std::function<bool()>& c) : m_condition(c) {}
        Dialogs::Answer message(const Dialogs::Message& m) override
        {
            held = held && m_condition();
            return ScriptedDialogs::message(m);
        }
        bool held = true;

    private:
        const std::function<bool()>& m_condition;
    };
    BoxesShown out;
    {
        Probe probe(condition);
        action();
        out.texts = probe.messageTexts();
        out.heldAtEveryBox = probe.held;
    }
    Dialogs::setService(&own);
    return out;
}
