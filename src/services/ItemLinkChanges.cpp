#include "services/ItemLinkChanges.h"

#include <algorithm>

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

ItemLinkEntries post_for_installed(dao::Database& db, ItemLinkChange change)
{
    ItemLinkEntries entries;
    for (const SiblingLinkFile file : kSiblingLinkFiles) {
        if (!Installed(file))
            continue;
        change.file = file;
        entries.push_back(dao::PostToOutbox(db, kSiblingRowsOutboxKind, EncodeItemLinkChange(change)));
    }
    return entries;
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
    if (entries.empty())
        return std::nullopt;
    const OutboxWaiting waiting = DrainOutbox();
    const auto kind = waiting.find(kSiblingRowsOutboxKind);
    if (kind == waiting.end() || !kind->second)
        return std::nullopt;
    bool own_waits = true;
    vb::skip_on_error([&] {
        dao::Database db = OpenEquipmentDb();
        const auto left = dao::OutboxEntries(db);
        db.Close();
        own_waits = std::ranges::any_of(left, [&](const dao::OutboxEntry& e) {
            return std::ranges::find(entries, e.id) != entries.end();
        });
    });
    if (!own_waits)
        return std::nullopt;
    return kind->second;
}

void ReportItemLinkFailure(const vb::Error& failure)
{
    vb::record_last_error(failure);
    vb::ErrorReport(kReport);
}

}
