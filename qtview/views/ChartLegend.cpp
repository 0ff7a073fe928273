/*
 * Lists a chart's series names beside the plot when they are too wide for one row beneath it. Each
 * show() starts from an empty list and default margins, measures the names, and then either leaves
 * the naming to the chart's own legend or widens the right margin and fills it column by column.
 * The rectangles stored on the way are what entry_at() searches.
 */
#include "qtview/views/ChartLegend.h"

#include <QBrush>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace qtview {

namespace {

// Room per entry beside the widest name: the colour square, the gap after
// it and the gap before the next column.
constexpr qreal kSquareGap = 5;
constexpr qreal kColumnGap = 14;
constexpr qreal kLineGap = 3;

// What a chart starts with, before any legend of ours.
const QMargins& normal_margins()
{
    // Read from a fresh chart because show() widens the margins of the one it is given; taking
    // those as the base would add to them at every call.
    static const QMargins margins = QChart().margins();
    return margins;
}

const QFont& legend_font()
{
    static const QFont font = QChart().legend()->font();
    return font;
}

bool fit_across(const QList<QString>& names, QSize size)
{
    const QFontMetricsF metrics(legend_font());
    qreal across = 0;
    for (const QString& name : names)
        across += metrics.horizontalAdvance(name) + metrics.height() + 2 * kColumnGap;
    return across <= size.width();
}

}

// The items are the chart's: a chart that goes deletes them with itself.
void SideLegend::clear()
{
    // Only the squares are listed: each name is a child of its square and is deleted with it.
    qDeleteAll(m_items);
    m_items.clear();
    m_places.clear();
}

void SideLegend::show(QChart& chart, const QList<QString>& names, const QList<QColor>& colours, QSize size,
    bool shown)
{
    clear();
    chart.setMargins(normal_margins());
    if (!shown || names.isEmpty() || fit_across(names, size)) {
        chart.legend()->setVisible(shown);
        return;
    }
    chart.legend()->setVisible(false);
    const QFontMetricsF metrics(legend_font());
    const qreal line = metrics.height() + kLineGap;
    const qreal square = std::round(metrics.height() * 0.7);
    qreal widest = 0;
    for (const QString& name : names)
        widest = std::max(widest, metrics.horizontalAdvance(name));
    const qreal column = square + kSquareGap + widest + kColumnGap;

    const QMargins normal = normal_margins();
    const qreal top = normal.top() + QFontMetricsF(chart.titleFont()).height() + 2 * kLineGap;
    // At least one row, or a very low chart would make the next line divide by zero. 25 names in
    // 10 rows give (25 + 9) / 10 = 3 columns.
    const int rows = std::max(1, static_cast<int>((size.height() - top - normal.bottom()) / line));
    const int columns = (static_cast<int>(names.size()) + rows - 1) / rows;
    const qreal width = columns * column;
    chart.setMargins(QMargins(normal.left(), normal.top(), normal.right() + static_cast<int>(width), normal.bottom()));

    const qreal left = size.width() - normal.right() - width + kColumnGap / 2;
    for (int i = 0; i < names.size(); ++i) {
        // Fills downwards first: with 10 rows, entry 12 stands in column 1, row 2.
        const QPointF at(left + (i / rows) * column, top + (i % rows) * line);
        auto* box = new QGraphicsRectItem(0, 0, square, square, &chart);
        box->setPos(at.x(), at.y() + (line - square) / 2);
        box->setBrush(colours.value(i));
        box->setPen(QPen(colours.value(i).darker(130)));
        auto* text = new QGraphicsSimpleTextItem(names[i], box);
        text->setFont(legend_font());
        text->setPos(square + kSquareGap, (square - metrics.height()) / 2);
        m_items.append(box);
        // The place stops half a column gap short of the next column's; in between, entry_at()
        // answers -1.
        m_places.append(QRectF(at, QSizeF(column - kColumnGap / 2, line)));
    }
}

int SideLegend::entry_at(QPointF at) const
{
    for (int i = 0; i < m_places.size(); ++i)
        if (m_places[i].contains(at))
            return i;
    return -1;
}

}
