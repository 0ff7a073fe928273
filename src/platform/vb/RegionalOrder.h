#pragma once

// The order in which the regional short date writes its fields; private to
// platform/vb, where dates are read the way the region writes them.

namespace vb {

enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

DateOrder regional_date_order();

}
