#include "items/commands/SaveCommand.h"

#include "services/ItemRegistry.h"
#include "services/LoadedRow.h"
#include "services/SharedState.h"
#include "items/EquipRecord.h"
#include "items/ItemEditState.h"
#include "items/ItemRow.h"
#include "items/LoadWarnings.h"
#include "items/ListingEntry.h"
#include "items/StoreItem.h"
#include "items/commands/ItemAlertServices.h"
#include "items/commands/ListedValues.h"
#include "items/commands/SiblingLinkHooks.h"
#include "items/commands/SaveSteps.h"
#include "listing/FilterLists.h"
#include "listing/RefreshListing.h"
#include "lookups/Fillers.h"
#include "mainwindow/layout/DetailModes.h"
#include "mainwindow/layout/DetailPane.h"
#include "mainwindow/layout/EditModeState.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Driver.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace items {

namespace {

using forms::FireEvents;
using mainwindow::frmMain;

// What the closing steps need, taken before anything is stored: the mode
// the save began with, the item as saved and where the listing stood.
struct SavedItem {
    std::string mode;
    std::string id;
    std::string listingText;
    std::string status;
    int topIndex { 0 };
};

ItemChange change_of(frmMain& f, const std::string& mode)
{
    ItemChange change;
    change.isNew = mode != "EDIT";
    change.id = vb::UCase(vb::Trim(f.Text1.text()));
    // An edit replaces the item the form was loaded from, whatever the
    // listing selects now.
    change.loaded = edit_state().gLoadedItem;
    change.replacedId = change.loaded.key();
    change.templateName = vb::UCase(vb::Trim(f.Combo18.text()));
    change.row = read_details(f, save_date());
    // An edit keeps the identifier the item is stored by: only RENAME
    // changes it, with every row that names it. Upper-cased here, an item
    // another program stored in small letters would lose its attachments,
    // template values and children ("é1"), or become a second row of
    // another item ('abc' beside 'ABC').
    if (!change.isNew) {
        change.id = change.replacedId;
        set_value(change.row, "e_ID", change.id);
    }
    // A copy names its source's values anew: each must still be listed.
    change.listedValues = PickedListValues(f, change.isNew ? services::LoadedRow {} : change.loaded);
    return change;
}

// The line the host's log holds of the save.
std::string log_text(const SavedItem& saved)
{
    if (saved.mode == "ADD")
        return "Saved new record: " + saved.listingText;
    if (saved.mode == "EDIT")
        return "Updated record: " + saved.listingText;
    return {};
}

void success_box(const char* text)
{
    if (!services::state().keys.gBypassConfirm)
        forms::MsgBox(text, forms::vbInformation | forms::vbOKOnly, "Success");
}

// The listing is rebuilt with the body of the window disabled, then the
// saved item is selected again where the listing stood.
void show_saved_item(frmMain& f, const SavedItem& saved)
{
    mainwindow::SetDetailContentVisible(false);
    vb::skip_on_error([&] { f.Picture2.set_enabled(false); });
    listing::LoadCategoryFilter();
    vb::skip_on_error([] { mainwindow::SetViewMode(); });
    items::HeldLoadWarnings loadWarnings; // the saved item's, not the first one's the rebuild loads
    listing::RefreshChangedRows();
    vb::skip_on_error([&] { f.List1.set_top_index(saved.topIndex); });
    vb::skip_on_error([&] { f.List1.set_text(saved.listingText, FireEvents::Yes); });
    loadWarnings.show();
    // An entry whose item another copy deleted meanwhile is let go of as it
    // loads, and leaves nothing selected.
    const bool listed = f.List1.list_index() >= 0;
    mainwindow::SetItemCardShown(listed);
    vb::skip_on_error([&] { f.Picture2.set_enabled(true); });
}

// Runs once, after the row is stored: none of these steps can store the
// item a second time, and each guarded step counts its own attempts.
void closing_steps(frmMain& f, SavedItem saved)
{
    show_saved_item(f, saved);
    const std::string& previous = edit_state().gPrevOpStatus;
    if (!previous.empty() && saved.status != previous)
        NotifyOpStatusChange();
    if (saved.mode == "ADD") {
        lookups::FillParentItemCombo();
        RaiseItemAlerts(0, saved.listingText);
        const std::string& source = edit_state().gCopySourceId;
        if (!source.empty() && sibling_link_hooks().CopyInventoryLinks)
            sibling_link_hooks().CopyInventoryLinks(source, saved.id);
        success_box("Record saved successfully.");
    } else if (saved.mode == "EDIT") {
        RaiseItemAlerts(1, saved.listingText);
        success_box("Record updated successfully.");
    }
}

// The parent field shown with the focus, for the user to pick another.
void back_to_parent_field(frmMain& f)
{
    vb::skip_on_error([&] { f.Command6.fire_click(); });
    vb::skip_on_error([&] { f.Combo17.set_focus(); });
}

// The chosen parent is not stored: another copy deleted or renamed it since
// the list was filled (or the item was loaded naming it). Every holder lets
// it go, the parent field with it, and one box says why nothing was saved.
void refuse_gone_parent(frmMain& f, const std::string& parent)
{
    services::AnnounceItemRemoved(parent);
    forms::MsgBox("Equipment ID " + vb::Trim(parent)
            + " does not exist, so it cannot be the parent item. Nothing was saved. Pick another parent item and "
              "save again.",
        forms::vbCritical | forms::vbOKOnly, "ID Not Found");
    back_to_parent_field(f);
}

// The chosen parent is the item itself or lies below it, as stored now (it
// may have been put there by another copy since the choice).
void refuse_parent_loop(frmMain& f, const std::string& item, const std::string& parent)
{
    const std::string text = vb::UCase(vb::Trim(parent)) == item
        ? std::string("You cannot set the parent item to the current item.")
        : "The parent item " + vb::Trim(parent) + " is below " + item
            + " in the hierarchy, so the item would be its own ancestor. Nothing was saved. Pick another parent "
              "item and save again.";
    forms::MsgBox(text, forms::vbCritical | forms::vbOKOnly, "Invalid Relationship");
    back_to_parent_field(f);
}

// The edited item's row is not as it was loaded. One another copy changed
// (or renamed) is said so, the edit going on with the typed values to save
// again or drop. One another copy deleted is let go of everywhere, as the
// listing meets it: the edit ends, since nothing of it could be stored, and
// one box says the item does not exist.
void refuse_changed_elsewhere(const std::string& editedId)
{
    if (services::RenamedByOtherCopy(editedId)
        || services::LookUpOrLetGo(editedId) == services::ItemIdLookup::Taken)
        services::ShowChangedElsewhere("item");
}

}

