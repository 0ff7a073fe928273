#pragma once

// Calendar arithmetic private to platform/vb. A date serial is a day number
// (days since 1899-12-30) plus the time of day as the fraction; before that
// day the fraction still counts forward from midnight (-1.25 is 1899-12-29
// 06:00), so the calendar day and the time are taken apart explicitly.

#include <cstdint>

namespace vb::dates {

// The range a date can take: 100-01-01 to 9999-12-31.
constexpr double kMinSerial = -657434.0;
constexpr double kMaxSerial = 2958465.99999;

struct Parts {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

bool is_leap_year(int year);
int days_in_month(int year, int month);
bool is_valid_date(int year, int month, int day);

// Day number of a calendar date (no range check) and back.
long day_number(int year, int month, int day);
void civil_from_day_number(long day_number, int& year, int& month, int& day);

// Calendar day and whole seconds of the day, rounded to the nearest second.
void split(double serial, long& day, long& seconds);
double join(long day, long seconds);

// Seconds on one continuous time line, for adding and counting hours,
// minutes and seconds across midnight and across 1899-12-30.
std::int64_t timeline_seconds(double serial);
double from_timeline_seconds(std::int64_t seconds);

Parts parts_of(double serial);
double serial_of(const Parts& parts);

bool in_range(double serial);

// Two-digit years as the system reads them: 0-29 are 2000-2029, 30-99 are 1930-1999.
int expand_two_digit_year(int year);

}
