#include "views/ConnectViews.h"

#include "views/ItemCopy.h"
#include "views/ItemDetails.h"
#include "views/ItemView.h"
#include "views/ManufacturerItems.h"
#include "views/SearchWindow.h"
#include "views/ZoomWindow.h"

#include "services/ViewServices.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Windows.h"

namespace views {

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
        f.Command49.on_click = [&f] { ShowParentDetails(f.Combo17.text()); };
    });
}

}
