/*
 * Runs two small identifier windows. One looks an identifier up and moves the main window's
 * listing to that item; the other hands the typed identifier back to its caller. LookUpBarCode
 * reads the item inside a retry loop, then closes its window when the item was found, or empties
 * the box for another try. The search window leaves its answer in the shared search_item_state,
 * which AskSearchItemId reads after the modal window has closed.
 */
#include "views/BarCode.h"

#include "views/SearchWindow.h"
#include "views/ViewWindows.h"
#include "views/frmBarCode.h"

#include "listing/ListingQuery.h"
#include "services/Databases.h"
#include "services/ItemRows.h"
#include "services/ItemRegistry.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/dao/Recordset.h"
#include "platform/forms/Driver.h"
#include "platform/forms/Windows.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"

namespace views {

namespace {

using detail::skip;

constexpr int kEnter = 13;

const vb::FailureReport kBarCodeReport { "KD170", "Retrieval Error", "Could not retrieve data from database." };

}

SearchItemState& search_item_state()
{
    static SearchItemState state;
    return state;
}

void ShowBarCodeWindow()
{
    skip([] { forms::instance<frmBarCode>().show(forms::Modal::Yes); });
}

std::string AskSearchItemId()
{
    skip([] { forms::instance<frmSearchItem>().show(forms::Modal::Yes); });
    return search_item_state().gSearchItemId;
}

void LookUpBarCode(frmBarCode& f)
{
    auto& m = mainwindow::main_window();
    std::string identifier;
    bool found = false;
    const bool done = vb::RetryLoop(kBarCodeReport, [&](vb::Attempt& attempt) {
        // The box itself is rewritten too, so typing o'ring-5 shows o`ring-5 and looks up
        // O`RING-5.
        f.Text1.set_text(vb::Replace(f.Text1.text(), "'", "`"), forms::FireEvents::Yes);
        identifier = vb::Trim(vb::UCase(f.Text1.text()));
        std::string entry;
        {
            auto db = services::OpenEquipmentDb(attempt);
            auto rs = services::OpenItemRecord(db, "e_ID, e_Desc", identifier);
            // The lambda keeps its own copy of the recordset, because `rs` goes out of scope with
            // this block.
            attempt.on_close([rs]() mutable { rs.Close(); });
            found = !rs.Eof();
            if (!found)
                return;
            // The entry as the listing lists it: the identifier as stored.
            entry = listing::ListingEntry(rs.Fields("e_ID").Value(), rs.Fields("e_Desc").Value());
        }
        GoToListingEntry(entry);
    });
    if (!done) {
        skip([&] { m.List1.set_visible(true); }); // a failure after hiding the list leaves it shown
        return;
    }
    // The loop completed, so this is an identifier without an item and not a failed read.
    if (!found) {
        skip([&] { f.Text1.set_text("", forms::FireEvents::Yes); });
        // The one word for an identifier no item has; one this copy still
        // lists (another copy deleted it) is let go of as it is said.
        services::LetGoOfDeletedItem(identifier);
        skip([&] { f.Text1.set_focus(); });
        return;
    }
    skip([&] { f.unload(); });
    // Comes after the unload, as the main window cannot take the focus while a modal window is
    // open.
    skip([&] { m.List1.set_focus(); });
}

void ConnectBarCode(frmBarCode& f)
{
    f.Text1.on_key_press = [&f](int& keyAscii) {
        if (keyAscii != kEnter)
            return;
        keyAscii = 0; // the reader's Enter never reaches the box
        LookUpBarCode(f);
    };
    f.Command1.on_click = [&f] { LookUpBarCode(f); };
    f.Command5.on_click = [&f] { skip([&f] { f.unload(); }); };
}

void ConnectSearchItem(frmSearchItem& f)
{
    f.Text1.on_key_down = [&f](int& keyCode, int&) {
        if (keyCode != kEnter)
            return;
        search_item_state().gSearchItemId = vb::Trim(f.Text1.text());
        skip([&f] { f.unload(); });
    };
    f.Command2.on_click = [&f] {
        // Giving up stores an empty identifier, so the caller does not get the one from an earlier
        // search.
        search_item_state().gSearchItemId = "";
        skip([&f] { f.unload(); });
    };
}

}
