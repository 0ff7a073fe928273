/*
 * Builds, takes apart, shifts and compares date serials, and reads the current time. Serials
 * handed in are range-checked before use, and invalid calls end in one shared error. Interval
 * arithmetic follows the unit: months go through calendar fields, days through the day number, and
 * hours and smaller through a continuous count of seconds. Now takes its value from a replaceable
 * clock guarded by a mutex, and Date and Time are both cut from what Now returns.
 */
#include "platform/vb/Dates.h"

#include <cmath>
#include <ctime>
#include <mutex>

#include "platform/vb/DateParts.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace vb {

namespace {

// Being noreturn, it can end a function that must return a value, as in interval_of.
[[noreturn]] void invalid_call()
{
    raise(errc::kInvalidProcedureCall, "Invalid procedure call or argument");
}

double checked(double serial)
{
    if (!dates::in_range(serial))
        invalid_call();
    return serial;
}

dates::Parts parts_of_checked(double date)
{
    // Checked first because the split casts the day to long, which is undefined for NaN or a value
    // too large.
    checked(date);
    return dates::parts_of(date);
}

enum class Interval { Year, Quarter, Month, Day, Week, WeekOfYear, Hour, Minute, Second };

// Letter case is ignored. "m" is the month and "n" the minute; "y" means the same as "d".
Interval interval_of(std::string_view name)
{
    const std::string key = LCase(name);
    if (key == "yyyy")
        return Interval::Year;
    if (key == "q")
        return Interval::Quarter;
    if (key == "m")
        return Interval::Month;
    if (key == "y" || key == "d")
        return Interval::Day;
    if (key == "w")
        return Interval::Week;
    if (key == "ww")
        return Interval::WeekOfYear;
    if (key == "h")
        return Interval::Hour;
    if (key == "n")
        return Interval::Minute;
    if (key == "s")
        return Interval::Second;
    invalid_call();
}

double add_months(double date, long months)
{
    long day = 0;
    long seconds = 0;
    dates::split(date, day, seconds);
    dates::Parts p;
    dates::civil_from_day_number(day, p.year, p.month, p.day);
    // Months are counted on one line from year 0. 31 January 2024 plus one month gives index
    // 24289, which is year 2024 and month 2, and the day is cut from 31 to 29.
    const long index = p.year * 12L + (p.month - 1) + months;
    const long year = index >= 0 ? index / 12 : (index - 11) / 12;
    // Tested while still a long, before the year is narrowed to int and used for the length of the
    // month.
    if (year < 100 || year > 9999)
        invalid_call();
    p.year = static_cast<int>(year);
    p.month = static_cast<int>(index - year * 12) + 1;
    // A day past the end of the target month lands on its last day.
    p.day = std::min(p.day, dates::days_in_month(p.year, p.month));
    return dates::join(dates::day_number(p.year, p.month, p.day), seconds);
}

double add_days(double date, long days)
{
    long day = 0;
    long seconds = 0;
    dates::split(date, day, seconds);
    // Days are added to the day number, not to the serial, because the fraction changes sign at
    // zero: -1.25 plus two days is 1.25, while plain addition would give 0.75.
    return dates::join(day + days, seconds);
}

double add_seconds(double date, double seconds)
{
    // The date is rounded to a whole second before the addition.
    return dates::from_timeline_seconds(dates::timeline_seconds(date) + static_cast<std::int64_t>(seconds));
}

long day_of(double date)
{
    long day = 0;
    long seconds = 0;
    dates::split(date, day, seconds);
    return day;
}

// Rounds toward minus infinity, so that units before 1899-12-30 are as long as those after it: -1
// divided by 7 is -1, not 0.
long floor_div(std::int64_t value, std::int64_t divisor)
{
    std::int64_t q = value / divisor;
    if (value % divisor != 0 && value < 0)
        --q;
    return static_cast<long>(q);
}

std::mutex g_clock_mutex;
ClockFunction g_clock;

double system_now()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    // The tm structure counts years from 1900 and months from 0. A leap second, reported as 60, is
    // held at 59.
    dates::Parts p { local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
        std::min(local.tm_sec, 59) };
    return dates::serial_of(p);
}

}

bool IsDateSerial(double date) { return dates::in_range(date); }

double DateSerial(int year, int month, int day)
{
    // Months outside 1 to 12 carry into the year: month 13 of 2024 is January 2025, and month 0 is
    // the December before.
    const long index = dates::expand_two_digit_year(year) * 12L + (month - 1);
    const long y = index >= 0 ? index / 12 : (index - 11) / 12;
    const int m = static_cast<int>(index - y * 12) + 1;
    if (y < 100 || y > 9999)
        invalid_call();
    // The day is an offset from the first of the month, so it may run over either end: day 0 of
    // March 2024 is 29 February.
    return checked(static_cast<double>(dates::day_number(static_cast<int>(y), m, 1) + day - 1));
}

