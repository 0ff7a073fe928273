#pragma once

#include <memory>

namespace vb {
class Collection;
}

namespace services {

// The host context arrives as three positional collections. Each item is read
// by its position and converted to its field's type; an item that is missing,
// Null or does not convert leaves its field as it was, and the next position
// is read. An unset collection changes nothing.
void StoreHostPaths(const std::shared_ptr<vb::Collection>& items);   // R_PATH, 8 texts
void StoreAccountInfo(const std::shared_ptr<vb::Collection>& items); // R_USER, 17 items
void StoreHostFlags(const std::shared_ptr<vb::Collection>& items);   // R_FLAG, 11 items

// The same 36 values as new collections, in their positions and types, for
// handing the context on to the inventory add-in.
std::shared_ptr<vb::Collection> HostPathsCollection();
std::shared_ptr<vb::Collection> AccountInfoCollection();
std::shared_ptr<vb::Collection> HostFlagsCollection();

}
