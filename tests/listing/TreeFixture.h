#pragma once

#include "ListingFixture.h"
#include "listing/ItemTree.h"
#include "listing/TreeOutline.h"
#include "listing/TreeGroupTypes.h"
#include "listing/RefreshListing.h"
#include "services/SharedState.h"

#include <string>
#include <vector>

namespace listing::testing {

// The main window with the listing's and the tree's handlers, the group
// types in their list and a fresh tree state.
class TreeFixture : public ListingFixture {
protected:
    TreeFixture()
    {
        tree_view_state() = TreeViewState {};
        hierarchy_buffer() = HierarchyBuffer {};
        f.cboSortType.clear();
        for (const TreeGroupType& type : TreeGroupTypes())
            f.cboSortType.add_item(type.text);
        f.cboSortType.set_text(kStartUpGroupType, forms::FireEvents::No);
    }
    ~TreeFixture() override { tree_view_state() = TreeViewState {}; }

    // Sets a column of one item.
    void set_column(const std::string& id, const std::string& column, const vb::Variant& value)
    {
        execute("UPDATE Equip SET " + column + " = ? WHERE e_ID = ?", { value, id });
    }

    // The tree as "text|image" per node in the tree's order, items indented.
    std::vector<std::string> nodes() const
    {
        std::vector<std::string> result;
        for (const forms::Node* group : f.TV1.roots()) {
            result.push_back(group->text() + "|" + group->image());
            for (const forms::Node* item : group->child_nodes())
                result.push_back("  " + item->text() + "|" + item->image());
        }
        return result;
    }

    // Every item listed and loaded, as after start-up.
    void list_everything()
    {
        leading_filters();
        RefreshListing();
    }
};

}
