#pragma once

// Keeps a chart's texts readable at the size it is drawn: the labels along
// a line chart's bottom axis are thinned to what fits without overlapping,
// its points' value labels are moved clear of each other and of the lines
// (and thinned only where a line's own points lie too close, or no clear
// place is near), bars' value labels stand upright when they are wider
// than a bar, the value axis leaves room above the highest labelled value
// and counts in whole numbers when the values are whole, and a bar of no
// height still shows its value and can be picked. (A legend of many
// entries: ChartLegend.h.)

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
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
// font, each shown whole in the room Qt gives it: 1 when they all fit side
// by side.
int axis_label_step(const QCategoryAxis& axis, const QList<QString>& labels, qreal plot_width);
// Gives the axis every STEP-th of LABELS, from the first, each under its
// point (points at 0, 1, 2, ...).
void fill_axis_labels(QCategoryAxis& axis, const QList<QString>& labels, int step);

// The value labels of a line's points, drawn by the chart's view rather
// than by the series, so that each can be moved clear of the others: in
// FONT and COLOUR, each centred over or under its point.
struct LineLabels {
    QLineSeries* line = nullptr;
    QFont font;
    QColor colour;
};

// Where the value label of a line's point is drawn: the line (counted from
// 0 among the labelled lines), its text and its place in the chart's
// coordinates.
struct LabelPlace {
    int line = 0;
    QString text;
    QRectF place;
};

// The text of a point's value label: a whole number in all its digits.
QString value_text(qreal value);

// Places the value labels of the lines' points, the first line's first:
// each just above its point where that is free, else just below it, else
// one label's height further up or down, whole inside the plot, clear of
// every label placed before and of every line of the chart, so that no
// line is drawn through a label's digits, and with no other line between
// it and its point, so that it is not read as that line's. A label with no
// free place near its point is left out, as is one whose place above its
// point would run into that of the last label shown of its own line: those
// points lie too close to be labelled each.
QList<LabelPlace> place_point_labels(QChart& chart, const QList<LineLabels>& lines);

// Shows PLACES (of LINES' labels) with the text items of LABELS, which are
// the chart's: made as more are needed, hidden when fewer are.
void show_point_labels(QChart& chart, const QList<LineLabels>& lines, const QList<LabelPlace>& places,
    QList<QGraphicsSimpleTextItem*>& labels);

// Whether every one of VALUES is a whole number.
bool all_whole(const QList<qreal>& values);
// Spans the value axis from LOW to at least HIGH: in whole steps (1, 2 or 5
// times a power of ten, as many as the plot's height has room for) with
// labels written without decimals when WHOLE, else in Qt's nice numbers.
void span_value_axis(const QChart& chart, QValueAxis& axis, qreal low, qreal high, bool whole);

// The room in pixels a value label in FONT takes above its point: its
// height and the lift it is drawn at.
qreal room_above_point(const QFont& font);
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
