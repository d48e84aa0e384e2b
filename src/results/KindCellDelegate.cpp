/*
 * Turns text typed into a grid cell into the value the model stores, judged by the cell's kind and
 * then by an optional row rule. Each cell's kind comes from the KindAt function, so one column can
 * hold different kinds on different rows. formOfKind parses the text by kind, accepted adds the
 * row rule, and setModelData runs both when the editor commits. A refused text beeps, and can also
 * show a message. The model is then not touched. An accepted value goes to the model, can be
 * written through a RecordsetModel at once, and is then reported through onCommitted.
 */
#include "results/KindCellDelegate.h"

#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/RecordsetModel.h"

#include <QAbstractItemView>
#include <QLineEdit>

// The fixed kind is captured by value in a lambda that ignores the index, so both constructors use
// the same lookup path.
KindCellDelegate::KindCellDelegate(const ValueKinds::BoxKind& kind, QAbstractItemView* view, RowRule rule)
    : KindCellDelegate([kind](const QModelIndex&) { return kind; }, view, std::move(rule))
{
}

KindCellDelegate::KindCellDelegate(KindAt kindAt, QAbstractItemView* view, RowRule rule)
    : QStyledItemDelegate(view), m_kindAt(std::move(kindAt)), m_rule(std::move(rule))
{
}

ValueKinds::BoxKind KindCellDelegate::kindAt(const QModelIndex& index) const
{
    return m_kindAt(index);
}

// The kind's storedForm is applied first and refuses anything not of the kind. A whole number must
// then also lie within kind.min..kind.max, except that an empty form becomes a null QVariant.
// Points must parse as points. Every other kind keeps the stored text as it is.
std::optional<QVariant> KindCellDelegate::formOfKind(const ValueKinds::BoxKind& kind, const QString& typed)
{
    const std::optional<QString> form = kind.storedForm(typed);
    if (!form)
        return std::nullopt;
    switch (kind.kind) {
    case ValueKinds::Kind::WholeNumber:
        if (form->isEmpty())
            return QVariant(); // a cell the column lets stay empty
        if (const auto n = ValueKinds::wholeNumber(*form, kind.min, kind.max))
            return QVariant(*n);
        return std::nullopt;
    case ValueKinds::Kind::Points:
        if (const auto p = ValueKinds::points(*form))
            return QVariant(*p);
        return std::nullopt;
    default:
        return QVariant(*form);
    }
}

// The row rule only sees forms the kind already accepted, and it may change the value or refuse
// it. With no rule, the kind's form is the answer.
std::optional<QVariant> KindCellDelegate::accepted(const QString& typed, const QModelIndex& index) const
{
    const std::optional<QVariant> form = formOfKind(kindAt(index), typed);
    if (!form || !m_rule)
        return form;
    return m_rule(*form, index);
}

QWidget* KindCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* e = new QLineEdit(parent);
    e->setFrame(false);
    e->setProperty("valueKind", kindAt(index).kindName());
    return e;
}

void KindCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QVariant v = index.data(Qt::EditRole);
    QString text = v.toString();
    // Points read back with the mark the operator types.
    if (v.typeId() == QMetaType::Double)
        text = QString::number(v.toDouble(), 'g', 15);
    static_cast<QLineEdit*>(editor)->setText(text);
}

void KindCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const QString typed = static_cast<QLineEdit*>(editor)->text();
    // A cell left as it showed is no edit: a stored value of another day is not judged again.
    QString shown = index.data(Qt::EditRole).toString();
    // Formatted exactly as in setEditorData, so an untouched points cell compares equal to its
    // editor's text.
    if (index.data(Qt::EditRole).typeId() == QMetaType::Double)
        shown = QString::number(index.data(Qt::EditRole).toDouble(), 'g', 15);
    if (typed == shown)
        return;
    const std::optional<QVariant> value = accepted(typed, index);
    // On refusal the typed text is dropped and the model keeps its old value. The message box,
    // when asked for, names the kind's caption.
    if (!value) {
        Dialogs::beep();
        if (tellRefusal)
            Dialogs::msgBox(ValueKinds::message(kindAt(index).caption), Dialogs::Buttons::OK,
                            Dialogs::Icon::Exclamation);
        return;
    }
    // When the model refuses the value, nothing is committed and onCommitted is not called.
    if (!model->setData(index, *value, Qt::EditRole))
        return;
    // Only a RecordsetModel is written at once. Any other model keeps the change as it handles it.
    if (commitAtOnce)
        if (auto* rm = qobject_cast<RecordsetModel*>(model))
            rm->commitPending();
    if (onCommitted)
        onCommitted(index);
}
