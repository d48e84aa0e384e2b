#pragma once

#include <QColor>
#include <QObject>

class QWidget;
class TextOrNumber;

// The field colours of the editing windows: the editable colour, the focus colour laid over it
// while a field has the focus (never over red), white for a locked field, red for a field that
// failed a check.
namespace FieldColours {

// A colour kept as the legacy 0xBBGGRR number.
QColor fromNumber(const TextOrNumber& bgr);
QColor normal(); // coloreNormale
QColor focus();  // coloreFocus
QColor red();

// Paints the field's background; remembers the colour so tests and the focus rule can read it.
void paint(QWidget* field, const QColor& colour);
QColor colourOf(const QWidget* field);
bool isRed(const QWidget* field);

// Gives the field the focus colour when it gets the focus (unless red) and the normal colour
// when it loses it, red or not.
void trackFocus(QWidget* field);

// A failed check: the field turns red, takes the focus, and the computer beeps.
void refuse(QWidget* field);

} // namespace FieldColours
