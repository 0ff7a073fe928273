#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QListView>
#include <QStringListModel>
#include <QTreeView>
#include <QTableView>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "BenchFixture.h"
#include "ConsoleSite.h"
#include "EveryWindow.h"
#include "ListingQuery.h"
#include "addin/clsMain.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/App.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Windows.h"
#include "qtview/FormWindow.h"
#include "qtview/OffscreenApplication.h"
#include "qtview/QtDriver.h"
#include "services/SharedState.h"
#include "StartAddIn.h"
#include "stand-ins/console/Site.h"

// Every window of the program opened through Qt offscreen in the started
// program on a site of 100,000 items, timed from the command that opens it
// to the window drawn. A window that lists every item (one of its lists,
// trees or grids holds them all) is set against the bare listing query and
// a plain Qt list of the same entries with rows of one height, shown and
// drawn; every other window against a fixed 0.2 s.

namespace {

constexpr int kItems = 100000;
constexpr double kOtherWindowLimitSeconds = 0.2;

// The Qt driver with a person who declines whatever a window asks while it
// opens, and modal windows shown without waiting for them to close.
class DecliningDriver : public qtview::QtDriver {
public:
    int message_box(const forms::MessageBoxRequest& request) override
    {
        switch (request.style & 7) {
        case 0: return forms::vbOK;
        case 2: return forms::vbAbort;
        case 4: return forms::vbNo;
        default: return forms::vbCancel;
        }
    }
    std::optional<std::string> input_box(const forms::InputBoxRequest&) override { return std::nullopt; }
    std::optional<std::string> file_dialog(const forms::FileDialogRequest&) override { return std::nullopt; }
    std::optional<forms::Color> color_dialog(const forms::ColorDialogRequest&) override { return std::nullopt; }
    void run_modal(forms::Form&) override { }
    bool open_document(const std::string&) override { return true; }
    forms::PrintResult print_html(const std::string&, bool) override
    {
        return { forms::PrintResult::Outcome::Printed, {} };
    }
};

// The started program on a site of kItems items, its main window shown
// with the first item.
class StartedProgram : public bench::ConsoleSite {
public:
    StartedProgram()
        : ConsoleSite("keldor-window-bench", kItems)
    {
        console::open_site(site);
        forms::app().prev_instance = false;
        main = bench::start_addin(site);
        const double limit = bench::wall_seconds() + 300;
        while (!settled() && bench::wall_seconds() < limit)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        if (!settled())
            std::abort();
    }
    std::shared_ptr<addin::clsMain> main;

private:
    static bool settled()
    {
        const auto& f = mainwindow::main_window();
        return f.visible() && !f.Timer1.enabled() && f.List1.list_count() == kItems;
    }
};

DecliningDriver& driver()
{
    qtview::offscreen_application();
    static DecliningDriver* the_driver = new DecliningDriver;
    return *the_driver;
}

StartedProgram& program()
{
    driver();
    static StartedProgram* started = new StartedProgram;
    return *started;
}

// The most entries any one list, tree or grid of the window holds.
int longest_list(const forms::Form& form)
{
    int longest = 0;
    for (const forms::Control* control : form.controls()) {
        if (const auto* list = dynamic_cast<const forms::ListBox*>(control))
            longest = std::max(longest, list->list_count());
        else if (const auto* combo = dynamic_cast<const forms::ComboBox*>(control))
            longest = std::max(longest, combo->list_count());
        else if (const auto* tree = dynamic_cast<const forms::TreeView*>(control))
            longest = std::max(longest, tree->count());
        else if (const auto* grid = dynamic_cast<const forms::FlexGrid*>(control))
            longest = std::max(longest, grid->rows() - 1);
    }
    return longest;
}

// Runs what the opening left queued, then draws the window.
void draw(const forms::Form& form)
{
    QApplication::processEvents();
    if (qtview::FormWindow* window = driver().window_of(form))
        window->grab();
}

struct Seconds {
    double wall = 0;
    double cpu = 0; // this thread's, which a busy machine disturbs far less
};

// Opens the window as the window-bounds check does, returning the time to
// the window drawn; the window is unloaded afterwards.
template<class Window>
Seconds open_window(int& longest)
{
    const double start = bench::wall_seconds();
    const double start_cpu = bench::thread_seconds();
    forms::Form* form = nullptr;
    try {
        form = &forms::instance<Window>();
        if (!form->visible())
            form->show();
    } catch (const std::exception&) {
        // A window that needs a request its caller prepares is timed as it loaded.
    }
    if (!form)
        form = &forms::instance<Window>();
    draw(*form);
    const Seconds seconds { bench::wall_seconds() - start, bench::thread_seconds() - start_cpu };
    longest = longest_list(*form);
    if (form != &mainwindow::main_window()) {
        try {
            form->unload();
        } catch (const std::exception&) {
        }
        QApplication::processEvents();
    }
    return seconds;
}

// The bare listing query and a plain list of its entries with rows of one
// height, shown and drawn.
Seconds bare_listing_shown_once()
{
    const double start = bench::wall_seconds();
    const double start_cpu = bench::thread_seconds();
    const std::vector<std::string> entries = bare_listing_entries(program().equipment_db());
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(entries.size()));
    for (const std::string& entry : entries)
        texts.append(QString::fromStdString(entry));
    QStringListModel model(texts);
    QListView view;
    view.setUniformItemSizes(true);
    view.setModel(&model);
    view.resize(400, 400);
    view.show();
    QApplication::processEvents();
    view.grab();
    return { bench::wall_seconds() - start, bench::thread_seconds() - start_cpu };
}

// The fastest of three, taken once for every window.
Seconds bare_listing_shown()
{
    static const Seconds seconds = [] {
        Seconds fastest = bare_listing_shown_once();
        for (int i = 0; i < 2; ++i) {
            const Seconds next = bare_listing_shown_once();
            fastest = { std::min(fastest.wall, next.wall), std::min(fastest.cpu, next.cpu) };
        }
        return fastest;
    }();
    return seconds;
}

template<class Window>
void BM_OpenWindow(benchmark::State& state)
{
    program();
    Seconds ours;
    int longest = 0;
    for (auto _ : state) {
        const Seconds seconds = open_window<Window>(longest);
        state.SetIterationTime(seconds.wall);
        ours.wall += seconds.wall;
        ours.cpu += seconds.cpu;
    }
    const double n = static_cast<double>(state.iterations());
    const bool lists_every_item = longest >= kItems;
    const Seconds bare = bare_listing_shown();
    const double limit = lists_every_item ? 2 * bare.wall : kOtherWindowLimitSeconds;
    const double cpu_limit = lists_every_item ? 2 * bare.cpu : kOtherWindowLimitSeconds;
    state.counters["open_s"] = ours.wall / n;
    state.counters["open_cpu_s"] = ours.cpu / n;
    state.counters["limit_s"] = limit;
    state.counters["cpu_limit_s"] = cpu_limit;
    state.counters["every_item"] = lists_every_item;
    state.counters["within_cpu"] = ours.cpu / n <= cpu_limit;
}

#define KELDOR_WINDOW_BENCHMARK(T)                                                                                    \
    benchmark::RegisterBenchmark("BM_OpenWindow/" #T, BM_OpenWindow<T>)                                              \
        ->UseManualTime()                                                                                            \
        ->Iterations(2)                                                                                              \
        ->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    KELDOR_EVERY_WINDOW(KELDOR_WINDOW_BENCHMARK)
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The program's windows and databases are left to the process's end.
    std::fflush(nullptr);
    std::_Exit(0);
}
