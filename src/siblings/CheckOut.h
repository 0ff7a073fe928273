#pragma once

namespace siblings {

// The pop-up entry "Check out Inventory to Item": hands the inventory
// add-in this add-in's host context as three new collections of the current
// values, asks it to check inventory out to the shown item and drops it.
// Stops silently with no item shown or no inventory add-in; a failure gives
// the KD346 log line and box, and no Drop. Tried once.
void CheckOutInventoryToItem();

}
