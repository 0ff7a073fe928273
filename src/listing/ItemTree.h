#pragma once

#include <functional>

namespace forms {
class TreeView;
}

namespace listing {

// The main window's tree view state: the user's last choice of expand all
// (true) or collapse all (false), and the number of item nodes of the last
// build (group nodes are not counted).
struct TreeViewState {
    bool mTreeExpanded { false };
    double gTreeNodeCount { 0 };
};
TreeViewState& tree_view_state();

// Builds the item tree of the current filters and group type from scratch:
// one collapsed group node per group text, in the order first met, with its
// items below it; each group's text ends in its item count. The tree is
// hidden while it is built and shown when the build succeeded, scrolled to
// its first row (a rebuild never keeps the old tree's offset); while the tree
// panel is shown the detail content is hidden, as no item is chosen yet.
// Reports its own failure (KD173), leaving the tree hidden.
void LoadItemTree();

// The tree shows its selected node, or with none (a new tree) its first
// root, scrolled into sight. A selected node hidden under a collapsed one
// shows as the node it stands under, its branch left collapsed.
void ShowSelectedPlace(forms::TreeView& tree);

// Runs CHANGE, which hides the tree while its nodes change. Hiding the
// control that has the focus passes the focus on to the next one in tab
// order; a tree that had it takes it back once it is shown again, so the
// keys a user types next still go to the tree.
void KeepingTreeFocus(const std::function<void()>& change);

}
