#include "alerts/ConnectAlerts.h"

#include "alerts/AlertWindows.h"
#include "alerts/ItemAlerts.h"
#include "alerts/frmEMail.h"
#include "alerts/frmMailConfig.h"
#include "alerts/frmMailNotify.h"
#include "alerts/StatusNotice.h"
#include "items/commands/ItemAlertServices.h"
#include "mainwindow/commands/CommandWindows.h"
#include "platform/forms/Windows.h"
#include "settings/AdminToolWindows.h"

namespace alerts {

void ConnectAlerts()
{
    auto& hooks = items::item_alert_services();
    hooks.raiseItemAlerts = [](std::uint8_t kind, const std::string& itemText) { RaiseItemAlerts(kind, itemText); };
    hooks.notifyOpStatusChange = [] { NotifyOpStatusChange(); };
    ConnectAlertWindows();
    ConnectMailConfigWindow();
    ConnectMailNotifyWindows();
    ConnectEMailWindow();
    mainwindow::command_windows().frmEMail = []() -> forms::Form& { return forms::instance<frmEMail>(); };
    settings::admin_tool_windows().ShowAlertConditions = ShowAlertConditions;
}

}
