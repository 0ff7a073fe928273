#include "siblings/BulkCopyInventory.h"

#include "siblings/InventoryFile.h"
#include "siblings/frmBulkCopyInv.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/forms/Driver.h"
#include "platform/forms/ListItems.h"
#include "platform/forms/SortedEntries.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"
#include "services/Databases.h"
#include "services/ItemRegistry.h"
#include "services/windows/WindowDesign.h"

#include <algorithm>
#include <string>
#include <vector>

namespace siblings {

namespace {

const vb::FailureReport kItemsFailed { "KD339", "Retrieval Error", "Could not retrieve item information." };
const vb::FailureReport kAssociationsFailed { "KD340", "Retrieval Error",
    "Could not retrieve inventory information." };
const vb::FailureReport kCopyFailed { "KD341", "Update Failed", "Could not make associations." };

void skip(const std::function<void()>& step) { vb::skip_on_error(step); }

// Every item's identifier, trimmed, in the lists' order: a sorted list
// appends an entry that comes last at no cost, so a large register does not
// pay for an insertion in the middle per row.
std::vector<std::string> ItemIds(vb::Attempt& attempt)
{
    std::vector<std::string> ids;
    dao::Database db = services::OpenEquipmentDb(attempt);
    dao::Recordset rs = db.OpenRecordset("SELECT e_ID FROM Equip");
    for (; !rs.Eof(); rs.MoveNext())
        ids.push_back(vb::Trim(vb::text_of(rs["e_ID"])));
    rs.Close();
    std::stable_sort(ids.begin(), ids.end(), forms::list_order_less);
    return ids;
}

void LoadWindow(frmBulkCopyInv& w)
{
    using services::window_design::load_design_picture;
    skip([&] { w.Picture1.set_picture(mainwindow::main_window().Picture1.picture()); });
    skip([&] { w.picFade.set_picture(mainwindow::main_window().picFade.picture()); });
    load_design_picture(w.Picture3, "bulkcopy-Picture3.png");
    load_design_picture(w.Picture2, "bulkcopy-Picture2.png");
    load_design_picture(w.Command1, "bulkcopy-copy.png");
    load_design_picture(w.Command15, "siblings-close.png");
    if (services::window_design::LargeFonts())
        skip([&] {
            w.Picture3.move(w.width() - 1500, 390);
            w.Picture2.move(4640, 1420);
        });
    LoadBulkCopyItems(w);
}

bool same_item(const std::string& a, const std::string& b) { return forms::equal_ignoring_case(a, b); }

// What one copy found: the ticked items written to, and the items named
// that are no longer stored, the chosen one (the source) first.
struct CopyOutcome {
    int written = 0;
    bool sourceGone = false;
    std::vector<std::string> gone;
};

// The items are checked in the equipment file, within the attempt that
// writes the inventory file, right before each write: another copy may
// have deleted or renamed any of them since the window was filled. The
// source gone, nothing is touched: its associations would be read as none
// and wipe the targets'.
CopyOutcome copy_once(vb::Attempt& attempt, frmBulkCopyInv& w, const std::string& source)
{
    CopyOutcome outcome;
    dao::Database db = OpenInventoryDb(attempt, dao::AttemptWork::Writes);
    if (source.empty())
        return outcome;
    dao::Database items = services::OpenEquipmentDb(attempt);
    if (!services::ItemIsStored(items, source)) {
        outcome.sourceGone = true;
        outcome.gone.push_back(source);
        return outcome;
    }
    const std::vector<std::string> inventory = AssociatedInventory(db, source);
    for (int i = 0; i < w.List1.list_count(); ++i) {
        const std::string target = w.List1.list(i);
        if (!w.List1.selected(i) || same_item(target, source))
            continue;
        if (!services::ItemIsStored(items, target)) {
            outcome.gone.push_back(target);
            continue;
        }
        db.Execute("Delete from gAssoc where AssocItem = ?", dao::dbFailOnError, { target });
        AddAssociations(db, inventory, target);
        ++outcome.written;
    }
    return outcome;
}

// The window's two lists of items follow the registry; both are sorted.
template<typename List>
void follow_in(List& list, const services::ItemChange& change)
{
    if (change.many()) {
        std::vector<int> rows;
        for (int row = 0; row < list.list_count(); ++row)
            if (change.concerns(list.list(row)))
                rows.push_back(row);
        skip([&] { list.remove_items(rows); });
        return;
    }
    const int at = forms::sorted_find_exact(list, change.id);
    if (at < 0)
        return;
    const bool chosen = at == list.list_index();
    bool ticked = false;
    if constexpr (requires { list.selected(at); })
        ticked = list.selected(at);
    skip([&] { list.remove_item(at); });
    if (change.removed() || forms::sorted_find_exact(list, change.newId) >= 0)
        return;
    skip([&] {
        list.add_item(change.newId);
        const int renamed = list.new_index();
        if constexpr (requires { list.set_selected(renamed, true, forms::FireEvents::No); })
            if (ticked)
                list.set_selected(renamed, true, forms::FireEvents::No);
        if (chosen)
            list.set_list_index(renamed, forms::FireEvents::No);
    });
}

void follow(const services::ItemChange& change)
{
    if (!forms::is_loaded<frmBulkCopyInv>())
        return;
    auto& w = forms::instance<frmBulkCopyInv>();
    const bool sourceGoes = change.removed() && change.concerns(w.Combo1.text());
    follow_in(w.Combo1, change);
    follow_in(w.List1, change);
    skip([&] { w.lblCA.set_caption(std::to_string(w.List1.list_count())); });
    if (!sourceGoes)
        return;
    // No source chosen: no associations to show.
    skip([&] { w.List2.clear(); });
    skip([&] { w.lblAI.set_caption("0"); });
}

}

void LoadBulkCopyItems(frmBulkCopyInv& w)
{
    vb::RetryLoop(kItemsFailed, [&](vb::Attempt& attempt) {
        w.Combo1.clear();
        w.List1.clear();
        for (std::string& id : ItemIds(attempt)) {
            w.Combo1.add_item(id);
            w.List1.add_item(std::move(id));
        }
        w.lblCA.set_caption(std::to_string(w.List1.list_count()));
    });
    // Choosing the shown item lists its associations; an item that is not
    // in the list leaves nothing chosen.
    skip([&] { w.Combo1.set_text(mainwindow::main_window().Text1.text(), forms::FireEvents::Yes); });
}

void LoadAssociations(frmBulkCopyInv& w)
{
    vb::RetryLoop(kAssociationsFailed, [&](vb::Attempt& attempt) {
        if (InventoryInstalled()) {
            w.List2.clear();
            dao::Database db = OpenInventoryDb(attempt, dao::AttemptWork::Reads);
            dao::Recordset rs = db.OpenRecordset("Select g.aItem, d.desc from gAssoc g INNER JOIN gItems d "
                                                 "on g.AItem = d.item WHERE g.AssocItem = ?",
                { vb::Trim(w.Combo1.text()) });
            for (; !rs.Eof(); rs.MoveNext())
                w.List2.add_item(vb::Trim(vb::text_of(rs["aItem"])) + " - " + vb::Trim(vb::text_of(rs["desc"])));
            rs.Close();
        }
        w.lblAI.set_caption(std::to_string(w.List2.list_count()));
    });
}

void CopyAssociations(frmBulkCopyInv& w)
{
    if (InventoryInstalled()) {
        const std::string source = vb::Trim(w.Combo1.text());
        CopyOutcome outcome;
        const bool copied = vb::RetryLoop(kCopyFailed, [&](vb::Attempt& attempt) {
            outcome = copy_once(attempt, w, source);
        });
        if (!copied)
            return;
        // After the commit: each item found gone is let go of, the window's
        // lists with it, and said to be gone.
        for (const std::string& id : outcome.gone)
            services::LetGoOfDeletedItem(id);
        if (outcome.sourceGone || (outcome.written == 0 && !outcome.gone.empty()))
            return; // nothing was created
    }
    forms::MsgBox("Associations have been created.", forms::vbInformation | forms::vbOKOnly, "Success");
}

void ShowBulkCopyInventory()
{
    if (!InventoryInstalled())
        return;
    skip([] { forms::instance<frmBulkCopyInv>().show(forms::Modal::Yes); });
}

void ConnectBulkCopyWindow()
{
    forms::connect<frmBulkCopyInv>([](frmBulkCopyInv& w) {
        w.on_load = [&w] { LoadWindow(w); };
        w.Combo1.on_click = [&w] { LoadAssociations(w); };
        w.Command1.on_click = [&w] { CopyAssociations(w); };
        w.Command15.on_click = [&w] { skip([&] { w.unload(); }); };
    });
    services::FollowItems<frmBulkCopyInv>(follow);
}

}
