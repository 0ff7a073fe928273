#include "views/ConnectViews.h"

#include "views/ItemCopy.h"
#include "views/ItemDetails.h"
#include "views/ItemView.h"
#include "views/ManufacturerItems.h"
#include "views/SearchWindow.h"
#include "views/ZoomWindow.h"

#include "services/ItemRegistry.h"
#include "services/ViewServices.h"
#include "mainwindow/layout/EditModeState.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"

namespace views {

namespace {

// The parent as other copies left it: a parent another copy renamed is
// named under its new identifier first (the parent field follows the
// registry), and its card shows. A parent found gone was deleted by another
// copy, or renamed away from the name the field holds, which may also have
// changed the shown item's stored parent: the card shown (not one being
// edited) is loaded again, so that it shows what is stored and its EDIT
// saves over the row as it is now.
void ParentDetailsOfMainWindow(mainwindow::frmMain& f)
{
    services::CatchUpWithOtherCopies();
    if (ShowParentDetails(f.Combo17.text()) && mainwindow::edit_mode_state().gEditMode.empty())
        vb::skip_on_error([&f] { f.List1.fire_click(); });
}

}

void InstallViewServices()
{
    services::view_services().ShowItemView = ShowItemView;
    services::view_services().ShowManufacturerItems = ShowManufacturerItems;
}

void ConnectViews()
{
    InstallViewServices();
    FollowItemsInManufacturerItems();
    FollowItemsInZoomWindow();
    FollowItemsInSearchWindow();
    forms::connect<mainwindow::frmMain>([](mainwindow::frmMain& f) {
        f.Command48.on_click = [] { ShowZoomWindow(); };
        f.Command19.on_click = [] { ShowSearchWindow(); };
        f.Command31.on_click = [] { CopyButtonOfMainWindow(); };
        f.Command49.on_click = [&f] { ParentDetailsOfMainWindow(f); };
    });
}

}
