#pragma once

namespace mainwindow {

// Connects the main window's own events: its load step, Resize running the
// layout, and the closing roads (close box, system close, EXIT) that all end
// the program. Call once before the window is first touched.
void ConnectMainWindow();

// The load step, run by the window's Load.
class frmMain;
void LoadMainWindow(frmMain& f);

}
