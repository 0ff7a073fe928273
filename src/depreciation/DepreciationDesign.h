#pragma once

// Design values shared by the depreciation windows; private to this folder.

#include "platform/forms/Types.h"
#include "services/windows/WindowDesign.h"

namespace depreciation::design {

// The house colours, property values and fonts; below, only what these
// windows alone use.
using namespace services::window_design;

}
