#pragma once

#include <string>

namespace items {

// Shows the item of the listing's selected entry in the detail fields, its
// thumbnail and its attachments indicator; does nothing while no entry is
// selected. The fields are blanked first, so a row that is gone or a column
// that cannot be read never shows the previous item's value. Reports KD120
// when the item cannot be read, and then leaves the fields blank with no
// item loaded. The loaded row is kept for the commands that change it.
void LoadSelectedItem();

// The description of an item, trimmed; "" when no item has the identifier
// or the lookup fails. Reports nothing.
std::string GetItemDescription(const std::string& identifier);

}
