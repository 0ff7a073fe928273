#pragma once

// The one rule by which a text counts as a number in the form the program
// stores, compares and writes into files: what every reader of stored
// numbers, in every region, takes for the same number. The readers of
// values (services/ValueReaders.h) ask this rule for whatever comes in and
// for whatever is read back, so that no text is stored, or written, as one
// number and read later as another.

#include <optional>
#include <string_view>

namespace vb {

// A whole text as a number in the stored form, without doubt: blanks
// around, a leading "-" or "+", digits, commas only between groups of three
// after a first group of one to three ("1,234,567"), "." before the
// decimals, and perhaps an exponent: "1234.56", "-0.5", ".5", "1,500.25",
// "1e3", "2.5E+2". Nothing for any other text: no trailing sign, no "&H",
// no comma that groups nothing ("1,2,3", "1234,56"), no blank inside,
// nothing beyond the range of numbers (400 digits, "1e309").
std::optional<double> read_stored_number(std::string_view text);

// Whether the text is written in the stored form but beyond the range of
// numbers ("1e309", 400 digits).
bool beyond_range_of_numbers(std::string_view text);

// Whether the text is written as a number, to a user or to a program that
// reads it later: made only of digits, signs (the minus sign "−" among
// them), ".", ",", "'", "’", blanks of any kind and an exponent ("1.2.3",
// "1 234,56", "12-3", "1e309", "1’234.56"), or read as a
// number by one of the program's readers or the C library's ("&H10", "5-",
// "NaN", "inf", "0x10"). A text that is so written is stored only as a
// number; any other ("N/A", "TBD", "12,5 kg") is a word.
bool written_as_number(std::string_view text);

// The number a workbook cell holds for a text, when it is to hold one: a
// number in the stored form whose digits the number gives back, so that no
// text is written as a number and shown as another: not "007" (a serial
// number, shown 7), nor one of more than 15 significant digits (shown
// rounded), nor one with an exponent ("1e3", shown 1000).
std::optional<double> read_cell_number(std::string_view text);

}
