/*
 * Sets a table grid's column widths so that no heading is cut, measuring each heading with the
 * header's own font; fitColumns applies widths given in column order, and fitHeadings only widens
 * shown columns.
 */
#include "platform/GridColumns.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableView>

namespace {

// The room the column's heading needs: its text, the margins and the sort arrow's room.
int headingWidth(const QTableView* grid, const QFontMetrics& metrics, int column)
{
    const QString heading = grid->model() ? grid->model()->headerData(column, Qt::Horizontal).toString() : QString();
    // An empty heading, or a grid with no model, needs no room, so the given width stands alone.
    return heading.isEmpty() ? 0 : metrics.horizontalAdvance(heading) + 20;
}

} // namespace

void fitColumns(QTableView* grid, std::initializer_list<int> widths)
{
    const QFontMetrics metrics(grid->horizontalHeader()->font());
    int column = 0;
    for (const int width : widths) {
        if (width == 0) {
            // The column count still moves on, so later widths keep their columns: {80, 0, 120}
            // hides column 1 and sizes column 2.
            grid->setColumnHidden(column++, true);
            continue;
        }
        grid->setColumnWidth(column, std::max(width, headingWidth(grid, metrics, column)));
        ++column;
    }
}

void fitHeadings(QTableView* grid)
{
    if (!grid->model())
        return;
    const QFontMetrics metrics(grid->horizontalHeader()->font());
    for (int column = 0; column < grid->model()->columnCount(); ++column)
        if (!grid->isColumnHidden(column))
            grid->setColumnWidth(column, std::max(grid->columnWidth(column), headingWidth(grid, metrics, column)));
}
