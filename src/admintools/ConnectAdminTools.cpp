#include "admintools/ConnectAdminTools.h"

#include "admintools/BackupWindow.h"
#include "admintools/BulkDelete.h"
#include "settings/AdminToolWindows.h"

namespace admintools {

void ConnectAdminTools()
{
    ConnectBackupWindow();
    ConnectBulkDeleteWindow();
    auto& tools = settings::admin_tool_windows();
    tools.ShowBackupRestore = ShowBackupRestore;
    tools.ShowBulkDelete = ShowBulkDelete;
}

}
