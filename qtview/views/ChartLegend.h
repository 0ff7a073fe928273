#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

class QChart;
class QGraphicsItem;

namespace qtview {

// The legend of a chart with more series than the chart's own legend can
// name across the bottom (it then shows colour squares without names): the
// names listed down the chart's right side, each beside its colour, in as
// many columns as the height needs. The plot makes room for it.
class SideLegend {
public:
    // Lists NAMES (with their COLOURS) beside a chart of SIZE when they do
    // not fit across its bottom, hiding the chart's own legend; otherwise
    // shows the chart's own, as SHOWN says, and nothing of its own.
    void show(QChart& chart, const QList<QString>& names, const QList<QColor>& colours, QSize size, bool shown);
    void clear();

    // The entry (counted from 0) at a point of the chart; -1 when none.
    int entry_at(QPointF at) const;

private:
    QList<QGraphicsItem*> m_items;
    QList<QRectF> m_places;
};

}
