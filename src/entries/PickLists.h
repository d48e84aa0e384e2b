#pragma once

#include <QString>
#include <QStringList>

class QComboBox;

// The pick-only lists of the entry window show a stored value even when they lack it, as an
// extra item that goes again when the next row is shown, so a save keeps the value unless
// another item is picked.
namespace PickLists {

// Selects the item with exactly this text, adding it as an extra item when missing; an empty
// text the list lacks selects nothing.
void mostraVoce(QComboBox* box, const QString& text);
// No selection, and no extra item.
void nessunaVoce(QComboBox* box);

// The numbers from..to as items, after an empty item when asked.
QStringList numeri(int from, int to, bool vuotoPrima);
// The event categories: seventeen items, two of them empty.
QStringList categorieGara();
// The levels: an empty item, "Eliminatorie", "Semi-Finali", "Finali".
QStringList livelliGara();

} // namespace PickLists
