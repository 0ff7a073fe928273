/*
 * Carries the listing's selection over to the tree by comparing texts, then runs the tree's own
 * node click instead of loading the item here.
 */
#include "items/commands/ReselectInTree.h"

#include "listing/ItemTree.h"
#include "mainwindow/layout/DetailPane.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

#include <string>

namespace items {

void ReselectInTree(mainwindow::frmMain& f, ExpandAgain expand)
{
    if (!f.TV1.visible())
        return;
    vb::skip_on_error([&] { f.TV1.set_focus(); });
    if (expand == ExpandAgain::IfChosen && listing::tree_view_state().mTreeExpanded)
        vb::skip_on_error([&] { f.Command55.fire_click(); });
    mainwindow::SetItemCardShown(false);
    const std::string wanted = vb::Trim(f.List1.text());
    // Nodes are numbered from 1. The return in the body ends the search at the first match, so of
    // two nodes with equal text the lower-numbered one is clicked.
    for (int i = 1; i <= f.TV1.count(); ++i) {
        forms::Node& node = f.TV1.node(i);
        if (vb::Trim(node.text()) != wanted)
            continue;
        f.TV1.set_selected_item(&node);
        // Its group opens and the tree scrolls to it.
        vb::skip_on_error([&] { node.ensure_visible(); });
        if (f.TV1.on_node_click)
            vb::skip_on_error([&] { f.TV1.on_node_click(node); });
        return;
    }
}

}
