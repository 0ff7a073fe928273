/*
 * Ties the three lookup combo boxes of the main window to their stored value lists. lookup_filters
 * pairs each box with its list and leading entry, and both the click handling and the following of
 * changes work from those pairs.
 */
#include "listing/LookupFilters.h"

#include "listing/Filters.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Windows.h"

namespace listing {

namespace {

using mainwindow::frmMain;
using services::LookupList;

}

std::array<services::LookupListBox, 3> lookup_filters(frmMain& f)
{
    return { {
        { &f.Combo1, LookupList::Category, kAllCategories },
        { &f.Combo21, LookupList::Building, kAllBuildings },
        { &f.Combo22, LookupList::OperatingStatus, kAllOperatingStates },
    } };
}

void LookupFilterClick(const services::LookupListBox& filter, WatchesSave watchesSave)
{
    const std::string chosen = services::ChosenValue(filter);
    // An empty choice skips the lookup and goes straight to the rebuild.
    if (!chosen.empty()
        && services::LookUpOrLetGoOfLookup(filter.list, chosen) == services::LookupValueFound::Removed)
        return; // the let-go chose the leading entry, whose Click rebuilt the listing
    FilterClick(watchesSave);
}

void FollowLookupFilters()
{
    struct ListingFilters { };
    services::FollowLookups<ListingFilters>([](const services::LookupChange& change) {
        // A change can arrive while the main window is not loaded; there are then no boxes to
        // update.
        if (!forms::is_loaded<frmMain>())
            return;
        for (const services::LookupListBox& filter : lookup_filters(mainwindow::main_window()))
            services::FollowInBox(filter, change);
    });
    // Connected per window, so the boxes come from the form handed in.
    forms::connect<frmMain>([](frmMain& f) {
        for (const services::LookupListBox& filter : lookup_filters(f))
            services::CatchUpOnUse(filter, true);
    });
}

}
