#pragma once

#include <vector>

#include "items/StoreItem.h"

namespace mainwindow {
class frmMain;
}

namespace items {

// The list values the save stores that the user picked from a list: each
// must still be in its list when the item is stored. A value `had` already
// holds (the row an edit loaded, the row a copy was made from), or one typed
// that no list held, is stored as it stands.
std::vector<ListedValue> PickedListValues(const mainwindow::frmMain& f, const services::LoadedRow& had);

// Tells the user that a value they picked went from its list before the
// save, naming the value; the title is that of every save another user's
// change refused.
void ShowRemovedListValue(const ListedValue& removed);

}
