#pragma once

#include <string>

namespace forms {
class Node;
class TreeView;
}

namespace listing {

// The item identifier an entry ("ID: DESCRIPTION") or a tree node's text
// begins with: the text before its first colon, trimmed.
std::string EntryItemId(const std::string& entry);
std::string NodeItemId(const forms::Node& node);

// Whether a listing or combo entry ("ID: DESCRIPTION") is of the item: its
// text before the first colon, trimmed, is the identifier, letter case
// aside.
bool EntryOfItem(const std::string& entry, const std::string& id);

// Which nodes of a tree stand for items: every node of the hierarchy, only
// the nodes under a group in the main window's tree (a group's text may
// hold a colon too).
enum class ItemNodes { All, BelowGroups };

// Removes every node of the item (compared without regard to case), each
// with what is under it, and lowers the count of children its parent's
// text ends in. A selection inside what goes moves, without events, to the
// parent of the node removed, or else to a neighbour, and is scrolled into
// sight. The number of nodes of the item removed.
int RemoveItemNodes(forms::TreeView& tree, const std::string& id, ItemNodes which);

// Whether a node's item is still stored (services::LookUpOrLetGo); a failed
// lookup leaves the node where it is.
bool NodeItemStillStored(forms::Node& node);

// The main window's listing follows the item registry: an item that goes
// leaves the listing with its entry and the count under the listing, and
// every node in the tree. A shown item that goes leaves the detail pane
// saying "No item selected", its buttons disabled. (A renamed item is
// listed anew by the rename, which sorts it by its new name.)
void FollowItemsInListing();

}
