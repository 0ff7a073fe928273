#pragma once

// Design values shared by the depreciation windows; private to this folder.

#include "platform/forms/Types.h"
#include "services/windows/WindowDesign.h"

namespace depreciation::design {

using services::window_design::arial;
inline constexpr forms::Color kGrey = forms::rgb(224, 224, 224);
inline constexpr forms::Color kNavy = forms::rgb(0, 0, 128);
inline constexpr int kBorderNone = 0;
inline constexpr int kGraphical = 1;
inline constexpr int kCentreOwner = 1;

}
