#pragma once

#include <QHeaderView>

#include <vector>

namespace qtview {

class GridTable;

// A grid's fixed rows (a band along the top of its table) or its fixed
// columns (down its left), put where the table has its header on that side.
// A header follows the table's columns (or rows) as the table scrolls along
// them and never moves across, so the headings stay in view wherever the
// cells are scrolled to; the table itself keeps its fixed rows and columns
// hidden, and the current cell never goes under the band. The cells are
// drawn as the table draws its own.
class FixedCellBand : public QHeaderView {
public:
    FixedCellBand(Qt::Orientation orientation, GridTable& table);

    // Across the band, in pixels and in order: the heights of the fixed
    // rows (along the top) or the widths of the fixed columns (down the
    // left). Without any the band is hidden.
    void set_fixed(std::vector<int> extents);
    // The fixed row (or column) at a distance across the band; -1 past them.
    int fixed_at(int across) const;
    // The cell at a point of the band's viewport; invalid where none is.
    QModelIndex cell_at(QPoint point) const;

    QSize sizeHint() const override;

    // Draws the cells where both bands meet (the fixed rows' fixed cells),
    // with `top` giving their heights and `left` their widths.
    static void paint_corner(QPainter& painter, const FixedCellBand& top, const FixedCellBand& left);

protected:
    void paintEvent(QPaintEvent* event) override;
    // The wheel over the headings scrolls the cells, as it does over them.
    void wheelEvent(QWheelEvent* event) override;

private:
    bool along_top() const { return orientation() == Qt::Horizontal; }
    QModelIndex fixed_cell(int fixed, int section) const;
    void paint_section(QPainter& painter, int section) const;

    GridTable& m_table;
    std::vector<int> m_fixed;
};

}
