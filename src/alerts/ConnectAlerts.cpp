#include "alerts/ConnectAlerts.h"

#include "alerts/ItemAlerts.h"
#include "alerts/StatusNotice.h"
#include "items/commands/ItemAlertServices.h"

namespace alerts {

void ConnectAlerts()
{
    auto& hooks = items::item_alert_services();
    hooks.raiseItemAlerts = [](std::uint8_t kind, const std::string& itemText) { RaiseItemAlerts(kind, itemText); };
    hooks.notifyOpStatusChange = [] { NotifyOpStatusChange(); };
}

}
