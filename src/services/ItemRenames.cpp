// Other copies' renames, as the item registry follows them
// (FollowRenamesByOtherCopies and RenamedByOtherCopy in ItemRegistry.h).

#include "platform/dao/Database.h"
#include "platform/vb/GuardedBlock.h"
#include "services/Databases.h"
#include "services/ItemRegistry.h"
#include "services/TableChanges.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace services {

namespace {

using Rename = std::pair<std::string, std::string>;

const vb::FailureReport kSilent { "", "", "", vb::ReportKind::Silent };

// Where the registry stands in the journal of item changes: every rename
// journaled after it is still to be followed.
TableWatch& renames_seen()
{
    static TableWatch watch("Equip");
    return watch;
}

// The renames followed in this run, old identifier to new, as the holders
// hold them: a window that still holds an old identifier (one that could
// not follow at the time, as a listing locked for an edit) meets it
// renamed, not gone. An identifier any later change names (a new item
// under it, a rename of it) leaves this; where the journal cannot tell
// what changed, all of it goes.
std::unordered_map<std::string, std::string>& followed_renames()
{
    static std::unordered_map<std::string, std::string> renames;
    return renames;
}

// The renames as the holders meet them: a chain (A to B, then B to C) as
// the one rename from the first identifier to the last, in the order each
// chain began.
std::vector<Rename> chained(const std::vector<dao::JournalEntries::Renamed>& renamed)
{
    std::vector<Rename> chains;
    for (const dao::JournalEntries::Renamed& rename : renamed) {
        const auto going_on = std::find_if(
            chains.begin(), chains.end(), [&](const Rename& chain) { return chain.second == rename.from; });
        if (going_on != chains.end())
            going_on->second = rename.to;
        else
            chains.emplace_back(rename.from, rename.to);
    }
    return chains;
}

// The renames the holders are to follow, as `db` stores the items now: the
// old identifier stored no more (in any spelling), the new one stored, and
// the two not one to the registry. A rename this copy made has been
// followed already; one undone since, or whose old identifier a new item
// took, is no rename to follow.
std::vector<Rename> to_follow(dao::Database& db, const std::vector<dao::JournalEntries::Renamed>& renamed)
{
    std::vector<Rename> follow;
    for (const Rename& chain : chained(renamed)) {
        const std::string from = HeldItemId(chain.first);
        const std::string to = HeldItemId(chain.second);
        if (from.empty() || to.empty() || from == to || ItemIsStored(db, from) || !ItemIsStored(db, to))
            continue;
        follow.emplace_back(from, to);
    }
    return follow;
}

void remember(const TableChanges& changes, const std::vector<Rename>& followed)
{
    auto& renames = followed_renames();
    if (changes.kind == TableChanges::Kind::All)
        renames.clear();
    for (const std::string& key : changes.keys)
        renames.erase(HeldItemId(key));
    for (const auto& [from, to] : followed)
        renames[from] = to;
}

// Where an item followed earlier as renamed from `held` stands now, along
// later renames; nothing when it was not.
std::optional<std::string> renamed_earlier(const std::string& held)
{
    const auto& renames = followed_renames();
    std::unordered_set<std::string> passed { held };
    std::optional<std::string> now;
    for (auto at = renames.find(held); at != renames.end() && passed.insert(at->second).second;
         at = renames.find(at->second))
        now = at->second;
    return now;
}

bool g_following = false;

}

std::vector<std::pair<std::string, std::string>> FollowRenamesByOtherCopies()
{
    // A holder that follows a rename may meet an item gone, which asks
    // again: the renames read once are followed once.
    if (g_following)
        return {};
    g_following = true;
    struct Done {
        ~Done() { g_following = false; }
    } done;
    TableChanges changes;
    std::vector<Rename> follow;
    const bool read = vb::RetryLoop(kSilent, [&](vb::Attempt& attempt) {
        auto db = OpenEquipmentDb(attempt, dao::AttemptWork::Reads);
        dao::ReadTransaction one_read(db);
        changes = renames_seen().since_seen(db);
        follow = changes.kind == TableChanges::Kind::Rows ? to_follow(db, changes.renamed) : std::vector<Rename> {};
        one_read.commit();
    });
    if (!read)
        return {};
    // Moved on before the holders follow, so that none of them reads the
    // same renames again.
    renames_seen().seen(changes);
    remember(changes, follow);
    for (const Rename& rename : follow)
        AnnounceItemRenamed(rename.first, rename.second);
    return follow;
}

bool RenamedByOtherCopy(const std::string& id)
{
    const std::string held = HeldItemId(id);
    const std::vector<Rename> followed = FollowRenamesByOtherCopies();
    if (std::any_of(followed.begin(), followed.end(), [&](const Rename& rename) { return rename.first == held; }))
        return true;
    const std::optional<std::string> now = renamed_earlier(held);
    if (!now)
        return false;
    bool renamed = false;
    const bool read = vb::RetryLoop(kSilent, [&](vb::Attempt& attempt) {
        auto db = OpenEquipmentDb(attempt, dao::AttemptWork::Reads);
        dao::ReadTransaction one_read(db);
        renamed = !ItemIsStored(db, held) && ItemIsStored(db, *now);
        one_read.commit();
    });
    if (!read || !renamed)
        return false;
    // Whoever still held the old identifier follows now; the others hold
    // nothing of it.
    AnnounceItemRenamed(held, *now);
    return true;
}

}
