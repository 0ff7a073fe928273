/*
 * Asks for a title and adds an empty report under it to the Reports table. Keys are filtered as
 * they are typed; Enter and Command2 both lead to CreateNewReport, which cleans the text again,
 * tests for a duplicate and inserts the row. The window closes after a successful insert, while a
 * blank title, a taken one or a failed update leaves it open for another try.
 */
#include "reports/ReportEditor.h"

#include "reports/ReportRunner.h"
#include "reports/frmInputBox.h"
#include "reports/frmRepEdit.h"

#include "services/Databases.h"
#include "services/LoggedChanges.h"
#include "platform/dao/Database.h"
#include "platform/forms/Driver.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"

namespace reports {

namespace {

void skip(const std::function<void()>& statement) { vb::skip_on_error(statement); }

constexpr int kEnter = 13;
constexpr int kBacktick = 96;

forms::FormDesign new_report_design()
{
    return { .name = "frmInputBox", .caption = "New Report", .width = 5520, .height = 1875,
        .border_style = forms::vbFixedDialog, .control_box = false, .show_in_taskbar = false,
        .back_color = design::kGrey, .start_up_position = design::kCentreOwner };
}

}

frmInputBox::frmInputBox()
    : Form(new_report_design())
{
    ConnectNewReport(*this);
}

// Changes the key through the reference: 0 swallows it, and a small letter loses 32, so 'a' (97)
// becomes 'A' (65).
void FilterNewReportKey(frmInputBox& f, int& keyAscii)
{
    if (keyAscii == '\'' || keyAscii == '|') {
        keyAscii = 0;
        return;
    }
    if (keyAscii >= 'a' && keyAscii <= 'z') {
        keyAscii -= 32;
        return;
    }
    if (keyAscii == kEnter) {
        keyAscii = 0;
        CreateNewReport(f);
    }
}

void CreateNewReport(frmInputBox& f)
{
    if (vb::Trim(f.Text2.text()).empty()) {
        skip([&] { f.Text2.set_focus(); });
        return;
    }
    // Pasted text does not pass the key filter, so apostrophes are replaced here too. This has to
    // come before the title is read from the box, trimmed and put in capitals.
    skip([&] { f.Text2.set_text(vb::Replace(f.Text2.text(), "'", std::string(1, static_cast<char>(kBacktick))),
                   forms::FireEvents::Yes); });
    const std::string title = vb::UCase(vb::Trim(f.Text2.text()));
    // The test for a taken title and the insert share one write transaction,
    // so two copies cannot both insert it and a failed try leaves no row.
    bool taken = false;
    const bool done = vb::RetryLoop({ "KD151", "Update Failed", "Could not update database." },
        [&](vb::Attempt& attempt) {
            // The block may run more than once, so the answer of an earlier attempt is dropped.
            taken = false;
            dao::Database db = services::OpenEquipmentDb(attempt, dao::AttemptWork::Writes);
            dao::Recordset rs = db.OpenRecordset("Select RepTitle from Reports where RepTitle = ?", { title });
            taken = !rs.Eof();
            rs.Close();
            // Leaving here counts as a finished attempt, so done is true and taken alone tells a
            // duplicate from an insert.
            if (taken)
                return;
            // A new report starts with a single blank as its RepSQL and '0' as its MinAccess.
            db.Execute("Insert into Reports (RepTitle, RepSQL, MinAccess) values (?, ' ', '0')",
                dao::dbFailOnError, { title });
            services::LogWithChange(attempt, db, "Created Report: " + title);
        });
    if (!done)
        return;
    if (taken) {
        forms::MsgBox("This report already exists. Please enter a different report name.",
            forms::vbCritical | forms::vbOKOnly, "Duplicate Report");
        return;
    }
    // The titles are reloaded first, so that the new one is in the list when it is selected there.
    LoadReportTitles();
    skip([&] { forms::instance<frmRepEdit>().List1.set_text(title, forms::FireEvents::Yes); });
    skip([&] { f.unload(); });
}

void ConnectNewReport(frmInputBox& f)
{
    f.on_load = [&f] {
        skip([&] { f.picFade.set_picture(design::MainFade()); });
        design::load_pictures({ { f.Command2, "reports-save.png" }, { f.Command1, "reports-cancel.png" } });
    };
    f.Text2.on_key_press = [&f](int& key) { FilterNewReportKey(f, key); };
    f.Command2.on_click = [&f] { CreateNewReport(f); };
    f.Command1.on_click = [&f] { skip([&] { f.unload(); }); };
}

}
