#pragma once

// Design values shared by the administration tool windows; private to this
// folder.

#include "platform/forms/Types.h"
#include "services/windows/WindowDesign.h"

namespace admintools::design {

// The house colours, property values and fonts; below, only what these
// windows alone use.
using namespace services::window_design;

inline constexpr forms::Color kRed = forms::rgb(192, 0, 0);

inline forms::Font arial_underlined(float size)
{
    forms::Font font = arial(size);
    font.underline = true;
    return font;
}

}
