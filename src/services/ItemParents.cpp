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
// whose parent is `wanted`. Each item once: a loop already stored above ends
// the walk, as does an item without a parent or one that is not stored.
std::optional<std::string> item_naming_as_parent(dao::Database& db, const std::string& from, const std::string& wanted)
{
    std::unordered_set<std::string> seen;
    for (std::string at = from; seen.insert(at).second;) {
        const std::optional<std::string> parent = stored_parent(db, at);
        if (!parent || parent->empty())
            break;
        if (*parent == wanted)
            return at;
        at = *parent;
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
    if (!stored_parent(db, parent))
        return ParentCheck::NotStored;
    return item_naming_as_parent(db, parent, item) ? ParentCheck::Loop : ParentCheck::Accepted;
}

std::optional<std::string> RenameWouldLoopAt(dao::Database& db, const std::string& itemId, const std::string& newId)
{
    return item_naming_as_parent(db, HeldItemId(itemId), HeldItemId(newId));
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
