// Renders the depreciation window and the settings window with Qt,
// offscreen, at 15 and at 12 twips per pixel, and saves the pictures for a
// person to look at.

#include <gtest/gtest.h>

#include "support/ChartLabels.h"
#include "support/GenerousLimit.h"
#include "support/ReadableText.h"
#include "support/RealRegion.h"
#include "support/ScheduleChart.h"
#include "support/WindowPictureTest.h"

#include <QCategoryAxis>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLineSeries>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTableView>
#include <QValueAxis>

#include "qtview/views/ChartColours.h"
#include "qtview/views/ChartControlView.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "depreciation/ConnectDepreciation.h"
#include "depreciation/DepreciationSchedule.h"
#include "depreciation/DepreciationWindow.h"
#include "depreciation/frmDepreciation.h"
#include "depreciation/frmDepreciationTypes.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Format.h"
#include "qtview/FormWindow.h"
#include "services/SharedState.h"

namespace depreciation {

namespace {

void choose(forms::ComboBox& combo, const std::string& entry)
{
    combo.add_item(entry);
    combo.set_list_index(combo.list_count() - 1, forms::FireEvents::No);
}

// A schedule's inputs as an item gives them, started on START_DATE and
// computed on the tests' day.
ScheduleInputs inputs_started(const std::string& start_date)
{
    ScheduleInputs in;
    in.start_date = start_date;
    in.date_format = "MM/dd/yyyy";
    in.retire_stop = "0";
    in.today = vb::DateSerial(2025, 6, 10);
    return in;
}

// Item D-0 as its schedule is computed: 1000 by the sum of the years'
// digits over four months down to its salvage value of 100.
Schedule item_d0()
{
    ScheduleInputs in = inputs_started("01/15/2024");
    in.method = "0";
    in.price = "1000";
    in.useful_life = "4";
    in.salvage = [] { return std::string("100"); };
    in.frequency = "MONTH";
    return ComputeSchedule(in);
}

// An item of 162594 written down by PERCENTAGE of what is left each
// period of FREQUENCY since START_DATE.
Schedule item_of_162594(const std::string& start_date, const std::string& percentage, const std::string& frequency)
{
    ScheduleInputs in = inputs_started(start_date);
    in.method = "2";
    in.price = "162594";
    in.percentage = percentage;
    in.frequency = frequency;
    return ComputeSchedule(in);
}

// Written down by half its value each year since January 2019: the current
// value and the year's depreciation fall steeply together from 81297, as
// the accumulated value climbs from it.
Schedule steep_item() { return item_of_162594("01/15/2019", "50%", "YEAR"); }

// Written down by a tenth of what is left each month since January 2022:
// 44 periods, the current value falling close over the month's
// depreciation along the bottom of the chart from about the 20th.
Schedule long_falling_item() { return item_of_162594("01/15/2022", "10%", "MONTH"); }

// The windows look for their pictures, and the main window for the logo and
// fade strip it hands over, in a program folder holding every picture the
// program installs beside itself.
class DepreciationScreenshotTest : public keldor::testing::ScaledProgramPictureTest {
protected:
    DepreciationScreenshotTest()
        : ScaledProgramPictureTest(KELDOR_PROGRAM_PICTURES)
    {
        vb::set_clock([] { return vb::DateSerial(2025, 6, 10); });
        ConnectDepreciation();
    }
    ~DepreciationScreenshotTest() override { vb::set_clock({}); }

    // Shows the window, saves its picture as NAME-15.png (at 15 twips per
    // pixel), checks that no button is a blank box and answers how many
    // colours it has.
    int shoot(forms::Form& form, const std::string& name)
    {
        const int colours = show_and_save(form, scaled(name, ""));
        keldor::testing::expect_buttons_show_caption_or_picture(driver(), form);
        return colours;
    }

    // The item whose schedule the window shows, as the main window holds it.
    static mainwindow::frmMain& show_pump()
    {
        auto& m = mainwindow::main_window();
        m.Text1.set_text("P-100", forms::FireEvents::No);
        m.Text2.set_text("CIRCULATION PUMP, CHILLED WATER", forms::FireEvents::No);
        m.Text11.set_text("12500", forms::FireEvents::No);
        choose(m.Combo8, "MONTH");
        choose(m.Combo11, "5%");
        auto& o = services::state().depreciation;
        o.gDepMethod = "2";
        o.gDepStartDate = "01/31/2024";
        o.gDepShowAccum = "1";
        services::state().flags.gDateFormat = "MM/dd/yyyy";
        return m;
    }

