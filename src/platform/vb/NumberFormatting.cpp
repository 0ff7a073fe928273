/*
 * Turns doubles into decimal text, either through a picture or as plain text with a given number
 * of significant digits. Both ways begin with the digits and exponent that scientific writes, so
 * the user's region never changes the result. For a picture, split_sections and number_picture
 * choose a section, parse_section cuts it into elements, and layout_of sums up what they ask for.
 * render_digits then makes the digit strings, and assemble walks the same elements again to put
 * them in place. Signs are kept apart: digits come from the magnitude, and format_section adds a
 * minus at the end.
 */
#include "platform/vb/Formatting.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vb::formatting {

namespace {

// A value as "d.ddde+XX" with `decimals` digits after the point, into a
// text ending in '\0'. Written without the C library's locale, which in a
// windowed program is the user's region and would put a comma there.
void scientific(char* buffer, std::size_t size, double value, int decimals)
{
    // to_chars writes no terminator, so one byte of the buffer is held back for it.
    const auto written = std::to_chars(buffer, buffer + size - 1, value, std::chars_format::scientific, decimals);
    *written.ptr = '\0';
}

// The decimal digits of a non-negative value as text, cut to 15 significant
// digits first (so 2.675 is 2.675, not 2.67499999...), then rounded to
// `decimals` places with halves away from zero.
void fixed_digits(double value, int decimals, std::string& whole, std::string& fraction)
{
    char buffer[40];
    // One digit before the point and 14 after it make the 15 significant digits.
    scientific(buffer, sizeof buffer, value, 14);
    std::string digits;
    for (const char* p = buffer; *p != 'e'; ++p) {
        if (*p != '.')
            digits += *p;
    }
    // The exponent plus one is the number of digits before the point: 2.675 is written with e+00,
    // so point is 1.
    long point = std::strtol(std::strchr(buffer, 'e') + 1, nullptr, 10) + 1;
    // Below one, zeros go in front until a single whole digit stands before the point: 0.05 has
    // exponent -2 and point -1, gets two zeros, and reads 0|05.
    if (point <= 0) {
        digits.insert(0, static_cast<std::size_t>(1 - point), '0');
        point = 1;
    }
    if (static_cast<long>(digits.size()) < point)
        digits.append(static_cast<std::size_t>(point) - digits.size(), '0');
    // Digits that stay, whole part and decimals together. For 2.675 at two decimals keep is 3, the
    // digit after them is 5, and 267 becomes 268, read as 2.68.
    const std::size_t keep = static_cast<std::size_t>(point + decimals);
    if (keep < digits.size()) {
        const bool up = digits[keep] >= '5';
        digits.resize(keep);
        // Carries the round-up leftwards through nines. If it runs off the front, a new leading 1
        // moves the point too: 9.99 at one decimal goes from 99 to 100 with point 2, giving 10.0.
        for (std::size_t i = keep; up && i-- > 0;) {
            if (digits[i] == '9') {
                digits[i] = '0';
                if (i == 0) {
                    digits.insert(0, 1, '1');
                    ++point;
                }
                continue;
            }
            ++digits[i];
            break;
        }
    } else {
        digits.append(keep - digits.size(), '0');
    }
    whole = digits.substr(0, static_cast<std::size_t>(point));
    fraction = digits.substr(static_cast<std::size_t>(point));
    // Leading zeros go, but a whole part of nothing else becomes a single "0"; render_digits tests
    // for exactly that text.
    const auto first = whole.find_first_not_of('0');
    whole = first == std::string::npos ? "0" : whole.substr(first);
}

// Splits at semicolons outside quotes and escapes. Quotes and backslashes stay in the text, since
// parse_section has yet to interpret them. There is at least one section, even for an empty
// picture, so number_picture may read the first unchecked.
std::vector<std::string> split_sections(std::string_view picture)
{
    std::vector<std::string> sections(1);
    bool quoted = false;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        const char c = picture[i];
        if (c == '"')
            quoted = !quoted;
        // The escaped character is copied along with its backslash, so an escaped semicolon ends
        // no section and an escaped quote opens no quoted text.
        if (!quoted && c == '\\' && i + 1 < picture.size()) {
            sections.back() += picture.substr(i, 2);
            ++i;
            continue;
        }
        if (!quoted && c == ';') {
            sections.emplace_back();
            continue;
        }
        sections.back() += c;
    }
    return sections;
}

