#pragma once

#include <QString>
#include <QStringList>

class ScriptedDialogs;

// What the log window showed when the operator closed it.
struct LogSeen
{
    bool shown = false;
    QString caption;
    QStringList ok;
    QStringList ko;
};

// The next modal window must be the log window: it is read into *seen and closed with "Esci".
void expectLog(ScriptedDialogs& dialogs, LogSeen* seen);
// How many log windows were shown so far.
int logsShown(const ScriptedDialogs& dialogs);
