#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>
#include <vector>

#include "RealRegion.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"

namespace {

using keldor::testing::RealRegion;

struct RegionCase {
    const char* name;
    const char* short_date; // the picture the program reads from the region
    const char* separator;
    char decimal_point;
};

// The regions the region tests run in are real ones: the program reads its
// date picture and the C library its number form from them, and leaving
// puts the process back as it was.
TEST(VbRegionTest, ARealRegionGivesItsOwnPictureAndNumberFormAndLeavesNothingBehind)
{
    const RegionCase cases[] = {
        { "de_DE.UTF-8", "dd.MM.yyyy", ".", ',' },
        { "nl_NL.UTF-8", "dd-MM-yyyy", "-", ',' },
        { "fr_FR.UTF-8", "dd/MM/yyyy", "/", ',' },
        { "en_GB.UTF-8", "dd/MM/yyyy", "/", '.' },
        { "en_US.UTF-8", "MM/dd/yyyy", "/", '.' },
    };
    const std::string before_locale = std::setlocale(LC_ALL, nullptr);
    const std::string before_picture = vb::regional_short_date_format();
    for (const RegionCase& c : cases) {
        SCOPED_TRACE(c.name);
        {
            RealRegion region(c.name);
            ASSERT_TRUE(region.entered()) << region.why();
            EXPECT_EQ(vb::regional_short_date_format(), c.short_date);
            EXPECT_EQ(vb::regional_date_separator(), c.separator);
            EXPECT_EQ(std::localeconv()->decimal_point[0], c.decimal_point);
        }
        EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before_locale);
        EXPECT_EQ(vb::regional_short_date_format(), before_picture);
        EXPECT_EQ(std::localeconv()->decimal_point[0], '.');
    }
}

// What is stored or handed on reads back as the same date in any region.
TEST(VbRegionTest, StoredDatesAreWrittenMonthFirstWithSlashesInEveryRegion)
{
    struct Case {
        double date;
        const char* text;
    };
    const Case cases[] = {
        { vb::DateSerial(2026, 3, 4), "03/04/2026" },
        { vb::DateSerial(2026, 12, 25) + 0.75, "12/25/2026" }, // the time of day is dropped
        { vb::DateSerial(100, 1, 1), "01/01/0100" },
        { vb::DateSerial(9999, 12, 31), "12/31/9999" },
        { vb::DateSerial(9999, 12, 31) + 1, "" }, // out of range
    };
    for (const char* name : { "de_DE.UTF-8", "nl_NL.UTF-8", "fr_FR.UTF-8", "en_US.UTF-8" }) {
        SCOPED_TRACE(name);
        RealRegion region(name);
        ASSERT_TRUE(region.entered()) << region.why();
        for (const Case& c : cases) {
            EXPECT_EQ(vb::month_first_text(c.date), c.text);
            if (*c.text == '\0')
                continue;
            double read = -1;
            ASSERT_TRUE(vb::parse_month_first(c.text, read)) << c.text;
            EXPECT_DOUBLE_EQ(read, std::floor(c.date)) << c.text;
        }
    }
}

// Dates are shown with the month and day names of the user's language and
// read back with them, and with the English names dates were shown with
// before; what goes to another program as US English keeps the English.
TEST(VbRegionTest, MonthAndDayNamesAreTheUsersShownAndRead)
{
    struct Case {
        const char* name;
        const char* short_month; // 15 March 2026, a Sunday, "ddd d MMM yyyy"
        const char* long_month;  // "dddd d MMMM yyyy"
    };
    const Case cases[] = {
        { "de_DE.UTF-8", "So 15 Mär 2026", "Sonntag 15 März 2026" },
        { "de_DE.ISO-8859-1", "So 15 Mär 2026", "Sonntag 15 März 2026" }, // names converted to UTF-8
        { "nl_NL.UTF-8", "zo 15 mrt 2026", "zondag 15 maart 2026" },
        { "fr_FR.UTF-8", "dim. 15 mars 2026", "dimanche 15 mars 2026" },
        { "sv_SE.UTF-8", "sön 15 mar 2026", "söndag 15 mars 2026" },
        { "en_GB.UTF-8", "Sun 15 Mar 2026", "Sunday 15 March 2026" },
    };
    const double day = vb::DateSerial(2026, 3, 15);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RealRegion region(c.name);
        ASSERT_TRUE(region.entered()) << region.why();
        EXPECT_EQ(vb::Format(vb::Variant::date(day), "ddd d MMM yyyy"), c.short_month);
        EXPECT_EQ(vb::Format(vb::Variant::date(day), "dddd d MMMM yyyy"), c.long_month);
        EXPECT_EQ(vb::FormatDateLocale("ddd d MMM yyyy", day, 1033), "Sun 15 Mar 2026");
        const std::string without_weekday = vb::Format(vb::Variant::date(day), "d MMM yyyy");
        for (const std::string& text : { without_weekday, vb::Format(vb::Variant::date(day), "d MMMM yyyy"),
                 vb::UCase(without_weekday), std::string("15 Mar 2026"), std::string("March 15, 2026") }) {
            double read = 0;
            EXPECT_TRUE(vb::parse_regional_date(text, read) && read == day) << text;
        }
    }
}

