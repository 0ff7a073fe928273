#pragma once

// The one rule by which a text counts as a number in the form the program
// stores, compares and writes into files: what every reader of stored
// numbers, in every region, takes for the same number. Whatever reads a
// value in (a typed field, an imported line) and whatever writes one out as
// a number (a workbook's cell) asks this rule, so that no text is stored,
// or written, as one number and read later as another.

#include <optional>
#include <string_view>

namespace vb {

// A whole text as a number in the stored form, without doubt: blanks
// around, a leading "-" or "+", digits, commas only between groups of three
// after a first group of one to three ("1,234,567"), and "." before the
// decimals: "1234.56", "-0.5", ".5", "1,500.25". Nothing for any other
// text: no exponent ("1.5E3"), no trailing sign, no "&H", no comma that
// groups nothing ("1,2,3", "1234,56"), no blank inside.
std::optional<double> read_stored_number(std::string_view text);

// Whether the readers of stored numbers (CDbl, IsNumeric) take the text for
// a number although it is none in the stored form: "1,2,3" (read as 123),
// "1234,56" (123456), "1,5E3" (15000). Such a text means one number to the
// user who wrote it and another to the program; it is never stored.
bool reads_as_doubtful_number(std::string_view text);

}
