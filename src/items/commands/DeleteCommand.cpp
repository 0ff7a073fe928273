#include "items/commands/DeleteCommand.h"

#include "services/Databases.h"
#include "services/ItemLinkChanges.h"
#include "services/LoggedChanges.h"
#include "services/ItemParents.h"
#include "services/ItemRegistry.h"
#include "services/ItemRows.h"
#include "services/SharedState.h"
#include "items/ItemEditState.h"
#include "items/LoadWarnings.h"
#include "services/LoadedRow.h"
#include "items/commands/ItemAlertServices.h"
#include "items/commands/ItemChangedElsewhere.h"
#include "items/commands/ReselectInTree.h"
#include "listing/RefreshListing.h"
#include "lookups/Fillers.h"
#include "mainwindow/commands/KeyFunc.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Driver.h"
#include "platform/forms/SortedEntries.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"

#include <optional>
#include <string>
#include <vector>

namespace items {

namespace {

using mainwindow::frmMain;

const vb::FailureReport kDeleteReport { "KD121", "Update Failed", "Could not update database!" };

constexpr int kKeyPageUp = 33;
constexpr int kKeyPageDown = 34;
constexpr int kKeyDelete = 46;

// The item's own row and the rows that name it.
struct ItemTable {
    const char* table;
    const char* column;
};
constexpr ItemTable kItemTables[] = { { "Equip", "e_id" }, { "eAttach", "eid" }, { "Templatevalue", "eid" } };

bool item_selected(const frmMain& f) { return !vb::Trim(f.List1.text()).empty(); }

// DELETE removes the item loaded into the form, and only while it is
// stored as it was loaded.
bool item_loaded() { return edit_state().gLoadedItem.loaded(); }

// The box waited for the user, and other copies may have changed items
// meanwhile: the listing takes that in first, with nothing selected (no
// word about an item nobody picked), so that the entry chosen, the one
// before the deleted item's place in the listing as it stands now, is one
// that is stored.
void select_entry_before(frmMain& f, const std::string& deletedEntry)
{
    vb::skip_on_error([&] { f.List1.set_list_index(-1, forms::FireEvents::No); });
    listing::CatchUpListing(listing::ShownItem::KeptAsLoaded);
    if (f.List1.list_count() == 0)
        return;
    const int place = forms::sorted_lower_bound(f.List1, deletedEntry);
    vb::skip_on_error([&] { f.List1.set_list_index(place <= 0 ? 0 : place - 1, forms::FireEvents::Yes); });
}

}

void DeleteClick()
{
    services::CatchUpWithOtherCopies();
    frmMain& f = mainwindow::main_window();
    if (!f.Picture9.visible() || !item_selected(f) || !item_loaded())
        return;
    const int answer = forms::MsgBox("Are you sure you want to delete " + f.List1.text() + "?",
        forms::vbYesNo | forms::vbExclamation | forms::vbDefaultButton2, "Confirm");
    if (answer != forms::vbYes)
        return;
    vb::skip_on_error([&] { f.Image3.set_picture(f.Image1.picture()); });
    DeleteItem();
}

void DeleteItem()
{
    frmMain& f = mainwindow::main_window();
    std::string entry; // the deleted item's, whose place the listing keeps
    const services::LoadedRow loaded = edit_state().gLoadedItem;
    std::string id = vb::UCase(vb::Trim(loaded.key()));
    if (!loaded.loaded())
        return;
    bool unchanged = true;
    services::ItemRows item;
    services::ItemLinkEntries links;
    const bool deleted = vb::RetryLoop(kDeleteReport, [&](vb::Attempt& attempt) {
        entry = f.List1.text();
        links.clear();
        auto db = services::OpenEquipmentDb(attempt, dao::AttemptWork::Writes);
        unchanged = loaded.StillStored(db);
        if (!unchanged)
            return;
        // The row under its identifier as stored (another program may have
        // stored "é1", which the identifier's index holds apart from "É1",
        // or 'abc' beside 'ABC'), and what names it.
        item = services::ItemRows::Of(db, loaded.key());
        for (const ItemTable& t : kItemTables) {
            const services::RowCondition rows = item.where(t.column);
            db.Execute(std::string("DELETE * FROM ") + t.table + " where " + rows.sql, dao::dbFailOnError, rows.params);
        }
        services::ReleaseChildrenOf(db, item);
        // Named as stored: upper-cased, 'abc' would read as 'ABC' beside it.
        services::LogWithChange(attempt, db, "Deleted record: " + vb::Trim(item.stored()));
        // The siblings' rows that name the item go after the commit and its
        // log line; the intent commits with the delete, so a kill leaves
        // them to the next start.
        links = services::PostItemLinkRemoval(db, { id });
    });
    if (!deleted)
        return; // nothing was removed
    if (!unchanged) {
        MeetItemChangedElsewhere(id);
        return;
    }
    edit_state().gLoadedItem = {};
    services::AnnounceItemRemoved(item);

    // Each of these reports its own failure; none repeats the removal.
    if (const auto failure = services::FinishItemLinks(links))
        services::ReportItemLinkFailure(*failure);
    lookups::FillParentItemCombo();
    HeldLoadWarnings loadWarnings; // the item selected in the end, not the first one the rebuild loads
    listing::RefreshChangedRows();
    std::string alertText = id;
    RaiseItemAlerts(2, alertText);
    if (!services::state().keys.gBypassConfirm)
        forms::MsgBox("Record successfully deleted.", forms::vbInformation | forms::vbOKOnly, "Success");
    FocusListing();
    select_entry_before(f, entry);
    loadWarnings.show();
    // The rebuilt tree shows that entry's node as a click on it does, and
    // keeps the expansion the user last chose.
    ReselectInTree(f, ExpandAgain::IfChosen);
}

void FocusListing()
{
    frmMain& f = mainwindow::main_window();
    vb::skip_on_error([&] { f.List1.set_enabled(true); });
    vb::skip_on_error([&] { f.List1.set_focus(); });
}

void ListingKeyDown(int& keyCode, int& shift)
{
    frmMain& f = mainwindow::main_window();
    if (keyCode == kKeyDelete && item_selected(f) && f.Command3.enabled())
        DeleteClick();
    if (keyCode != kKeyPageUp && keyCode != kKeyPageDown)
        mainwindow::KeyFunc(keyCode, shift);
}

}
