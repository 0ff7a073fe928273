/*
 * Converts between calendar fields, day numbers and serials by pure arithmetic, without any shared
 * state. Taking a serial apart goes through split and then civil_from_day_number; building one
 * goes through day_number and then join. Conversions do not check ranges, so callers use
 * is_valid_date or in_range first.
 */
#include "platform/vb/DateParts.h"

#include <cmath>

namespace vb::dates {

namespace {

constexpr long kSecondsPerDay = 86400;
// Days from 1970-01-01 back to 1899-12-30.
constexpr long kSerialEpochOffset = 25569;

long days_from_civil(long y, int m, int d)
{
    // Years are counted from March, so the leap day falls at the end of a year and never shifts a
    // later month.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    // The fraction gives the days before each month from March on: 0, 31, 61, 92 and so on.
    const long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

}

bool is_leap_year(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_month(int year, int month)
{
    static constexpr int kDays[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (month == 2 && is_leap_year(year))
        return 29;
    // The month must be 1 to 12, as it indexes the table; is_valid_date tests it before calling
    // here.
    return kDays[month - 1];
}

bool is_valid_date(int year, int month, int day)
{
    return year >= 100 && year <= 9999 && month >= 1 && month <= 12 && day >= 1
        && day <= days_in_month(year, month);
}

long day_number(int year, int month, int day)
{
    return days_from_civil(year, month, day) + kSerialEpochOffset;
}

void civil_from_day_number(long serial_day, int& year, int& month, int& day)
{
    const long z = serial_day - kSerialEpochOffset + 719468;
    // Rounds down for days before the first era, so that doe stays within 0 to 146096.
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

void split(double serial, long& day, long& seconds)
{
    // Truncation, not floor, fits the serial format: -1.25 is day -1 and 21600 seconds.
    day = static_cast<long>(std::trunc(serial));
    seconds = std::lround(std::fabs(serial - static_cast<double>(day)) * kSecondsPerDay);
    // Rounding can fill the day: 1.999999 comes to 86400 seconds and becomes day 2 at midnight.
    if (seconds >= kSecondsPerDay) {
        seconds -= kSecondsPerDay;
        ++day;
    }
}

double join(long day, long seconds)
{
    const double fraction = static_cast<double>(seconds) / kSecondsPerDay;
    return day >= 0 ? day + fraction : day - fraction;
}

std::int64_t timeline_seconds(double serial)
{
    long day = 0;
    long seconds = 0;
    split(serial, day, seconds);
    return static_cast<std::int64_t>(day) * kSecondsPerDay + seconds;
}

double from_timeline_seconds(std::int64_t seconds)
{
    std::int64_t day = seconds / kSecondsPerDay;
    std::int64_t rest = seconds % kSecondsPerDay;
    // Division truncates toward zero, so a negative rest borrows a day: -64800 becomes day -1 with
    // 21600 seconds, which join writes as -1.25.
    if (rest < 0) {
        rest += kSecondsPerDay;
        --day;
    }
    return join(static_cast<long>(day), static_cast<long>(rest));
}

Parts parts_of(double serial)
{
    long day = 0;
    long seconds = 0;
    split(serial, day, seconds);
    Parts p;
    civil_from_day_number(day, p.year, p.month, p.day);
    p.hour = static_cast<int>(seconds / 3600);
    p.minute = static_cast<int>(seconds / 60 % 60);
    p.second = static_cast<int>(seconds % 60);
    return p;
}

double serial_of(const Parts& p)
{
    return join(day_number(p.year, p.month, p.day), p.hour * 3600L + p.minute * 60L + p.second);
}

bool in_range(double serial)
{
    return std::isfinite(serial) && serial >= kMinSerial && serial < 2958466.0;
}

int expand_two_digit_year(int year)
{
    // Longer years pass through unchanged, so expanding a year twice does no harm.
    if (year < 0 || year > 99)
        return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

}
