#include "listing/ItemTree.h"

namespace listing {

TreeViewState& tree_view_state()
{
    static TreeViewState state;
    return state;
}

// The tree is not built yet: the list view is the only view, and the tree
// control's own visibility, which asks for this build, is never set.
void LoadItemTree() { }

}
