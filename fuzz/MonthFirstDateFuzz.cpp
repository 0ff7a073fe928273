#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/vb/Dates.h"

namespace {

// The stored form of a date, as the data code writes it.
std::string month_first(double date)
{
    const auto digits = [](int n, std::size_t width) {
        const std::string text = std::to_string(n);
        return std::string(width > text.size() ? width - text.size() : 0, '0') + text;
    };
    return digits(vb::Month(date), 2) + "/" + digits(vb::Day(date), 2) + "/" + digits(vb::Year(date), 4);
}

}

// Dates typed by users and stored as "MM/DD/YYYY" texts are read back by the
// strict month-first parser and, in a month-first region, by the regional
// reading behind CDate and IsDate. Whatever the text, neither crashes or
// hangs; a date the strict parser accepts is a whole day that reads back
// the same from its stored form.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool region_set = [] {
        vb::set_regional_short_date_format("M/d/yyyy");
        return true;
    }();
    (void)region_set;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    double date = 0;
    if (vb::parse_month_first(text, date)) {
        if (!std::isfinite(date) || date != std::floor(date))
            std::abort();
        double again = 0;
        if (!vb::parse_month_first(month_first(date), again) || again != date)
            std::abort();
    }
    double regional = 0;
    if (vb::parse_regional_date(text, regional) && !std::isfinite(regional))
        std::abort();
    return 0;
}
