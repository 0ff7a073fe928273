#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "listing/Filters.h"
#include "listing/RefreshListing.h"
#include "mainwindow/layout/frmMain.h"
#include "BenchFixture.h"
#include "BenchSite.h"
#include "ListingQuery.h"
#include "platform/dao/Database.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/vb/Strings.h"

// The item listing with its four filters on their leading entries, against
// the bare sqlite3 C API reading the same rows of the same gEInfo.mdb and
// building the same entry strings, in the same run: 100,000 and 1,000,000
// items in Equip.

namespace {

class BenchSite : public bench::EquipmentSite {
public:
    explicit BenchSite(int items)
        : EquipmentSite("keldor-listing-bench", [items](const std::string& db) { fill_items(db, items); })
        , items(items)
    {
    }
    const int items;
};

double listing_time(mainwindow::frmMain& f, int items)
{
    const double start = bench::thread_seconds();
    listing::RefreshListing();
    const double seconds = bench::thread_seconds() - start;
    if (f.List1.list_count() != items)
        std::abort();
    return seconds;
}

// The same statement and rows through the bare SQLite API.
double bare_time(const std::string& path, int items)
{
    const double start = bench::thread_seconds();
    const std::vector<std::string> entries = bare_listing_entries(path);
    const double seconds = bench::thread_seconds() - start;
    if (entries.size() != static_cast<std::size_t>(items))
        std::abort();
    benchmark::DoNotOptimize(entries);
    return seconds;
}

}

static void BM_RefreshListing(benchmark::State& state)
{
    forms::ScopedScriptedDriver driver;
    const BenchSite site(static_cast<int>(state.range(0)));
    auto& f = mainwindow::main_window();
    leading_filters(f);
    bench::side_by_side(
        state, { "listing_s", "bare_s" }, [&] { return listing_time(f, site.items); },
        [&] { return bare_time(site.equipment_db(), site.items); });
}
BENCHMARK(BM_RefreshListing)->ArgName("items")->Arg(100000)->Arg(1000000)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);