// One element of a number picture.
struct Element {
    enum Kind { Literal, Digit, Point, Comma, Percent, Exponent } kind;
    std::string text; // literal text; the digit character; "E+"/"e-" for an exponent
};

std::vector<Element> parse_section(std::string_view section)
{
    std::vector<Element> out;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (c == '"') {
            // Without a closing quote, the rest of the section is literal.
            const auto end = section.find('"', i + 1);
            out.push_back({ Element::Literal, std::string(section.substr(i + 1, end == std::string_view::npos ? end : end - i - 1)) });
            i = end == std::string_view::npos ? section.size() : end;
        } else if (c == '\\' && i + 1 < section.size()) {
            out.push_back({ Element::Literal, std::string(1, section[++i]) });
        } else if (c == '0' || c == '#') {
            out.push_back({ Element::Digit, std::string(1, c) });
        } else if (c == '.') {
            out.push_back({ Element::Point, "." });
        } else if (c == ',') {
            out.push_back({ Element::Comma, "," });
        } else if (c == '%') {
            // An E counts as an exponent only with a sign right after it; otherwise it is an
            // ordinary letter.
            out.push_back({ Element::Percent, "%" });
        } else if ((c == 'E' || c == 'e') && i + 1 < section.size() && (section[i + 1] == '+' || section[i + 1] == '-')) {
            out.push_back({ Element::Exponent, std::string(section.substr(i, 2)) });
            ++i;
        } else {
            out.push_back({ Element::Literal, std::string(1, c) });
        }
    }
    return out;
}

// What a section asks for.
struct Layout {
    int whole_zeros = 0;      // least number of whole digits
    int whole_digits = 0;     // whole-part placeholders
    int fraction_zeros = 0;   // least number of decimals
    int fraction_digits = 0;  // most decimals
    int exponent_zeros = 0;   // least number of exponent digits
    bool grouping = false;
    int scaling = 0;          // thousands the value is divided by
    bool percent = false;
    bool has_point = false;
    std::string exponent;     // "E+", "e-", ... or empty
};

// Commas have two meanings, told apart by what follows them, so they are held in pending_commas
// until the next whole digit, the point or the end. "#,##0" groups; in "0,," both commas remain at
// the end and divide by 1000 twice.
Layout layout_of(const std::vector<Element>& elements)
{
    Layout l;
    bool after_point = false;
    bool after_exponent = false;
    int pending_commas = 0;
    for (const auto& e : elements) {
        switch (e.kind) {
        case Element::Digit:
            if (after_exponent) {
                l.exponent_zeros += e.text == "0";
            } else if (after_point) {
                ++l.fraction_digits;
                // Decimals are forced up to the last "0" placeholder, even across a "#": "0.0#0"
                // needs three, "0.0#" only one.
                l.fraction_zeros = e.text == "0" ? l.fraction_digits : l.fraction_zeros;
            } else {
                // A comma between whole-part placeholders groups thousands.
                l.grouping = l.grouping || (pending_commas > 0 && l.whole_digits > 0);
                pending_commas = 0;
                ++l.whole_digits;
                l.whole_zeros += e.text == "0";
            }
            break;
        case Element::Comma:
            if (!after_point && !after_exponent)
                ++pending_commas;
            break;
        case Element::Point:
            if (!after_point && !after_exponent) {
                after_point = true;
                l.has_point = true;
                // Commas directly before the point scale: "#,##0,.0" shows 1234567 as 1,234.6.
                l.scaling += pending_commas;
                pending_commas = 0;
            }
            break;
        case Element::Percent:
            l.percent = true;
            break;
        case Element::Exponent:
            if (l.exponent.empty()) {
                l.exponent = e.text;
                after_exponent = true;
            }
            break;
        case Element::Literal:
            break;
        }
    }
    // With a point in the picture, its commas were already counted there.
    if (!after_point)
        l.scaling += pending_commas;
    return l;
}

