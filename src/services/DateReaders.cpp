#include "services/ValueReaders.h"

#include <vector>

#include "platform/vb/Dates.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"
#include "services/ValueWords.h"

namespace services {

namespace {

// The two days a text may name: the stored reading (month first) and the
// region's reading, when the region writes the day first.
struct Readings {
    std::optional<double> monthFirst;
    std::optional<double> dayFirst;

    bool twoDays() const { return monthFirst && dayFirst && *monthFirst != *dayFirst; }
    bool onlyDayFirst() const { return dayFirst && !monthFirst; }
    bool onlyMonthFirst() const { return monthFirst && !dayFirst; }
};

// Only a text in the stored shape (two numbers and a year of four digits
// between "/") can be read in both orders; "17.12.2026" is no stored date.
bool stored_shape(std::string_view text)
{
    const std::string trimmed = vb::Trim(text);
    int slashes = 0;
    for (const char c : trimmed) {
        if (c == '/')
            ++slashes;
        else if (c < '0' || c > '9')
            return false;
    }
    const std::size_t last = trimmed.rfind('/');
    return slashes == 2 && last != std::string::npos && trimmed.size() - last - 1 == 4;
}

// The region's reading of a text in the stored shape where the region
// writes the day first: TypedDay's, which for "05/01/2026" is that of
// parse_day_first, many times quicker; a file holds thousands of dates.
std::optional<double> day_first_reading(std::string_view text)
{
    double day = 0;
    if (vb::parse_day_first(text, day))
        return day;
    if (!stored_shape(text))
        return std::nullopt;
    return TypedDay(text); // numbers of three digits or more ("5/001/2026")
}

Readings readings_of(std::string_view text, bool day_first_region)
{
    Readings r;
    r.monthFirst = StoredDate(text);
    if (day_first_region)
        r.dayFirst = day_first_reading(text);
    return r;
}

constexpr std::string_view kStoredDateExample = "12/31/2026";

// The region's short date as the user can write it in the file the import
// reads, a Windows-1252 one: "2026/12/31" where the region writes
// "2026年12月31日", which the file cannot hold and which reads as the same.
std::string regional_date_example()
{
    return vb::regional_date_text(vb::DateSerial(2026, 12, 31), [](std::string_view text) { return vb::fits_cp1252(text); });
}

std::string examples()
{
    const std::string regional = regional_date_example();
    if (regional == kStoredDateExample)
        return "as the program stores dates (" + regional + ")";
    return "as the program stores dates (" + std::string(kStoredDateExample) + ") or as your region writes them ("
        + regional + ")";
}

// One example where the region writes dates as they are stored.
std::string date_refusal(const ValueField& field, const std::string& text)
{
    const std::string named = "its " + std::string(field.name) + " " + QuotedValue(text);
    const std::string regional = regional_date_example();
    if (regional == kStoredDateExample)
        return named + " is not a date as the program stores dates (" + regional + ").";
    return named + " is a date neither as the program stores dates (" + std::string(kStoredDateExample)
        + ") nor as your region writes them (" + regional + ").";
}

// A date the user's list wrote with the time of the day it was set down;
// one example where the region writes dates as they are stored.
std::string time_of_day_refusal(const ValueField& field, const std::string& text)
{
    return "its " + std::string(field.name) + " " + QuotedValue(text)
        + " holds a time of day; a date is imported without one, " + examples() + ".";
}

// "5 January 2026": the month's English name, as every other word of the
// sentence is English, and unmistakable where "05/01/2026" is not; in
// numbers as the region writes them, a British "05/01/2026" would explain
// itself.
std::string long_date(double day) { return vb::FormatDateLocale("d MMMM yyyy", day); }

// A year of two digits where the region writes the year first: "17.12.26"
// may be the region's 26 December 2017 or a list's 17 December 2026, and no
// other date of the file tells which.
std::string short_year_refusal(const ValueField& field, const std::string& text, const std::vector<double>& days)
{
    std::string readings;
    for (std::size_t i = 0; i < days.size(); ++i)
        readings += (i == 0 ? "" : i + 1 == days.size() ? " or as " : ", as ") + long_date(days[i]);
    return "its " + std::string(field.name) + " " + QuotedValue(text) + " reads as " + readings
        + "; write its year in full, " + examples() + ".";
}

std::string two_days_refusal(const ValueField& field, const std::string& text, const Readings& r)
{
    return "its " + std::string(field.name) + " " + QuotedValue(text) + " reads as " + long_date(*r.monthFirst)
        + " or as " + long_date(*r.dayFirst) + ", and the file holds dates written in both orders.";
}

}

std::optional<double> TypedDay(std::string_view typed)
{
    double day = 0;
    if (!vb::parse_regional_day(typed, day))
        return std::nullopt;
    return day;
}

std::optional<double> StoredDate(std::string_view text)
{
    double date = 0;
    if (!vb::parse_month_first(text, date))
        return std::nullopt;
    return date;
}

bool ImportedDates::Learns() { return vb::regional_day_first(); }

bool ImportedDates::Learn(std::string_view text)
{
    const Readings r = readings_of(text, m_dayFirstRegion);
    const auto first = [&](std::string& kept, bool met) {
        if (met && kept.empty())
            kept = vb::Trim(text);
    };
    first(m_twoDays, r.twoDays());
    first(m_dayFirstOnly, r.onlyDayFirst());
    first(m_monthFirstOnly, r.onlyMonthFirst());
    return r.twoDays();
}

ValueIn ImportedDates::Read(const ValueField& field, const std::string& text) const
{
    const Readings r = readings_of(text, m_dayFirstRegion);
    if (r.twoDays()) {
        if (Decided())
            return ValueIn::Refused(two_days_refusal(field, text, r));
        if (!m_dayFirstOnly.empty())
            return ValueIn::Read(vb::month_first_text(*r.dayFirst));
        return ValueIn::Read(text);
    }
    if (r.monthFirst)
        return ValueIn::Read(text);
    if (r.dayFirst)
        return ValueIn::Read(vb::month_first_text(*r.dayFirst));
    if (const std::optional<double> day = TypedDay(text))
        return ValueIn::Read(vb::month_first_text(*day));
    if (const std::vector<double> days = vb::short_year_readings(text); days.size() > 1)
        return ValueIn::Refused(short_year_refusal(field, text, days));
    if (vb::names_day_and_time(text))
        return ValueIn::Refused(time_of_day_refusal(field, text));
    return ValueIn::Refused(date_refusal(field, text));
}

std::string ImportedDates::OrderRead() const
{
    if (m_twoDays.empty() || Decided())
        return {};
    const Readings r = readings_of(m_twoDays, m_dayFirstRegion);
    const std::string start = "Dates such as " + QuotedValue(m_twoDays) + " were read ";
    if (!m_dayFirstOnly.empty())
        return start + "day first, as your region writes them (" + long_date(*r.dayFirst) + "): the file holds "
            + QuotedValue(m_dayFirstOnly) + ", which reads only day first.";
    const std::string month_first = start + "month first, as the program stores them (" + long_date(*r.monthFirst) + "): ";
    if (!m_monthFirstOnly.empty())
        return month_first + "the file holds " + QuotedValue(m_monthFirstOnly) + ", which reads only month first.";
    return month_first + "no date of the file reads only day first, as \"13/01/2026\" would.";
}

ValueIn ImportedValue(const ValueField& field, const std::string& text, const ImportedDates& dates)
{
    if (text.empty())
        return ValueIn::Read(text);
    if (field.kind == ValueKind::Date)
        return dates.Read(field, text);
    return ImportedNumberOrPercentage(field, text);
}

}
