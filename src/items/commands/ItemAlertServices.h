#pragma once

// The alerts and the operating-status notice that the save and the delete
// call. Their subsystem lies above the items and installs them at start-up;
// until then (and in tests of the items alone) they do nothing.

#include <cstdint>
#include <functional>
#include <string>

namespace items {

struct ItemAlertServices {
    std::function<void()> notifyOpStatusChange;
    std::function<void(std::uint8_t kind, const std::string& itemText)> raiseItemAlerts;
};

ItemAlertServices& item_alert_services();

// The e-mail notice of a changed operating status.
void NotifyOpStatusChange();

// The host alerts of an added (0), edited (1) or deleted (2) item.
void RaiseItemAlerts(std::uint8_t kind, const std::string& itemText);

}