std::string group_thousands(const std::string& digits)
{
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits left are a multiple of three: 1234567 gets
        // one with six left and one with three left.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

struct Rendered {
    std::string whole;
    std::string fraction;
    std::string exponent; // with its sign, empty when the picture has none
    bool zero = true;
};

// Expects a value that is not negative, already scaled and multiplied for percent.
Rendered render_digits(double value, const Layout& l)
{
    Rendered r;
    int exponent = 0;
    // Zero has no logarithm, so it takes the plain branch and keeps exponent 0.
    if (!l.exponent.empty() && value != 0) {
        const int whole_places = std::max(1, l.whole_digits);
        // Chosen so the mantissa fills the whole-part placeholders: 12345 gives 1.23E+04 with
        // "0.00E+00", but 123.5E+2 with "##0.0E+0".
        exponent = static_cast<int>(std::floor(std::log10(value))) - (whole_places - 1);
        double mantissa = value / std::pow(10.0, exponent);
        fixed_digits(mantissa, l.fraction_digits, r.whole, r.fraction);
        // Rounding can add a whole digit: 9.996 with "0.00E+00" becomes 10.00, so the exponent
        // goes up by one and the digits are made again as 1.00.
        if (static_cast<int>(r.whole.size()) > whole_places) {
            ++exponent;
            mantissa = value / std::pow(10.0, exponent);
            fixed_digits(mantissa, l.fraction_digits, r.whole, r.fraction);
        }
    } else {
        fixed_digits(value, l.fraction_digits, r.whole, r.fraction);
    }
    // Judged after rounding, so that format_section writes no minus before a number that shows as
    // zero, such as -0.001 with "0.00".
    r.zero = r.whole.find_first_not_of('0') == std::string::npos
        && r.fraction.find_first_not_of('0') == std::string::npos;
    // Drops only the zeros that "#" placeholders leave optional: 1.5 with "0.0##" keeps one
    // decimal.
    while (static_cast<int>(r.fraction.size()) > l.fraction_zeros && !r.fraction.empty() && r.fraction.back() == '0')
        r.fraction.pop_back();
    // Without a "0" in the whole part a zero there is not written: 0.5 with "#.00" is .50.
    if (r.whole == "0" && l.whole_zeros == 0)
        r.whole.clear();
    if (static_cast<int>(r.whole.size()) < l.whole_zeros)
        r.whole.insert(0, static_cast<std::size_t>(l.whole_zeros) - r.whole.size(), '0');
    // Grouping follows the padding, so padded zeros are grouped too: 12 with "0,000" is 0,012.
    if (l.grouping)
        r.whole = group_thousands(r.whole);
    if (!l.exponent.empty()) {
        std::string digits = std::to_string(std::abs(exponent));
        if (static_cast<int>(digits.size()) < l.exponent_zeros)
            digits.insert(0, static_cast<std::size_t>(l.exponent_zeros) - digits.size(), '0');
        // "E+" signs every exponent, "E-" only negative ones: 100 with "0E-0" is 1E2.
        const char sign = exponent < 0 ? '-' : (l.exponent[1] == '+' ? '+' : 0);
        r.exponent = std::string(1, l.exponent[0]) + (sign ? std::string(1, sign) : std::string()) + digits;
    }
    return r;
}

// Must follow the point and exponent in the same way as layout_of, or digits would land in the
// wrong part.
std::string assemble(const std::vector<Element>& elements, const Rendered& r)
{
    std::string out;
    bool whole_written = false;
    bool after_point = false;
    bool after_exponent = false;
    std::size_t fraction_index = 0;
    for (const auto& e : elements) {
        switch (e.kind) {
        case Element::Literal:
        case Element::Percent:
            out += e.text;
            break;
        case Element::Digit:
            // The exponent's digits were written together with its marker.
            if (after_exponent)
                break;
            if (after_point) {
                // Trimmed decimals leave their placeholders empty.
                if (fraction_index < r.fraction.size())
                    out += r.fraction[fraction_index];
                ++fraction_index;
            } else if (!whole_written) {
                // The first whole placeholder writes the entire whole part, and later ones add
                // nothing.
                out += r.whole;
                whole_written = true;
            }
            break;
        case Element::Point:
            if (!after_point && !after_exponent) {
                // A picture such as ".00" has no whole placeholder, yet 12.5 must still show its
                // 12.
                if (!whole_written) {
                    out += r.whole;
                    whole_written = true;
                }
                out += '.';
                after_point = true;
            }
            break;
        case Element::Exponent:
            if (!after_exponent) {
                out += r.exponent;
                after_exponent = true;
            }
            break;
        case Element::Comma:
            break;
        }
    }
    return out;
}

// with_sign is false for a section that shows negatives in its own way: -5 with "0.00;(0.00)" is
// (5.00).
std::string format_section(double value, std::string_view section, bool with_sign)
{
    const auto elements = parse_section(section);
    const Layout layout = layout_of(elements);
    double magnitude = std::fabs(value);
    // Done before rounding, so 0.256 with "0%" is 26%.
    if (layout.percent)
        magnitude *= 100;
    for (int i = 0; i < layout.scaling; ++i)
        magnitude /= 1000;
    const Rendered rendered = render_digits(magnitude, layout);
    std::string out = assemble(elements, rendered);
    // The minus goes before any literal text: -5 with "$0.00" is -$5.00.
    if (with_sign && value < 0 && !rendered.zero)
        out.insert(0, 1, '-');
    return out;
}

}

