/*
 * Accepts the item ids and returns without doing anything.
 */
#include "admintools/PendingServices.h"

namespace admintools::pending {

void DeleteItemLinks(const std::vector<std::string>&) { }

}
