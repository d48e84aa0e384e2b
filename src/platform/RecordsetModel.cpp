#include "platform/RecordsetModel.h"

#include "platform/Database.h"

RecordsetModel::RecordsetModel(QObject* parent) : QAbstractTableModel(parent) {}

void RecordsetModel::setRecordset(Recordset* rs)
{
    beginResetModel();
    disconnect(m_reset);
    disconnect(m_changed);
    m_rs = rs;
    if (rs) {
        m_reset = connect(rs, &Recordset::rowsReset, this, [this] {
            beginResetModel();
            endResetModel();
        });
        m_changed = connect(rs, &Recordset::rowChanged, this, [this](int row) {
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        });
    }
    endResetModel();
}

void RecordsetModel::setColumns(const QVector<Column>& columns)
{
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
    if (!m_columns.isEmpty())
        return m_columns.size();
    return m_rs ? m_rs->fieldCount() : 0;
}

QString RecordsetModel::fieldOfColumn(int column) const
{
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
    const QVariant v = m_rs->valueAt(index.row(), field);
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
    if (!field.isEmpty())
        m_rs->setSort(field, order == Qt::AscendingOrder);
}
