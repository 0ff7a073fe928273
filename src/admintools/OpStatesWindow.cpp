/*
 * Sorts the rows of OpStatus into three list boxes, lets the user drag entries between them, and
 * writes the result back by replacing the whole table. Loading keeps a snapshot of the table in
 * loaded_classes(), and the save compares the table with it before it deletes anything. A drag
 * passes through PressOn, which remembers the source list in drag_source, and then DropOn, which
 * moves the entry. Drags change the boxes alone; the table is written in SaveOpStateLists.
 */
#include "admintools/OpStatesWindow.h"

#include <functional>

#include "admintools/frmOpStates.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/forms/Driver.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"
#include "services/Databases.h"
#include "services/LoggedChanges.h"
#include "services/LoadedRow.h"
#include "services/SharedState.h"
#include "services/windows/WindowDesign.h"

namespace admintools {

namespace {

void skip(const std::function<void()>& step) { vb::skip_on_error(step); }

// The save reports by a box of its own, not the block's.
const vb::FailureReport kSaveFailed { "", "", "", vb::ReportKind::Silent };

// What the boxes about this window's rows call them.
constexpr const char* kWhat = "list of operating states";

// The classes as the window last loaded them: the save replaces the whole
// table, so it writes only while the table is still as loaded; after a
// failed load nothing is kept and the save writes nothing.
services::LoadedRow& loaded_classes()
{
    // One snapshot for the whole process, not one per window; each load replaces it.
    static services::LoadedRow loaded;
    return loaded;
}

forms::ListBox& list_number(frmOpStates& w, int number)
{
    // Numbers other than 1 and 2 fall through to List3, so DropOn checks its source for 1 to 3
    // before it calls this.
    return number == 1 ? w.List1 : number == 2 ? w.List2 : w.List3;
}

forms::ListBox& list_of_class(frmOpStates& w, const std::string& state)
{
    const std::string trimmed = vb::Trim(state);
    // Blank is tested before Val, which gives 0 for an empty string too and would send
    // unclassified entries to List3. "1" goes to List1, "0" or "abc" to List3, "" or "2" to List2.
    if (trimmed.empty())
        return w.List2;
    const double number = vb::Val(trimmed);
    if (number == 0)
        return w.List3;
    return number == 1 ? w.List1 : w.List2;
}

void PressOn(frmOpStates& w, int number, int button)
{
    auto& list = list_number(w, number);
    if (!list.text().empty() && button == forms::vbLeftButton)
        skip([&] { list.drag(); });
    // Set on every press, even when no drag began, so DropOn sees the list pressed last.
    w.drag_source = number;
}

void LoadOpStatesWindow(frmOpStates& w)
{
    skip([&] { w.picFade.set_picture(mainwindow::main_window().picFade.picture()); });
    skip([&] { w.Picture1.set_picture(mainwindow::main_window().Picture1.picture()); });
    services::window_design::load_design_picture(w.Picture2, "opstates-Picture2.png");
    services::window_design::load_design_picture(w.Picture5, "opstates-Picture5.png");
    services::window_design::load_design_picture(w.cmdSave, "admintools-save.png");
    services::window_design::load_design_picture(w.cmdExit, "admintools-close.png");
    // The lists come first, since RefreshCount counts what is in the boxes.
    LoadOpStateLists(w);
    RefreshCount(w);
}

void insert_list(dao::Database& db, const forms::ListBox& list, const char* state)
{
    for (int i = 0; i < list.list_count(); ++i)
        db.Execute("Insert into OpStatus(Op_Status, OpState) values(?, ?)", dao::dbFailOnError,
            { vb::Trim(list.list(i)), std::string(state) });
}

}

void LoadOpStateLists(frmOpStates& w)
{
    skip([&] { w.List1.clear(); });
    skip([&] { w.List2.clear(); });
    skip([&] { w.List3.clear(); });
    // Dropped before the read starts, so a failed load cannot leave an older snapshot beside
    // half-filled lists.
    loaded_classes() = {};
    skip([&] {
        dao::Database db = services::OpenEquipmentDb();
        // The snapshot and the rows shown are read in one transaction, so that both describe the
        // same state of the table.
        dao::ReadTransaction one_read(db);
        const services::LoadedRow classes = services::LoadedRow::ReadTable(db, "OpStatus");
        dao::Recordset rs = db.OpenRecordset("SELECT * FROM OpStatus");
        for (; !rs.Eof(); rs.MoveNext()) {
            skip([&] {
                const std::string status = vb::Trim(vb::text_of(rs["Op_Status"]));
                list_of_class(w, vb::text_of(rs["OpState"])).add_item(status);
            });
        }
        rs.Close();
        one_read.commit();
        db.Close();
        // Kept only at the end: an error in opening, committing or closing skips this line and the
        // snapshot stays empty.
        loaded_classes() = classes;
    });
}

void RefreshCount(frmOpStates& w)
{
    skip([&] { w.Label4.set_caption(std::to_string(w.List1.list_count())); });
    // Label5 counts List3 and Label6 counts List2; the labels do not follow the list numbers.
    skip([&] { w.Label5.set_caption(std::to_string(w.List3.list_count())); });
    skip([&] { w.Label6.set_caption(std::to_string(w.List2.list_count())); });
}

void DropOn(frmOpStates& w, int target)
{
    const int source = w.drag_source;
    if (source < 1 || source > 3 || source == target) {
        RefreshCount(w);
        return;
    }
    auto& from = list_number(w, source);
    const int index = from.list_index();
    if (index >= 0) {
        // The text is copied to the target before the removal, because the index no longer names
        // this entry afterwards.
        list_number(w, target).add_item(from.list(index));
        from.remove_item(index);
    }
    RefreshCount(w);
}

void SaveOpStateLists(frmOpStates& w)
{
    if (!services::SavableAsLoaded(loaded_classes().loaded(), kWhat))
        return;
    const services::SaveOutcome outcome = services::SaveOverLoaded(kSaveFailed, [&](vb::Attempt& attempt) {
        dao::Database db = services::OpenEquipmentDb(attempt, dao::AttemptWork::Writes);
        // Compared on the connection that will write, before the delete; false ends the save with
        // nothing changed.
        if (!loaded_classes().StillStored(db))
            return false;
        db.Execute("Delete * from OpStatus", dao::dbFailOnError);
        // The values mirror list_of_class, so each entry returns to its list at the next load. A
        // row read as "7" sits in List2 and is written back blank.
        insert_list(db, w.List2, "");
        insert_list(db, w.List3, "0");
        insert_list(db, w.List1, "1");
        services::LogWithChange(attempt, db, "Updated operation states.");
        return true;
    });
    if (outcome == services::SaveOutcome::Failed) {
        vb::WriteLastErrorDetail();
        forms::MsgBox("Could not save the operating status classifications.\r\n("
                + vb::retry_state().gLastError + ")",
            forms::vbCritical | forms::vbOKOnly, "Save Failed");
        return;
    }
    if (outcome == services::SaveOutcome::ChangedElsewhere) {
        services::ShowChangedElsewhere(kWhat);
        return;
    }
    // gBypassConfirm silences this box alone; the failure boxes above appear regardless.
    if (!services::state().keys.gBypassConfirm)
        forms::MsgBox("Changes have been successfully saved.", forms::vbInformation | forms::vbOKOnly, "Success");
    skip([&] { w.unload(); });
}

void ShowOperatingClasses()
{
    skip([] {
        auto& w = forms::instance<frmOpStates>(); // the first touch loads it
        // The load passes over its failures; empty lists must not pass for
        // statuses that are all gone.
        services::TellIfNotLoaded(loaded_classes().loaded(), kWhat);
        w.show(forms::Modal::Yes);
    });
}

void ConnectOpStatesWindow()
{
    forms::connect<frmOpStates>([](frmOpStates& w) {
        w.on_load = [&w] { LoadOpStatesWindow(w); };
        for (int number = 1; number <= 3; ++number) {
            auto& list = list_number(w, number);
            // The number is captured by value, because the handler runs after the loop variable is
            // gone.
            list.on_mouse_down = [&w, number](int button, int, forms::Twips, forms::Twips) {
                PressOn(w, number, button);
            };
            list.on_drag_drop = [&w, number](forms::Control&, forms::Twips, forms::Twips) { DropOn(w, number); };
        }
        w.cmdSave.on_click = [&w] { SaveOpStateLists(w); };
        w.cmdExit.on_click = [&w] { skip([&] { w.unload(); }); };
    });
}

}
