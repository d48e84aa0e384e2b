#include "shell/Boxes.h"

#include <QComboBox>
#include <QLineEdit>

namespace Boxes {

namespace {
constexpr int kExtraRole = Qt::UserRole + 1;
}

QComboBox* list(QWidget* parent, const char* name, bool editable, const QStringList& items, int width)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromUtf8(name));
    c->setEditable(editable);
    if (editable) {
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setCompleter(nullptr);
    }
    c->addItems(items);
    c->setCurrentIndex(-1);
    c->setFixedWidth(width);
    return c;
}

QLineEdit* text(QWidget* parent, const char* name, int maxLength, int width)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromUtf8(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    e->setFixedWidth(width);
    return e;
}

void showValue(QComboBox* box, const QString& value)
{
    dropExtraItems(box);
    int i = box->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i < 0 && !value.isEmpty()) {
        box->addItem(value);
        i = box->count() - 1;
        box->setItemData(i, true, kExtraRole);
    }
    box->setCurrentIndex(i);
}

void dropExtraItems(QComboBox* box)
{
    for (int i = box->count() - 1; i >= 0; --i)
        if (box->itemData(i, kExtraRole).toBool())
            box->removeItem(i);
}

} // namespace Boxes
