#pragma once

// What the main window's modes read of subsystems that are not built yet,
// with the least body that keeps the program working. Each is replaced by
// the subsystem that owns it.

#include <string>

namespace mainwindow {

// The item records' edit state, as far as the modes read it: "ADD" while an
// item is added or copied, "EDIT" while one is edited, "" otherwise.
struct ItemEditState {
    std::string gEditMode;
};
ItemEditState& item_edit_state();

}
