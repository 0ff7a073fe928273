/*
 * Exercises dates held as a double: whole days counted from day 0, with the time of day as the
 * fraction. The tests build dates with DateSerial and TimeSerial, run them through arithmetic,
 * parsing or conversion, and mostly compare the result as ISO text. The region and the clock are
 * state outside the calls, so a test that switches either one affects the calls after it.
 */
#include <gtest/gtest.h>

#include "platform/vb/Conversions.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "RegionFixture.h"

using vb::DateSerial;
using vb::Variant;

class VbDateTest : public RegionFixture {
protected:
    // The picture uses "-" because "/" would be replaced by the region's separator, and "nn"
    // because it means minutes wherever it stands. The text therefore stays comparable after
    // use_region.
    static std::string iso(double date) { return vb::Format(Variant::date(date), "yyyy-mm-dd hh:nn:ss"); }
};

TEST_F(VbDateTest, SerialsCountDaysSince18991230)
{
    EXPECT_DOUBLE_EQ(DateSerial(1899, 12, 30), 0);
    // 30 December is day 0 and 31 December day 1, so 1 January 1900 is day 2.
    EXPECT_DOUBLE_EQ(DateSerial(1900, 1, 1), 2);
    EXPECT_DOUBLE_EQ(DateSerial(2024, 3, 5), 45356);
    EXPECT_DOUBLE_EQ(DateSerial(1800, 1, 1), -36522);
    EXPECT_EQ(vb::Weekday(DateSerial(2024, 3, 5)), 3); // a Tuesday
    // Weekdays count from Sunday as 1, so day 0, a Saturday, gives 7.
    EXPECT_EQ(vb::Weekday(0), 7);
    // Before day 0 the fraction still counts forward from midnight.
    EXPECT_EQ(iso(-1.25), "1899-12-29 06:00:00");
    EXPECT_EQ(vb::Hour(-1.25), 6);
}

