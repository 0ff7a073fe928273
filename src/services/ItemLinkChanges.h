#pragma once

// The rows of the sibling add-ins' files that name items (the inventory's
// associations, the maintenance add-in's work orders and tasks, the password
// store's entries) follow a delete or a rename of those items. The change
// writes what they must become into the equipment database's outbox, in its
// own transaction, one entry for each sibling file, and the subsystem of the
// sibling links does it after the commit: at once, or, after a kill, at the
// next start. So no kill leaves a row naming an item that is gone, or the
// name an item had; and a file that cannot be written now holds up only the
// work on that file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dao/Outbox.h"
#include "platform/vb/Error.h"
#include "services/SiblingLinkFiles.h"

namespace dao {
class Database;
}

namespace services {

// The outbox kind of these entries: the work on one sibling file, which the
// entry names by what it is (SiblingLinkFile), never by a path. Builds
// before this one do not know the kind, and leave its entries alone.
inline constexpr const char* kSiblingRowsOutboxKind = "sibling rows of items";
// The kind an earlier build wrote: the work on every sibling file at once,
// each named by the folder the writing machine found it in. This build
// still does such entries a killed run left, but only in this site's own
// folders.
inline constexpr const char* kItemLinksOutboxKind = "item links";

// What becomes of the rows of one sibling file that name items.
struct ItemLinkChange {
    enum class Kind { Remove, Rename };
    Kind kind { Kind::Remove };
    SiblingLinkFile file { SiblingLinkFile::Inventory };
    // Remove: the items whose rows go. Rename: the item's identifier before.
    std::vector<std::string> ids;
    std::string newId; // Rename: its identifier after
    bool operator==(const ItemLinkChange&) const = default;
};

std::string EncodeItemLinkChange(const ItemLinkChange& change);
// None for a body of another form: that of a later build, or not ours.
std::optional<ItemLinkChange> DecodeItemLinkChange(std::string_view body);

// An entry of the earlier kind: the same change on every file, the folders
// as the writing machine found them (blank where the add-in was absent).
struct EarlierItemLinkChange {
    ItemLinkChange::Kind kind { ItemLinkChange::Kind::Remove };
    std::string inventoryFolder;
    std::string maintenanceFolder;
    std::string passwordFolder;
    std::vector<std::string> ids;
    std::string newId;
};
std::optional<EarlierItemLinkChange> DecodeEarlierItemLinkChange(std::string_view body);
// The folder such an entry names for `file`.
const std::string& FolderNamedFor(const EarlierItemLinkChange& change, SiblingLinkFile file);

// The entries one change wrote, one for each sibling file installed at the
// change; empty where none is, or no item is named.
struct ItemLinkEntry {
    dao::OutboxKey key;
    SiblingLinkFile file { SiblingLinkFile::Inventory };
    std::uint64_t notesBefore {}; // the failures noted (NoteLinkFileFailure) before it was written
};
using ItemLinkEntries = std::vector<ItemLinkEntry>;

// Writes into the transaction `db` holds open on the equipment database the
// removal of the siblings' rows naming `ids` (trimmed, upper-cased), or
// their rename from `currentId` to `newId`. The change that writes them
// tells the user what became of them (FinishItemLinks), so whoever does
// their work tells nobody else. Raises as a failed statement of the
// transaction would.
ItemLinkEntries PostItemLinkRemoval(dao::Database& db, const std::vector<std::string>& ids);
ItemLinkEntries PostItemLinkRename(dao::Database& db, const std::string& currentId, const std::string& newId);

// After the commit of a change that wrote `entries`: does their work now,
// unless it is done already or in another copy's hands, and learns what
// became of each without waiting for another copy. Answers the failure that
// keeps the change's own rows from following it, the first of them: none
// when they followed, or when another copy does their work and has met no
// failure yet (that copy's drain then tells one in the host log). Holds no
// lock when it returns, so the caller may show the failure.
std::optional<vb::Error> FinishItemLinks(const ItemLinkEntries& entries);

// Whether the change that wrote the entry tells its user what became of
// it: a drain of another copy, or of a start, or of another change, tells
// the failure it first meets in the host log instead.
bool ToldByItsChange(const dao::OutboxKey& key);

// The failure the work on a sibling file met last in this program, until
// work on that file is done: the failure an entry held back behind it
// waits for. For the worker to note, and FinishItemLinks to tell.
void NoteLinkFileFailure(SiblingLinkFile file, const std::optional<vb::Error>& failure);

// The report of a removal whose siblings' rows did not all follow: once for
// the whole change, however many items it removed (KD328).
void ReportItemLinkFailure(const vb::Error& failure);

}
