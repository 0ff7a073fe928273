#pragma once

#include <cstdint>
#include <string>

namespace startup {

// The smallest screen the main window fits on is 800 x 600 pixels at 96 dpi:
// a screen is refused only when it is both lower and narrower than that, in
// twips. A screen too small in one direction only is accepted.
bool ScreenTooSmall(double widthTwips, double heightTwips);

// -1 when the regional short-date picture, upper-cased and trimmed, begins
// with the month, else 0.
std::int16_t MonthFirst(const std::string& regionalShortDate);

// Whether the host's preferred date picture disagrees with the regional
// order. Only its first character counts, case included: a month-first
// region wants "M", any other wants "D" or "Y". An empty picture always
// disagrees.
bool DateFormatsDiffer(std::int16_t monthFirst, const std::string& preferredFormat);

// The main window's caption: the product with its trade mark sign, and the
// site's name when a site path is set.
std::string MainWindowCaption(const std::string& sitePath, const std::string& siteName);

}
