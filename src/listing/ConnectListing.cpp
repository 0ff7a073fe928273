#include "listing/ConnectListing.h"

#include "listing/FilterCommands.h"
#include "listing/Filters.h"
#include "listing/ListingEvents.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Windows.h"

namespace listing {

void ConnectListing()
{
    forms::connect<mainwindow::frmMain>([](mainwindow::frmMain& f) {
        f.List1.on_click = [] { ListingClick(); };
        f.List1.on_got_focus = [] { ListingGotFocus(); };

        f.Combo1.on_click = [] { FilterClick(WatchesSave::Yes); };
        f.Combo20.on_click = [] { FilterClick(WatchesSave::Yes); };
        f.Combo21.on_click = [] { FilterClick(WatchesSave::Yes); };
        f.Combo22.on_click = [] { FilterClick(WatchesSave::No); };

        f.Command60.on_click = [&f] { ShowAllFilter(f.Combo1, kAllCategories); };
        f.Command61.on_click = [&f] { ShowAllFilter(f.Combo20, kAllCompanies); };
        f.Command62.on_click = [&f] { ShowAllFilter(f.Combo21, kAllBuildings); };
        f.Command63.on_click = [&f] { ShowAllFilter(f.Combo22, kAllOperatingStates); };

        f.menReset.on_click = [] { ResetAllFilters(); };
    });
}

}
