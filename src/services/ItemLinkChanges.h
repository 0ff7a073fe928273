#pragma once

// The rows of the sibling add-ins' files that name items (the inventory's
// associations, the maintenance add-in's work orders and tasks, the password
// store's entries) follow a delete or a rename of those items. The change
// writes what they must become into the equipment database's outbox, in its
// own transaction, and the subsystem of the sibling links does it after the
// commit: at once, or, after a kill, at the next start. So no kill leaves a
// row naming an item that is gone, or the name an item had.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dao/Outbox.h"
#include "platform/vb/Error.h"

namespace dao {
class Database;
}

namespace services {

// The outbox kind of these entries; its worker is the sibling links'.
inline constexpr const char* kItemLinksOutboxKind = "item links";

// What becomes of the siblings' rows that name items.
struct ItemLinkChange {
    enum class Kind { Remove, Rename };
    Kind kind { Kind::Remove };
    // The siblings' data folders when the change was made; blank where the
    // sibling was not installed. The work goes to the files the change saw,
    // whatever a later start finds.
    std::string inventoryFolder;
    std::string maintenanceFolder;
    std::string passwordFolder;
    // Remove: the items whose rows go. Rename: the item's identifier before.
    std::vector<std::string> ids;
    std::string newId; // Rename: its identifier after
    bool operator==(const ItemLinkChange&) const = default;
};

std::string EncodeItemLinkChange(const ItemLinkChange& change);
// None for a body these functions did not write.
std::optional<ItemLinkChange> DecodeItemLinkChange(std::string_view body);

// Writes into the transaction `db` holds open on the equipment database the
// removal of the siblings' rows naming `ids` (trimmed, upper-cased), or
// their rename from `currentId` to `newId`, for the siblings installed now.
// Answers the outbox entry; none where no sibling keeping such rows is
// installed, or no item is named. Raises as a failed statement of the
// transaction would.
std::optional<dao::OutboxKey> PostItemLinkRemoval(dao::Database& db, const std::vector<std::string>& ids);
std::optional<dao::OutboxKey> PostItemLinkRename(dao::Database& db, const std::string& currentId,
    const std::string& newId);

// After the commit of a change that wrote `entry`: does the outbox's work
// now, the entry's with whatever waits before it. Answers the failure that
// keeps the entry waiting for a later run, none when its work is done or
// another copy's run has it in hand. Holds no lock when it returns, so the
// caller may show the failure.
std::optional<vb::Error> FinishItemLinks(const dao::OutboxKey& entry);

// The report of a removal that failed, once for each of `items` items, as a
// removal of its own would give it: the log line and the box of KD328.
void ReportItemLinkFailures(const vb::Error& failure, std::size_t items);

}
