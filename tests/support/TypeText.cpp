/*
 * Key-level helpers that enter text as the operator would. typeText sends one press and release
 * per QChar; pasteText puts the text on the clipboard and presses Shift+Insert; replaceText
 * empties a box with select-all and Delete before pasting or typing; pressKey sends a key to
 * whatever holds the focus.
 */
#include "support/TypeText.h"

#include "shell/frmMain.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>

void typeText(QWidget* w, const QString& text)
{
    for (QChar c : text) {
        // ASCII letters send their upper-case code as the key with the real character as text: 'e'
        // sends 0x45 with "e".
        const int key = c.isLetter() && c.unicode() < 128 ? int(c.toUpper().unicode()) : int(c.unicode());
        QTest::sendKeyEvent(QTest::Press, w, Qt::Key(key), QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w, Qt::Key(key), QString(c), Qt::NoModifier);
    }
}

void pasteText(QWidget* box, const QString& text)
{
    box->setFocus();
    QApplication::clipboard()->setText(text);
    // The clipboard is set first, since Shift+Insert pastes what it holds then.
    QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
}

void replaceText(QWidget* box, const QString& text, bool pasted)
{
    box->setFocus();
    if (auto* c = qobject_cast<QComboBox*>(box))
        c->lineEdit()->selectAll();
    else
        static_cast<QLineEdit*>(box)->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    if (pasted) {
        pasteText(box, text);
    } else {
        QString keys = text;
        // Characters U+0000 to U+001F are dropped before typing; pasting keeps them.
        keys.remove(QRegularExpression(QStringLiteral("[\\x00-\\x1F]")));
        typeText(box, keys);
    }
}

void pressKey(int key)
{
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = &frmMain::instance();
    QTest::keyClick(target, Qt::Key(key));
}
