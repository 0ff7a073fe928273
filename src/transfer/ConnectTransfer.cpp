/*
 * Connects both windows' handlers, then stores their openers in the shared object that
 * admin_tool_windows() returns.
 */
#include "transfer/ConnectTransfer.h"

#include "settings/AdminToolWindows.h"
#include "transfer/ExportWindow.h"
#include "transfer/ImportWindow.h"

namespace transfer {

void ConnectTransfer()
{
    ConnectExportWindow();
    ConnectImportWindow();
    settings::admin_tool_windows().ShowDataExport = ShowDataExport;
    settings::admin_tool_windows().ShowDataImport = ShowDataImport;
}

}
