#pragma once

#include <string>

namespace views {

class frmEView;

// Lists the items whose manufacturer is the company (compared without
// regard to case, the name bound as passed) in frmEView, shows the first,
// and brings the window to the front. The identifier plays no part. No
// retry; a data folder that cannot be found or read is reported (KD145)
// and leaves the list empty, so it never looks like a company without
// items.
void ShowManufacturerItems(const std::string& companyId, const std::string& companyName);

// The list's click: empties the details and reads the chosen item (KD145
// after the last try). An item another copy deleted is let go of
// everywhere, this list included, and said to be gone.
void ShowChosenItem(frmEView& f);

// The window's list follows the item registry (services/ItemRegistry.h).
void FollowItemsInManufacturerItems();

// The window's own handlers; its constructor connects them.
void ConnectManufacturerItems(frmEView& f);

}
