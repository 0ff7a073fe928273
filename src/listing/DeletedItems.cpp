#include "listing/DeletedItems.h"

#include "items/EditCommands.h"
#include "items/ItemEditState.h"
#include "listing/ItemTree.h"
#include "listing/RefreshListing.h"
#include "mainwindow/layout/EditModeState.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/BusyPainting.h"
#include "platform/forms/Driver.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/ListItems.h"
#include "platform/forms/TreeView.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "services/ItemRegistry.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace listing {

namespace {

using mainwindow::frmMain;
using vb::skip_on_error;

bool same_item(const std::string& a, const std::string& b) { return vb::UCase(a) == vb::UCase(b); }

// A parent's text ends in its count of children, which the removal of
// `going` of them lowers; a parent left with none has no count.
void recount_children(forms::Node& parent, int going)
{
    const int before = parent.children();
    const std::string count = " (" + std::to_string(before) + ")";
    if (!parent.text().ends_with(count))
        return;
    std::string text = parent.text().substr(0, parent.text().size() - count.size());
    if (before > going)
        text += " (" + std::to_string(before - going) + ")";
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

// Whether the card is an edit of an item the change removed.
bool edits_the_item(const services::ItemChange& change)
{
    const services::LoadedRow& loaded = items::edit_state().gLoadedItem;
    return mainwindow::edit_mode_state().gEditMode == "EDIT" && loaded.loaded() && change.concerns(loaded.key());
}

// The listing's entries of the item go, and the count under the listing
// with them. A shown item that goes leaves no card behind: the fields no
// longer hold an item a command could act on.
void let_go_in_listing(frmMain& f, const services::ItemChange& change)
{
    const std::vector<int> rows = RowsOfChange(f.List1, change);
    const bool shown = std::binary_search(rows.begin(), rows.end(), f.List1.list_index());
    if (!rows.empty()) {
        skip_on_error([&] { f.List1.remove_items(rows); });
        skip_on_error([&] { f.Label12.set_caption(std::to_string(f.List1.list_count())); });
    }
    if (edits_the_item(change)) {
        // Its changes can never be stored: the edit ends, and with its entry
        // gone it leaves no item shown.
        items::edit_state().gLoadedItem = {};
        items::AbortEdit();
        return;
    }
    if (!shown || f.Command26.enabled())
        return; // another item stays shown, or a new one is being added
    items::edit_state().gLoadedItem = {};
    ShowNoItem();
}

void let_go_in_main_tree(frmMain& f, const services::ItemChange& change)
{
    const int removed = RemoveItemNodes(f.TV1, change);
    tree_view_state().gTreeNodeCount -= removed;
}

}

std::string EntryItemId(const std::string& entry)
{
    return vb::Trim(entry.substr(0, entry.find(':')));
}

std::string NodeItemId(const forms::Node& node) { return EntryItemId(node.text()); }

bool EntryOfItem(const std::string& entry, const std::string& id) { return same_item(EntryItemId(entry), id); }

namespace {

// Whether the text begins with the prefix in the lists' order, where
// letters compare without regard to case.
bool starts_with_in_list_order(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && forms::equal_ignoring_case(text.substr(0, prefix.size()), prefix);
}

}

std::pair<int, int> SortedRowsBeginningWith(
    int count, const std::function<std::string(int)>& entry, const std::string& prefix)
{
    int low = 0;
    int high = count;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (forms::list_order_less(entry(middle), prefix))
            low = middle + 1;
        else
            high = middle;
    }
    const int first = low;
    high = count;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (starts_with_in_list_order(entry(middle), prefix))
            low = middle + 1;
        else
            high = middle;
    }
    return { first, low };
}

