#include "shell/KeyFilters.h"

#include "platform/Dialogs.h"
#include "shell/SwimTimes.h"
#include "shell/ValueKinds.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>

KeyVerdict soloCifre(int keyCode)
{
    if ((keyCode >= '0' && keyCode <= '9') || keyCode == KeyBackspace)
        return {};
    return {.keep = false, .beep = true};
}

KeyVerdict tastoTempo(int keyCode, const QString& boxText)
{
    if (keyCode == KeyBackspace)
        return {};
    if (keyCode == '.') {
        if (boxText.isEmpty() || boxText.endsWith(u'.'))
            return {.keep = false};
        return {};
    }
    KeyVerdict v = soloCifre(keyCode);
    if (!v.keep)
        return v;
    // The dots of mm.ss.cc go in as the operator types: after the first digit, and after any
    // digit that does not follow a dot, until the box holds seven characters.
    const qsizetype n = boxText.size();
    if (n == 1 || (n >= 2 && n <= 6 && !boxText.endsWith(u'.')))
        v.appendDot = true;
    return v;
}

namespace {

// Paste, copy, cut, select all, undo and redo (Ctrl+V, C, X, A, Z, Y and the platform's own): they
// type no character.
bool isEditingKey(const QKeyEvent& event)
{
    for (const QKeySequence::StandardKey k : {QKeySequence::Paste, QKeySequence::Copy, QKeySequence::Cut,
                                              QKeySequence::SelectAll, QKeySequence::Undo, QKeySequence::Redo})
        if (event.matches(k))
            return true;
    // Ctrl+Y is the redo of most desktops, whichever one the platform names.
    return (event.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier &&
           (event.key() == Qt::Key_V || event.key() == Qt::Key_C || event.key() == Qt::Key_X ||
            event.key() == Qt::Key_A || event.key() == Qt::Key_Z || event.key() == Qt::Key_Y);
}

} // namespace

int keyCodeOf(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Backspace:
        return KeyBackspace;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KeyEnter;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Delete:
        return -1; // focus moves, window keys and editing keys type no character
    default:
        break;
    }
    // The desktop's editing keys type no character: the box does them, and what a paste brings
    // in meets the box's kind as a paste by Shift+Insert or the context menu does.
    if (isEditingKey(event))
        return -1;
    // Ctrl with another letter types its control character, which the filters refuse.
    if ((event.modifiers() & Qt::ControlModifier) && !(event.modifiers() & Qt::AltModifier) &&
        event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z)
        return event.key() - Qt::Key_A + 1;
    const QString text = event.text();
    if (text.isEmpty())
        return -1;
    const char16_t c = text.at(0).unicode();
    if (c < 32 || c == 127)
        return -1;
    return c;
}

LineEditKeyFilter::LineEditKeyFilter(QLineEdit* box) : QObject(box), m_box(box) {}

bool LineEditKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || watched != m_box)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const int code = keyCodeOf(*key);
    if (code < 0)
        return false;
    // Typing over a selection replaces it: the rule applies to the text that results.
    QString text = m_box->text();
    if (m_box->hasSelectedText())
        text.remove(m_box->selectionStart(), m_box->selectedText().size());
    const KeyVerdict v = decide(code, text);
    if (v.beep)
        Dialogs::beep();
    if (!v.keep)
        return true;
    if (!v.appendDot)
        return false;

    // The key must be in the box before the dot follows it. The box takes the key directly, so
    // filters installed after this one do not see it twice; the dot is typed like any key and
    // goes through this same filter.
    static_cast<QObject*>(m_box)->event(key);
    QKeyEvent dot(QEvent::KeyPress, Qt::Key_Period, Qt::NoModifier, QStringLiteral("."));
    QCoreApplication::sendEvent(m_box, &dot);
    return true;
}

DigitKeyFilter* DigitKeyFilter::install(QLineEdit* box)
{
    auto* f = new DigitKeyFilter(box);
    box->installEventFilter(f);
    return f;
}

KeyVerdict DigitKeyFilter::decide(int keyCode, const QString&) const
{
    return soloCifre(keyCode);
}

TimeKeyFilter* TimeKeyFilter::install(QLineEdit* box)
{
    auto* f = new TimeKeyFilter(box);
    box->installEventFilter(f);
    // What is pasted passes no key: the paste rule of every box holds it whole.
    ValueKinds::holdPastesWhole(box);
    return f;
}

KeyVerdict TimeKeyFilter::decide(int keyCode, const QString& boxText) const
{
    return tastoTempo(keyCode, boxText);
}

bool completeTimeBox(QLineEdit* box, const QString& emptyText)
{
    const std::optional<QString> time = tempoOperatore(box->text());
    if (!time)
        return false;
    const QString shown = time->isEmpty() ? emptyText : *time;
    if (box->text() != shown)
        box->setText(shown);
    return true;
}

QString timeBoxMessage(const QString& name)
{
    return QStringLiteral("Tempo non valido: ") + name;
}
