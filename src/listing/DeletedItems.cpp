#include "listing/DeletedItems.h"

#include "items/ItemEditState.h"
#include "listing/ItemTree.h"
#include "listing/RefreshListing.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Driver.h"
#include "platform/forms/TreeView.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "services/ItemRegistry.h"

#include <map>
#include <unordered_set>
#include <vector>

namespace listing {

namespace {

using mainwindow::frmMain;
using vb::skip_on_error;

bool same_item(const std::string& a, const std::string& b) { return vb::UCase(a) == vb::UCase(b); }

// A parent's text ends in its count of children, which the removal lowers;
// a parent left with none has no count.
void recount_children(forms::Node& parent, int before)
{
    const std::string count = " (" + std::to_string(before) + ")";
    if (!parent.text().ends_with(count))
        return;
    std::string text = parent.text().substr(0, parent.text().size() - count.size());
    if (parent.children() > 0)
        text += " (" + std::to_string(parent.children()) + ")";
    parent.set_text(text);
}

bool inside(const forms::Node* node, const std::unordered_set<const forms::Node*>& tops)
{
    for (; node; node = node->parent())
        if (tops.count(node) != 0)
            return true;
    return false;
}

// Where a selection inside a removed branch goes: the parent keeps the
// branch's place in sight; a top-level node gives its place to a node after
// it, or else to one before it, that stays.
forms::Node* taking_the_place_of(
    const forms::Node& node, const std::unordered_set<const forms::Node*>& tops)
{
    if (forms::Node* parent = node.parent())
        return parent;
    for (forms::Node* next = node.next(); next; next = next->next())
        if (tops.count(next) == 0)
            return next;
    for (forms::Node* previous = node.previous(); previous; previous = previous->previous())
        if (tops.count(previous) == 0)
            return previous;
    return nullptr;
}

// The listing's entries of the item go, and the count under the listing
// with them. A shown item that goes leaves no card behind: the fields no
// longer hold an item a command could act on.
void let_go_in_listing(frmMain& f, const std::string& id)
{
    bool removed = false;
    bool shown = false;
    for (int i = f.List1.list_count() - 1; i >= 0; --i) {
        if (!EntryOfItem(f.List1.list(i), id))
            continue;
        shown = shown || i == f.List1.list_index();
        skip_on_error([&] { f.List1.remove_item(i); });
        removed = true;
    }
    if (!removed)
        return;
    skip_on_error([&] { f.Label12.set_caption(std::to_string(f.List1.list_count())); });
    if (!shown || f.Command26.enabled())
        return; // another item stays shown, or one is being edited
    items::edit_state().gLoadedItem = {};
    ShowNoItem();
}

void let_go_in_main_tree(frmMain& f, const std::string& id)
{
    const int removed = RemoveItemNodes(f.TV1, id, ItemNodes::BelowGroups);
    tree_view_state().gTreeNodeCount -= removed;
}

}

std::string EntryItemId(const std::string& entry)
{
    return vb::Trim(entry.substr(0, entry.find(':')));
}

std::string NodeItemId(const forms::Node& node) { return EntryItemId(node.text()); }

bool EntryOfItem(const std::string& entry, const std::string& id) { return same_item(EntryItemId(entry), id); }

int RemoveItemNodes(forms::TreeView& tree, const std::string& id, ItemNodes which)
{
    std::vector<forms::Node*> doomed;
    for (int i = 1; i <= tree.count(); ++i) {
        forms::Node& node = tree.node(i);
        if (which == ItemNodes::BelowGroups && !node.parent())
            continue;
        if (same_item(NodeItemId(node), id))
            doomed.push_back(&node);
    }
    if (doomed.empty())
        return 0;
    const std::unordered_set<const forms::Node*> tops(doomed.begin(), doomed.end());
    forms::Node* place = nullptr;
    bool selectionGoes = false;
    for (const forms::Node* node = tree.selected_item(); node; node = node->parent()) {
        if (tops.count(node) == 0)
            continue;
        selectionGoes = true;
        place = taking_the_place_of(*node, tops);
        // A place inside another branch that goes is taken by what stays above it.
        while (place && inside(place, tops))
            place = place->parent();
        break;
    }
    std::map<forms::Node*, int> parents; // each parent's count of children before
    for (forms::Node* node : doomed)
        if (forms::Node* parent = node->parent(); parent && !inside(parent, tops))
            parents.emplace(parent, parent->children());
    skip_on_error([&] { tree.remove(doomed); });
    for (const auto& counted : parents)
        skip_on_error([&] { recount_children(*counted.first, counted.second); });
    if (selectionGoes && place) {
        skip_on_error([&] { tree.set_selected_item(place); });
        skip_on_error([&] { place->shown_self_or_ancestor().ensure_visible(); });
    }
    return static_cast<int>(doomed.size());
}

bool NodeItemStillStored(forms::Node& node)
{
    return services::LookUpOrLetGo(NodeItemId(node)) == services::ItemIdLookup::Taken;
}

void FollowItemsInListing()
{
    struct MainListing { };
    services::FollowItems<MainListing>([](const services::ItemChange& change) {
        if (!change.removed() || !forms::is_loaded<frmMain>())
            return;
        frmMain& f = mainwindow::main_window();
        let_go_in_listing(f, change.id);
        let_go_in_main_tree(f, change.id);
    });
}

}
