#pragma once

#include <QString>

class QWidget;

// Types text into a widget one key event per character, accented letters included
// (QTest::keyClicks cannot send those).
void typeText(QWidget* w, const QString& text);
// Pastes text where a box's cursor stands, by Shift+Insert.
void pasteText(QWidget* box, const QString& text);
// Replaces what a line box or an editable list holds, as the operator does: all of it selected and
// deleted, then the text pasted, or typed key by key (control characters, which no key types, left
// out).
void replaceText(QWidget* box, const QString& text, bool pasted);
// Sends a key to the control that has the focus (the main window when none has), as the
// operator's keyboard does.
void pressKey(int key);
