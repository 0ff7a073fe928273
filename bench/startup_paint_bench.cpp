#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "BenchFixture.h"
#include "ConsoleSite.h"
#include "DrawnStart.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/App.h"
#include "platform/forms/Timer.h"
#include "platform/forms/Windows.h"
#include "qtview/OffscreenApplication.h"
#include "qtview/QtDriver.h"
#include "services/SharedState.h"
#include "stand-ins/console/Site.h"

// What keeping the wait window painted costs the start-up: the whole start,
// from the timer's tick to the first item shown, through Qt offscreen, once
// with the windows painted as the program paints them and once with every
// turn of the event loop during the work left out, in alternating rounds on
// a console-made site of 200,000 and of 1,000,000 items. Beside the two
// times: the share of the painted start spent in the turns themselves, how
// many there were, the longest time between two of them (on a loaded
// machine, the wall clock's), and the peak memory of a painted start.

namespace {

// The Qt driver, timing the turns of the event loop that keep the windows
// painted during long work, or leaving them out.
class PaintTimingDriver : public qtview::QtDriver {
public:
    explicit PaintTimingDriver(bool paints)
        : m_paints(paints)
    {
    }

    void do_events_while_busy() override
    {
        ++turns;
        if (!m_paints)
            return;
        const double start = bench::wall_seconds();
        if (last_turn > 0)
            longest_gap_s = std::max(longest_gap_s, start - last_turn);
        qtview::QtDriver::do_events_while_busy();
        last_turn = bench::wall_seconds();
        painting_s += last_turn - start;
    }

    long turns = 0;
    double painting_s = 0;
    double last_turn = 0;
    double longest_gap_s = 0; // the longest the windows went unpainted within the work

private:
    bool m_paints;
};

class BenchSite : public bench::ConsoleSite {
public:
    explicit BenchSite(int items)
        : ConsoleSite("keldor-paint-bench", items)
    {
        console::open_site(site);
    }
};

struct StartRun {
    double wall_s = 0;
    double painting_s = 0;
    long turns = 0;
    double longest_gap_s = 0;
};

StartRun start_up(const BenchSite& site, bool paints)
{
    StartRun run;
    {
        PaintTimingDriver driver(paints);
        run.wall_s = bench::drawn_start(site.site, driver, [&](mainwindow::frmMain& f) {
            if (!f.visible() || f.List1.list_count() != site.items || f.List1.list_index() != 0) {
                std::fprintf(stderr, "startup_paint_bench: the start on %d items did not finish\n", site.items);
                std::abort();
            }
        });
        run.painting_s = driver.painting_s;
        run.turns = driver.turns;
        run.longest_gap_s = driver.longest_gap_s;
    }
    QApplication::processEvents();
    return run;
}

}

static void BM_StartUpPainting(benchmark::State& state)
{
    qtview::offscreen_application();
    const BenchSite site(static_cast<int>(state.range(0)));
    start_up(site, true); // not counted: a warm file cache
    bench::reset_peak();
    start_up(site, true);
    const long peak = bench::peak_kib_since_reset();
    StartRun painted;
    double unpainted_s = 0;
    int round = 0;
    for (auto _ : state) {
        const auto painted_run = [&] {
            const StartRun run = start_up(site, true);
            painted.wall_s += run.wall_s;
            painted.painting_s += run.painting_s;
            painted.turns += run.turns;
            painted.longest_gap_s = std::max(painted.longest_gap_s, run.longest_gap_s);
            return run.wall_s;
        };
        const auto unpainted_run = [&] { return start_up(site, false).wall_s; };
        double seconds;
        if (round++ % 2) {
            seconds = painted_run();
            unpainted_s += unpainted_run();
        } else {
            unpainted_s += unpainted_run();
            seconds = painted_run();
        }
        state.SetIterationTime(seconds);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["painted_s"] = painted.wall_s / n;
    state.counters["unpainted_s"] = unpainted_s / n;
    state.counters["ratio"] = painted.wall_s / unpainted_s;
    state.counters["painting_share"] = painted.painting_s / painted.wall_s;
    state.counters["turns"] = static_cast<double>(painted.turns) / n;
    state.counters["longest_gap_s"] = painted.longest_gap_s;
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024.0;
}
BENCHMARK(BM_StartUpPainting)
    ->ArgName("items")
    ->Arg(200000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