    // The window of SCHEDULE with the value labels of all three series
    // ticked, sized WIDTH x HEIGHT twips as its opener sizes it, saved as
    // NAME; answers its drawn chart.
    QChart& show_labelled(const Schedule& schedule, const std::string& title, forms::Twips width,
        forms::Twips height, const std::string& name)
    {
        auto& m = show_pump();
        auto& o = services::state().depreciation;
        o.gDepShowCurrent = o.gDepShowAccum = o.gDepShowDep = "1";
        auto& w = forms::instance<frmDepreciation>();
        w.set_width(width);
        w.set_height(height);
        w.Picture1.set_picture(m.Picture1.picture());
        w.picFade.set_picture(m.picFade.picture());
        WriteSchedule(w, schedule, title);
        EXPECT_GT(shoot(w, name), 10);
        return *static_cast<qtview::ChartControlView*>(driver().window_of(w)->view_of(w.m1))->chart();
    }
    QChart& show_d0(forms::Twips width, forms::Twips height, const std::string& name)
    {
        return show_labelled(item_d0(), "D-0 - FEED PUMP", width, height, name);
    }

    // Each heading of the schedule fits its column, and the columns fit
    // the grid beside its scroll bar.
    void expect_headings_whole(frmDepreciation& w)
    {
        auto* grid = static_cast<QTableView*>(driver().window_of(w)->view_of(w.GRD1)->widget());
        const int margin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
        for (int c = 0; c < w.GRD1.cols(); ++c) {
            const QString heading = QString::fromStdString(w.GRD1.text_matrix(0, c));
            // The fixed column "#" stays left of the scrolled cells, which start past it.
            const int width = c < w.GRD1.fixed_cols() ? grid->viewport()->x() - grid->frameWidth() : grid->columnWidth(c);
            EXPECT_GE(width, grid->fontMetrics().horizontalAdvance(heading) + margin)
                << heading.toStdString() << " at " << GetParam() << " twips a pixel";
        }
        EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0) << "the columns are wider than the grid";
    }
};

TEST_P(DepreciationScreenshotTest, ScheduleWindow)
{
    auto& m = show_pump();
    auto& w = forms::instance<frmDepreciation>();
    // The request hands the main window's logo and fade strip over.
    w.Picture1.set_picture(m.Picture1.picture());
    w.picFade.set_picture(m.picFade.picture());
    EXPECT_GT(shoot(w, "depreciation-window"), 10) << "the window looks blank";
    keldor::testing::expect_pictures_shown({ &w.Picture1, &w.Picture2, &w.picFade });
    expect_headings_whole(w);
    w.Label3.set_visible(true);
    w.GRD1.set_visible(false);
    EXPECT_GT(shoot(w, "depreciation-window-exporting"), 10);
}

// A host date format that writes month and weekday names, in the user's
// language: each period's date shows whole in its column, every column
// stays in sight, and the chart and its switches stand right of the grid.
TEST_P(DepreciationScreenshotTest, PeriodsWithTheUsersMonthNamesShowWhole)
{
    keldor::testing::RealRegion region("de_DE.UTF-8");
    ASSERT_TRUE(region.entered()) << region.why();
    for (const char* format : { "DD MMM YYYY", "dddd, d. MMMM yyyy" }) {
        SCOPED_TRACE(format);
        auto& m = show_pump();
        services::state().flags.gDateFormat = format;
        services::state().depreciation.gDepStartDate = "05/06/2024"; // as stored, 6 May 2024
        if (forms::is_loaded<frmDepreciation>())
            forms::instance<frmDepreciation>().unload();
        auto& w = forms::instance<frmDepreciation>();
        w.Picture1.set_picture(m.Picture1.picture());
        w.picFade.set_picture(m.picFade.picture());
        const std::string name = std::string("depreciation-periods-") + (format[0] == 'D' ? "short" : "long") + "-names";
        EXPECT_GT(shoot(w, name), 10);
        ASSERT_GT(w.GRD1.rows(), 13);
        EXPECT_EQ(w.GRD1.text_matrix(1, 1), vb::Format(vb::Variant::date(vb::DateSerial(2024, 6, 6)), format));
        EXPECT_NE(w.GRD1.text_matrix(1, 1).find("Jun"), std::string::npos); // June in German and English alike
        EXPECT_NE(w.GRD1.text_matrix(10, 1).find(format[0] == 'D' ? "Mär" : "März"), std::string::npos);
        auto* grid = static_cast<QTableView*>(driver().window_of(w)->view_of(w.GRD1)->widget());
        const int margin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
        for (int r = 1; r < w.GRD1.rows(); ++r) {
            const QString period = QString::fromStdString(w.GRD1.text_matrix(r, 1));
            EXPECT_GE(grid->columnWidth(1), grid->fontMetrics().horizontalAdvance(period) + margin)
                << period.toStdString() << " at " << GetParam() << " twips a pixel";
        }
        expect_headings_whole(w);
        // The chart, narrower beside the wider grid, shortens none of its
        // texts, the periods' numbers along its bottom among them.
        WriteSchedule(w, long_falling_item(), "P-100 - CIRCULATION PUMP, CHILLED WATER");
        EXPECT_GT(shoot(w, name + "-44-periods"), 10);
        auto* chart = static_cast<qtview::ChartControlView*>(driver().window_of(w)->view_of(w.m1))->chart();
        for (QGraphicsItem* item : chart->scene()->items()) {
            const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
            if (text && text->isVisible()) {
                EXPECT_FALSE(text->toPlainText().endsWith(QStringLiteral("..."))) << text->toPlainText().toStdString();
            }
        }
        const QRect schedule = keldor::testing::place_in_window(driver(), w.GRD1);
        for (const forms::Control* right : std::initializer_list<const forms::Control*> { &w.m1, &w.Label2, &w.Check1 })
            EXPECT_GT(keldor::testing::place_in_window(driver(), *right).left(), schedule.right()) << right->name();
    }
}

// The captions over the schedule and the chart stand whole between the
// header's fade strip and what they name: the strip, drawn over labels,
// covers no part of them, nor do the grid and the chart.
TEST_P(DepreciationScreenshotTest, CaptionsStandWholeUnderTheHeaderStrip)
{
    auto& m = show_pump();
    auto& w = forms::instance<frmDepreciation>();
    w.Picture1.set_picture(m.Picture1.picture());
    w.picFade.set_picture(m.picFade.picture());
    EXPECT_GT(shoot(w, "depreciation-captions"), 10);
    const QRect strip = keldor::testing::place_in_window(driver(), w.picFade);
    for (const auto& [caption, named] : { std::pair { &w.Label1, static_cast<forms::Control*>(&w.GRD1) },
             std::pair { &w.Label2, static_cast<forms::Control*>(&w.m1) } }) {
        const QRect drawn = keldor::testing::place_in_window(driver(), *caption);
        EXPECT_FALSE(drawn.intersects(strip)) << caption->caption() << " at " << drawn.y()
                                              << " under a strip ending at " << strip.bottom() << ", " << GetParam()
                                              << " twips a pixel";
        EXPECT_FALSE(drawn.intersects(keldor::testing::place_in_window(driver(), *named))) << caption->caption();
        EXPECT_TRUE(keldor::testing::shows_whole(driver(), *caption));
    }
}

// A schedule of 44 periods with the value labels of all three series: the
// periods along the bottom are thinned to labels that fit.
TEST_P(DepreciationScreenshotTest, LongScheduleChart)
{
    show_pump();
    auto& w = forms::instance<frmDepreciation>();
    w.Picture1.set_picture(mainwindow::main_window().Picture1.picture());
    w.picFade.set_picture(mainwindow::main_window().picFade.picture());
    w.show();
    keldor::testing::fill_straight_line_schedule(w.m1, 44, 12500, 270);
    for (forms::CheckBox* box : { &w.Check1, &w.Check2, &w.Check3 })
        box->set_value(forms::vbChecked, forms::FireEvents::Yes);
    EXPECT_GT(shoot(w, "depreciation-44-periods"), 10);
    auto* view = static_cast<qtview::ChartControlView*>(driver().window_of(w)->view_of(w.m1));
    auto* periods = qobject_cast<QCategoryAxis*>(view->chart()->axes(Qt::Horizontal).front());
    ASSERT_NE(periods, nullptr);
    EXPECT_GT(periods->count(), 3);
    EXPECT_LT(periods->count(), 44);
}

// A small item whose first values lie near the top of the chart: their
// labels show whole inside the plot, none over another, and the value axis
// counts in whole numbers.
TEST_P(DepreciationScreenshotTest, ValueLabelsOfASmallItemStayInsideThePlot)
{
    auto& m = show_pump();
    m.Text11.set_text("1000", forms::FireEvents::No);
    auto& w = forms::instance<frmDepreciation>();
    w.Picture1.set_picture(m.Picture1.picture());
    w.picFade.set_picture(m.picFade.picture());
    EXPECT_GT(shoot(w, "depreciation-small-item"), 10);
    QChart* chart = static_cast<qtview::ChartControlView*>(driver().window_of(w)->view_of(w.m1))->chart();
    EXPECT_GE(keldor::testing::expect_point_labels_readable(*chart), 3);
    auto* values = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).front());
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->labelFormat(), QStringLiteral("%d"));
}

