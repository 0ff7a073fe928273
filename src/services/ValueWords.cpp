/*
 * Builds the wording that the value readers share for refusals, and measures values against the
 * width of their column. Lengths are taken with vb::Len rather than std::string::size, so that a
 * limit and the text held against it are counted in one unit.
 */
#include "services/ValueWords.h"

#include "platform/vb/RegionalNumbers.h"
#include "platform/vb/Strings.h"

namespace services {

std::string QuotedValue(std::string_view text)
{
    constexpr long kShown = 40;
    if (vb::Len(text) <= kShown)
        return "\"" + std::string(text) + "\"";
    // 39 characters and the ellipsis make 40, so a cut value is quoted no longer than the longest
    // uncut one.
    return "\"" + vb::Left(text, kShown - 1) + "\u2026\"";
}

std::string NumberExamples(std::string_view joiner)
{
    const std::string regional = vb::regional_number_example();
    if (regional == kStoredNumberExample)
        return regional;
    return regional + std::string(joiner) + std::string(kStoredNumberExample);
}

bool FitsField(const ValueField& field, std::string_view stored)
{
    // Unlike in ImportedText, a width of 0 is no exemption here: only an empty value would fit.
    return static_cast<std::size_t>(vb::Len(stored)) <= field.width;
}

std::string TooLongFor(const ValueField& field)
{
    return " is longer than the " + std::to_string(field.width) + " characters the field holds.";
}


ValueIn ImportedText(std::string_view name, const std::string& text, std::size_t width)
{
    if (width == 0 || static_cast<std::size_t>(vb::Len(text)) <= width)
        return ValueIn::Read(text);
    return ValueIn::Refused("its " + std::string(name) + " " + QuotedValue(text) + " is longer than the "
        + std::to_string(width) + " characters the field holds.");
}

}
