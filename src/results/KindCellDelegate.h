#pragma once

#include "shell/ValueKinds.h"

#include <QStyledItemDelegate>
#include <QVariant>
#include <functional>
#include <optional>

class QAbstractItemView;

// The editor of a grid cell that holds one kind of value (a code, a whole number, points...), the
// sibling of the time cell. What is typed or pasted is judged whole when the cell is committed, by
// the kind's routine (ValueKinds) and then by the column's own rule for its row (an athlete the
// meet holds, a lane the pool has); a text that is neither keeps the cell's old value with a beep,
// and the model is never given it. Tab or Enter commits; with nextRowOnTab the grid then stands on
// the next row's cell of the same column. With commitAtOnce a commit into a RecordsetModel is
// written at once.
class KindCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // The kind of the cell at an index (a column may hold another kind on a relay row).
    using KindAt = std::function<ValueKinds::BoxKind(const QModelIndex&)>;
    // The column's own rule on the kind's stored form for that row: the value to store, or nothing
    // when refused.
    using RowRule = std::function<std::optional<QVariant>(const QVariant& formed, const QModelIndex&)>;

    KindCellDelegate(const ValueKinds::BoxKind& kind, QAbstractItemView* view, RowRule rule = {});
    KindCellDelegate(KindAt kindAt, QAbstractItemView* view, RowRule rule = {});

    // The kind of the cell at `index`.
    ValueKinds::BoxKind kindAt(const QModelIndex& index) const;
    // The value a committed cell holds for what was typed; nothing for a text not of its kind.
    // Whole numbers are stored as numbers, points as numbers, the rest as the kind's text.
    std::optional<QVariant> accepted(const QString& typed, const QModelIndex& index) const;
    // The same, by a kind alone (no row rule).
    static std::optional<QVariant> formOfKind(const ValueKinds::BoxKind& kind, const QString& typed);

    // Writes a committed cell's row at once (the heat grid); otherwise the model's row rules apply.
    bool commitAtOnce = false;
    // Besides the beep, a refused cell names itself in a message box.
    bool tellRefusal = false;
    // Called after the cell's value went to the model.
    std::function<void(const QModelIndex&)> onCommitted;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    KindAt m_kindAt;
    RowRule m_rule;
};
