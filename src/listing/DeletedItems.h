#pragma once

#include "items/IsItemIdFree.h"

#include <functional>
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

// Another copy of the program may delete an item while this one shows it.
// Once the program learns that it is gone, it lets the item go wherever it
// shows before it says so: the listing's entry and the count under the
// listing, every node of it in the main window's tree and in the hierarchy
// window (the complete hierarchy holds an item under each of its
// ancestors), and the hierarchy window's entry in its item combo. A shown
// item that goes leaves the detail pane saying "No item selected", its
// buttons disabled. Then one box: "Equipment ID <id> does not exist."
// ("ID Not Found").
void LetGoOfDeletedItem(const std::string& id);

// The one word that an item is gone: "Equipment ID <id> does not exist."
// ("ID Not Found"), for a window that shows without the main window.
void SayItemDoesNotExist(const std::string& id);

// Whether an item is still stored (Taken); one that is not (Free) has been
// let go of everywhere (LetGoOfDeletedItem) and said so. A lookup that
// failed (Failed) has been reported (KD122) and lets nothing go.
items::ItemIdLookup LookUpOrLetGo(const std::string& id);

// Whether a node's item is still stored (LookUpOrLetGo); a failed lookup
// leaves the node where it is.
bool NodeItemStillStored(forms::Node& node);

// The hierarchy window lies above the listing and installs its part when
// it is connected: its nodes and its combo entry of the item.
struct DeletedItemHooks {
    std::function<void(const std::string& id)> LetGoInHierarchy;
};
DeletedItemHooks& deleted_item_hooks();

}
