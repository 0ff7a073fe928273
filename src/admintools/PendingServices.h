#pragma once

// Services of subsystems that are not built yet, called by their real names
// with the least body that keeps the program working. Each is replaced by
// the subsystem that owns it.

#include <string>
#include <vector>

namespace admintools::pending {

// Siblings: removes the sibling add-ins' rows that name the items given,
// after their own rows are gone; reports each failing item itself (KD328)
// and returns normally. Nothing is removed yet.
void DeleteItemLinks(const std::vector<std::string>& ids);

}
