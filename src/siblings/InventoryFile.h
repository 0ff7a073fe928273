#pragma once

// The inventory add-in's file and the association rows read from it.

#include "platform/dao/AttemptDatabase.h"

#include <string>
#include <vector>

namespace dao {
class Database;
}

namespace vb {
class Attempt;
}

namespace siblings {

// True when the inventory add-in's folder is known.
bool InventoryInstalled();

// GTOLV.MDB in the inventory add-in's folder, for one attempt.
dao::Database OpenInventoryDb(vb::Attempt& attempt, dao::AttemptWork work);

// The inventory items (aItem, trimmed) associated with an item, in the
// file's order.
std::vector<std::string> AssociatedInventory(dao::Database& db, const std::string& itemId);

// Adds one association per inventory item to an item.
void AddAssociations(dao::Database& db, const std::vector<std::string>& inventory, const std::string& itemId);

}
