/*
 * Shows a Recordset as a Qt table, either through chosen columns or with one column for every
 * field, and holds typed values for at most one row until they are written. setData stores each
 * field's value in a map for one row, and data shows that map over the stored values.
 * commitPending moves the recordset to that row, sets each field, calls update and moves back. It
 * runs before a change of recordset, a change of columns or a sort, and when an attached view
 * changes its current row or loses focus.
 */
#include "platform/RecordsetModel.h"

#include "platform/Database.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>

RecordsetModel::RecordsetModel(QObject* parent) : QAbstractTableModel(parent) {}

void RecordsetModel::setRecordset(Recordset* rs)
{
    // Commit first, while the pending row still belongs to the old recordset.
    commitPending();
    beginResetModel();
    // Clears anything commitPending left behind, such as when it returned early because a write
    // was already under way.
    discardPending();
    // Stops the previous recordset's signals from reaching this model.
    disconnect(m_reset);
    disconnect(m_changed);
    m_rs = rs;
    if (rs) {
        m_reset = connect(rs, &Recordset::rowsReset, this, [this] {
            // The recordset reset its rows, so every row index may now point at a different
            // record.
            beginResetModel();
            // The rows a pending edit referred to are gone; windows commit before rereading.
            if (!m_committing) {
                m_pendingRow = -1;
                m_pending.clear();
            }
            endResetModel();
        });
        m_changed = connect(rs, &Recordset::rowChanged, this,
                            [this](int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); });
    }
    endResetModel();
}

void RecordsetModel::setColumns(const QVector<Column>& columns)
{
    // Column indices are about to mean other fields, so the pending edit is written first.
    commitPending();
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

int RecordsetModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_rs)
        return 0;
    return m_rs->recordCount();
}

int RecordsetModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // Chosen columns take precedence over the recordset's own field list.
    if (!m_columns.isEmpty())
        return m_columns.size();
    return m_rs ? m_rs->fieldCount() : 0;
}

QString RecordsetModel::fieldOfColumn(int column) const
{
    // value() returns a default Column for an index out of range, so the result is then empty, as
    // for a blank column.
    if (!m_columns.isEmpty())
        return m_columns.value(column).field;
    return m_rs ? m_rs->fieldName(column) : QString();
}

QVariant RecordsetModel::data(const QModelIndex& index, int role) const
{
    if (!m_rs || !index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    const QString field = fieldOfColumn(index.column());
    if (field.isEmpty())
        return QVariant();
    // The pending edit overrides the stored value only in its own row and only for the fields
    // typed into.
    const QVariant v = index.row() == m_pendingRow && m_pending.contains(field) ? m_pending.value(field)
                                                                                : m_rs->valueAt(index.row(), field);
    // format is applied only to DisplayRole, so an editor receives the raw value.
    if (role == Qt::DisplayRole && !m_columns.isEmpty() && m_columns[index.column()].format)
        return m_columns[index.column()].format(v);
    return v;
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    if (!m_columns.isEmpty())
        return m_columns.value(section).heading;
    return m_rs ? m_rs->fieldName(section) : QVariant();
}

void RecordsetModel::sort(int column, Qt::SortOrder order)
{
    if (!m_rs)
        return;
    const QString field = fieldOfColumn(column);
    if (field.isEmpty())
        return;
    commitPending();
    m_rs->setSort(field, order == Qt::AscendingOrder);
}

bool RecordsetModel::isEditableColumn(int column) const
{
    // Only chosen columns can be editable, so a model showing every field is read-only.
    return column >= 0 && column < m_columns.size() && m_columns[column].editable && !m_columns[column].field.isEmpty();
}

Qt::ItemFlags RecordsetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && isEditableColumn(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool RecordsetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !m_rs || !index.isValid() || index.row() >= m_rs->recordCount() ||
        !isEditableColumn(index.column()))
        return false;
    const Column& c = m_columns[index.column()];
    QVariant v = value;
    // validate may rewrite v, and the rewritten value is what gets held.
    if (c.validate && !c.validate(v))
        return false;
    // Only one row may hold edits, so typing into another row writes the previous one first.
    if (m_pendingRow >= 0 && m_pendingRow != index.row())
        commitPending();
    const QVariant stored = m_rs->valueAt(index.row(), c.field);
    const QVariant shown =
        m_pendingRow == index.row() && m_pending.contains(c.field) ? m_pending.value(c.field) : stored;
    // Typing back the shown value holds nothing. Null-ness is compared as well, so a value that
    // compares equal but differs in being null is still held.
    if (shown == v && shown.isNull() == v.isNull())
        return true;
    m_pendingRow = index.row();
    m_pending.insert(c.field, v);
    emit dataChanged(index, index);
    return true;
}

void RecordsetModel::discardPending()
{
    const int row = m_pendingRow;
    m_pendingRow = -1;
    m_pending.clear();
    // The row may have disappeared in a reset, so it is repainted only if it still exists.
    if (row >= 0 && row < rowCount())
        emit dataChanged(this->index(row, 0), this->index(row, columnCount() - 1));
}

bool RecordsetModel::commitPending()
{
    // A call made while a write is running returns at once, and reports success.
    if (m_pendingRow < 0 || m_committing)
        return true;
    // Taken out first: moving the recordset may make a window call back in.
    const int row = m_pendingRow;
    const QVariantMap edits = m_pending;
    m_pendingRow = -1;
    m_pending.clear();
    m_lastError.clear();
    // The row index no longer reaches a record, so the edits are lost.
    if (!m_rs || row >= m_rs->recordCount()) {
        m_lastError = QStringLiteral("La riga modificata non esiste più");
        emit commitFailed(m_lastError);
        return false;
    }
    m_committing = true;
    // The current position is kept so it can be restored after the write.
    const int back = m_rs->position();
    if (back != row)
        m_rs->setPosition(row);
    for (auto it = edits.cbegin(); it != edits.cend(); ++it)
        m_rs->setValue(it.key(), it.value());
    const bool ok = m_rs->update();
    if (!ok) {
        m_lastError = m_rs->lastError();
        // Cancelling drops the field values just set, so the recordset holds no half-written row.
        m_rs->cancelUpdate();
    }
    if (back != row && m_rs->position() != back)
        m_rs->setPosition(back);
    m_committing = false;
    if (!ok) {
        // The held values are gone, so the row is repainted to show its stored values again.
        if (row < rowCount())
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        emit commitFailed(m_lastError);
        return false;
    }
    emit rowCommitted(row);
    return true;
}

void RecordsetModel::attachView(QAbstractItemView* view)
{
    // Only one view is watched, so the previous view's connections are dropped.
    disconnect(m_viewRow);
    disconnect(m_viewFocus);
    if (!view)
        return;
    if (QItemSelectionModel* sel = view->selectionModel())
        m_viewRow = connect(sel, &QItemSelectionModel::currentRowChanged, this,
                            [this](const QModelIndex& now, const QModelIndex& before) {
                                // Moving between columns of the same row keeps the edit pending.
                                if (now.row() != before.row())
                                    commitPending();
                            });
    // A QPointer is used so the focus handler does nothing once the view has been destroyed.
    QPointer<QAbstractItemView> v(view);
    m_viewFocus = connect(qApp, &QApplication::focusChanged, this, [this, v](QWidget* old, QWidget* now) {
        if (!v || !old)
            return;
        // Editors are child widgets of the view, so focus moving into one still counts as inside.
        const auto inView = [&v](QWidget* w) { return w && (w == v || v->isAncestorOf(w)); };
        if (inView(old) && !inView(now))
            commitPending();
    });
}
