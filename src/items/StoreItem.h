#pragma once

#include <string>
#include <vector>

#include "items/ItemRow.h"
#include "services/LoadedRow.h"
#include "services/LookupValues.h"

namespace items {

// A value the save stores that must still be in its lookup list.
struct ListedValue {
    services::LookupList list;
    std::string value; // as a picked value is compared
    std::string shown; // the value as the list showed it
};

// What the save stores: the new row, and for an edit the identifier of the
// row it replaces.
struct ItemChange {
    bool isNew { true };    // an added or copied item
    std::string id;         // upper-cased and trimmed
    std::string replacedId; // an edit: the identifier the item was loaded by
    services::LoadedRow loaded; // an edit: the row as it was loaded
    std::string templateName; // upper-cased and trimmed
    ItemRow row;
    std::vector<ListedValue> listedValues;
    std::string logText; // the host log's line of the save, recorded with it
};

enum class StoreResult {
    Stored,
    Taken,  // the identifier is another item's: nothing was stored
    Failed, // reported as KD105: nothing was stored
    ChangedElsewhere, // an edit's row changed or went since it was loaded:
                      // nothing was stored
    ValueRemoved,     // picked list values' rows were removed: nothing was stored
    ParentGone,       // no item has the chosen parent's identifier: nothing was stored
    ParentLoop,       // the item would be its own ancestor: nothing was stored
};

struct StoreOutcome {
    StoreResult result;
    std::vector<ListedValue> removed; // ValueRemoved: the picked values no longer listed
    std::string parent {}; // ParentGone, ParentLoop: the chosen parent's identifier
};

// Stores the item as one transaction per attempt: drops its template values
// when its template changed, removes the row an edit replaces and inserts the
// new one. An edit writes only while the stored row is still the one it
// loaded. The test that a new identifier is free runs in the same
// transaction, so two instances cannot both add it, and so does the test
// that the chosen parent is stored and does not lead back to the item, so
// two copies cannot make two items each other's ancestors. A failed attempt leaves
// the stored item and its template values as they were.
StoreOutcome StoreItem(const ItemChange& change);

}
