#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/vb/Variant.h"

namespace vb {

// Format(value, picture) for the pictures the system uses: date pictures
// ("MM/DD/YYYY", "mm/dd/yyyy", "dd/MM/yyyy", "yyyy-MM-dd", "hh:mm:ss am/pm",
// "Short Date", ...), number pictures ("0%", "0.00", "#,##0.00", "Standard",
// "Currency" in the region's form) and an empty picture (plain text).
// Null gives "".
std::string Format(const Variant& value, std::string_view picture = {});

// What Format gives with a date picture for a day of every month on every
// day of the week (the 22nd to the 28th of each month of a year): among them
// is the widest text the picture gives, whichever names it writes.
std::vector<std::string> dates_in_every_name(std::string_view picture);

// Win32-style date pictures ("MM/dd/yyyy") for a locale id; 1033 is US
// English. "" for a date out of range.
std::string FormatDateLocale(std::string_view picture, double date, int locale = 1033);

}
