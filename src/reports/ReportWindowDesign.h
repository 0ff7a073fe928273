#pragma once

// Design values the report windows share; private to this folder.

#include "services/windows/WindowDesign.h"
#include "platform/forms/Design.h"
#include "platform/forms/Form.h"
#include "platform/forms/Shape.h"
#include "platform/forms/Types.h"

#include <initializer_list>

namespace reports::design {

// The house colours, property values and fonts; below, only what these
// windows alone use.
using namespace services::window_design;

inline constexpr forms::Color kRed = forms::rgb(255, 0, 0);

inline forms::Font arial(float size, bool bold = false, bool italic = false)
{
    return forms::Font { .name = "Arial", .size = size, .bold = bold, .italic = italic };
}

// A caption-less picture button of the usual size; its tooltip names it.
inline forms::Design button(const char* name, forms::Twips left, forms::Twips top, const char* tip)
{
    return { .name = name, .left = left, .top = top, .width = 580, .height = 480, .tool_tip = tip, .style = 1 };
}

// The dark band across the top of a window.
inline forms::Design band(forms::Twips left, forms::Twips top, forms::Twips width, forms::Twips height)
{
    return { .name = "Shape1", .left = left, .top = top, .width = width, .height = height };
}

// Large fonts are 120 dots per inch: exactly 12 twips per pixel across.
bool LargeFonts();

// Fills a band dark blue.
void fill_band(forms::Shape& shape);

// The main window's logo and fade strip, which every report window copies.
forms::Picture MainLogo();
forms::Picture MainFade();
forms::Twips MainWindowWidth();
forms::Twips MainWindowHeight();

// A control and the file of the picture stored for it with the windows.
struct StoredPicture {
    forms::Control& control;
    const char* file;
};

// Gives each control its stored picture; a missing file leaves it empty.
void load_pictures(std::initializer_list<StoredPicture> pictures);

}
