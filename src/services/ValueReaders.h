#pragma once

// The one reader of each kind of value (number, percentage, date) for each
// way it comes in: typed by the user, read from a file, or read back from
// what is stored. Whatever reads a value of the fields in ValueFields.h
// asks these, and nothing else decides whether a text is a number or a
// date, so that a value means the same to every window, to every region
// and to the next program that reads the file.
//
// What is stored keeps one form whatever the region: numbers plain with
// "." ("1234.56", also "1,500.25" and "1.5e3"), dates month first
// ("12/31/2026"). A value that comes in is either in that form, or written
// the user's way and stored in that form, or a word ("N/A", "TBD",
// "12,5 kg"), which is kept; a text written as a number or a date that is
// none in either form is refused with a word, never kept to be read later
// as another value.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "services/ValueFields.h"

namespace services {

// A value read in: the text to store, or why it is refused (the text of a
// box when it was typed, the reason of a refused line when imported).
struct ValueIn {
    std::string stored;
    std::string refusal;

    static ValueIn Read(std::string stored) { return { std::move(stored), {} }; }
    static ValueIn Refused(std::string why) { return { {}, std::move(why) }; }
    bool refused() const { return !refusal.empty(); }
};

// --- typed by the user ---------------------------------------------------

// A number typed into a field (the item's price, sizes and weight, a
// template's number). A text still as the field was loaded with it, letter
// case aside, is kept as it stands, whichever region wrote it; a number
// written the region's way is stored in the stored form ("1.234,50" in
// Germany, "1 234,50" anywhere, as "1234.50"), and one in the stored form
// that the region reads alike or not at all is kept ("1e3"). A word is
// kept. Refused, with the text of the «Invalid Number» box: a text written
// as a number that is none in either form ("1,2,3", "1.234,56" in Britain,
// "1’234.56" in Germany, "NaN", "0x10"), a number beyond the range of
// numbers ("1e309"), and one longer than its field holds.
ValueIn TypedNumber(const ValueField& field, const std::string& typed, std::string_view as_loaded);

// The «Invalid Number» box of a refused typed number.
void RefuseTypedNumber(const ValueIn& refused);

// The stored form of a number typed to be looked for, when the text is one
// in a form the program reads ("1.234,50" in Germany gives "1234.50").
std::optional<std::string> SearchedNumber(const std::string& typed);

// A whole day typed the region's way, in the region's order alone: the
// calendar's answer and a day looked for. Nothing for "2026-13-01" in
// Sweden, "13/01/2026" where the month comes first, "12/2026", "Dec 5",
// and "17.12.26" where the year comes first (2017 or 2026).
std::optional<double> TypedDay(std::string_view typed);

// --- read from a file ----------------------------------------------------

// The order of the day and the month in the dates of one imported file. The
// program's own export writes dates month first ("05/01/2026" is 1 May); a
// user's own list from a region that writes the day first writes the same
// text for 5 January. The file's dates that only one order reads decide it
// for the whole file ("13/01/2026" day first, "01/13/2026" month first);
// where none decides, dates are read month first, as stored; where both
// kinds occur, a date that reads as two days is refused.
class ImportedDates {
public:
    // Whether a file's dates can tell anything here: only a region that
    // writes the day first reads a date two ways.
    static bool Learns();
    // Takes one date text of the file into account, before any date that
    // reads as two days is read. True when this one does: the rest of the
    // file decides how it is read.
    bool Learn(std::string_view text);
    // Whether both orders have been met: no later date changes the reading.
    bool Decided() const { return !m_dayFirstOnly.empty() && !m_monthFirstOnly.empty(); }

    // A date of a line: kept in the stored form, or read the region's way
    // and stored month first; refused when it is neither, names no whole
    // day ("12/2026", "Dec 5"), holds a time of day, or has a year of two
    // digits that reads as more than one day ("17.12.26" where the region
    // writes the year first). The examples a refusal gives are written as
    // the file can hold them.
    ValueIn Read(const ValueField& field, const std::string& text) const;

    // What the import's list ends with where the file's dates that read as
    // two days were read in one order: which one, shown on the first such
    // date of the file, and the date that decided it, if any. "" when no
    // date of the file reads two ways, and when both kinds occur (each such
    // date is refused with its word). A region that writes the month first
    // reads each date one way only: nothing to say there.
    std::string OrderRead() const;

private:
    bool m_dayFirstRegion = Learns(); // as the file's reading begins
    // The file's first date that reads as two days, and its first that only
    // one order reads, for each order.
    std::string m_twoDays;
    std::string m_dayFirstOnly;
    std::string m_monthFirstOnly;
};

// A number, percentage or date of an imported line: a value in the stored
// form is kept as it stands (the program's own export), one that is none
// but reads as one the region's way is stored in the stored form, a word is
// kept, and any other refuses the line, as does a number beyond the range
// of numbers or a value longer than its field holds once stored. The
// refusal completes "Line n cannot be imported because ".
ValueIn ImportedValue(const ValueField& field, const std::string& text, const ImportedDates& dates);

// A text of a file for a field that holds text, so named: kept, or refused
// when longer than the `width` characters its column holds (0: no limit).
ValueIn ImportedText(std::string_view name, const std::string& text, std::size_t width);

// --- read back from what is stored ---------------------------------------

// A stored number: in the stored form ("1234.56", "1,500.25"), or, for a
// value stored earlier as its user's region wrote it ("1234,56" in
// Germany), as the region reads it. Nothing for a text that is a number in
// neither form ("N/A", and "1234,56" in the United States); never a
// figure read as another.
std::optional<double> StoredNumber(std::string_view text);

// A stored percentage, "7.5%" (or "7,5%" stored earlier in Germany) as 7.5;
// the sign may be missing.
std::optional<double> StoredPercentage(std::string_view text);

// A stored date: month first ("12/31/2026", "3/5/2024"). Nothing for any
// other text.
std::optional<double> StoredDate(std::string_view text);

// The number a workbook cell holds for a shown or stored text, when it is
// to hold one: a number in the stored form whose digits the cell gives
// back; "007" and "1,5" stay text.
std::optional<double> WorkbookNumber(std::string_view text);

}
