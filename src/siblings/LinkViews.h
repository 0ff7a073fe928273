#pragma once

namespace mainwindow {
class frmMain;
}

namespace siblings {

// Open the item shown in the main window in a sibling add-in: each makes a
// fresh object of the sibling's class, hands it the site path when one is
// set, calls its eqView with the upper-cased, trimmed identifier and lets the
// object go. An answer of 0 (the sibling has no such item) gives the
// "Invalid Reference" box; any failure, an answer that is not a byte
// included, gives the view's "Link Failed" log line and box. Tried once.
void ViewLinkedPasswords();
void ViewLinkedInventory();
void ViewLinkedWorkOrders();
void ViewLinkedPurchaseOrders();

// The links window follows the item registry: it closes when its item goes.
void FollowItemsInLinksWindow();

// The main window's pop-up entries: with the tree shown they act only on an
// item node; vVR opens the hierarchy through the main window's button.
void ConnectLinkPopupEntries(mainwindow::frmMain& f);

}
