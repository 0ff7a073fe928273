/*
 * Runs the lookup table dialog: adds and deletes values in the table that lookup_request()
 * describes, and hands the picked value back in gLookupResult. ConnectLookupEditor hooks the
 * handlers to the form; what they share is the form, the request and the settings in
 * services::state(). An add or delete first writes inside a RetryLoop, then refreshes the grid,
 * reloads the main window's list and announces the change. The request must be filled in before
 * the handlers run, because the kind and the statements come from it. Window steps are mostly
 * wrapped in skip_on_error one by one, so that a failing step does not hold up the rest.
 */
#include "lookups/LookupEditor.h"

#include "lookups/BoundStatement.h"
#include "lookups/ItemsInUse.h"
#include "lookups/LookupKinds.h"
#include "lookups/LookupRequest.h"
#include "lookups/frmLookup.h"

#include "mainwindow/layout/Rights.h"
#include "mainwindow/layout/frmMain.h"
#include "services/Databases.h"
#include "services/LookupValues.h"
#include "services/SharedState.h"
#include "services/windows/WindowDesign.h"
#include "services/SiteSecrets.h"
#include "platform/forms/Driver.h"
#include "platform/forms/Picture.h"
#include "platform/forms/Screen.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/PathResolver.h"
#include "platform/vb/Files.h"
#include "platform/vb/Strings.h"

#include <string>

