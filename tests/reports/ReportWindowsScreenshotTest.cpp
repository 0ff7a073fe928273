// Renders the report windows with Qt, offscreen, with the program's
// pictures in the program folder, and saves the pictures for a person to
// look at: every button shows a caption or a picture and every header its
// logo and title.

#include "reports/ReportsFixture.h"

#include "reports/CategoryChart.h"
#include "reports/ReplacementTags.h"
#include "reports/ReportAids.h"
#include "reports/ReportRunner.h"
#include "reports/frmReports.h"
#include "reports/frmResource.h"
#include "reports/frmSummary.h"
#include "mainwindow/commands/CommandWindows.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Image.h"
#include "platform/forms/PictureBox.h"
#include "platform/vb/PathResolver.h"
#include "platform/forms/Screen.h"
#include "reports/frmInputBox.h"
#include "reports/frmOutput.h"
#include "reports/frmRepEdit.h"
#include "reports/frmRepQuery.h"
#include "qtview/ControlView.h"
#include "qtview/FormWindow.h"
#include "services/windows/frmDataZoom.h"
#include "services/windows/frmWorkProgress.h"
#include "services/windows/WorkProgress.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "support/GenerousLimit.h"
#include "support/ReadableText.h"
#include "support/WindowPictureTest.h"

#include <QBarSeries>
#include <QBarSet>
#include <QAbstractAxis>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsRectItem>
#include <QLegend>
#include <QLegendMarker>

#include "qtview/views/ChartColours.h"
#include "qtview/views/ChartControlView.h"

namespace reports {
namespace {

class ReportWindowsScreenshotTest : public testing::ReportsFixture {
protected:
    // The windows load their pictures from a program folder holding every
    // picture the program installs beside itself, from the first window on.
    ReportWindowsScreenshotTest()
    {
        const std::filesystem::path program = root / "program";
        keldor::testing::copy_pictures({ KELDOR_PROGRAM_PICTURES }, program);
        vb::set_app_path(program.string());
    }
    ~ReportWindowsScreenshotTest() override
    {
        forms::reset_windows();
        vb::set_app_path(m_appPath);
    }

    // Shows the window, saves its picture, expects every button it shows to
    // show a caption or a picture and each of HEADERS a picture.
    static int show_checked(keldor::testing::OffscreenWindows& qt, forms::Form& form, const std::string& name,
        std::initializer_list<const forms::PictureBox*> headers)
    {
        const int colours = qt.show_and_save(form, name);
        keldor::testing::expect_buttons_show_caption_or_picture(qt.driver(), form);
        keldor::testing::expect_pictures_shown(headers);
        return colours;
    }

    // The category breakdown with three categories, as its opener fills it.
    static frmResource& filled_category_chart()
    {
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
        chart.Picture1.set_picture(mainwindow::main_window().Picture1.picture());
        return chart;
    }

    // The category breakdown with COUNT categories, the largest first.
    static frmResource& category_chart_of(int count)
    {
        auto& chart = forms::instance<frmResource>();
        chart.m1.set_column_count(count);
        chart.m1.set_row_count(1);
        for (int k = 1; k <= count; ++k) {
            chart.m1.set_column_label(k, "CATEGORY " + std::to_string(k));
            chart.m1.set_data(1, k, 100 - k);
            chart.m1.set_data_point_label(k, -1, forms::DataPointLabel { .location_type = 1, .font_size = 7.0f });
        }
        chart.m1.set_title("Category Breakdown");
        chart.m1.set_show_legend(true);
        chart.Picture1.set_picture(mainwindow::main_window().Picture1.picture());
        return chart;
    }

    // Runs LOOK at 15 and at 12 twips per pixel, then goes back to 15.
    static void at_both_scales(const std::function<void(int twips)>& look)
    {
        for (int twips : { 15, 12 }) {
            SCOPED_TRACE(std::to_string(twips) + " twips a pixel");
            forms::screen().override_twips_per_pixel(twips);
            look(twips);
        }
        forms::screen().override_twips_per_pixel(15);
    }

