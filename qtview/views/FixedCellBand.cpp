/*
 * Draws a grid's fixed cells inside a header widget: Qt's header code supplies the scrolling,
 * section sizes and hit testing along the band, while the extents given to set_fixed supply the
 * layout across it. Painting and mouse lookup both turn a fixed number and a section into a model
 * index through fixed_cell, which orders the two by orientation. The table then draws the cell, so
 * the band holds no cell contents.
 */
#include "qtview/views/FixedCellBand.h"

#include "qtview/views/GridTable.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include <numeric>

namespace qtview {

FixedCellBand::FixedCellBand(Qt::Orientation orientation, GridTable& table)
    : QHeaderView(orientation, &table)
    , m_table(table)
{
    setSectionResizeMode(QHeaderView::Fixed);
    setSectionsClickable(false);
    setHighlightSections(false);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

// Equal extents return early, so that repeated calls with the same layout cost the table no new
// geometry pass.
void FixedCellBand::set_fixed(std::vector<int> extents)
{
    if (extents == m_fixed)
        return;
    m_fixed = std::move(extents);
    setHidden(m_fixed.empty());
    viewport()->update();
    emit geometriesChanged(); // the table makes room for the band
}

// An extent covers its start but not its end: with extents 20 and 30, a distance of 19 gives 0, 20
// gives 1 and 50 gives -1.
int FixedCellBand::fixed_at(int across) const
{
    int start = 0;
    for (std::size_t i = 0; i < m_fixed.size(); ++i) {
        if (across >= start && across < start + m_fixed[i])
            return static_cast<int>(i);
        start += m_fixed[i];
    }
    return -1;
}

QModelIndex FixedCellBand::fixed_cell(int fixed, int section) const
{
    // A miss in fixed_at or logicalIndexAt arrives as -1 and becomes an invalid index here, so
    // cell_at needs no test of its own.
    if (!model() || fixed < 0 || section < 0)
        return {};
    return along_top() ? model()->index(fixed, section) : model()->index(section, fixed);
}

QModelIndex FixedCellBand::cell_at(QPoint point) const
{
    const int section = logicalIndexAt(point);
    return fixed_cell(fixed_at(along_top() ? point.y() : point.x()), section);
}

QSize FixedCellBand::sizeHint() const
{
    const int thickness = std::accumulate(m_fixed.begin(), m_fixed.end(), 0);
    return along_top() ? QSize(0, thickness) : QSize(thickness, 0);
}

void FixedCellBand::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRect area = event->rect();
    // Past the last cell the grid shows its background, as the table does.
    painter.fillRect(area, m_table.palette().brush(QPalette::Base));
    if (!model() || count() == 0)
        return;
    const int first = visualIndexAt(along_top() ? area.left() : area.top());
    if (first < 0)
        return; // only the area past the last cell
    int last = visualIndexAt(along_top() ? area.right() : area.bottom());
    // The area reaches past the last cell, where visualIndexAt gives -1, so painting runs to the
    // final section.
    if (last < 0)
        last = count() - 1;
    for (int visual = first; visual <= last; ++visual) {
        const int section = logicalIndex(visual);
        // Hidden sections have no place along the band; the cells fixed both ways are drawn by
        // paint_corner.
        if (!isSectionHidden(section))
            paint_section(painter, section);
    }
}

// The band's cells of one column (along the top) or one row (down the left).
void FixedCellBand::paint_section(QPainter& painter, int section) const
{
    const int position = sectionViewportPosition(section);
    const int size = sectionSize(section);
    int across = 0;
    for (std::size_t i = 0; i < m_fixed.size(); ++i) {
        const int extent = m_fixed[i];
        const QRect cell = along_top() ? QRect(position, across, size, extent) : QRect(across, position, extent, size);
        m_table.paint_cell(painter, cell, fixed_cell(static_cast<int>(i), section));
        across += extent;
    }
}

void FixedCellBand::paint_corner(QPainter& painter, const FixedCellBand& top, const FixedCellBand& left)
{
    int y = 0;
    for (std::size_t row = 0; row < top.m_fixed.size(); ++row) {
        int x = 0;
        for (std::size_t col = 0; col < left.m_fixed.size(); ++col) {
            const QRect cell(x, y, left.m_fixed[col], top.m_fixed[row]);
            // The top band makes the index because its fixed number is the row, so `top` must be
            // the horizontal band.
            top.m_table.paint_cell(painter, cell, top.fixed_cell(static_cast<int>(row), static_cast<int>(col)));
            x += left.m_fixed[col];
        }
        y += top.m_fixed[row];
    }
}

void FixedCellBand::wheelEvent(QWheelEvent* event)
{
    QCoreApplication::sendEvent(m_table.viewport(), event);
}

}
