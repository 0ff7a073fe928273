#pragma once

#include "qtview/ControlView.h"

class QTableView;

namespace forms {
class FlexGrid;
}

namespace qtview {

class GridModel;

// A grid (and through it the Data control bound to it) over a model of
// its cells: nothing is made per cell, so a grid of a large report stays
// responsive. Fixed rows and columns are cells in the grid's fixed colours,
// as the grid draws its headings; a click on a cell makes it current in
// the model (Click).
class GridView : public ControlView {
public:
    GridView(FormWindow& window, forms::FlexGrid& grid);

    QTableView* table_view() const { return m_view; }

private:
    void sync_kind(forms::Property property) override;
    void apply_geometry() override;
    void apply_colors() override;
    bool mouse_pressed(QMouseEvent& event) override;
    bool mouse_released(QMouseEvent&) override { return true; }
    bool mouse_double_clicked(QMouseEvent& event) override;
    void apply_current_cell();
    void apply_column_widths();
    QModelIndex cell_at(QMouseEvent& event) const;

    forms::FlexGrid& m_grid;
    QTableView* m_view;
    GridModel* m_cells;
};

}
