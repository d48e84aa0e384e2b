#pragma once

#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"
#include "support/TempStartup.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

class QWidget;
class frmAtletiManNew;

// A fresh start-up folder with the meet "TEST" open, the main window shown and active, the field
// colours set as at start-up and the dialogs scripted.
class OpenMeetTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    void addClub(const QString& code, const QString& name, const QString& region = QString());
    // One text per row: the columns joined by "|", NULL as "<null>".
    QStringList rows(const QString& sql);
    // Sends a key to the control that has the focus, as the operator's keyboard does.
    void press(int key);
    // Moves the focus from a field to the next as the operator's Tab does.
    void tab();
    // Types a surname and a name into the quick new-athlete window and picks a sex: what each of
    // its saves needs besides a year and a club.
    static void nameQuickAthlete(frmAtletiManNew& w);

    TempStartup ts;
    ScriptedDialogs dlg;
    QString meetPath;
};
