#pragma once

// The pieces Format and CStr share; private to platform/vb.

#include <string>
#include <string_view>

namespace vb {
struct DateNames;
}

namespace vb::formatting {

// A date through a Format picture ("mm/dd/yyyy", "hh:mm:ss am/pm"): tokens
// in any letter case, "/" the regional date separator, "m" after an hour or
// before a second meaning minutes, month and day names in the user's
// language.
std::string date_picture(double serial, std::string_view picture);
// A date through a Win32 picture ("MM/dd/yyyy"): case counts, "/" as
// written; the names in the user's language, or those given.
std::string win32_date_picture(double serial, std::string_view picture);
std::string win32_date_picture(double serial, std::string_view picture, const DateNames& names);
// The date alone, the time alone, or both, as CStr writes a date.
std::string general_date(double serial);

// A number through a Format picture of up to four sections
// (positive;negative;zero;null).
std::string number_picture(double value, std::string_view picture);
// Whether the picture has digit placeholders outside quoted text.
bool is_number_picture(std::string_view picture);
bool is_date_picture(std::string_view picture);
// 15 significant digits (7 for a Single), as CStr writes numbers.
std::string number_text(double value, int significant_digits = 15);

}
