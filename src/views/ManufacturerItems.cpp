/*
 * Lists the items of one company in frmEView and shows the details of the chosen one. Filling the
 * list selects its first row, which fires the same click a user would, and that click reads the
 * item from the database again. The list keeps no identifiers of its own: they are cut back out of
 * the entry text, so the "identifier: description" form must hold wherever entries are made or
 * changed. Items found missing are reported to the registry, whose changes come back to
 * follow_items and alter the list in place.
 */
#include "views/ManufacturerItems.h"

#include "views/ItemDetails.h"
#include "views/ViewWindows.h"
#include "views/frmEView.h"

#include "listing/DeletedItems.h"
#include "services/ItemRegistry.h"
#include "services/windows/BrowseKey.h"
#include "services/Databases.h"
#include "services/ItemRows.h"
#include "services/SharedState.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/dao/Recordset.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"

#include <algorithm>
#include <vector>

namespace views {

namespace {

using detail::skip;

const vb::FailureReport kRetrievalFailed { "KD145", "Retrieval Failed", "Could not retrieve data from database." };

std::string trimmed(const dao::Recordset& rs, const char* column)
{
    return vb::Trim(vb::text_of(rs.Fields(column).Value()));
}

// The company's entries in stored order; a failure is reported, so a folder
// that cannot be read never passes for a company without items.
std::vector<std::string> company_entries(const std::string& companyName)
{
    std::vector<std::string> entries;
    if (!detail::UseActiveDataFolder(kRetrievalFailed))
        return entries;
    vb::RetryLoop(kRetrievalFailed, vb::AttemptLimit::OneTry, [&](vb::Attempt& attempt) {
        entries.clear();
        auto db = services::OpenEquipmentDb(attempt);
        // The name is bound as a parameter, so an apostrophe in a company name cannot break the
        // statement.
        auto rs = db.OpenRecordset("Select e_ID, e_Desc from Equip where eManufacturer = ?", { companyName });
        attempt.on_close([rs]() mutable { rs.Close(); });
        // A row with "PUMP-1" and "Main pump" becomes "PUMP-1: Main pump", the form from which
        // ShowChosenItem later takes the identifier.
        for (; !rs.Eof(); rs.MoveNext())
            entries.push_back(trimmed(rs, "e_ID") + ": " + trimmed(rs, "e_Desc"));
    });
    return entries;
}

// The order is that of the columns in ShowChosenItem, matched by index, so both lists must change
// together. The seventh, Text7, receives ParentItem and is what show_parent reads.
std::vector<forms::TextBox*> detail_boxes(frmEView& f)
{
    return { &f.Text1, &f.Text2, &f.Text3, &f.Text4, &f.Text5, &f.Text6, &f.Text7, &f.Text8, &f.Text9, &f.Text10,
        &f.Text11 };
}

void zoom_image(frmEView& f)
{
    if (vb::Trim(f.List1.text()).empty())
        return; // no item chosen
    skip([&] { detail::ShowImageZoom(f.Image3.picture()); });
}

void show_parent(frmEView& f)
{
    // Text7 holds the stored identifier alone, not a list entry, so nothing has to be cut off
    // before the lookup.
    if (vb::Trim(f.Text7.text()).empty())
        return; // no parent
    // The list may hold the parent too: it goes with it.
    if (ShowNamedItemDetails(f.Text7.text()) == ItemSummary::NoSuchItem)
        services::SayNamedItemGone(vb::Trim(f.Text7.text()));
}

// The count is taken from the list each time rather than kept, so it cannot drift from the rows
// shown.
void show_count(frmEView& f) { skip([&] { f.Label12.set_caption(std::to_string(f.List1.list_count())); }); }

void blank_details(frmEView& f)
{
    for (forms::TextBox* box : detail_boxes(f))
        skip([&] { box->set_text("", forms::FireEvents::Yes); });
    // The main window's Image1 stands in while no item picture is shown, so the former item's
    // picture does not stay beside empty boxes.
    skip([&] { f.Image3.set_picture(mainwindow::main_window().Image1.picture()); });
}

// The list follows the item registry: an item that goes leaves the list,
// the count and, when it was the one shown, the details; a renamed one keeps
// its place under its new name. The list holds one company's items, in
// stored order, so it is walked.
void follow_items(const services::ItemChange& change)
{
    if (!forms::is_loaded<frmEView>())
        return;
    auto& f = forms::instance<frmEView>();
    // A change covering many items is tested by the identifier in the entry; a change of one item
    // compares the entry with that item directly.
    const auto of_change = [&change](const std::string& entry) {
        return change.many() ? change.concerns(listing::EntryItemId(entry)) : listing::EntryOfHeldItem(entry, change.id);
    };
    // Rows are collected first and removed together after the loop. Removing them on the way would
    // move later rows up: with rows 2 and 3 both going, the old row 3 would become row 2 and be
    // missed.
    std::vector<int> going;
    for (int row = 0; row < f.List1.list_count(); ++row) {
        const std::string entry = f.List1.list(row);
        if (!of_change(entry))
            continue;
        if (change.removed()) {
            going.push_back(row);
            continue;
        }
        // Only the identifier part is replaced; the description and the row's position stay.
        skip([&] { f.List1.set_list(row, listing::EntryWithItemId(entry, change.newId)); });
        // The selected row's identifier also stands in Text1, so it is renamed along with the
        // entry; the other details are not read again.
        if (row == f.List1.list_index())
            skip([&] { f.Text1.set_text(change.newId, forms::FireEvents::Yes); });
    }
    // This is decided before the removal, which can change the selected index. The search relies
    // on going being in rising order, as the loop builds it; with nothing selected the index is -1
    // and is never found.
    const bool shownGoes = std::binary_search(going.begin(), going.end(), f.List1.list_index());
    skip([&] { f.List1.remove_items(going); });
    if (shownGoes)
        blank_details(f);
    show_count(f);
}

}

void ShowManufacturerItems(const std::string& /*companyId*/, const std::string& companyName)
{
    auto& f = forms::instance<frmEView>();
    skip([&] { f.List1.clear(); });
    skip([&] { f.Label1.set_caption(companyName); });
    for (const std::string& entry : company_entries(companyName))
        skip([&] { f.List1.add_item(entry); });
    // Firing the click is what loads the first item's details, through ShowChosenItem. An empty
    // list has no row 0 to select.
    if (f.List1.list_count() > 0)
        skip([&] { f.List1.set_list_index(0, forms::FireEvents::Yes); });
    // Showing comes last, so the window appears with its list and first item already filled in.
    f.ShowF(services::state().data.gDataPath);
}

void ShowChosenItem(frmEView& f)
{
    const auto boxes = detail_boxes(f);
    // The boxes are emptied before the read, so an item that is gone or cannot be read does not
    // leave the former item's values under the new selection.
    blank_details(f);
    // The entry "PUMP-1: Main pump" is looked up as "PUMP-1".
    const std::string identifier = detail::ParentIdentifier(vb::Trim(f.List1.text()));
    // It stays false when the lookup itself fails, so a database failure is not taken for a
    // deleted item.
    bool gone = false;

    // The eleven columns stand in the order of detail_boxes; the loop below runs over the boxes,
    // so a box without a column here would read past the end of this array.
    const char* columns[] = { "e_ID", "e_Desc", "e_Model", "e_Serial", "e_Cat", "e_Status", "ParentItem", "e_Bldg",
        "e_Floor", "e_Line", "e_Location" };
    vb::RetryLoop(kRetrievalFailed, [&](vb::Attempt& attempt) {
        auto db = services::OpenEquipmentDb(attempt);
        auto rs = services::OpenItemRecord(db, "*", identifier);
        attempt.on_close([rs]() mutable { rs.Close(); });
        gone = rs.Eof(); // deleted by another copy since the list was filled
        if (gone)
            return;
        for (std::size_t i = 0; i < boxes.size(); ++i)
            boxes[i]->set_text(trimmed(rs, columns[i]), forms::FireEvents::Yes);
        detail::ShowRowPicture(f.Image3, rs);
    });
    // The registry is told only after the loop has ended, so a repeated try cannot announce the
    // same item twice.
    if (gone)
        services::LetGoOfDeletedItem(identifier);
}

void FollowItemsInManufacturerItems() { services::FollowItems<frmEView>(follow_items); }

void ConnectManufacturerItems(frmEView& f)
{
    // No opener hands this window the header logo: it takes it itself.
    f.on_load = [&f] {
        detail::TakeHeaderLogo(f.Picture1);
        detail::TakeFadePicture(f.picFade);
        skip([&f] { f.Image3.set_picture(mainwindow::main_window().Image1.picture()); });
        detail::MoveTitleForLargeFonts(f.Picture5, f.width() - f.Picture5.width() - 130, 150);
    };
    // This handler serves both the user's click and the selection of the first row by
    // ShowManufacturerItems.
    f.List1.on_click = [&f] { ShowChosenItem(f); };
    f.Image3.on_click = [&f] { zoom_image(f); };
    f.Command49.on_click = [&f] { show_parent(f); };
    services::BrowseOnF2(f.Text7, f.Command49);
    f.Command2.on_click = [&f] { detail::CloseAndEndProgram(f); };
    const std::pair<forms::Label*, forms::TextBox*> rows[] = { { &f.Label5, &f.Text1 }, { &f.Label10, &f.Text2 },
        { &f.Label6, &f.Text3 }, { &f.Label7, &f.Text4 }, { &f.Label8, &f.Text5 }, { &f.Label9, &f.Text6 },
        { &f.Label39, &f.Text7 }, { &f.Label11, &f.Text8 }, { &f.Label24, &f.Text9 }, { &f.Label25, &f.Text10 },
        { &f.Label26, &f.Text11 } };
    // The text is read at the click, not now, so the zoom shows the item chosen at that moment.
    // The box pointer is copied because the loop variable does not outlive the loop.
    for (auto [caption, box] : rows)
        detail::ZoomOnClick(*caption, [box = box] { return box->text(); });
}

}