namespace lookups {

namespace {

using detail::bind_value;

// 13 and 46 are key codes for key-down handlers, where 46 is Delete; as a character 46 is a full
// stop. kBar is a character code, for key-press.
constexpr int kKeyEnter = 13;
constexpr int kKeyDelete = 46;
constexpr int kBar = 124;

const vb::FailureReport kAddReport { "KD102", "Unable to Add Entry", "System could not add entry." };
const vb::FailureReport kDeleteReport { "KD101", "Unable to Delete Entry", "System could not delete entry." };

constexpr const char* kAssignedText = "This value is being used by an existing entry. You must re-assign all "
                                      "records that are using this value before you can delete it.";

bool confirmations_bypassed() { return services::state().keys.gBypassConfirm; }

void LoadEditor(frmLookup& w)
{
    auto& f = mainwindow::main_window();
    vb::skip_on_error([&] { w.picFade.set_picture(f.picFade.picture()); });
    vb::skip_on_error([&] { w.Picture3.set_picture(f.Picture1.picture()); });
    // The picture file is named after the control, so Command14 loads lookup-Command14.png and
    // renaming a control means renaming its file. The casts give the list one element type.
    for (forms::Control* control : { static_cast<forms::Control*>(&w.Picture1), static_cast<forms::Control*>(&w.Command14),
             static_cast<forms::Control*>(&w.Command13), static_cast<forms::Control*>(&w.Command1),
             static_cast<forms::Control*>(&w.Command16), static_cast<forms::Control*>(&w.Command5) })
        services::window_design::load_design_picture(*control, "lookup-" + control->name() + ".png");
    // The grid's own connection opens the file with the site's password.
    vb::skip_on_error([&] { w.Data1.set_connect(services::ConnectString()); });
    // 12 twips per pixel is 1440 / 12 = 120 dpi. The picture is then placed from the window's
    // actual width, ending 190 twips short of it.
    if (forms::screen().twips_per_pixel_x() == 12) // large fonts
        vb::skip_on_error([&] { w.Picture1.move(w.width() - w.Picture1.width() - 190, 360); });
}

// Both buttons follow the one rule, on every change of mode.
void ApplyLookupRights(frmLookup& w)
{
    // Worked out afresh on each call, so a change of rights takes hold at the next activation or
    // when the add panel closes.
    const bool may = MayChangeLookups();
    vb::skip_on_error([&] { w.Command13.set_enabled(may); });
    vb::skip_on_error([&] { w.Command14.set_enabled(may); });
}

void ShowRecordCount(frmLookup& w)
{
    // The heading counts as a row: 4 rows mean 3 values.
    vb::skip_on_error([&] { w.Label20.set_caption(std::to_string(w.MSFlexGrid1.rows() - 1)); });
}

void ActivateEditor(frmLookup& w)
{
    ApplyLookupRights(w);
    ShowRecordCount(w);
}

void ReloadMainWindowList()
{
    if (const LookupKind* kind = find_lookup_kind(lookup_request().gLookupKind))
        kind->filler();
}

// After this copy's own add or delete: the main window's list of the table
// is reloaded as before, and every other holder follows the change.
void Announce(services::LookupChange::Kind change, const std::string& value)
{
    const LookupKind* kind = find_lookup_kind(lookup_request().gLookupKind);
    if (!kind)
        return;
    if (change == services::LookupChange::Kind::Added)
        services::AnnounceLookupAdded(kind->list, value);
    else
        services::AnnounceLookupRemoved(kind->list, value);
}

// The editor shows its table as stored: it follows every change of it.
void FollowChanges(const services::LookupChange& change)
{
    if (!forms::is_loaded<frmLookup>())
        return;
    const LookupKind* kind = find_lookup_kind(lookup_request().gLookupKind);
    if (!kind || kind->list != change.list)
        return;
    auto& w = forms::instance<frmLookup>();
    vb::skip_on_error([&] { w.Data1.refresh(); });
    ShowRecordCount(w);
}

// Whether a row still holds the value exactly as the delete names it.
bool RowStored(dao::Database& db, const LookupKind& kind, const std::string& value)
{
    // Table and column names cannot be bound as parameters, so they are joined into the text from
    // lookup_table; only the value is bound.
    const services::LookupTable& table = services::lookup_table(kind.list);
    auto rs = db.OpenRecordset(
        std::string("SELECT ") + table.column + " FROM " + table.table + " WHERE " + table.column + " = ?", { value });
    const bool stored = !rs.Eof();
    rs.Close();
    return stored;
}

// The value in the grid's current cell; a heading is no value.
std::string CurrentValue(const frmLookup& w)
{
    std::string value;
    vb::skip_on_error([&] {
        // With one fixed row the heading is row 0 and the first value row 1. On the heading, or
        // when reading the grid fails, the result stays empty, which DeleteValue takes as nothing
        // to delete.
        if (w.MSFlexGrid1.row() >= w.MSFlexGrid1.fixed_rows())
            value = w.MSFlexGrid1.text();
    });
    return value;
}

void SetBrowsingControls(frmLookup& w, bool enabled)
{
    vb::skip_on_error([&] { w.MSFlexGrid1.set_enabled(enabled); });
    vb::skip_on_error([&] { w.Command1.set_enabled(enabled); });
}

void OpenAddPanel(frmLookup& w)
{
    vb::skip_on_error([&] { w.Text1.set_text("", forms::FireEvents::Yes); });
    SetBrowsingControls(w, false);
    // Switched off directly, because ApplyLookupRights would put them back on for an account that
    // has the right.
    vb::skip_on_error([&] { w.Command13.set_enabled(false); });
    vb::skip_on_error([&] { w.Command14.set_enabled(false); });
    vb::skip_on_error([&] { w.Command5.set_cancel(true); });
    vb::skip_on_error([&] { w.Picture2.set_visible(true); });
    // The panel must be visible first, since a control in a hidden container cannot take the
    // focus.
    vb::skip_on_error([&] { w.Text1.set_focus(); });
}

void CloseAddPanel(frmLookup& w)
{
    SetBrowsingControls(w, true);
    ApplyLookupRights(w);
    vb::skip_on_error([&] { w.Picture2.set_visible(false); });
    vb::skip_on_error([&] { w.Command1.set_cancel(true); });
}

void SaveValue(frmLookup& w)
{
    if (vb::Trim(w.Text1.text()).empty()) {
        vb::skip_on_error([&] { w.Text1.set_focus(); });
        return; // nothing typed: no message, the panel stays open
    }
    // Stored values keep apostrophes out; the box shows what is stored, in
    // the case it was typed in. Blanks around the value are kept.
    vb::skip_on_error([&] { w.Text1.set_text(vb::Replace(w.Text1.text(), "'", "`"), forms::FireEvents::Yes); });
    // For example, "o'brien" becomes "o`brien" in the box and "O`BRIEN" in the table.
    const std::string value = vb::UCase(w.Text1.text());
    SetBrowsingControls(w, true);
    ApplyLookupRights(w);

    const detail::BoundStatement insert = bind_value(lookup_request().gLookupInsertSql, value);
    const bool added = vb::RetryLoop(kAddReport, vb::AttemptLimit::Fixed50, [&](vb::Attempt& attempt) {
        auto db = services::OpenEquipmentDb(attempt, dao::AttemptWork::Writes);
        db.Execute(insert.sql, dao::dbFailOnError, insert.params);
    });
    if (!added) {
        vb::skip_on_error([&] { w.Command1.set_cancel(true); });
        return; // the panel stays open with the typed text
    }

    // Once, after the commit.
    vb::skip_on_error([&] { w.Picture2.set_visible(false); });
    vb::skip_on_error([&] { w.Data1.refresh(); });
    if (!confirmations_bypassed())
        forms::MsgBox("Entry has been successfully added.", forms::vbInformation, "Success");
    ReloadMainWindowList();
    // The row keeps blanks typed around the value, but the announcement goes out without them: "
    // PUMP " is stored, "PUMP" announced.
    Announce(services::LookupChange::Kind::Added, vb::Trim(value));
    vb::skip_on_error([&] { w.Command1.set_cancel(true); });
    ShowRecordCount(w);
}

// The refusals that need no database of ours, in order; true when the
// delete may go on to the question.
bool MayDelete(const std::string& value)
{
    LookupRequest& request = lookup_request();
    // Only the category table has built-in values. Blanks around the value do not count in the
    // test, but case does; SaveValue stores capitals.
    if (request.gLookupKind == "Category") {
        const std::string trimmed = vb::Trim(value);
        for (const char* builtIn : { "GENERAL", "RETIRED" }) {
            if (trimmed == builtIn) {
                forms::MsgBox(std::string("You cannot delete the ") + builtIn + " class.", forms::vbCritical,
                    "Denied");
                return false;
            }
        }
    }
    const LookupKind* kind = find_lookup_kind(request.gLookupKind);
    // The check receives gInUseTag by reference and can fill in the tag that the message title
    // shows. It runs whatever gUseConstraints says.
    if (kind && kind->siblingUse && kind->siblingUse->inUse(value, request.gInUseTag)) {
        forms::MsgBox(kind->siblingUse->refusal, forms::vbExclamation, "Active Item " + request.gInUseTag);
        return false;
    }
    return true;
}

void DeleteValue(frmLookup& w)
{
    const std::string value = CurrentValue(w);
    if (vb::Trim(value).empty())
        return;
    if (!MayDelete(value))
        return;
    // No is the default button, so a stray Enter deletes nothing. The question is asked even when
    // gBypassConfirm silences the success messages.
    const int answer = forms::MsgBox("Are you sure you want to delete " + vb::UCase(value) + " from the lookup?",
        forms::vbYesNo | forms::vbExclamation | forms::vbDefaultButton2, "Confirm");
    if (answer != forms::vbYes)
        return;

    const LookupRequest& request = lookup_request();
    // Null for an unknown kind: the delete then runs without the RowStored test, and no list is
    // reloaded and no change announced afterwards.
    const LookupKind* kind = find_lookup_kind(request.gLookupKind);
    const bool useConstraints = services::state().keys.gUseConstraints;
    const bool isTemplate = request.gLookupKind == "Template";
    const detail::BoundStatement remove = bind_value(request.gLookupDeleteSql, value);
    bool gone = false;
    bool assigned = false;
    bool stillListed = false; // another row shows the value alike
    const bool done = vb::RetryLoop(kDeleteReport, vb::AttemptLimit::Fixed50, [&](vb::Attempt& attempt) {
        // An attempt may be a repeat, so the findings of the one before are cleared first.
        gone = false;
        assigned = false;
        auto db = services::OpenEquipmentDb(attempt, dao::AttemptWork::Writes);
        // Another copy may have deleted it since the grid was read.
        gone = kind && !RowStored(db, *kind, value);
        if (gone)
            return; // nothing written
        // Items are searched only when gUseConstraints is on, through the same db as the delete,
        // so the answer belongs to the attempt that writes.
        if (useConstraints) {
            assigned = ItemsUseValue(db, request.gLookupInUseSql, value);
            if (assigned)
                return; // nothing written
        }
        db.Execute(remove.sql, dao::dbFailOnError, remove.params);
        // A template is spread over three tables: eTemplate, which the kind's own delete statement
        // covers, and the two below.
        if (isTemplate) {
            // The template's field titles and every item's values for it.
            db.Execute("Delete * from UTemplate where uTemplate = ?", dao::dbFailOnError, { value });
            db.Execute("Delete * from TemplateValue where uTemplate = ?", dao::dbFailOnError, { value });
        }
        // Must follow the delete, or it would find the very row being removed.
        stillListed = kind && services::LookupValueIsStored(db, kind->list, value);
    });
    if (!done)
        return;
    // gone is set only where kind is not null, so kind->list can be read here.
    if (gone) {
        // The grid and every other list let it go; the box says why.
        services::LetGoOfRemovedLookups({ { kind->list, value } });
        return;
    }
    if (assigned) {
        forms::MsgBox(kAssignedText, forms::vbCritical, "Assigned Entry");
        return;
    }

    // Once, after the commit.
    vb::skip_on_error([&] { w.Data1.refresh(); });
    if (!confirmations_bypassed())
        forms::MsgBox("Entry Successfully Deleted.", forms::vbInformation, "Successful");
    ReloadMainWindowList();
    // While a like row remains, the other lists must keep the value, so no removal goes out.
    if (!stillListed)
        Announce(services::LookupChange::Kind::Removed, value);
    ShowRecordCount(w);
}

void PickValue(frmLookup& w)
{
    vb::skip_on_error([&] { w.MSFlexGrid1.set_col(0); });
    // Set before the unload, because the button that opened the editor uses it once the window has
    // closed. Column 0 is made current first, as CurrentValue reads the current cell.
    lookup_request().gLookupResult = CurrentValue(w);
    vb::skip_on_error([&] { w.unload(); });
}

void CloseEditor(frmLookup& w)
{
    vb::skip_on_error([&] { w.unload(); });
    forms::DoEvents();
}

void GridKeyDown(frmLookup& w, int keyCode)
{
    // The Delete key goes by the button's state, so it is held to the same rights as a click.
    // Enter needs no right.
    if (keyCode == kKeyDelete && w.Command13.enabled())
        DeleteValue(w);
    else if (keyCode == kKeyEnter)
        PickValue(w);
}

}

bool MayChangeLookups()
{
    const mainwindow::RightsInputs in = mainwindow::RightsInputs::current();
    const std::string level = mainwindow::EffectiveAccessLevel(in);
    // Level "2" gives true whatever AccPost holds, "1" gives true only with AccPost, and any other
    // level gives false.
    return level == "2" || (level == "1" && in.admin.AccPost);
}

void ConnectLookupEditor()
{
    services::FollowLookups<frmLookup>(FollowChanges);
    forms::connect<frmLookup>([](frmLookup& w) {
        w.on_load = [&w] { LoadEditor(w); };
        w.on_activate = [&w] { ActivateEditor(w); };
        w.Command14.on_click = [&w] { OpenAddPanel(w); };
        w.Command16.on_click = [&w] { SaveValue(w); };
        w.Command5.on_click = [&w] { CloseAddPanel(w); };
        w.Command13.on_click = [&w] { DeleteValue(w); };
        w.Command1.on_click = [&w] { CloseEditor(w); };
        w.Text1.on_key_down = [&w](int& keyCode, int&) {
            if (keyCode == kKeyEnter)
                SaveValue(w);
        };
        // "|" separates the fields of stored texts.
        w.Text1.on_key_press = [](int& keyAscii) {
            // Setting the character to 0 drops the keystroke before the box takes it.
            if (keyAscii == kBar)
                keyAscii = 0;
        };
        w.MSFlexGrid1.on_key_down = [&w](int& keyCode, int&) { GridKeyDown(w, keyCode); };
        w.MSFlexGrid1.on_dbl_click = [&w] { PickValue(w); };
    });
}

}
