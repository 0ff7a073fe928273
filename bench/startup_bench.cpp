#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchFixture.h"
#include "ConsoleSite.h"
#include "StartAddIn.h"
#include "services/SharedState.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/App.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/forms/Timer.h"
#include "platform/vb/Strings.h"
#include "stand-ins/console/Site.h"

// The whole start-up, from the timer's tick to the first item shown, on a
// console-made site with 100,000 and with 1,000,000 items, next to the bare
// sqlite3 C API reading the listing's rows in the order the file stores
// them, building its entry strings and sorting them, in the same run. Both
// are timed by the wall clock, since the start-up opens files, with this
// thread's CPU time beside. The peak memory of a start-up is measured once,
// before the timed runs, and given per item above that of a start-up on an
// empty site.

namespace {

class BenchSite : public bench::ConsoleSite {
public:
    explicit BenchSite(int items)
        : ConsoleSite("keldor-startup-bench", items)
    {
        console::open_site(site);
        forms::app().prev_instance = false;
    }
};

// A fresh process's start: the windows dropped, the program wired, the host
// context handed over and the start requested; then the tick is timed.
double start_up_time(const BenchSite& bench_site, double& cpu_seconds)
{
    forms::ScopedScriptedDriver driver;
    services::reset_state();
    const auto main = bench::start_addin(bench_site.site);

    const double start = bench::wall_seconds();
    const double start_cpu = bench::thread_seconds();
    driver.fire_timer(mainwindow::main_window().Timer1);
    const double seconds = bench::wall_seconds() - start;
    cpu_seconds += bench::thread_seconds() - start_cpu;

    const auto& f = mainwindow::main_window();
    for (const auto& box : driver.boxes())
        std::fprintf(stderr, "startup_bench: unexpected box \"%s\": %s\n", box.title.c_str(), box.text.c_str());
    const bool first_shown = bench_site.items == 0 || f.List1.list_index() == 0;
    if (!f.visible() || f.List1.list_count() != bench_site.items || !first_shown || !driver.boxes().empty())
        std::abort();
    return seconds;
}

// The peak memory of one start-up, above what the process held before it.
long start_up_peak_kib(const BenchSite& bench_site)
{
    bench::reset_peak();
    double ignored = 0;
    start_up_time(bench_site, ignored);
    return bench::peak_kib_since_reset();
}

}

static void BM_StartUp(benchmark::State& state)
{
    const long empty_peak = start_up_peak_kib(BenchSite(0));
    const BenchSite bench_site(static_cast<int>(state.range(0)));
    const long peak = start_up_peak_kib(bench_site);
    // The wall clock is what a user waits; this thread's CPU time, which a
    // busy machine disturbs far less, is reported beside it.
    double startup_cpu = 0;
    double bare_cpu = 0;
    bench::side_by_side(
        state, { "startup_s", "bare_s" }, [&] { return start_up_time(bench_site, startup_cpu); },
        [&] { return bench::bare_listing_time(bench_site, bare_cpu); });
    state.counters["cpu_ratio"] = startup_cpu / bare_cpu;
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024.0;
    state.counters["empty_peak_MiB"] = static_cast<double>(empty_peak) / 1024.0;
    state.counters["bytes_per_item"] = static_cast<double>(peak - empty_peak) * 1024.0 / static_cast<double>(state.range(0));
}
BENCHMARK(BM_StartUp)->ArgName("items")->Arg(100000)->Arg(1000000)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);
