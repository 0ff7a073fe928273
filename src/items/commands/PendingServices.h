#pragma once

// Services of the alerts that the save and the delete call, with the least
// body that keeps the program working until their own subsystem replaces
// them.

#include <cstdint>
#include <string>

namespace items {

// The e-mail notice of a changed operating status: sends nothing.
void NotifyOpStatusChange();

// The host alerts of an added (0), edited (1) or deleted (2) item: raises
// none. For a deleted item the caller's text is emptied, as the alerts hand
// the host no reference to an item that is gone.
void RaiseItemAlerts(std::uint8_t kind, std::string& itemText);

}
