#pragma once

#include <QString>

class QWidget;

// Types text into a widget one key event per character, accented letters included
// (QTest::keyClicks cannot send those).
void typeText(QWidget* w, const QString& text);
// Sends a key to the control that has the focus (the main window when none has), as the
// operator's keyboard does.
void pressKey(int key);
