#pragma once

// Keeps a chart's texts readable at the size it is drawn: the labels along
// a line chart's bottom axis and its points' value labels are thinned to
// what fits without overlapping, and a bar of no height still shows its
// value and can be picked. (A legend of many entries: ChartLegend.h.)

#include <QList>
#include <QPointF>
#include <QString>

class QBarSeries;
class QCategoryAxis;
class QChart;
class QGraphicsSimpleTextItem;
class QLineSeries;

namespace qtview::chart_fitting {

// Every how many points a label fits along a bottom axis PLOT_WIDTH wide
// that holds LABELS (one per point, a point's width apart) in the axis's
// font: 1 when they all fit side by side.
int axis_label_step(const QCategoryAxis& axis, const QList<QString>& labels, qreal plot_width);
// Gives the axis every STEP-th of LABELS, from the first, each under its
// point (points at 0, 1, 2, ...).
void fill_axis_labels(QCategoryAxis& axis, const QList<QString>& labels, int step);

// Hides the value labels of the lines' points that would overlap a label
// already shown, the first line's first; shows the others.
void thin_point_labels(QChart& chart, const QList<QLineSeries*>& lines);

// The value labels of bars of no height, for which the chart draws none: a
// "0" just above the bar's base, in its set's label font and colour. The
// labels are the chart's; place them whenever the plot area moves.
QList<QGraphicsSimpleTextItem*> label_zero_bars(QChart& chart, QBarSeries& bars);
void place_zero_bar_labels(QChart& chart, QBarSeries& bars, const QList<QGraphicsSimpleTextItem*>& labels);

// The bar whose place along the bottom a point of the plot area lies in:
// its set (counted from 0) and its row; set -1 when the point is in none.
struct BarPlace {
    int set = -1;
    int row = -1;
};
BarPlace bar_at(QChart& chart, QBarSeries& bars, QPointF at);

}
