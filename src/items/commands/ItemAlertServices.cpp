/*
 * Holds one set of callbacks for the whole program and forwards each notice to its callback.
 */
#include "items/commands/ItemAlertServices.h"

namespace items {

ItemAlertServices& item_alert_services()
{
    static ItemAlertServices services;
    return services;
}

void NotifyOpStatusChange()
{
    // Calling an empty std::function would throw, hence the test first.
    if (item_alert_services().notifyOpStatusChange)
        item_alert_services().notifyOpStatusChange();
}

void RaiseItemAlerts(std::uint8_t kind, const std::string& itemText)
{
    if (item_alert_services().raiseItemAlerts)
        item_alert_services().raiseItemAlerts(kind, itemText);
}

}
