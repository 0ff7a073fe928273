// Renders the report picker, output window, editor and New Report window
// with Qt, offscreen, and saves the pictures for a person to look at.

#include "reports/ReportsFixture.h"

#include "reports/CategoryChart.h"
#include "reports/ReplacementTags.h"
#include "reports/ReportAids.h"
#include "reports/ReportRunner.h"
#include "reports/frmReports.h"
#include "reports/frmResource.h"
#include "reports/frmSummary.h"
#include "mainwindow/commands/CommandWindows.h"
#include "platform/forms/Screen.h"
#include "reports/frmInputBox.h"
#include "reports/frmOutput.h"
#include "reports/frmRepEdit.h"
#include "reports/frmRepQuery.h"

#include <gtest/gtest.h>

#include "support/WindowPictureTest.h"

namespace reports {
namespace {

using ReportWindowsScreenshotTest = testing::ReportsFixture;

TEST_F(ReportWindowsScreenshotTest, FourWindows)
{
    keldor::testing::offscreen_application();
    add_item({ .id = "PUMP-100", .desc = "CIRCULATION PUMP" });
    add_item({ .id = "FAN-7", .desc = "EXHAUST FAN" });
    LoadAvailableReports();
    LoadReportTitles();
    ASSERT_TRUE(RunReport("EQUIPMENT ID & DESCRIPTION LISTING", "KD167"));
    auto& picker = forms::instance<frmRepQuery>();
    picker.Label2.set_caption(std::to_string(picker.List1.list_count()));
    auto& output = forms::instance<frmOutput>();
    output.set_caption("Report (Output) - EQUIPMENT ID & DESCRIPTION LISTING");
    auto& editor = forms::instance<frmRepEdit>();
    auto& input = forms::instance<frmInputBox>();
    input.Text2.set_text("MONTHLY COSTS", forms::FireEvents::Yes);

    keldor::testing::OffscreenWindows qt;
    EXPECT_GT(qt.show_and_save(picker, "report-picker"), 10);
    EXPECT_GT(qt.show_and_save(output, "report-output"), 10);
    EXPECT_GT(qt.show_and_save(editor, "report-editor"), 10);
    EXPECT_GT(qt.show_and_save(input, "new-report"), 5);
}

TEST_F(ReportWindowsScreenshotTest, ToolWindows)
{
    keldor::testing::offscreen_application();
    add_item({ .id = "PUMP-100", .desc = "CIRCULATION PUMP" });
    keldor::testing::OffscreenWindows qt;
    for (int twips : { 15, 12 }) {
        forms::screen().override_twips_per_pixel(twips);
        auto& fields = forms::instance<frmSchema>();
        EXPECT_GT(qt.show_and_save(fields, "report-fields-" + std::to_string(twips)), 10);
        fields.unload();
    }
    forms::screen().override_twips_per_pixel(15);
    auto& variables = forms::instance<frmRepVar>();
    variables.Text1.set_text("_!DF_ = Current Date Format\r\n_!CD_ = Current Date", forms::FireEvents::Yes);
    EXPECT_GT(qt.show_and_save(variables, "report-variables"), 5);
    EXPECT_GT(qt.show_and_save(forms::instance<frmSummary>(), "summary-report"), 5);
    LoadReplacementTags();
    EXPECT_GT(qt.show_and_save(forms::instance<frmReports>(), "reporting-options"), 10);
    // The chart: shown by the scripted path first so its data is filled.
    auto& chart = forms::instance<frmResource>();
    chart.m1.set_column_count(3);
    chart.m1.set_row_count(1);
    const char* names[] = { "GENERAL", "PUMPS", "FANS" };
    for (int k = 1; k <= 3; ++k) {
        chart.m1.set_column_label(k, names[k - 1]);
        chart.m1.set_data(1, k, 10 - 3 * k);
        chart.m1.set_data_point_label(k, -1, forms::DataPointLabel { .location_type = 1, .font_size = 7.0f });
    }
    chart.m1.set_title("Category Breakdown");
    chart.m1.set_show_legend(true);
    EXPECT_GT(qt.show_and_save(chart, "category-breakdown"), 10);
}

}
}
