/*
 * Reads the log window through the scripted dialogs. expectLog queues a handler for the next modal
 * window that copies its caption and both line lists, then presses Esci. logsShown counts the
 * modal records of that window's class.
 */
#include "support/LogWindow.h"

#include "entryfiles/frmLogIscrizioni.h"
#include "support/ScriptedDialogs.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

void expectLog(ScriptedDialogs& dialogs, LogSeen* seen)
{
    dialogs.onModal([seen](QWidget* w) {
        auto* log = qobject_cast<frmLogIscrizioni*>(w);
        // Any other window in its place fails the test, and nothing is read.
        ASSERT_NE(log, nullptr);
        seen->shown = true;
        seen->caption = log->lblLog1->text();
        seen->ok = frmLogIscrizioni::righe(log->txtLogOK);
        seen->ko = frmLogIscrizioni::righe(log->txtLogKO);
        QTest::mouseClick(log->cmdEsci, Qt::LeftButton);
    });
}

int logsShown(const ScriptedDialogs& dialogs)
{
    int n = 0;
    for (const auto& r : dialogs.records())
        n += r.kind == ScriptedDialogs::Record::Kind::Modal && r.prompt == QLatin1String("frmLogIscrizioni");
    return n;
}
