#pragma once

namespace mainwindow {

// Scrolls the detail pane so that the control that has just received the
// focus (the main window's active control) is fully visible: its top edge on
// the viewport's top edge when it lay above, its bottom edge 90 twips above
// the viewport's bottom edge when it lay below. A control already in view
// moves nothing.
void ScrollFieldIntoView();

}
