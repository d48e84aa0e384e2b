#include "support/TypeText.h"

#include "shell/frmMain.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

void typeText(QWidget* w, const QString& text)
{
    for (QChar c : text) {
        const int key = c.isLetter() && c.unicode() < 128 ? int(c.toUpper().unicode()) : int(c.unicode());
        QTest::sendKeyEvent(QTest::Press, w, Qt::Key(key), QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w, Qt::Key(key), QString(c), Qt::NoModifier);
    }
}

void pressKey(int key)
{
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = &frmMain::instance();
    QTest::keyClick(target, Qt::Key(key));
}
