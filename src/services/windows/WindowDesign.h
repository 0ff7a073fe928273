#pragma once

// Design values and helpers shared by the program's windows: colours,
// fonts, fixed dialogs and the pictures stored with them.

#include "platform/forms/Form.h"
#include "platform/forms/Types.h"

#include <string>

namespace forms {
class Control;
class Picture;
}

namespace services::window_design {

// The house colours. A window folder's own design header brings these in
// and adds only the values its windows alone use.
inline constexpr forms::Color kWhite = forms::rgb(255, 255, 255);
inline constexpr forms::Color kBlack = forms::rgb(0, 0, 0);
inline constexpr forms::Color kNavy = forms::rgb(0, 0, 128);
inline constexpr forms::Color kYellow = forms::rgb(255, 255, 0);
inline constexpr forms::Color kGrey = forms::rgb(224, 224, 224); // the windows' back
inline constexpr forms::Color kRuleGrey = forms::rgb(160, 160, 160);

// Property values by name.
inline constexpr int kBorderNone = 0;
inline constexpr int kBorderSingle = 1;
inline constexpr int kTransparent = 0;      // BackStyle
inline constexpr int kGraphical = 1;        // a button's Style
inline constexpr int kDropDownList = 2;     // a combo box's Style
inline constexpr int kFilledRectangle = 0;  // a shape's Shape
inline constexpr int kVerticalScrollBar = 2;
inline constexpr int kCentreOwner = 1;
inline constexpr int kCentreScreen = 2;

inline const forms::Font kText { "Arial", 8.25f };
inline const forms::Font kCaption { "Arial", 8.25f, true };

inline forms::Font arial(float size, bool bold = false)
{
    return forms::Font { .name = "Arial", .size = size, .bold = bold };
}

// A fixed dialog without a control box, centred on its owner and kept out
// of the task bar. Its design height is the client area it lays out, down to
// its bottom buttons; the frame comes on top of it.
inline forms::FormDesign fixed_dialog(const char* name, const char* caption, forms::Twips width,
    forms::Twips client_height, forms::Color back_color = kGrey)
{
    forms::FormDesign design;
    design.name = name;
    design.caption = caption;
    design.width = width;
    design.height = client_height + forms::fixed_dialog_frame_height();
    design.border_style = forms::vbFixedDialog;
    design.control_box = false;
    design.min_button = false;
    design.max_button = false;
    design.show_in_taskbar = false;
    design.back_color = back_color;
    design.start_up_position = kCentreOwner;
    return design;
}

// The least size at which a chart's title, axes, value labels and legend
// can be read.
inline constexpr forms::Twips kLeastChartWidth = 6000;
inline constexpr forms::Twips kLeastChartHeight = 4000;

// Grows WINDOW, where it is smaller, to the size that leaves its chart the
// least size above, for a chart that takes the window's width less
// AROUND_WIDTH and its height less AROUND_HEIGHT: a window sized from a
// small main window would squeeze the chart into a strip.
void keep_chart_readable(forms::Form& window, forms::Twips around_width, forms::Twips around_height);

// Large fonts are 120 dots per inch: exactly 12 twips per pixel across. At
// any other setting the windows keep their design layout.
bool LargeFonts();

// The picture stored with the windows (the program folder's "pictures"
// folder) under `file`; none when the file is missing or unreadable.
forms::Picture design_picture(const std::string& file);

// Gives a picture box, image or button the picture stored with the window;
// a missing file leaves it empty.
void load_design_picture(forms::Control& control, const std::string& file);

}
