#pragma once

#include "qtview/ControlView.h"
#include "qtview/views/ChartFitting.h"
#include "qtview/views/ChartLegend.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

class QBarSeries;
class QCategoryAxis;
class QChart;
class QChartView;
class QGraphicsSimpleTextItem;
class QLineSeries;
class QValueAxis;

namespace forms {
class Chart;
}

namespace qtview {

// A chart drawn with Qt Charts: bars (one set per series, the rows along
// the bottom) or lines (one per series), with the row and series labels,
// title, legend and the series' data-point labels. Clicking a bar, the
// place of a bar of no height, a line or a legend entry selects its series
// in the model (SeriesSelected). The chart is built again once after a
// burst of changes; its texts are fitted to the plot area whenever that
// changes (see ChartFitting.h).
class ChartControlView : public ControlView {
public:
    ChartControlView(FormWindow& window, forms::Chart& chart);

    QChart* chart() const;

private:
    void sync_kind(forms::Property property) override;
    void apply_geometry() override;
    bool mouse_released(QMouseEvent& event) override;
    void rebuild();
    void add_bars();
    void add_lines();
    void select_series(int series);
    void select_from_legend();
    void fit_texts();
    void span_values(const QList<qreal>& values);
    QList<QString> series_names() const;
    QList<QColor> series_colours() const;
    void show_legend();

    forms::Chart& m_chart;
    QChartView* m_view;
    bool m_rebuild_posted = false;
    // What the texts are fitted to: the bars and their "0" labels, or the
    // lines, the value labels of their points (the view's own texts) and
    // the labels along the bottom.
    QPointer<QBarSeries> m_bars;
    QList<QGraphicsSimpleTextItem*> m_zero_labels;
    QList<QLineSeries*> m_lines;
    QList<chart_fitting::LineLabels> m_line_labels;
    QList<QGraphicsSimpleTextItem*> m_point_labels;
    QPointer<QCategoryAxis> m_rows;
    QList<QString> m_row_labels;
    int m_row_label_step = 0;
    // The value axis, the values' range (from 0 at least), whether every
    // value is whole, and the highest value that carries a label, if any.
    QPointer<QValueAxis> m_values;
    qreal m_low = 0;
    qreal m_high = 0;
    bool m_whole = false;
    std::optional<qreal> m_labelled_high;
    SideLegend m_legend;
};

}
