#include "shell/Boxes.h"

#include <QComboBox>
#include <QLineEdit>

namespace Boxes {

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

} // namespace Boxes
