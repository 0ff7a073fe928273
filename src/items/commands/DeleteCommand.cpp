#include "items/commands/DeleteCommand.h"

#include "services/Databases.h"
#include "services/ItemLinkChanges.h"
#include "services/LoggedChanges.h"
#include "services/ItemParents.h"
#include "services/ItemRegistry.h"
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
#include "platform/dao/TextOrder.h"
#include "platform/forms/Driver.h"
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

// Each takes the identifier.
constexpr const char* kDeleteStatements[] = {
    "DELETE * FROM Equip where e_id = ?",
    "DELETE * FROM eAttach where eid = ?",
    "DELETE * FROM Templatevalue where  eid = ?",
};

// The identifier as stored and as held, each once as the file compares them.
std::vector<std::string> spellings_of(const std::string& stored, const std::string& held)
{
    if (dao::text_order_compare(stored, held) == 0)
        return { stored };
    return { stored, held };
}

bool item_selected(const frmMain& f) { return !vb::Trim(f.List1.text()).empty(); }

// DELETE removes the item loaded into the form, and only while it is
// stored as it was loaded.
bool item_loaded() { return edit_state().gLoadedItem.loaded(); }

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
    int index = -1;
    const services::LoadedRow loaded = edit_state().gLoadedItem;
    std::string id = vb::UCase(vb::Trim(loaded.key()));
    if (!loaded.loaded())
        return;
    bool unchanged = true;
    services::ItemLinkEntries links;
    const bool deleted = vb::RetryLoop(kDeleteReport, [&](vb::Attempt& attempt) {
        index = f.List1.list_index();
        links.clear();
        auto db = services::OpenEquipmentDb(attempt, dao::AttemptWork::Writes);
        unchanged = loaded.StillStored(db);
        if (!unchanged)
            return;
        // The row under its identifier as stored (another program may have
        // stored "é1", which the identifier's index holds apart from "É1"),
        // and what names it under either spelling.
        for (const std::string& spelling : spellings_of(loaded.key(), id))
            for (const char* statement : kDeleteStatements)
                db.Execute(statement, dao::dbFailOnError, { spelling });
        services::ReleaseChildrenOf(db, id);
        services::LogWithChange(attempt, db, "Deleted record: " + id);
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
    services::AnnounceItemRemoved(id);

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
    if (f.List1.list_count() == 0)
        return;
    vb::skip_on_error([&] { f.List1.set_list_index(index <= 0 ? 0 : index - 1, forms::FireEvents::Yes); });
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
