#pragma once

#include <QTableView>

namespace qtview {

// The table of a grid's cells. Its fixed rows and columns are drawn apart
// from it (FixedCellBand), with the table's own way of drawing a cell, so
// that they look as the cells beside them do.
class GridTable : public QTableView {
public:
    using QTableView::QTableView;

    // Draws the cell `index` in `rect` (the grid line on its right and at
    // its bottom included) as the table draws its cells.
    void paint_cell(QPainter& painter, const QRect& rect, const QModelIndex& index) const;
};

}
