/*
 * Runs the report editor: it lists stored reports, loads the chosen one's SQL and access level,
 * and saves, deletes or test-runs it. ConnectReportEditor ties the window's events to the
 * functions here. Edits mark the report changed through set_clean, which allows saving and blocks
 * running; a load or save marks it unchanged again. SQL is stored with "~" in place of each
 * apostrophe, so loading and saving must keep converting in opposite directions. Database work
 * goes through vb::RetryLoop, and each attempt opens its own database.
 */
#include "reports/ReportEditor.h"

#include "reports/ReportAids.h"
#include "reports/ReportOutput.h"
#include "reports/ReportPicker.h"
#include "reports/ReportRunner.h"
#include "reports/frmInputBox.h"
#include "reports/frmRepEdit.h"
#include "reports/frmRepQuery.h"

#include "mainwindow/layout/Rights.h"
#include "services/Databases.h"
#include "services/LoggedChanges.h"
#include "services/SharedState.h"
#include "services/windows/DataZoom.h"
#include "services/windows/frmDataZoom.h"
#include "platform/dao/Database.h"
#include "platform/forms/Driver.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"

namespace reports {

namespace {

void skip(const std::function<void()>& statement) { vb::skip_on_error(statement); }

constexpr int kDeleteKey = 46;

forms::FormDesign editor_design()
{
    return { .name = "frmRepEdit", .caption = "Report Editor", .width = 13305, .height = 8235,
        .border_style = forms::vbFixedSingle, .min_button = false, .back_color = design::kGrey,
        .start_up_position = design::kCentreOwner };
}

// Save (Command17) and run (Command4) are enabled in opposition. A test run is handed the report's
// title and not the text in the box, so it is allowed when the box has no unsaved edits.
void set_clean(frmRepEdit& f, bool clean)
{
    skip([&] { f.Command17.set_enabled(!clean); });
    skip([&] { f.Command4.set_enabled(clean); });
}

// Gives the access level as the text stored in MinAccess. An empty result means no option is
// chosen, and SaveSelectedReport then leaves the stored level alone.
std::string selected_level(const frmRepEdit& f)
{
    if (f.Option1.value())
        return "0";
    if (f.Option2.value())
        return "1";
    if (f.Option3.value())
        return "2";
    return "";
}

void load_step(frmRepEdit& f)
{
    skip([&] { f.picFade.set_picture(design::MainFade()); });
    design::load_pictures({ { f.Picture4, "reports-editor-title.png" }, { f.Command14, "reports-new.png" },
        { f.Command13, "reports-delete.png" }, { f.Command17, "reports-save.png" },
        { f.Command1, "reports-fields.png" }, { f.Command2, "reports-variables.png" },
        { f.Command4, "reports-run.png" }, { f.Command5, "reports-close.png" } });
    // Sizes the editor 600 twips smaller than the main window each way. Both calls share one
    // guard, so if the width cannot be set the height is left too.
    if (services::state().keys.gAutoSizeForms)
        skip([&] {
            f.set_width(design::MainWindowWidth() - 600);
            f.set_height(design::MainWindowHeight() - 600);
        });
    if (design::LargeFonts())
        skip([&] { f.Picture4.move(f.width() - f.Picture4.width() - 240, 360); });
    // The zoom's overwrite button writes into this window's SQL box while it
    // is loaded, marking the report changed.
    services::set_sql_write_back([&f](const std::string& text) { f.Text1.set_text(text, forms::FireEvents::Yes); });
}

// Places the controls from the window's current size on each resize. The order matters, as later
// steps read positions set by earlier ones: the buttons fix the list's height, the list fixes the
// text box's height, the text box places Label3, and Label3 places the options.
void layout(frmRepEdit& f)
{
    const forms::Twips w = f.width();
    const forms::Twips h = f.height();
    skip([&] { f.Shape1.set_width(w + 1200); });
    skip([&] { f.picFade.set_width(w + 1200); });
    skip([&] { f.Picture4.set_left(w - f.Picture4.width() - 240); });
    for (forms::CommandButton* b :
        { &f.Command14, &f.Command13, &f.Command17, &f.Command1, &f.Command2, &f.Command4, &f.Command5 })
        skip([&] { b->set_top(h - b->height() - 530); });
    // Needs the new top of Command14, set in the loop above; the list then ends 50 twips above the
    // button row.
    skip([&] { f.List1.set_height(f.Command14.top() - f.List1.top() - 50); });
    skip([&] { f.Label4.set_top(f.List1.top() + f.List1.height() + 60); });
    skip([&] { f.Command5.set_left(w - f.Command5.width() - 200); });
    skip([&] { f.Command4.set_left(f.Command5.left() - 660); });
    // Lines the right edge of the SQL box up with that of Command5, which is 200 twips inside the
    // window: at the design width of 13305 both end at 13105.
    skip([&] { f.Text1.set_width(f.Command5.left() + f.Command5.width() - f.Text1.left()); });
    skip([&] { f.Text1.set_height(f.List1.height() - 495); });
    skip([&] { f.Label3.set_top(f.Text1.top() + f.Text1.height() + 60); });
    for (forms::OptionButton* o : { &f.Option1, &f.Option2, &f.Option3 })
        skip([&] { o->set_top(f.Label3.top() + 220); });
}

}

// The controls are members and exist before this body runs, so the handlers can be attached to
// them here.
frmRepEdit::frmRepEdit()
    : Form(editor_design())
{
    design::fill_band(Shape1);
    ConnectReportEditor(*this);
}

void ShowReportEditor(const forms::Picture& logo)
{
    if (mainwindow::EffectiveAccessLevel(mainwindow::RightsInputs::current()) != "2") {
        // Only administrators write reports; the titles' load may have
        // loaded the window, which must not wait hidden with them.
        if (forms::is_loaded<frmRepEdit>())
            skip([] { forms::instance<frmRepEdit>().unload(); });
        return;
    }
    auto& f = forms::instance<frmRepEdit>();
    // Set before the modal show, which does not return until the window is closed.
    skip([&] { f.Picture1.set_picture(logo); });
    skip([&] { f.show(forms::Modal::Yes); });
}

// Reads the report selected in List1 into the SQL box and the access options. A blank title, as
// when nothing is selected, leaves everything as it is.
void LoadSelectedReport(frmRepEdit& f)
{
    const std::string title = f.List1.text();
    if (vb::Trim(title).empty())
        return;
    skip([&] { f.Text1.set_text("", forms::FireEvents::Yes); });
    vb::RetryLoop({ "KD141", "Retrieval Error", "Could not retrieve data from database." },
        [&](vb::Attempt& attempt) {
            dao::Database db = services::OpenEquipmentDb(attempt);
            dao::Recordset rs = db.OpenRecordset("Select RepSQL, MinAccess from Reports where RepTitle = ?", { title });
            // The title may have no row, for instance when the report was deleted after the list
            // was filled. Raising an error hands this to the retry loop like any other failed
            // read.
            if (rs.Eof())
                vb::raise(3021, "No current record.", "DAO.Field");
            const vb::Variant sql = rs["RepSQL"];
            // Turns the stored form back into SQL: "Class = ~A~" is shown as "Class = 'A'". A null
            // or blank value becomes an empty text.
            const std::string text = sql.is_null() || vb::Trim(vb::text_of(sql)).empty()
                ? std::string()
                : vb::Replace(vb::text_of(sql), "~", "'");
            f.Text1.set_text(text, forms::FireEvents::Yes);
            const std::string level = vb::text_of(rs["MinAccess"]);
            if (level == "0")
                f.Option1.set_value(true, forms::FireEvents::Yes);
            else if (level == "1")
                f.Option2.set_value(true, forms::FireEvents::Yes);
            else if (level == "2")
                f.Option3.set_value(true, forms::FireEvents::Yes);
            rs.Close();
            db.Close();
            // Has to come last: setting the text and the options above fires their events, whose
            // handlers mark the report changed.
            set_clean(f, true);
        });
}

// Writes the SQL and, if an option is chosen, the access level of the selected report, then reads
// the report back.
void SaveSelectedReport(frmRepEdit& f)
{
    const std::string title = f.List1.text();
    if (vb::Trim(title).empty())
        return; // nothing selected: nothing to save into
    const bool saved = vb::RetryLoop({ "KD139", "Update Failed", "Could not update database." },
        [&](vb::Attempt& attempt) {
            // The conversion is made in the box itself, so a repeated attempt finds no apostrophes
            // left and writes the same text.
            f.Text1.set_text(vb::Replace(f.Text1.text(), "'", "~"), forms::FireEvents::Yes);
            dao::Database db = services::OpenEquipmentDb(attempt, dao::AttemptWork::Writes);
            db.Execute("Update Reports set RepSQL = ? where RepTitle = ?", dao::dbFailOnError,
                { vb::Trim(f.Text1.text()), title });
            // The report was deleted meanwhile: nothing was saved.
            if (db.RecordsAffected() == 0)
                vb::raise(3021, "The report " + title + " no longer exists.", "Keldor");
            const std::string level = selected_level(f);
            // Runs after the check of RecordsAffected, which would otherwise tell about this
            // statement and not the SQL update.
            if (!level.empty())
                db.Execute("Update Reports set MinAccess = ? where RepTitle = ?", dao::dbFailOnError, { level, title });
            // Logged inside the attempt and on the same database, so an error in logging also
            // counts as a failed attempt.
            services::LogWithChange(attempt, db, "Updated Report: " + vb::UCase(vb::Trim(title)));
        });
    if (!saved)
        return;
    set_clean(f, true);
    // Reading the report back shows the SQL with apostrophes again in place of the "~" put into
    // the box for storing.
    LoadSelectedReport(f);
}

// Deletes the selected report after a question, then reloads the titles. A refused question or a
// failed delete leaves the list untouched.
void DeleteSelectedReport(frmRepEdit& f)
{
    const std::string title = vb::Trim(f.List1.text());
    if (title.empty())
        return;
    // The second button, No, is the default, so pressing Enter by habit does not delete.
    const int answer = forms::MsgBox("Are you sure you want to delete report: \r\n" + title + "?",
        forms::vbYesNo | forms::vbInformation | forms::vbDefaultButton2, "Delete Report");
    if (answer != forms::vbYes)
        return;
    const bool deleted = vb::RetryLoop({ "KD138", "Update Failed", "Could not update database." },
        [&](vb::Attempt& attempt) {
            dao::Database db = services::OpenEquipmentDb(attempt, dao::AttemptWork::Writes);
            db.Execute("Delete from Reports where RepTitle = ?", dao::dbFailOnError, { title });
            services::LogWithChange(attempt, db, "Deleted Report: " + title);
        });
    if (!deleted)
        return;
    LoadReportTitles();
    // The reload has loaded the first remaining report; with none left the
    // box must not keep the deleted report's text.
    if (f.List1.list_count() == 0) {
        // Events are held back so that emptying the box does not count as an edit.
        skip([&] { f.Text1.set_text("", forms::FireEvents::No); });
        set_clean(f, true);
    }
    // The setting silences this closing message but not the question asked before the delete.
    if (!services::state().keys.gBypassConfirm)
        forms::MsgBox("Report successfully deleted.", forms::vbInformation | forms::vbOKOnly, "Success");
}

// Runs the stored report and opens its output. If RunReport returns false, no output window is
// opened.
void TestRunSelectedReport(frmRepEdit& f)
{
    const std::string title = f.List1.text();
    if (vb::Trim(title).empty())
        return;
    if (!RunReport(title, "KD140"))
        return;
    // The picker is not shown here; its check box, brought in line with the setting first, tells
    // the output whether to open maximised.
    auto& picker = forms::instance<frmRepQuery>();
    skip([&] { CheckMaximiseFromSetting(picker); });
    skip([&] { OpenReportOutput(title, picker.Check1.value() == 1); });
}

// One variable per line, parted by CR LF with none after the last. Label12 of frmRepVar shows the
// number of lines as fixed text, so the two must change together.
std::string ReportVariablesText()
{
    return "_!DF_ = Current Date Format\r\n_!CD_ = Current Date\r\n_!CT_ = Current Time\r\n"
           "_!CU_ = User Account Name / Number\r\n_!UN_ = User's Full Name\r\n_!UT_ = User's Title\r\n"
           "_!UC_ = User's Class";
}

void ShowReportVariables(frmRepEdit& f)
{
    auto& v = forms::instance<frmRepVar>();
    skip([&] { v.Picture1.set_picture(f.Picture1.picture()); });
    skip([&] { v.Text1.set_text(ReportVariablesText(), forms::FireEvents::Yes); });
    skip([&] { v.show(forms::Modal::Yes); });
}

// Opens the SQL in the zoom window for editing. The zoom gets a copy of the text; its overwrite
// button brings the edit back through the function load_step registered.
void ZoomReportSql(frmRepEdit& f)
{
    auto& z = forms::instance<services::frmDataZoom>();
    skip([&] { z.Text1.set_text(f.Text1.text(), forms::FireEvents::Yes); });
    skip([&] { z.Text1.set_font_name("COURIER NEW"); });
    skip([&] { z.Text1.set_font_size(9); });
    // Unlocking the box and showing Command17 turn the zoom into an editor, and both must be done
    // before the modal show.
    skip([&] { z.Text1.set_locked(false); });
    skip([&] { z.Command17.set_visible(true); });
    skip([&] { z.show(forms::Modal::Yes); });
}

// Attaches every handler of the editor window. The handlers keep a reference to the window, so
// they must not be called after it is destroyed.
void ConnectReportEditor(frmRepEdit& f)
{
    f.on_load = [&f] { load_step(f); };
    f.on_resize = [&f] { layout(f); };
    // The write-back function refers to this window, so it is replaced with an empty one when the
    // window unloads.
    f.on_unload = [](int&) { services::set_sql_write_back({}); };
    f.List1.on_click = [&f] { LoadSelectedReport(f); };
    // The key obeys the enabled state of the delete button, so it cannot delete when the button
    // could not.
    f.List1.on_key_down = [&f](int& key, int&) {
        if (key == kDeleteKey && f.Command13.enabled())
            DeleteSelectedReport(f);
    };
    // Also fires when code sets the text with FireEvents::Yes, as the zoom's write-back does, so
    // such an edit enables saving too.
    f.Text1.on_change = [&f] { set_clean(f, false); };
    for (forms::OptionButton* o : { &f.Option1, &f.Option2, &f.Option3 })
        o->on_click = [&f] { set_clean(f, false); };
    f.Label2.on_click = [&f] { ZoomReportSql(f); };
    f.Command14.on_click = [] { skip([] { forms::instance<frmInputBox>().show(forms::Modal::Yes); }); };
    f.Command13.on_click = [&f] { DeleteSelectedReport(f); };
    f.Command17.on_click = [&f] { SaveSelectedReport(f); };
    f.Command1.on_click = [] { skip([] { forms::instance<frmSchema>().show(forms::Modal::Yes); }); };
    f.Command2.on_click = [&f] { ShowReportVariables(f); };
    f.Command4.on_click = [&f] { TestRunSelectedReport(f); };
    f.Command5.on_click = [&f] { skip([&] { f.unload(); }); };
}

}
