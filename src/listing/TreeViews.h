#pragma once

namespace listing {

// The switch to the tree view (Command53): refused while an item is edited
// and, with "Limit Exceeded", while the listing holds gMaxTreeCount entries
// or more; otherwise shows the tree panel and builds a collapsed tree.
void ShowTreeView();

// The switch back to the list view (Command54): refused while an item is
// edited; shows the detail content of the item loaded last.
void ShowListView();

// A group type was chosen: rebuilds the tree while the panel is shown, then
// expands it when the user last chose expand all.
void GroupTypeClick();

// Expand all (Command55) and collapse all (Command56): records the choice,
// then sets every node of the tree expanded or collapsed and selects the
// first node.
void ExpandAllNodes();
void CollapseAllNodes();

// The item commands and the detail content give way to the tree only while
// the tree panel is shown; in the list view the listing's item stays usable.
void HideItemDetailsForTree();

// The number the count label shows (its leading number, 0 for none).
double ListingCount();

}