double TimeSerial(int hour, int minute, int second)
{
    // Parts may be negative or exceed their usual range: 25 hours gives day 1 at 01:00, and minus
    // one minute gives 23:59 on day -1.
    const std::int64_t total = hour * 3600LL + minute * 60LL + second;
    return dates::from_timeline_seconds(total);
}

int Year(double date) { return parts_of_checked(date).year; }
int Month(double date) { return parts_of_checked(date).month; }
int Day(double date) { return parts_of_checked(date).day; }
int Hour(double date) { return parts_of_checked(date).hour; }
int Minute(double date) { return parts_of_checked(date).minute; }
int Second(double date) { return parts_of_checked(date).second; }

int Weekday(double date)
{
    // The remainder is negative for days before day 1, so 7 is added before the second remainder.
    // Day 0 gives 6 and thus 7, Saturday.
    const long day = day_of(checked(date));
    // 1899-12-31, day 1, was a Sunday.
    return static_cast<int>(((day - 1) % 7 + 7) % 7) + 1;
}

double DateAdd(std::string_view interval, double number, double date)
{
    checked(date);
    // The fraction of the count is dropped toward zero: 1.9 adds 1 and -1.9 takes away 1. The
    // limit below is tested before the cast to long.
    const double count = std::trunc(number);
    if (!std::isfinite(count) || std::fabs(count) > 1e9)
        invalid_call();
    const long n = static_cast<long>(count);
    switch (interval_of(interval)) {
    case Interval::Year:
        return checked(add_months(date, n * 12));
    case Interval::Quarter:
        return checked(add_months(date, n * 3));
    case Interval::Month:
        return checked(add_months(date, n));
    case Interval::Day:
    // "w" adds single days here, while "ww" adds seven at a time.
    case Interval::Week:
        return checked(add_days(date, n));
    case Interval::WeekOfYear:
        return checked(add_days(date, n * 7));
    case Interval::Hour:
        return checked(add_seconds(date, count * 3600));
    case Interval::Minute:
        return checked(add_seconds(date, count * 60));
    case Interval::Second:
        return checked(add_seconds(date, count));
    }
    invalid_call();
}

// Apart from "w", counts the unit boundaries crossed, not the time elapsed: 31 December to 1
// January is one year. The result is negative when date2 lies in an earlier unit.
long DateDiff(std::string_view interval, double date1, double date2)
{
    checked(date1);
    checked(date2);
    const auto a = dates::parts_of(date1);
    const auto b = dates::parts_of(date2);
    switch (interval_of(interval)) {
    case Interval::Year:
        return b.year - a.year;
    case Interval::Quarter:
        return (b.year * 4L + (b.month - 1) / 3) - (a.year * 4L + (a.month - 1) / 3);
    case Interval::Month:
        return (b.year * 12L + b.month) - (a.year * 12L + a.month);
    case Interval::Day:
        return day_of(date2) - day_of(date1);
    // Whole spans of seven days, cut toward zero. Saturday to the next day is 0 here but 1 for
    // "ww", since a Sunday is reached.
    case Interval::Week:
        return (day_of(date2) - day_of(date1)) / 7;
    case Interval::WeekOfYear:
        // Sundays crossed: weeks start on Sunday, and day 1 was a Sunday.
        return floor_div(day_of(date2) - 1, 7) - floor_div(day_of(date1) - 1, 7);
    case Interval::Hour:
        // Each side is floored before subtracting, so 10:59 to 11:00 counts as one hour.
        return floor_div(dates::timeline_seconds(date2), 3600) - floor_div(dates::timeline_seconds(date1), 3600);
    case Interval::Minute:
        return floor_div(dates::timeline_seconds(date2), 60) - floor_div(dates::timeline_seconds(date1), 60);
    case Interval::Second:
        return static_cast<long>(dates::timeline_seconds(date2) - dates::timeline_seconds(date1));
    }
    invalid_call();
}

// An empty function puts the system clock back in use.
void set_clock(ClockFunction clock)
{
    std::lock_guard lock(g_clock_mutex);
    g_clock = std::move(clock);
}

double Now()
{
    // The clock is copied under the lock and called after it is released, so a clock that itself
    // calls Now or set_clock cannot deadlock on this mutex.
    ClockFunction clock;
    {
        std::lock_guard lock(g_clock_mutex);
        clock = g_clock;
    }
    return clock ? clock() : system_now();
}

double Date()
{
    long day = 0;
    long seconds = 0;
    dates::split(Now(), day, seconds);
    return static_cast<double>(day);
}

double Time()
{
    long day = 0;
    long seconds = 0;
    dates::split(Now(), day, seconds);
    // Joined to day 0, so the result is a fraction from 0 up to but not including 1, even when the
    // current day is negative.
    return dates::join(0, seconds);
}

}
