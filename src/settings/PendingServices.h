#pragma once

// Services of subsystems that are not built yet, called by their real names
// with the least body that keeps the program working. Each is replaced by
// the subsystem that owns it.

#include <string>

#include "platform/forms/Types.h"

namespace settings::pending {

// The defaults window: the back colour of one of its colour previews
// (Picture5 to Picture9), and the filling of its two start-up lists. Not
// painted yet.
void SetColourPreview(int picture, forms::Color colour);
void LoadStartupFilterLists();

}
