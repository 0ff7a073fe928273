#include "platform/vb/StoredNumbers.h"

#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "platform/vb/Conversions.h"
#include "platform/vb/PlainNumbers.h"
#include "platform/vb/Variant.h"

namespace vb {

namespace {

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The blanks CDbl and IsNumeric skip around a number.
constexpr std::string_view kBlanks = " \t\r\n";

// The signs of several bytes a user's number may hold: the no-break and
// the narrow no-break space and the typographic apostrophe, as some
// regions group digits with them, and the minus sign.
constexpr std::array<std::string_view, 4> kWideSigns { "\xC2\xA0", "\xE2\x80\xAF", "\xE2\x80\x99",
    "\xE2\x88\x92" };

std::string_view without_blanks_around(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Reads the digits at `at` into `out`; answers how many there were.
std::size_t take_digits(std::string_view text, std::size_t& at, std::string& out)
{
    const std::size_t start = at;
    while (at < text.size() && is_digit(text[at]))
        out += text[at++];
    return at - start;
}

// The whole part: digits, or a first group of one to three digits followed
// by groups of three, each after a comma.
bool take_whole_part(std::string_view text, std::size_t& at, std::string& plain)
{
    const std::size_t first = take_digits(text, at, plain);
    if (at >= text.size() || text[at] != ',')
        return true;
    if (first == 0 || first > 3)
        return false;
    while (at < text.size() && text[at] == ',') {
        ++at;
        if (take_digits(text, at, plain) != 3)
            return false;
    }
    return true;
}

// An exponent at `at`, when one stands there: "e" or "E", perhaps a sign,
// and digits ("1.5e3", "2.5E+2"). False for an "e" that leads to no digit.
bool take_exponent(std::string_view text, std::size_t& at, std::string& plain)
{
    if (at >= text.size() || (text[at] != 'e' && text[at] != 'E'))
        return true;
    std::size_t next = at + 1;
    std::string exponent = "e";
    if (next < text.size() && (text[next] == '+' || text[next] == '-'))
        exponent += text[next++];
    if (take_digits(text, next, exponent) == 0)
        return false;
    at = next;
    plain += exponent;
    return true;
}

// A stored number taken apart: its sign and digits, "." before the
// decimals, without the grouping commas.
std::optional<std::string> stored_digits(std::string_view text)
{
    const std::string_view s = without_blanks_around(text);
    std::size_t at = 0;
    std::string plain;
    if (at < s.size() && (s[at] == '-' || s[at] == '+'))
        plain += s[at++];
    const std::size_t digits_before = plain.size();
    if (!take_whole_part(s, at, plain))
        return std::nullopt;
    if (at < s.size() && s[at] == '.') {
        plain += s[at++];
        take_digits(s, at, plain);
    }
    const bool has_digit = plain.find_first_of("0123456789", digits_before) != std::string::npos;
    if (!has_digit || !take_exponent(s, at, plain) || at != s.size())
        return std::nullopt;
    return plain;
}

// Takes a wide sign at `at`; false when none stands there.
bool take_wide_sign(std::string_view text, std::size_t& at)
{
    for (const std::string_view sign : kWideSigns)
        if (text.substr(at, sign.size()) == sign) {
            at += sign.size();
            return true;
        }
    return false;
}

// Digits, signs, separators, blanks and an exponent, and a digit among them.
bool made_of_number_characters(std::string_view text)
{
    bool digit = false;
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        if (take_wide_sign(text, at))
            continue;
        if (is_digit(c))
            digit = true;
        else if (c == 'e' || c == 'E') {
            // An exponent follows a digit and leads to one, perhaps signed.
            const bool after_digit = at > 0 && is_digit(text[at - 1]);
            const std::size_t next = at + 1 < text.size() && (text[at + 1] == '+' || text[at + 1] == '-') ? at + 2 : at + 1;
            if (!after_digit || next >= text.size() || !is_digit(text[next]))
                return false;
        } else if (std::string_view("+-.,' \t").find(c) == std::string_view::npos)
            return false;
        ++at;
    }
    return digit;
}

// What strtod reads as a number besides digits: "nan", "inf", "infinity",
// hexadecimal ("0x10"), each perhaps signed.
bool read_whole_by_strtod(std::string_view text)
{
    const std::string s(without_blanks_around(text));
    if (s.empty())
        return false;
    char* end = nullptr;
    plain_strtod(s.c_str(), &end);
    return end == s.c_str() + s.size();
}

// The stored digits as a number; none where they are too large for any
// reader, so no reader takes them for one.
std::optional<double> finite_number(const std::string& plain)
{
    const double value = plain_strtod(plain.c_str());
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

}

std::optional<double> read_stored_number(std::string_view text)
{
    const std::optional<std::string> plain = stored_digits(text);
    if (!plain)
        return std::nullopt;
    return finite_number(*plain);
}

bool beyond_range_of_numbers(std::string_view text)
{
    const std::optional<std::string> plain = stored_digits(text);
    return plain && !finite_number(*plain);
}

bool written_as_number(std::string_view text)
{
    const std::string_view s = without_blanks_around(text);
    return made_of_number_characters(s) || read_whole_by_strtod(s) || IsNumeric(Variant(std::string(s)));
}

std::optional<double> read_cell_number(std::string_view text)
{
    const std::optional<std::string> plain = stored_digits(text);
    if (!plain || plain->find('e') != std::string::npos)
        return std::nullopt; // "1e3" would be shown as 1000
    const std::size_t first = plain->find_first_of("0123456789");
    const std::size_t point = plain->find('.');
    const std::size_t whole_end = point == std::string::npos ? plain->size() : point;
    if (first < whole_end && whole_end - first > 1 && (*plain)[first] == '0')
        return std::nullopt; // a leading zero belongs to the text: "007"
    std::string digits;
    for (const char c : *plain)
        if (is_digit(c))
            digits += c;
    const std::size_t significant_first = digits.find_first_not_of('0');
    const std::size_t significant_last = digits.find_last_not_of('0');
    constexpr std::size_t kShownDigits = 15;
    if (significant_first != std::string::npos && significant_last - significant_first + 1 > kShownDigits)
        return std::nullopt;
    return finite_number(*plain);
}

}
