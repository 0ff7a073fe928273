#pragma once

#include <string>

namespace views {

class frmSearch;

// The search: lists every item in which the box's text (upper-cased, not
// trimmed, taken literally) occurs in one of its 42 columns or in the name
// or a value of its template values. Upper-casing is the runtime's UCase,
// which maps every letter with a simple upper case, not only A to Z. A text
// that reads in the user's region as a whole day or a number also finds the
// form it is stored in; the item's four dates are searched for such a day
// in its stored form only. A search that starts while one runs is refused.
void SearchItems(frmSearch& f);

// The count text: "1 Match." and otherwise "N Matches.".
std::string MatchCountText(int count);

// The main window's search button: the header logo, the window modal.
void ShowSearchWindow();

// Brings an item into the main window by its listing text: list view, the
// list hidden, each filter not on its leading entry put there (in order),
// the listing rebuilt, the entry selected, the list shown.
void GoToListingEntry(const std::string& entry);

// The window's own handlers; its constructor connects them.
void ConnectSearchWindow(frmSearch& f);

// The results follow the item registry (services/ItemRegistry.h), also while
// the window is detached: an item that goes leaves them, a renamed one is
// listed under its new name. They follow other copies too: as the person
// switches to the window, before a click on a result acts, and when a
// command catches up with other copies, the items changed since the search
// (in the file's journal of item changes) leave the results and come back
// where they match now; where the journal cannot tell, the search runs
// again. Changes to template values alone, which the journal does not
// name, are taken in by the next search.
void FollowItemsInSearchWindow();

}
