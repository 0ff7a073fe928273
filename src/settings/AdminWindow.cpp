/*
 * Runs the administration window: its buttons and boxes are bound once per form, and the handlers
 * then work on that form, the shared state and the stored settings. A switch reaches the shared
 * state as soon as its box changes, while a typed or picked folder waits in its text box for the
 * save. Saving therefore checks the folders first, and closing has to load the stored options
 * again to undo switch changes. Form calls mostly run one by one through skip, so a failure in one
 * does not stop those after it.
 */
#include "settings/AdminWindow.h"

#include <string_view>

#include "services/AmbiguousPaths.h"
#include "services/DataLocations.h"
#include "services/Databases.h"
#include "services/SharedState.h"
#include "services/windows/WindowDesign.h"
#include "listing/FilterLists.h"
#include "listing/RefreshListing.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Driver.h"
#include "platform/forms/Screen.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "platform/vb/Files.h"
#include "platform/vb/Strings.h"
#include "settings/AdminFlags.h"
#include "settings/AdminToolWindows.h"
#include "settings/LoadAdminOptions.h"
#include "settings/Repair.h"
#include "settings/ReportServices.h"
#include "settings/SaveAdminOptions.h"
#include "settings/frmAdmin.h"
#include "siblings/frmReferences.h"

namespace settings {

namespace {

// An error ends only the statement passed in. A lambda holding several statements is left at the
// first one that fails, so steps that must not depend on each other need a skip each.
template<typename Statement>
void skip(Statement&& statement)
{
    vb::skip_on_error(std::forward<Statement>(statement));
}

// The token must be the whole text, though case and outer blanks do not count: " $app " matches,
// "$APP\Data" does not.
bool is_app_token(const std::string& text) { return vb::UCase(vb::Trim(text)) == "$APP"; }

void load_step(frmAdmin& f)
{
    skip([&] { f.picFade.set_picture(mainwindow::main_window().picFade.picture()); });
    services::window_design::load_design_picture(f.Picture2, "admin-title.png");
    services::window_design::load_design_picture(f.Command1, "admin-save.png");
    services::window_design::load_design_picture(f.Command2, "admin-close.png");
    // There are 1440 twips to the inch, so 12 per pixel means 120 dots per inch. Only at that
    // scale is the title picture moved, its right edge ending 190 twips inside the form's width.
    if (forms::screen().twips_per_pixel_x() != 12)
        return;
    skip([&] { f.Picture2.move(f.width() - f.Picture2.width() - 190, 360); });
}

// The sixteen switches change for every reader as soon as a box changes.
void connect_option_boxes(frmAdmin& f)
{
    for (const AdminFlag& flag : kAdminFlags) {
        forms::CheckBox& box = f.option_box(flag.box);
        // The handler runs long after this loop has ended, so it keeps its own copy of the member
        // pointer and a reference to the box itself.
        box.on_click = [&box, member = flag.flag] {
            services::state().admin.*member = box.value() == forms::vbChecked;
        };
    }
}

void refuse(const std::string& text, const std::string& title, forms::TextBox& box)
{
    forms::MsgBox(text, forms::vbCritical + forms::vbOKOnly, title);
    skip([&] { box.set_focus(); });
}

// Linux folders end in "/" where stored ones end in "\"; either is dropped.
void drop_trailing_separator(forms::TextBox& box)
{
    const std::string text = box.text();
    if (text.empty() || (text.back() != '\\' && text.back() != '/'))
        return;
    // One separator goes, then the blanks before it: "D:\Data \" becomes "D:\Data".
    skip([&] { box.set_text(vb::Trim(text.substr(0, text.size() - 1)), forms::FireEvents::Yes); });
}

// The active database the save would use: in the site, in the program
// folder for "$APP", else in the folder as typed; named as every opener of
// the database names it, so the file looked for is the file opened.
std::string active_database(const frmAdmin& f)
{
    std::string folder = f.Text1.text();
    if (services::SitePathSet())
        folder = services::state().paths.gSitePath;
    else if (is_app_token(f.Text1.text()))
        folder = services::ProgramFolder();
    return folder + "\\" + std::string(services::kEquipmentDbName);
}

// Stops at the first refusal. Only the active database has to exist; the backup folder just must
// not be blank. The boxes keep their shortened text even when a later check refuses.
bool folders_valid(frmAdmin& f)
{
    if (vb::Trim(f.Text1.text()).empty()) {
        refuse("Invalid Active Path. Please enter path of active database.", "Missing Path", f.Text1);
        return false;
    }
    if (vb::Trim(f.Text2.text()).empty()) {
        refuse("Invalid Backup Path. Please enter path of backup database.", "Missing Path", f.Text2);
        return false;
    }
    // This has to precede active_database: "$APP\" is recognised as the token only without its
    // separator, and that function adds a separator of its own before the file name.
    drop_trailing_separator(f.Text1);
    drop_trailing_separator(f.Text2);
    const std::string database = active_database(f);
    if (services::TellIfAmbiguous(database)) {
        skip([&] { f.Text1.set_focus(); });
        return false;
    }
    // Starts as false so that an error raised by the check counts as a missing file.
    bool found = false;
    skip([&] { found = vb::file_exists(database); });
    if (found)
        return true;
    refuse("The path of the ACTIVE DATABASE does not contain the GEINFO.MDB database.\r\n\r\n"
           "This database must exist in the assigned location before you can change it.",
        "Invalid Path", f.Text1);
    return false;
}

// The listing may now come from another data folder: rebuild it and load
// its first item.
void rebuild_main_listing()
{
    skip(listing::LoadCategoryFilter);
    skip(listing::RefreshListing);
    // With an empty list nothing is selected, as index 0 would name no entry.
    skip([] {
        auto& list = mainwindow::main_window().List1;
        if (list.list_count() > 0)
            list.set_list_index(0, forms::FireEvents::Yes);
    });
}

// The texts of one folder picker. The pattern presets the file name and later serves to detect a
// cancel; file is the ending a choice must have. Both must be in capitals, because the choice is
// upper-cased before the comparison, and file must be ten characters long, because PickFolder cuts
// by that length.
struct Picker {
    std::string_view title;
    std::string_view filter;
    std::string_view pattern;
    std::string_view file;
};

constexpr Picker kActivePicker { "Select Active Database:", "Active Database (GEINFO.MDB)", "*.MDB", "GEINFO.MDB" };
constexpr Picker kBackupPicker { "Select Backup Database:", "Backup Database (GEINFO.BAK)", "*.BAK", "GEINFO.BAK" };

// Opens a tool window, when its subsystem has installed it.
void open_tool(std::function<void()> AdminToolWindows::*window)
{
    skip([window] {
        if (const auto& show = admin_tool_windows().*window)
            show();
    });
}

void connect_launchers(frmAdmin& f)
{
    f.Command12.on_click = [] { open_tool(&AdminToolWindows::ShowAlertConditions); };
    f.Command6.on_click = [] { open_tool(&AdminToolWindows::ShowDataExport); };
    f.Command3.on_click = [] { open_tool(&AdminToolWindows::ShowDataImport); };
    f.Command10.on_click = [] {
        // Each load is skipped separately, so the window still opens when one of them fails or is
        // not installed.
        if (report_services().LoadReportOptions)
            skip(report_services().LoadReportOptions);
        if (report_services().LoadReplacementTags)
            skip(report_services().LoadReplacementTags);
        open_tool(&AdminToolWindows::ShowReportingOptions);
    };
    f.Command13.on_click = [&f] {
        if (report_services().LoadReportTitles)
            skip(report_services().LoadReportTitles);
        // The picture is read at the click, so the editor gets what Picture1 holds then, such as
        // the logo from ShowAdminWindow.
        if (report_services().ShowReportEditor)
            skip([&f] { report_services().ShowReportEditor(f.Picture1.picture()); });
    };
    f.Command7.on_click = [&f] {
        skip([&] {
            // Passes the folders as the boxes show them now, saved or not, with "$APP" already
            // resolved.
            if (auto& show = admin_tool_windows().ShowBackupRestore)
                show(FolderOfBox(f.Text1.text()), FolderOfBox(f.Text2.text()));
        });
    };
    f.Command4.on_click = [] {
        if (const auto& fill = admin_tool_windows().LoadStartupFilterLists)
            skip(fill);
        open_tool(&AdminToolWindows::ShowDefaults);
    };
    f.Command16.on_click = [] { open_tool(&AdminToolWindows::ShowDepreciationSetup); };
    f.Command18.on_click = [] { open_tool(&AdminToolWindows::ShowOperatingClasses); };
    f.Command11.on_click = [] { open_tool(&AdminToolWindows::ShowBulkDelete); };
    f.Command17.on_click = [] { open_tool(&AdminToolWindows::ShowStartupSizing); };
    f.Command14.on_click = [] { open_tool(&AdminToolWindows::ShowSummaryReport); };
    f.Command15.on_click = [] { skip([] { forms::instance<siblings::frmReferences>().show(forms::Modal::Yes); }); };
}

}

// Must run before the form loads, since load_step is reached only through on_load. The handlers
// hold a reference to the form and must not run after it is gone.
void ConnectAdminWindow(frmAdmin& f)
{
    f.on_load = [&f] { load_step(f); };
    connect_option_boxes(f);
    f.Command1.on_click = [&f] { SaveCommand(f); };
    f.Command2.on_click = [&f] { CloseCommand(f); };
    f.Command8.on_click = [&f] { PickFolder(f, true); };
    f.Command9.on_click = [&f] { PickFolder(f, false); };
    f.Command5.on_click = [&f] { RepairDatabases(f); };
    connect_launchers(f);
}

void SaveCommand(frmAdmin& f)
{
    // A refusal leaves the stored settings and the listing alone, but switches already clicked
    // stay changed in the shared state.
    if (!folders_valid(f))
        return;
    SaveAdminOptions();
    rebuild_main_listing();
}

void CloseCommand(frmAdmin& f)
{
    skip([&] { f.unload(); });
    // The boxes have already written to the shared state, so unloading alone would keep the edits.
    // A switch stored as on and clicked off is on again after a successful load.
    ReloadAdminOptions();
}

void ReloadAdminOptions()
{
    auto& lock = mainwindow::main_window().Check1;
    // Taken before the load, which can change the box while applying rights, and put back
    // afterwards with events fired so that the box's handlers follow.
    const int locked = lock.value();
    LoadAdminOptions();
    skip([&] { lock.set_value(locked, forms::FireEvents::Yes); });
}

void ShowAdminWindow(const forms::Picture& logo)
{
    ReloadAdminOptions();
    frmAdmin& f = forms::instance<frmAdmin>();
    // The logo has to be set first, because a modal show returns only when the window is closed.
    skip([&] { f.Picture1.set_picture(logo); });
    skip([&] { f.show(forms::Modal::Yes); });
}

void PickFolder(frmAdmin& f, bool active)
{
    const Picker& p = active ? kActivePicker : kBackupPicker;
    forms::TextBox& box = active ? f.Text1 : f.Text2;
    forms::CommonDialog& dialog = f.CD1;
    skip([&] { dialog.set_dialog_title(std::string(p.title)); });
    skip([&] { dialog.set_filter(std::string(p.filter)); });
    skip([&] { dialog.set_file_name(std::string(p.pattern)); });
    // "$APP" is no real folder name, so the dialog is given the program folder in its place.
    skip([&] { dialog.set_init_dir(is_app_token(box.text()) ? services::ProgramFolder() : box.text()); });
    skip([&] { dialog.show_save(); });

    const std::string chosen = dialog.file_name();
    if (vb::UCase(vb::Trim(chosen)) == p.pattern)
        return; // cancelled: the preset pattern is still there
    // The last ten characters are compared without regard to case, so "geinfo.mdb" is accepted for
    // the active database.
    if (vb::UCase(vb::Right(chosen, 10)) != p.file) {
        forms::MsgBox("Invalid Database. You must select a " + std::string(p.file) + " file.",
            forms::vbCritical + forms::vbOKOnly, "Invalid Database");
        return;
    }
    // Eleven characters go, the ten of the file name and the separator before them:
    // "D:\Data\GEINFO.MDB" has 18, and the first 7 leave "D:\Data". The cut is made on the choice
    // as spelled, not on its capitals.
    skip([&] { box.set_text(vb::Trim(vb::Left(chosen, vb::Len(chosen) - 11)), forms::FireEvents::Yes); });
}

// A blank box gives an empty text, not the program folder.
std::string FolderOfBox(const std::string& boxText)
{
    return vb::Trim(is_app_token(boxText) ? services::ProgramFolder() : boxText);
}

}
