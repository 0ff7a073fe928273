#pragma once

#include <cstdint>
#include <string>

namespace forms {
class ComboBox;
class Form;
}

namespace win {

// Puts a window on top of all others when the flag is True (-1) and answers
// non-zero; any other flag (1 included) releases it and answers 0.
std::int32_t SetTopMost(forms::Form& window, std::int32_t flag);

// A length in twips as whole screen pixels, at the screen's dots per inch on
// the horizontal axis (vertical = 0) or the vertical one; halves go to the
// even neighbour. 0 when the screen cannot be asked.
std::int32_t ConvertTwipsToPixels(std::int32_t twips, std::int32_t vertical);

// Opens the combo's drop-down list at least this many pixels wide.
void SetDropWidth(forms::ComboBox& combo, std::int32_t width);

// The regional short-date picture, at most its first 10 characters.
std::string GetShortDateFormat();

// The network name of a connected drive letter. There are no drive letters
// here, so no drive is ever a network connection: always "~".
std::string GetUncPath(const std::string& drive);

// The computer's name, "" when the system gives none.
std::string GetComputerNameText();

}
