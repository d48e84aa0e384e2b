#pragma once

// The key filters of code boxes (digits only) and time boxes (digits, with the dots of the
// swim time text put in while typing). The decision is a plain function over the key code and
// the box text; the event filters apply it to a QLineEdit.

#include <QObject>
#include <QString>

class QLineEdit;

// What to do with a key that arrives in a box, before its character is inserted.
struct KeyVerdict
{
    bool keep = true;       // false: the key is discarded
    bool beep = false;      // the key was refused with a beep
    bool appendDot = false; // after the key is inserted, a "." keystroke follows (through the same filter)
};

// Key codes as a key-press handler sees them: the character's code, 8 for Backspace, 13 for Enter.
constexpr int KeyBackspace = 8;
constexpr int KeyEnter = 13;

// Digits and Backspace pass; any other key is discarded with a beep.
KeyVerdict soloCifre(int keyCode);

// Filter of a time box whose text is `boxText` when the key arrives: Backspace passes; "." is
// dropped silently into an empty box or after a "."; other keys go through soloCifre; a digit
// typed into a box of 1 character, or of 2 to 6 not ending in ".", is followed by a ".".
KeyVerdict tastoTempo(int keyCode, const QString& boxText);

// The key code of a key event as a key-press handler sees it, or -1 for keys that type no
// character (arrows, Delete, Tab, function keys), which the filters leave alone.
class QKeyEvent;
int keyCodeOf(const QKeyEvent& event);

// Applies soloCifre to every key typed into a QLineEdit (beeps through Dialogs::beep()).
// The filter is parented to the box: DigitKeyFilter::install(txtCodSoc).
class DigitKeyFilter : public QObject
{
    Q_OBJECT
public:
    static DigitKeyFilter* install(QLineEdit* box);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit DigitKeyFilter(QLineEdit* box);
};

// Applies tastoTempo to every key typed into a QLineEdit: refused keys are dropped (with a beep
// through Dialogs::beep() where the filter says so) and the dots are typed in after digits.
class TimeKeyFilter : public QObject
{
    Q_OBJECT
public:
    static TimeKeyFilter* install(QLineEdit* box);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TimeKeyFilter(QLineEdit* box);
    QLineEdit* m_box;
};
