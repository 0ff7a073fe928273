#pragma once

#include <string>

namespace siblings {

// After a copy was saved: when its source has inventory associations, asks
// whether the new item is to have the same, and adds them in one
// transaction. Tried once; a failure writes only the KD338 log line, adds
// nothing, and the save goes on. Does nothing while the inventory add-in's
// folder is blank.
void CopyInventoryLinks(const std::string& sourceId, const std::string& newId);

}
