/*
 * Turns the text of number fields into the form the program stores, or into a refusal worded for
 * the user, and reads stored text back as doubles. Typed and imported text take separate paths
 * because they differ in which reading wins, the region's or the stored form's. Both paths give a
 * NumberReading, which the public functions turn into a ValueIn once the field is known and the
 * stored text has been measured against it. Text that isn't written as a number at all passes
 * through unchanged, so an accepted value need not be numeric.
 */
#include "services/ValueReaders.h"

#include <algorithm>
#include <utility>

#include "platform/forms/Driver.h"
#include "platform/vb/PlainNumbers.h"
#include "platform/vb/RegionalNumbers.h"
#include "platform/vb/StoredNumbers.h"
#include "platform/vb/Strings.h"
#include "services/ValueWords.h"

namespace services {

namespace {

// The most digits a number within the range of numbers can have before its
// decimals (1.8e308).
constexpr long kMostWholeDigits = 309;

bool too_many_digits(std::string_view text)
{
    // Counts digits anywhere in the text, decimals included: 309 pass, 310 are too many. Only text
    // already refused gets here, so the count picks the wording of a refusal and never causes one.
    return std::count_if(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }) > kMostWholeDigits;
}

// Why a number is refused, before its field is known.
enum class NumberProblem { None, NotANumber, TooLarge };

// `stored` is empty whenever `problem` is not None, so `problem` has to be checked first.
struct NumberReading {
    std::string stored;
    NumberProblem problem;

    static NumberReading Number(std::string stored) { return { std::move(stored), NumberProblem::None }; }
};

NumberReading refused_number(std::string_view text)
{
    const bool too_large = too_many_digits(text) || vb::beyond_range_of_numbers(text);
    return { {}, too_large ? NumberProblem::TooLarge : NumberProblem::NotANumber };
}

// A number a user typed means what the region reads in it; in the stored
// form it is kept as typed where both read it alike, or the region reads
// nothing in it ("1,500.25" in Germany).
NumberReading typed_number(const std::string& typed)
{
    const std::optional<double> as_stored = vb::read_stored_number(typed);
    if (const std::optional<std::string> regional = vb::regional_number_as_stored(typed)) {
        // The values are compared, not the texts, so the user's own spelling survives when both
        // readings agree. If the region reads 1500 in "1.500" and the stored form 1.5, the
        // region's text is stored instead.
        if (as_stored && *as_stored == vb::plain_strtod(regional->c_str()))
            return NumberReading::Number(typed);
        return NumberReading::Number(*regional);
    }
    // The region reads nothing here. Only text that is written as a number, yet has no stored
    // reading either, goes on to be refused.
    if (as_stored || !vb::written_as_number(typed))
        return NumberReading::Number(typed);
    return refused_number(typed);
}

// A number from a file may come from the program's own export: the stored
// form comes first, even where the region reads it as another number.
NumberReading imported_number(const std::string& text)
{
    // With the same "1.500", an import keeps the text, meaning 1.5, where typing would give 1500.
    if (vb::read_stored_number(text))
        return NumberReading::Number(text);
    if (const std::optional<std::string> regional = vb::regional_number_as_stored(text))
        return NumberReading::Number(*regional);
    if (!vb::written_as_number(text))
        return NumberReading::Number(text);
    return refused_number(text);
}

std::string typed_refusal(const ValueField& field, const std::string& typed, NumberProblem problem)
{
    const std::string named = "The " + std::string(field.name) + " " + QuotedValue(typed);
    if (problem == NumberProblem::TooLarge)
        return named + " is too large to be read as a number.";
    return named + " cannot be read as one number. Type it as your region writes numbers, such as "
        + NumberExamples(", or as ") + ".";
}

std::string imported_refusal(const ValueField& field, const std::string& text, NumberProblem problem)
{
    const std::string named = "its " + std::string(field.name) + " " + QuotedValue(text);
    if (problem == NumberProblem::TooLarge)
        return named + " is too large to be read as a number.";
    // Where the region writes the example just as the program stores it, naming both forms would
    // show the same example twice.
    if (vb::regional_number_example() == kStoredNumberExample)
        return named + " is not a number as the program stores numbers (" + std::string(kStoredNumberExample) + ").";
    return named + " is a number neither as the program stores numbers (" + std::string(kStoredNumberExample)
        + ") nor as your region writes them (" + vb::regional_number_example() + ").";
}

// A percentage is a number followed by "%"; one without is a number.
NumberReading imported_percentage(const std::string& text)
{
    if (!text.ends_with('%'))
        return imported_number(text);
    // The sign is cut off before reading and put back after: "12.5 %" is read as "12.5" and stored
    // as "12.5%", without the blank.
    NumberReading number = imported_number(vb::Trim(text.substr(0, text.size() - 1)));
    if (number.problem == NumberProblem::None)
        number.stored += "%";
    return number;
}

}

ValueIn TypedNumber(const ValueField& field, const std::string& typed, std::string_view as_loaded)
{
    // A value left as it was loaded is returned before any reading, so an old entry is neither
    // refused nor reread by the region's rules. Letter case doesn't count as a change.
    if (vb::UCase(typed) == vb::UCase(as_loaded))
        return ValueIn::Read(typed);
    const NumberReading reading = typed_number(typed);
    if (reading.problem != NumberProblem::None)
        return ValueIn::Refused(typed_refusal(field, typed, reading.problem));
    // The length is checked on the text to be stored, which can differ from the typed text that
    // the message quotes.
    if (!FitsField(field, reading.stored))
        return ValueIn::Refused("The " + std::string(field.name) + " " + QuotedValue(typed) + TooLongFor(field));
    return ValueIn::Read(reading.stored);
}

void RefuseTypedNumber(const ValueIn& refused)
{
    forms::MsgBox(refused.refusal, forms::vbCritical | forms::vbOKOnly, "Invalid Number");
}

std::optional<std::string> SearchedNumber(const std::string& typed)
{
    const NumberReading reading = typed_number(typed);
    // Nothing comes back only for a refused number; words that aren't a number are returned as
    // typed.
    if (reading.problem != NumberProblem::None)
        return std::nullopt;
    return reading.stored;
}

ValueIn ImportedNumberOrPercentage(const ValueField& field, const std::string& text)
{
    const NumberReading reading
        = field.kind == ValueKind::Percentage ? imported_percentage(text) : imported_number(text);
    if (reading.problem != NumberProblem::None)
        return ValueIn::Refused(imported_refusal(field, text, reading.problem));
    if (!FitsField(field, reading.stored))
        return ValueIn::Refused(
            "its " + std::string(field.name) + " " + QuotedValue(text) + TooLongFor(field));
    return ValueIn::Read(reading.stored);
}

std::optional<double> StoredNumber(std::string_view text)
{
    if (const std::optional<double> number = vb::read_stored_number(text))
        return number;
    return vb::read_regional_number(text);
}

std::optional<double> StoredPercentage(std::string_view text)
{
    // Trimmed first, so that blanks after the sign don't hide it. The result is not divided by
    // 100: "12.5%" gives 12.5.
    std::string number = vb::Trim(text);
    if (number.ends_with('%'))
        number.pop_back();
    return StoredNumber(number);
}

std::optional<double> WorkbookNumber(std::string_view text) { return vb::read_cell_number(text); }

}
