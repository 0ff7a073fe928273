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

// RefreshListing after this copy changed items (a save, a rename, a
// delete): the listing ends as that rebuild leaves it, first entry selected
// and loaded, but reads only the rows changed since it last read the file,
// this copy's and any other copy's, and takes each in where a whole rebuild
// would put it; it reads the file whole where the file cannot tell (a file
// without the journal of changes, a listing built under other filters).
// The tree is rebuilt while one was built, when its rows changed.
void RefreshChangedRows();

// What catching up does with the shown item when another copy changed it:
// loads it again as stored now (the window was activated: the user sees
// the change), or leaves it as loaded (a command is about to act on it,
// and its own check tells the user that the item changed).
enum class ShownItem { ReloadedWhereChanged, KeptAsLoaded };

// The listing and its count take in what other copies changed since the
// listing last read the file, row by row, and keep the user's selection.
// An item another copy deleted that the listing shows is let go of
// everywhere and said to be gone once ("ID Not Found"); one that no longer
// passes the filters leaves no item shown. Items gone that the listing
// only listed leave it (the other holders meet them as before). A built
// tree is rebuilt where its rows changed, its groups open and its node
// chosen as before. Costs a look at the file's journal when nothing
// changed. Does nothing while an item is added, copied or edited (the
// listing is locked), after a failed rebuild, before the listing was built,
// and on a file without the journal (nothing could tell what changed). A
// read that fails leaves the listing as it was, unsaid: the next one tries
// again. Run as the main window is activated and before a command acts on the
// listed item.
void CatchUpListing(ShownItem shown);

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
