#pragma once

#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"
#include "support/TempStartup.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']';
}

class frmProgrammaGare;

// A meet "TEST" open with 8 lanes, 10 % absentees and 2, 4 and 5 minutes per heat for 50 m,
// 200 m and the 4x100 relay; the main window shown and active, the dialogs scripted.
class ProgrammeTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // One programme row: running number, event, its own minutes; the other key fields empty.
    void addEvent(int progr, const QString& gara, int durata = 0, const QString& livello = QString(),
                  const QString& data = QString(), const QString& ora = QString());
    void addEntries(const QString& gara, int count);
    // One text per row: the columns joined by "|", NULL as "<null>".
    QStringList rows(const QString& sql, const QVariantList& params = {});
    // The running numbers the window lists.
    QStringList listed();
    frmProgrammaGare& open();
    void closeWindow();
    // Types into a box that has the focus, one key per character.
    void typeInto(QWidget* box, const QString& text);
    void press(int key);

    TempStartup ts;
    ScriptedDialogs dlg;
};
