#pragma once

// Numbers as the user's region writes them, for what a user types and what
// the program shows in the region's way. What is stored is read in one
// form in every region (StoredNumbers.h): "1234.56", "1,500.25". Which of
// the two forms a value that comes in is read in is decided by the readers
// of values (services/ValueReaders.h).

#include <optional>
#include <string>
#include <string_view>

namespace vb {

// The separators of the user's region, read from the environment's locale
// each time (the process's own may be kept at "C" for the program's
// numbers): "," and "." in Germany, "," and a narrow no-break space in
// France, "." and "," in the United States. `grouping` is "" where the
// region groups no digits.
struct RegionalNumberForm {
    std::string decimal = ".";
    std::string grouping;
};
RegionalNumberForm regional_number_form();

// A whole text as a number written the region's way: blanks around, a
// sign ("-", "+" or the minus sign "−"), digits not grouped or grouped in
// threes, the region's decimal separator and decimals. Digits are grouped
// by the region's separator, or in every region by a blank of any kind (the
// blank, the no-break and the narrow no-break space), one kind throughout:
// "1 234,56" is 1234.56 in Germany as in France. Where the region groups
// with an apostrophe, the typed "'" and the typographic "’" are both its
// separator ("1'234.56" and "1’234.56" in Switzerland). Nothing when the
// text is not written so, or is beyond the range of numbers.
std::optional<double> read_regional_number(std::string_view text);

// The number read_regional_number reads, written in the stored form: its
// typed digits, without grouping, "." before the decimals ("1.234,50" in
// Germany gives "1234.50").
std::optional<std::string> regional_number_as_stored(std::string_view text);

// A number as the user's region writes it, for the messages that show the
// user how to write one: "1234,56" in Germany, "1234.56" in the United
// States; grouped where grouping is what sets the region's way apart from
// the stored form: "1’234.56" in Switzerland.
std::string regional_number_example();

}
