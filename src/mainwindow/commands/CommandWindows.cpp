#include "mainwindow/commands/CommandWindows.h"

#include "mainwindow/commands/PendingItemWindows.h"
#include "mainwindow/commands/PendingWindows.h"

#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"

namespace mainwindow {

namespace {

template<typename Window>
std::function<forms::Form&()> window_getter()
{
    return []() -> forms::Form& { return forms::instance<Window>(); };
}

}

// The loaders' least bodies fill nothing: each window opens as designed.
CommandWindows& command_windows()
{
    static CommandWindows windows {
        .ShowBarCodeInput = [] { ShowPendingBarCodeInput(); },
        .frmResource = {}, // the chart: installed by its subsystem
        .ShowCategoryBreakdown = {},
        .frmZoom = window_getter<pending::frmZoom>(),
        .frmMainClip = window_getter<pending::frmMainClip>(),
        .frmEquipDetail = window_getter<pending::frmEquipDetail>(),
        .LoadItemSummary = [](const std::string&) {},
        .frmAttach = window_getter<pending::frmAttach>(),
        .LoadAttachments = [] {},
        .OpenTemplateWindow = [](const std::string&, bool) {},
        .frmLinks = window_getter<pending::frmLinks>(),
        .frmSearch = window_getter<pending::frmSearch>(),
        .frmPicSearch = window_getter<pending::frmPicSearch>(),
        .frmRepQuery = window_getter<frmRepQuery>(),
        .LoadAvailableReports = [] {},
        .frmEMail = []() -> forms::Form& { vb::raise(91, "Object variable not set"); },
        .frmHierarchy = window_getter<pending::frmHierarchy>(),
        .LoadHierarchyItems = [] {},
    };
    return windows;
}

}
