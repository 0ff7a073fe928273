#include "mainwindow/commands/CommandWindows.h"

#include "mainwindow/commands/PendingWindows.h"

#include "platform/forms/Windows.h"

namespace mainwindow {

CommandWindows& command_windows()
{
    static CommandWindows windows {
        .ShowBarCodeInput = [] { ShowPendingBarCodeInput(); },
        .frmResource = []() -> forms::Form& { return forms::instance<frmResource>(); },
        .ShowCategoryBreakdown = [] { ShowCategoryBreakdown(); },
    };
    return windows;
}

}
