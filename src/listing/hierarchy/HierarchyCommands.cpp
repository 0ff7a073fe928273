#include "listing/hierarchy/HierarchyCommands.h"

#include "items/LoadWarnings.h"
#include "listing/DeletedItems.h"
#include "listing/Filters.h"
#include "listing/HierarchyPrinting.h"
#include "listing/ItemViewHooks.h"
#include "listing/RefreshListing.h"
#include "listing/TreeOutline.h"
#include "listing/hierarchy/HierarchyOutline.h"
#include "listing/hierarchy/HierarchyTree.h"
#include "listing/hierarchy/frmHierarchy.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Driver.h"
#include "platform/forms/Screen.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "services/ItemRegistry.h"
#include "services/SharedState.h"
#include "services/windows/WorkProgress.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace listing {

namespace {

using vb::skip_on_error;

frmHierarchy& window() { return forms::instance<frmHierarchy>(); }

bool item_chosen()
{
    return !vb::Trim(window().Combo1.text()).empty();
}

// The window's busy word from the click on, until the object goes or the
// word is ended sooner (a print ends it before its preview shows).
class BusyWord {
public:
    BusyWord() { ShowHierarchyBusy(); }
    ~BusyWord() { EndHierarchyBusy(); }
    BusyWord(const BusyWord&) = delete;
    BusyWord& operator=(const BusyWord&) = delete;
};

// TraverseTree under a progress the user may stop; nothing once stopped,
// the clipboard left as it was.
std::optional<OutlineCopy> traversed()
{
    try {
        services::WorkProgress progress(kCopyingHierarchy, LinesListed, services::Stoppable::Yes);
        OutlineCopy copy = OutlineCopy::NotTaken;
        skip_on_error([&] { copy = TraverseTree(progress); });
        return copy;
    } catch (const services::WorkStopped&) {
        return std::nullopt;
    }
}

// Whether the tree may be handed on: it has taken in what other copies
// changed since it was built (TakeInTreeChanges), those items they deleted
// named in one box, after which the same click hands on the tree as it
// now stands. A failed lookup has been reported (KD122), and nothing is
// handed on; nor is a tree whose build was stopped, or a window closed
// meanwhile.
bool tree_taken_in()
{
    return TakeInTreeChanges() != services::ItemIdLookup::Failed && forms::is_loaded<frmHierarchy>();
}

void leave_tree_view(mainwindow::frmMain& main)
{
    if (!main.Picture39.visible())
        return;
    main.Picture39.set_visible(false);
    main.Command53.set_enabled(true);
    main.Command54.set_enabled(false);
}

void reset_filter(forms::ComboBox& filter, const char* leading)
{
    if (filter.text() != leading)
        filter.set_text(leading, forms::FireEvents::Yes);
}

void select_entry(mainwindow::frmMain& main, const std::string& entry)
{
    const std::string wanted = vb::UCase(entry);
    for (int i = 0; i < main.List1.list_count(); ++i) {
        if (vb::UCase(main.List1.list(i)) == wanted) {
            main.List1.set_list_index(i, forms::FireEvents::Yes);
            return;
        }
    }
    vb::raise(5, "Invalid procedure call or argument");
}

}

std::string NodeEntryText(const std::string& text, int children)
{
    const std::string count = " (" + std::to_string(children) + ")";
    if (children > 0 && text.ends_with(count))
        return vb::Trim(text.substr(0, text.size() - count.size()));
    return vb::Trim(text);
}

OutlineCopy TraverseTree(services::WorkProgress& progress)
{
    forms::TreeView& tree = window().TV1;
    skip_on_error([&] { tree.set_path_separator("·"); });
    std::uint64_t size = 0;
    std::uint64_t printed = 0;
    services::WorkCount lines(&progress);
    ForEachOutlineLine(tree, [&](const forms::Node& node, std::size_t depth) {
        size += OutlineLineSize(node, depth);
        printed += OutlineLineSize(node, std::min(depth, kPrintedLevels));
        lines.add();
    });
    // Made again from the tree whenever it is written: the window's tree
    // stays as it is while the printout that reads it runs.
    hierarchy_buffer().gRelationshipText = OutlineText(printed, [](const OutlineText::Pieces& out) {
        if (forms::is_loaded<frmHierarchy>())
            WriteHierarchyOutline(window().TV1, out, kPrintedLevels);
    });
    if (size > kClipboardLimit)
        return OutlineCopy::TooLarge;
    std::string text;
    text.reserve(static_cast<std::size_t>(size));
    services::WorkCount copied(&progress);
    ForEachOutlineLine(tree, [&](const forms::Node& node, std::size_t depth) {
        AppendOutlineLine(text, node, depth);
        copied.add();
    });
    return PutOnClipboard(text) ? OutlineCopy::Copied : OutlineCopy::NotTaken;
}

void GoToSelectedItem()
{
    if (!item_chosen())
        return;
    auto& main = mainwindow::main_window();
    // The first step that fails ends the command.
    try {
        leave_tree_view(main);
        forms::Node* node = window().TV1.selected_item();
        if (!node || !NodeItemStillStored(*node))
            return;
        const std::string entry = NodeEntryText(node->text(), node->children());
        main.List1.set_visible(false);
        reset_filter(main.Combo1, kAllCategories);
        reset_filter(main.Combo20, kAllCompanies);
        reset_filter(main.Combo21, kAllBuildings);
        reset_filter(main.Combo22, kAllOperatingStates);
        items::HeldLoadWarnings loadWarnings; // the node's item, not the first one the rebuild loads
        RefreshListing();
        select_entry(main, entry);
        loadWarnings.show();
        main.List1.set_visible(true);
        window().unload();
    } catch (const vb::Error&) {
        // The listing is never left hidden: an entry the rebuilt listing
        // no longer holds ends the command with the listing shown.
        skip_on_error([&] { main.List1.set_visible(true); });
    }
}

