#include "services/ItemRegistry.h"

#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/forms/Driver.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"
#include "services/Databases.h"
#include "services/Followers.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace services {

namespace {

const vb::FailureReport kLookupReport { "KD122", "Retrieval Error", "Could not retrieve data from database." };

Followers<ItemChange>& followers()
{
    static Followers<ItemChange> holders;
    return holders;
}

}

std::string HeldItemId(std::string_view id) { return vb::UCase(vb::Trim(id)); }

bool ItemChange::concerns(std::string_view heldId) const
{
    return many() ? together.count(HeldItemId(heldId)) > 0 : HeldItemId(heldId) == id;
}

std::vector<std::string> ItemChange::removedIds() const
{
    if (!removed())
        return {};
    if (!many())
        return { id };
    return { together.begin(), together.end() };
}

std::string ItemChange::renamed(const std::string& heldId) const
{
    return kind == Kind::Renamed && concerns(heldId) ? newId : heldId;
}

void FollowItems(std::type_index holder, ItemFollower follower)
{
    followers().follow(holder, std::move(follower));
}

void AnnounceItemRemoved(const std::string& id)
{
    followers().announce({ ItemChange::Kind::Removed, HeldItemId(id), {}, {} });
}

void AnnounceItemRenamed(const std::string& id, const std::string& newId)
{
    followers().announce({ ItemChange::Kind::Renamed, HeldItemId(id), HeldItemId(newId), {} });
}

void AnnounceItemsRemoved(const std::vector<std::string>& ids)
{
    if (ids.size() == 1) {
        AnnounceItemRemoved(ids.front());
        return;
    }
    ItemChange change;
    for (const std::string& id : ids)
        change.together.insert(HeldItemId(id));
    if (!change.together.empty())
        followers().announce(change);
}

void LetGoOfDeletedItem(const std::string& id)
{
    AnnounceItemRemoved(id);
    SayItemDoesNotExist(vb::Trim(id));
}

void SayItemDoesNotExist(const std::string& id)
{
    vb::skip_on_error([&] {
        forms::MsgBox("Equipment ID " + id + " does not exist.", forms::vbOKOnly | forms::vbCritical, "ID Not Found");
    });
}

ItemIdLookup LookUpItemId(const std::string& id)
{
    bool stored = false;
    const bool looked = vb::RetryLoop(kLookupReport, [&](vb::Attempt& attempt) {
        auto db = OpenEquipmentDb(attempt, dao::AttemptWork::Reads);
        stored = ItemIsStored(db, id);
    });
    if (!looked)
        return ItemIdLookup::Failed;
    return stored ? ItemIdLookup::Taken : ItemIdLookup::Free;
}

ItemIdLookup LookUpOrLetGo(const std::string& id)
{
    const ItemIdLookup found = LookUpItemId(id);
    if (found == ItemIdLookup::Free)
        LetGoOfDeletedItem(id);
    return found;
}

namespace {

// The identifiers of `held` that no row of Equip has, in the order given.
// Asked for in batches, each found by the identifiers' index.
std::vector<std::string> not_stored(dao::Database& db, const std::vector<std::string>& held)
{
    constexpr std::size_t kBatch = 500;
    std::unordered_set<std::string> stored;
    for (std::size_t from = 0; from < held.size(); from += kBatch) {
        const std::size_t to = std::min(held.size(), from + kBatch);
        std::string marks;
        dao::Params params;
        for (std::size_t i = from; i < to; ++i) {
            marks += marks.empty() ? "?" : ",?";
            params.emplace_back(held[i]);
        }
        auto rs = db.OpenRecordset("SELECT e_id FROM Equip WHERE e_id IN (" + marks + ")", params);
        for (; !rs.Eof(); rs.MoveNext())
            stored.insert(HeldItemId(vb::text_of(rs.Fields(0L).Value())));
        rs.Close();
    }
    std::vector<std::string> gone;
    for (const std::string& id : held)
        if (stored.count(id) == 0)
            gone.push_back(id);
    return gone;
}

}

ItemIdLookup LookUpOrLetGo(const std::vector<std::string>& ids)
{
    std::vector<std::string> held;
    std::unordered_set<std::string> seen;
    for (const std::string& id : ids)
        if (seen.insert(HeldItemId(id)).second)
            held.push_back(HeldItemId(id));
    std::vector<std::string> gone;
    const bool looked = vb::RetryLoop(kLookupReport, [&](vb::Attempt& attempt) {
        auto db = OpenEquipmentDb(attempt, dao::AttemptWork::Reads);
        dao::ReadTransaction one_read(db);
        gone = not_stored(db, held);
    });
    if (!looked)
        return ItemIdLookup::Failed;
    if (gone.empty())
        return ItemIdLookup::Taken;
    std::sort(gone.begin(), gone.end());
    AnnounceItemsRemoved(gone);
    std::string named;
    for (const std::string& id : gone)
        named += (named.empty() ? "" : ", ") + id;
    SayItemDoesNotExist(named);
    return ItemIdLookup::Free;
}

bool ItemIsStored(dao::Database& db, const std::string& id)
{
    return !db.OpenRecordset("SELECT e_id FROM Equip where e_id = ?", { HeldItemId(id) }).Eof();
}

}
