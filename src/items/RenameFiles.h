#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "services/ItemLinkChanges.h"
#include "services/ItemRows.h"

namespace vb {
class Attempt;
}
namespace services {
class LoadedRow;
}

namespace items {

// Changes an item's identifier in the equipment file: its own row, its
// children, attachments and template values, as one transaction of the
// attempt. The rows of the sibling add-ins that name the item (the
// inventory associations, the maintenance tables' rows of the type
// 'EQUIPMENT', the password store's encoded references) follow after the
// commit: their rename is written in the same transaction as an outbox
// entry for each sibling file (`links`, none where no such sibling is
// installed), done by
// services::FinishItemLinks, or by the next start after a kill.
//
// The item's row must still be `loaded`, checked in the transaction before
// anything is written; when another user changed or deleted it, nothing is
// written. Nor is anything written when another item has the new
// identifier in any letter case (the item's own identifier in other letter
// case is free for it), or when the new identifier would make the item its
// own ancestor (an item of the chain above it names the new identifier as
// its parent). Where another item is stored under the item's identifier in
// another letter case, only what names the item exactly as stored is
// renamed (services/ItemRows.h).
struct RenameOutcome {
    enum class Kind { Renamed, ChangedElsewhere, Taken, ParentLoop };
    Kind kind = Kind::Renamed;
    std::string loopsAt {}; // ParentLoop: the item that names the new identifier as its parent
    services::ItemLinkEntries links {}; // Renamed: the rename of the siblings' rows
    services::ItemRows item {};         // Renamed: the item as the rename found it
};
RenameOutcome RenameInFiles(vb::Attempt& attempt, const services::LoadedRow& loaded, const std::string& newId);

}
