#include "items/commands/PendingServices.h"

namespace items {

void NotifyOpStatusChange() { }

void RaiseItemAlerts(std::uint8_t kind, std::string& itemText)
{
    if (kind == 2)
        itemText.clear();
}

}
