/*
 * Checks ComputeSchedule, which turns the texts of a ScheduleInputs into numbered periods with
 * date, depreciation, current value, accumulated total and a mark for periods after today. The
 * tests start from inputs(), change the fields under test and compare the resulting rows. A
 * schedule that fails still returns its finished rows, together with the period, the date if it
 * was reached, and an error text. The salvage value is a function and not a text, so tests can
 * follow when it is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "depreciation/DepreciationSchedule.h"
#include "platform/vb/Dates.h"

namespace depreciation {
namespace {

// (depreciation, current value, accumulated) of each period.
using Amounts = std::vector<std::tuple<int, int, int>>;

// Describes a schedule from 01/15/2024 with the retirement stop off. Frequency and retired date
// keep their defaults, which gives monthly periods; a test that needs them sets them on the
// result.
ScheduleInputs inputs(const std::string& method, const std::string& price, const std::string& life,
    const std::string& salvage, const std::string& percentage = "")
{
    ScheduleInputs in;
    in.method = method;
    in.price = price;
    in.useful_life = life;
    in.salvage = [salvage] { return salvage; };
    in.percentage = percentage;
    in.start_date = "01/15/2024";
    in.date_format = "MM/dd/yyyy";
    in.retire_stop = "0";
    in.today = vb::DateSerial(2100, 1, 1);
    return in;
}

// Takes at most count rows from first on; a start beyond the last row gives an empty list. The
// default count lies above the 999 periods at which a schedule is cut off.
Amounts amounts(const Schedule& s, std::size_t first = 0, std::size_t count = 999999)
{
    Amounts out;
    for (std::size_t i = first; i < s.rows.size() && out.size() < count; ++i)
        out.emplace_back(s.rows[i].depreciation, s.rows[i].current, s.rows[i].accumulated);
    return out;
}

// An empty last_row means that the last row is not compared.
struct MethodCase {
    const char* name;
    ScheduleInputs in;
    Amounts first_rows;
    std::size_t row_count;
    Amounts last_row;
};

// Sum of digits gives period n of N the share (N - n + 1) / (1 + ... + N) of price less salvage.
// The percentage method takes its share of the value still left: 10 % of 1000, 900, 810 and 729
// gives 100, 90, 81 and 72.9, rounded to 73. At 1 % the value sticks at 50, because 0.5 rounds to
// 0, and the limit of 999 periods ends the schedule.
TEST(DepreciationSchedule, MethodsRoundHalvesToEvenAndStopWhereTheRulesSay)
{
    const std::vector<MethodCase> cases {
        { "sum of digits with salvage", inputs("0", "1000", "4", "100"),
            { { 360, 640, 360 }, { 270, 370, 630 }, { 180, 190, 810 }, { 90, 100, 900 } }, 4, {} },
        { "sum of digits to nothing", inputs("0", "1000", "4", "0"),
            { { 400, 600, 400 }, { 300, 300, 700 }, { 200, 100, 900 }, { 100, 0, 1000 } }, 4, {} },
        // 3/6 x 5 = 2.5 gives 2; 3/6 x 7 = 3.5 gives 4.
        { "sum of digits, half down", inputs("0", "5", "3", "0"), { { 2, 3, 2 }, { 2, 1, 4 }, { 1, 0, 5 } }, 3, {} },
        { "sum of digits, half up", inputs("0", "7", "3", "0"), { { 4, 3, 4 }, { 2, 1, 6 }, { 1, 0, 7 } }, 3, {} },
        { "sum of digits, no life", inputs("0", "1000", "0", "100"), {}, 0, {} },
        { "straight line ends at 999", inputs("1", "1000", "3", "0"),
            { { 333, 667, 333 }, { 333, 334, 666 }, { 333, 1, 999 } }, 3, {} },
        // Q = 2.5: every D is 2, and A = round(A + 2.5) gives 2, 4, 6, 8.
        { "straight line, halves", inputs("1", "10", "4", "0"),
            { { 2, 8, 2 }, { 2, 6, 4 }, { 2, 4, 6 }, { 2, 2, 8 } }, 4, {} },
        { "percentage 10", inputs("2", "1000", "", "", "10%"),
            { { 100, 900, 100 }, { 90, 810, 190 }, { 81, 729, 271 }, { 73, 656, 344 }, { 66, 590, 410 } }, 44,
            {} },
        // 62.5 gives 62 and 31.5 gives 32; the current value 7 is below 1 %.
        { "percentage 50", inputs("2", "1000", "", "", "50%"),
            { { 500, 500, 500 }, { 250, 250, 750 }, { 125, 125, 875 }, { 62, 63, 937 }, { 32, 31, 969 },
                { 16, 15, 985 }, { 8, 7, 993 } },
            7, {} },
        { "percentage 1 runs to the cap", inputs("2", "1000", "", "", "1%"), { { 10, 990, 10 } }, 999,
            { { 0, 50, 950 } } },
        { "percentage 0", inputs("2", "1000", "", "", "0%"), { { 0, 1000, 0 } }, 999, { { 0, 1000, 0 } } },
        { "percentage 100", inputs("2", "1000", "", "", "100%"), { { 1000, 0, 1000 } }, 1, {} },
        { "unknown method", inputs("7", "1000", "4", "0", "10%"), {}, 0, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Schedule s = ComputeSchedule(c.in);
        ASSERT_FALSE(s.failure) << s.failure->last_error;
        EXPECT_EQ(s.rows.size(), c.row_count);
        // Where first_rows is empty this compares two empty lists, so the row count above is what
        // proves that no period came out.
        EXPECT_EQ(amounts(s, 0, c.first_rows.size()), c.first_rows);
        if (!c.last_row.empty()) {
            EXPECT_EQ(amounts(s, s.rows.size() - 1), c.last_row);
        }
        // The schedule ends once the current value is down to 1 % of the price: period 43 leaves
        // 11 and goes on, period 44 leaves 10 and is the last.
        if (c.row_count == 44) {
            EXPECT_EQ(s.rows.back().current, 10);
        }
        for (std::size_t i = 0; i < s.rows.size(); ++i)
            ASSERT_EQ(s.rows[i].number, static_cast<int>(i) + 1);
    }
}

// Period 0 stands for a failure before the first period, while the inputs are read. date_written
// tells whether the failing period already had its date.
struct FailureCase {
    const char* name;
    ScheduleInputs in;
    int period;
    bool date_written;
    std::size_t rows_before;
};

// Sum of digits reads the salvage value inside the period, after the date, so 2147483647 - (-10)
// leaves the 32-bit range in period 1 with the date written. Straight line reads it ahead of the
// periods and fails in period 0. A wrong frequency or start date shows up when the first date is
// worked out, hence period 1 without a date.
TEST(DepreciationSchedule, FailuresKeepTheRowsBeforeThemAndSayWhereTheyHappened)
{
    auto freq = [](ScheduleInputs in, const char* f) { in.frequency = f; return in; };
    auto start = [](ScheduleInputs in, const char* d) { in.start_date = d; return in; };
    const std::vector<FailureCase> cases {
        { "price not a number", inputs("2", "ten", "", "", "10%"), 0, false, 0 },
        { "price beyond 32 bits", inputs("2", "3000000000", "", "", "10%"), 0, false, 0 },
        { "salvage not a number", inputs("1", "1000", "4", "x"), 0, false, 0 },
        { "percentage blank", inputs("2", "1000", "", "", " %"), 0, false, 0 },
        { "straight line without life", inputs("1", "1000", "0", "0"), 0, false, 0 },
        { "straight line life above 32767", inputs("1", "1000", "32768", "0"), 0, false, 0 },
        { "sum of digits life above 32767", inputs("0", "1000", "40000", "0"), 0, false, 0 },
        { "sum of digits base beyond 32 bits", inputs("0", "2147483647", "2", "-10"), 1, true, 0 },
        // A negative rate makes the current value grow past the 32-bit range in period 1.
        { "current value beyond 32 bits", inputs("2", "2000000000", "", "", "-100%"), 1, true, 0 },
        { "frequency in lower case", freq(inputs("2", "1000", "", "", "10%"), "month"), 1, false, 0 },
        { "start date no date", start(inputs("2", "1000", "", "", "10%"), "13/45/2024"), 1, false, 0 },
        { "salvage turns bad in period 3", [] {
              auto in = inputs("0", "1000", "4", "0");
              // The salvage value is read once in each period: the first two calls answer "0" and
              // the third "?", so two rows are finished when period 3 fails. A second read in a
              // period would move the failure forward to period 2.
              in.salvage = [n = 0]() mutable { return ++n < 3 ? std::string("0") : std::string("?"); };
              return in;
          }(), 3, true, 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Schedule s = ComputeSchedule(c.in);
        ASSERT_TRUE(s.failure);
        EXPECT_EQ(s.failure->period, c.period);
        EXPECT_EQ(s.failure->date.has_value(), c.date_written);
        EXPECT_EQ(s.rows.size(), c.rows_before);
        EXPECT_FALSE(s.failure->last_error.empty());
    }
}

// With a life of 0 there is no period to read the salvage value in, so a text that would otherwise
// fail the schedule has no effect.
TEST(DepreciationSchedule, SumOfDigitsWithoutPeriodsNeverReadsTheSalvageValue)
{
    auto in = inputs("0", "1000", "0", "");
    int reads = 0;
    in.salvage = [&] { ++reads; return std::string("not a number"); };
    const Schedule s = ComputeSchedule(in);
    EXPECT_FALSE(s.failure);
    EXPECT_TRUE(s.rows.empty());
    EXPECT_EQ(reads, 0);
}

std::vector<std::string> dates(const Schedule& s)
{
    std::vector<std::string> out;
    for (const auto& r : s.rows)
        out.push_back(r.date);
    return out;
}

// Each date is counted from the start date and not from the one before. From 01/31 the second
// month is 03/31 again, where stepping on from 02/29 would give 03/29; yearly steps from
// 02/29/2024 return to the 29th in 2028. An empty frequency counts as months.
TEST(DepreciationSchedule, PeriodDatesAdvanceFromTheStartWithMonthEndsClamped)
{
    struct Case {
        const char* frequency;
        const char* start;
        const char* format;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases {
        { "MONTH", "01/31/2024", "MM/dd/yyyy", { "02/29/2024", "03/31/2024", "04/30/2024", "05/31/2024" } },
        { "", "01/31/2023", "MM/dd/yyyy", { "02/28/2023", "03/31/2023", "04/30/2023", "05/31/2023" } },
        { "YEAR", "02/29/2024", "MM/dd/yyyy", { "02/28/2025", "02/28/2026", "02/28/2027", "02/29/2028" } },
        { "WEEK", "12/25/2023", "MM/dd/yyyy", { "01/01/2024", "01/08/2024", "01/15/2024", "01/22/2024" } },
        { "DAY", "02/27/2024", "MM/dd/yyyy", { "02/28/2024", "02/29/2024", "03/01/2024", "03/02/2024" } },
        { "MONTH", "01/31/2024", "dd/MM/yyyy", { "29/02/2024", "31/03/2024", "30/04/2024", "31/05/2024" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.frequency) + " " + c.start);
        auto in = inputs("0", "1000", "4", "0");
        in.frequency = c.frequency;
        in.start_date = c.start;
        in.date_format = c.format;
        EXPECT_EQ(dates(ComputeSchedule(in)), c.expected);
    }
}

// The period that reaches the retired date is still written. The periods fall on 02/15, 03/15 and
// 04/15, so a retirement on 04/01 gives 3 rows and one on 03/15 gives 2. Read day first, 04/01
// would be the 4th of January and stop after 1 row.
TEST(DepreciationSchedule, RetirementStopEndsAtTheFirstPeriodOnOrAfterTheRetiredDate)
{
    struct Case {
        const char* name;
        const char* format;
        const char* start;
        const char* stop;
        const char* retired;
        std::size_t rows;
    };
    // Monthly from the 15th of January 2024, 10 % a month: 44 periods unless stopped.
    const std::vector<Case> cases {
        { "between two dates", "MM/dd/yyyy", "01/15/2024", "1", "04/01/2024", 3 },
        { "on a period date", "MM/dd/yyyy", "01/15/2024", "1", "03/15/2024", 2 },
        { "day-first region, stored month first", "dd/MM/yyyy", "01/15/2024", "1", "04/01/2024", 3 },
        { "day 13 cannot be a month", "dd/MM/yyyy", "01/15/2024", "1", "02/13/2024", 1 },
        { "blank", "MM/dd/yyyy", "01/15/2024", "1", "  ", 44 },
        { "invalid", "MM/dd/yyyy", "01/15/2024", "1", "02/30/2024", 44 },
        { "day first is not the stored form", "MM/dd/yyyy", "01/15/2024", "1", "15/02/2024", 44 },
        { "stop off", "MM/dd/yyyy", "01/15/2024", "0", "04/01/2024", 44 },
        { "stop setting led by a blank", "MM/dd/yyyy", "01/15/2024", " 1", "04/01/2024", 3 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto in = inputs("2", "1000", "", "", "10%");
        in.date_format = c.format;
        in.start_date = c.start;
        in.retire_stop = c.stop;
        in.retired_date = c.retired;
        const Schedule s = ComputeSchedule(in);
        // A blank or unreadable retired date leaves the stop without effect; it is no failure.
        ASSERT_FALSE(s.failure);
        EXPECT_EQ(s.rows.size(), c.rows);
    }
}

// The periods fall on the 15th of February, March, April and May. Period 2 lies on today's own
// date and stays plain; 3 and 4 are grey.
TEST(DepreciationSchedule, OnlyPeriodsAfterTodayAreGrey)
{
    auto in = inputs("0", "1000", "4", "0");
    in.today = vb::DateSerial(2024, 3, 15) + 0.75; // late in the day of period 2
    const Schedule s = ComputeSchedule(in);
    std::vector<bool> grey;
    for (const auto& r : s.rows)
        grey.push_back(r.after_today);
    EXPECT_EQ(grey, (std::vector<bool> { false, false, true, true }));
}

// The start date is read as it is stored, month first, whatever the
// picture the periods are written in; the amounts by the stored-number
// rule. A value that is none fails the schedule naming it.
TEST(DepreciationSchedule, TheStartDateAndTheAmountsAreReadAsStored)
{
    // The comma is taken as a thousands separator, so the price is 1234 and 10 % of it, 123.4,
    // rounds to 123. One month after the 13th of January is written day first, as 13/02/2024.
    auto in = inputs("2", "1,234", "", "", "10%");
    in.start_date = "01/13/2024";
    in.date_format = "dd/MM/yyyy";
    const Schedule s = ComputeSchedule(in);
    ASSERT_FALSE(s.failure) << s.failure->last_error;
    ASSERT_FALSE(s.rows.empty());
    EXPECT_EQ(s.rows[0].date, "13/02/2024");
    EXPECT_EQ(s.rows[0].depreciation, 123); // 10 % of 1234

    const struct {
        const char* price;
        const char* percentage;
        const char* start;
        const char* error;
    } failures[] = {
        { "1000", "10%", "13/01/2024", "Depreciation: 13: Type mismatch: the start date \"13/01/2024\" is no date" },
        { "N/A", "10%", "01/13/2024", "Depreciation: 13: Type mismatch: the PURCHASE PRICE \"N/A\" is no number" },
        { "1000", "TBD", "01/13/2024",
            "Depreciation: 13: Type mismatch: the DEPRECIATION % \"TBD\" is no percentage" },
    };
    for (const auto& f : failures) {
        // Each case spoils one input and leaves the others readable, so the message has to name
        // that one.
        auto bad = inputs("2", f.price, "", "", f.percentage);
        bad.start_date = f.start;
        const Schedule failed = ComputeSchedule(bad);
        ASSERT_TRUE(failed.failure) << f.error;
        EXPECT_EQ(failed.failure->last_error, f.error);
    }
}

}
}
