#include "platform/vb/RegionalNumbers.h"

#include <langinfo.h>
#include <locale.h>

#include <array>
#include <cctype>
#include <cmath>
#include <vector>

#include "platform/vb/PlainNumbers.h"
#include "platform/vb/Strings.h"

namespace vb {

namespace {

constexpr std::array<std::string_view, 3> kBlanks { " ", "\xC2\xA0", "\xE2\x80\xAF" };

bool is_blank_like(std::string_view separator)
{
    for (const std::string_view blank : kBlanks)
        if (separator == blank)
            return true;
    return false;
}

// The apostrophe of the keyboard and the typographic one: a region that
// groups digits with either (Switzerland, as its locale has it) is written
// with both, as the user types or pastes.
constexpr std::array<std::string_view, 2> kApostrophes { "'", "\xE2\x80\x99" };

// The minus sign (U+2212) a text pasted from a document holds in place of
// "-".
constexpr std::string_view kMinusSign = "\xE2\x88\x92";

// The signs other than blanks that group a number's digits in the region.
std::vector<std::string_view> regional_grouping_signs(const RegionalNumberForm& form)
{
    if (form.grouping.empty() || is_blank_like(form.grouping))
        return {};
    for (const std::string_view apostrophe : kApostrophes)
        if (form.grouping == apostrophe)
            return { kApostrophes.begin(), kApostrophes.end() };
    return { form.grouping };
}

// A typed number taken apart: its sign and its digits before and after the
// decimal separator.
struct TypedDigits {
    bool negative = false;
    std::string whole;
    std::string fraction;

    std::string stored_text() const
    {
        std::string text = negative ? "-" : "";
        text += whole.empty() ? "0" : whole;
        if (!fraction.empty())
            text += "." + fraction;
        return text;
    }
};

// How the digits of one number are grouped: not yet known, by the region's
// own separator, or by blanks.
enum class Grouping { Unknown, Regional, Blank };

class RegionalReader {
public:
    RegionalReader(std::string_view text, const RegionalNumberForm& form)
        : m_text(text)
        , m_form(form)
        , m_grouping_signs(regional_grouping_signs(form))
    {
    }

    std::optional<TypedDigits> read()
    {
        TypedDigits digits;
        if (take("-") || take(kMinusSign))
            digits.negative = true;
        else
            take("+");
        if (!whole_part(digits.whole))
            return std::nullopt;
        if (take(m_form.decimal))
            digits_into(digits.fraction);
        if (m_at != m_text.size() || (digits.whole.empty() && digits.fraction.empty()))
            return std::nullopt;
        return digits;
    }

private:
    bool take(std::string_view what)
    {
        if (what.empty() || m_text.substr(m_at, what.size()) != what)
            return false;
        m_at += what.size();
        return true;
    }

    bool take_blank()
    {
        for (const std::string_view blank : kBlanks)
            if (take(blank))
                return true;
        return false;
    }

    // A separator between groups, the same one the number began with.
    bool take_grouping()
    {
        if (m_grouping != Grouping::Blank)
            for (const std::string_view sign : m_grouping_signs)
                if ((m_regional_sign.empty() || m_regional_sign == sign) && take(sign)) {
                    m_grouping = Grouping::Regional;
                    m_regional_sign = sign;
                    return true;
                }
        if (m_grouping != Grouping::Regional && take_blank()) {
            m_grouping = Grouping::Blank;
            return true;
        }
        return false;
    }

    std::size_t digits_into(std::string& out)
    {
        const std::size_t start = m_at;
        while (m_at < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_at])))
            out += m_text[m_at++];
        return m_at - start;
    }

    // Digits, grouped in threes after a first group of one to three, or
    // not grouped at all.
    bool whole_part(std::string& whole)
    {
        const std::size_t first = digits_into(whole);
        bool grouped = false;
        for (std::size_t before = m_at; take_grouping(); before = m_at) {
            if (first == 0 || (!grouped && first > 3) || digits_into(whole) != 3) {
                m_at = before;
                return false;
            }
            grouped = true;
        }
        return true;
    }

    std::string_view m_text;
    const RegionalNumberForm& m_form;
    const std::vector<std::string_view> m_grouping_signs;
    std::size_t m_at = 0;
    Grouping m_grouping = Grouping::Unknown;
    std::string_view m_regional_sign;
};

std::optional<TypedDigits> regional_digits(std::string_view text)
{
    const RegionalNumberForm form = regional_number_form();
    const std::string trimmed = Trim(text);
    return RegionalReader(trimmed, form).read();
}

}

RegionalNumberForm regional_number_form()
{
    RegionalNumberForm form;
    locale_t locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0))
        return form;
    const std::string decimal = nl_langinfo_l(RADIXCHAR, locale);
    if (!decimal.empty())
        form.decimal = decimal;
    form.grouping = nl_langinfo_l(THOUSEP, locale);
    freelocale(locale);
    return form;
}

std::optional<std::string> regional_number_as_stored(std::string_view text)
{
    const auto digits = regional_digits(text);
    if (!digits || !std::isfinite(plain_strtod(digits->stored_text().c_str())))
        return std::nullopt;
    return digits->stored_text();
}

std::optional<double> read_regional_number(std::string_view text)
{
    const std::optional<std::string> stored = regional_number_as_stored(text);
    if (!stored)
        return std::nullopt;
    return plain_strtod(stored->c_str());
}

std::string regional_number_example()
{
    const RegionalNumberForm form = regional_number_form();
    // Where the region writes decimals as they are stored but groups digits
    // with a sign the stored form does not take, the example shows that
    // sign, the one thing the region's way differs in.
    if (form.decimal == "." && form.grouping != "," && !regional_grouping_signs(form).empty())
        return "1" + form.grouping + "234.56";
    return "1234" + form.decimal + "56";
}

}
