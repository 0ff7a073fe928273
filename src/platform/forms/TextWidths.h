#pragma once

// How wide texts are drawn on the screen, for controls that must be wide
// enough to show a text whole.

#include "platform/forms/Types.h"

#include <string>
#include <string_view>
#include <vector>

namespace forms {

// The width of the widest of TEXTS drawn in FONT, in twips, as the driver
// measures it; 0 for none.
Twips widest_text(const Font& font, const std::vector<std::string>& texts);

// A width estimated from the advance widths of Arial's characters (digits
// half an em, narrow punctuation a quarter, capitals two thirds): what a
// driver that draws nothing answers.
Twips estimated_text_width(const Font& font, std::string_view text);

}
