#pragma once

namespace mainwindow {
class frmMain;
}

namespace items {

// Whether the tree is expanded again, when the user last chose to expand
// all, before the node is looked for. SAVE does; a rename, whose listing
// refresh rebuilt the tree, does not.
enum class ExpandAgain { No, IfChosen };

// With the tree shown, the node of the listing's selected entry is chosen
// again after a save or a rename: the tree takes the focus, the detail pane
// and its scroll bar are hidden and the attachments, template and zoom
// buttons disabled; then the first node whose trimmed text equals the
// entry's trimmed text is selected, its group opened and scrolled into
// sight, and it is handed to the tree's node click, which shows the item
// again. When no node matches, the pane stays hidden.
// Each step skips its own failure.
void ReselectInTree(mainwindow::frmMain& f, ExpandAgain expand);

}