    static QChart& drawn_chart(keldor::testing::OffscreenWindows& qt, frmResource& chart)
    {
        return *static_cast<qtview::ChartControlView*>(qt.driver().window_of(chart)->view_of(chart.m1))->chart();
    }

private:
    std::string m_appPath = vb::app_path();
};

// The colours of the legend's marks, whether the chart's own legend or the
// one listed beside the chart (a mark there is a square with its name).
QList<QColor> legend_mark_colours(QChart& chart)
{
    QList<QColor> colours;
    if (chart.legend()->isVisible()) {
        for (QLegendMarker* marker : chart.legend()->markers())
            colours.append(marker->brush().color());
        return colours;
    }
    for (QGraphicsItem* item : chart.childItems()) {
        auto* mark = dynamic_cast<QGraphicsRectItem*>(item);
        if (mark && !mark->childItems().isEmpty())
            colours.append(mark->brush().color());
    }
    return colours;
}

// Whether a bar of the drawn chart stands for VALUE.
bool draws_a_bar_of(QChart& chart, qreal value)
{
    for (QAbstractSeries* series : chart.series())
        if (auto* bars = qobject_cast<QBarSeries*>(series))
            for (QBarSet* set : bars->barSets())
                for (int i = 0; i < set->count(); ++i)
                    if (set->at(i) == value)
                        return true;
    return false;
}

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
    picker.Picture3.set_picture(mainwindow::main_window().Picture1.picture()); // as the reports command does
    auto& output = forms::instance<frmOutput>();
    output.set_caption("Report (Output) - EQUIPMENT ID & DESCRIPTION LISTING");
    output.Picture1.set_picture(mainwindow::main_window().Picture1.picture()); // as its opening does
    auto& editor = forms::instance<frmRepEdit>();
    auto& input = forms::instance<frmInputBox>();
    input.Text2.set_text("MONTHLY COSTS", forms::FireEvents::Yes);
    editor.Picture1.set_picture(mainwindow::main_window().Picture1.picture()); // as its opener does

    keldor::testing::OffscreenWindows qt;

