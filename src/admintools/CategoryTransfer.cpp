/*
 * Moves all equipment items of one category into another and runs the modal window where the two
 * categories are chosen. ShowCategoryTransfer fills both lists before the window opens, and the
 * handlers set in ConnectTransferWindow lead the click to TransferButton. That checks the choices
 * and hands them to TransferCategory, which does the database work in a retried attempt. What the
 * attempt found out about removed categories comes back through the PickedCategories object, not
 * through the loop's result. Only a completed move closes the window and reloads the chart.
 */
#include "admintools/CategoryTransfer.h"

#include <array>
#include <functional>
#include <optional>

#include "admintools/frmXFer.h"
#include "mainwindow/commands/CommandWindows.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/forms/Driver.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"
#include "services/Databases.h"
#include "services/LoggedChanges.h"
#include "services/LookupLists.h"
#include "services/PickedCategories.h"
#include "services/SharedState.h"
#include "services/windows/WindowDesign.h"

namespace admintools {

namespace {

constexpr int kEnter = 13;
constexpr int kDropDownHeightPx = 240;

const vb::FailureReport kLoadFailed { "KD160", "Retrieval Error", "Could not retrieve data from database." };
const vb::FailureReport kTransferFailed { "KD143", "Transfer Failed", "Could not complete category transfer." };

// An error ends only the lambda it is raised in, so each window step that may fail alone gets a
// call of its own.
void skip(const std::function<void()>& step) { vb::skip_on_error(step); }

void LoadTransferWindow(frmXFer& w)
{
    skip([&] { w.picFade.set_picture(mainwindow::main_window().picFade.picture()); });
    services::window_design::load_design_picture(w.Picture2, "xfer-Picture2.png");
    services::window_design::load_design_picture(w.Command2, "admintools-run.png");
    services::window_design::load_design_picture(w.Command5, "admintools-close.png");
    if (services::window_design::LargeFonts())
        skip([&] { w.Picture2.move(w.width() - 1400, 370); });
    skip([&] { w.Combo1.set_drop_down_height_px(kDropDownHeightPx); });
    skip([&] { w.Combo2.set_drop_down_height_px(kDropDownHeightPx); });
}

std::array<services::LookupListBox, 2> category_lists(frmXFer& w)
{
    return { { { &w.Combo1, services::LookupList::Category }, { &w.Combo2, services::LookupList::Category } } };
}

// Enter moves on to the next choice instead of ringing.
std::function<void(int&)> enter_moves_to(forms::Control& next)
{
    // The handler keeps a reference to the next control, so that control must live as long as the
    // handler; here both belong to the same window.
    return [&next](int& key_ascii) {
        if (key_ascii != kEnter)
            return;
        // The key is cleared before the focus moves, so Enter stays swallowed even when set_focus
        // fails.
        key_ascii = 0;
        skip([&] { next.set_focus(); });
    };
}

// Returns true when the transfer must stop. Both texts arrive trimmed, so a box holding only
// blanks counts as empty. The blank checks come before the comparison: two blank boxes put the
// focus on Combo1 without a message.
bool refused(frmXFer& w, const std::string& from, const std::string& to)
{
    if (from.empty()) {
        skip([&] { w.Combo1.set_focus(); });
        return true;
    }
    if (to.empty()) {
        skip([&] { w.Combo2.set_focus(); });
        return true;
    }
    if (from == to) {
        forms::MsgBox("Categories must be different before performing a transfer.",
            forms::vbCritical | forms::vbOKOnly, "Invalid Selections");
        skip([&] { w.Combo2.set_focus(); });
        return true;
    }
    return false;
}

// The chart is loaded afresh so that it shows the counts after the move, at
// the size and place it had: the person sized it (or its opener did, from
// the main window) and may have moved it, and a transfer changes neither.
void ShowChartAgain()
{
    // Stays empty when no chart was visible; the chart then opens without a place being set.
    auto& windows = mainwindow::command_windows();
    std::optional<std::array<forms::Twips, 4>> had;
    if (windows.frmResource)
        skip([&] {
            forms::Form& chart = windows.frmResource();
            // The place must be read before the unload below, and it is the restored one rather
            // than the current one.
            if (chart.visible())
                had = { chart.restored_left(), chart.restored_top(), chart.restored_width(), chart.restored_height() };
            chart.unload();
        });
    // The fresh chart is placed before ShowCategoryBreakdown is called, and the start-up position
    // is set before the move.
    if (had)
        skip([&] {
            forms::Form& chart = windows.frmResource();
            chart.set_start_up_position(0);
            chart.move((*had)[0], (*had)[1], (*had)[2], (*had)[3]);
        });
    // Runs whether or not a chart was visible, so a completed move ends with the breakdown
    // wherever its opener is installed.
    if (windows.ShowCategoryBreakdown)
        skip(windows.ShowCategoryBreakdown);
}

}

void LoadTransferCategories()
{
    auto& w = forms::instance<frmXFer>();
    vb::RetryLoop(kLoadFailed, [&](vb::Attempt& attempt) {
        // Clearing belongs inside the attempt: a try that failed halfway would otherwise leave its
        // entries and the next would add them again.
        w.Combo1.clear();
        w.Combo2.clear();
        dao::Database db = services::OpenEquipmentDb(attempt);
        dao::Recordset rs = db.OpenRecordset("Select Class from Class order by Class ASC;");
        for (; !rs.Eof(); rs.MoveNext()) {
            const std::string category = vb::Trim(vb::text_of(rs["Class"]));
            w.Combo1.add_item(category);
            w.Combo2.add_item(category);
        }
        rs.Close();
    });
}

void ShowCategoryTransfer()
{
    // Filling comes first because the modal show returns only once the window has closed. After a
    // failed fill the window still opens, with whatever the last try added.
    skip(LoadTransferCategories);
    skip([] {
        auto& w = forms::instance<frmXFer>();
        w.Picture1.set_picture(mainwindow::main_window().Picture1.picture());
        w.show(forms::Modal::Yes);
    });
}

TransferOutcome TransferCategory(services::PickedCategories& picked, const std::string& from, const std::string& to)
{
    const bool done = vb::RetryLoop(kTransferFailed, [&](vb::Attempt& attempt) {
        dao::Database db = services::OpenEquipmentDb(attempt, dao::AttemptWork::Writes);
        // Returning without an error ends the attempt as completed, so a removed category is not
        // retried; TransferCategory tells the two cases apart afterwards.
        if (!picked.listed_in(db))
            return; // nothing written
        // The values bind in the order of the question marks, target first: from PUMPS to VALVES
        // sets e_Cat to VALVES where it was PUMPS.
        db.Execute("Update Equip set e_Cat = ? where e_Cat = ?", dao::dbFailOnError, { to, from });
        // The log line is written as soon as the commit is made, before the
        // file closes: closing after a large move takes a while.
        services::LogWithChange(attempt, db, "Performed XFer: " + from + " to " + to);
    });
    if (!done)
        return TransferOutcome::Failed;
    // A completed attempt may have written nothing, so `done` alone does not prove a move; the
    // categories found gone decide.
    return picked.removed(from) || picked.removed(to) ? TransferOutcome::CategoryRemoved : TransferOutcome::Moved;
}

void TransferButton(frmXFer& w)
{
    const std::string from = vb::Trim(w.Combo1.text());
    const std::string to = vb::Trim(w.Combo2.text());
    if (refused(w, from, to))
        return;
    // The trimmed copies serve the refusals only; the move gets the box texts as they are. This
    // one is kept because the box may have lost its choice by the time the focus is set below.
    const std::string picked_from = w.Combo1.text();
    services::PickedCategories picked({ picked_from, w.Combo2.text() });
    switch (TransferCategory(picked, picked_from, w.Combo2.text())) {
    case TransferOutcome::Failed:
        return;
    case TransferOutcome::CategoryRemoved:
        // The lists let it go, the window's choice with it.
        picked.told_removed("Nothing was transferred.", "transfer again");
        // With both categories gone the focus goes to Combo1, as FROM is tested first.
        skip([&] { (picked.removed(picked_from) ? w.Combo1 : w.Combo2).set_focus(); });
        return;
    case TransferOutcome::Moved:
        break;
    }
    if (!services::state().keys.gBypassConfirm)
        forms::MsgBox("Transfer successfully completed.", forms::vbInformation | forms::vbOKOnly, "Success");
    skip([&] { w.unload(); });
    ShowChartAgain();
}

void ConnectTransferWindow()
{
    services::FollowLookups<frmXFer>([](const services::LookupChange& change) {
        // Asking for the instance would load the window, so a lookup change is passed over while
        // it is not loaded.
        if (!forms::is_loaded<frmXFer>())
            return;
        for (const services::LookupListBox& list : category_lists(forms::instance<frmXFer>()))
            services::FollowInBox(list, change);
    });
    forms::connect<frmXFer>([](frmXFer& w) {
        for (const services::LookupListBox& list : category_lists(w))
            services::CatchUpOnUse(list, true);
        w.on_load = [&w] { LoadTransferWindow(w); };
        w.Combo1.on_key_press = enter_moves_to(w.Combo2);
        w.Combo2.on_key_press = enter_moves_to(w.Command2);
        w.Command2.on_click = [&w] { TransferButton(w); };
        w.Command5.on_click = [&w] { skip([&] { w.unload(); }); };
    });
}

}
