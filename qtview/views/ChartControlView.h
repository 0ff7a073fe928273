#pragma once

#include "qtview/ControlView.h"

class QChart;
class QChartView;

namespace forms {
class Chart;
}

namespace qtview {

// A chart drawn with Qt Charts: bars (one set per series, the rows along
// the bottom) or lines (one per series), with the row and series labels,
// title, legend and the series' data-point labels. Clicking a bar or a
// line selects its series in the model (SeriesSelected). The chart is
// built again once after a burst of changes.
class ChartControlView : public ControlView {
public:
    ChartControlView(FormWindow& window, forms::Chart& chart);

    QChart* chart() const;

private:
    void sync_kind(forms::Property property) override;
    void rebuild();
    void add_bars();
    void add_lines();
    void select_series(int series);

    forms::Chart& m_chart;
    QChartView* m_view;
    bool m_rebuild_posted = false;
};

}
