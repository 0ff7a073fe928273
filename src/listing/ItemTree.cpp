/*
 * Fills the main window's tree with the items the filters let through, gathered under one node per
 * value of a chosen column. LoadItemTree wraps the build in a focus keeper and a retry loop; every
 * attempt clears the tree first, so what a failed one left is not doubled. The group type supplies
 * both the column read and the image of the group nodes. The expansion choice and the item count
 * live in one shared state.
 */
#include "listing/ItemTree.h"

#include "listing/DeletedItems.h"
#include "listing/Filters.h"
#include "listing/ListingQuery.h"
#include "listing/TreeGroupTypes.h"
#include "mainwindow/layout/DetailPane.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/TreeView.h"
#include "platform/forms/Driver.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"
#include "services/Databases.h"

#include <string>
#include <unordered_map>

namespace listing {

namespace {

using mainwindow::frmMain;

const vb::FailureReport kTreeReport { "KD173", "Retrieval Error", "Could not retrieve data from database." };

// The listing's statement with the group column read as well; the filter
// values stay bound, so any company name gets its tree.
ListingStatement tree_statement(const FilterTexts& filters, const TreeGroupType& type)
{
    // A bound parameter can stand for a value but not for a column, so the column name is spliced
    // into the SQL. build_tree reads it back under the name GroupValue.
    ListingStatement statement = ListingQuery(filters, ", " + std::string(type.column) + " AS GroupValue");
    statement.sql += " order by e_ID ASC";
    return statement;
}

std::string group_text_of(const vb::Variant& value)
{
    // A value that is blank once trimmed falls under kNotAssigned, so its items still stand under
    // a group.
    const std::string text = vb::Trim(vb::text_of(value));
    return text.empty() ? kNotAssigned : text;
}

void build_tree(frmMain& f, vb::Attempt& attempt)
{
    auto& state = tree_view_state();
    f.TV1.set_visible(false);
    forms::DoEvents();
    f.TV1.clear();
    state.gTreeNodeCount = 0;

    // An unknown sort type raises only after the tree is hidden and emptied, so no groups of the
    // earlier type stay on show.
    const TreeGroupType* type = FindTreeGroupType(f.cboSortType.text());
    if (!type)
        vb::raise(5, "Invalid procedure call or argument");
    const FilterTexts filters { f.Combo1.text(), f.Combo20.text(), f.Combo21.text(), f.Combo22.text() };
    auto db = services::OpenEquipmentDb(attempt);
    const ListingStatement statement = tree_statement(filters, *type);
    auto rs = db.OpenRecordset(statement.sql, statement.params);
    attempt.on_close([rs]() mutable { rs.Close(); });

    const bool everyItem = ListsRetiredItems(filters.category);
    const dao::Field id = rs.Fields("e_id");
    const dao::Field desc = rs.Fields("e_desc");
    const dao::Field retired = rs.Fields("e_DateRetired");
    const dao::Field group = rs.Fields("GroupValue");
    // Groups stand in the order their texts are first met, not sorted.
    std::unordered_map<std::string, forms::Node*> groups;
    for (; !rs.Eof(); rs.MoveNext()) {
        if (!everyItem && IsRetired(retired.Value()))
            continue;
        const std::string itemId = vb::Trim(vb::text_of(id.Value()));
        const std::string itemText = itemId + ": " + vb::Trim(vb::text_of(desc.Value()));
        const std::string groupText = group_text_of(group.Value());
        // The pointer is null only until the group's node is added just below; later rows with the
        // same text reuse that node.
        auto [at, isNew] = groups.try_emplace(groupText, nullptr);
        if (isNew)
            at->second = &f.TV1.add("x" + groupText, groupText, type->imageKey);
        // Item A1 described as Pump shows "A1: Pump" under the key "A1: Pump (A1)".
        f.TV1.add(*at->second, forms::tvwChild, itemText + " (" + itemId + ")", itemText, "CHILD")
            .set_tag(ItemNodeTag(itemId));
        state.gTreeNodeCount += 1;
    }
    // The counts wait until all rows are in, as children() is final only then: a group of three
    // gets " (3)". Nodes are numbered from 1, and item nodes, having no children, keep their text.
    for (int i = 1; i <= f.TV1.count(); ++i) {
        forms::Node& node = f.TV1.node(i);
        if (node.children() > 0)
            node.set_text(node.text() + " (" + std::to_string(node.children()) + ")");
    }
    f.TV1.set_visible(true);
    ShowSelectedPlace(f.TV1);
    // No item is chosen in a fresh tree; in the list view the listing's item
    // stays shown.
    if (f.Picture39.visible())
        mainwindow::SetDetailContentVisible(false);
}

}

TreeViewState& tree_view_state()
{
    static TreeViewState state;
    return state;
}

void LoadItemTree()
{
    frmMain& f = mainwindow::main_window();
    // The focus keeper encloses the whole retry loop, so the focus is noted before the first
    // attempt hides the tree.
    KeepingTreeFocus([&] { vb::RetryLoop(kTreeReport, [&](vb::Attempt& attempt) { build_tree(f, attempt); }); });
}

void ShowSelectedPlace(forms::TreeView& tree)
{
    forms::Node* node = tree.selected_item();
    if (!node && !tree.roots().empty())
        node = tree.roots().front();
    // An empty tree has neither a selection nor a root, and nothing is scrolled.
    if (!node)
        return;
    node->shown_self_or_ancestor().ensure_visible();
}

void KeepingTreeFocus(const std::function<void()>& change)
{
    frmMain& f = mainwindow::main_window();
    // Must be read before the change runs, since hiding the tree already moves the focus away.
    const bool hadFocus = f.TV1.has_focus();
    change();
    if (hadFocus && f.TV1.can_take_focus())
        vb::skip_on_error([&] { f.TV1.set_focus(); });
}

}