// Unticking a series' value labels takes every one of them off the screen:
// no piece of a label stays where the chart drew it, and none comes back
// when the window is hidden and shown again.
TEST_P(DepreciationScreenshotTest, UntickedValueLabelsLeaveNothingBehind)
{
    auto& m = show_pump();
    services::state().depreciation.gDepShowCurrent = "1";
    auto& w = forms::instance<frmDepreciation>();
    w.Picture1.set_picture(m.Picture1.picture());
    w.picFade.set_picture(m.picFade.picture());
    w.show();
    qtview::FormWindow* window = driver().window_of(w);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    keldor::testing::shown_picture(*window);
    const QRect chart = keldor::testing::place_in_window(driver(), w.m1);
    QChart* drawn = static_cast<qtview::ChartControlView*>(window->view_of(w.m1))->chart();
    for (forms::CheckBox* box : { &w.Check1, &w.Check2 }) {
        const auto labelled = keldor::testing::shown_point_labels(*drawn).size();
        box->set_value(forms::vbUnchecked, forms::FireEvents::Yes);
        // The chart is built again, without the box's labels, on a later
        // turn of the events.
        ASSERT_TRUE(QTest::qWaitFor([&] { return keldor::testing::shown_point_labels(*drawn).size() < labelled; },
            keldor::testing::kGenerousLimitMs))
            << box->name() << "'s labels stay in the chart";
        EXPECT_EQ(keldor::testing::pixels_painted_over(
                      *window, chart, keldor::testing::picture_file(scaled("depreciation-unticked-" + box->name(), ""))),
            0)
            << "pieces of " << box->name() << "'s labels stay on the chart";
    }
    w.hide();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(keldor::testing::pixels_painted_over(
                  *window, chart, keldor::testing::picture_file(scaled("depreciation-unticked-shown-again", ""))),
        0)
        << "pieces of labels come back with the window";
}

