/*
 * Finds which of some stored items the tree shows differently from what a build would now place.
 * RowsStandingOtherwise reads the rows in batches through a single StandingOtherwise reader, which
 * judges each row as it arrives and keeps those that differ. Both sides compare as trimmed text,
 * the stored side also upper-cased by TreeItemOf, so a difference of case in the database alone is
 * no change.
 */
#include "listing/hierarchy/TreeRows.h"

#include "listing/DeletedItems.h"
#include "listing/hierarchy/HierarchyCommands.h"
#include "platform/dao/Database.h"
#include "platform/dao/RowReader.h"
#include "platform/forms/TreeView.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"

#include <algorithm>

namespace listing {

namespace {

// Keys looked up by the identifiers' index in one statement.
constexpr std::size_t kBatch = 500;

// An empty tag stands for no parent and is not looked up in the tree.
bool shown(const forms::TreeView& tree, const std::string& tag) { return !tag.empty() && !tree.tagged(tag).empty(); }

// Whether the item stands in the tree otherwise than a build would put it.
bool stands_otherwise(const forms::TreeView& tree, const TreeRow& row, bool complete)
{
    const TreeItem& item = row.item;
    const std::string& parentTag = row.parentTag;
    const std::vector<forms::Node*> nodes = tree.tagged(ItemNodeTag(item.id));
    const bool parentShown = shown(tree, parentTag);
    if (nodes.empty())
        return complete || parentShown;
    // An item without a description reads "P1: " and is trimmed to "P1:" before the comparison.
    const std::string text = vb::Trim(item.text());
    bool underParent = false;
    for (const forms::Node* node : nodes) {
        if (NodeEntryText(node->text(), node->children()) != text)
            return true;
        // A node without a parent is a root and is passed over here: it neither differs nor counts
        // as standing under the parent.
        if (const forms::Node* above = node->parent()) {
            if (above->tag() != parentTag)
                return true;
            underParent = true;
        }
    }
    // An item shown only as a root still differs when its parent is in the tree, for a node is
    // wanted there too.
    return parentShown && !underParent;
}

class StandingOtherwise : public dao::RowReader {
public:
    StandingOtherwise(const forms::TreeView& tree, bool complete)
        : m_tree(tree)
        , m_complete(complete)
    {
    }

    void columns(const std::vector<std::string>&) override { }
    void row(const dao::RowView& row) override
    {
        TreeRow read { TreeItemOf(row.value(0), row.value(1)), ItemNodeTag(vb::text_of(row.value(2))) };
        if (stands_otherwise(m_tree, read, m_complete))
            rows.push_back(std::move(read));
    }

    std::vector<TreeRow> rows;

private:
    const forms::TreeView& m_tree;
    bool m_complete;
};

}

TreeItem TreeItemOf(const vb::Variant& id, const vb::Variant& desc)
{
    return { vb::UCase(vb::Trim(vb::text_of(id))), vb::UCase(vb::Trim(vb::text_of(desc))) };
}

std::vector<TreeRow> RowsStandingOtherwise(
    dao::Database& db, const forms::TreeView& tree, const std::vector<std::string>& keys, bool complete)
{
    StandingOtherwise rows(tree, complete);
    // 1200 keys make statements of 500, 500 and 200; no keys, no statement.
    for (std::size_t at = 0; at < keys.size(); at += kBatch) {
        const std::size_t count = std::min(kBatch, keys.size() - at);
        // The first marker is part of the text, so the loop adds count - 1 more.
        std::string sql = "SELECT e_ID, e_Desc, ParentItem FROM Equip WHERE e_ID IN (?";
        for (std::size_t i = 1; i < count; ++i)
            sql += ", ?";
        db.ReadRows(sql + ")", rows, dao::Params(keys.begin() + static_cast<long>(at), keys.begin() + static_cast<long>(at + count)));
    }
    return std::move(rows.rows);
}

}
