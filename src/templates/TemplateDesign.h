#pragma once

// Design values shared by the template window and its copy window; private
// to this folder.

#include "services/windows/WindowDesign.h"
#include "platform/forms/Design.h"
#include "platform/forms/Form.h"
#include "platform/forms/Types.h"

#include <string>

namespace templates::design {

// The house colours, property values and fonts; below, only what these
// windows alone use.
using namespace services::window_design;

inline const forms::Font kBold { "Arial", 8.25f, true };
inline const forms::Font kHeading { "Arial", 9.0f, true, true };

// A fixed dialog without control box, outside the taskbar, centred on its
// owner; the design gives the area inside the frame.
forms::FormDesign dialog(std::string name, std::string caption, forms::Twips clientWidth,
    forms::Twips clientHeight);

// A white picture button.
forms::Design pictureButton(std::string name, forms::Twips left, forms::Twips top, forms::Twips width,
    std::string toolTip);

// The white band across the top of both windows.
forms::Design headerBand(forms::Twips left, forms::Twips width);

}