// Opened from a main window at its smallest start size (13875 x 5070
// twips), which the opener makes it 600 twips smaller than, the window
// grows to keep its chart readable: a plot many labels high, the value
// labels shown, and the label switches below the chart. Only the last
// depreciation (90) may be left out: at 15 twips a pixel it has no room
// under its point, above the plot's bottom, and over it stands the current
// values' line with its 100.
TEST_P(DepreciationScreenshotTest, FromTheSmallestMainWindowTheChartStaysReadable)
{
    QChart& chart = show_d0(13875 - 600, 5070 - 600, "depreciation-small-main");
    const qreal label_height = QFontMetricsF(chart.axes(Qt::Vertical).front()->labelsFont()).height();
    EXPECT_GE(chart.plotArea().height(), 10 * label_height) << "the plot is a flat strip";
    EXPECT_GE(keldor::testing::expect_point_labels_readable(chart), 11);
    auto& w = forms::instance<frmDepreciation>();
    const QRect graph = keldor::testing::place_in_window(driver(), w.m1);
    for (const forms::CheckBox* box : { &w.Check1, &w.Check2, &w.Check3 }) {
        EXPECT_FALSE(keldor::testing::place_in_window(driver(), *box).intersects(graph)) << box->name();
        EXPECT_TRUE(keldor::testing::drawn_inside_container(driver(), *box)) << box->name();
    }
}

