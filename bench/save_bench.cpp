#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchFixture.h"
#include "SaveClick.h"
#include "StartedSite.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/ScriptedDriver.h"

// A SAVE of one edited item as a user clicks it, on a console-made site of
// 20,000 and of 200,000 items, up to the box that says it is saved: the row
// stored, its line in the host's log, the listing rebuilt and the item
// selected again. The wall clock is what the user waits; the peak memory
// of a save is reported beside it.

static void BM_SaveOneItem(benchmark::State& state)
{
    forms::ScopedScriptedDriver driver;
    const bench::StartedSite site("keldor-save-bench", static_cast<int>(state.range(0)), driver);
    auto& f = mainwindow::main_window();
    const long logged_before = site.log_lines();
    int saves = 0;
    long peak = 0;
    for (auto _ : state) {
        bench::reset_peak();
        const long before = bench::rss_kib();
        state.SetIterationTime(bench::save_time(f, driver, ++saves));
        peak = std::max(peak, bench::peak_kib_since_reset() - before);
    }
    if (site.log_lines() != logged_before + saves)
        state.SkipWithError("a save's log line is missing");
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024;
}
BENCHMARK(BM_SaveOneItem)->ArgName("items")->Arg(20000)->Arg(200000)->UseManualTime()->Iterations(12)->Unit(
    benchmark::kMillisecond);
