#pragma once

// Design values shared by the item windows; private to this folder.

#include "services/windows/WindowDesign.h"

#include "platform/forms/Design.h"
#include "platform/forms/Form.h"

#include <string>

namespace views::design {

// The house colours, property values and fonts; below, only what these
// windows alone use.
using namespace services::window_design;

inline constexpr forms::Color kButtonYellow = forms::rgb(245, 255, 21); // the picture buttons of the item views

// A fixed dialog without control box or task-bar button, grey, its client
// area as given (the frame is added around it).
forms::FormDesign dialog(std::string name, std::string caption, forms::Twips clientWidth,
    forms::Twips clientHeight, int startUpPosition = kCentreOwner, bool inTaskbar = false);

// A bold dark-blue caption on a transparent back.
forms::Design caption(std::string name, forms::Control* container, forms::Twips left, forms::Twips top,
    forms::Twips width, std::string text);

// A locked white box of the given width, 315 high.
forms::Design box(std::string name, forms::Control* container, forms::Twips left, forms::Twips top,
    forms::Twips width, std::string tip);

// A picture button of 580 x 480.
forms::Design pictureButton(std::string name, forms::Twips left, forms::Twips top, std::string tip);

// The white band across the top of a window and the fade strip under it.
forms::Design band(forms::Twips width, forms::Twips height = 1095);
forms::Design fade(forms::Twips left, forms::Twips width, forms::Twips top = 960, forms::Twips height = 160);
forms::Design logo();

}
