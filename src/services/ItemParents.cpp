#include "services/ItemParents.h"

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/Strings.h"
#include "services/ItemRegistry.h"
#include "services/ItemRows.h"

#include <optional>
#include <unordered_set>

namespace services {

namespace {

// The stored parent of an item; nothing when no item has the identifier.
std::optional<std::string> stored_parent(dao::Database& db, const std::string& id)
{
    auto rs = OpenItemRecord(db, "ParentItem", id);
    std::optional<std::string> parent;
    if (!rs.Eof())
        parent = HeldItemId(vb::text_of(rs["ParentItem"]));
    rs.Close();
    return parent;
}

// The first item of the stored chain upwards from `from` (itself included)
// whose parent is `wanted`, `from`'s own parent being `fromParent` as read.
// Each item once: a loop already stored above ends the walk, as does an
// item without a parent or one that is not stored.
std::optional<std::string> item_naming_as_parent(dao::Database& db, const std::string& from,
    std::optional<std::string> fromParent, const std::string& wanted)
{
    std::unordered_set<std::string> seen { from };
    for (std::string at = from; fromParent && !fromParent->empty();) {
        if (*fromParent == wanted)
            return at;
        at = *fromParent;
        if (!seen.insert(at).second)
            break;
        fromParent = stored_parent(db, at);
    }
    return std::nullopt;
}

}

ParentCheck CheckParentItem(dao::Database& db, const std::string& itemId, const std::string& parentId)
{
    const std::string item = HeldItemId(itemId);
    const std::string parent = HeldItemId(parentId);
    if (parent.empty())
        return ParentCheck::Accepted;
    if (parent == item)
        return ParentCheck::Loop;
    // The parent's row, read once: it tells that the parent is stored and
    // where the walk up from it goes.
    std::optional<std::string> grandparent = stored_parent(db, parent);
    if (!grandparent)
        return ParentCheck::NotStored;
    return item_naming_as_parent(db, parent, std::move(grandparent), item) ? ParentCheck::Loop
                                                                           : ParentCheck::Accepted;
}

std::optional<std::string> RenameWouldLoopAt(dao::Database& db, const std::string& itemId, const std::string& newId)
{
    const std::string item = HeldItemId(itemId);
    return item_naming_as_parent(db, item, stored_parent(db, item), HeldItemId(newId));
}

void ReleaseChildrenOf(dao::Database& db, const ItemRows& item)
{
    const RowCondition children = item.where("ParentItem");
    db.Execute("Update Equip set ParentItem = '' where " + children.sql, dao::dbFailOnError, children.params);
}

void ReleaseChildrenOfCategory(dao::Database& db, const std::string& category)
{
    // A row rewritten costs about as much as one deleted: the children that
    // go with the category are not rewritten first.
    db.Execute("Update Equip set ParentItem = '' where ParentItem in (Select Trim(e_ID) from Equip where e_Cat = ?) "
               "and (e_Cat Is Null or e_Cat <> ?)",
        dao::dbFailOnError, { category, category });
}

}
