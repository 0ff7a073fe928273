#pragma once

namespace items {

// DELETE: asks (No is the default) and deletes the selected item. Does
// nothing while no item is shown or no entry is selected.
void DeleteClick();

// Removes the selected item's row, attachment rows and template values and
// makes its children top-level items, all in one transaction per attempt
// (KD121 after the last); then removes its links in the sibling add-ins,
// rebuilds the parent list and the listing, logs, confirms and selects the
// entry that stood before it.
void DeleteItem();

// Enables the listing and gives it the focus.
void FocusListing();

// The listing's KeyDown: Delete runs DELETE while it is enabled; every key
// but PgUp and PgDn then goes to the window's own keys.
void ListingKeyDown(int& keyCode, int& shift);

}
