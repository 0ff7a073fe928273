#pragma once

// The order in which the regional short date writes its fields; private to
// platform/vb, where dates are read the way the region writes them.

namespace vb {

enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

DateOrder regional_date_order();

// Drops the region's month and day names read so far, so that the next use
// reads them afresh (with the region's pictures).
void forget_regional_date_names();

}
