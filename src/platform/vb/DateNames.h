#pragma once

// The names of months and days of the week that dates are shown and read
// with.

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace vb {

struct DateNames {
    std::array<std::string, 12> months;       // "January" ..
    std::array<std::string, 12> short_months; // "Jan" ..
    std::array<std::string, 7> days;          // "Sunday" ..
    std::array<std::string, 7> short_days;    // "Sun" ..
};

// The names in the user's language: the time category of the region the
// environment names (the process's own locale may be kept at "C"), as
// UTF-8. Read once; set_regional_short_date_format reads them afresh. The
// English names where the region's cannot be read.
std::shared_ptr<const DateNames> regional_date_names();

// The English names, as US English (locale 1033) writes them.
const DateNames& english_date_names();

// 1..12 for a month named in the user's language (its full name or its
// abbreviation, letter case and an abbreviation's closing "." aside), or in
// English (the first three letters or more of the full name, as dates were
// shown before they were shown in the user's language); 0 for any other word.
int month_of_name(std::string_view word);

// 1..7 (Sunday first) for a day of the week named in the user's language or
// in English, in full or abbreviated; 0 for any other word.
int weekday_of_name(std::string_view word);

}
