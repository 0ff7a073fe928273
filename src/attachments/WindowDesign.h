#pragma once

#include "platform/forms/Control.h"
#include "platform/forms/Types.h"

#include <string>
#include <utility>
#include <vector>

namespace attachments::design {

inline constexpr forms::Color kGrey = forms::rgb(224, 224, 224);
inline constexpr forms::Color kWhite = forms::rgb(255, 255, 255);
inline constexpr forms::Color kNavy = forms::rgb(0, 0, 128);
inline constexpr forms::Color kDarkBlue = forms::rgb(0, 0, 64);
inline constexpr forms::Color kDarkGreen = forms::rgb(0, 64, 0);
inline constexpr int kBorderNone = 0;
inline constexpr int kGraphical = 1;

inline const forms::Font kText { "Arial", 8.25f };
inline const forms::Font kCaption { "Arial", 8.25f, true };

// Gives controls their pictures from the program folder's "pictures" folder;
// a picture that is missing or unreadable leaves its control without one.
void load_pictures(const std::vector<std::pair<forms::Control*, std::string>>& table);

}
