#pragma once

namespace listing {

// Connects the hierarchy window's handlers, tells the hierarchy printout
// whether the window is shown, and (until the main window's commands give
// it their own) opens the window from the hierarchy button Command47.
void ConnectHierarchy();

}
