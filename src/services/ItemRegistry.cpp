#include "services/ItemRegistry.h"

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/RowReader.h"
#include "platform/forms/Driver.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"
#include "services/Databases.h"
#include "services/Followers.h"
#include "services/ItemRows.h"
#include "services/TableChanges.h"

#include <algorithm>
#include <unordered_set>
#include <optional>
#include <utility>

namespace services {

namespace {

const vb::FailureReport kLookupReport { "KD122", "Retrieval Error", "Could not retrieve data from database." };

Followers<ItemChange>& followers()
{
    static Followers<ItemChange> holders;
    return holders;
}

struct AskedToCatchUp { };

Followers<AskedToCatchUp>& catching_up()
{
    static Followers<AskedToCatchUp> holders;
    return holders;
}

}

std::string HeldItemId(std::string_view id) { return vb::UCase(vb::Trim(id)); }

namespace {

// The identifier as the registry holds it, where that is the text itself
// less its blanks (ASCII without small letters, as stored identifiers
// mostly are): a holder walking a list of 200,000 entries asks for each.
std::optional<std::string_view> already_held(std::string_view id)
{
    const std::size_t first = id.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::string_view();
    id = id.substr(first, id.find_last_not_of(' ') - first + 1);
    for (const char c : id)
        if (static_cast<unsigned char>(c) >= 0x80 || (c >= 'a' && c <= 'z'))
            return std::nullopt;
    return id;
}

}

bool ItemChange::concerns(std::string_view heldId) const
{
    if (!exactly.empty())
        return vb::Trim(heldId) == vb::Trim(exactly);
    if (const std::optional<std::string_view> held = already_held(heldId))
        return many() ? together.find(*held) != together.end() : *held == id;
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

void FollowOtherCopies(std::type_index holder, std::function<void()> catchUp)
{
    catching_up().follow(holder, [catchUp = std::move(catchUp)](const AskedToCatchUp&) { catchUp(); });
}

void CatchUpWithOtherCopies()
{
    FollowRenamesByOtherCopies();
    catching_up().announce({});
}

void AnnounceItemRemoved(const std::string& id)
{
    followers().announce({ ItemChange::Kind::Removed, HeldItemId(id), {}, {}, {} });
}

void AnnounceItemRenamed(const std::string& id, const std::string& newId)
{
    followers().announce({ ItemChange::Kind::Renamed, HeldItemId(id), HeldItemId(newId), {}, {} });
}

namespace {

// Only what names the item exactly as stored, where a namesake in another
// letter case stays.
ItemChange of_stored(ItemChange change, const ItemRows& item)
{
    if (item.twinned())
        change.exactly = item.stored();
    return change;
}

}

void AnnounceItemRemoved(const ItemRows& item)
{
    followers().announce(of_stored({ ItemChange::Kind::Removed, HeldItemId(item.stored()), {}, {}, {} }, item));
}

void AnnounceItemRenamed(const ItemRows& item, const std::string& newId)
{
    followers().announce(
        of_stored({ ItemChange::Kind::Renamed, HeldItemId(item.stored()), HeldItemId(newId), {}, {} }, item));
}

void AnnounceItemsRemoved(const std::vector<std::string>& ids)
{
    if (ids.size() == 1) {
        AnnounceItemRemoved(ids.front());
        return;
    }
    ItemChange change;
    change.together.reserve(ids.size());
    for (const std::string& id : ids)
        change.together.insert(HeldItemId(id));
    if (!change.together.empty())
        followers().announce(change);
}

namespace {

// False where another copy renamed the item: followed, nothing said.
bool let_go_unless_renamed(const std::string& id)
{
    if (RenamedByOtherCopy(id))
        return false;
    AnnounceItemRemoved(id);
    SayItemDoesNotExist(vb::Trim(id));
    return true;
}

}

void LetGoOfDeletedItem(const std::string& id) { let_go_unless_renamed(id); }

void SayNamedItemGone(const std::string& id)
{
    if (!let_go_unless_renamed(id))
        SayItemDoesNotExist(vb::Trim(id));
}

void SayItemDoesNotExist(const std::string& id)
{
    vb::skip_on_error([&] {
        forms::MsgBox("Equipment ID " + id + " does not exist.", forms::vbOKOnly | forms::vbCritical, "ID Not Found");
    });
}

namespace {

ItemIdLookup look_up(const std::function<bool(dao::Database&)>& taken)
{
    bool stored = false;
    const bool looked = vb::RetryLoop(kLookupReport, [&](vb::Attempt& attempt) {
        auto db = OpenEquipmentDb(attempt, dao::AttemptWork::Reads);
        stored = taken(db);
    });
    if (!looked)
        return ItemIdLookup::Failed;
    return stored ? ItemIdLookup::Taken : ItemIdLookup::Free;
}

}

ItemIdLookup LookUpItemId(const std::string& id)
{
    return look_up([&](dao::Database& db) { return ItemIsStored(db, id); });
}

ItemIdLookup LookUpItemIdBesides(const std::string& id, const std::string& itself)
{
    return look_up([&](dao::Database& db) { return ItemIdTakenBesides(db, id, itself); });
}

bool ItemIdTakenBesides(dao::Database& db, const std::string& id, const std::string& itself)
{
    const std::vector<std::string> stored = StoredItemIds(db, HeldItemId(id));
    return std::any_of(stored.begin(), stored.end(), [&](const std::string& other) { return other != itself; });
}

ItemIdLookup LookUpOrLetGo(const std::string& id)
{
    const ItemIdLookup found = LookUpItemId(id);
    if (found == ItemIdLookup::Free)
        let_go_unless_renamed(id);
    return found;
}

namespace {

// Up to this many items are looked up by the identifiers' index, a batch
// in each statement; more are found in one pass over the stored
// identifiers, which costs what the register holds. A batch is looked up
// with the index the start-up keeps; a file without it is read whole for
// each batch, so the batches are few.
constexpr std::size_t kLookedUpByIndex = 2000;
constexpr std::size_t kBatch = 500;

// Takes out of `missing` every identifier a row read has.
class TakeOutStored : public dao::RowReader {
public:
    explicit TakeOutStored(std::unordered_set<std::string>& missing)
        : m_missing(missing)
    {
    }

    void columns(const std::vector<std::string>&) override { }
    void row(const dao::RowView& row) override
    {
        if (!m_missing.empty())
            m_missing.erase(HeldItemId(vb::text_of(row.value(0))));
    }

private:
    std::unordered_set<std::string>& m_missing;
};

}

namespace {

// The identifiers among `held` that no row of Equip has, read on `db`
// inside the caller's read transaction.
std::vector<std::string> gone_among(dao::Database& db, const std::unordered_set<std::string>& held)
{
    std::unordered_set<std::string> missing = held;
    TakeOutStored reader(missing);
    if (held.size() > kLookedUpByIndex) {
        db.ReadRows("SELECT e_id FROM Equip", reader);
    } else {
        const std::vector<std::string> ids(held.begin(), held.end());
        for (std::size_t at = 0; at < ids.size(); at += kBatch) {
            const std::size_t count = std::min(kBatch, ids.size() - at);
            std::string sql = "SELECT e_id FROM Equip WHERE e_id IN (?";
            for (std::size_t i = 1; i < count; ++i)
                sql += ", ?";
            db.ReadRows(sql + ")", reader, dao::Params(ids.begin() + at, ids.begin() + at + count));
        }
    }
    return { missing.begin(), missing.end() };
}

// The items found gone are let go of everywhere in one change and named in
// one box.
ItemIdLookup let_go_of_gone(std::vector<std::string> gone)
{
    if (gone.empty())
        return ItemIdLookup::Taken;
    // Those another copy renamed are followed under their new identifiers.
    std::erase_if(gone, [](const std::string& id) { return RenamedByOtherCopy(id); });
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

std::unordered_set<std::string> held_ids(const std::vector<std::string>& ids)
{
    std::unordered_set<std::string> held;
    held.reserve(ids.size());
    for (const std::string& id : ids)
        held.insert(HeldItemId(id));
    return held;
}

}

ItemIdLookup LookUpChangedOrLetGo(TableWatch& watch, const std::function<bool(const std::string&)>& shows,
    const std::function<std::vector<std::string>()>& everyShown,
    const std::function<void(dao::Database&, const TableChanges&)>& alsoRead)
{
    FollowRenamesByOtherCopies();
    TableChanges changes;
    std::vector<std::string> gone;
    const bool looked = vb::RetryLoop(kLookupReport, [&](vb::Attempt& attempt) {
        auto db = OpenEquipmentDb(attempt, dao::AttemptWork::Reads);
        dao::ReadTransaction one_read(db);
        changes = watch.since_seen(db);
        std::unordered_set<std::string> changed;
        if (changes.kind == TableChanges::Kind::All)
            changed = held_ids(everyShown());
        for (const std::string& key : changes.keys)
            if (std::string id = HeldItemId(key); shows(id))
                changed.insert(std::move(id));
        gone = gone_among(db, changed);
        if (alsoRead)
            alsoRead(db, changes);
        one_read.commit();
    });
    if (!looked)
        return ItemIdLookup::Failed;
    watch.seen(changes);
    return let_go_of_gone(std::move(gone));
}

bool ItemIsStored(dao::Database& db, const std::string& id) { return !StoredItemIds(db, HeldItemId(id)).empty(); }

namespace {

// How many letters outside ASCII an identifier's spellings vary: each
// doubles the look-ups.
constexpr int kVariedLetters = 5;

// The stored identifiers of one range of the identifiers' index that,
// trimmed and upper-cased, are `held`, each once.
class StoredUnder : public dao::RowReader {
public:
    explicit StoredUnder(std::string held)
        : m_held(std::move(held))
    {
    }

    void columns(const std::vector<std::string>&) override { }
    void row(const dao::RowView& row) override
    {
        std::string id = vb::text_of(row.value(0));
        if (HeldItemId(id) == m_held && std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(std::move(id));
    }

    std::vector<std::string> ids;

private:
    std::string m_held;
};

}

vb::UpperSpellings ItemIdSpellings(std::string_view heldId) { return vb::SpellingsOfUpper(heldId, kVariedLetters); }

// The index compares A to Z without regard to case and every other byte as
// it is: the identifier is looked for in each spelling of its other
// letters, each followed by blanks or nothing (the range up to "!", which
// sorts right after the blank), and among the few identifiers that begin
// with a blank.
std::vector<std::string> StoredItemIds(dao::Database& db, std::string_view id)
{
    const std::string held = vb::UCase(id);
    const vb::UpperSpellings spellings = ItemIdSpellings(held);
    StoredUnder stored(held);
    const std::string range = "SELECT e_id FROM Equip where e_id >= ? and e_id < ?";
    for (const std::string& text : spellings.texts)
        db.ReadRows(range, stored, { text, text + (spellings.whole ? "!" : "\xFF") });
    db.ReadRows(range, stored, { std::string(" "), std::string("!") });
    return std::move(stored.ids);
}

}
