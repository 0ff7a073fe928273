#include "platform/vb/StoredNumbers.h"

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

}

std::optional<double> read_stored_number(std::string_view text)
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
    if (at != s.size() || !has_digit)
        return std::nullopt;
    const double value = plain_strtod(plain.c_str());
    if (!std::isfinite(value))
        return std::nullopt; // too large for any reader: no number to any of them
    return value;
}

bool reads_as_doubtful_number(std::string_view text)
{
    return IsNumeric(Variant(std::string(text))) && !read_stored_number(text);
}

}
