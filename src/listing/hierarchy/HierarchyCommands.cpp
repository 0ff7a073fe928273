#include "listing/hierarchy/HierarchyCommands.h"

#include "listing/Filters.h"
#include "listing/HierarchyPrinting.h"
#include "listing/ItemViewHooks.h"
#include "listing/RefreshListing.h"
#include "listing/TreeOutline.h"
#include "listing/hierarchy/HierarchyTree.h"
#include "listing/hierarchy/frmHierarchy.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Driver.h"
#include "platform/forms/Screen.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "services/SharedState.h"

#include <vector>

namespace listing {

namespace {

using vb::skip_on_error;

frmHierarchy& window() { return forms::instance<frmHierarchy>(); }

bool item_chosen()
{
    return !vb::Trim(window().Combo1.text()).empty();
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

bool TraverseTree()
{
    forms::TreeView& tree = window().TV1;
    skip_on_error([&] { tree.set_path_separator("·"); });
    // A node's depth is its parent's plus one; parents always come before
    // their children in index order.
    std::vector<int> depth(static_cast<std::size_t>(tree.count()) + 1, 0);
    std::string text;
    for (int i = 1; i <= tree.count(); ++i) {
        const forms::Node& node = tree.node(i);
        if (node.parent())
            depth[static_cast<std::size_t>(i)] = depth[static_cast<std::size_t>(node.parent()->index())] + 1;
        text.append(static_cast<std::size_t>(3 * depth[static_cast<std::size_t>(i)]), ' ');
        text += node.children() > 0 ? "[+] " : " - ";
        text += node.text();
        text += "\r\n";
    }
    const bool copied = PutOnClipboard(text);
    hierarchy_buffer().gRelationshipText = std::move(text);
    return copied;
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
        if (!node)
            return;
        const std::string entry = NodeEntryText(node->text(), node->children());
        main.List1.set_visible(false);
        reset_filter(main.Combo1, kAllCategories);
        reset_filter(main.Combo20, kAllCompanies);
        reset_filter(main.Combo21, kAllBuildings);
        reset_filter(main.Combo22, kAllOperatingStates);
        RefreshListing();
        select_entry(main, entry);
        main.List1.set_visible(true);
        window().unload();
    } catch (const vb::Error&) {
    }
}

void ShowSelectedItemDetails()
{
    if (!item_chosen())
        return;
    forms::Node* node = window().TV1.selected_item();
    if (!node)
        return;
    const std::string id = vb::Trim(node->text().substr(0, node->text().find(':')));
    skip_on_error([&] { item_view_hooks().ShowItemDetails(id); });
}

void CopyHierarchyOutline()
{
    if (!item_chosen())
        return;
    bool copied = false;
    skip_on_error([&] { copied = TraverseTree(); });
    if (copied && !services::state().keys.gBypassConfirm)
        skip_on_error([] {
            forms::MsgBox("Hierarchy has been copied to your clipboard.", forms::vbOKOnly | forms::vbInformation,
                "Copy Complete");
        });
    ClearHierarchyText();
}

void PrintHierarchyOutline()
{
    if (!item_chosen())
        return;
    skip_on_error([] { TraverseTree(); });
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
    if (!node)
        return;
    const std::string entry = NodeEntryText(node->text(), node->children());
    skip_on_error([&] { window().Combo1.set_text(entry, forms::FireEvents::Yes); });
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