// The region's short date of a day reads back as that day in the region,
// also where its day could be a month or it starts with the year; a day
// alone is told apart from a part of one.
TEST(VbRegionTest, TheRegionsShortDateOfADayReadsBackAsThatDay)
{
    struct Case {
        const char* name;
        const char* text; // 5 January 2027
    };
    const Case cases[] = {
        { "de_DE.UTF-8", "05.01.2027" }, { "en_GB.UTF-8", "05/01/2027" }, { "nl_NL.UTF-8", "05-01-2027" },
        { "sv_SE.UTF-8", "2027-01-05" }, { "en_US.UTF-8", "01/05/2027" }, { "ja_JP.UTF-8", "2027年01月05日" },
        { "zh_CN.UTF-8", "2027年01月05日" }, { "ko_KR.UTF-8", "2027년 01월 05일" },
    };
    const double day = vb::DateSerial(2027, 1, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RealRegion region(c.name);
        ASSERT_TRUE(region.entered()) << region.why();
        EXPECT_EQ(vb::regional_date_text(day + 0.75), c.text);
        double read = 0;
        EXPECT_TRUE(vb::parse_regional_day(c.text, read) && read == day);
        EXPECT_TRUE(vb::parse_regional_day(vb::Format(vb::Variant::date(day), "d MMM yyyy"), read) && read == day);
        const std::vector<std::string> parts { "05.01", "01/2027", "2027", std::string(c.text) + " 10:30", "" };
        for (const std::string& part : parts)
            EXPECT_FALSE(vb::parse_regional_day(part, read)) << part;
    }
}

// Where the region writes a text after each number of its date (年, 月 and
// 日 in Japan and China, 년, 월 and 일 in Korea), the host's picture shows
// them whole, each after its own number whatever the picture's order, and
// what is shown reads back as the same day, as does the date written with
// "/" (the form a Windows-1252 file can hold, and the one a refusal gives
// as the region's example there).
TEST(VbRegionTest, DatesShowWholeInTheRegionsOwnCharactersAndReadBack)
{
    struct Case {
        const char* name;
        const char* picture;    // the region's short date, as the program reads it
        const char* year_first; // 5 January 2027, "YYYY/MM/DD"
        const char* day_first;  // "DD/MM/YYYY"
        const char* stamped;    // "YYYY/MM/DD hh:mm", 10:30
    };
    const Case cases[] = {
        { "ja_JP.UTF-8", "yyyy年MM月dd日", "2027年01月05日", "05日01月2027年", "2027年01月05日 10:30" },
        { "zh_CN.UTF-8", "yyyy年MM月dd日", "2027年01月05日", "05日01月2027年", "2027年01月05日 10:30" },
        { "ko_KR.UTF-8", "yyyy년 MM월 dd일", "2027년 01월 05일", "05일01월 2027년", "2027년 01월 05일 10:30" },
    };
    const double day = vb::DateSerial(2027, 1, 5);
    const auto holds_cp1252 = [](std::string_view text) { return vb::fits_cp1252(text); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RealRegion region(c.name);
        ASSERT_TRUE(region.entered()) << region.why();
        ASSERT_EQ(vb::regional_short_date_format(), c.picture);
        const vb::Variant date = vb::Variant::date(day);
        EXPECT_EQ(vb::Format(date, "YYYY/MM/DD"), c.year_first);
        EXPECT_EQ(vb::Format(date, "yyyy/mm/dd"), c.year_first);
        EXPECT_EQ(vb::Format(date, "DD/MM/YYYY"), c.day_first);
        EXPECT_EQ(vb::Format(vb::Variant::date(day + vb::TimeSerial(10, 30, 0)), "YYYY/MM/DD hh:mm"), c.stamped);
        EXPECT_EQ(vb::Format(date, "yyyy-mm-dd"), "2027-01-05"); // no "/": the picture's own texts
        EXPECT_EQ(vb::regional_date_text(day), c.year_first);
        EXPECT_EQ(vb::regional_date_text(day, holds_cp1252), "2027/01/05");
        for (const std::string& shown : { std::string(c.year_first), std::string(c.day_first),
                 vb::regional_date_text(day, holds_cp1252), vb::Format(date, "d mmm yyyy") }) {
            double read = 0;
            EXPECT_TRUE(vb::parse_regional_day(shown, read) && read == day) << shown;
            EXPECT_TRUE(vb::parse_regional_date(shown, read) && read == day) << shown;
            EXPECT_EQ(vb::Format(vb::Variant(shown), "YYYY/MM/DD"), c.year_first) << shown;
        }
    }
}

