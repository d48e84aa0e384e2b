#pragma once

class QPlainTextEdit;
class QWidget;

// A read-only box for a log of lines: fixed pitch, so blank-padded columns line up, no wrapping
// and a scroll bar always there.
QPlainTextEdit* makeLogBox(QWidget* parent, const char* objectName, double pointSize = 8.25);
