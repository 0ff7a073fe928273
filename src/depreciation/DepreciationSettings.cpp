/*
 * Moves the depreciation options between the shared state, the settings window and the Keys table.
 * Loading sets the controls from the options in memory. Saving gathers the choices as key, value
 * and target member, writes them in one database attempt, and only after success changes the
 * record of loaded keys and the shared options. The handlers must be connected before the window
 * is first touched, since that touch runs the load.
 */
#include "depreciation/DepreciationSettings.h"

#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "depreciation/frmDepreciationTypes.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/dao/Database.h"
#include "platform/forms/Driver.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "settings/LoadedKeys.h"
#include "services/Databases.h"
#include "services/LoadedRow.h"
#include "services/SharedState.h"

namespace depreciation {

namespace {

void skip(const std::function<void()>& step) { vb::skip_on_error(step); }

const vb::FailureReport kSaveError { "KD342", "Update Failed", "Could not update depreciation settings." };

bool ticked(const forms::CheckBox& box) { return box.value() == forms::vbChecked; }

// The value of the first selected button of a group, or none.
const char* chosen(const std::vector<forms::OptionButton*>& group)
{
    // A button's place in the list is its stored value, so the third button gives "2". Callers
    // must list the buttons in the same order for loading and saving, and no group may exceed
    // four.
    static const char* values[] { "0", "1", "2", "3" };
    for (std::size_t i = 0; i < group.size(); ++i)
        if (group[i]->value())
            return values[i];
    return nullptr;
}

// Whether the options load read the settings the window shows.
bool settings_loaded()
{
    // These are the keys that a save can write; a setting added there needs its key here too.
    static const std::vector<std::string> keys { "DEPDATEOPT", "DEPRETIRESTOP", "DEPMETHOD", "DEPSHOWCURR",
        "DEPSHOWACCUM", "DEPSHOWDEP" };
    return settings::loaded_keys().Kept(keys);
}

void select(const std::vector<forms::OptionButton*>& group, int number)
{
    // A number outside the group leaves the buttons as they were.
    if (number >= 0 && number < static_cast<int>(group.size()))
        group[static_cast<std::size_t>(number)]->set_value(true, forms::FireEvents::Yes);
}

}

int OptionNumber(const std::string& option)
{
    const double n = vb::round_half_even(vb::Val(option));
    // The range is tested after rounding and before the cast: "2.5" gives 2, "40000" gives 0.
    return n < -32768 || n > 32767 ? 0 : static_cast<int>(n);
}

void LoadDepreciationSettings(frmDepreciationTypes& w)
{
    const auto& o = services::state().depreciation;
    if (services::window_design::LargeFonts()) {
        skip([&] { w.Picture2.set_top(390); });
        skip([&] { w.Picture2.set_left(w.width() - 2900); });
    }
    skip([&] { select({ &w.Option1, &w.Option2, &w.Option3, &w.Option4 }, OptionNumber(o.gDepDateOption)); });
    skip([&] {
        w.Check1.set_value(vb::Val(o.gDepRetireStop) != 0 ? forms::vbChecked : forms::vbUnchecked,
            forms::FireEvents::Yes);
    });
    skip([&] { select({ &w.Option5, &w.Option6, &w.Option7 }, OptionNumber(o.gDepMethod)); });
    const std::pair<forms::CheckBox*, const std::string*> views[] { { &w.Check2, &o.gDepShowCurrent },
        { &w.Check3, &o.gDepShowAccum }, { &w.Check4, &o.gDepShowDep } };
    // The init captures copy the two pointers into plain variables, because C++17 lambdas cannot
    // capture structured bindings by name.
    for (const auto& [box, option] : views)
        skip([box = box, option = option] {
            box->set_value(vb::Val(*option) == 1 ? forms::vbChecked : forms::vbUnchecked, forms::FireEvents::Yes);
        });
    services::window_design::load_design_picture(w.Picture2, "depreciation-settings-title.png");
    services::window_design::load_design_picture(w.Picture1, "depreciation-curve.png");
    services::window_design::load_design_picture(w.cmdSave, "depreciation-save.png");
    services::window_design::load_design_picture(w.Command5, "depreciation-close.png");
}

void SaveDepreciationSettings(frmDepreciationTypes& w)
{
    if (!services::SavableAsLoaded(settings_loaded(), "setting"))
        return; // the window keeps the user's choices
    // What the window asks to store, key by key, with the member each sets.
    auto& o = services::state().depreciation;
    // The third element points into the shared options and is written through only after the save
    // has succeeded.
    std::vector<std::tuple<const char*, std::string, std::string*>> changes;
    // With no button selected the key is left out, so its stored value and the running option stay
    // as they are.
    if (const char* v = chosen({ &w.Option1, &w.Option2, &w.Option3, &w.Option4 }))
        changes.emplace_back("DEPDATEOPT", v, &o.gDepDateOption);
    // A greyed box is no choice either, so its key is left out as well.
    if (w.Check1.value() != forms::vbGrayed)
        changes.emplace_back("DEPRETIRESTOP", ticked(w.Check1) ? "1" : "0", &o.gDepRetireStop);
    if (const char* v = chosen({ &w.Option5, &w.Option6, &w.Option7 }))
        changes.emplace_back("DEPMETHOD", v, &o.gDepMethod);
    changes.emplace_back("DEPSHOWCURR", ticked(w.Check2) ? "1" : "0", &o.gDepShowCurrent);
    changes.emplace_back("DEPSHOWACCUM", ticked(w.Check3) ? "1" : "0", &o.gDepShowAccum);
    changes.emplace_back("DEPSHOWDEP", ticked(w.Check4) ? "1" : "0", &o.gDepShowDep);

    // Only the keys about to be written are compared with the table.
    std::vector<std::string> keys;
    for (const auto& change : changes)
        keys.emplace_back(std::get<0>(change));
    settings::LoadedKeys stored;
    // The block may be tried more than once, so it changes nothing in memory except the local
    // record, which each successful pass fills anew.
    const bool saved = services::SaveOverLoaded(kSaveError, "setting", [&](vb::Attempt& attempt) {
        dao::Database db = services::OpenEquipmentDb(attempt, dao::AttemptWork::Writes);
        // Another copy's change to a setting since the options were loaded
        // is not written over unseen.
        if (!settings::loaded_keys().StillStored(db, keys))
            return false;
        for (const auto& [key, value, member] : changes) {
            // No matching row is not an error to the database, hence the count of affected rows
            // checked next.
            db.Execute("Update Keys set [VAL] = ? where KEY = ?", dao::dbFailOnError, { value, std::string(key) });
            // A setting whose row is missing would not be there at the next start.
            if (db.RecordsAffected() == 0)
                vb::raise(3021, std::string("No current record: the row of ") + key
                        + " is missing, so nothing was stored.", "DAO.Database");
        }
        // Read back after the updates, so the record holds what the table now contains.
        stored = settings::ReadKeys(db, keys);
        return true;
    });
    if (!saved)
        return; // the window keeps the user's choices
    // Without this, the next save from this run would compare against the old values and take its
    // own change for another copy's.
    settings::loaded_keys().Update(stored);
    for (const auto& [key, value, member] : changes)
        *member = value;
    forms::MsgBox("Depreciation settings have been updated successfully.", forms::vbInformation | forms::vbOKOnly,
        "Success");
    skip([&] { w.unload(); });
}

void ShowDepreciationSetup()
{
    skip([] {
        auto& main = mainwindow::main_window();
        auto& w = forms::instance<frmDepreciationTypes>(); // the first touch loads it
        w.Picture3.set_picture(main.Picture1.picture());
        w.picFade.set_picture(main.picFade.picture());
        // Comes before the modal show, which does not return until the window is closed.
        services::TellIfNotLoaded(settings_loaded(), "setting");
        w.show(forms::Modal::Yes);
    });
}

void ConnectDepreciationSettings()
{
    forms::connect<frmDepreciationTypes>([](frmDepreciationTypes& w) {
        // Each handler refers to the window it is stored on, so the reference is valid whenever
        // that window raises the event.
        w.on_load = [&w] { LoadDepreciationSettings(w); };
        w.cmdSave.on_click = [&w] { SaveDepreciationSettings(w); };
        w.Command5.on_click = [&w] { skip([&] { w.unload(); }); };
    });
}

}