TEST_F(VbDateTest, DateSerialRollsOverMonthsAndDays)
{
    // Month 0 is December of the year before and day 0 is the last day of the month before. Month
    // -11 of 2024 lies eleven months before December 2023, which gives January 2023. Years of two
    // digits get a century: 24 becomes 2024, while 30 becomes 1930.
    const struct {
        int y, m, d;
        const char* expected;
    } cases[] = {
        { 2024, 13, 1, "2025-01-01" }, { 2024, 0, 1, "2023-12-01" }, { 2024, 3, 0, "2024-02-29" },
        { 2023, 3, 0, "2023-02-28" }, { 2024, 1, 32, "2024-02-01" }, { 2024, -11, 1, "2023-01-01" },
        { 24, 1, 1, "2024-01-01" }, { 99, 1, 1, "1999-01-01" }, { 30, 1, 1, "1930-01-01" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::Format(Variant::date(DateSerial(c.y, c.m, c.d)), "yyyy-mm-dd"), c.expected);
    // Rolling over stops at the end of the calendar: a year past 9999 raises an error.
    EXPECT_THROW(DateSerial(10000, 1, 1), vb::Error);
}

TEST_F(VbDateTest, DateAddClampsToTheEndOfTheMonth)
{
    // Month, quarter and year steps keep the day of the month where it exists and otherwise take
    // the last day: 30 November plus one quarter is 28 February. The time of day is kept. The
    // number loses its fraction, so 1.9 days from 28 February 2024 gives the 29th, where rounding
    // to 2 would give 1 March. Interval names ignore case, and "y" moves by days, not years.
    const struct {
        const char* interval;
        double number;
        double date;
        const char* expected;
    } cases[] = {
        { "m", 1, DateSerial(2024, 1, 31), "2024-02-29 00:00:00" },
        { "m", 1, DateSerial(2023, 1, 31), "2023-02-28 00:00:00" },
        { "m", -1, DateSerial(2024, 3, 31), "2024-02-29 00:00:00" },
        { "m", 12, DateSerial(2024, 2, 29), "2025-02-28 00:00:00" },
        { "yyyy", 1, DateSerial(2024, 2, 29), "2025-02-28 00:00:00" },
        { "yyyy", 4, DateSerial(2024, 2, 29), "2028-02-29 00:00:00" },
        { "q", 1, DateSerial(2024, 11, 30), "2025-02-28 00:00:00" },
        { "m", 3, DateSerial(2024, 1, 31) + 0.5, "2024-04-30 12:00:00" },
        { "d", 1, DateSerial(2024, 2, 28), "2024-02-29 00:00:00" },
        { "D", 1.9, DateSerial(2024, 2, 28), "2024-02-29 00:00:00" },
        { "ww", 2, DateSerial(2024, 12, 25), "2025-01-08 00:00:00" },
        { "y", -1, DateSerial(2024, 3, 1), "2024-02-29 00:00:00" },
        { "h", 25, DateSerial(2024, 2, 28) + 0.5, "2024-02-29 13:00:00" },
        { "n", -30, DateSerial(2024, 1, 1), "2023-12-31 23:30:00" },
        { "s", 61, 0, "1899-12-30 00:01:01" },
        { "h", -1, 0, "1899-12-29 23:00:00" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(iso(vb::DateAdd(c.interval, c.number, c.date)), c.expected) << c.interval << " " << c.number;
    EXPECT_THROW(vb::DateAdd("x", 1, 0), vb::Error);
    // The start is a valid date, but the result would fall in the year 10000.
    EXPECT_THROW(vb::DateAdd("yyyy", 1, DateSerial(9999, 6, 1)), vb::Error);
}

TEST_F(VbDateTest, DateDiffCountsBoundariesCrossed)
{
    // What counts is the boundaries between the two dates, not the time elapsed: 0.9 on one day to
    // 0.1 on the next is a fifth of a day, yet one "d". "w" counts whole spans of seven days, so
    // 13 days give 1, while "ww" counts the Sundays reached. The result is negative when the
    // second date is earlier.
    const struct {
        const char* interval;
        double a;
        double b;
        long expected;
    } cases[] = {
        { "d", DateSerial(2024, 1, 1) + 0.9, DateSerial(2024, 1, 2) + 0.1, 1 },
        { "d", DateSerial(2024, 3, 1), DateSerial(2024, 2, 1), -29 },
        { "m", DateSerial(2024, 1, 31), DateSerial(2024, 2, 1), 1 },
        { "yyyy", DateSerial(2024, 12, 31), DateSerial(2025, 1, 1), 1 },
        { "q", DateSerial(2024, 3, 31), DateSerial(2024, 4, 1), 1 },
        { "w", DateSerial(2024, 1, 1), DateSerial(2024, 1, 14), 1 },
        { "ww", DateSerial(2024, 3, 2), DateSerial(2024, 3, 3), 1 }, // Saturday to Sunday
        { "h", 0.99, 1.01, 1 },
        { "n", 0, vb::TimeSerial(1, 0, 0), 60 },
        { "s", -1.5, 0.5, 86400 },
        { "s", -0.5, 0.5, 0 }, // the same moment: 12:00 on day 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::DateDiff(c.interval, c.a, c.b), c.expected) << c.interval;
}

TEST_F(VbDateTest, TheClockIsInjectable)
{
    EXPECT_DOUBLE_EQ(vb::Date(), DateSerial(2024, 3, 5));
    // Times are fractions of a day that a double can't always hold exactly, hence the tolerance.
    EXPECT_NEAR(vb::Time(), vb::TimeSerial(14, 7, 9), 1e-9);
    EXPECT_NEAR(vb::Now(), DateSerial(2024, 3, 5) + vb::TimeSerial(14, 7, 9), 1e-9);
    // An empty clock function takes the injected one away.
    vb::set_clock({});
    EXPECT_GT(vb::Now(), DateSerial(2020, 1, 1)); // the system clock again
}

TEST_F(VbDateTest, MonthFirstParserReadsOnlyStoredForm)
{
    // The -1 is a marker that no tested text reads as; the failure loop below uses it to show that
    // a refused text leaves the output untouched.
    double date = -1;
    ASSERT_TRUE(vb::parse_month_first("03/05/2024", date));
    EXPECT_DOUBLE_EQ(date, DateSerial(2024, 3, 5));
    ASSERT_TRUE(vb::parse_month_first(" 2/29/2024 ", date));
    EXPECT_DOUBLE_EQ(date, DateSerial(2024, 2, 29));
    // Month and day take one or two digits and the year exactly four. Blanks are accepted around
    // the whole text but not inside it, and a time of day or a sign makes the text unreadable.
    const char* malformed[] = {
        "", "02/30/2024", "13/01/2024", "00/10/2024", "02/29/2023", "3/5/24", "03-05-2024", "03/05",
        "03/05/2024/1", "0a/05/2024", "03/05/2024 10:00", "03//2024", "/05/2024", "003/05/2024", "03/05/ 2024",
        "+3/05/2024", "March 5, 2024",
    };
    for (const char* text : malformed) {
        date = -1;
        EXPECT_FALSE(vb::parse_month_first(text, date)) << text;
        EXPECT_DOUBLE_EQ(date, -1) << text;
    }
    // The region plays no part.
    use_region("dd/MM/yyyy");
    // Read day first, this text would be 3 May.
    ASSERT_TRUE(vb::parse_month_first("03/05/2024", date));
    EXPECT_DOUBLE_EQ(date, DateSerial(2024, 3, 5));
}

TEST_F(VbDateTest, RegionalReadingFollowsTheRegionsOrder)
{
    // A missing year comes from the clock, so "3/5" is in 2024, and a time alone falls on day 0. A
    // text that starts with a four-digit year is read year first even in a month-first region.
    // Plain numbers such as "12.50" and "1,000" must not pass as dates. "02/30/2024" fails in both
    // orders, since 30 is no month either.
    const struct {
        const char* region;
        const char* text;
        const char* expected; // "" when no date
    } cases[] = {
        { "M/d/yyyy", "03/05/2024", "2024-03-05 00:00:00" },
        { "dd/MM/yyyy", "03/05/2024", "2024-05-03 00:00:00" },
        { "dd.MM.yyyy", "03.05.2024", "2024-05-03 00:00:00" },
        { "yyyy-MM-dd", "2024-03-05", "2024-03-05 00:00:00" },
        { "M/d/yyyy", "2024-03-05", "2024-03-05 00:00:00" },
        // A reading that is no date in the region's order is tried the other way round.
        { "M/d/yyyy", "13/01/2024", "2024-01-13 00:00:00" },
        { "M/d/yyyy", "3/5/24", "2024-03-05 00:00:00" },
        { "M/d/yyyy", "3/5/45", "1945-03-05 00:00:00" },
        { "M/d/yyyy", "3/5", "2024-03-05 00:00:00" },
        { "M/d/yyyy", "March 5, 2024", "2024-03-05 00:00:00" },
        { "dd/MM/yyyy", "5-Mar-2024", "2024-03-05 00:00:00" },
        { "M/d/yyyy", "03/05/2024 2:07:09 PM", "2024-03-05 14:07:09" },
        { "M/d/yyyy", "03/05/2024 12:05 am", "2024-03-05 00:05:00" },
        { "M/d/yyyy", "14:30", "1899-12-30 14:30:00" },
        { "M/d/yyyy", "", "" },
        { "M/d/yyyy", "abc", "" },
        { "M/d/yyyy", "12", "" },
        { "M/d/yyyy", "12.50", "" },
        { "M/d/yyyy", "1,000", "" },
        { "M/d/yyyy", "02/30/2024", "" },
        { "M/d/yyyy", "13/13/2024", "" },
        { "M/d/yyyy", "03/05/2024 25:00", "" },
        { "M/d/yyyy", "03/05/2024 13:00 PM", "" },
        { "M/d/yyyy", "03/05/0000", "" },
        { "M/d/yyyy", "PUMP-07", "" },
    };
    for (const auto& c : cases) {
        use_region(c.region);
        double date = 0;
        const bool ok = vb::parse_regional_date(c.text, date);
        // A refused text is compared as "", so the rows with an empty expectation assert the
        // refusal.
        EXPECT_EQ(ok ? iso(date) : std::string(), c.expected) << c.region << " " << c.text;
        // IsDate has to agree with the parser on every text.
        EXPECT_EQ(vb::IsDate(Variant(c.text)), ok) << c.text;
    }
}

TEST_F(VbDateTest, RegionalPictureComesFromTheLocaleUnlessSet)
{
    // The year comes out with four digits even where the locale writes two (%y, %D). Unpadded
    // fields such as %e and %-m become single letters, and an empty locale format falls back to
    // month first.
    const struct {
        const char* strftime;
        const char* picture;
    } cases[] = {
        { "%m/%d/%Y", "MM/dd/yyyy" }, { "%m/%d/%y", "MM/dd/yyyy" }, { "%d/%m/%Y", "dd/MM/yyyy" },
        { "%d.%m.%Y", "dd.MM.yyyy" }, { "%Y-%m-%d", "yyyy-MM-dd" }, { "%F", "yyyy-MM-dd" },
        { "%e/%-m/%Y", "d/M/yyyy" }, { "%D", "MM/dd/yyyy" }, { "", "MM/dd/yyyy" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::win32_picture_from_strftime(c.strftime), c.picture) << c.strftime;

    vb::set_regional_short_date_format("dd.MM.yyyy");
    EXPECT_EQ(vb::regional_short_date_format(), "dd.MM.yyyy");
    EXPECT_EQ(vb::regional_date_separator(), ".");
    // Empty text drops the override. The machine's locale then decides the picture, so only its
    // month and its four-digit year are checked.
    vb::set_regional_short_date_format("");
    const std::string from_locale = vb::regional_short_date_format();
    EXPECT_NE(from_locale.find('M'), std::string::npos);
    EXPECT_NE(from_locale.find("yyyy"), std::string::npos);
}

TEST_F(VbDateTest, CDateConvertsTextsNumbersAndDates)
{
    EXPECT_DOUBLE_EQ(vb::CDate(Variant("3/5/2024")), DateSerial(2024, 3, 5));
    EXPECT_DOUBLE_EQ(vb::CDate(Variant(45356.5)), 45356.5);
    // Empty converts to day 0 instead of raising an error.
    EXPECT_DOUBLE_EQ(vb::CDate(Variant()), 0);
    EXPECT_EQ(vb::CDateVariant(Variant("3/5/2024")).type(), vb::VarType::Date);
    EXPECT_TRUE(vb::IsDate(Variant::date(1)));
    // A number is not a date to IsDate, although CDate accepts one.
    EXPECT_FALSE(vb::IsDate(Variant(45356)));
    EXPECT_FALSE(vb::IsDate(Variant::null()));
}
