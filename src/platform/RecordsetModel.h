#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QVariantMap>
#include <functional>

class QAbstractItemView;
class Recordset;

// Shows a recordset in a grid. Columns are chosen by field name; sorting reorders the
// recordset by the raw value of the field, not by the displayed text.
//
// Editable columns: a typed value is held as a pending edit of its row and shown at once; it is
// written through Recordset::setValue/update when the grid's current row changes, when the focus
// leaves the grid (see attachView), or when commitPending() is called. Windows call
// commitPending() before any operation that rereads, moves or reports on the rows.
class RecordsetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Column
    {
        QString field; // field name; empty for a column with no field (a blank column)
        QString heading;
        // Optional display form of the raw value.
        std::function<QString(const QVariant&)> format;
        // The operator may type into the column.
        bool editable = false;
        // Optional check of a typed value: may rewrite it; false refuses the edit (nothing is held).
        std::function<bool(QVariant& value)> validate = {};
    };

    explicit RecordsetModel(QObject* parent = nullptr);

    void setRecordset(Recordset* rs);
    Recordset* recordset() const { return m_rs; }
    // No columns set: every field of the recordset under its own name.
    void setColumns(const QVector<Column>& columns);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // Commits the pending edit first, so a sort never drops a typed value.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    QString fieldOfColumn(int column) const;
    // Whether the operator may type into a column.
    bool isEditableColumn(int column) const;

    // Writes the pending edit of its row, if any. False when the write failed: the edit is
    // dropped, the row shows its stored values again, lastError() says why and commitFailed is
    // emitted. The recordset's position is left where it was.
    bool commitPending();
    // Drops the pending edit without writing it.
    void discardPending();
    bool hasPending() const { return m_pendingRow >= 0; }
    int pendingRow() const { return m_pendingRow; }
    QString lastError() const { return m_lastError; }

    // Commits the pending edit when the view's current row changes and when the focus leaves
    // the view (its editors included). Call after the view's setModel.
    void attachView(QAbstractItemView* view);

signals:
    void commitFailed(const QString& error);
    // A pending edit was written to the database.
    void rowCommitted(int row);

private:
    QPointer<Recordset> m_rs;
    QVector<Column> m_columns;
    QMetaObject::Connection m_reset, m_changed;
    QMetaObject::Connection m_viewRow, m_viewFocus;

    int m_pendingRow = -1;
    QVariantMap m_pending; // field name -> typed value
    bool m_committing = false;
    QString m_lastError;
};
