#pragma once

// The key filters of code boxes (digits only) and time boxes (digits, with the dots of the
// swim time text put in while typing). The decision is a plain function over the key code and
// the box text; the event filters apply it to a QLineEdit.

#include <QObject>
#include <QString>

class QKeyEvent;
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

// The key code of a key event as a key-press handler sees it (Ctrl with a letter gives its
// control code), or -1 for keys that type no character or belong to the window (arrows, Delete,
// Tab, Escape, function keys), which the filters leave alone.
int keyCodeOf(const QKeyEvent& event);

// Applies a key decision to every key typed into a QLineEdit: refused keys are dropped (with a
// beep through Dialogs::beep() where the decision says so) and a "." is typed in after a key
// when it asks for one. The filter is parented to the box.
class LineEditKeyFilter : public QObject
{
    Q_OBJECT
public:
    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    explicit LineEditKeyFilter(QLineEdit* box);
    virtual KeyVerdict decide(int keyCode, const QString& boxText) const = 0;

private:
    QLineEdit* m_box;
};

// soloCifre on a code or year box: DigitKeyFilter::install(txtCodSoc).
class DigitKeyFilter : public LineEditKeyFilter
{
    Q_OBJECT
public:
    static DigitKeyFilter* install(QLineEdit* box);

protected:
    KeyVerdict decide(int keyCode, const QString& boxText) const override;

private:
    using LineEditKeyFilter::LineEditKeyFilter;
};

// tastoTempo on a time box: TimeKeyFilter::install(txtTempo). The filter sees only typed keys: what
// is pasted reaches the box unfiltered, so every time box is also completed by completeTimeBox when
// it is left and when its window saves.
class TimeKeyFilter : public LineEditKeyFilter
{
    Q_OBJECT
public:
    static TimeKeyFilter* install(QLineEdit* box);

protected:
    KeyVerdict decide(int keyCode, const QString& boxText) const override;

private:
    using LineEditKeyFilter::LineEditKeyFilter;
};

// Completes a time box by tempoOperatore and writes the result back; an empty box gets
// `emptyText`. A text that is not a time stays as it is, so that the box never shows one text and
// stores another: false.
bool completeTimeBox(QLineEdit* box, const QString& emptyText);

// The status panel's text for a time box whose text is not a time; `name` as the box is captioned.
QString timeBoxMessage(const QString& name);
