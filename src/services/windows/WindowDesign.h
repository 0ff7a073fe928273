#pragma once

// Design values and helpers shared by the program's windows: colours,
// fonts, fixed dialogs and the pictures stored with them.

#include "platform/forms/Form.h"
#include "platform/forms/Types.h"

#include <string>

namespace forms {
class Control;
}

namespace services::window_design {

inline constexpr forms::Color kWhite = forms::rgb(255, 255, 255);
inline constexpr forms::Color kBlack = forms::rgb(0, 0, 0);
inline constexpr forms::Color kNavy = forms::rgb(0, 0, 128);
inline constexpr forms::Color kYellow = forms::rgb(255, 255, 0);
inline constexpr forms::Color kLightGrey = forms::rgb(224, 224, 224);
inline constexpr forms::Color kRuleGrey = forms::rgb(160, 160, 160);
inline constexpr int kBorderNone = 0;
inline constexpr int kVerticalScrollBar = 2;
inline constexpr int kCentreOwner = 1;
inline constexpr int kCentreScreen = 2;

inline forms::Font arial(float size, bool bold = false)
{
    return forms::Font { .name = "Arial", .size = size, .bold = bold };
}

// A fixed dialog without a control box, centred on its owner and kept out
// of the task bar. Its design height is the client area it lays out, down to
// its bottom buttons; the frame comes on top of it.
inline forms::FormDesign fixed_dialog(const char* name, const char* caption, forms::Twips width,
    forms::Twips client_height, forms::Color back_color = kLightGrey)
{
    forms::FormDesign design;
    design.name = name;
    design.caption = caption;
    design.width = width;
    design.height = client_height + forms::fixed_dialog_frame_height();
    design.border_style = forms::vbFixedDialog;
    design.control_box = false;
    design.show_in_taskbar = false;
    design.back_color = back_color;
    design.start_up_position = kCentreOwner;
    return design;
}

// Large fonts are 120 dots per inch: exactly 12 twips per pixel across. At
// any other setting the windows keep their design layout.
bool LargeFonts();

// Gives a picture box, image or button the picture stored with the window
// (the program folder's "pictures" folder); a missing file leaves it empty.
void load_design_picture(forms::Control& control, const std::string& file);

}
