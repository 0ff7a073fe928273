#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace forms {
class ListBox;
class Node;
class TreeView;
}

namespace services {
struct ItemChange;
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

// EntryOfItem for an identifier in the registry's form (trimmed,
// upper-cased, as an ItemChange holds it), without copies: a list in
// stored order, which has no index, is walked with it.
bool EntryOfHeldItem(std::string_view entry, std::string_view heldId);

// The rows [first, last) of a sorted list whose entries begin with the
// prefix, letter case aside: in the lists' order they stand together, and
// are found by halves.
std::pair<int, int> SortedRowsBeginningWith(
    int count, const std::function<std::string(int)>& entry, const std::string& prefix);

// The rows of a sorted list or combo box (the lists' own order) that hold
// the item's entry, in order. Such a list may hold every item of a large
// register: the rows are found by halves, not by a walk of the list.
std::vector<int> SortedRowsOfItem(int count, const std::function<std::string(int)>& entry, const std::string& id);

template<typename SortedList>
std::vector<int> RowsOfItem(const SortedList& list, const std::string& id)
{
    return SortedRowsOfItem(list.list_count(), [&list](int row) { return list.list(row); }, id);
}

// The rows of a sorted list that hold entries of the change's items, in
// order: found by halves for one item, by one walk for many removed
// together.
std::vector<int> SortedRowsOfChange(
    int count, const std::function<std::string(int)>& entry, const services::ItemChange& change);

template<typename SortedList>
std::vector<int> RowsOfChange(const SortedList& list, const services::ItemChange& change)
{
    return SortedRowsOfChange(list.list_count(), [&list](int row) { return list.list(row); }, change);
}

// A change of an item in a sorted list of entries (a window's copy of
// listing entries): the item's entries leave the list, or, for a renamed
// item, are listed again in their place under the new identifier, ticked
// as before. Found by halves (RowsOfItem); nothing is said and no event
// runs. Whether the list changed.
bool FollowItemInSortedList(forms::ListBox& list, const services::ItemChange& change);

// The entry ("ID: DESCRIPTION") with another identifier before its colon.
std::string EntryWithItemId(const std::string& entry, const std::string& id);

// The tag of a tree's node that stands for an item: its identifier as the
// item registry holds it (trimmed, upper-cased). The trees tag their item
// nodes with it, so that an item's nodes are found without a walk of the tree.
std::string ItemNodeTag(const std::string& id);

// Removes every node tagged with an item the change removed (ItemNodeTag),
// each with what is under it, and lowers the count of children its parent's
// text ends in. A selection inside what goes moves, without events, to the
// parent of a node removed, or else to a neighbour, and is scrolled into
// sight. Costs what goes, not the whole tree. The number of nodes removed.
int RemoveItemNodes(forms::TreeView& tree, const services::ItemChange& change);

// Whether a node's item is still stored (services::LookUpOrLetGo), once
// other copies' renames are followed: a node of a tree that follows the
// registry then names its item as stored now, so its text is read after.
// A failed lookup leaves the node where it is.
bool NodeItemStillStored(forms::Node& node);

// The main window's listing follows the item registry: an item that goes
// leaves the listing with its entry and the count under the listing, and
// every node in the tree. A shown item that goes leaves the detail pane
// saying "No item selected", its buttons disabled; an edit of it ends
// first, since nothing of it could be saved. A renamed item is listed
// anew from the file: this copy's rename lists it, and another copy's is
// taken in row by row, the renamed row keeping its number
// (CatchUpListing).
void FollowItemsInListing();

}
