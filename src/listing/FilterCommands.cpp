#include "listing/FilterCommands.h"

#include "listing/Filters.h"
#include "listing/ItemTree.h"
#include "listing/ListingServices.h"
#include "listing/RefreshListing.h"
#include "listing/TreeViews.h"
#include "mainwindow/layout/EditModeState.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace listing {

namespace {

using mainwindow::frmMain;

// The start-up value as the filter holds it: the stored "ALL ..." text
// stands for the leading entry, which begins with a blank.
std::string start_up_entry(const std::string& stored, const char* allText)
{
    return vb::Trim(stored) == allText ? " " + stored : stored;
}

// A value that is not an entry of the filter leaves the filter as it is.
void choose(forms::ComboBox& filter, const std::string& entry)
{
    if (filter.text() != entry)
        vb::skip_on_error([&] { filter.set_text(entry, forms::FireEvents::Yes); });
}

}

void FilterClick(WatchesSave watchesSave)
{
    frmMain& f = mainwindow::main_window();
    const bool editing = !mainwindow::edit_mode_state().gEditMode.empty();
    const bool saving = watchesSave == WatchesSave::Yes && f.Command26.enabled();
    if (!editing && f.visible() && !saving)
        vb::skip_on_error([] { RefreshListing(); });

    if (!f.TV1.visible())
        return;
    if (tree_view_state().mTreeExpanded)
        vb::skip_on_error([&] { f.Command55.fire_click(); });
    HideItemDetailsForTree();
}

void ShowAllFilter(forms::ComboBox& filter, const char* leadingEntry)
{
    if (!filter.enabled())
        return; // an item is being edited
    vb::skip_on_error([&] { filter.set_focus(); });
    if (filter.text() == leadingEntry) {
        RebuildFailedListing(); // all is shown again after a failed rebuild
        return;
    }
    vb::skip_on_error([&] { filter.set_text(leadingEntry, forms::FireEvents::Yes); });
}

void ResetAllFilters()
{
    frmMain& f = mainwindow::main_window();
    vb::skip_on_error([&] { f.Command63.fire_click(); });
    vb::skip_on_error([&] { f.Command61.fire_click(); });
    const auto& settings = display_settings();
    choose(f.Combo1, start_up_entry(settings.gStartupCategory, "ALL CATEGORIES"));
    choose(f.Combo21, start_up_entry(settings.gStartupBuilding, "ALL BUILDINGS"));
}

}
