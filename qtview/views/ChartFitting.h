#pragma once

// Keeps a chart's texts readable at the size it is drawn: the labels along
// a line chart's bottom axis and its points' value labels are thinned to
// what fits without overlapping, bars' value labels stand upright when
// they are wider than a bar, the value axis leaves room above the highest
// labelled value and counts in whole numbers when the values are whole,
// and a bar of no height still shows its value and can be picked. (A
// legend of many entries: ChartLegend.h.)

#include <QList>
#include <QPointF>
#include <QString>

class QBarSeries;
class QCategoryAxis;
class QChart;
class QGraphicsSimpleTextItem;
class QLineSeries;
class QValueAxis;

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

// Whether every one of VALUES is a whole number.
bool all_whole(const QList<qreal>& values);
// Spans the value axis from LOW to at least HIGH: in whole steps (1, 2 or 5
// times a power of ten, as many as the plot's height has room for) with
// labels written without decimals when WHOLE, else in Qt's nice numbers.
void span_value_axis(const QChart& chart, QValueAxis& axis, qreal low, qreal high, bool whole);

// The room in pixels a value label takes above its point: its height and
// the lift the chart draws it at.
qreal room_above_point(const QLineSeries& line);
// The top a value axis starting at LOW needs for a point or bar end of
// value HIGHEST to have NEED pixels of the plot area free above it, so its
// label is not cut off at the plot's top; HIGHEST when the plot is too low
// for any label.
qreal top_with_room(const QChart& chart, qreal low, qreal highest, qreal need);

// Stands the bars' value labels upright when the widest of them is wider
// than the place of one bar, so that they do not run together; answers the
// room the labels then take above their bars, in pixels.
qreal fit_bar_labels(QChart& chart, QBarSeries& bars);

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
