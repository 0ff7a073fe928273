/*
 * Keeps a chart's numbers row by row in one vector, with the labels beside it, and notifies after
 * each change. Callers count rows and columns from 1; the vectors are indexed from 0, while the
 * maps of data point labels keep the callers' numbers as keys. The constructor and both count
 * setters go through reshape, which keeps the vectors and the counts in step, and the accessors
 * check against those counts before they index.
 */
#include "platform/forms/Chart.h"

#include "platform/forms/Raise.h"

#include <algorithm>

namespace forms {

Chart::Chart(Form& form, const Design& design)
    : Control(form, ControlKind::Chart, design)
{
    // A design style of 0 leaves the chart type at its initial value.
    if (design.style != 0)
        m_chart_type = design.style;
    // The counts are already set but the vectors are not yet sized; this call brings them into
    // step.
    reshape(m_row_count, m_column_count);
}

void Chart::reshape(int rows, int columns)
{
    std::vector<double> values(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), 0.0);
    // The old counts must stay until the copy is done, as they give the old stride: growing from 2
    // to 3 columns moves the first cell of the second row from index 2 to 3.
    for (int r = 0; r < std::min(rows, m_row_count); ++r)
        for (int c = 0; c < std::min(columns, m_column_count); ++c)
            values[static_cast<std::size_t>(r * columns + c)] = m_values.empty() ? 0.0 : m_values[static_cast<std::size_t>(r * m_column_count + c)];
    m_values = std::move(values);
    m_row_count = rows;
    m_column_count = columns;
    m_row_labels.resize(static_cast<std::size_t>(rows));
    m_column_labels.resize(static_cast<std::size_t>(columns));
    // Keys count from 1, so one equal to the new count stays. Labels beyond it go, or they would
    // come back if the chart grew again.
    std::erase_if(m_series_labels, [&](const auto& e) { return e.first > columns; });
    std::erase_if(m_point_labels, [&](const auto& e) { return e.first.first > columns || e.first.second > rows; });
    notify(Property::Items);
}

void Chart::set_chart_type(int type)
{
    m_chart_type = type;
    notify(Property::Style);
}

void Chart::set_row_count(int count)
{
    // Zero is allowed; check_row then refuses every row.
    if (count < 0)
        fail::invalid_property_value();
    reshape(count, m_column_count);
}

void Chart::set_column_count(int count)
{
    if (count < 0)
        fail::invalid_property_value();
    reshape(m_row_count, count);
}

void Chart::check_row(int row) const
{
    if (row < 1 || row > m_row_count)
        fail::invalid_property_value();
}

void Chart::check_column(int column) const
{
    if (column < 1 || column > m_column_count)
        fail::invalid_property_value();
}

double Chart::data(int row, int column) const
{
    check_row(row);
    check_column(column);
    return m_values[static_cast<std::size_t>((row - 1) * m_column_count + column - 1)];
}

void Chart::set_data(int row, int column, double value)
{
    check_row(row);
    check_column(column);
    m_values[static_cast<std::size_t>((row - 1) * m_column_count + column - 1)] = value;
    notify(Property::Items);
}

std::string Chart::row_label(int row) const
{
    check_row(row);
    return m_row_labels[static_cast<std::size_t>(row - 1)];
}

void Chart::set_row_label(int row, std::string label)
{
    check_row(row);
    m_row_labels[static_cast<std::size_t>(row - 1)] = std::move(label);
    notify(Property::Items);
}

std::string Chart::column_label(int column) const
{
    check_column(column);
    return m_column_labels[static_cast<std::size_t>(column - 1)];
}

void Chart::set_column_label(int column, std::string label)
{
    check_column(column);
    m_column_labels[static_cast<std::size_t>(column - 1)] = std::move(label);
    notify(Property::Items);
}

void Chart::set_title(std::string title)
{
    m_title = std::move(title);
    notify(Property::Caption);
}

void Chart::set_show_legend(bool on)
{
    m_show_legend = on;
    notify(Property::Style);
}

DataPointLabel Chart::data_point_label(int column, int point) const
{
    check_column(column);
    // A point's own label wins over its series' label; -1 asks for the series' label alone.
    if (point != -1) {
        check_row(point);
        if (auto it = m_point_labels.find({ column, point }); it != m_point_labels.end())
            return it->second;
    }
    auto it = m_series_labels.find(column);
    return it == m_series_labels.end() ? DataPointLabel {} : it->second;
}

void Chart::set_data_point_label(int column, int point, const DataPointLabel& label)
{
    check_column(column);
    if (point == -1) {
        m_series_labels[column] = label;
        // The points' own labels must go, or they would still hide the new series label in
        // data_point_label.
        std::erase_if(m_point_labels, [&](const auto& e) { return e.first.first == column; });
    } else {
        check_row(point);
        m_point_labels[{ column, point }] = label;
    }
    notify(Property::Items);
}

void Chart::user_select_series(int series)
{
    // A series out of range is ignored here, where the accessors treat it as an error.
    if (!shown() || !effectively_enabled() || series < 1 || series > m_column_count)
        return;
    if (on_series_selected)
        on_series_selected(series);
}

}
