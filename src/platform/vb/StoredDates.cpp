#include "platform/vb/Dates.h"

#include <cstdio>

#include "platform/vb/DateParts.h"
#include "platform/vb/Formatting.h"

namespace vb {

std::string month_first_text(double date)
{
    if (!dates::in_range(date))
        return {};
    // Written field by field: a date picture would put the region's
    // separator for "/", and years before 1000 need their leading zeros to
    // be read back.
    const dates::Parts p = dates::parts_of(date);
    char text[40]; // room for any int, so no width can cut it short
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", p.month, p.day, p.year);
    return text;
}

std::string regional_date_text(double date)
{
    if (!dates::in_range(date))
        return {};
    long day = 0;
    long seconds = 0;
    dates::split(date, day, seconds);
    return formatting::win32_date_picture(static_cast<double>(day), regional_short_date_format());
}

}
