#include "alerts/AlertWindows.h"

#include "alerts/HostAccounts.h"
#include "alerts/frmAlerts.h"
#include "mainwindow/layout/frmMain.h"
#include "services/Databases.h"
#include "services/SharedState.h"
#include "platform/dao/Database.h"
#include "platform/forms/Driver.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"

namespace alerts {

namespace {

const vb::FailureReport kLoadFailure { "KD347", "Retrieval Failed", "Could not load alert listing." };
const vb::FailureReport kDeleteFailure { "KD348", "Update Failed", "Could not delete alert." };
const vb::FailureReport kUsersFailure { "KD333", "Retrieval Error", "Could not retrieve data from database." };
const vb::FailureReport kSaveFailure { "KD334", "Update Failed", "Could not create alert." };

std::string cell(frmAlerts& f, int col) { return vb::Trim(f.m1.text_matrix(f.m1.row(), col)); }

bool condition_row_current(frmAlerts& f)
{
    return f.m1.row() >= 1 && f.m1.row() < f.m1.rows() && !vb::Trim(f.m1.text()).empty();
}

void apply_large_fonts(forms::Form& w, forms::PictureBox& picture)
{
    if (forms::driver().screen_metrics().twips_per_pixel_x != 12)
        return;
    picture.set_top(360);
    picture.set_left(w.width() - picture.width() - 190);
}

void select_equal(forms::ComboBox& list, const std::string& text)
{
    for (int i = 0; i < list.list_count(); ++i)
        if (vb::UCase(list.list(i)) == vb::UCase(text)) {
            list.set_list_index(i, forms::FireEvents::Yes);
            return;
        }
}

frmAlertNew& open_editor(frmAlerts& f)
{
    auto& editor = forms::instance<frmAlertNew>(); // its load fills the lists
    editor.Picture3.set_picture(f.Picture3.picture());
    editor.picFade.set_picture(f.picFade.picture());
    return editor;
}

void NewAlert(frmAlerts& f)
{
    auto& editor = open_editor(f);
    editor.Label6.set_caption("0");
    editor.show(forms::Modal::Yes);
}

void EditAlert(frmAlerts& f)
{
    if (!condition_row_current(f))
        return;
    auto& editor = open_editor(f);
    editor.Label6.set_caption("1");
    editor.Label4.set_caption(vb::UCase(cell(f, 0)));
    editor.Label5.set_caption(vb::UCase(cell(f, 1)));
    select_equal(editor.Combo1, editor.Label5.caption());
    select_equal(editor.Combo2, editor.Label4.caption());
    select_equal(editor.Combo3, vb::UCase(cell(f, 2)));
    editor.show(forms::Modal::Yes);
}

// Every condition with the row's three values goes, as the grid cannot tell
// identical rows apart.
bool DeleteAlert(frmAlerts& f)
{
    const std::string account = vb::UCase(cell(f, 1));
    const std::string kind = vb::UCase(cell(f, 0));
    const std::string priority = vb::UCase(cell(f, 2));
    return vb::RetryLoop(kDeleteFailure, [&](vb::Attempt& attempt) {
        auto db = services::OpenEquipmentDb(attempt, dao::AttemptWork::Writes);
        db.Execute("Delete from Alerts where AlertUser = ? and AlertType = ? and AlertPr = ?", dao::dbFailOnError,
            { account, kind, priority });
    });
}

void DeleteSelectedAlert(frmAlerts& f)
{
    if (!condition_row_current(f))
        return;
    const std::string question = "Delete the following alert:\r\n" + cell(f, 0) + " - " + cell(f, 1) + " - "
        + cell(f, 2) + "?";
    if (forms::MsgBox(question, forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2, "Delete Alert?")
        != forms::vbYes)
        return;
    const bool deleted = DeleteAlert(f);
    SetGrid(f);
    LoadAlerts(f);
    if (deleted && !services::state().keys.gBypassConfirm)
        forms::MsgBox("Alert successfully deleted.", forms::vbInformation | forms::vbOKOnly, "Success");
}

void LoadAlertUsers(frmAlertNew& w)
{
    w.Combo1.clear();
    vb::RetryLoop(kUsersFailure, [&](vb::Attempt& attempt) {
        w.Combo1.clear();
        for (const auto& name : HostAccountNames(attempt))
            w.Combo1.add_item(name);
    });
}

void LoadAlertEditor(frmAlertNew& w)
{
    apply_large_fonts(w, w.Picture1);
    LoadAlertUsers(w);
    w.Combo2.clear();
    for (const char* kind : { "ADDED", "DELETED", "EDITED" })
        w.Combo2.add_item(kind);
    w.Combo3.clear();
    for (const char* priority : { "URGENT", "HIGH", "MEDIUM", "LOW" })
        w.Combo3.add_item(priority);
}

enum class SaveOutcome { Saved, Exists, Failed };

// The check for an existing condition, the removal of the one being edited
// and the insert are one transaction: a failed insert keeps the old
// condition. A new condition is refused like an edit when its account and
// kind already have one, as those two identify a condition everywhere else.
SaveOutcome SaveAlert(frmAlertNew& w)
{
    const std::string account = vb::Trim(w.Combo1.text());
    const std::string kind = vb::Trim(w.Combo2.text());
    const std::string priority = vb::Trim(w.Combo3.text());
    const bool editing = vb::Trim(w.Label6.caption()) == "1";
    const bool identityChanged = !editing || vb::UCase(account) != vb::UCase(w.Label5.caption())
        || vb::UCase(kind) != vb::UCase(w.Label4.caption());
    bool exists = false;
    const bool written = vb::RetryLoop(kSaveFailure, [&](vb::Attempt& attempt) {
        exists = false;
        auto db = services::OpenEquipmentDb(attempt, dao::AttemptWork::Writes);
        if (identityChanged) {
            auto rs = db.OpenRecordset("Select * from Alerts where AlertUser = ? and AlertType = ?", { account, kind });
            exists = !rs.Eof();
            rs.Close();
            if (exists)
                return;
        }
        if (editing)
            db.Execute("Delete from Alerts where AlertUser = ? and AlertType = ?", dao::dbFailOnError,
                { w.Label5.caption(), w.Label4.caption() });
        db.Execute("Insert into Alerts (AlertUser, AlertType, AlertPr) values (?, ?, ?)", dao::dbFailOnError,
            { account, kind, priority });
    });
    if (!written)
        return SaveOutcome::Failed;
    return exists ? SaveOutcome::Exists : SaveOutcome::Saved;
}

void SaveClicked(frmAlertNew& w)
{
    for (forms::ComboBox* list : { &w.Combo1, &w.Combo2, &w.Combo3 })
        if (vb::Trim(list->text()).empty()) {
            vb::skip_on_error([&] { list->set_focus(); });
            return;
        }
    const SaveOutcome outcome = SaveAlert(w);
    if (outcome == SaveOutcome::Exists)
        forms::MsgBox("An alert already exists for this user and type.", forms::vbCritical | forms::vbOKOnly,
            "Alert Exists");
    else if (outcome == SaveOutcome::Saved)
        w.unload();
    if (forms::is_loaded<frmAlerts>()) {
        auto& list = forms::instance<frmAlerts>();
        SetGrid(list);
        LoadAlerts(list);
    }
}

}

void SetGrid(frmAlerts& f)
{
    f.m1.clear();
    f.m1.set_cols(3);
    f.m1.set_rows(1);
    const int widths[] = { 1000, 1500, 2300 };
    const char* titles[] = { "Action", "Notify", "Priority" };
    for (int c = 0; c < 3; ++c) {
        f.m1.set_col_width(c, widths[c]);
        f.m1.set_text_matrix(0, c, titles[c]);
    }
}

void LoadAlerts(frmAlerts& f)
{
    vb::RetryLoop(kLoadFailure, [&](vb::Attempt& attempt) {
        SetGrid(f); // each attempt starts from the header row
        auto db = services::OpenEquipmentDb(attempt);
        auto rs = db.OpenRecordset("Select * from Alerts");
        while (!rs.Eof()) {
            const int row = f.m1.rows();
            f.m1.set_rows(row + 1);
            f.m1.set_text_matrix(row, 0, vb::Trim(vb::text_of(rs["AlertType"])));
            f.m1.set_text_matrix(row, 1, vb::Trim(vb::text_of(rs["AlertUser"])));
            f.m1.set_text_matrix(row, 2, vb::Trim(vb::text_of(rs["AlertPr"])));
            rs.MoveNext();
        }
        rs.Close();
    });
}

void ShowAlertConditions()
{
    vb::skip_on_error([] {
        auto& f = forms::instance<frmAlerts>();
        f.Picture3.set_picture(mainwindow::main_window().Picture1.picture());
        f.show(forms::Modal::Yes);
    });
}

void ConnectAlertWindows()
{
    forms::connect<frmAlerts>([](frmAlerts& f) {
        f.on_load = [&f] {
            SetGrid(f);
            LoadAlerts(f);
            vb::skip_on_error([&] { f.picFade.set_picture(mainwindow::main_window().picFade.picture()); });
            apply_large_fonts(f, f.Picture1);
        };
        f.Command14.on_click = [&f] { NewAlert(f); };
        f.Command12.on_click = [&f] { EditAlert(f); };
        f.Command13.on_click = [&f] { DeleteSelectedAlert(f); };
        f.Command15.on_click = [&f] { f.unload(); };
        f.m1.on_dbl_click = [&f] { EditAlert(f); };
        f.m1.on_key_down = [&f](int& key, int&) {
            if (key == forms::vbKeyReturn)
                EditAlert(f);
            else if (key == forms::vbKeyDelete && f.Command13.enabled())
                DeleteSelectedAlert(f);
        };
    });
    forms::connect<frmAlertNew>([](frmAlertNew& w) {
        w.on_load = [&w] { LoadAlertEditor(w); };
        w.Command16.on_click = [&w] { SaveClicked(w); };
        w.Command15.on_click = [&w] { w.unload(); };
    });
}

}
