#pragma once

#include "qtview/ControlView.h"

class QAbstractButton;
class QTableView;

namespace forms {
class FlexGrid;
}

namespace qtview {

class FixedCellBand;
class GridModel;
class GridTable;

// A grid (and through it the Data control bound to it) over a model of
// its cells: nothing is made per cell, so a grid of a large report stays
// responsive. Fixed rows and columns are drawn in bands beside the table's
// cells, in the grid's fixed colours, and stay in view however the cells
// are scrolled; a click on a cell makes it current in the model (Click).
class GridView : public ControlView {
public:
    GridView(FormWindow& window, forms::FlexGrid& grid);

    QTableView* table_view() const;

private:
    void sync_kind(forms::Property property) override;
    void apply_geometry() override;
    void apply_colors() override;
    bool mouse_pressed(QMouseEvent& event) override;
    bool mouse_released(QMouseEvent&) override { return true; }
    bool mouse_double_clicked(QMouseEvent& event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void apply_current_cell();
    void apply_column_widths();
    void apply_fixed_cells();
    QModelIndex cell_at(QMouseEvent& event) const;

    forms::FlexGrid& m_grid;
    GridTable* m_view;
    GridModel* m_cells;
    FixedCellBand* m_fixed_rows;
    FixedCellBand* m_fixed_cols;
    QAbstractButton* m_corner;
    int m_hidden_rows = 0; // the fixed rows and columns the table hides
    int m_hidden_cols = 0;
};

}
