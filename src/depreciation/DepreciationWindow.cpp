#include "depreciation/DepreciationWindow.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

#include "depreciation/TemplateLookups.h"
#include "depreciation/frmDepreciation.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/com/ComObject.h"
#include "platform/forms/Driver.h"
#include "platform/forms/Screen.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"
#include "platform/xlsx/Excel.h"
#include "services/SharedState.h"
#include "services/ShownDates.h"
#include "services/ItemWindows.h"
#include "services/ValueReaders.h"
#include "services/WorkbookNotice.h"

namespace depreciation {

namespace {

void skip(const std::function<void()>& step) { vb::skip_on_error(step); }

constexpr forms::Color kGreyRow = forms::rgb(140, 140, 140);
constexpr forms::Color kWhiteText = forms::rgb(255, 255, 255);
// The heading band of the workbook, red 130, green 78, blue 252.
constexpr std::int32_t kHeadingFill = 130 + 256 * 78 + 65536 * 252;
// The chart reaches this near the window's right edge and its bottom; the
// label switches and the buttons lie below it.
constexpr forms::Twips kChartRight = 220;
constexpr forms::Twips kChartBelow = 1220;

void set_cell(forms::FlexGrid& grid, int row, int col, std::string text, int alignment = -1)
{
    grid.set_text_matrix(row, col, std::move(text));
    if (alignment >= 0)
        grid.set_cell_alignment_at(row, col, alignment);
}

void paint_grey(forms::FlexGrid& grid, int row)
{
    for (int c = 0; c < 5; ++c)
        grid.set_cell_colors_at(row, c, kGreyRow, kWhiteText);
}

// The period column shows each period's date whole, however long the host's
// date format writes it (month names, weekdays): its text and the margins
// the grid draws a cell's text between.
forms::Twips period_width(const forms::FlexGrid& g)
{
    constexpr int kCellMarginPixels = 8;
    constexpr forms::Twips kDesignWidth = 1000;
    const forms::Twips margins = static_cast<forms::Twips>(kCellMarginPixels * forms::screen().twips_per_pixel_x());
    return std::max(kDesignWidth, services::widest_shown_date(g.font()) + margins);
}

// The grid as wide as its columns with the room it keeps beside them for its
// scroll bar, never narrower than its design; the graph, its caption and its
// switches move along to its right, and the graph keeps its right edge.
void make_room_for_columns(frmDepreciation& w, forms::Twips columns)
{
    constexpr forms::Twips kDesignColumns = 4500;
    const forms::Twips grid = std::max(frmDepreciation::kGridWidth, columns + frmDepreciation::kGridWidth - kDesignColumns);
    const forms::Twips graph = frmDepreciation::kGraphLeft + grid - frmDepreciation::kGridWidth;
    skip([&] { w.GRD1.set_width(grid); });
    skip([&] { w.Label3.set_width(grid); });
    for (forms::Control* right : std::initializer_list<forms::Control*> { &w.Label2, &w.m1, &w.Check1, &w.Check2, &w.Check3 })
        skip([&] { right->set_left(graph); });
    skip([&] { w.m1.set_width(w.width() - graph - kChartRight); });
}

void set_up(frmDepreciation& w, const std::string& title)
{
    w.m1.set_column_count(3);
    w.m1.set_row_count(1);
    w.m1.set_title(title);
    auto& g = w.GRD1;
    g.clear();
    g.set_cols(5);
    g.set_rows(2);
    const char* headings[] { "#", "Period", "Depreciation", "Current Value", "Accum." };
    const int alignments[] { forms::flexAlignCenterCenter, forms::flexAlignLeftBottom, forms::flexAlignRightCenter,
        forms::flexAlignRightCenter, forms::flexAlignRightCenter };
    for (int c = 0; c < 5; ++c)
        set_cell(g, 0, c, headings[c], alignments[c]);
    // The two long headings need more than their design's 1000 twips (1100
    // at large fonts) at either scale; the short "Accum." needs less.
    const forms::Twips widths[] { 350, period_width(g), 1150, 1150, 850 };
    forms::Twips columns = 0;
    for (int c = 0; c < 5; ++c) {
        g.set_col_width(c, widths[c]);
        columns += widths[c];
    }
    make_room_for_columns(w, columns);
}

// The "#" and the date of a period's row, as far as they were written.
void write_row_start(forms::FlexGrid& g, int i, const std::string* date, bool after_today)
{
    set_cell(g, i, 0, std::to_string(i), forms::flexAlignCenterCenter);
    if (!date)
        return;
    set_cell(g, i, 1, *date, forms::flexAlignLeftCenter);
    if (after_today)
        paint_grey(g, i);
}

}

void ShowSeriesLabels(frmDepreciation& w, int series, bool shown)
{
    forms::DataPointLabel label;
    label.location_type = shown ? 6 : 0;
    label.component = 1;
    label.value_format = "0%";
    label.font_size = 7;
    // In its series' colour: three series of labels in one colour could
    // not be told apart where they meet.
    label.text_color.reset();
    skip([&] { w.m1.set_data_point_label(series, -1, label); });
}

void WriteSchedule(frmDepreciation& w, const Schedule& schedule, const std::string& title)
{
    set_up(w, title);
    auto& g = w.GRD1;
    const int done = static_cast<int>(schedule.rows.size());
    const int started = done + (schedule.failure && schedule.failure->period > 0 ? 1 : 0);
    // Each period adds a row and a point; sizing once keeps long schedules quick.
    g.set_rows(started + 2);
    w.m1.set_row_count(done + 1);
    for (const ScheduleRow& r : schedule.rows) {
        write_row_start(g, r.number, &r.date, r.after_today);
        set_cell(g, r.number, 2, std::to_string(r.depreciation));
        set_cell(g, r.number, 3, std::to_string(r.current));
        set_cell(g, r.number, 4, std::to_string(r.accumulated));
        w.m1.set_data(r.number, 1, r.current);
        w.m1.set_data(r.number, 2, r.accumulated);
        w.m1.set_data(r.number, 3, r.depreciation);
        w.m1.set_row_label(r.number, std::to_string(r.number));
    }
    if (schedule.failure && schedule.failure->period > 0)
        write_row_start(g, schedule.failure->period, schedule.failure->date ? &*schedule.failure->date : nullptr,
            schedule.failure->after_today);
    // The grid opens at its top, where the schedule starts.
    skip([&] { g.set_row(0); });
    skip([&] { g.set_col(0); });
    if (schedule.failure)
        return;
    w.m1.set_row_count(done); // the point the chart started with
    ShowSeriesLabels(w, 1, true);
}

namespace {

std::optional<Schedule>& handed_over()
{
    static std::optional<Schedule> schedule;
    return schedule;
}

}

Schedule ShownItemSchedule()
{
    auto& main = mainwindow::main_window();
    const auto& options = services::state().depreciation;
    const std::string id = main.Text1.text();
    const std::string templateName = main.Combo18.text();

    ScheduleInputs in;
    in.method = options.gDepMethod;
    in.price = main.Text11.text();
    in.percentage = main.Combo11.text();
    in.frequency = main.Combo8.text();
    const double method = vb::Val(in.method);
    if (method == 0 || method == 1)
        in.useful_life = GetUsefulLife(id, templateName);
    in.salvage = [id, templateName] { return GetSalvageValue(id, templateName); };
    in.start_date = options.gDepStartDate;
    in.date_format = services::state().flags.gDateFormat;
    in.retire_stop = options.gDepRetireStop;
    in.retired_date = main.Text24.text();
    in.today = vb::Date();
    return ComputeSchedule(in);
}

void ReportGenerationError(const Schedule& schedule)
{
    vb::retry_state().gLastError = schedule.failure->last_error;
    forms::MsgBox("Could not generate depreciation information.\r\n(" + schedule.failure->last_error + ")",
        forms::vbCritical | forms::vbOKOnly, "KD345 : Generation Error");
}

void HandOverSchedule(Schedule schedule) { handed_over() = std::move(schedule); }

void BuildDepreciationSchedule(frmDepreciation& w)
{
    auto& main = mainwindow::main_window();
    std::optional<Schedule> handed = std::exchange(handed_over(), std::nullopt);
    const Schedule schedule = handed ? std::move(*handed) : ShownItemSchedule();
    WriteSchedule(w, schedule, main.Text1.text() + " - " + main.Text2.text());
    if (schedule.failure)
        ReportGenerationError(schedule);
}

void LayOutDepreciationWindow(frmDepreciation& w)
{
    services::window_design::keep_chart_readable(w, w.m1.left() + kChartRight, w.m1.top() + kChartBelow);
    const forms::Twips W = w.width();
    const forms::Twips H = w.height();
    skip([&] { w.m1.set_width(W - w.m1.left() - kChartRight); });
    skip([&] { w.m1.set_height(H - w.m1.top() - kChartBelow); });
    skip([&] { w.GRD1.set_height(w.m1.height()); });
    skip([&] { w.Command15.set_top(H - 1100); });
    skip([&] { w.Command1.set_top(H - 1100); });
    skip([&] { w.Command15.set_left(W - 800); });
    skip([&] { w.picFade.set_width(W + 1200); });
    skip([&] { w.Shape1.set_width(W + 1200); });
    skip([&] { w.Check1.set_top(H - 1200); });
    skip([&] { w.Check2.set_top(H - 1000); });
    skip([&] { w.Check3.set_top(H - 800); });
    if (services::window_design::LargeFonts()) {
        skip([&] { w.Picture2.set_top(370); });
        skip([&] { w.Picture2.set_left(W - 2890); });
    } else {
        skip([&] { w.Picture2.set_left(W - 3570); });
    }
    skip([&] { w.Label3.set_top(H / 2 - 210); });
}

namespace {

// A view option shows its labels only when its leading number is 1.
int box_state(const std::string& option) { return vb::Val(option) == 1 ? forms::vbChecked : forms::vbUnchecked; }

// The item whose schedule the window shows, as it was when it opened.
std::string& scheduled_item()
{
    static std::string id;
    return id;
}

void LoadDepreciationWindow(frmDepreciation& w)
{
    scheduled_item() = vb::Trim(mainwindow::main_window().Text1.text());
    const auto& options = services::state().depreciation;
    skip([&] { w.Check1.set_value(box_state(options.gDepShowCurrent), forms::FireEvents::Yes); });
    skip([&] { w.Check2.set_value(box_state(options.gDepShowAccum), forms::FireEvents::Yes); });
    skip([&] { w.Check3.set_value(box_state(options.gDepShowDep), forms::FireEvents::Yes); });
    skip([&] { BuildDepreciationSchedule(w); });
    services::window_design::load_design_picture(w.Picture2, "depreciation-title.png");
    services::window_design::load_design_picture(w.Command1, "depreciation-export.png");
    services::window_design::load_design_picture(w.Command15, "depreciation-close.png");
}

void fill_sheet(const forms::FlexGrid& grid, xlsx::Worksheet& sheet)
{
    for (int r = 0; r < grid.rows(); ++r)
        for (int c = 1; c < grid.cols(); ++c) {
            const std::string text = vb::Replace(grid.text_matrix(r, c), "\r\n", " ");
            // Dates, words and empty cells stay text; a number in the
            // stored form is a number.
            if (const std::optional<double> number = services::WorkbookNumber(text))
                sheet.set_number(r + 1, c, *number);
            else
                sheet.set_text(r + 1, c, text);
        }
}

void format_sheet(xlsx::Worksheet& sheet, int rows, int cols)
{
    // "$E:$E": the letters between the first "$" and the colon.
    const std::string address = xlsx::ColumnAddressLocal(cols);
    const std::string letters = address.substr(1, address.find(':') - 1);
    for (int c = 1; c <= cols; ++c) {
        sheet.autofit_column(c);
        sheet.auto_format("a1", letters + std::to_string(rows), 0);
    }
    sheet.set_bold("A1:BZ1", true);
    sheet.set_interior_color("A1:BZ1", kHeadingFill);
}

}

void ExportSchedule(frmDepreciation& w)
{
    // No workbook of an item another copy deleted: it is let go of, this
    // window with it, and said to be gone.
    if (services::LookUpOrLetGo(scheduled_item()) != services::ItemIdLookup::Taken)
        return;
    std::shared_ptr<xlsx::ExcelApplication> excel;
    try {
        w.GRD1.set_visible(false);
        w.Label3.set_visible(true);
        excel = com::create<xlsx::ExcelApplication>(xlsx::kExcelProgId);
        excel->set_title(vb::Trim(mainwindow::main_window().Text1.text()) + " depreciation");
        xlsx::Worksheet& sheet = excel->add_workbook();
        fill_sheet(w.GRD1, sheet);
        format_sheet(sheet, w.GRD1.rows(), w.GRD1.cols());
        excel->set_visible(true);
        const std::string unopened = excel->opened() ? "" : excel->saved_path();
        excel.reset();
        w.GRD1.set_visible(true);
        w.Label3.set_visible(false);
        if (!unopened.empty())
            services::TellWorkbookSavedUnopened(unopened);
    } catch (const vb::Error& e) {
        vb::record_last_error(e);
        excel.reset();
        skip([&] { w.GRD1.set_visible(true); });
        skip([&] { w.Label3.set_visible(false); });
        forms::MsgBox("Could not create an Excel object.\r\n(" + vb::retry_state().gLastError + ")",
            forms::vbCritical | forms::vbOKOnly, "KD336 : Object Creation Error");
    }
}

void ConnectDepreciationWindow()
{
    forms::connect<frmDepreciation>([](frmDepreciation& w) {
        w.on_load = [&w] { LoadDepreciationWindow(w); };
        w.on_resize = [&w] { LayOutDepreciationWindow(w); };
        w.Check1.on_click = [&w] { ShowSeriesLabels(w, 1, w.Check1.value() == forms::vbChecked); };
        w.Check2.on_click = [&w] { ShowSeriesLabels(w, 2, w.Check2.value() == forms::vbChecked); };
        w.Check3.on_click = [&w] { ShowSeriesLabels(w, 3, w.Check3.value() == forms::vbChecked); };
        w.Command1.on_click = [&w] { ExportSchedule(w); };
        w.Command15.on_click = [&w] { skip([&] { w.unload(); }); };
    });
    // The window shows one item's schedule: an item that goes takes it with
    // it; a renamed one is the same item under its new name.
    services::FollowItemOfWindow<frmDepreciation>(
        [] { return scheduled_item(); }, [](const std::string& newId) { scheduled_item() = newId; });
}

}
