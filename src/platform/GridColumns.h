#pragma once

#include <initializer_list>

class QTableView;

// Gives the grid's columns their widths in order, each at least as wide as its heading so that
// no heading is cut; a width of 0 hides its column.
void fitColumns(QTableView* grid, std::initializer_list<int> widths);

// Widens every shown column of the grid that is narrower than its heading, so that no heading
// is cut; wider columns keep their width.
void fitHeadings(QTableView* grid);
