/*
 * Lists the stored reports and runs them against the equipment database. The two loaders fill the
 * editor's and the picker's lists, the latter limited by access level. RunReport looks up the SQL
 * stored under a title, expands its variables and has the output window's data control fill the
 * grid. Database work sits inside a RetryLoop whose body can run again, so each attempt opens its
 * own connection.
 */
#include "reports/ReportRunner.h"

#include "reports/ReportVariables.h"
#include "reports/frmOutput.h"
#include "reports/frmRepEdit.h"
#include "reports/frmRepQuery.h"

#include "mainwindow/layout/Rights.h"
#include "services/Databases.h"
#include "services/SiteSecrets.h"
#include "services/windows/WorkProgress.h"
#include "settings/DisplaySettings.h"
#include "platform/dao/Database.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"

namespace reports {

namespace {

constexpr const char* kRetrievalError = "Retrieval Error";
constexpr const char* kCouldNotRetrieve = "Could not retrieve data from database.";
constexpr const char* kRunningReport = "Running report... please wait.";

vb::FailureReport retrieval_report(const std::string& code) { return { code, kRetrievalError, kCouldNotRetrieve }; }

// Runs the output window's query into its grid. A large report takes
// seconds: after the first one the user sees the rows read so far.
void refresh_showing_progress(forms::DataControl& data)
{
    services::WorkProgress progress(kRunningReport, [](long rows) { return "Rows read: " + std::to_string(rows); });
    data.on_rows_read = [&progress](long rows) { progress.advance(rows); };
    // Removes the callback on every way out, including an error from refresh. It is declared after
    // progress and so destroyed before it; otherwise the data control, which outlives this call,
    // would keep a reference to a dead object.
    struct Unhook {
        forms::DataControl& data;
        ~Unhook() { data.on_rows_read = nullptr; }
    } unhook { data };
    data.refresh();
}

// Every title of a query, upper-cased and trimmed, into a list.
void add_titles(forms::ListBox& list, dao::Recordset rs)
{
    // The list holds trimmed capitals, and RunReport gets the title in that form. A title stored
    // in mixed case is therefore found only if the database compares text without regard to case.
    while (!rs.Eof()) {
        list.add_item(vb::UCase(vb::Trim(vb::text_of(rs["RepTitle"]))));
        rs.MoveNext();
    }
}

}

void LoadReportTitles()
{
    auto& f = forms::instance<frmRepEdit>();
    const bool done = vb::RetryLoop(retrieval_report("KD165"), [&](vb::Attempt& attempt) {
        // Cleared inside the loop, so that a retry does not add to the titles of a broken attempt.
        f.List1.clear();
        dao::Database db = services::OpenEquipmentDb(attempt);
        add_titles(f.List1, db.OpenRecordset("Select RepTitle from Reports"));
    });
    if (!done)
        return;
    vb::skip_on_error([&] { f.Label4.set_caption(std::to_string(f.List1.list_count())); });
    vb::skip_on_error([&] {
        if (f.List1.list_count() > 0)
            f.List1.set_list_index(0, forms::FireEvents::Yes);
    });
}

// Any level other than "2" or "1" gets the narrowest list. A Null MinAccess satisfies neither
// comparison in SQL, so such a report is listed for level "2" alone.
std::string AvailableReportsQuery(const std::string& effectiveLevel)
{
    if (effectiveLevel == "2")
        return "Select RepTitle from Reports";
    if (effectiveLevel == "1")
        return "Select RepTitle from Reports where MinAccess <> '2'";
    return "Select RepTitle from Reports where MinAccess = '0'";
}

void LoadAvailableReports()
{
    auto& f = forms::instance<frmRepQuery>();
    const std::string query = AvailableReportsQuery(mainwindow::EffectiveAccessLevel(mainwindow::RightsInputs::current()));
    vb::RetryLoop(retrieval_report("KD166"), [&](vb::Attempt& attempt) {
        f.List1.clear();
        dao::Database db = services::OpenEquipmentDb(attempt);
        add_titles(f.List1, db.OpenRecordset(query));
    });
}

bool RunReport(const std::string& title, const std::string& code)
{
    auto& f = forms::instance<frmOutput>();
    const bool done = vb::RetryLoop(retrieval_report(code), [&](vb::Attempt& attempt) {
        dao::Database db = services::OpenEquipmentDb(attempt);
        dao::Recordset rs = db.OpenRecordset("Select RepSQL from Reports where RepTitle = ?", { title });
        f.Data1.set_database_name(services::EquipmentDbPath());
        f.Data1.set_connect(services::ConnectString());
        // A missing title and a Null query are raised as errors, so they end like a failed read
        // and RunReport returns false.
        if (rs.Eof())
            vb::raise(3021, "No current record.", "DAO.Field");
        const vb::Variant stored = rs["RepSQL"];
        if (stored.is_null())
            vb::raise(94, "Invalid use of Null");
        // Expanded afresh at each run, in memory only; the stored SQL keeps its variables.
        f.Data1.set_record_source(ExpandReportVariables(vb::text_of(stored)));
        rs.Close();
        // The lookup's connection is closed before the data control opens the database for itself,
        // with the path and connect string set above.
        db.Close();
        refresh_showing_progress(f.Data1);
    });
    if (!done)
        return false;
    SetReportColumnWidths();
    return true;
}

void SetReportColumnWidths()
{
    auto& grid = forms::instance<frmOutput>().MFG1;
    vb::skip_on_error([&] { grid.set_col_width(0, 200); });
    const std::string width = settings::display_settings().gOutCellWidth;
    // Each column has its own guard: in a report with five columns, a failure on column 6 or later
    // does no harm. Columns beyond 20 are not touched, and a width that is not a number changes
    // none of these.
    for (int c = 1; c <= 20; ++c)
        vb::skip_on_error([&] { grid.set_col_width(c, vb::CLng(vb::Variant(width))); });
}

}
