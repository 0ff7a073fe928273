#include "services/ValueReaders.h"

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

Readings readings_of(std::string_view text)
{
    Readings r;
    r.monthFirst = StoredDate(text);
    if (stored_shape(text) && ImportedDates::Learns())
        r.dayFirst = TypedDay(text);
    return r;
}

std::string date_refusal(const ValueField& field, const std::string& text)
{
    const std::string example = vb::Format(vb::Variant::date(vb::DateSerial(2026, 12, 31)), "Short Date");
    return "its " + std::string(field.name) + " " + QuotedValue(text)
        + " is a date neither as the program stores dates (12/31/2026) nor as your region writes them (" + example
        + ").";
}

std::string long_date(double day) { return vb::Format(vb::Variant::date(day), "d mmmm yyyy"); }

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

void ImportedDates::Learn(std::string_view text)
{
    const Readings r = readings_of(text);
    m_dayFirstOnly = m_dayFirstOnly || r.onlyDayFirst();
    m_monthFirstOnly = m_monthFirstOnly || r.onlyMonthFirst();
}

ValueIn ImportedDates::Read(const ValueField& field, const std::string& text) const
{
    const Readings r = readings_of(text);
    if (r.twoDays()) {
        if (m_dayFirstOnly && m_monthFirstOnly)
            return ValueIn::Refused(two_days_refusal(field, text, r));
        if (m_dayFirstOnly)
            return ValueIn::Read(vb::month_first_text(*r.dayFirst));
        return ValueIn::Read(text);
    }
    if (r.monthFirst)
        return ValueIn::Read(text);
    if (const std::optional<double> day = TypedDay(text))
        return ValueIn::Read(vb::month_first_text(*day));
    return ValueIn::Refused(date_refusal(field, text));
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
