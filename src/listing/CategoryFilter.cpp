/*
 * Refills the category filter from the Class table, then settles what it shows. The refill runs
 * inside a retry loop, and each try starts from the texts the two boxes hold at that moment.
 */
#include "listing/FilterLists.h"

#include "listing/Filters.h"
#include "services/Databases.h"
#include "listing/RefreshListing.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"

namespace listing {

namespace {

using mainwindow::frmMain;

const vb::FailureReport kCategoryReport { "KD118", "Retrieval Error", "Could not retrieve data from database." };

void fill_categories(frmMain& f, vb::Attempt& attempt)
{
    f.Combo1.clear();
    f.Combo1.add_item(kAllCategories);
    auto db = services::OpenEquipmentDb(attempt);
    auto rs = db.OpenRecordset("SELECT Class FROM Class order by Class ASC");
    for (; !rs.Eof(); rs.MoveNext())
        f.Combo1.add_item(vb::Trim(vb::text_of(rs["Class"])));
    rs.Close();
    db.Close();
}

// One try. Choosing an old category that is gone fails the try; the next
// one finds the filter without a choice and ends on " ALL CATEGORIES".
void refill(frmMain& f, vb::Attempt& attempt)
{
    const std::string oldChoice = f.Combo1.text();
    const std::string shownCategory = f.Combo2.text();
    fill_categories(f, attempt);
    if (!vb::Trim(oldChoice).empty())
        f.Combo1.set_text(oldChoice, forms::FireEvents::Yes);
    // A narrow filter survives only when it names the category shown in the details. With "PUMPS"
    // filtered and "VALVES" shown, it widens to all categories, so the filter no longer leaves
    // that item out.
    if (f.Combo1.text() != vb::Trim(shownCategory) && oldChoice != kAllCategories) {
        f.Combo1.set_text(kAllCategories, forms::FireEvents::Yes);
        RefreshListing();
    }
    // A blank filter and a blank shown category compare equal above, so nothing may be chosen yet.
    if (f.Combo1.list_index() < 0)
        f.Combo1.set_text(kAllCategories, forms::FireEvents::Yes);
}

}

void LoadCategoryFilter()
{
    frmMain& f = mainwindow::main_window();
    vb::RetryLoop(kCategoryReport, [&](vb::Attempt& attempt) { refill(f, attempt); });
}

}
