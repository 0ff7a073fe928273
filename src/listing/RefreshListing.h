#pragma once

#include <string>

namespace listing {

// Rebuilds the item listing from the database and the four filters: blanks
// the detail fields, lists every item of the filters, shows the count,
// selects (and so loads) the first entry and shows or hides the detail side
// by whether the listing is empty; rebuilds the tree while one was built.
// Reports its own failure (KD119) and returns with no item shown and an
// empty listing, still shown with the focus it had, so that the keys and
// commands of the window go on working once the cause is gone.
void RefreshListing();

// The detail side with no item shown: the pane says "No item selected",
// its scroll bar hidden, every button that acts on an item disabled, the
// last-update date and user blank.
void ShowNoItem();

// Whether the last rebuild failed (and was reported): the listing then lists
// nothing until a rebuild succeeds, and each way to an item rebuilds it first.
bool ListingFailed();

// Rebuilds the listing when its last rebuild failed; true when it lists the
// items of the filters now (a rebuild that fails again has been reported).
bool RebuildFailedListing();

// Whether an entry equals the text, both upper-cased and trimmed. Selects
// nothing.
bool IsInListing(const std::string& text);

}
