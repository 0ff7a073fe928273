#pragma once

// The order in which the regional short date writes its fields, and the
// texts it writes with them; private to platform/vb, where dates are shown
// and read the way the region writes them.

#include <optional>
#include <string>

namespace vb {

enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

DateOrder regional_date_order();

// The texts a region writes after each number of its short date, where it
// writes one after every number ("2027年01月05日": 年 after the year, 月
// after the month, 日 after the day; "2027.01.05."). Such a text names its
// number, in whatever order a picture puts the numbers. Nothing where the
// region writes separators between the numbers and nothing after the last
// ("05.01.2027", "2027-01-05").
struct DateUnits {
    std::string year;
    std::string month;
    std::string day;
};
std::optional<DateUnits> regional_date_units();

// Drops the region's month and day names read so far, so that the next use
// reads them afresh (with the region's pictures).
void forget_regional_date_names();

}
