#pragma once

#include <cmath>
#include <string>

#include "platform/forms/Chart.h"

namespace keldor::testing {

// A straight-line depreciation schedule of PERIODS periods on a chart of
// three series, one row a period labelled with its number: the value left
// of COST, the depreciation accumulated, and the period's own PER_PERIOD.
inline void fill_straight_line_schedule(forms::Chart& chart, int periods, double cost, double per_period)
{
    chart.set_row_count(periods);
    for (int period = 1; period <= periods; ++period) {
        chart.set_row_label(period, std::to_string(period));
        chart.set_data(period, 1, cost - per_period * period);
        chart.set_data(period, 2, per_period * period);
        chart.set_data(period, 3, per_period);
    }
}

// A schedule that takes PERCENT of what is left each period, in whole
// amounts, as a steep one falls: the value left of COST, the depreciation
// accumulated, and the period's own.
inline void fill_fixed_percentage_schedule(forms::Chart& chart, int periods, double cost, double percent)
{
    chart.set_row_count(periods);
    double left = cost;
    for (int period = 1; period <= periods; ++period) {
        const double taken = std::round(left * percent / 100);
        left -= taken;
        chart.set_row_label(period, std::to_string(period));
        chart.set_data(period, 1, left);
        chart.set_data(period, 2, cost - left);
        chart.set_data(period, 3, taken);
    }
}

}
