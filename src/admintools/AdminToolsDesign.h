#pragma once

// Design values shared by the administration tool windows; private to this
// folder.

#include "platform/forms/Types.h"
#include "services/windows/WindowDesign.h"

namespace admintools::design {

using services::window_design::arial;
inline constexpr forms::Color kGrey = forms::rgb(224, 224, 224);
inline constexpr forms::Color kWhite = forms::rgb(255, 255, 255);
inline constexpr forms::Color kNavy = forms::rgb(0, 0, 128);
inline constexpr forms::Color kRed = forms::rgb(192, 0, 0);
inline constexpr int kBorderNone = 0;
inline constexpr int kGraphical = 1;
inline constexpr int kDropDownList = 2;
inline constexpr int kCentreOwner = 1;

inline forms::Font arial_underlined(float size)
{
    forms::Font font = arial(size);
    font.underline = true;
    return font;
}

}
