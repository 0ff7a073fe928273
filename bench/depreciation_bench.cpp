// The depreciation window's build of a schedule, shown offscreen, next to a
// plain QTableView over a model plus a chart of three QLineSeries holding
// the same values; and the export of the schedule next to the same
// workbook written by libxlsxwriter directly.
#include "qtview/OffscreenApplication.h"
#include "depreciation/DepreciationSchedule.h"
#include "depreciation/DepreciationWindow.h"
#include "depreciation/frmDepreciation.h"
#include "platform/com/ComObject.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Dates.h"
#include "platform/xlsx/Excel.h"
#include "qtview/ControlView.h"
#include "qtview/FormWindow.h"
#include "qtview/QtDriver.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QStandardItemModel>
#include <QTableView>

#include <xlsxwriter.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using depreciation::Schedule;

// Straight line over the given number of months: every period has a row.
Schedule schedule_of(int periods)
{
    depreciation::ScheduleInputs in;
    in.method = "1";
    in.price = "100000000";
    in.useful_life = std::to_string(periods);
    // The salvage value is handed over as a function returning text, not as the text itself.
    in.salvage = [] { return std::string("0"); };
    in.frequency = "DAY";
    in.start_date = "01/01/2000";
    in.date_format = "MM/dd/yyyy";
    // A fixed date instead of the current one keeps the schedule the same on whatever day the
    // benchmark runs.
    in.today = vb::DateSerial(2030, 1, 1);
    return depreciation::ComputeSchedule(in);
}

// The window is created and shown once, and each iteration writes a new schedule into it.
// Computing the schedule is inside the loop here and in BM_PlainTableAndLines, so both carry that
// cost.
void BM_WindowBuild(benchmark::State& state)
{
    qtview::offscreen_application();
    const int periods = static_cast<int>(state.range(0));
    qtview::QtDriver driver;
    auto& w = forms::instance<depreciation::frmDepreciation>();
    w.show();
    auto* window = driver.window_of(w);
    for (auto _ : state) {
        const Schedule s = schedule_of(periods);
        depreciation::WriteSchedule(w, s, "P-1 - Pump");
        QApplication::processEvents();
        // repaint() draws at once, whereas update() would only queue the drawing and could leave
        // it out of the measured time.
        window->repaint();
    }
    // The driver's windows are dropped before the forms they show are reset, and both happen while
    // the local driver still exists.
    driver.drop_all_windows();
    forms::reset_windows();
}
BENCHMARK(BM_WindowBuild)->Arg(999)->Arg(32767)->Unit(benchmark::kMillisecond);

// With labels: series 1 shows its values, as the window's build leaves it.
void BM_PlainTableAndLines(benchmark::State& state)
{
    qtview::offscreen_application();
    const int periods = static_cast<int>(state.range(0));
    const bool labels = state.range(1) != 0;
    // Needs the application object created above, as Qt allows no widget without one. The table
    // and the chart view are its children and are deleted with it.
    QWidget top;
    top.resize(880, 550);
    auto* table = new QTableView(&top);
    table->setGeometry(8, 88, 313, 410);
    auto* chartView = new QChartView(&top);
    chartView->setGeometry(328, 88, 542, 410);
    top.show();
    for (auto _ : state) {
        const Schedule s = schedule_of(periods);
        // Period numbers start at 1 and serve as row indexes, so row 0 stays empty and one extra
        // row is needed: 999 periods make 1,000 rows. The model takes ownership of the items set
        // in it.
        auto* model = new QStandardItemModel(static_cast<int>(s.rows.size()) + 1, 5, table);
        auto* chart = new QChart();
        QLineSeries* series[3] { new QLineSeries(), new QLineSeries(), new QLineSeries() };
        for (const auto& r : s.rows) {
            model->setItem(r.number, 0, new QStandardItem(QString::number(r.number)));
            model->setItem(r.number, 1, new QStandardItem(QString::fromStdString(r.date)));
            model->setItem(r.number, 2, new QStandardItem(QString::number(r.depreciation)));
            model->setItem(r.number, 3, new QStandardItem(QString::number(r.current)));
            model->setItem(r.number, 4, new QStandardItem(QString::number(r.accumulated)));
            series[0]->append(r.number, r.current);
            series[1]->append(r.number, r.accumulated);
            series[2]->append(r.number, r.depreciation);
        }
        series[0]->setPointLabelsVisible(labels);
        // The chart takes ownership of each series. createDefaultAxes() has to come after this
        // loop, since it builds axes for the series already in the chart.
        for (auto* line : series)
            chart->addSeries(line);
        chart->createDefaultAxes();
        // setModel() does not delete the model it replaces, so the old one is remembered and
        // deleted once the table has let go of it. In the first iteration it is null, and deleting
        // null does nothing. Without this, every iteration would leave another model alive until
        // the table is destroyed.
        auto* old_model = table->model();
        table->setModel(model);
        delete old_model;
        // setChart() likewise hands the replaced chart back to the caller. In the first iteration
        // that is the empty chart the view was created with.
        auto* old_chart = chartView->chart();
        chartView->setChart(chart);
        delete old_chart;
        QApplication::processEvents();
        top.repaint();
    }
}
// The first argument is the number of periods, the second switches the point labels off (0) or on
// (1).
BENCHMARK(BM_PlainTableAndLines)
    ->Args({ 999, 0 })
    ->Args({ 32767, 0 })
    ->Args({ 999, 1 })
    ->Args({ 32767, 1 })
    ->Unit(benchmark::kMillisecond);

