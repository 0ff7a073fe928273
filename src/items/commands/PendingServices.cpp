/*
 * Both calls return at once and leave their arguments unchanged.
 */
#include "items/commands/PendingServices.h"

namespace items {

void CopyInventoryLinks(std::string&, std::string&) { }

void DeleteItemLinks(std::string&) { }

}
