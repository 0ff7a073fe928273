#pragma once

// Services of the sibling add-in links that the save and the
// delete call, with the least body that keeps the program working until
// their own subsystems replace them.

#include <cstdint>
#include <string>

namespace items {

// The offer to give a copy the inventory associations of its source: offers
// nothing.
void CopyInventoryLinks(std::string& sourceId, std::string& newId);

// The removal of a deleted item's links in the sibling add-ins' databases:
// removes nothing.
void DeleteItemLinks(std::string& id);

}
