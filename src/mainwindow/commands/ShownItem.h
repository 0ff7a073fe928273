#pragma once

namespace mainwindow {

// Whether the main window shows an item the commands can act on: the
// detail content is visible and the listing's selected entry, trimmed, is
// not empty.
bool ItemShown();
bool ListingEntrySelected();

// Whether an item is being added, copied or edited: the SAVE button is
// enabled.
bool ItemBeingEdited();

}
