#include "services/ItemParents.h"

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/Strings.h"
#include "services/ItemRegistry.h"

#include <optional>
#include <unordered_set>

namespace services {

namespace {

// The stored parent of an item; nothing when no item has the identifier.
std::optional<std::string> stored_parent(dao::Database& db, const std::string& id)
{
    auto rs = db.OpenRecordset("SELECT ParentItem FROM Equip WHERE e_ID = ?", { id });
    std::optional<std::string> parent;
    if (!rs.Eof())
        parent = HeldItemId(vb::text_of(rs["ParentItem"]));
    rs.Close();
    return parent;
}

}

ParentCheck CheckParentItem(dao::Database& db, const std::string& itemId, const std::string& parentId)
{
    const std::string item = HeldItemId(itemId);
    std::string at = HeldItemId(parentId);
    if (at.empty())
        return ParentCheck::Accepted;
    if (at == item)
        return ParentCheck::Loop;
    const std::optional<std::string> first = stored_parent(db, at);
    if (!first)
        return ParentCheck::NotStored;
    // Each ancestor once: a loop already stored above ends the walk.
    std::unordered_set<std::string> seen { at };
    for (std::optional<std::string> next = first; next && !next->empty(); next = stored_parent(db, at)) {
        at = *next;
        if (at == item)
            return ParentCheck::Loop;
        if (!seen.insert(at).second)
            break;
    }
    return ParentCheck::Accepted;
}

}
