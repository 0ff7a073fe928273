#pragma once

// Design values shared by the item windows; private to this folder.

#include "services/windows/WindowDesign.h"

#include "platform/forms/Design.h"
#include "platform/forms/Form.h"

#include <string>

namespace views::design {

inline constexpr forms::Color kGrey = forms::rgb(224, 224, 224);
inline constexpr forms::Color kWhite = forms::rgb(255, 255, 255);
inline constexpr forms::Color kBlack = forms::rgb(0, 0, 0);
inline constexpr forms::Color kDarkBlue = forms::rgb(0, 0, 128);
inline constexpr forms::Color kYellow = forms::rgb(245, 255, 21);
inline constexpr int kBorderNone = 0;
inline constexpr int kBorderSingle = 1;
inline constexpr int kGraphical = 1;
inline constexpr int kTransparent = 0;
inline constexpr int kCentreOwner = 1;
inline constexpr int kCentreScreen = 2;

inline const forms::Font kText { "Arial", 8.25f };
inline const forms::Font kCaption { "Arial", 8.25f, true };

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
