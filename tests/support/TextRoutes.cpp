/*
 * Brings a text into a line box, or an editable list's box, by one of four routes a test can loop
 * over. enterText gives the box the focus, selects all and sends Delete, then types, pastes, drops
 * or commits the text. lineOf finds the QLineEdit in an editable QComboBox; key and paste events
 * go to the box itself, while drag-and-drop and input-method events are sent straight to its line
 * edit.
 */
#include "support/TextRoutes.h"

#include "support/TypeText.h"

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

const char* routeName(TextRoute route)
{
    switch (route) {
    case TextRoute::Typed:
        return "typed";
    case TextRoute::Pasted:
        return "pasted";
    case TextRoute::Dropped:
        return "dropped";
    case TextRoute::InputMethod:
        return "committed by an input method";
    }
    // Reached only by a value outside the enumeration.
    return "";
}

namespace {

QLineEdit* lineOf(QWidget* box)
{
    if (auto* c = qobject_cast<QComboBox*>(box))
        return c->lineEdit();
    // Null for a widget that is neither a QComboBox nor a QLineEdit.
    return qobject_cast<QLineEdit*>(box);
}

void typeKeys(QWidget* box, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString ch(text[i]);
        // A surrogate pair goes out as one key event whose text has both halves; a lone half goes
        // alone.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ch += text[++i];
        // Control characters are typed by no key.
        if (ch.size() == 1 && ch[0].unicode() < 0x20)
            continue;
        const QChar c = ch[0];
        // ASCII letters take their upper-case code, which is Qt's key code for them: 'a' sends key
        // 0x41 with text "a". Any other character sends its own code, 'è' 0xE8.
        const int key = c.isLetter() && c.unicode() < 128 ? int(c.toUpper().unicode()) : int(c.unicode());
        QTest::sendKeyEvent(QTest::Press, box, Qt::Key(key), ch, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, box, Qt::Key(key), ch, Qt::NoModifier);
    }
}

void drop(QLineEdit* line, const QString& text)
{
    QMimeData data;
    data.setText(text);
    // Two pixels in from the left and half-way down: inside the box.
    const QPoint at(2, line->height() / 2);
    // Enter, move and drop are sent in the order a real drag delivers them; sendEvent is
    // synchronous, so `data` outlives each event.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(line, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(line, &move);
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(line, &dropped);
}

} // namespace

void enterText(QWidget* box, const QString& text, TextRoute route)
{
    QLineEdit* line = lineOf(box);
    box->setFocus();
    line->selectAll();
    // Delete goes to the box while its line edit holds the whole text selected, which empties it.
    QTest::keyClick(box, Qt::Key_Delete);
    switch (route) {
    case TextRoute::Typed:
        typeKeys(box, text);
        break;
    case TextRoute::Pasted:
        pasteText(box, text);
        break;
    case TextRoute::Dropped:
        drop(line, text);
        break;
    case TextRoute::InputMethod: {
        // Only a commit string, no preedit, so the text lands at once as committed.
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(line, &commit);
        break;
    }
    }
}