void RefuseTakenIdentifier(ShowSection section)
{
    frmMain& f = mainwindow::main_window();
    if (section == ShowSection::Yes)
        vb::skip_on_error([&] { f.Command6.fire_click(); });
    forms::MsgBox("This equipment ID already exists!", forms::vbCritical | forms::vbOKOnly, "Duplicate Detected");
    if (section == ShowSection::Yes)
        vb::skip_on_error([&] { f.Text1.set_focus(); });
}

bool SaveItem()
{
    frmMain& f = mainwindow::main_window();
    const std::string mode = mainwindow::edit_mode_state().gEditMode;
    if (f.Text19.text() == kNoImageAssigned)
        vb::skip_on_error([&] { f.Text19.set_text("", FireEvents::Yes); });
    ItemChange change = change_of(f, mode);
    const std::string shownId = change.isNew ? vb::UCase(f.Text1.text()) : change.id;
    const SavedItem saved { mode, change.id, vb::Trim(shownId + ": " + vb::UCase(f.Text2.text())),
        vb::Trim(f.Combo3.text()), f.List1.top_index() };
    change.logText = log_text(saved);

    const StoreOutcome outcome = StoreItem(change);
    switch (outcome.result) {
    case StoreResult::Taken:
        RefuseTakenIdentifier(change.isNew ? ShowSection::Yes : ShowSection::No);
        return false;
    case StoreResult::Failed:
        return false;
    case StoreResult::ChangedElsewhere:
        refuse_changed_elsewhere(change.replacedId);
        return false;
    case StoreResult::ValueRemoved:
        ShowRemovedListValues(outcome.removed);
        return false;
    case StoreResult::ParentGone:
        refuse_gone_parent(f, outcome.parent);
        return false;
    case StoreResult::ParentLoop:
        refuse_parent_loop(f, change.id, outcome.parent);
        return false;
    case StoreResult::Stored:
        break;
    }
    closing_steps(f, saved);
    return true;
}

}