// Escaped placeholders do not count either. Quotes and backslashes are read as in split_sections.
bool is_number_picture(std::string_view picture)
{
    bool quoted = false;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        const char c = picture[i];
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == '\\')
            ++i;
        else if (!quoted && (c == '0' || c == '#'))
            return true;
    }
    return false;
}

std::string number_picture(double value, std::string_view picture)
{
    const auto sections = split_sections(picture);
    // A missing or empty negative section falls back to the first one, which then writes the minus
    // itself.
    if (value < 0 && sections.size() >= 2 && !sections[1].empty())
        return format_section(value, sections[1], false);
    if (value == 0 && sections.size() >= 3 && !sections[2].empty())
        return format_section(value, sections[2], false);
    return format_section(value, sections[0], true);
}

std::string number_text(double value, int significant_digits)
{
    // Handled first because infinities and NaN have no exponent to search for below; negative zero
    // also gives a plain "0".
    if (value == 0 || !std::isfinite(value))
        return value == 0 ? "0" : (std::isnan(value) ? "NaN" : (value < 0 ? "-Infinity" : "Infinity"));
    char buffer[48];
    scientific(buffer, sizeof buffer, std::fabs(value), significant_digits - 1);
    const int exponent = std::atoi(std::strchr(buffer, 'e') + 1);
    std::string digits;
    for (const char* p = buffer; *p != 'e'; ++p) {
        if (*p != '.')
            digits += *p;
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string out = value < 0 ? "-" : "";
    // With 15 digits, exponents from -15 to 14 are written out in full; 1E+15 and 1E-16 are the
    // first beyond them.
    if (exponent >= significant_digits || exponent < -significant_digits) {
        out += digits.substr(0, 1);
        if (digits.size() > 1)
            out += "." + digits.substr(1);
        return out + (exponent < 0 ? "E-" : "E+") + std::to_string(std::abs(exponent));
    }
    // 0.05 has exponent -2, so one zero goes between the point and the 5.
    if (exponent < 0)
        return out + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
    // Puts back the trailing zeros stripped above: 1200 has the digits 12 and needs four whole
    // places.
    if (digits.size() <= whole)
        return out + digits + std::string(whole - digits.size(), '0');
    return out + digits.substr(0, whole) + "." + digits.substr(whole);
}

}
