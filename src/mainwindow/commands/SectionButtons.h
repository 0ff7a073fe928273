#pragma once

namespace forms {
class CommandButton;
class Control;
}

namespace mainwindow {

// Jumps the detail pane to a section: the content to the section's offset
// (or to the scroll bar's end when the pane cannot scroll that far), the
// focus to the section's first field when it is open for typing, else to
// the section's button, and that button highlighted.
void GoToSection(int offset, forms::Control& firstField, forms::CommandButton& ownButton);

// Connects the Click of the six section buttons and the Change and Scroll of
// the detail pane's scroll bar. Call once before the main window is first
// touched; its load step runs the GENERAL button's Click.
void ConnectSectionButtons();

}