// Where the region writes the year first, a date of three numbers whose
// year may have two digits at either end reads as every day it can be,
// and the region's reading of a whole day takes it only where that is one
// day; where the region writes the year last, such a text reads its way.
TEST(VbRegionTest, AYearOfTwoDigitsIsOneDayOnlyWhereItReadsAsOne)
{
    struct Case {
        const char* name;
        const char* text;
        std::vector<double> readings; // the region's reading first
        double day;                   // what parse_regional_day reads; 0 for nothing
    };
    const double d2017 = vb::DateSerial(2017, 12, 26);
    const double d2026 = vb::DateSerial(2026, 12, 17);
    const Case cases[] = {
        { "sv_SE.UTF-8", "17.12.26", { d2017, d2026 }, 0 },
        { "sv_SE.UTF-8", "26-12-17", { d2026, d2017 }, 0 },
        { "sv_SE.UTF-8", "05/06/07", { vb::DateSerial(2005, 6, 7), vb::DateSerial(2007, 6, 5), vb::DateSerial(2007, 5, 6) }, 0 },
        { "sv_SE.UTF-8", "17.12.17", { vb::DateSerial(2017, 12, 17) }, vb::DateSerial(2017, 12, 17) },
        { "sv_SE.UTF-8", "99-12-31", { vb::DateSerial(1999, 12, 31) }, vb::DateSerial(1999, 12, 31) },
        { "sv_SE.UTF-8", "2026-12-17", {}, d2026 },
        { "sv_SE.UTF-8", "17.12.2026", {}, 0 },
        { "ja_JP.UTF-8", "17.12.26", { d2017, d2026 }, 0 },
        { "ja_JP.UTF-8", "17年12月26日", {}, d2017 }, // each number named
        { "de_DE.UTF-8", "17.12.26", {}, d2026 },
        { "de_DE.UTF-8", "26-12-17", {}, d2017 },
        { "en_US.UTF-8", "12/17/26", {}, d2026 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.text);
        RealRegion region(c.name);
        ASSERT_TRUE(region.entered()) << region.why();
        EXPECT_EQ(vb::short_year_readings(c.text), c.readings);
        double read = 0;
        EXPECT_EQ(vb::parse_regional_day(c.text, read) ? read : 0, c.day);
    }
}

// A date with its year last and a time of day is one where the region
// writes the year first too: it is a date, and it names a day and a time.
TEST(VbRegionTest, ADateWithItsYearLastReadsWhereTheRegionWritesTheYearFirst)
{
    for (const char* name : { "sv_SE.UTF-8", "ja_JP.UTF-8" }) {
        SCOPED_TRACE(name);
        RealRegion region(name);
        ASSERT_TRUE(region.entered()) << region.why();
        double read = 0;
        EXPECT_TRUE(vb::parse_regional_date("12/17/2026", read) && read == vb::DateSerial(2026, 12, 17));
        EXPECT_TRUE(vb::parse_regional_date("17.12.2026", read) && read == vb::DateSerial(2026, 12, 17));
        EXPECT_TRUE(vb::names_day_and_time("12/17/2026 10:30"));
        EXPECT_TRUE(vb::names_day_and_time("17.12.2026 10:30"));
        EXPECT_FALSE(vb::names_day_and_time("02/31/2026 10:30"));
    }
}

// A text of two numbers and a year between "/" ("05/01/2026") read day
// first is the day a region that writes the day first reads in it, the
// text being of one or two digits each or not: every day of four years,
// written with and without leading zeros, and numbers that are no day.
TEST(VbRegionTest, ASlashedDateReadDayFirstIsTheDayFirstRegionsReading)
{
    for (const char* name : { "en_GB.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8" }) {
        SCOPED_TRACE(name);
        RealRegion region(name);
        ASSERT_TRUE(region.entered()) << region.why();
        for (const int year : { 2024, 2025, 1999, 9999 })
            for (int first = 0; first <= 33; ++first)
                for (int second = 0; second <= 14; ++second)
                    for (const bool zeros : { false, true }) {
                        const auto number = [zeros](int n) { return (zeros && n < 10 ? "0" : "") + std::to_string(n); };
                        const std::string text = number(first) + "/" + number(second) + "/" + std::to_string(year);
                        double fast = 0;
                        double regional = 0;
                        const bool read = vb::parse_day_first(text, fast);
                        ASSERT_EQ(read, vb::parse_regional_day(text, regional)) << text;
                        EXPECT_EQ(fast, regional) << text;
                    }
        double unread = 0;
        for (const char* text : { "5/1/26", "05/01/2026 10:30", "05.01.2026", "5/001/2026", "1/2/3/2026", "" })
            EXPECT_FALSE(vb::parse_day_first(text, unread)) << text;
    }
}

}
