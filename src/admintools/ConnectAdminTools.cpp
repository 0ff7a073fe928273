/*
 * Joins the administration tools to the rest of the program at start-up. It first has each tool
 * connect its own window's handlers, then stores the openers where the category chart and the
 * administration window call them.
 */
#include "admintools/ConnectAdminTools.h"

#include "admintools/BackupWindow.h"
#include "admintools/BulkDelete.h"
#include "admintools/CategoryTransfer.h"
#include "admintools/DefaultsWindow.h"
#include "admintools/OpStatesWindow.h"
#include "admintools/StartupSizing.h"
#include "reports/CategoryChart.h"
#include "settings/AdminToolWindows.h"

namespace admintools {

void ConnectAdminTools()
{
    ConnectBackupWindow();
    ConnectBulkDeleteWindow();
    ConnectOpStatesWindow();
    ConnectTransferWindow();
    ConnectSizingWindow();
    ConnectDefaultsWindow();
    // The chart passes a picture, which is dropped: ShowCategoryTransfer takes its header picture
    // from the main window.
    reports::category_transfer().ShowCategoryTransfer = [](const forms::Picture&) { ShowCategoryTransfer(); };
    auto& tools = settings::admin_tool_windows();
    tools.ShowBackupRestore = ShowBackupRestore;
    tools.ShowBulkDelete = ShowBulkDelete;
    tools.ShowOperatingClasses = ShowOperatingClasses;
    tools.ShowStartupSizing = ShowStartupSizing;
    tools.ShowDefaults = ShowDefaults;
    tools.SetColourPreview = SetColourPreview;
    tools.LoadStartupFilterLists = LoadStartupFilterLists;
}

}
