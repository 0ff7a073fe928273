#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vb {

// Dates are days since 1899-12-30 as a double, the time of day as the fraction.

// Whether a number is a date: finite, from 100-01-01 to 9999-12-31.
bool IsDateSerial(double date);
double DateSerial(int year, int month, int day); // out-of-range months and days roll over as VB does
double TimeSerial(int hour, int minute, int second);
int Year(double date);
int Month(double date);
int Day(double date);
int Hour(double date);
int Minute(double date);
int Second(double date);
int Weekday(double date); // 1 = Sunday

// DateAdd with the intervals "yyyy", "q", "m", "y", "d", "w", "ww", "h", "n", "s";
// months and years clamp to the end of the month (Jan 31 + 1 month = Feb 28/29).
double DateAdd(std::string_view interval, double number, double date);
// DateDiff with the same intervals, as VB counts boundaries crossed.
long DateDiff(std::string_view interval, double date1, double date2);

// The clock. Tests replace it; the program uses the system's local time.
using ClockFunction = std::function<double()>;
void set_clock(ClockFunction clock); // empty function restores the system clock
double Now();
double Date(); // today, no time part
double Time(); // time part only

// Strict reading of stored "MM/DD/YYYY" texts, independent of the region.
// Returns false on anything else (wrong field counts, letters, 02/30/2024).
bool parse_month_first(std::string_view text, double& date);
// The same texts read day first ("05/01/2026" is 5 January), as a region
// that writes the day first with "/" reads them.
bool parse_day_first(std::string_view text, double& date);

// A date as the text that is stored, compared or handed to another program:
// "MM/DD/YYYY" (two-digit month and day, four-digit year, "/" between) in
// every region, the time of day dropped. "" for a date out of range. Only a
// date shown to the user takes the region's separator.
std::string month_first_text(double date);

// The regional short-date format, in Win32 picture form ("M/d/yyyy",
// "dd/MM/yyyy", "yyyy-MM-dd") and its separator. Taken from the process
// locale unless set; tests and the site settings set it.
std::string regional_short_date_format();
void set_regional_short_date_format(std::string picture); // "" restores the locale's
std::string regional_date_separator();

// Whether the regional short date writes the day first ("dd.MM.yyyy",
// "dd/MM/yyyy"), so that a text such as "05/01/2026" is the region's 5
// January where the stored form reads 1 May.
bool regional_day_first();

// The regional time format as a Format picture ("h:mm:ss AM/PM" or
// "hh:mm:ss"), used where a date with a time is written as text. Taken from
// the process locale unless set; "" restores the locale's.
std::string regional_time_format();
void set_regional_time_format(std::string picture);

// A strftime date format (the locale's D_FMT, "%d/%m/%Y") as a Win32 picture
// ("dd/MM/yyyy"); years are always written with four digits.
std::string win32_picture_from_strftime(std::string_view format);

// Reading a date the way the region reads it (CDate / IsDate of text).
bool parse_regional_date(std::string_view text, double& date);

// A text that names one whole day, read the region's way: a day, a month
// and a year (in numbers in the region's order or year first, or with the
// month's name), and no time. False for anything less or more ("17.12",
// "12/2026", "Dec 5", "17.12.2026 10:00"), and for numbers that give a day
// only in another order ("13/01/2026" where the month comes first,
// "2026-13-01" anywhere).
bool parse_regional_day(std::string_view text, double& date);

// Whether a text names one whole day together with a time of day
// ("12/17/2026 10:30", "17.12.2026 10:00 PM", "10:30 Dec 17, 2026", and
// the ISO form "2026-12-17T10:30:00Z"), its month and day in either order:
// a date that parse_regional_day and parse_month_first refuse for its time
// alone.
bool names_day_and_time(std::string_view text);

// A date in the region's short date form ("17.12.2026" in Germany,
// "2026-12-17" in Sweden), the time of day dropped: the form the user
// reads, and that parse_regional_date reads back as the same day.
std::string regional_date_text(double date);

}
