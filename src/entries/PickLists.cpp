#include "entries/PickLists.h"

#include <QComboBox>

namespace PickLists {

namespace {
constexpr int kExtraRole = Qt::UserRole + 1;

void rimuoviVociExtra(QComboBox* box)
{
    for (int i = box->count() - 1; i >= 0; --i)
        if (box->itemData(i, kExtraRole).toBool())
            box->removeItem(i);
}
} // namespace

void mostraVoce(QComboBox* box, const QString& text)
{
    rimuoviVociExtra(box);
    int i = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i < 0 && !text.isEmpty()) {
        box->addItem(text);
        i = box->count() - 1;
        box->setItemData(i, true, kExtraRole);
    }
    box->setCurrentIndex(i);
}

void nessunaVoce(QComboBox* box)
{
    rimuoviVociExtra(box);
    box->setCurrentIndex(-1);
}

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
