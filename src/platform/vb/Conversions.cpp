/*
 * Turns Variants and text into numbers, strings, dates and truth values. Text becomes a number
 * through one of two readers: parse_number, behind CDbl and IsNumeric, takes the whole text or
 * nothing, while Val takes what it can from the front. Both share radix_number for "&H" and "&O"
 * and plain_strtod for decimals. The whole-number conversions run CDbl, then round, then test the
 * range before they cast. Failures leave through the [[noreturn]] helpers, so the switch cases
 * that call them need no break.
 */
#include "platform/vb/Conversions.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/vb/DateParts.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Error.h"
#include "platform/vb/Formatting.h"
#include "platform/vb/PlainNumbers.h"
#include "platform/vb/Strings.h"

namespace vb {

namespace {

[[noreturn]] void type_mismatch() { raise(errc::kTypeMismatch, "Type mismatch"); }
[[noreturn]] void invalid_null() { raise(94, "Invalid use of Null"); }
[[noreturn]] void overflow() { raise(errc::kOverflow, "Overflow"); }

// Narrower than std::isspace: a form feed or vertical tab is not trimmed by parse_number and so
// makes the text no number.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// "&H1F" and "&O17": 16-bit when they fit four hex (six octal) digits, as
// the runtime reads them, so "&HFFFF" is -1.
std::optional<double> radix_number(std::string_view digits, int base)
{
    // Eight hex digits fill 32 bits exactly; eleven octal digits can hold 33, which is why the
    // value is tested again below.
    if (digits.empty() || digits.size() > (base == 16 ? 8u : 11u))
        return std::nullopt;
    char* end = nullptr;
    const std::string text(digits);
    const unsigned long long value = std::strtoull(text.c_str(), &end, base);
    if (*end != '\0')
        return std::nullopt;
    // The digits written count as well as the value: "&HFFFF" is -1, but "&H0FFFF" has five digits
    // and stays 65535.
    if (value <= 0xFFFF && digits.size() <= (base == 16 ? 4u : 6u))
        return static_cast<double>(static_cast<std::int16_t>(value));
    if (value > 0xFFFFFFFFull)
        return std::nullopt;
    // Bit 31 becomes the sign, so "&HFFFFFFFF" is -1 and "&H80000000" is -2147483648.
    return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

// A whole text as a number, the way CDbl and IsNumeric read it: blanks
// around, a sign before or after, thousands commas in the whole part, one
// decimal point, an exponent, or "&H"/"&O".
std::optional<double> parse_number(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && is_space(text[begin]))
        ++begin;
    while (end > begin && is_space(text[end - 1]))
        --end;
    std::string_view s = text.substr(begin, end - begin);
    // Tested before a sign is taken off, so "-&H1F" is refused: after the sign, '&' ends the digit
    // loop with no digit seen.
    if (s.size() > 2 && s[0] == '&') {
        const char radix = static_cast<char>(std::toupper(static_cast<unsigned char>(s[1])));
        if (radix == 'H')
            return radix_number(s.substr(2), 16);
        if (radix == 'O')
            return radix_number(s.substr(2), 8);
        return std::nullopt;
    }
    bool negative = false;
    // One sign at most is taken, from the front or else the back: "5-" is -5, while "-5-" keeps
    // its last sign and is refused further down.
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    } else if (!s.empty() && (s.back() == '-' || s.back() == '+')) {
        negative = s.back() == '-';
        s.remove_suffix(1);
    }
    std::string plain;
    bool digit_seen = false;
    bool point_seen = false;
    std::size_t i = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            plain += c;
            digit_seen = true;
        } else if (c == ',' && !point_seen && digit_seen) {
            // Commas are dropped without checking the groups, so "1,2,3" reads as 123. One before
            // the first digit or after the point ends the loop, and the text is refused.
            continue;
        } else if (c == '.' && !point_seen) {
            plain += c;
            point_seen = true;
        } else {
            break;
        }
    }
    if (!digit_seen)
        return std::nullopt;
    if (i < s.size()) {
        const char e = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i])));
        // 'D' marks an exponent as 'E' does and is rewritten to "e" for plain_strtod: "1D3"
        // becomes "1e3". Any other leftover character refuses the whole text.
        if (e != 'E' && e != 'D')
            return std::nullopt;
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            exponent += s[j++];
        if (j >= s.size())
            return std::nullopt;
        for (; j < s.size(); ++j) {
            if (!std::isdigit(static_cast<unsigned char>(s[j])))
                return std::nullopt;
            exponent += s[j];
        }
        plain += exponent;
    }
    const double value = plain_strtod(plain.c_str());
    // A value that is not finite counts as no number, so CDbl raises Type mismatch here where Val
    // raises Overflow.
    if (!std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

double checked_date(double serial)
{
    if (!dates::in_range(serial))
        overflow();
    return serial;
}

// Rounds before testing, so CByte takes 255.4 as 255 but raises Overflow for 255.5, which rounds
// to 256. The callers' casts rely on this test, since casting a double outside the target's range
// is undefined.
double whole_in_range(const Variant& value, double low, double high)
{
    const double rounded = round_half_even(CDbl(value));
    // Written as a negated "inside" test so that NaN, for which both comparisons are false,
    // overflows too.
    if (!(rounded >= low && rounded <= high))
        overflow();
    return rounded;
}

}

