/*
 * Sets each grid column from a list of minimum widths, hiding a column whose width is 0 and
 * widening any other so its heading fits.
 */
#include "shell/GridColumns.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableView>

void fitColumns(QTableView* grid, std::initializer_list<int> widths)
{
    const QHeaderView* header = grid->horizontalHeader();
    const QFontMetrics metrics(header->font());
    int column = 0;
    for (const int width : widths) {
        // A hidden column still uses up its place in the list, so later widths keep their columns.
        if (width == 0) {
            grid->setColumnHidden(column++, true);
            continue;
        }
        const QString heading = grid->model() ? grid->model()->headerData(column, Qt::Horizontal).toString() : QString();
        // The heading's text, the margins and the sort arrow's room.
        const int needed = heading.isEmpty() ? 0 : metrics.horizontalAdvance(heading) + 20;
        // Width 40 with a heading 60 pixels wide gives max(40, 80) = 80.
        grid->setColumnWidth(column++, std::max(width, needed));
    }
}
