#include "shell/FieldColours.h"

#include "shell/Globals.h"
#include "shell/ValueKinds.h"

#include <QEvent>
#include <QFocusEvent>
#include <QWidget>

namespace {
const char* const kRedProperty = "orvexRosso";
const char* const kColourProperty = "orvexColore";
} // namespace

FieldColours::FieldColours(QObject* parent) : QObject(parent) {}

void FieldColours::add(QWidget* field)
{
    add(field, Options());
}

void FieldColours::add(QWidget* field, Options options)
{
    m_fields.append(field);
    m_options.append(options);
    field->installEventFilter(this);
    // The kind of value of the box is then checked here, before the window's leaving rule.
    field->setProperty("fieldColours", true);
}

void FieldColours::leave(QWidget* field)
{
    if (!ValueKinds::check(field, false))
        return;
    if (onLeave)
        onLeave(field);
    ValueKinds::markLeft(field);
}

QColor FieldColours::toColor(int v)
{
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

int FieldColours::normalColour()
{
    return int(coloreNormale.toNumber());
}

int FieldColours::focusColour()
{
    return int(coloreFocus.toNumber());
}

void FieldColours::paint(QWidget* field, int bbggrr)
{
    const QColor c = toColor(bbggrr);
    QPalette p = field->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Base, c);
        p.setColor(group, QPalette::Button, c);
    }
    field->setPalette(p);
    field->setProperty(kColourProperty, bbggrr);
    field->setProperty(kRedProperty, bbggrr == kRed);
}

bool FieldColours::isRed(QWidget* field) const
{
    return field->property(kRedProperty).toBool();
}

int FieldColours::colourOf(const QWidget* field)
{
    const QVariant v = field->property(kColourProperty);
    if (v.isValid())
        return v.toInt();
    const QColor c = field->palette().color(QPalette::Active, QPalette::Base);
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

void FieldColours::lock(bool locked)
{
    coloreSfondo = locked ? QString::number(kWhite) : coloreNormale.toText();
    for (QWidget* f : std::as_const(m_fields))
        f->setEnabled(!locked);
    // Painted after every field is disabled: disabling the focused field moves the focus and
    // would colour the fields it passes through.
    const int colour = locked ? kWhite : normalColour();
    for (QWidget* f : std::as_const(m_fields)) {
        paint(f, colour);
        // What the window put in the fields (cleared, or a row shown) is no change of the operator.
        ValueKinds::markLeft(f);
    }
}

bool FieldColours::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    const int i = m_fields.indexOf(w);
    if (i < 0)
        return false;
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // The window losing or regaining activation (a message box, another window) is no move
    // between fields.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return false;
    const Options& o = m_options[i];
    const bool browse = browsing && browsing();
    if (event->type() == QEvent::FocusIn) {
        // What the field held when the operator came into it: a save by key runs the field's
        // leaving rule only when he changed it since.
        w->setProperty(ValueKinds::kTextAtFocus, ValueKinds::shownText(w));
        if (o.focusColour && !(o.keepRedOnFocus && isRed(w)) && (o.focusWhileBrowsing || !browse))
            paint(w, focusColour());
    } else {
        if (o.focusColour)
            paint(w, o.whiteWhenLeftBrowsing && browse ? kWhite : normalColour());
        leave(w);
    }
    return false;
}
