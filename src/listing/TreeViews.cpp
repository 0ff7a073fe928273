/*
 * Switches the main window between its listing and the tree panel Picture39, and expands or
 * collapses the whole tree. Both switches do nothing while Combo20 is disabled, and they set
 * Command53 and Command54 to opposite states so that only the way back is offered. The last expand
 * or collapse choice is kept in mTreeExpanded, which GroupTypeClick reads after a rebuild. Window
 * steps sit in separate skip_on_error calls, so one that fails does not hold up those after it.
 */
#include "listing/TreeViews.h"

#include "items/ItemEditState.h"
#include "listing/ItemTree.h"
#include "mainwindow/layout/DetailPane.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Driver.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Variant.h"
#include "services/SharedState.h"

namespace listing {

namespace {

using mainwindow::frmMain;
using vb::skip_on_error;

void refuse_long_listing(frmMain& f)
{
    skip_on_error([] {
        forms::MsgBox("Due to the number of entries you have in your listing, compiling a hierarchy view would "
                      "take an excessive amount of time.\r\n\r\nPlease limit your listing quantity by using any of "
                      "the key filters to reduce your listing count.",
            forms::vbOKOnly | forms::vbInformation, "Limit Exceeded");
    });
    skip_on_error([&] { f.List1.set_focus(); });
}

void set_every_node(bool expanded)
{
    frmMain& f = mainwindow::main_window();
    // Recorded before the check for an empty listing, so the choice also holds for a tree built
    // later.
    tree_view_state().mTreeExpanded = expanded;
    if (ListingCount() < 1)
        return;
    KeepingTreeFocus([&] {
        // The tree is hidden while its nodes change, so that it need not redraw for each one;
        // DoEvents lets the hiding take effect first.
        skip_on_error([&] { f.TV1.set_visible(false); });
        skip_on_error([] { forms::DoEvents(); });
        // Every node the tree holds, group and item alike; nothing else to visit.
        for (int i = 1; i <= f.TV1.count(); ++i)
            skip_on_error([&] { f.TV1.node(i).set_expanded(expanded); });
        skip_on_error([&] { f.TV1.set_visible(true); });
    });
    skip_on_error([&] { f.TV1.set_selected_item(&f.TV1.node(1)); });
    HideItemDetailsForTree();
}

}

double ListingCount()
{
    // Read from the caption, so callers get the count the label last showed, not the rows List1
    // holds at the moment.
    return vb::Val(mainwindow::main_window().Label12.caption());
}

void HideItemDetailsForTree()
{
    frmMain& f = mainwindow::main_window();
    if (!f.Picture39.visible())
        return;
    mainwindow::SetItemCardShown(false);
}

void ShowTreeView()
{
    frmMain& f = mainwindow::main_window();
    if (!f.Combo20.enabled())
        return; // an item is being added, copied or edited
    // The limit itself is refused: with gMaxTreeCount at 5000, a listing of 4999 builds a tree and
    // one of 5000 gets the message.
    if (ListingCount() >= services::state().keys.gMaxTreeCount) {
        refuse_long_listing(f);
        return;
    }
    mainwindow::SetItemCardShown(false);
    skip_on_error([&] { f.imgSearch.set_enabled(false); });
    skip_on_error([&] { f.Picture39.set_visible(true); });
    skip_on_error([&] { f.TV1.set_visible(false); });
    skip_on_error([&] { f.set_mouse_pointer(forms::vbHourglass); });
    skip_on_error([&] { f.Command54.set_enabled(true); });
    skip_on_error([&] { f.Command53.set_enabled(false); });
    // Lets the panel, the hidden tree and the hourglass appear before the build occupies the
    // program.
    skip_on_error([] { forms::DoEvents(); });
    skip_on_error([] { LoadItemTree(); });
    // TV1 was hidden above and is not shown again in this method, so the build has to show it
    // before it can take the focus.
    skip_on_error([&] { f.TV1.set_focus(); });
    skip_on_error([&] { f.set_mouse_pointer(forms::vbDefault); });
}

void ShowListView()
{
    frmMain& f = mainwindow::main_window();
    if (!f.Combo20.enabled())
        return;
    // The listing's item, loaded while the tree was shown, comes back with
    // its card; with none loaded (its entry let go of, its load failed) the
    // pane goes on saying that no item is selected.
    if (f.List1.list_index() >= 0 && items::edit_state().gLoadedItem.loaded() && !f.Picture9.visible())
        mainwindow::SetItemCardShown(true);
    skip_on_error([&] { f.imgSearch.set_enabled(true); });
    skip_on_error([&] { f.Picture39.set_visible(false); });
    // The focus goes to the list before Command54 is disabled, so the button is not disabled while
    // it holds the focus.
    skip_on_error([&] { f.List1.set_focus(); });
    skip_on_error([&] { f.Command54.set_enabled(false); });
    skip_on_error([&] { f.Command53.set_enabled(true); });
}

void GroupTypeClick()
{
    frmMain& f = mainwindow::main_window();
    if (f.Picture39.visible())
        skip_on_error([] { LoadItemTree(); });
    // The rebuild must come first, since its new nodes start collapsed. Firing the button's click
    // runs the same handler as a user's click; this happens even when the panel is hidden and
    // nothing was rebuilt.
    if (tree_view_state().mTreeExpanded)
        skip_on_error([&] { f.Command55.fire_click(); });
}

void ExpandAllNodes() { set_every_node(true); }
void CollapseAllNodes() { set_every_node(false); }

}
