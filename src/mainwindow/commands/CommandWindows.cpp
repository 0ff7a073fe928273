#include "mainwindow/commands/CommandWindows.h"

#include "platform/vb/Error.h"

namespace mainwindow {

namespace {

// A window whose subsystem has not installed it: reaching it fails as an
// unset window would, so the command that wanted it stops quietly.
forms::Form& window_not_installed() { vb::raise(91, "Object variable not set"); }

}

// Until each subsystem installs its own, no window opens and the loaders
// fill nothing.
CommandWindows& command_windows()
{
    static CommandWindows windows {
        .ShowBarCodeInput = {},
        .frmResource = {},
        .ShowCategoryBreakdown = {},
        .OpenTemplateWindow = [](const std::string&, bool) {},
        .frmLinks = window_not_installed,
        .frmRepQuery = window_not_installed,
        .LoadAvailableReports = [] {},
        .frmEMail = window_not_installed,
        .frmHierarchy = window_not_installed,
        .LoadHierarchyItems = [] { return true; },
    };
    return windows;
}

}
