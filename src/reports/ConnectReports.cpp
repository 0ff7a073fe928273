/*
 * Plugs the reports into the settings and main window layers, which call them through function
 * slots and so need not include them. It has to run before those slots are used; each lambda does
 * its work only when its slot is called.
 */
#include "reports/ConnectReports.h"

#include "reports/CategoryChart.h"
#include "reports/ReplacementTags.h"
#include "reports/frmResource.h"
#include "reports/ReportEditor.h"
#include "reports/ReportOptions.h"
#include "reports/Summary.h"
#include "reports/ReportOutput.h"
#include "reports/ReportRunner.h"

#include "mainwindow/commands/CommandWindows.h"
#include "services/DataControlRows.h"
#include "settings/AdminToolWindows.h"
#include "settings/ReportServices.h"
#include "platform/forms/Windows.h"
#include "platform/xlsx/Excel.h"

namespace reports {

void ConnectReports()
{
    services::InstallDataControlRows();
    xlsx::register_excel();
    auto& s = settings::report_services();
    s.LoadReportTitles = [] { LoadReportTitles(); };
    s.ShowReportEditor = [](const forms::Picture& logo) { ShowReportEditor(logo); };
    s.SetReportGridFontSize = [](float points) { SetReportGridFontSize(points); };
    s.LoadReportOptions = [] { LoadReportOptions(); };
    s.LoadReplacementTags = [] { LoadReplacementTags(); };
    auto& tools = settings::admin_tool_windows();
    tools.ShowReportingOptions = [] { ShowReportingOptions(); };
    tools.ShowSummaryReport = [] { ShowSummaryReport(); };
    auto& main = mainwindow::command_windows();
    // The return type is spelled out because a deduced one would drop the reference and return the
    // window by value.
    main.frmResource = []() -> forms::Form& { return forms::instance<frmResource>(); };
    main.ShowCategoryBreakdown = [] { ShowCategoryBreakdown(); };
}

}
