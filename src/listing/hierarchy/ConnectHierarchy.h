#pragma once

namespace listing {

// Connects the hierarchy window's handlers and tells the hierarchy printout
// whether the window is shown. The main window's commands open the window
// from the hierarchy button Command47, sized to the main window.
void ConnectHierarchy();

}
