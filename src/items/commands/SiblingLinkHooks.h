#pragma once

// The work on the sibling add-ins' files that the save and the delete start:
// installed at start-up by the subsystem of the sibling links, which lies
// above this one. Until it is installed nothing is offered or removed.

#include <functional>
#include <string>

namespace items {

struct SiblingLinkHooks {
    // After a copy was saved: offers the new item the inventory
    // associations of its source. Reports its own failure.
    std::function<void(const std::string& sourceId, const std::string& newId)> CopyInventoryLinks;
    // After an item was deleted: removes its rows from the siblings' files.
    // Reports its own failure.
    std::function<void(const std::string& id)> DeleteItemLinks;
};

SiblingLinkHooks& sibling_link_hooks();

}
