#pragma once

// The colours of a chart's series: each stands out from the plot behind it,
// so that a bar, a line and its legend mark can be seen and told apart
// however many series the chart has.

#include <QColor>

class QChart;

namespace qtview::chart_colours {

// The least contrast between a series and the plot's back colour: the
// ratio asked of graphical objects for people with low vision.
constexpr qreal kLeastContrast = 3.0;

// The least contrast between a small text and what it is drawn on.
constexpr qreal kLeastTextContrast = 4.5;

// The contrast ratio of two colours, from 1 (the same) to 21 (black and
// white), from their relative luminance.
qreal contrast_ratio(const QColor& a, const QColor& b);

// The colour the series of CHART are drawn on: its plot's own back colour
// where the plot has one, else the chart's; the mean colour of a gradient.
QColor back_colour(const QChart& chart);

// The colour of series INDEX (counted from 0) on a plot of colour BACK.
QColor series_colour(int index, const QColor& back);

// The colour of the value labels of a series drawn in SERIES on a plot of
// colour BACK: the series' own, taken deeper where a small text of it
// would not stand out enough.
QColor label_colour(const QColor& series, const QColor& back);

}
