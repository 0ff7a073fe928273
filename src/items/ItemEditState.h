#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "services/LoadedRow.h"

namespace items {

// The item life cycle's state that the other windows read. The mode itself
// ("ADD", "EDIT" or "") is mainwindow::edit_mode_state().gEditMode, beside
// the detail modes that read it.
struct ItemEditState {
    std::string gCopySourceId; // the item COPY started from; "" after ADD
    std::string gPrevOpStatus; // the operating status EDIT found; "" otherwise
    std::string gImagePath;    // the shown item's image path, trimmed
    std::int16_t gQuietSelect { 0 }; // not 0: loading an item raises no warning
    // The stored row the form was last loaded from; holds nothing after a
    // failed load, for a new item and while no entry is selected. EDIT,
    // COPY, RENAME and DELETE act on this item only.
    services::LoadedRow gLoadedItem;
    // COPY: the row copied, whose list values the copy stores as they stand
    // even when a list no longer holds them; holds nothing otherwise.
    services::LoadedRow gCopySource;
};
ItemEditState& edit_state();

// The identifier that the rows of the main window's item (its attachments,
// its template values) name it by: the loaded item's, exactly as stored, so
// that of two items stored alike but for letter case ('abc', 'ABC') each
// has its own. Nothing while an item is added or copied, or none is loaded.
std::optional<std::string> LoadedItemId();

}
