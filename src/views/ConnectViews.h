#pragma once

namespace views {

// Installs the two windows other programs open (iView and eView) into the
// shared view services; the console's commands need it as much as the
// windowed program.
void InstallViewServices();

// The program's wiring: the view services, and the main window's buttons
// that open the item windows (zoom, search, copy, parent details).
void ConnectViews();

}
