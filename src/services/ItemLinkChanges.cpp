#include "services/ItemLinkChanges.h"

#include <map>
#include <set>
#include <utility>

#include "platform/dao/Database.h"
#include "platform/dao/Outbox.h"
#include "platform/vb/CountedRecords.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"
#include "services/Databases.h"
#include "services/Outbox.h"

namespace services {

namespace {

const vb::FailureReport kReport { "KD328", "Update Failed", "Error deleting item or associated objects." };

constexpr std::string_view kRemove = "remove";
constexpr std::string_view kRename = "rename";

// A body is a run of counted records (vb::add_counted_record): an
// identifier may hold any character.
void put(std::string& body, std::string_view field) { vb::add_counted_record(body, field); }

// Every record of a body; none when it holds anything else.
std::optional<std::vector<std::string>> records_of(std::string_view body)
{
    std::vector<std::string> fields;
    while (!body.empty()) {
        const std::optional<std::string_view> field = vb::next_counted_record(body);
        if (!field)
            return std::nullopt;
        fields.emplace_back(*field);
    }
    return fields;
}

std::optional<ItemLinkChange::Kind> kind_named(std::string_view text)
{
    if (text == kRemove)
        return ItemLinkChange::Kind::Remove;
    if (text == kRename)
        return ItemLinkChange::Kind::Rename;
    return std::nullopt;
}

// The identifiers of a change: a rename names exactly the item before and
// after; a removal at least one item.
bool take_ids(ItemLinkChange::Kind kind, std::vector<std::string>& fields, std::size_t first,
    std::vector<std::string>& ids, std::string& newId)
{
    if (kind == ItemLinkChange::Kind::Rename) {
        if (fields.size() != first + 2)
            return false;
        ids.push_back(std::move(fields[first]));
        newId = std::move(fields[first + 1]);
        return true;
    }
    if (fields.size() <= first)
        return false;
    ids.assign(std::make_move_iterator(fields.begin() + static_cast<std::ptrdiff_t>(first)),
        std::make_move_iterator(fields.end()));
    return true;
}

std::string item_key(const std::string& id) { return vb::UCase(vb::Trim(id)); }

// The entries a change wrote whose fate it tells its user itself.
std::set<std::pair<std::int64_t, std::int64_t>>& told_by_their_change()
{
    static std::set<std::pair<std::int64_t, std::int64_t>> keys;
    return keys;
}

std::pair<std::int64_t, std::int64_t> key_pair(const dao::OutboxKey& key) { return { key.id, key.mark }; }

// The failure the work on each sibling file met last, noted as the
// `serial`th note: an entry written before that note and held back since
// waits for that failure.
struct NotedFailure {
    vb::Error failure;
    std::uint64_t serial {};
};
std::map<SiblingLinkFile, NotedFailure> g_noted;
std::uint64_t g_notes = 0;

ItemLinkEntries post_for_installed(dao::Database& db, ItemLinkChange change)
{
    ItemLinkEntries entries;
    for (const SiblingLinkFile file : kSiblingLinkFiles) {
        if (!Installed(file))
            continue;
        change.file = file;
        const dao::OutboxKey key = dao::PostToOutbox(db, kSiblingRowsOutboxKind, EncodeItemLinkChange(change));
        told_by_their_change().insert(key_pair(key));
        entries.push_back({ key, file, g_notes });
    }
    return entries;
}

// Lets the change's entries be told by whoever meets them once the change
// has told its user.
class TellingTheirFate {
public:
    explicit TellingTheirFate(const ItemLinkEntries& entries)
        : m_entries(entries)
    {
    }
    ~TellingTheirFate()
    {
        for (const ItemLinkEntry& entry : m_entries)
            told_by_their_change().erase(key_pair(entry.key));
    }
    TellingTheirFate(const TellingTheirFate&) = delete;
    TellingTheirFate& operator=(const TellingTheirFate&) = delete;

private:
    const ItemLinkEntries& m_entries;
};

// Why an entry's rows did not follow; none when they did, or when nothing
// is known to keep them (another copy's drain has them in hand).
std::optional<vb::Error> failure_of(const ItemLinkEntry& entry, const OutboxEntryFate& fate)
{
    if (fate.state == dao::OutboxFate::State::Done)
        return std::nullopt;
    if (fate.failure)
        return fate.failure;
    // Not tried: held back behind an earlier entry of its file that a drain
    // of this program met failing after the change was written.
    const auto noted = g_noted.find(entry.file);
    if (noted != g_noted.end() && noted->second.serial > entry.notesBefore)
        return noted->second.failure;
    return std::nullopt;
}

// What became of each entry, read through one opening of the file; each
// waits, without a failure, where it cannot be read.
std::vector<OutboxEntryFate> fates_of(const ItemLinkEntries& entries)
{
    std::vector<OutboxEntryFate> fates(entries.size());
    vb::skip_on_error([&] {
        dao::Database db = OpenEquipmentDb();
        for (std::size_t i = 0; i < entries.size(); ++i)
            vb::skip_on_error([&] {
                const dao::OutboxFate found = dao::OutboxFateOf(db, entries[i].key);
                fates[i] = { found.state, ReadOutboxFailure(found.failure) };
            });
        db.Close();
    });
    return fates;
}

bool untried(const ItemLinkEntry& entry, const OutboxEntryFate& fate)
{
    return fate.state == dao::OutboxFate::State::Waiting && !failure_of(entry, fate);
}

}

std::string EncodeItemLinkChange(const ItemLinkChange& change)
{
    std::string body;
    put(body, change.kind == ItemLinkChange::Kind::Remove ? kRemove : kRename);
    put(body, FileNameOf(change.file));
    for (const std::string& id : change.ids)
        put(body, id);
    if (change.kind == ItemLinkChange::Kind::Rename)
        put(body, change.newId);
    return body;
}

std::optional<ItemLinkChange> DecodeItemLinkChange(std::string_view body)
{
    auto fields = records_of(body);
    if (!fields || fields->size() < 2)
        return std::nullopt;
    const auto kind = kind_named((*fields)[0]);
    const auto file = LinkFileNamed((*fields)[1]);
    if (!kind || !file)
        return std::nullopt;
    ItemLinkChange change { *kind, *file, {}, {} };
    if (!take_ids(*kind, *fields, 2, change.ids, change.newId))
        return std::nullopt;
    return change;
}

std::optional<EarlierItemLinkChange> DecodeEarlierItemLinkChange(std::string_view body)
{
    auto fields = records_of(body);
    if (!fields || fields->size() < 4)
        return std::nullopt;
    const auto kind = kind_named((*fields)[0]);
    if (!kind)
        return std::nullopt;
    EarlierItemLinkChange change { *kind, std::move((*fields)[1]), std::move((*fields)[2]),
        std::move((*fields)[3]), {}, {} };
    if (!take_ids(*kind, *fields, 4, change.ids, change.newId))
        return std::nullopt;
    return change;
}

const std::string& FolderNamedFor(const EarlierItemLinkChange& change, SiblingLinkFile file)
{
    switch (file) {
    case SiblingLinkFile::Inventory:
        return change.inventoryFolder;
    case SiblingLinkFile::Tasks:
    case SiblingLinkFile::ClosedWorkOrders:
        return change.maintenanceFolder;
    case SiblingLinkFile::PasswordStore:
        break;
    }
    return change.passwordFolder;
}

ItemLinkEntries PostItemLinkRemoval(dao::Database& db, const std::vector<std::string>& ids)
{
    if (ids.empty())
        return {};
    ItemLinkChange change { ItemLinkChange::Kind::Remove, {}, {}, {} };
    change.ids.reserve(ids.size());
    for (const std::string& id : ids)
        change.ids.push_back(item_key(id));
    return post_for_installed(db, std::move(change));
}

ItemLinkEntries PostItemLinkRename(dao::Database& db, const std::string& currentId, const std::string& newId)
{
    return post_for_installed(db, { ItemLinkChange::Kind::Rename, {}, { currentId }, newId });
}

std::optional<vb::Error> FinishItemLinks(const ItemLinkEntries& entries)
{
    const TellingTheirFate telling(entries);
    std::vector<OutboxEntryFate> fates = fates_of(entries);
    // The drain after the commit has done them, or met their failure; only
    // entries it did not reach are handed to a drain (which leaves them at
    // once to another copy's under way: that one does them before it ends).
    bool reached = true;
    for (std::size_t i = 0; i < entries.size(); ++i)
        reached = reached && !untried(entries[i], fates[i]);
    if (!reached) {
        DrainOutbox();
        fates = fates_of(entries);
    }
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (std::optional<vb::Error> failure = failure_of(entries[i], fates[i]))
            return failure;
    return std::nullopt;
}

bool ToldByItsChange(const dao::OutboxKey& key) { return told_by_their_change().contains(key_pair(key)); }

void NoteLinkFileFailure(SiblingLinkFile file, const std::optional<vb::Error>& failure)
{
    ++g_notes;
    if (failure)
        g_noted.insert_or_assign(file, NotedFailure { *failure, g_notes });
    else
        g_noted.erase(file);
}

void ReportItemLinkFailure(const vb::Error& failure)
{
    vb::record_last_error(failure);
    vb::ErrorReport(kReport);
}

}
