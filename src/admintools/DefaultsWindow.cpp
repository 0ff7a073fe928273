#include "admintools/DefaultsWindow.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "admintools/DefaultPresets.h"
#include "admintools/frmDefaults.h"
#include "alerts/frmMailNotify.h"
#include "listing/Filters.h"
#include "listing/ListingServices.h"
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
#include "services/LookupLists.h"
#include "services/PickedEntry.h"
#include "services/SharedState.h"
#include "services/windows/WindowDesign.h"
#include "settings/DisplaySettings.h"
#include "settings/frmAdmin.h"

namespace admintools {

namespace {

const vb::FailureReport kListsFailed { "KD169", "Retrieval Error", "Could not retrieve data from database." };
const vb::FailureReport kSaveFailed { "KD147", "Update Failed", "Could not update database." };

constexpr int kStartupListHeightPx = 300;
constexpr forms::Color kWhite = forms::rgb(255, 255, 255);

void skip(const std::function<void()>& step) { vb::skip_on_error(step); }

forms::PictureBox& preview(frmDefaults& w, int picture)
{
    switch (picture) {
    case 5: return w.Picture5;
    case 6: return w.Picture6;
    case 7: return w.Picture7;
    case 8: return w.Picture8;
    default: return w.Picture9;
    }
}

void LoadDefaultsWindow(frmDefaults& w)
{
    skip([&] { w.picFade.set_picture(mainwindow::main_window().picFade.picture()); });
    services::window_design::load_design_picture(w.Picture2, "defaults-Picture2.png");
    services::window_design::load_design_picture(w.Command16, "admintools-save.png");
    services::window_design::load_design_picture(w.Command11, "defaults-mail.png");
    services::window_design::load_design_picture(w.Command5, "admintools-close.png");
    if (services::window_design::LargeFonts())
        skip([&] { w.Picture2.move(w.width() - 1400, 390); });
    skip([&] { w.Combo1.set_drop_down_height_px(kStartupListHeightPx); });
    skip([&] { w.Combo2.set_drop_down_height_px(kStartupListHeightPx); });
    FillDefaultsCombos(w);
    LoadDefaultParameters(w);
}

// A start-up list chooses the stored filter; with none (or one that no
// longer exists) it shows its "ALL" entry.
void choose_startup_entry(forms::ComboBox& list, const std::string& stored)
{
    skip([&] { list.set_text(stored, forms::FireEvents::Yes); });
    if (vb::Trim(list.text()).empty() && list.list_count() > 0)
        skip([&] { list.set_list_index(0, forms::FireEvents::Yes); });
}

void show_display_settings(frmDefaults& w)
{
    const settings::DisplaySettings& d = settings::display_settings();
    const std::pair<int, const std::string*> colours[] = { { 5, &d.gOutBackColor }, { 6, &d.gOutForeColor },
        { 7, &d.gOutFixedBackColor }, { 8, &d.gOutFixedForeColor }, { 9, &d.gOutGridBackColor } };
    for (const auto& [picture, text] : colours) // a text that is no number leaves its preview
        skip([&, picture = picture, text = text] {
            preview(w, picture).set_back_color(static_cast<forms::Color>(vb::CLng(vb::Variant(*text))));
        });
    skip([&] { w.Text2.set_text(d.gOutFontSize, forms::FireEvents::Yes); });
    skip([&] { w.Text3.set_text(d.gOutCellWidth, forms::FireEvents::Yes); });
    skip([&] { w.Check1.set_value(d.gStartLock == "1" ? forms::vbChecked : forms::vbUnchecked, forms::FireEvents::Yes); });
    choose_startup_entry(w.Combo1, d.gStartupCategory);
    choose_startup_entry(w.Combo2, d.gStartupBuilding);
}

// The number a box begins with, as the save stores it.
std::string number_text(double value) { return vb::CStr(vb::Variant(value)); }

std::string colour_text(const forms::PictureBox& box) { return std::to_string(box.back_color()); }

struct DisplayValues {
    std::string fontSize;
    std::string cellWidth;
    std::string colours[5]; // Picture5 to Picture9
    std::string startLock;
    std::string startupCategory;
    std::string startupBuilding;
};

DisplayValues display_values(frmDefaults& w)
{
    DisplayValues v;
    v.fontSize = number_text(vb::Val(w.Text2.text()));
    v.cellWidth = number_text(vb::Val(w.Text3.text()));
    for (int picture = 5; picture <= 9; ++picture)
        v.colours[picture - 5] = colour_text(preview(w, picture));
    v.startLock = std::string(w.Check1.value() == forms::vbChecked ? "1" : "0");
    v.startupCategory = w.Combo1.text();
    v.startupBuilding = w.Combo2.text();
    return v;
}

void store_setting(dao::Database& db, const char* column, const std::string& value)
{
    db.Execute(std::string("Update eSecurity Set ") + column + " = ?", dao::dbFailOnError, { value });
    if (db.RecordsAffected() == 0)
        vb::raise(3021, "No current record: the eSecurity row is missing, so the display settings were not stored.",
            "DAO.Database");
}

void store_display_values(dao::Database& db, const DisplayValues& v)
{
    store_setting(db, "OutFont", v.fontSize);
    store_setting(db, "OutCellWidth", v.cellWidth);
    store_setting(db, "OutBG", v.colours[0]);
    store_setting(db, "OutFG", v.colours[1]);
    store_setting(db, "OutBG2", v.colours[2]);
    store_setting(db, "OutFG2", v.colours[3]);
    store_setting(db, "RepBG", v.colours[4]);
    store_setting(db, "StartLock", v.startLock);
    store_setting(db, "StartupCat", v.startupCategory);
    store_setting(db, "StartupBldg", v.startupBuilding);
}

void take_display_values(const DisplayValues& v)
{
    settings::DisplaySettings& d = settings::display_settings();
    d.gOutFontSize = v.fontSize;
    d.gOutCellWidth = v.cellWidth;
    d.gOutBackColor = v.colours[0];
    d.gOutForeColor = v.colours[1];
    d.gOutFixedBackColor = v.colours[2];
    d.gOutFixedForeColor = v.colours[3];
    d.gOutGridBackColor = v.colours[4];
    d.gStartLock = v.startLock;
    // Held as the start-up load holds them, trimmed: the main window's
    // "Reset All Filters" puts the blank back in front of an "ALL" entry, and
    // the list's own " ALL CATEGORIES" would get a second one and match no
    // entry. The reset goes to the new filters at once.
    d.gStartupCategory = vb::UCase(vb::Trim(v.startupCategory));
    d.gStartupBuilding = vb::UCase(vb::Trim(v.startupBuilding));
    listing::display_settings().gStartupCategory = d.gStartupCategory;
    listing::display_settings().gStartupBuilding = d.gStartupBuilding;
}

// The start-up lists hold categories and buildings behind their "ALL" entries.
std::array<services::LookupListBox, 2> startup_lists(frmDefaults& w)
{
    return { { { &w.Combo1, services::LookupList::Category, listing::kAllCategories, true },
        { &w.Combo2, services::LookupList::Building, listing::kAllBuildings, true } } };
}

constexpr const char* kStartupColumns[] = { "StartupCat", "StartupBldg" };

// Whether the display settings as loaded hold the value in the column.
bool held_setting(const char* column, const std::string& value)
{
    return services::RowHolds(settings::loaded_display_settings(), column, value);
}

// The start-up category or building newly picked that another copy removed
// from its list since; run in the save's attempt.
std::vector<services::RemovedLookup> removed_startup_values(dao::Database& db, frmDefaults& w)
{
    std::vector<services::RemovedLookup> removed;
    const auto lists = startup_lists(w);
    for (std::size_t i = 0; i < lists.size(); ++i) {
        const std::string chosen = services::ChosenValue(lists[i]);
        if (chosen.empty() || held_setting(kStartupColumns[i], chosen))
            continue;
        if (!services::LookupValueIsStored(db, lists[i].list, chosen))
            removed.push_back({ lists[i].list, vb::Trim(chosen) });
    }
    return removed;
}

// The window's lists follow the owner of lookup values; a value the stored
// settings hold stays shown, as the save stores it again unchanged.
void FollowLookupChange(const services::LookupChange& change)
{
    if (!forms::is_loaded<frmDefaults>())
        return;
    auto& w = forms::instance<frmDefaults>();
    for (const PresetBox& preset : PresetLookupBoxes(w))
        services::FollowInBox(preset.box, change,
            [column = preset.column](const std::string& chosen) { return HeldPreset(column, chosen); });
    const auto lists = startup_lists(w);
    for (std::size_t i = 0; i < lists.size(); ++i)
        services::FollowInBox(lists[i], change,
            [column = kStartupColumns[i]](const std::string& chosen) { return held_setting(column, chosen); });
}

void ShowMailNotifications(frmDefaults& w)
{
    skip([&] { alerts::ShowMailNotify(w.Picture1.picture(), w.picFade.picture()); });
}

}

void LoadStartupFilterLists()
{
    auto& w = forms::instance<frmDefaults>();
    vb::RetryLoop(kListsFailed, [&](vb::Attempt& attempt) {
        w.Combo1.clear();
        w.Combo2.clear();
        w.Combo1.add_item(" ALL CATEGORIES");
        w.Combo2.add_item(" ALL BUILDINGS");
        dao::Database db = services::OpenEquipmentDb(attempt);
        const std::pair<const char*, forms::ComboBox*> reads[] = { { "Class", &w.Combo1 }, { "Building", &w.Combo2 } };
        for (const auto& [column, list] : reads) {
            dao::Recordset rs = db.OpenRecordset(std::string("Select ") + column + " from " + column);
            for (; !rs.Eof(); rs.MoveNext())
                list->add_item(vb::UCase(vb::Trim(vb::text_of(rs[column]))));
            rs.Close();
        }
    });
}

void SetColourPreview(int picture, forms::Color colour)
{
    preview(forms::instance<frmDefaults>(), picture).set_back_color(colour);
}

void ShowDefaults()
{
    const bool loadedBefore = forms::is_loaded<frmDefaults>();
    auto& w = forms::instance<frmDefaults>();
    if (loadedBefore) {
        // Loaded hidden at start-up: the lists and presets are read again,
        // as stored now.
        FillDefaultsCombos(w);
        LoadDefaultParameters(w);
    }
    if (forms::is_loaded<settings::frmAdmin>())
        skip([&] { w.Picture1.set_picture(forms::instance<settings::frmAdmin>().Picture1.picture()); });
    // The record the window shows is read at start-up; one that could not
    // be read then would show as blanks here.
    settings::ReloadDisplaySettingsIfNotLoaded();
    show_display_settings(w);
    skip([&] { w.show(forms::Modal::Yes); });
}

void ResetDisplayDefaults(frmDefaults& w)
{
    skip([&] { w.Text2.set_text("8", forms::FireEvents::Yes); });
    skip([&] { w.Text3.set_text("1200", forms::FireEvents::Yes); });
    skip([&] { w.Check1.set_value(forms::vbUnchecked, forms::FireEvents::Yes); });
    skip([&] { w.Combo1.set_text(" ALL CATEGORIES", forms::FireEvents::Yes); });
    skip([&] { w.Combo2.set_text(" ALL BUILDINGS", forms::FireEvents::Yes); });
    const forms::Color colours[] = { kWhite, forms::rgb(0, 0, 128), forms::rgb(0, 0, 255), kWhite, kWhite };
    for (int picture = 5; picture <= 9; ++picture)
        skip([&] { preview(w, picture).set_back_color(colours[picture - 5]); });
}

void ChangeColour(frmDefaults& w, int picture)
{
    skip([&] {
        w.CD1.set_color(kColourMarker);
        w.CD1.show_color();
        if (w.CD1.color() != kColourMarker)
            preview(w, picture).set_back_color(w.CD1.color());
    });
}

// Both files are written in one attempt and commit in the order they were
// opened: the presets first, the display settings last. A failure in either
// half rolls both back; only a failed last commit can leave the presets
// stored alone (the next attempt stores the same values again), never
// display settings that the running program does not use.
void SaveDefaults(frmDefaults& w)
{
    if (!services::SavableAsLoaded(settings::loaded_display_settings().loaded() && DefaultPresetsLoaded(), "setting"))
        return;
    if (vb::Val(w.Text2.text()) < 1)
        skip([&] { w.Text2.set_text("8", forms::FireEvents::Yes); });
    if (vb::Val(w.Text3.text()) < 1)
        skip([&] { w.Text3.set_text("2500", forms::FireEvents::Yes); });
    const DisplayValues values = display_values(w);
    services::LoadedRow storedDisplay;
    std::vector<services::RemovedLookup> removed;
    const services::SaveOutcome outcome = services::SaveOverLoaded(kSaveFailed, [&](vb::Attempt& attempt) {
        dao::Database equipment = services::OpenEquipmentDb(attempt, dao::AttemptWork::Writes);
        dao::Database security = services::OpenSettingsDb(attempt, dao::AttemptWork::Writes);
        removed.clear();
        if (!settings::loaded_display_settings().StillStored(security) || !DefaultPresetsAsLoaded(equipment))
            return false;
        removed = removed_startup_values(equipment, w);
        for (services::RemovedLookup& preset : RemovedPresets(equipment, w))
            removed.push_back(std::move(preset));
        if (!removed.empty())
            return false;
        store_display_values(security, values);
        StoreDefaultPresets(equipment, w);
        services::LogWithChange(attempt, equipment, "Updated default settings.");
        storedDisplay = services::LoadedRow::ReadTable(security, "eSecurity", settings::DisplaySettingColumns());
        return true;
    });
    if (outcome == services::SaveOutcome::Failed)
        return;
    if (outcome == services::SaveOutcome::ChangedElsewhere) {
        // A value picked that another copy removed is named, and leaves the
        // lists; any other change refuses the save as a whole.
        if (removed.empty())
            services::ShowChangedElsewhere("setting");
        else
            services::LetGoOfRemovedLookups(removed, "Nothing was saved.", "save again");
        return;
    }
    // What this copy stored is what it holds now.
    settings::loaded_display_settings() = storedDisplay;
    take_display_values(values);
    if (!services::state().keys.gBypassConfirm)
        forms::MsgBox("Defaults successfully saved.", forms::vbInformation | forms::vbOKOnly, "Success");
    skip([&] { w.unload(); });
}

void ConnectDefaultsWindow()
{
    services::FollowLookups<frmDefaults>(FollowLookupChange);
    forms::connect<frmDefaults>([](frmDefaults& w) {
        for (const PresetBox& preset : PresetLookupBoxes(w))
            services::CatchUpOnUse(preset.box, false);
        for (const services::LookupListBox& list : startup_lists(w))
            services::CatchUpOnUse(list, false);
        w.on_load = [&w] { LoadDefaultsWindow(w); };
        w.Command3.on_click = [&w] { ChangeColour(w, 5); };
        w.Command4.on_click = [&w] { ChangeColour(w, 6); };
        w.Command6.on_click = [&w] { ChangeColour(w, 7); };
        w.Command7.on_click = [&w] { ChangeColour(w, 8); };
        w.Command8.on_click = [&w] { ChangeColour(w, 9); };
        w.Command1.on_click = [&w] { ResetDisplayDefaults(w); };
        w.Command16.on_click = [&w] { SaveDefaults(w); };
        w.Command11.on_click = [&w] { ShowMailNotifications(w); };
        w.Command5.on_click = [&w] { skip([&] { w.unload(); }); };
    });
}

}
