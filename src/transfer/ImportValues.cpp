#include "transfer/ImportValues.h"

#include <array>
#include <cmath>
#include <optional>

#include "platform/vb/Dates.h"
#include "platform/vb/Format.h"
#include "platform/vb/RegionalNumbers.h"
#include "services/ValueFields.h"
#include "transfer/ExportLines.h"

namespace transfer {

namespace {

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A date in the stored form is kept as it stands; one the region reads is
// stored month first. A time of day alone is no date.
std::optional<std::string> date_as_stored(const std::string& text)
{
    double date = 0;
    if (vb::parse_month_first(text, date))
        return text;
    if (!vb::parse_regional_date(text, date) || std::floor(date) == 0)
        return std::nullopt;
    return vb::month_first_text(date);
}

std::string DateInStoredForm(std::string& value, std::string_view name)
{
    const std::optional<std::string> stored = date_as_stored(value);
    if (stored) {
        value = *stored;
        return {};
    }
    const std::string example = vb::Format(vb::Variant::date(vb::DateSerial(2026, 12, 31)), "Short Date");
    return "its " + std::string(name) + " " + quoted(value)
        + " is a date neither as the program stores dates (12/31/2026) nor as your region writes them (" + example
        + ").";
}

std::string number_refusal(std::string_view value, std::string_view name)
{
    return "its " + std::string(name) + " " + quoted(value)
        + " is a number neither as the program stores numbers (1234.56) nor as your region writes them ("
        + vb::regional_number_example() + ").";
}

// A percentage is a number followed by "%".
std::string PercentageInStoredForm(std::string& value, std::string_view name)
{
    if (!value.ends_with('%'))
        return NumberInStoredForm(value, name);
    const std::optional<std::string> number = vb::imported_number_as_stored(value.substr(0, value.size() - 1));
    if (!number)
        return number_refusal(value, name);
    value = *number + "%";
    return {};
}

std::string ValueInStoredForm(std::string& value, const services::ValueField& field)
{
    if (value.empty())
        return {};
    switch (field.kind) {
    case services::ValueKind::Number:
        return NumberInStoredForm(value, field.name);
    case services::ValueKind::Percentage:
        return PercentageInStoredForm(value, field.name);
    case services::ValueKind::Date:
        return DateInStoredForm(value, field.name);
    }
    return {};
}

}

std::string NumberInStoredForm(std::string& value, std::string_view name)
{
    const std::optional<std::string> stored = vb::imported_number_as_stored(value);
    if (stored) {
        value = *stored;
        return {};
    }
    return number_refusal(value, name);
}

std::string ItemValuesInStoredForm(std::vector<std::string>& fields)
{
    // Looked up once: a large file has many lines.
    static const auto value_fields = [] {
        std::array<const services::ValueField*, kEquipmentFields> found {};
        for (std::size_t i = 0; i < found.size(); ++i)
            found[i] = services::ItemValueField(kEquipmentExportColumns[i]);
        return found;
    }();
    for (std::size_t i = 0; i < fields.size() && i < value_fields.size(); ++i) {
        if (!value_fields[i])
            continue;
        if (std::string reason = ValueInStoredForm(fields[i], *value_fields[i]); !reason.empty())
            return reason;
    }
    return {};
}

}
