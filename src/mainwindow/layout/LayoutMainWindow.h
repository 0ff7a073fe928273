#pragma once

namespace mainwindow {

// Places the main window's controls for its current outer size and the
// screen's twips per pixel. Every assignment is tried on its own: one the
// control refuses (a negative size in a small window, a scroll range beyond
// 16 bits) is skipped and the control keeps its value. Nothing reaches the
// caller. Runs on every Resize and after each change of the listing's font.
void LayoutMainWindow();

}
