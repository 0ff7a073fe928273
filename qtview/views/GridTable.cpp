/*
 * Draws a single cell outside the table's own paint pass, with the table's style, delegate and
 * grid settings, so that other widgets can show matching cells.
 */
#include "qtview/views/GridTable.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace qtview {

void GridTable::paint_cell(QPainter& painter, const QRect& rect, const QModelIndex& index) const
{
    QStyleOptionViewItem option;
    // No selected state is set here, so the cell looks unselected even when it is the current one.
    initViewItemOption(&option);
    const int line = showGrid() ? 1 : 0;
    // With grid lines on, a cell of 50 by 20 leaves 49 by 19 for its contents.
    option.rect = rect.adjusted(0, 0, -line, -line);
    if (option.state & QStyle::State_Enabled)
        option.palette.setCurrentColorGroup(QPalette::Normal);
    style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &option, &painter, this);
    itemDelegateForIndex(index)->paint(&painter, option, index);
    if (line == 0)
        return;
    const auto colour = static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this));
    painter.save();
    painter.setPen(QPen(QColor::fromRgba(colour), 1, gridStyle()));
    const QPointF half(0.5, 0.5); // on the pixels, as the table draws its lines
    painter.drawLine(QLineF(rect.bottomLeft(), rect.bottomRight()).translated(half));
    painter.drawLine(QLineF(rect.topRight(), rect.bottomRight()).translated(half));
    painter.restore();
}

}