    EXPECT_GT(show_checked(qt, picker, "report-picker", { &picker.Picture3, &picker.Picture4, &picker.picFade }), 10);
    EXPECT_GT(show_checked(qt, output, "report-output", { &output.Picture1, &output.Picture2 }), 10);
    EXPECT_GT(show_checked(qt, editor, "report-editor", { &editor.Picture1, &editor.Picture4, &editor.picFade }), 10);
    EXPECT_GT(show_checked(qt, input, "new-report", { &input.picFade }), 5);
}

// Text typed in the data zoom and written back reaches the editor as an
// edit of the report: SAVE enabled, the test run disabled, the text kept.
TEST_F(ReportWindowsScreenshotTest, AZoomWrittenBackIsAnEditOfTheReport)
{
    keldor::testing::offscreen_application();
    clear_reports();
    add_report("ONE", "SELECT e_ID FROM Equip", "2");
    keldor::testing::OffscreenWindows qt;
    LoadReportTitles();
    auto& editor = forms::instance<frmRepEdit>();
    editor.show();
    ASSERT_FALSE(editor.Command17.enabled());
    bool zoomOpenedInItsBox = false;
    QTimer::singleShot(0, [&] {
        auto& zoom = forms::instance<services::frmDataZoom>();
        qtview::FormWindow* window = qt.driver().window_of(zoom);
        if (!window || !zoom.visible())
            return;
        QWidget* box = window->view_of(zoom.Text1)->widget();
        // The statement's box has the focus as the zoom opens.
        zoomOpenedInItsBox = zoom.active_control() == &zoom.Text1 && window->focusWidget() == box;
        QTest::mouseClick(box, Qt::LeftButton); // a user may click into it all the same
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(box, " ORDER BY 1");
        QTest::mouseClick(window->view_of(zoom.Command17)->widget(), Qt::LeftButton);
    });
    QTest::mouseClick(qt.driver().window_of(editor)->view_of(editor.Label2)->widget(), Qt::LeftButton);
    EXPECT_TRUE(zoomOpenedInItsBox);
    EXPECT_EQ(editor.Text1.text(), "SELECT e_ID FROM Equip ORDER BY 1");
    EXPECT_TRUE(editor.Command17.enabled());
    EXPECT_FALSE(editor.Command4.enabled());
    qt.save(editor, "report-editor-after-zoom");
}

TEST_F(ReportWindowsScreenshotTest, ToolWindows)
{
    keldor::testing::offscreen_application();
    add_item({ .id = "PUMP-100", .desc = "CIRCULATION PUMP" });
    keldor::testing::OffscreenWindows qt;
    const forms::Picture logo = mainwindow::main_window().Picture1.picture(); // what the openers copy in
    for (int twips : { 15, 12 }) {
        forms::screen().override_twips_per_pixel(twips);
        const std::string scale = "-" + std::to_string(twips);
        auto& fields = forms::instance<frmSchema>();
        EXPECT_GT(show_checked(qt, fields, "report-fields" + scale,
                      { &fields.Picture1, &fields.Picture3, &fields.Picture4, &fields.Picture5 }),
            10);
        fields.unload();
        auto& variables = forms::instance<frmRepVar>();
        variables.Text1.set_text("_!DF_ = Current Date Format\r\n_!CD_ = Current Date", forms::FireEvents::Yes);
        variables.Picture1.set_picture(logo);
        EXPECT_GT(show_checked(qt, variables, "report-variables" + scale,
                      { &variables.Picture1, &variables.Picture4, &variables.picFade }),
            5);
        variables.unload();
        auto& summary = forms::instance<frmSummary>();
        summary.Picture1.set_picture(logo);
        EXPECT_GT(show_checked(qt, summary, "summary-report" + scale, { &summary.Picture1, &summary.Picture4 }), 5);
        summary.unload();
        LoadReplacementTags();
        auto& options = forms::instance<frmReports>();
        options.Picture1.set_picture(logo);
        EXPECT_GT(show_checked(qt, options, "reporting-options" + scale,
                      { &options.Picture1, &options.Picture4, &options.picFade }),
            10);
        EXPECT_FALSE(options.Image1.picture().empty()) << "the standard header is blank";
        options.unload();
    }
    forms::screen().override_twips_per_pixel(15);
    // The chart: shown by the scripted path first so its data is filled.
    auto& chart = filled_category_chart();
    EXPECT_GT(show_checked(qt, chart, "category-breakdown", { &chart.Picture1, &chart.Picture3, &chart.picFade }), 10);
}

// The chart ends above its "Jump to category" check box, and when the chart
// repaints (its data changed), the check box stays whole on the screen, as a
// fresh drawing of the window shows it.
TEST_F(ReportWindowsScreenshotTest, CategoryChartLeavesItsCheckBoxWhole)
{
    keldor::testing::offscreen_application();
    keldor::testing::OffscreenWindows qt;
    for (int twips : { 15, 12 }) {
        SCOPED_TRACE(twips);
        forms::screen().override_twips_per_pixel(twips);
        auto& chart = filled_category_chart();
        chart.show();
        qtview::FormWindow* window = qt.driver().window_of(chart);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        keldor::testing::shown_picture(*window);

        chart.m1.set_data(1, 2, 9);
        // The chart is built again with its new bar on a later turn of the events.
        ASSERT_TRUE(QTest::qWaitFor([&] { return draws_a_bar_of(drawn_chart(qt, chart), 9); },
            keldor::testing::kGenerousLimitMs));
        const QRect area = keldor::testing::place_in_window(qt.driver(), chart.Check1);
        EXPECT_FALSE(keldor::testing::place_in_window(qt.driver(), chart.m1).intersects(area))
            << "the check box lies over the chart";
        const std::string picture = keldor::testing::picture_file("category-breakdown-shown-" + std::to_string(twips));
        EXPECT_EQ(keldor::testing::pixels_painted_over(*window, area, picture), 0)
            << "the chart is drawn over the check box";
        chart.unload();
    }
    forms::screen().override_twips_per_pixel(15);
}

// The printout writes its progress into the busy label beside the print
// button; the label shows it on one line, whole, at either scale.
TEST_F(ReportWindowsScreenshotTest, PrintingBusyLabelShowsItsPercentageWhole)
{
    keldor::testing::offscreen_application();
    keldor::testing::OffscreenWindows qt;
    for (int twips : { 15, 12 }) {
        forms::screen().override_twips_per_pixel(twips);
        auto& output = forms::instance<frmOutput>();
        output.Picture1.set_picture(mainwindow::main_window().Picture1.picture());
        output.Picture4.set_visible(true);
        output.Label3.set_visible(true);
        for (const char* percent : { "37", "99" }) {
            output.Label3.set_caption(std::string("Processing... please wait. (") + percent + "%)");
            qt.show_and_save(output, "report-output-printing-" + std::to_string(twips));
            EXPECT_TRUE(keldor::testing::shows_whole(qt.driver(), output.Label3)) << twips << " twips a pixel";
        }
        output.unload();
    }
    forms::screen().override_twips_per_pixel(15);
}

// Long work shows its notice above every window (the report picker that
// starts a report is modal), with what it does and its count whole, at
// either scale; the notice goes with the work.
TEST_F(ReportWindowsScreenshotTest, ProgressNoticeStandsAboveTheWindowsWithItsCountWhole)
{
    keldor::testing::offscreen_application();
    keldor::testing::OffscreenWindows qt;
    for (int twips : { 15, 12 }) {
        forms::screen().override_twips_per_pixel(twips);
        {
            services::WorkProgress progress(
                "Running report... please wait.", [](long rows) { return "Rows read: " + std::to_string(rows); });
            progress.advance(250); // within the first second: nothing shows
            EXPECT_FALSE(forms::is_loaded<services::frmWorkProgress>());
            std::this_thread::sleep_for(std::chrono::milliseconds(1050));
            progress.advance(187250);
            auto& notice = forms::instance<services::frmWorkProgress>();
            ASSERT_TRUE(notice.visible());
            EXPECT_EQ(notice.Label2.caption(), "Rows read: 187250");
            EXPECT_TRUE(qt.driver().window_of(notice)->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            qt.save(notice, "work-progress-" + std::to_string(twips));
            EXPECT_TRUE(keldor::testing::shows_whole(qt.driver(), notice.Label1)) << twips << " twips a pixel";
            EXPECT_TRUE(keldor::testing::shows_whole(qt.driver(), notice.Label2)) << twips << " twips a pixel";
        }
        EXPECT_FALSE(forms::is_loaded<services::frmWorkProgress>());
    }
    forms::screen().override_twips_per_pixel(15);
}

// With more categories than fit across the bottom, the legend lists them
// down the side by name, and the empty one shows its "0".
TEST_F(ReportWindowsScreenshotTest, CategoryBreakdownOf21NamesEveryCategory)
{
    keldor::testing::offscreen_application();
    keldor::testing::OffscreenWindows qt;
    for (int twips : { 15, 12 }) {
        forms::screen().override_twips_per_pixel(twips);
        auto& chart = forms::instance<frmResource>();
        chart.m1.set_column_count(21);
        chart.m1.set_row_count(1);
        for (int k = 1; k <= 21; ++k) {
            chart.m1.set_column_label(k, k == 21 ? "PUMPS" : "CATEGORY " + std::to_string(k));
            chart.m1.set_data(1, k, 21 - k);
            chart.m1.set_data_point_label(k, -1, forms::DataPointLabel { .location_type = 1, .font_size = 7.0f });
        }
        chart.m1.set_title("Category Breakdown");
        chart.m1.set_show_legend(true);
        chart.Picture1.set_picture(mainwindow::main_window().Picture1.picture());
        EXPECT_GT(show_checked(qt, chart, "category-breakdown-21-" + std::to_string(twips),
                      { &chart.Picture1, &chart.Picture3, &chart.picFade }),
            10);
        auto* view = static_cast<qtview::ChartControlView*>(qt.driver().window_of(chart)->view_of(chart.m1));
        EXPECT_FALSE(view->chart()->legend()->isVisible()) << "the names are listed beside the chart instead";
        chart.unload();
    }
    forms::screen().override_twips_per_pixel(15);
}

// Nine categories: every bar and every mark of the legend stands out from
// the white of the plot.
TEST_F(ReportWindowsScreenshotTest, CategoryBreakdownOfNineShowsEveryBar)
{
    keldor::testing::offscreen_application();
    keldor::testing::OffscreenWindows qt;
    at_both_scales([&](int twips) {
        auto& form = category_chart_of(9);
        qt.show_and_save(form, "category-breakdown-9-" + std::to_string(twips));
        QChart& chart = drawn_chart(qt, form);
        const QColor back = qtview::chart_colours::back_colour(chart);
        auto* bars = qobject_cast<QBarSeries*>(chart.series().front());
        ASSERT_NE(bars, nullptr);
        for (QBarSet* set : bars->barSets())
            EXPECT_GE(qtview::chart_colours::contrast_ratio(set->brush().color(), back),
                qtview::chart_colours::kLeastContrast)
                << "the bar of " << set->label().toStdString() << " is " << set->brush().color().name().toStdString();
        const QList<QColor> marks = legend_mark_colours(chart);
        EXPECT_EQ(marks.size(), 9);
        for (const QColor& mark : marks)
            EXPECT_GE(qtview::chart_colours::contrast_ratio(mark, back), qtview::chart_colours::kLeastContrast)
                << "a legend mark is " << mark.name().toStdString();
        form.unload();
    });
}

// Opened from a main window at its smallest start size (13875 x 5070
// twips), which the opener makes it 600 twips smaller than, the chart keeps
// room for its bars to be read: a plot many labels high, with a legend that
// names every category.
TEST_F(ReportWindowsScreenshotTest, CategoryBreakdownFromTheSmallestMainWindowStaysReadable)
{
    keldor::testing::offscreen_application();
    keldor::testing::OffscreenWindows qt;
    at_both_scales([&](int twips) {
        auto& form = category_chart_of(9);
        form.move(form.left(), form.top(), 13875 - 600, 5070 - 600);
        qt.show_and_save(form, "category-breakdown-small-main-" + std::to_string(twips));
        QChart& chart = drawn_chart(qt, form);
        const qreal label_height = QFontMetricsF(chart.axes(Qt::Vertical).front()->labelsFont()).height();
        EXPECT_GE(chart.plotArea().height(), 10 * label_height) << "the plot is a flat strip";
        EXPECT_EQ(legend_mark_colours(chart).size(), 9);
        const QRect area = keldor::testing::place_in_window(qt.driver(), form.Check1);
        EXPECT_FALSE(keldor::testing::place_in_window(qt.driver(), form.m1).intersects(area))
            << "the check box lies over the chart";
        form.unload();
    });
}

}
}
