#pragma once

// The depreciation schedule as numbers: from the item's texts and the
// settings, the rows of every period, or where the computation failed. No
// window and no database here, so every rule can be tried on a table.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace depreciation {

struct ScheduleInputs {
    std::string method;      // gDepMethod: "0" sum of the years' digits, "1" straight line, "2" fixed percentage
    std::string price;       // purchase price text
    std::string percentage;  // "10%": the rate of the fixed-percentage method
    std::string frequency;   // "MONTH", "YEAR", "WEEK", "DAY"; blank is monthly
    std::string useful_life; // periods of the frequency
    // The salvage value, fetched when the method reads it (the sum-of-digits
    // method reads it anew in every period).
    std::function<std::string()> salvage;
    std::string start_date;  // the stored "MM/DD/YYYY" text of the purchase or install date
    std::string date_format; // the host's date picture, for writing the periods' dates
    std::string retire_stop; // "1": stop at the retired date
    std::string retired_date; // the stored "MM/DD/YYYY" text
    double today = 0;        // date serial of today
};

struct ScheduleRow {
    int number = 0;
    std::string date;   // formatted with date_format
    bool after_today = false;
    std::int32_t depreciation = 0;
    std::int32_t current = 0;
    std::int32_t accumulated = 0;
};

// Where the computation stopped with an error: the period whose row was
// started (0 before any row), the date written into it when it got that far,
// and the error as source ": " number ": " description.
struct ScheduleFailure {
    int period = 0;
    std::optional<std::string> date;
    bool after_today = false;
    std::string last_error;
};

struct Schedule {
    std::vector<ScheduleRow> rows;
    std::optional<ScheduleFailure> failure;
};

inline constexpr int kPercentagePeriods = 999;

// The schedule of the inputs. The price, the percentage, the useful life and
// the salvage value are read as stored numbers, and the dates as stored
// dates; one that is none fails the schedule with an error that names it.
Schedule ComputeSchedule(const ScheduleInputs& in);
}
