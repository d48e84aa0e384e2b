#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <functional>

class Recordset;

// Shows a recordset in a grid. Columns are chosen by field name; sorting reorders the
// recordset by the raw value of the field, not by the displayed text.
class RecordsetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Column
    {
        QString field;   // field name; empty for a column with no field (a blank column)
        QString heading;
        // Optional display form of the raw value.
        std::function<QString(const QVariant&)> format;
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
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    QString fieldOfColumn(int column) const;

private:
    QPointer<Recordset> m_rs;
    QVector<Column> m_columns;
    QMetaObject::Connection m_reset, m_changed;
};
