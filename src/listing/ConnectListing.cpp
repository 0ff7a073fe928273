/*
 * Joins user input and changes to stored items to the functions that refresh, filter and show the
 * listing. Handlers that belong to a window are set inside the callback given to forms::connect,
 * which gets that window as its argument. The subscriptions at the end belong to no window and are
 * made once per call. Both paths meet in CatchUpListing, which runs on window activation and on
 * changes by other copies, differing only in how the shown item is treated.
 */
#include "listing/ConnectListing.h"

#include "listing/ChangedRows.h"
#include "listing/DeletedItems.h"
#include "listing/FilterCommands.h"
#include "listing/Filters.h"
#include "listing/ListingEvents.h"
#include "listing/ListingPopup.h"
#include "listing/LookupFilters.h"
#include "listing/RefreshListing.h"
#include "listing/TreeOutline.h"
#include "listing/TreeViews.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Windows.h"
#include "services/ItemRegistry.h"

#include <string>

namespace listing {

void ConnectListing()
{
    forms::connect<mainwindow::frmMain>([](mainwindow::frmMain& f) {
        // A new window's listing has read nothing of the file yet.
        ListingForgetsTheFile();
        f.on_window_activated = [] { CatchUpListing(ShownItem::ReloadedWhereChanged); };
        f.List1.on_click = [] { ListingClick(); };
        f.List1.on_got_focus = [] { ListingGotFocus(); };

        // The order matters: 0 is the category, 1 the building, 2 the status. Each handler keeps
        // its own copy of its element, since this local is gone by the time a click comes.
        // Combo20, the companies, is not among them and so goes through FilterClick.
        const auto filters = lookup_filters(f);
        f.Combo1.on_click = [category = filters[0]] { LookupFilterClick(category, WatchesSave::Yes); };
        f.Combo20.on_click = [] { FilterClick(WatchesSave::Yes); };
        f.Combo21.on_click = [building = filters[1]] { LookupFilterClick(building, WatchesSave::Yes); };
        f.Combo22.on_click = [status = filters[2]] { LookupFilterClick(status, WatchesSave::No); };

        f.Command60.on_click = [&f] { ShowAllFilter(f.Combo1, kAllCategories); };
        f.Command61.on_click = [&f] { ShowAllFilter(f.Combo20, kAllCompanies); };
        f.Command62.on_click = [&f] { ShowAllFilter(f.Combo21, kAllBuildings); };
        f.Command63.on_click = [&f] { ShowAllFilter(f.Combo22, kAllOperatingStates); };

        f.menReset.on_click = [] { ResetAllFilters(); };

        f.Command53.on_click = [] { ShowTreeView(); };
        f.Command54.on_click = [] { ShowListView(); };
        f.cboSortType.on_click = [] { GroupTypeClick(); };
        f.Command55.on_click = [] { ExpandAllNodes(); };
        f.Command56.on_click = [] { CollapseAllNodes(); };
        f.Command57.on_click = [] { PrintTreeOutline(); };
        f.Command58.on_click = [] { CopyTreeOutline(); };

        f.List1.on_mouse_down = [](int button, int, forms::Twips, forms::Twips) { ListingMouseDown(button); };
        f.TV1.on_mouse_down = [](int button, int, forms::Twips, forms::Twips) { ListingMouseDown(button); };
        f.TV1.on_node_click = [](forms::Node&) { TreeNodeClick(); };
        f.on_key_down = [](int& keyCode, int& shift) { FindItemKeyDown(keyCode, shift); };
        f.menFontInc.on_click = [] { IncreaseFontSize(); };
        f.menFontDec.on_click = [] { DecreaseFontSize(); };
        f.menFontReset.on_click = [] { ResetFontSize(); };
    });
    // Its handler returns early while the main window is not loaded, so a removal reported then
    // does not touch the window.
    FollowItemsInListing();
    FollowLookupFilters();
    // The local type serves only as the template argument; the MainListing inside
    // FollowItemsInListing is a different type despite the same name.
    struct MainListing { };
    services::FollowOtherCopies<MainListing>([] { CatchUpListing(ShownItem::KeptAsLoaded); });
}

}
