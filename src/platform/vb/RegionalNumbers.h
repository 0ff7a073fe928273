#pragma once

// Numbers as the user's region writes them, for what a user types and what
// the program shows in the region's way. What is stored is read in one
// form in every region (Conversions.h): "1234.56", "1,500.25".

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
// sign, digits grouped in threes by the region's separator or not grouped
// at all, the region's decimal separator and decimals. Where the region
// groups with a space, any of the blank, the no-break and the narrow
// no-break space groups. Nothing when the text is not written so.
std::optional<double> read_regional_number(std::string_view text);

// What to store of a number the user typed. A text that reads in the
// region's way as another number than the stored form gives (or as a number
// where the stored form reads none) is stored as that number in the stored
// form: its typed digits, without grouping, "." before the decimals
// ("1.234,50" in Germany is stored "1234.50"). A number in the stored form
// that the region reads alike or not at all, and a text that is no number
// to any reader ("12,5 EUR", "N/A"), is stored as typed. Nothing for a text
// that is a number in neither form but that the readers of stored numbers
// would still take for one ("1,2,3", "1,5e3"): it is refused.
std::optional<std::string> number_as_stored(const std::string& typed);

// What a save stores of a number field: a text that is still the one the
// field was loaded with, letter case aside, stays as it stands, whichever
// region wrote it; any other was typed, and is stored as number_as_stored
// gives it (nothing when refused).
std::optional<std::string> field_number_as_stored(const std::string& typed, std::string_view as_loaded);

// What to store of a number read from a file, which may come from the
// program's own export (in the stored form) or from a user's own list (in
// the form of that user's region): a number in the stored form is kept as
// it stands; one that is none, but reads as one the region's way, is
// stored in the stored form; a text that is no number to any reader is
// kept. Nothing, as for a typed one, for a text the readers of stored
// numbers would take for another number.
std::optional<std::string> imported_number_as_stored(const std::string& text);

// A number as the user's region writes it, for the messages that show the
// user how to write one: "1234,56" in Germany, "1234.56" in the United
// States.
std::string regional_number_example();

}