std::vector<int> SortedRowsOfItem(int count, const std::function<std::string(int)>& entry, const std::string& id)
{
    // "ID: DESCRIPTION", or with blanks before the colon where a stored
    // identifier ends in them; its letters outside ASCII in either case,
    // which the lists' order holds apart.
    const std::string wanted = vb::Trim(id);
    const vb::UpperSpellings spellings = services::ItemIdSpellings(services::HeldItemId(wanted));
    std::vector<std::string> prefixes;
    for (const std::string& spelling : spellings.texts) {
        prefixes.push_back(spellings.whole ? spelling + ":" : spelling);
        if (spellings.whole)
            prefixes.push_back(spelling + " ");
    }
    std::vector<int> rows;
    for (const std::string& prefix : prefixes) {
        const auto [first, last] = SortedRowsBeginningWith(count, entry, prefix);
        for (int row = first; row < last; ++row)
            if (EntryOfItem(entry(row), wanted))
                rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

std::vector<int> SortedRowsOfChange(
    int count, const std::function<std::string(int)>& entry, const services::ItemChange& change)
{
    if (!change.many()) {
        std::vector<int> rows = SortedRowsOfItem(count, entry, change.id);
        // Of the entries of items alike but for letter case, the changed one's.
        if (!change.exactly.empty())
            std::erase_if(rows, [&](int row) { return !change.concerns(EntryItemId(entry(row))); });
        return rows;
    }
    std::vector<int> rows;
    for (int row = 0; row < count; ++row) {
        forms::keep_windows_painted(); // a bulk delete's walk of 200,000 entries
        const std::string text = entry(row);
        if (change.concerns(std::string_view(text).substr(0, text.find(':'))))
            rows.push_back(row);
    }
    return rows;
}

bool EntryOfHeldItem(std::string_view entry, std::string_view heldId)
{
    std::size_t at = entry.find_first_not_of(' ');
    for (const char wanted : heldId) {
        if (at >= entry.size())
            return false;
        const auto c = static_cast<unsigned char>(entry[at++]);
        // A letter outside ASCII is upper-cased by the runtime's own rule.
        if (c >= 0x80 || static_cast<unsigned char>(wanted) >= 0x80)
            return EntryOfItem(std::string(entry), std::string(heldId));
        if (std::toupper(c) != wanted)
            return false;
    }
    at = entry.find_first_not_of(' ', std::min(at, entry.size()));
    return at == std::string_view::npos || entry[at] == ':';
}

std::string EntryWithItemId(const std::string& entry, const std::string& id)
{
    const auto colon = entry.find(':');
    return id + (colon == std::string::npos ? std::string() : entry.substr(colon));
}

bool FollowItemInSortedList(forms::ListBox& list, const services::ItemChange& change)
{
    const std::vector<int> rows = RowsOfChange(list, change);
    struct Renamed {
        std::string entry;
        bool ticked;
    };
    std::vector<Renamed> renamed;
    if (!change.removed())
        for (const int row : rows)
            skip_on_error([&] {
                renamed.push_back({ EntryWithItemId(list.list(row), change.newId),
                    list.style() == forms::vbListBoxCheckbox && list.selected(row) });
            });
    skip_on_error([&] { list.remove_items(rows); });
    for (Renamed& entry : renamed)
        skip_on_error([&] {
            list.add_item(std::move(entry.entry));
            if (entry.ticked)
                list.set_selected(list.new_index(), true, forms::FireEvents::No);
        });
    return !rows.empty();
}

std::string ItemNodeTag(const std::string& id) { return services::HeldItemId(id); }

int RemoveItemNodes(forms::TreeView& tree, const services::ItemChange& change)
{
    std::vector<forms::Node*> doomed;
    for (const std::string& id : change.removedIds()) {
        forms::keep_windows_painted();
        const std::vector<forms::Node*> nodes = tree.tagged(ItemNodeTag(id));
        doomed.insert(doomed.end(), nodes.begin(), nodes.end());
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
    // Counted before the removal: a parent inside a branch that goes is
    // counted in vain, which costs less than a walk up from every node (an
    // item of a chain thousands deep stands under each item above it).
    std::unordered_map<forms::Node*, int> going; // each parent's children that go
    for (forms::Node* node : doomed)
        if (forms::Node* parent = node->parent())
            ++going[parent];
    for (const auto& counted : going)
        skip_on_error([&] { recount_children(*counted.first, counted.second); });
    skip_on_error([&] { tree.remove(doomed); });
    if (selectionGoes && place) {
        skip_on_error([&] { tree.set_selected_item(place); });
        skip_on_error([&] { place->shown_self_or_ancestor().ensure_visible(); });
    }
    return static_cast<int>(doomed.size());
}

bool NodeItemStillStored(forms::Node& node)
{
    // A tree that follows the registry names the item as stored now once
    // other copies' renames are followed.
    services::FollowRenamesByOtherCopies();
    return services::LookUpOrLetGo(NodeItemId(node)) == services::ItemIdLookup::Taken;
}

void FollowItemsInListing()
{
    struct MainListing { };
    services::FollowItems<MainListing>([](const services::ItemChange& change) {
        if (!change.removed() || !forms::is_loaded<frmMain>())
            return;
        frmMain& f = mainwindow::main_window();
        let_go_in_listing(f, change);
        let_go_in_main_tree(f, change);
    });
}

}
