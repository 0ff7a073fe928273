#pragma once

#include <functional>
#include <string>

namespace forms {
class Form;
}

namespace mainwindow {

// The windows of higher subsystems that the main window's keys and commands
// open, and the loaders that fill them. Each subsystem installs its own at
// start-up, so this folder never includes the one above it; until then the
// least bodies of PendingWindows answer. A window getter loads the window on
// first touch; the commands fill its controls by their names.
struct CommandWindows {
    // Shows the bar-code input window modal, with no owner window.
    std::function<void()> ShowBarCodeInput;

    std::function<forms::Form&()> frmResource;
    // Fills frmResource's chart with the category counts and shows it modal.
    std::function<void()> ShowCategoryBreakdown;
};

CommandWindows& command_windows();

}