// Item D-0 with all three series' value labels: the depreciation meets the
// accumulated values at the first period (both 360) and runs just under the
// current values at the last two (180 under 190, 90 under 100). Every one
// of the twelve labels is shown, none over another, each in its series'
// colour and dark enough to read.
TEST_P(DepreciationScreenshotTest, ValueLabelsOfAllThreeSeriesShowEachInItsSeriesColour)
{
    QChart& chart = show_d0(13185, 8295, "depreciation-d0-labels");
    QList<QColor> series;
    for (QAbstractSeries* line : chart.series())
        series.append(static_cast<QLineSeries*>(line)->color());
    ASSERT_EQ(series.size(), 3);
    using Label = std::pair<std::string, int>; // text, series counted from 0
    std::vector<Label> expected { { "640", 0 }, { "370", 0 }, { "190", 0 }, { "100", 0 }, { "360", 1 }, { "630", 1 },
        { "810", 1 }, { "900", 1 }, { "360", 2 }, { "270", 2 }, { "180", 2 }, { "90", 2 } };
    std::vector<Label> shown;
    const QColor back = qtview::chart_colours::back_colour(chart);
    for (const keldor::testing::PointLabel& label : keldor::testing::shown_point_labels(chart)) {
        shown.emplace_back(label.text.toStdString(), keldor::testing::nearest_series(label.colour, series));
        EXPECT_GE(qtview::chart_colours::contrast_ratio(label.colour, back), qtview::chart_colours::kLeastTextContrast)
            << label.text.toStdString() << " in " << label.colour.name().toStdString();
    }
    std::sort(expected.begin(), expected.end());
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, expected);
    keldor::testing::expect_point_labels_readable(chart);
}

// A steep schedule: the lines leave their first point steeply up and down,
// and three values meet there. Every label shows, each clear of every
// line, so that no line is drawn through a digit.
TEST_P(DepreciationScreenshotTest, ValueLabelsOfASteepScheduleStayClearOfItsLines)
{
    const Schedule schedule = steep_item();
    ASSERT_EQ(schedule.rows.front().current, 81297);
    QChart& chart = show_labelled(schedule, "S-50 - FEED PUMP", 13185, 8295, "depreciation-steep-labels");
    EXPECT_EQ(keldor::testing::expect_point_labels_readable(chart), 3 * static_cast<int>(schedule.rows.size()));
}

// The long schedule of a tenth a month with all three series' value
// labels: each label shown stands over or under a point of its own line
// and shows its value, no other line drawn between the two, so that none
// reads as another line's; a label with no such place near its point is
// left out, yet each line keeps several.
TEST_P(DepreciationScreenshotTest, ValueLabelsOfALongScheduleStandByTheirOwnLines)
{
    const Schedule schedule = long_falling_item();
    ASSERT_EQ(schedule.rows.size(), 44u);
    QChart& chart = show_labelled(schedule, "P-100 - FEED PUMP", 13185, 8295, "depreciation-44-by-own-lines");
    keldor::testing::expect_point_labels_readable(chart);
    const QList<QColor> colours = keldor::testing::line_colours(chart);
    std::vector<int> per_line(3);
    for (const keldor::testing::PointLabel& label : keldor::testing::shown_point_labels(chart)) {
        const keldor::testing::LabelledPoint labelled = keldor::testing::point_of(chart, label, colours);
        ++per_line[labelled.line];
        ASSERT_TRUE(labelled.point) << label.text.toStdString() << " stands over no point of line " << labelled.line;
        EXPECT_EQ(label.text, QString::number(labelled.value)) << "a label of line " << labelled.line;
        EXPECT_EQ(keldor::testing::line_between(chart, label, labelled), -1)
            << label.text.toStdString() << " of line " << labelled.line << " stands beyond another line";
    }
    for (int line = 0; line < 3; ++line) {
        EXPECT_GT(per_line[line], 4) << "line " << line;
        EXPECT_LT(per_line[line], 44) << "line " << line;
    }
}

TEST_P(DepreciationScreenshotTest, SettingsWindow)
{
    auto& o = services::state().depreciation;
    o.gDepDateOption = "2";
    o.gDepRetireStop = "1";
    o.gDepMethod = "1";
    o.gDepShowCurrent = "1";
    auto& w = forms::instance<frmDepreciationTypes>();
    // Its opener hands the main window's logo and fade strip over.
    w.Picture3.set_picture(mainwindow::main_window().Picture1.picture());
    w.picFade.set_picture(mainwindow::main_window().picFade.picture());
    EXPECT_GT(shoot(w, "depreciation-settings"), 10) << "the window looks blank";
    keldor::testing::expect_pictures_shown({ &w.Picture3, &w.Picture2, &w.picFade, &w.Picture1 });
}

INSTANTIATE_TEST_SUITE_P(Screens, DepreciationScreenshotTest, ::testing::Values(15, 12));

}

}
