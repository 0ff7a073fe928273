#include "admintools/BulkDelete.h"

#include <functional>

#include "admintools/frmBulkDelete.h"
#include "listing/RefreshListing.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/dao/ChangeJournal.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/forms/Driver.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"
#include "services/Databases.h"
#include "services/ItemLinkChanges.h"
#include "services/LoggedChanges.h"
#include "services/ItemParents.h"
#include "services/ItemRegistry.h"
#include "services/LookupLists.h"
#include "services/PickedCategories.h"
#include "services/SharedState.h"
#include "services/windows/PaintedThroughStatements.h"
#include "services/windows/WindowDesign.h"
#include "services/windows/WorkProgress.h"

namespace admintools {

namespace {

constexpr const char* kAllCategories = " ALL CATEGORIES";

const vb::FailureReport kDeleteFailed { "KD143", "Update Failed", "Could not successfully delete items." };
const vb::FailureReport kLoadFailed { "KD144", "Retrieval Failed", "Could not load data from database." };
constexpr const char* kDeleting = "Deleting items... please wait.";

void skip(const std::function<void()>& step) { vb::skip_on_error(step); }

services::LookupListBox category_list(frmBulkDelete& w) {
    return { &w.Combo1, services::LookupList::Category, nullptr, true };
}

bool confirmed(const std::string& category)
{
    return forms::MsgBox("You are about to delete all entries associated with the " + category
                   + " category.\r\n\r\nAre you sure you want to do this?",
               forms::vbYesNo | forms::vbExclamation | forms::vbDefaultButton2, "Confirm")
        == forms::vbYes;
}

void FillCategories(frmBulkDelete& w)
{
    vb::RetryLoop(kLoadFailed, [&](vb::Attempt& attempt) {
        w.Combo1.clear();
        dao::Database db = services::OpenEquipmentDb(attempt);
        dao::Recordset rs = db.OpenRecordset("Select Class from Class");
        for (; !rs.Eof(); rs.MoveNext())
            w.Combo1.add_item(vb::UCase(vb::Trim(vb::text_of(rs["Class"]))));
        rs.Close();
    });
}

void LoadBulkDeleteWindow(frmBulkDelete& w)
{
    skip([&] { w.picFade.set_picture(mainwindow::main_window().picFade.picture()); });
    services::window_design::load_design_picture(w.Picture2, "bulkdelete-Picture2.png");
    services::window_design::load_design_picture(w.Command1, "admintools-run.png");
    services::window_design::load_design_picture(w.Command5, "admintools-close.png");
    if (services::window_design::LargeFonts())
        skip([&] { w.Picture2.move(w.width() - w.Picture2.width() - 190, 360); });
    FillCategories(w);
}

// The main window shows every category afterwards; a change of the filter
// rebuilds the listing as a user's choice does.
void ShowAllCategories()
{
    skip([] {
        auto& filter = mainwindow::main_window().Combo1;
        if (filter.text() != kAllCategories)
            filter.set_text(kAllCategories, forms::FireEvents::Yes);
    });
    skip(listing::RefreshListing);
}

}

BulkDeleteOutcome DeleteCategoryItems(services::PickedCategories& picked, const std::string& category,
    std::vector<std::string>& deletedIds, services::ItemLinkEntries* links)
{
    const bool done = vb::RetryLoop(kDeleteFailed, [&](vb::Attempt& attempt) {
        // Each try starts from the rows as they stand: a try after a failure
        // found everything rolled back.
        deletedIds.clear();
        dao::Database db = services::OpenEquipmentDb(attempt, dao::AttemptWork::Writes);
        if (!picked.listed_in(db))
            return; // nothing written
        const dao::Params params { category };
        dao::Recordset rs = db.OpenRecordset("Select e_ID from Equip where e_Cat = ?", params);
        for (; !rs.Eof(); rs.MoveNext())
            deletedIds.push_back(vb::Trim(vb::text_of(rs["e_ID"])));
        rs.Close();
        // The log line is written as soon as the commit is made; the
        // siblings' rows that name the items go after it, and the intent of
        // both commits with the delete: a kill leaves them to the next start.
        services::LogWithChange(attempt, db, "Bulk Delete: " + category + " category.");
        const auto entry = services::PostItemLinkRemoval(db, deletedIds);
        if (links)
            *links = entry;
        db.Execute("Delete * from eAttach where eID in (Select Trim(e_ID) from Equip where e_Cat = ?)",
            dao::dbFailOnError, params);
        db.Execute("Delete * from TemplateValue where eID in (Select Trim(e_ID) from Equip where e_Cat = ?)",
            dao::dbFailOnError, params);
        // One entry in the journal of changes for the whole category, not
        // one per row: the readers of a large register read it whole after
        // so many changes anyway.
        dao::ChangeManyRows(db, "Equip", [&] {
            // As the delete of one item does: the children left in other
            // categories become top-level items instead of naming an item
            // that is gone.
            services::ReleaseChildrenOfCategory(db, category);
            db.Execute("Delete * from Equip where e_Cat = ?", dao::dbFailOnError, params);
        });
    });
    if (!done)
        return BulkDeleteOutcome::Failed;
    return picked.removed(category) ? BulkDeleteOutcome::CategoryRemoved : BulkDeleteOutcome::Deleted;
}

namespace {

// The delete, the links of the deleted items and the windows letting them
// go hold the program's one thread for seconds on a large register: the
// windows stay painted throughout, and the notice says the work goes on.
BulkDeleteOutcome delete_keeping_windows_painted(
    services::PickedCategories& picked, const std::string& category, std::vector<std::string>& ids)
{
    services::WorkProgress progress(kDeleting, [](long) { return std::string(); });
    const services::PaintedThroughStatements painted(&progress);
    // The confirmation just answered leaves the screen, and the windows it
    // covered are drawn again, before the work holds the thread.
    forms::DoEventsWhileBusy();
    services::ItemLinkEntries links;
    const BulkDeleteOutcome outcome = DeleteCategoryItems(picked, category, ids, &links);
    if (outcome != BulkDeleteOutcome::Deleted)
        return outcome;
    // The links go once the items' own rows are committed, so a failed
    // delete never leaves items whose links are gone. Rows that stay are
    // reported once for the whole delete, once no file is held: a box for
    // each item would say the same thing as many times.
    if (const auto failure = services::FinishItemLinks(links))
        services::ReportItemLinkFailure(*failure);
    // Every window that holds one of the items lets it go before the box.
    services::AnnounceItemsRemoved(ids);
    return BulkDeleteOutcome::Deleted;
}

}

void BulkDelete(frmBulkDelete& w)
{
    const std::string category = vb::Trim(w.Combo1.text());
    if (category.empty() || !confirmed(category))
        return;
    std::vector<std::string> ids;
    services::PickedCategories picked({ category });
    switch (delete_keeping_windows_painted(picked, category, ids)) {
    case BulkDeleteOutcome::Failed:
        return;
    case BulkDeleteOutcome::CategoryRemoved:
        // The list lets it go, the window's choice with it.
        picked.told_removed("Nothing was deleted.", "delete again");
        skip([&] { w.Combo1.set_focus(); });
        return;
    case BulkDeleteOutcome::Deleted:
        break;
    }
    if (!services::state().keys.gBypassConfirm)
        forms::MsgBox("Bulk deletion has been completed.", forms::vbInformation | forms::vbOKOnly, "Success");
    skip([&] { w.unload(); });
    ShowAllCategories();
}

void ShowBulkDelete()
{
    skip([] {
        auto& w = forms::instance<frmBulkDelete>(); // the first touch loads it
        w.Picture3.set_picture(mainwindow::main_window().Picture1.picture());
        w.show(forms::Modal::Yes);
    });
}

void ConnectBulkDeleteWindow()
{
    services::FollowLookups<frmBulkDelete>([](const services::LookupChange& change) {
        if (forms::is_loaded<frmBulkDelete>())
            services::FollowInBox(
                category_list(forms::instance<frmBulkDelete>()), change);
    });
    forms::connect<frmBulkDelete>([](frmBulkDelete& w) {
        services::CatchUpOnUse(category_list(w), true);
        w.on_load = [&w] { LoadBulkDeleteWindow(w); };
        w.Command1.on_click = [&w] { BulkDelete(w); };
        w.Command5.on_click = [&w] { skip([&] { w.unload(); }); };
    });
}

}
