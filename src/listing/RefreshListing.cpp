#include "listing/RefreshListing.h"
#include "items/ItemEditState.h"
#include "items/OpStates.h"

#include "listing/ChangedRows.h"
#include "listing/Filters.h"
#include "listing/ItemTree.h"
#include "listing/ListedItems.h"
#include "listing/ListingEvents.h"
#include "listing/TreeViews.h"
#include "services/Databases.h"
#include "services/ItemRegistry.h"
#include "mainwindow/layout/DetailModes.h"
#include "mainwindow/layout/DetailPane.h"
#include "mainwindow/layout/EditModeState.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/dao/Database.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"

#include <algorithm>
#include <optional>

namespace listing {

namespace {

using mainwindow::frmMain;

const vb::FailureReport kListingReport { "KD119", "Retrieval Error", "Could not retrieve data from database." };
// Catching up says nothing of a failed read: the listing stays as it was,
// the next activation tries again, and a command that follows reports its
// own read.
const vb::FailureReport kCatchUpReport { "", "", "", vb::ReportKind::Silent };

bool g_listingFailed = false;

FilterTexts current_filters(const frmMain& f)
{
    return { f.Combo1.text(), f.Combo20.text(), f.Combo21.text(), f.Combo22.text() };
}

// What the listing read of the file, in one read of it.
StoredNow read_stored(frmMain& f, vb::Attempt& attempt, Reading reading)
{
    auto db = services::OpenEquipmentDb(attempt);
    dao::ReadTransaction one_read(db);
    StoredNow now = ReadStoredNow(db, current_filters(f), f.List1, reading);
    one_read.commit();
    return now;
}

void show_count(frmMain& f) { f.Label12.set_caption(std::to_string(f.List1.list_count())); }

// The listing holds what `now` found, and follows the file from there; a
// listing that could not take the rows in reads the file whole next time.
TakenIn take_in(frmMain& f, const StoredNow& now, const FilterTexts& filters)
{
    const TakenIn taken = TakeIn(f.List1, now);
    if (taken.complete)
        ListingTookIn(now.changes, filters);
    show_count(f);
    return taken;
}

// One try of the whole rebuild. The list is cleared only once the items are
// read, so a try that fails earlier leaves the former entries, and no try
// adds to another's.
void fill_listing(frmMain& f, vb::Attempt& attempt)
{
    const FilterTexts filters = current_filters(f);
    const StoredNow now = read_stored(f, attempt, Reading::Whole);
    Refill(f.List1, now.items);
    ListingTookIn(now.changes, filters);
    show_count(f);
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
    ListingForgetsTheFile();
    vb::skip_on_error([&] { f.List1.clear(); });
    vb::skip_on_error([&] { f.Label12.set_caption("0"); });
    vb::skip_on_error([&] { f.Picture3.set_visible(true); });
    ShowNoItem();
}

// What every rebuild does before it reads: the listing hidden, the fields
// blanked, no item loaded.
void blank_before_rebuild(frmMain& f)
{
    vb::skip_on_error([&] { f.Picture3.set_visible(false); });
    vb::skip_on_error([] { mainwindow::ClearDetails(); });
    // The emptied status names no class: it loses the colour of the item shown before.
    vb::skip_on_error([&] { items::ColorOpStatus(f.Combo3); });
    items::edit_state().gLoadedItem = {}; // the fields no longer show it
    vb::skip_on_error([&] {
        if (f.Combo2.text() != "GENERAL")
            f.Combo2.set_text("GENERAL", forms::FireEvents::Yes);
    });
}

// What every successful rebuild does after: the listing shown with its
// first entry selected, and so loaded; the detail side; the tree rebuilt
// while one was built, where its rows changed.
void show_after_rebuild(frmMain& f, bool treeChanged)
{
    g_listingFailed = false;
    vb::skip_on_error([&] { f.Picture3.set_visible(true); });
    // Selected anew, so that the first entry loads even where it was selected.
    vb::skip_on_error([&] { f.List1.set_list_index(-1, forms::FireEvents::No); });
    if (f.List1.list_count() > 0)
        vb::skip_on_error([&] { f.List1.set_list_index(0, forms::FireEvents::Yes); });
    show_detail_side(f);
    if (f.TV1.visible() && treeChanged)
        vb::skip_on_error([] { LoadItemTree(); });
}

// Whether the tree's items may have changed: rows came or went, or
// changed in place (the tree groups them by a column the entry does not
// show).
bool tree_changed(const StoredNow& now, const TakenIn& taken)
{
    return now.changes.kind == services::TableChanges::Kind::All || taken.entries || !now.items.empty();
}

// The tree rebuilt as the user left it: its groups open and its node chosen
// as before, and the item's card as it was.
void rebuild_tree_keeping_view(frmMain& f)
{
    std::vector<std::string> open;
    for (const forms::Node* root : f.TV1.roots())
        if (root->expanded())
            open.push_back(root->key());
    const forms::Node* chosen = f.TV1.selected_item();
    const std::string chosenTag = chosen ? chosen->tag() : std::string();
    const std::string chosenKey = chosen ? chosen->key() : std::string();
    const bool cardShown = f.Picture9.visible();
    vb::skip_on_error([] { LoadItemTree(); });
    for (const std::string& key : open)
        if (forms::Node* group = f.TV1.find(key))
            vb::skip_on_error([&] { group->set_expanded(true); });
    forms::Node* again = chosenKey.empty() ? nullptr : f.TV1.find(chosenKey);
    if (!again && !chosenTag.empty()) {
        const std::vector<forms::Node*> tagged = f.TV1.tagged(chosenTag);
        again = tagged.empty() ? nullptr : tagged.front();
    }
    if (again) {
        vb::skip_on_error([&] { f.TV1.set_selected_item(again); });
        vb::skip_on_error([&] { ShowSelectedPlace(f.TV1); });
    }
    if (again && cardShown && items::edit_state().gLoadedItem.loaded())
        mainwindow::SetItemCardShown(true);
}

// The listing is locked while an item is added, copied or edited: it
// catches up once that ends.
bool listing_locked(const frmMain& f)
{
    return !mainwindow::edit_mode_state().gEditMode.empty() || f.Command26.enabled();
}

// Whether the shown item is listed again under another identifier:
// renamed elsewhere (its row keeps its number), or saved elsewhere in
// another letter case. Its commands would find the identifier they name
// stored no more: it is loaded again, whatever the catching up is for.
bool renamed_elsewhere(const TakenIn& taken)
{
    return taken.selected == TakenIn::Selected::Relisted && taken.selectedNowId != taken.selectedId
        && items::edit_state().gLoadedItem.loaded();
}

// The shown item after catching up: its row changed elsewhere, it is
// loaded again as stored now (on activation, where the user sees it;
// before a command the command's own check tells the user); gone from the
// listing, no item is shown (already), and one another copy deleted is let
// go of everywhere and said to be gone. Read whole, the listing cannot tell
// why the item left it: the registry looks.
void follow_shown_item(const StoredNow& now, const TakenIn& taken, const std::optional<ListedItem>& shown,
    ShownItem reload)
{
    if (taken.selected != TakenIn::Selected::Left) {
        const std::vector<std::string>& changed = now.changes.keys;
        if (renamed_elsewhere(taken)
            || (reload == ShownItem::ReloadedWhereChanged && shown
                && (now.changes.kind == services::TableChanges::Kind::All
                    || std::find(changed.begin(), changed.end(), shown->identifier()) != changed.end())))
            ReloadListedItem();
        return;
    }
    if (now.changes.kind == services::TableChanges::Kind::All)
        services::LookUpOrLetGo(taken.selectedId);
    else if (now.selectedGone)
        services::LetGoOfDeletedItem(services::HeldItemId(taken.selectedId));
}

bool g_catchingUp = false;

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
    services::FollowRenamesByOtherCopies();
    frmMain& f = mainwindow::main_window();
    blank_before_rebuild(f);
    if (!vb::RetryLoop(kListingReport, [&](vb::Attempt& attempt) { fill_listing(f, attempt); })) {
        show_failed_listing(f);
        return;
    }
    show_after_rebuild(f, true);
}

void RefreshChangedRows()
{
    services::FollowRenamesByOtherCopies();
    frmMain& f = mainwindow::main_window();
    blank_before_rebuild(f);
    const FilterTexts filters = current_filters(f);
    const Reading reading = ListingFailed() ? Reading::Whole : Reading::Changes;
    StoredNow now;
    if (!vb::RetryLoop(kListingReport, [&](vb::Attempt& attempt) { now = read_stored(f, attempt, reading); })) {
        show_failed_listing(f);
        return;
    }
    const TakenIn taken = take_in(f, now, filters);
    show_after_rebuild(f, tree_changed(now, taken));
}

void CatchUpListing(ShownItem reload)
{
    if (!forms::is_loaded<frmMain>() || g_catchingUp)
        return;
    // Every window takes in other copies' renames, also while the listing
    // waits.
    services::FollowRenamesByOtherCopies();
    if (!ListingFollowsTheFile())
        return;
    frmMain& f = mainwindow::main_window();
    if (g_listingFailed || listing_locked(f))
        return;
    g_catchingUp = true;
    struct Done {
        ~Done() { g_catchingUp = false; }
    } done;
    const FilterTexts filters = current_filters(f);
    const std::optional<ListedItem> shown
        = f.List1.list_index() >= 0 ? ListedItemOfRow(f.List1, f.List1.list_index()) : std::nullopt;
    StoredNow now;
    const auto read = [&](vb::Attempt& attempt) { now = read_stored(f, attempt, Reading::JournaledChanges); };
    if (!vb::RetryLoop(kCatchUpReport, read))
        return;
    // A file without the journal cannot tell what changed: the listing stays
    // as it was built, as it did before the journal.
    if (!now.changes.journaled)
        return;
    const TakenIn taken = take_in(f, now, filters);
    if (taken.selected == TakenIn::Selected::Left) {
        items::edit_state().gLoadedItem = {};
        ShowNoItem();
    }
    if (f.TV1.visible() && taken.complete && tree_changed(now, taken))
        rebuild_tree_keeping_view(f);
    follow_shown_item(now, taken, shown, reload);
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
