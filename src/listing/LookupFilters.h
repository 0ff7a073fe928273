#pragma once

#include "listing/FilterCommands.h"
#include "services/LookupLists.h"

#include <array>

namespace mainwindow {
class frmMain;
}

namespace listing {

// The filters that hold lookup values: category, building, operating status,
// each behind its leading "ALL ..." entry.
std::array<services::LookupListBox, 3> lookup_filters(mainwindow::frmMain& f);

// The Click of such a filter: a value chosen that another copy removed meanwhile
// is said and leaves every list, and the filter goes back to its leading
// entry (which rebuilds the listing); any other choice rebuilds the listing
// as FilterClick does.
void LookupFilterClick(const services::LookupListBox& filter, WatchesSave watchesSave);

// The filters follow the owner of lookup values (a removed value that was
// chosen puts the filter on its leading entry) and catch their lists up with
// what is stored as they drop down or take the focus.
void FollowLookupFilters();

}
