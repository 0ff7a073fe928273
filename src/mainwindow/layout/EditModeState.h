#pragma once

#include <string>

namespace mainwindow {

// The main window's edit mode, which its detail modes, rights and commands
// read: "ADD" while an item is added or copied, "EDIT" while one is edited,
// "" otherwise.
struct EditModeState {
    std::string gEditMode;
};
EditModeState& edit_mode_state();

}
