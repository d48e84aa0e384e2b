/*
 * Builds the fixed-width lists and text boxes of the record windows, fills year lists, and keeps a
 * value a list lacks visible through one temporary item tagged with kExtraRole. showValue drops
 * any earlier temporary item before it adds a new one, and dropExtraItems removes them all.
 * findKey matches items by TextCase::compareAsIndex, not by exact text. captionWidth measures a
 * button's caption, and fitCaptions uses it to widen buttons and push the controls after them to
 * the right.
 */
#include "shell/Boxes.h"

#include "platform/TextCase.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QStyle>

#include <algorithm>

namespace Boxes {

namespace {
// Items added by showValue carry true under this role, and dropExtraItems removes exactly those
// items.
constexpr int kExtraRole = Qt::UserRole + 1;
}

QComboBox* list(QWidget* parent, const char* name, bool editable, const QStringList& items, int width)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromUtf8(name));
    c->setEditable(editable);
    if (editable) {
        // NoInsert stops Enter from appending the typed text as an item, and the null completer
        // stops completion from overwriting what is typed.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setCompleter(nullptr);
    }
    c->addItems(items);
    // Adding items to an empty box selects the first one, so the index is reset to show no item.
    c->setCurrentIndex(-1);
    c->setFixedWidth(width);
    return c;
}

QStringList yearsToThisYear(int first)
{
    // The leading empty item gives a blank choice: first 2020 in 2024 yields "", "2020" … "2024",
    // and a first year after this year yields only "".
    QStringList out{QString()};
    for (int y = first, last = QDate::currentDate().year(); y <= last; ++y)
        out.append(QString::number(y));
    return out;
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
    // The match is exact and case-sensitive, so "abc" in a list holding "ABC" is added as an extra
    // item; an empty value that is not found leaves i at -1, and the box shows nothing.
    if (i < 0 && !value.isEmpty()) {
        box->addItem(value);
        i = box->count() - 1;
        box->setItemData(i, true, kExtraRole);
    }
    box->setCurrentIndex(i);
}

int findKey(const QComboBox* box, const QString& value)
{
    for (int i = 0; i < box->count(); ++i)
        if (TextCase::compareAsIndex(box->itemText(i), value) == 0)
            return i;
    return -1;
}

void dropExtraItems(QComboBox* box)
{
    for (int i = box->count() - 1; i >= 0; --i)
        if (box->itemData(i, kExtraRole).toBool())
            box->removeItem(i);
}

int captionWidth(const QAbstractButton* button)
{
    // The ampersand is taken out because it is not drawn, so "&Salva" is measured as "Salva".
    int width = button->fontMetrics().horizontalAdvance(QString(button->text()).remove(u'&'));
    if (!button->icon().isNull())
        width += button->iconSize().width() + 4;
    const QStyle* style = button->style();
    return width + 2 * (style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                        style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button));
}

void fitCaptions(std::initializer_list<QWidget*> row, int gap)
{
    // Where the previous control ended before and after it was fitted.
    int placedEnd = 0;
    int fittedEnd = 0;
    for (QWidget* w : row) {
        QRect r = w->geometry();
        // The space it had before it, up to `gap`, is kept.
        const int space = std::clamp(r.left() - placedEnd, 0, gap);
        // The end is taken from the control's geometry before any widening, so the gap it had to
        // the next control is measured as placed.
        placedEnd = r.left() + r.width();
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty())
            r.setWidth(std::max(r.width(), captionWidth(b)));
        // The first control keeps its left. Each later one moves to at least fittedEnd + space.
        // For example, a button at 0 widened from 50 to 70, followed by a control at 56: space is
        // clamp(6, 0, 6) = 6, so the control moves to max(56, 76) = 76.
        if (w != *row.begin())
            r.moveLeft(std::max(r.left(), fittedEnd + space));
        w->setGeometry(r);
        fittedEnd = r.left() + r.width();
    }
}

} // namespace Boxes
