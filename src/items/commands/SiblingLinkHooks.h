#pragma once

// The work on the sibling add-ins' files that the save of a copy starts:
// installed at start-up by the subsystem of the sibling links, which lies
// above this one. Until it is installed nothing is offered.

#include <functional>
#include <string>

namespace items {

struct SiblingLinkHooks {
    // After a copy was saved: offers the new item the inventory
    // associations of its source. Reports its own failure.
    std::function<void(const std::string& sourceId, const std::string& newId)> CopyInventoryLinks;
};

SiblingLinkHooks& sibling_link_hooks();

}
