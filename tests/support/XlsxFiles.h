#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

// Reading a written .xlsx back in tests: the first sheet's name, cell values (numbers as
// double, texts as QString), each cell's fill and alignment, column widths and the selection.
struct XlsxSheet
{
    bool ok = false;
    QString name;
    QMap<QString, QVariant> values;   // "A1" -> value (cells with a value only)
    QMap<QString, QString> fills;     // "A1" -> "FFFFFF00" (solid fills only)
    QMap<QString, QString> aligns;    // "C1" -> "center"
    QMap<QString, QString> numFmts;   // "C2" -> "#,##0.00"
    QMap<int, double> widths;         // 1-based column -> width
    QMap<int, QString> columnAligns;  // 1-based column -> horizontal alignment of the column
    QString selection;                // active cell

    QVariant value(const QString& a) const { return values.value(a); }
    // The row's values A.. up to the last column given, "" for an empty cell.
    QStringList row(int r, QChar lastColumn) const;
};

XlsxSheet readXlsx(const QString& path);
