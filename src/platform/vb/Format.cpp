/*
 * Formats a Variant by a picture or by a named format, as VB's Format does. Format settles Null, a
 * missing picture and objects first, then has numeric_value reduce the rest to one double, which
 * serves as number or date serial alike. The picture, not the value's type, then decides how that
 * double is written: names are looked up first, then number pictures, then date pictures. The
 * drawing itself is left to the formatting functions, with regional pictures fetched at the time
 * of the call.
 */
#include "platform/vb/Format.h"

#include <langinfo.h>
#include <locale.h>

#include <array>
#include <utility>

#include "platform/vb/Conversions.h"
#include "platform/vb/DateNames.h"
#include "platform/vb/DateParts.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Formatting.h"
#include "platform/vb/Strings.h"

namespace vb {

namespace {

// The region's currency picture: its symbol before or after the amount,
// negative amounts in parentheses.
std::string currency_picture()
{
    std::string symbol = "$";
    bool before = true;
    if (locale_t locale = newlocale(LC_MONETARY_MASK, "", static_cast<locale_t>(0)); locale != static_cast<locale_t>(0)) {
        // Copied into a string before freelocale, after which the locale's own text may no longer
        // be valid.
        const std::string text = nl_langinfo_l(CRNCYSTR, locale);
        freelocale(locale);
        // The first character gives the place: "-$" puts $ before the amount, "+kr" puts kr after
        // it. A lone sign names no symbol and "." asks for it in place of the decimal point; both
        // keep the default "$" in front.
        if (text.size() > 1 && text[0] != '.') {
            before = text[0] == '-';
            symbol = text.substr(1);
        }
    }
    // Quoted so that characters of the symbol are written as they are, not read as part of the
    // picture.
    const std::string quoted = "\"" + symbol + "\"";
    const std::string amount = "#,##0.00";
    const std::string positive = before ? quoted + amount : amount + quoted;
    // For "$" in front this gives "$"#,##0.00;("$"#,##0.00), the second section serving negative
    // amounts.
    return positive + ";(" + positive + ")";
}

enum class Kind { Date, Number };

struct Named {
    std::string_view name;
    Kind kind;
    std::string_view picture; // empty: computed
};

// Names are in lower case because the look-up lowers its key. An entry with an empty picture needs
// a branch of its own in format_named_date or format_named_number.
constexpr std::array<Named, 13> kNamed { {
    { "general date", Kind::Date, "" },
    { "long date", Kind::Date, "dddd, mmmm d, yyyy" },
    { "medium date", Kind::Date, "dd-mmm-yy" },
    { "short date", Kind::Date, "" },
    { "long time", Kind::Date, "" },
    { "medium time", Kind::Date, "hh:mm AM/PM" },
    { "short time", Kind::Date, "hh:mm" },
    { "general number", Kind::Number, "" },
    { "currency", Kind::Number, "" },
    { "fixed", Kind::Number, "0.00" },
    { "standard", Kind::Number, "#,##0.00" },
    { "percent", Kind::Number, "0.00%" },
    { "scientific", Kind::Number, "0.00E+00" },
} };

const Named* named_format(std::string_view picture)
{
    const std::string key = LCase(picture);
    for (const auto& named : kNamed) {
        if (named.name == key)
            return &named;
    }
    return nullptr;
}

std::string format_named_date(const Named& named, double serial)
{
    // Any number can arrive here under a date name, so one outside the range of dates gives "".
    if (!dates::in_range(serial))
        return {};
    if (named.name == "general date")
        return formatting::general_date(serial);
    if (named.name == "short date")
        return formatting::win32_date_picture(serial, regional_short_date_format());
    if (named.name == "long time")
        return formatting::date_picture(serial, regional_time_format());
    return formatting::date_picture(serial, named.picture);
}

std::string format_named_number(const Named& named, double value)
{
    if (named.name == "general number")
        return formatting::number_text(value);
    if (named.name == "currency")
        return formatting::number_picture(value, currency_picture());
    return formatting::number_picture(value, named.picture);
}

// A value as a number or a date serial, as Format reads it: texts that are
// numbers count as numbers, texts that are dates as dates.
bool numeric_value(const Variant& value, double& number, bool& is_date)
{
    is_date = value.is_date();
    if (value.is_string()) {
        // Tried before the date reading, so a text that passes both counts as a number.
        if (IsNumeric(value)) {
            number = CDbl(value);
            return true;
        }
        if (parse_regional_date(value.text(), number)) {
            is_date = true;
            return true;
        }
        return false;
    }
    // Empty counts as 0, so with the picture "0.00" it is written like a zero.
    if (value.is_empty()) {
        number = 0;
        return true;
    }
    if (!value.is_number() && !value.is_date())
        return false;
    number = value.number();
    return true;
}

std::string null_section(std::string_view picture)
{
    // The fourth section of a number picture is what Null shows.
    int sections = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        // The third semicolon marks the start: in 0;(0);0;"none" the part kept is "none" with its
        // quotes. With fewer than three, Null shows as "".
        if (picture[i] == ';' && ++sections == 3)
            start = i + 1;
    }
    if (sections < 3)
        return {};
    return formatting::number_picture(0, picture.substr(start));
}

}

std::string Format(const Variant& value, std::string_view picture)
{
    if (value.is_null())
        return formatting::is_number_picture(picture) ? null_section(picture) : std::string();
    // Without a picture Empty gives "", unlike the zero it becomes further down.
    if (picture.empty() || value.is_object())
        return value.is_empty() ? std::string() : CStr(value);
    double number = 0;
    bool is_date = false;
    if (!numeric_value(value, number, is_date))
        return CStr(value); // a text that is neither number nor date is shown as it is
    // Looked up before the picture tests, since a name such as "Long Date" holds letters that are
    // also date picture characters.
    if (const Named* named = named_format(picture))
        return named->kind == Kind::Date ? format_named_date(*named, number) : format_named_number(*named, number);
    if (formatting::is_number_picture(picture))
        return formatting::number_picture(number, picture);
    if (formatting::is_date_picture(picture))
        return formatting::date_picture(number, picture);
    // A picture that neither test claims is still handled as a number picture.
    return formatting::number_picture(number, picture);
}

std::vector<std::string> dates_in_every_name(std::string_view picture)
{
    std::vector<std::string> texts;
    for (int month = 1; month <= 12; ++month) {
        // Days 22 to 28 exist in every month, February included, and have two digits throughout;
        // 12 months of 7 days give 84 texts.
        for (int day = 22; day <= 28; ++day) // seven days: every weekday
            texts.push_back(Format(Variant::date(DateSerial(2026, month, day)), picture));
    }
    return texts;
}

std::string FormatDateLocale(std::string_view picture, double date, int locale)
{
    (void)locale; // month and day names are the English ones, as locale 1033 writes them
    // The English names are passed explicitly, so the process locale does not choose them.
    return formatting::win32_date_picture(date, picture, english_date_names());
}

}