// Creates the folder if needed; one that already exists is no error.
std::filesystem::path bench_folder()
{
    auto folder = std::filesystem::temp_directory_path() / "keldor-depreciation-bench";
    std::filesystem::create_directories(folder);
    return folder;
}

void BM_Export(benchmark::State& state)
{
    forms::ScopedScriptedDriver driver; // records the opening instead of starting a program
    xlsx::register_excel();
    xlsx::set_workbook_folder(bench_folder().string());
    auto& w = forms::instance<depreciation::frmDepreciation>();
    // The schedule is computed and written into the window once, before the loop, so only the
    // export itself is timed.
    depreciation::WriteSchedule(w, schedule_of(32767), "P-1 - Pump");
    for (auto _ : state) {
        depreciation::ExportSchedule(w);
        // Any message box during the export counts as a failure, and its text becomes the
        // benchmark's error. SkipWithError does not leave the loop body by itself; it makes the
        // loop end at its next check.
        if (!driver.boxes().empty())
            state.SkipWithError(driver.last_box().text.c_str());
    }
    forms::reset_windows();
    xlsx::set_workbook_folder("");
}
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond);

void BM_LibxlsxwriterDirect(benchmark::State& state)
{
    // Computed outside the loop, to match BM_Export. Each iteration then writes the same file
    // again.
    const Schedule s = schedule_of(32767);
    const std::string path = (bench_folder() / "direct.xlsx").string();
    for (auto _ : state) {
        lxw_workbook* book = workbook_new(path.c_str());
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        lxw_format* heading = workbook_add_format(book);
        format_set_bold(heading);
        format_set_bg_color(heading, 0x824EFC);
        const char* titles[] { "Period", "Depreciation", "Current Value", "Accum." };
        for (int c = 0; c < 4; ++c)
            worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), titles[c], heading);
        // Carries the heading's format on over columns 4 to 77, which hold no text. libxlsxwriter
        // ignores a blank cell without a format, so the format is what makes these cells exist.
        for (int c = 4; c < 78; ++c)
            worksheet_write_blank(sheet, 0, static_cast<lxw_col_t>(c), heading);
        // Row 0 holds the headings, and as period numbers start at 1, each can be used as the row
        // index: period 1 lands directly below them.
        for (const auto& r : s.rows) {
            const auto row = static_cast<lxw_row_t>(r.number);
            worksheet_write_string(sheet, row, 0, r.date.c_str(), nullptr);
            worksheet_write_number(sheet, row, 1, r.depreciation, nullptr);
            worksheet_write_number(sheet, row, 2, r.current, nullptr);
            worksheet_write_number(sheet, row, 3, r.accumulated, nullptr);
        }
        for (int c = 0; c < 5; ++c)
            worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), 14, nullptr);
        // Closing is what assembles and writes the file, so it belongs inside the timed loop. It
        // also frees the workbook with its sheet and format, which must not be used afterwards.
        workbook_close(book);
    }
}
BENCHMARK(BM_LibxlsxwriterDirect)->Unit(benchmark::kMillisecond);

}

// Defines main() for the benchmarks of all files linked into the program, which register
// themselves before it starts. It may therefore stand in one file only.
BENCHMARK_MAIN();
