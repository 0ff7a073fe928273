#pragma once

namespace listing {

// The Click of the listing: loads the selected item and shows its card (in
// the list view), or no card when it could not be loaded; then, unless the
// lock box is ticked, returns the detail pane to its first section and the
// focus to the listing.
void ListingClick();

// The selected entry's item loaded again as it is stored now, its card
// following the load as the Click's does; the detail pane keeps its section
// and the focus stays where it is.
void ReloadListedItem();

// The GotFocus of the listing: while a tree has been built the focus goes on
// to the tree, except while the search or the bar-code window is shown.
void ListingGotFocus();

}
