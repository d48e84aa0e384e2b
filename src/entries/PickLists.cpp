/*
 * Sets and fills the entry window's pick lists. Two functions hand the selection work to Boxes,
 * and the rest return the item lists.
 */
#include "entries/PickLists.h"

#include "shell/Boxes.h"

#include <QComboBox>

namespace PickLists {

void mostraVoce(QComboBox* box, const QString& text)
{
    Boxes::showValue(box, text);
}

void nessunaVoce(QComboBox* box)
{
    // Extra items are dropped first, so index -1 then leaves no selection and no leftover value.
    Boxes::dropExtraItems(box);
    box->setCurrentIndex(-1);
}

// When from is greater than to, no numbers are added. For example, numeri(1, 3, true) gives "",
// "1", "2", "3".
QStringList numeri(int from, int to, bool vuotoPrima)
{
    QStringList out;
    if (vuotoPrima)
        out.append(QString());
    for (int i = from; i <= to; ++i)
        out.append(QString::number(i));
    return out;
}

QStringList categorieGara()
{
    // The order is the items' order in the list. The empty items sit at index 0 and index 10,
    // seventeen items in all.
    return {QString(),
            QStringLiteral("Propaganda"),
            QStringLiteral("Esordienti C"),
            QStringLiteral("Esordienti B"),
            QStringLiteral("Esordienti A"),
            QStringLiteral("Ragazzi"),
            QStringLiteral("Juniores"),
            QStringLiteral("Cadetti"),
            QStringLiteral("Seniores"),
            QStringLiteral("Assoluti"),
            QString(),
            QStringLiteral("Amatori 20"),
            QStringLiteral("Allievi"),
            QStringLiteral("Baby"),
            QStringLiteral("Esordienti"),
            QStringLiteral("Giovanissimi"),
            QStringLiteral("Over")};
}

QStringList livelliGara()
{
    return {QString(), QStringLiteral("Eliminatorie"), QStringLiteral("Semi-Finali"), QStringLiteral("Finali")};
}

} // namespace PickLists
