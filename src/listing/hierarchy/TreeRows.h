#pragma once

#include <string>
#include <vector>

namespace dao {
class Database;
}

namespace forms {
class TreeView;
}

namespace vb {
class Variant;
}

namespace listing {

// An item as a node of the hierarchy shows it: its identifier and its
// description, each trimmed and upper-cased; the node's text is the two
// joined by ": " (before the count of its children).
struct TreeItem {
    std::string id;
    std::string desc;

    std::string text() const { return id + ": " + desc; }
};

TreeItem TreeItemOf(const vb::Variant& id, const vb::Variant& desc);

// A stored item as the tree is to show it: under the parent its row names.
struct TreeRow {
    TreeItem item;
    std::string parentTag; // the parent's node tag (services::HeldItemId); empty for none
};

// The items stored under the keys (changed since the tree was built; as the
// file compares identifiers) that stand in the tree otherwise than a build
// would put them now: a node of one shows another text, or stands under
// another parent; or one the tree does not show belongs in it (its parent
// is shown, or `complete`: every item is a root of its own). Read on `db`,
// a few keys to a statement. Items the tree shows that are stored no more
// are the caller's to look up.
std::vector<TreeRow> RowsStandingOtherwise(
    dao::Database& db, const forms::TreeView& tree, const std::vector<std::string>& keys, bool complete);

}