void ShowSelectedItemDetails()
{
    if (!item_chosen())
        return;
    forms::Node* node = window().TV1.selected_item();
    if (!node)
        return;
    if (NodeItemStillStored(*node))
        skip_on_error([&] { item_view_hooks().ShowItemDetails(NodeItemId(*node)); });
}

void CopyHierarchyOutline()
{
    if (!item_chosen() || !tree_taken_in())
        return;
    std::optional<OutlineCopy> copy;
    {
        const BusyWord busy;
        copy = traversed();
    }
    if (copy == OutlineCopy::TooLarge)
        skip_on_error([] {
            forms::MsgBox("The hierarchy is too large to be copied to your clipboard.\r\n\r\nPlease print it instead.",
                forms::vbOKOnly | forms::vbInformation, "Limit Exceeded");
        });
    else if (copy == OutlineCopy::Copied && !services::state().keys.gBypassConfirm)
        skip_on_error([] {
            forms::MsgBox("Hierarchy has been copied to your clipboard.", forms::vbOKOnly | forms::vbInformation,
                "Copy Complete");
        });
    ClearHierarchyText();
}

// An outline too large for the clipboard is printed all the same, and the
// clipboard keeps what it held.
void PrintHierarchyOutline()
{
    if (!item_chosen() || !tree_taken_in())
        return;
    const BusyWord busy;
    if (traversed())
        skip_on_error([] { PrintHierarchy(); });
    ClearHierarchyText();
}

void CloseHierarchy()
{
    skip_on_error([] { window().unload(); });
}

void HierarchyDblClick()
{
    forms::Node* node = window().TV1.selected_item();
    if (!node || !NodeItemStillStored(*node))
        return;
    const std::string entry = NodeEntryText(node->text(), node->children());
    skip_on_error([&] { window().Combo1.set_text(entry, forms::FireEvents::Yes); });
}

void LetGoInHierarchyWindow(const services::ItemChange& change)
{
    if (!forms::is_loaded<frmHierarchy>())
        return;
    auto& w = window();
    if (!HierarchyBuildRunning())
        RemoveItemNodes(w.TV1, change);
    const std::vector<int> rows = RowsOfChange(w.Combo1, change);
    skip_on_error([&] { w.Combo1.remove_items(rows); });
}

void FollowRenameInHierarchyWindow(const services::ItemChange& change)
{
    if (!forms::is_loaded<frmHierarchy>())
        return;
    auto& w = window();
    if (!HierarchyBuildRunning())
        for (forms::Node* node : w.TV1.tagged(ItemNodeTag(change.id)))
            skip_on_error([&] {
                node->set_text(EntryWithItemId(node->text(), change.newId));
                node->set_tag(ItemNodeTag(change.newId));
            });
    const std::vector<int> rows = RowsOfChange(w.Combo1, change);
    std::vector<std::string> entries;
    for (const int row : rows)
        skip_on_error([&] { entries.push_back(EntryWithItemId(w.Combo1.list(row), change.newId)); });
    const std::string chosen = w.Combo1.text();
    skip_on_error([&] { w.Combo1.remove_items(rows); });
    for (std::string& entry : entries)
        skip_on_error([&] { w.Combo1.add_item(std::move(entry)); });
    if (!entries.empty() && EntryOfItem(chosen, change.id))
        skip_on_error([&] { w.Combo1.set_text(EntryWithItemId(chosen, change.newId), forms::FireEvents::No); });
}

void LoadHierarchyWindow()
{
    auto& w = window();
    skip_on_error([&] { w.picFade.set_picture(mainwindow::main_window().picFade.picture()); });
    // The open list shows more entries: the combo's window and its list
    // together 340 pixels high.
    skip_on_error([&] { w.Combo1.set_drop_down_height_px(340); });
}

void ResizeHierarchyWindow()
{
    auto& w = window();
    const forms::Twips W = w.width();
    const forms::Twips H = w.height();
    skip_on_error([&] { w.Shape1.set_width(W + 500); });
    skip_on_error([&] { w.picFade.set_width(W + 300); });
    skip_on_error([&] { w.TV1.set_width(W - 350); });
    skip_on_error([&] { w.TV1.set_height(H - 2840); });
    skip_on_error([&] {
        if (forms::screen().twips_per_pixel_x() == 12) {
            w.Picture2.set_left(W - 3900);
            w.Picture2.set_top(370);
        } else {
            w.Picture2.set_left(W - 4800);
        }
    });
    skip_on_error([&] { w.Command25.set_top(H - 1050); });
    for (forms::CommandButton* button : { &w.Command1, &w.Command2, &w.Command3, &w.cmdGO, &w.Command31, &w.Command20 })
        skip_on_error([&] { button->set_top(w.Command25.top()); });
    skip_on_error([&] { w.Command25.set_left(W - 800); });
    skip_on_error([&] { w.Command4.set_top(w.Command25.top()); });
    skip_on_error([&] { w.Command4.set_left(w.Command25.left() - 660); });
    skip_on_error([&] { w.Picture4.set_top(H - 960); });
    skip_on_error([&] { w.Label3.set_top(H - 900); });
}

}
