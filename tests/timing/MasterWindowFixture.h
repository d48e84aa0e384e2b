#pragma once

#include "TimingFixture.h"
#include "support/FakeSerialLine.h"
#include "support/ScriptedDialogs.h"

#include <QByteArray>
#include <QStringList>
#include <QVector>

class frmDigitechMaster;

// The console window on an open meet, opened from the main window's menu. With useFake() its
// line is a FakeSerialLine; otherwise a real port (COM1 in the start-up folder).
class MasterWindowTest : public TimingTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    void useFake();
    void openWindow();
    frmDigitechMaster& w();
    // The events log's lines, without their CR LF.
    QStringList eventLines() const;
    // What the window wrote to the fake line since the last call.
    QByteArray sent();

    ScriptedDialogs dialogs;
    FakeSerialLine* fake = nullptr;
    QVector<QStringList> printed;
};
