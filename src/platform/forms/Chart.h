#pragma once

#include "platform/forms/Control.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace forms {

constexpr int VtChChartType2dBar = 1;
constexpr int VtChChartType2dLine = 3;

// Where and what a data-point label shows. Location 0 hides the label;
// component 1 shows the point's value. Without a text colour the label
// takes its series' colour, so that a value can be told to its series.
struct DataPointLabel {
    int location_type = 0;
    int component = 1;
    std::string value_format {};
    float font_size = 8.25f;
    std::optional<Color> text_color = kBlack;
    std::string custom_text {}; // shown in place of the component when set

    bool operator==(const DataPointLabel&) const = default;
};

// A chart (MSChart): RowCount points (rows) in ColumnCount series (columns),
// a value per row and series, labels of rows and series, a title, a legend,
// and the data-point labels of each series. Rows and series count from 1.
class Chart : public Control {
public:
    Chart(Form& form, const Design& design);

    int chart_type() const { return m_chart_type; }
    void set_chart_type(int type);
    int row_count() const { return m_row_count; }
    void set_row_count(int count); // error 380 below 0
    int column_count() const { return m_column_count; }
    void set_column_count(int count);

    // Error 380 outside 1..RowCount or 1..ColumnCount.
    double data(int row, int column) const;
    void set_data(int row, int column, double value);
    std::string row_label(int row) const;
    void set_row_label(int row, std::string label);
    std::string column_label(int column) const;
    void set_column_label(int column, std::string label);

    const std::string& title() const { return m_title; }
    void set_title(std::string title);
    bool show_legend() const { return m_show_legend; }
    void set_show_legend(bool on);

    // The label of one point of a series; point -1 sets every point of the
    // series at once (and forgets the points' own settings).
    DataPointLabel data_point_label(int column, int point) const;
    void set_data_point_label(int column, int point, const DataPointLabel& label);

    // The user selects a bar or series (SeriesSelected), numbered from 1.
    std::function<void(int series)> on_series_selected;
    void user_select_series(int series);

    bool takes_focus() const override { return false; }

private:
    void check_row(int row) const;
    void check_column(int column) const;
    void reshape(int rows, int columns);

    int m_chart_type = VtChChartType2dBar;
    int m_row_count = 5;
    int m_column_count = 4;
    std::vector<double> m_values; // row-major, RowCount x ColumnCount
    std::vector<std::string> m_row_labels;
    std::vector<std::string> m_column_labels;
    std::string m_title;
    bool m_show_legend = false;
    std::map<int, DataPointLabel> m_series_labels;
    std::map<std::pair<int, int>, DataPointLabel> m_point_labels;
};

}
