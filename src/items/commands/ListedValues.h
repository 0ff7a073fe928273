#pragma once

#include <vector>

#include "items/StoreItem.h"

namespace mainwindow {
class frmMain;
}

namespace items {

// The list values the save stores that the user picked from a list since
// the item was loaded (all of them for a new item): each must still be in
// its list when the item is stored. A value the item already had, or one
// typed that no list held, is stored as it stands.
std::vector<ListedValue> PickedListValues(const mainwindow::frmMain& f, const services::LoadedRow& loaded, bool isNew);

}
