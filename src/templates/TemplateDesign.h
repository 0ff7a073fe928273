#pragma once

// Design values shared by the template window and its copy window; private
// to this folder.

#include "platform/forms/Design.h"
#include "platform/forms/Form.h"
#include "platform/forms/Types.h"

#include <string>

namespace templates::design {

inline constexpr forms::Color kGrey = forms::rgb(224, 224, 224);
inline constexpr forms::Color kWhite = forms::rgb(255, 255, 255);
inline constexpr forms::Color kNavy = forms::rgb(0, 0, 128);
inline constexpr forms::Color kBlack = forms::rgb(0, 0, 0);
inline constexpr int kBorderNone = 0;
inline constexpr int kBorderSingle = 1;
inline constexpr int kGraphical = 1;
inline constexpr int kCentreOwner = 1;

inline const forms::Font kText { "Arial", 8.25f };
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
