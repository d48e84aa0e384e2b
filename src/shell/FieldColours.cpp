#include "shell/FieldColours.h"

#include "platform/Dialogs.h"
#include "platform/TextOrNumber.h"
#include "shell/Globals.h"

#include <QEvent>
#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace FieldColours {

namespace {

const char* const kColourProperty = "fieldColour";

class FocusTracker : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w)
            return false;
        if (e->type() == QEvent::FocusIn && !isRed(w))
            paint(w, focus());
        else if (e->type() == QEvent::FocusOut)
            paint(w, normal());
        return false;
    }
};

} // namespace

QColor fromNumber(const TextOrNumber& bgr)
{
    const auto v = static_cast<quint32>(bgr.toNumber());
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

QColor normal()
{
    // Before the start-up has set the colours a field still looks editable.
    return coloreNormale.isUnset() ? fromNumber(TextOrNumber(0xC0FFFF)) : fromNumber(coloreNormale);
}

QColor focus()
{
    return coloreFocus.isUnset() ? fromNumber(TextOrNumber(0xFFFF)) : fromNumber(coloreFocus);
}

QColor red()
{
    return QColor(255, 0, 0);
}

void paint(QWidget* field, const QColor& colour)
{
    QPalette p = field->palette();
    // A line edit paints Base; a pick-only list paints Button.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Base, colour);
        p.setColor(group, QPalette::Button, colour);
    }
    field->setPalette(p);
    field->setAutoFillBackground(true);
    field->setProperty(kColourProperty, colour);
}

QColor colourOf(const QWidget* field)
{
    const QVariant v = field->property(kColourProperty);
    return v.isValid() ? v.value<QColor>() : field->palette().color(QPalette::Base);
}

bool isRed(const QWidget* field)
{
    return colourOf(field) == red();
}

void trackFocus(QWidget* field)
{
    field->installEventFilter(new FocusTracker(field));
}

void refuse(QWidget* field)
{
    field->setFocus(Qt::OtherFocusReason);
    paint(field, red());
    Dialogs::beep();
}

} // namespace FieldColours
