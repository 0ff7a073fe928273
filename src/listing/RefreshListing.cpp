#include "listing/RefreshListing.h"
#include "items/ItemEditState.h"
#include "items/OpStates.h"

#include "listing/Filters.h"
#include "listing/ItemTree.h"
#include "listing/ListedItems.h"
#include "listing/TreeViews.h"
#include "services/Databases.h"
#include "mainwindow/layout/DetailModes.h"
#include "mainwindow/layout/DetailPane.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"

namespace listing {

namespace {

using mainwindow::frmMain;

const vb::FailureReport kListingReport { "KD119", "Retrieval Error", "Could not retrieve data from database." };

bool g_listingFailed = false;

FilterTexts current_filters(const frmMain& f)
{
    return { f.Combo1.text(), f.Combo20.text(), f.Combo21.text(), f.Combo22.text() };
}

void fill_listing(frmMain& f, vb::Attempt& attempt)
{
    auto db = services::OpenEquipmentDb(attempt);
    std::vector<ListedItem> items = ListedItems(db, current_filters(f));

    // Cleared only once the items are read, so a try that fails earlier
    // leaves the former entries, and no try adds to another's. In the list's
    // own order, each entry goes at its end.
    f.List1.clear();
    for (ListedItem& item : items)
        f.List1.add_item(std::move(item.entry));
    f.Label12.set_caption(std::to_string(f.List1.list_count()));
}

// The detail side after a successful rebuild: with no entry selected (an
// empty listing, or the first entry's item deleted meanwhile by another
// copy) no item is shown. While the tree panel shows a built tree, the
// content waits for the choice of an item node, and the item's buttons
// with it; in the list view the loaded item is shown.
void show_detail_side(frmMain& f)
{
    if (f.List1.list_index() < 0) {
        ShowNoItem();
        return;
    }
    if (f.TV1.visible() && f.Picture39.visible()) {
        HideItemDetailsForTree();
        return;
    }
    mainwindow::SetItemCardShown(true);
}

// Entries kept from before the failure, or read in part, may not match the
// filters now set: the listing is emptied, and shown, so that the focus it
// had comes back to it and the window's keys work (F12 from the listing,
// typing into the listing rather than into a filter that took the focus
// meanwhile). The fields were blanked and no item is loaded: no card is left
// whose buttons would act on blank fields. The next way to an item rebuilds
// it.
void show_failed_listing(frmMain& f)
{
    g_listingFailed = true;
    vb::skip_on_error([&] { f.List1.clear(); });
    vb::skip_on_error([&] { f.Label12.set_caption("0"); });
    vb::skip_on_error([&] { f.Picture3.set_visible(true); });
    ShowNoItem();
}

}

void ShowNoItem()
{
    frmMain& f = mainwindow::main_window();
    mainwindow::SetItemCardShown(false);
    vb::skip_on_error([&] { f.Label29.set_caption(""); });
    vb::skip_on_error([&] { f.Label42.set_caption(""); });
}

void RefreshListing()
{
    frmMain& f = mainwindow::main_window();
    vb::skip_on_error([&] { f.Picture3.set_visible(false); });
    vb::skip_on_error([] { mainwindow::ClearDetails(); });
    // The emptied status names no class: it loses the colour of the item shown before.
    vb::skip_on_error([&] { items::ColorOpStatus(f.Combo3); });
    items::edit_state().gLoadedItem = {}; // the fields no longer show it
    vb::skip_on_error([&] {
        if (f.Combo2.text() != "GENERAL")
            f.Combo2.set_text("GENERAL", forms::FireEvents::Yes);
    });

    if (!vb::RetryLoop(kListingReport, [&](vb::Attempt& attempt) { fill_listing(f, attempt); })) {
        show_failed_listing(f);
        return;
    }
    g_listingFailed = false;

    vb::skip_on_error([&] { f.Picture3.set_visible(true); });
    if (f.List1.list_count() > 0)
        vb::skip_on_error([&] { f.List1.set_list_index(0, forms::FireEvents::Yes); });
    show_detail_side(f);
    if (f.TV1.visible())
        vb::skip_on_error([] { LoadItemTree(); });
}

bool ListingFailed() { return g_listingFailed; }

bool RebuildFailedListing()
{
    if (g_listingFailed)
        vb::skip_on_error([] { RefreshListing(); });
    return !g_listingFailed;
}

bool IsInListing(const std::string& text)
{
    const frmMain& f = mainwindow::main_window();
    const std::string wanted = vb::UCase(vb::Trim(text));
    for (int i = 0; i < f.List1.list_count(); ++i)
        if (vb::UCase(vb::Trim(f.List1.list(i))) == wanted)
            return true;
    return false;
}

}
