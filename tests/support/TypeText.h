#pragma once

#include <QString>

class QWidget;

// Types text into a widget one key event per character, accented letters included
// (QTest::keyClicks cannot send those).
void typeText(QWidget* w, const QString& text);
