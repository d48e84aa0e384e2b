#pragma once

#include <QStringList>

#include <initializer_list>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QWidget;

// The fields of the record windows, made one way everywhere.
namespace Boxes {

// A drop-down list of fixed width with no item shown. An editable one keeps what is typed as
// typed until the box is left: no completion, nothing added to the list.
QComboBox* list(QWidget* parent, const char* name, bool editable, const QStringList& items, int width);

// The items of a birth-year list: an empty item, then the years from `first` to the current
// year by the machine's clock, so the list never stops short of this season.
QStringList yearsToThisYear(int first);

// A text box of fixed width; a maxLength of 0 leaves its length free.
QLineEdit* text(QWidget* parent, const char* name, int maxLength, int width);

// Shows `value` in a list. A value the list lacks is added as an extra item, gone at the next
// call, so that a save keeps a value the list does not know; "" shows the first empty item, if any.
void showValue(QComboBox* box, const QString& value);
// The first item that is the same event key as `value` by the event index's rule (A-Z case aside:
// "RAGAZZI" finds "Ragazzi", "élite" never finds "ÉLITE"); -1 when none is.
int findKey(const QComboBox* box, const QString& value);
// Takes the extra item away again.
void dropExtraItems(QComboBox* box);

// The width a button needs to show its caption (and icon) whole, with the style's margins.
int captionWidth(const QAbstractButton* button);
// A row of controls placed by hand, left to right: each button too narrow for its caption is
// widened, and the controls after it move right by as much as the row needs, never left.
void fitCaptions(std::initializer_list<QWidget*> row, int gap = 6);

} // namespace Boxes
