/*
 * Computes the schedule in whole amounts, one period at a time. The preparation reads what the
 * method needs and fixes its last period. The loop then dates each period, takes its depreciation,
 * which also moves the accumulated amount, and derives the current value as price less
 * accumulated. Bad texts and overflows are raised as vb::Error from any depth and caught in one
 * place, which returns the finished rows together with the failure.
 */
#include "depreciation/DepreciationSchedule.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/vb/Conversions.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"
#include "services/ValueFields.h"
#include "services/ValueReaders.h"

namespace depreciation {

namespace {

constexpr const char* kSource = "Depreciation";

[[noreturn]] void overflow() { vb::raise(vb::errc::kOverflow, "Overflow", kSource); }

// Every amount is a 32-bit whole number; a result outside that range fails
// the schedule instead of wrapping.
std::int32_t checked(std::int64_t value)
{
    // Callers widen one operand to 64 bits before they add or subtract, so the sum cannot wrap
    // before it is tested here.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        overflow();
    return static_cast<std::int32_t>(value);
}

std::int32_t rounded(double value)
{
    // Tested first because a NaN compares false with both limits below and would reach the cast.
    if (!std::isfinite(value))
        overflow();
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. The range is tested after
    // rounding, on the value that is cast.
    const double r = vb::round_half_even(value);
    if (r < std::numeric_limits<std::int32_t>::min() || r > std::numeric_limits<std::int32_t>::max())
        overflow();
    return static_cast<std::int32_t>(r);
}

[[noreturn]] void not_a(std::string_view what, std::string_view name, const std::string& text)
{
    vb::raise(vb::errc::kTypeMismatch,
        "Type mismatch: the " + std::string(name) + " \"" + text + "\" is no " + std::string(what), kSource);
}

double number_of(std::string_view name, const std::string& text)
{
    const std::optional<double> number = services::StoredNumber(text);
    if (!number)
        not_a("number", name, text);
    return *number;
}

// A stored number as a 32-bit whole number, halves to even.
std::int32_t whole_number(std::string_view name, const std::string& text) { return rounded(number_of(name, text)); }

std::string_view item_field_name(std::string_view column) { return services::ItemValueField(column)->name; }

std::int32_t price_of(const ScheduleInputs& in) { return whole_number(item_field_name("e_Purchase"), in.price); }

std::int32_t useful_life_of(const ScheduleInputs& in)
{
    return whole_number(services::kUsefulLifeTitle, in.useful_life);
}

std::int32_t salvage_of(const ScheduleInputs& in)
{
    // Calling an unset std::function would throw an exception that the catch for vb::Error does
    // not cover, so an unset callback is read as empty text instead.
    return whole_number(services::kSalvageValueTitle, in.salvage ? in.salvage() : std::string());
}

double rate_of(const ScheduleInputs& in)
{
    const std::optional<double> percentage = services::StoredPercentage(in.percentage);
    if (!percentage)
        not_a("percentage", item_field_name("e_DepPercent"), in.percentage);
    // A percentage of 10 becomes a rate of 0.1.
    return *percentage / 100.0;
}

// The period counter is a 16-bit number.
void check_period_count(std::int32_t periods)
{
    // Only the upper limit matters: a negative count passes, and the loop then runs no period.
    if (periods > std::numeric_limits<std::int16_t>::max())
        overflow();
}

enum class Method { SumOfDigits, StraightLine, FixedPercentage, None };

// The comparisons are exact: blank text reads as 0 and selects the sum of digits, while "1.5"
// matches nothing. Method::None gives an empty schedule without a failure.
Method method_of(const std::string& text)
{
    const double n = vb::Val(text);
    if (n == 0)
        return Method::SumOfDigits;
    if (n == 1)
        return Method::StraightLine;
    if (n == 2)
        return Method::FixedPercentage;
    return Method::None;
}

// Period i is the start plus i intervals at once, so month ends clamp from
// the start date and never drift.
double period_date(const ScheduleInputs& in, int i)
{
    // Only the blank test trims. The names are compared as they stand, capitals included, so
    // "month" raises an error.
    const std::string frequency = vb::Trim(in.frequency).empty() ? std::string("MONTH") : in.frequency;
    const char* interval = frequency == "MONTH" ? "m"
        : frequency == "YEAR"                   ? "yyyy"
        : frequency == "WEEK"                   ? "ww"
        : frequency == "DAY"                    ? "d"
                                                : nullptr;
    if (!interval)
        vb::raise(vb::errc::kInvalidProcedureCall, "Unknown depreciation frequency \"" + in.frequency + "\"", kSource);
    const std::optional<double> start = services::StoredDate(in.start_date);
    if (!start)
        not_a("date", "start date", in.start_date);
    // From January 31, period 1 falls on the last day of February and period 2 on March 31.
    // Stepping on from the February date would lose the 31st.
    const double date = vb::DateAdd(interval, i, *start);
    if (vb::Year(date) > 9999)
        overflow();
    return date;
}

bool retirement_reached(const ScheduleInputs& in, double date)
{
    if (vb::Val(in.retire_stop) != 1)
        return false;
    // A retired date that cannot be read simply never stops the schedule, unlike a bad start date,
    // which fails it. Whole days are compared, so a time of day has no effect.
    const std::optional<double> retired = services::StoredDate(in.retired_date);
    return retired && std::floor(date) >= std::floor(*retired);
}

// The state carried from period to period.
struct Running {
    Method method = Method::None;
    std::int32_t price = 0;
    std::int32_t accumulated = 0;
    std::int32_t current = 0;
    std::int32_t last = 0;      // the last period of the method
    std::int32_t digits_sum = 0; // sum of the years' digits
    std::int32_t remaining = 0;  // remaining life, sum of the years' digits
    double per_period = 0;       // straight line, unrounded
    double rate = 0;             // fixed percentage
};

Running prepare(const ScheduleInputs& in)
{
    Running run;
    run.method = method_of(in.method);
    switch (run.method) {
    case Method::SumOfDigits: {
        const std::int32_t life = useful_life_of(in);
        // A life below 1 makes the digits sum 0. The last period is then below 1 as well, so the
        // division by that sum is never reached.
        const std::int64_t n = life < 1 ? 0 : life;
        run.digits_sum = checked(n * (n + 1) / 2); // the partial sums only grow, so this is the first overflow
        run.price = price_of(in);
        run.remaining = life;
        run.last = life;
        break;
    }
    case Method::StraightLine: {
        run.price = price_of(in);
        const std::int32_t life = useful_life_of(in);
        const std::int32_t salvage = salvage_of(in);
        // Only 0 is refused, as it would divide the line below by zero. A negative life goes
        // through and yields no rows.
        if (life == 0)
            vb::raise(11, "Division by zero: a useful life of 0", kSource);
        run.per_period = static_cast<double>(checked(std::int64_t { run.price } - salvage)) / life;
        run.last = life;
        break;
    }
    case Method::FixedPercentage:
        run.price = price_of(in);
        run.rate = rate_of(in);
        // This method has no useful life to end it, so the count is a ceiling; the one percent
        // rule in the loop can end it sooner.
        run.last = kPercentagePeriods;
        break;
    case Method::None:
        run.last = 0;
        break;
    }
    // The fixed percentage takes its first share from the current value, so that must start at the
    // price.
    run.current = run.price;
    // A count above 32767 fails here, before any row, so the failure carries period 0.
    check_period_count(run.last);
    return run;
}

std::int32_t next_depreciation(const ScheduleInputs& in, Running& run)
{
    switch (run.method) {
    case Method::SumOfDigits: {
        // With price 1000, salvage 100 and life 5, the digits sum is 15 and the base 900. The
        // periods take 5/15, 4/15 and so on: 300, 240, 180, 120 and 60. The remaining life drops
        // only after its share is taken.
        const std::int32_t salvage = salvage_of(in);
        const std::int32_t base = checked(std::int64_t { run.price } - salvage);
        const double share = static_cast<double>(run.remaining) / run.digits_sum;
        const std::int32_t d = rounded(share * base);
        run.accumulated = checked(std::int64_t { run.accumulated } + d);
        run.remaining = checked(std::int64_t { run.remaining } - 1);
        return d;
    }
    case Method::StraightLine: {
        // The rounded total is what carries on, so fractions are not made up later: price 1000, no
        // salvage and life 3 accumulate 333, 666 and 999.
        const std::int32_t d = rounded(run.per_period);
        run.accumulated = rounded(run.accumulated + run.per_period);
        return d;
    }
    case Method::FixedPercentage: {
        // Each share comes from the value still left, so the loop must update the current value
        // between calls: 1000 at 0.1 gives 100, then 90, then 81.
        const std::int32_t d = rounded(run.current * run.rate);
        run.accumulated = checked(std::int64_t { run.accumulated } + d);
        return d;
    }
    case Method::None:
        break;
    }
    return 0;
}

}

Schedule ComputeSchedule(const ScheduleInputs& in)
{
    Schedule schedule;
    // These three live outside the try block so that the catch can tell how far the period got.
    int period = 0;
    std::optional<std::string> date_text;
    bool after_today = false;
    try {
        Running run = prepare(in);
        for (period = 1; period <= run.last; ++period) {
            // Cleared before the date is computed, or a failure there would report the previous
            // period's date.
            date_text.reset();
            after_today = false;
            const double date = period_date(in, period);
            date_text = vb::Format(vb::Variant::date(date), in.date_format);
            // Today itself does not count as after today.
            after_today = std::floor(date) > std::floor(in.today);
            const std::int32_t d = next_depreciation(in, run);
            // Must follow next_depreciation, which has just added this period to the accumulated
            // amount.
            run.current = checked(std::int64_t { run.price } - run.accumulated);
            schedule.rows.push_back({ period, *date_text, after_today, d, run.current, run.accumulated });
            // Tested after the row is stored, so the period that meets a stop is still shown. With
            // a price of 1000 the schedule ends once the current value is 10 or less; a price of 0
            // with no salvage ends after one row.
            if (run.price * 0.01 >= run.current || retirement_reached(in, date) || period == run.last)
                break;
        }
    } catch (const vb::Error& e) {
        // The rows finished before the error stay in the result.
        schedule.failure = ScheduleFailure { period, date_text, after_today, e.format_last_error() };
    }
    return schedule;
}

}
