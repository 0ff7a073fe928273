#include "services/ItemLinkChanges.h"

#include <algorithm>

#include "platform/dao/Database.h"
#include "platform/dao/Outbox.h"
#include "platform/vb/CountedRecords.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"
#include "services/Databases.h"
#include "services/Outbox.h"
#include "services/SharedState.h"

namespace services {

namespace {

const vb::FailureReport kReport { "KD328", "Update Failed", "Error deleting item or associated objects." };

constexpr std::string_view kRemove = "remove";
constexpr std::string_view kRename = "rename";

// A body is a run of counted records (vb::add_counted_record): an
// identifier or a folder may hold any character.
void put(std::string& body, std::string_view field) { vb::add_counted_record(body, field); }

bool blank(const std::string& folder) { return vb::Trim(folder).empty(); }

// The change for the siblings installed now; none where none keeps rows
// that name items.
std::optional<ItemLinkChange> change_for_installed(ItemLinkChange::Kind kind)
{
    const AddInFolders& folders = state().folders;
    ItemLinkChange change { kind, folders.gInventoryDataPath, folders.gMaintenanceDataPath, folders.gPasswordDataPath,
        {}, {} };
    if (blank(change.inventoryFolder) && blank(change.maintenanceFolder) && blank(change.passwordFolder))
        return std::nullopt;
    return change;
}

std::string item_key(const std::string& id) { return vb::UCase(vb::Trim(id)); }

dao::OutboxKey post(dao::Database& db, const ItemLinkChange& change)
{
    return dao::PostToOutbox(db, kItemLinksOutboxKind, EncodeItemLinkChange(change));
}

// Unread, it is taken to wait: the failure known is told.
bool still_waits(const dao::OutboxKey& entry)
{
    return FateOfOutboxEntry(entry).state == dao::OutboxFate::State::Waiting;
}

}

std::string EncodeItemLinkChange(const ItemLinkChange& change)
{
    std::string body;
    put(body, change.kind == ItemLinkChange::Kind::Remove ? kRemove : kRename);
    put(body, change.inventoryFolder);
    put(body, change.maintenanceFolder);
    put(body, change.passwordFolder);
    if (change.kind == ItemLinkChange::Kind::Rename) {
        put(body, change.ids.empty() ? std::string() : change.ids.front());
        put(body, change.newId);
        return body;
    }
    for (const std::string& id : change.ids)
        put(body, id);
    return body;
}

std::optional<ItemLinkChange> DecodeItemLinkChange(std::string_view body)
{
    std::vector<std::string> fields;
    while (!body.empty()) {
        const std::optional<std::string_view> field = vb::next_counted_record(body);
        if (!field)
            return std::nullopt;
        fields.emplace_back(*field);
    }
    if (fields.size() < 4 || (fields[0] != kRemove && fields[0] != kRename))
        return std::nullopt;
    ItemLinkChange change;
    change.kind = fields[0] == kRemove ? ItemLinkChange::Kind::Remove : ItemLinkChange::Kind::Rename;
    change.inventoryFolder = std::move(fields[1]);
    change.maintenanceFolder = std::move(fields[2]);
    change.passwordFolder = std::move(fields[3]);
    if (change.kind == ItemLinkChange::Kind::Rename) {
        if (fields.size() != 6)
            return std::nullopt;
        change.ids.push_back(std::move(fields[4]));
        change.newId = std::move(fields[5]);
        return change;
    }
    change.ids.assign(std::make_move_iterator(fields.begin() + 4), std::make_move_iterator(fields.end()));
    return change;
}

std::optional<dao::OutboxKey> PostItemLinkRemoval(dao::Database& db, const std::vector<std::string>& ids)
{
    auto change = change_for_installed(ItemLinkChange::Kind::Remove);
    if (!change || ids.empty())
        return std::nullopt;
    change->ids.reserve(ids.size());
    for (const std::string& id : ids)
        change->ids.push_back(item_key(id));
    return post(db, *change);
}

std::optional<dao::OutboxKey> PostItemLinkRename(dao::Database& db, const std::string& currentId,
    const std::string& newId)
{
    auto change = change_for_installed(ItemLinkChange::Kind::Rename);
    if (!change)
        return std::nullopt;
    change->ids.push_back(currentId);
    change->newId = newId;
    return post(db, *change);
}

std::optional<vb::Error> FinishItemLinks(const dao::OutboxKey& entry)
{
    const OutboxDrained drained = DrainOutbox();
    const auto kind = drained.waiting.find(kItemLinksOutboxKind);
    // Waiting without a word, it is in another copy's hands or waits for a
    // program that knows its kind.
    if (kind == drained.waiting.end() || !kind->second)
        return std::nullopt;
    // The kind waits behind this entry, or behind one before it: either
    // way this entry's rows stay for now. An entry done already and a later
    // one failing tell nothing about this change.
    if (!still_waits(entry))
        return std::nullopt;
    return kind->second;
}

void ReportItemLinkFailures(const vb::Error& failure, std::size_t items)
{
    for (std::size_t i = 0; i < items; ++i) {
        vb::record_last_error(failure);
        vb::ErrorReport(kReport);
    }
}

}
