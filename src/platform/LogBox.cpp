/*
 * Builds a read-only, unwrapped plain-text box in Courier New, with the vertical scroll bar always
 * shown; the parent owns it.
 */
#include "platform/LogBox.h"

#include <QPlainTextEdit>

QPlainTextEdit* makeLogBox(QWidget* parent, const char* objectName, double pointSize)
{
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QString::fromUtf8(objectName));
    box->setReadOnly(true);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont f(QStringLiteral("Courier New"));
    // If Courier New is missing, the style hint lets Qt pick another fixed-pitch face.
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(pointSize);
    box->setFont(f);
    return box;
}