std::string CStr(const Variant& value)
{
    // Boolean, Date and Single need their own cases because each also holds a number, which the
    // default would print as a plain one.
    switch (value.type()) {
    case VarType::Empty:
        return {};
    case VarType::Null:
        invalid_null();
    case VarType::String:
        return value.text();
    case VarType::Boolean:
        return value.number() != 0 ? "True" : "False";
    case VarType::Date:
        return formatting::general_date(value.number());
    case VarType::Single:
        return formatting::number_text(value.number(), 7);
    case VarType::Object:
        type_mismatch();
    default:
        return formatting::number_text(value.number());
    }
}

double CDbl(const Variant& value)
{
    switch (value.type()) {
    case VarType::Empty:
        return 0;
    case VarType::Null:
        invalid_null();
    case VarType::Object:
        type_mismatch();
    case VarType::String: {
        const auto number = parse_number(value.text());
        // Blank text raises here, although an Empty value converts to 0 above.
        if (!number)
            type_mismatch();
        return *number;
    }
    default:
        return value.number();
    }
}

std::int32_t CLng(const Variant& value)
{
    return static_cast<std::int32_t>(whole_in_range(value, -2147483648.0, 2147483647.0));
}

std::int16_t CInt(const Variant& value)
{
    return static_cast<std::int16_t>(whole_in_range(value, -32768.0, 32767.0));
}

std::uint8_t CByte(const Variant& value)
{
    return static_cast<std::uint8_t>(whole_in_range(value, 0.0, 255.0));
}

bool CBool(const Variant& value)
{
    // The two words are tried first because CDbl would raise Type mismatch on them. Other text
    // must be a number: "0.0" is False, "-1" is True.
    if (value.is_string()) {
        if (equals_ignore_case(Trim(value.text()), "True"))
            return true;
        if (equals_ignore_case(Trim(value.text()), "False"))
            return false;
    }
    return CDbl(value) != 0;
}

double CDate(const Variant& value)
{
    // Text goes to the regional date reader and other values to CDbl, with Empty becoming serial
    // 0. Only the numeric path is range-checked here.
    switch (value.type()) {
    case VarType::Null:
        invalid_null();
    case VarType::Object:
        type_mismatch();
    case VarType::String: {
        double date = 0;
        if (!parse_regional_date(value.text(), date))
            type_mismatch();
        return date;
    }
    default:
        return checked_date(CDbl(value));
    }
}

// Keeps the Date type, so that CStr later writes a date and not its serial number.
Variant CDateVariant(const Variant& value) { return Variant::date(CDate(value)); }

double Val(std::string_view text)
{
    // Blanks, tabs and line feeds are dropped wherever they stand.
    std::string s;
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            s += c;
    }
    if (s.size() >= 2 && s[0] == '&') {
        const int base = std::toupper(static_cast<unsigned char>(s[1])) == 'H' ? 16 : (std::toupper(static_cast<unsigned char>(s[1])) == 'O' ? 8 : 0);
        if (base == 0)
            return 0;
        std::size_t end = 2;
        // Stops at the first character that is no digit of the base: "&H1G" and "&O18" both give
        // 1. With no digit at all, radix_number finds nothing and the result is 0.
        while (end < s.size() && std::isxdigit(static_cast<unsigned char>(s[end]))
            && (base == 16 || (s[end] >= '0' && s[end] <= '7')))
            ++end;
        return radix_number(std::string_view(s).substr(2, end - 2), base).value_or(0);
    }
    std::size_t i = 0;
    std::string plain;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        plain += s[i++];
    bool point = false;
    bool digits = false;
    // A comma ends the number here, so "1,234" gives 1 where CDbl gives 1234.
    for (; i < s.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(s[i]))) {
            digits = true;
            plain += s[i];
        } else if (s[i] == '.' && !point) {
            point = true;
            plain += '.';
        } else {
            break;
        }
    }
    if (!digits)
        return 0;
    // The exponent is added only when it has a digit, so "2e" and "2e+" both give 2. The length
    // test also keeps s[j] inside the text.
    if (i + 1 < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (s[j] == '+' || s[j] == '-')
            exponent += s[j++];
        const std::size_t first_digit = j;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])))
            exponent += s[j++];
        if (j > first_digit)
            plain += exponent;
    }
    const double value = plain_strtod(plain.c_str());
    if (!std::isfinite(value))
        overflow();
    return value;
}

double Val(const std::string& text) { return Val(std::string_view(text)); }

// A null pointer reads as no text and gives 0; a string_view must not be built from one.
double Val(const char* text) { return Val(std::string_view(text ? text : "")); }

double Val(const Variant& value)
{
    if (value.is_null())
        invalid_null();
    // A number comes back as it stands, without being written out and read again.
    if (value.is_number())
        return value.number();
    return Val(std::string_view(text_of(value)));
}

// Asks parse_number just as CDbl does, so text accepted here converts without raising. "12A" is
// refused, though Val reads 12 from it.
bool IsNumeric(const Variant& value)
{
    switch (value.type()) {
    case VarType::Empty:
        return true;
    case VarType::String:
        return parse_number(value.text()).has_value();
    default:
        return value.is_number();
    }
}

bool IsDate(const Variant& value)
{
    if (value.is_date())
        return true;
    double date = 0;
    // A plain number is no date here, even though CDate would convert it.
    return value.is_string() && parse_regional_date(value.text(), date);
}

// Follows the current floating-point rounding mode, so changing that would also change CLng, CInt
// and CByte. 2.5 gives 2 and 3.5 gives 4.
double round_half_even(double value)
{
    return std::nearbyint(value); // the default rounding mode is to nearest, ties to even
}

}
