#pragma once

#include "services/windows/WindowDesign.h"
#include "platform/forms/Control.h"
#include "platform/forms/Types.h"

#include <string>
#include <utility>
#include <vector>

namespace attachments::design {

// The house colours, property values and fonts; below, only what these
// windows alone use.
using namespace services::window_design;

inline constexpr forms::Color kDarkBlue = forms::rgb(0, 0, 64);
inline constexpr forms::Color kDarkGreen = forms::rgb(0, 64, 0);

// Gives controls their pictures from the program folder's "pictures" folder;
// a picture that is missing or unreadable leaves its control without one.
void load_pictures(const std::vector<std::pair<forms::Control*, std::string>>& table);

}
