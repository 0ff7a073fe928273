#pragma once

namespace listing {

// The main window's tree view state: the user's last choice of expand all
// (true) or collapse all (false).
struct TreeViewState {
    bool mTreeExpanded { false };
};
TreeViewState& tree_view_state();

// Builds the item tree of the current filters and group type.
void LoadItemTree();

}
