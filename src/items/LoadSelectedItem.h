#pragma once

#include <string>

namespace items {

// What a load of the listing's item came to.
enum class ItemLoad {
    NoEntry,   // no entry selected: nothing was read and no field changed
    Loaded,    // the item is in the fields
    NotLoaded, // it could not be read (reported) or is gone (handed on): no item is loaded
};

// Shows the item of the listing's selected entry in the detail fields, its
// thumbnail and its attachments indicator; does nothing while no entry is
// selected. The fields are blanked first, so a row that is gone or a column
// that cannot be read never shows the previous item's value. Reports KD120
// when the item cannot be read, and then leaves the fields blank with no
// item loaded. An item another copy deleted is let go of everywhere and said
// to be gone (services::LetGoOfDeletedItem).
// The loaded row is kept for the commands that change it. Whether the card
// is shown is the caller's to decide.
ItemLoad LoadSelectedItem();

// The description of an item, trimmed; "" when no item has the identifier
// or the lookup fails. Reports nothing.
std::string GetItemDescription(const std::string& identifier);

}
