#pragma once

// The workbook library cannot store an empty text: it writes a blank cell,
// which a spreadsheet reads as no entry at all, where the program put a text
// holding "" (an apostrophe-led entry). So a sheet is written with a stand-in
// text in every such cell, and the saved file's one shared string of that
// stand-in is then emptied.

#include <string>
#include <string_view>

namespace xlsx {

// Private-use characters (U+E000 U+F8FF), which no text the program puts in
// a sheet holds by design; a sheet that holds it anyway repeats it until it
// matches no text of the sheet.
inline constexpr std::string_view kEmptyTextStandIn = "\xEE\x80\x80\xEF\xA3\xBF";

// Empties, in the workbook file at `path`, the shared string that holds
// exactly `stand_in`; the file is rewritten in place. False when the file is
// no workbook holding that string, or cannot be written: it is then to be
// given up.
bool EmptyStandInText(const std::string& path, std::string_view stand_in);

}
