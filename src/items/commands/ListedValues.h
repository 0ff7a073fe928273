#pragma once

#include <vector>

#include "items/StoreItem.h"

namespace mainwindow {
class frmMain;
}

namespace items {

// The list values the save stores that the user picked from a list: each
// must still be in its list when the item is stored. A value `had` already
// holds (the row an edit loaded), or one typed that no list held, is stored
// as it stands; a new item, a copy too, holds nothing yet.
std::vector<ListedValue> PickedListValues(mainwindow::frmMain& f, const services::LoadedRow& had);

// Tells the user that values they picked went from their lists before the
// save, naming them, as every list lets them go.
void ShowRemovedListValues(const std::vector<ListedValue>& removed);

}
