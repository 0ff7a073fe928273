#pragma once

#include <string>

namespace vb {
class Attempt;
}
namespace services {
class LoadedRow;
}

namespace items {

// Changes an item's identifier in every file that refers to items: its own
// row, its children, attachments and template values in gEInfo.mdb, and, for
// each sibling add-in whose data folder is known, the inventory
// associations, the maintenance tables (rows of the type 'EQUIPMENT') and
// the password store's encoded references. Each file is one transaction of
// the attempt, committed when the attempt completes, so a file that cannot
// be changed leaves every file as it was. Raises on the first failure; only
// the maintenance tables that a maintenance database may lack are skipped
// when missing.
//
// The item's row must still be `loaded`, checked in the transaction of its
// own file before anything is written; when another user changed or
// deleted it, nothing is written. Nor is anything written when the new
// identifier would make the item its own ancestor (an item of the chain
// above it names the new identifier as its parent).
struct RenameOutcome {
    enum class Kind { Renamed, ChangedElsewhere, ParentLoop };
    Kind kind = Kind::Renamed;
    std::string loopsAt {}; // ParentLoop: the item that names the new identifier as its parent
};
RenameOutcome RenameInFiles(vb::Attempt& attempt, const services::LoadedRow& loaded, const std::string& newId);

}
