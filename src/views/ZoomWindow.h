#pragma once

#include "mainwindow/layout/Rights.h"

namespace views {

class frmZoom;

// What the account may see and do in the zoom window. Every test reads the
// effective level, so settings that could not be read give a read-only
// account's rights. The attachments window it opens decides its own
// buttons.
struct ZoomRights {
    bool financialPanel = false; // level 2 or ShowFin
    bool print = false;          // not for level "0" unless PrintOK

    bool operator==(const ZoomRights&) const = default;
};
ZoomRights DecideZoomRights(const mainwindow::RightsInputs& in);

// The main window's zoom button: while the detail pane shows an item, the
// window takes the main window's field texts, pictures and the account's
// rights and is shown modal.
void ShowZoomWindow();

// The window's own handlers; its constructor connects them.
void ConnectZoomWindow(frmZoom& f);

// The window follows the item registry (services/ItemRegistry.h).
void FollowItemsInZoomWindow();

}
