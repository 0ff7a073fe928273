/*
 * Sets up event handlers and one opener function; nothing is computed or shown until a window
 * loads, the main window's Command64 is clicked, or the administration window calls the opener.
 */
#include "depreciation/ConnectDepreciation.h"

#include "depreciation/DepreciationRequest.h"
#include "depreciation/DepreciationSettings.h"
#include "depreciation/DepreciationWindow.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Windows.h"
#include "settings/AdminToolWindows.h"

namespace depreciation {

void ConnectDepreciation()
{
    ConnectDepreciationWindow();
    ConnectDepreciationSettings();
    settings::admin_tool_windows().ShowDepreciationSetup = ShowDepreciationSetup;
    forms::connect<mainwindow::frmMain>(
        [](mainwindow::frmMain& f) { f.Command64.on_click = [] { RequestDepreciation(); }; });
}

}
