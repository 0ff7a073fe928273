#pragma once

// Design values shared by the export and import windows; private to this
// folder.

#include "platform/forms/Types.h"
#include "services/windows/WindowDesign.h"

namespace transfer::design {

// The house colours, property values and fonts; below, only what these
// windows alone use.
using namespace services::window_design;

}
