#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "BenchFixture.h"
#include "services/SharedState.h"
#include "addin/clsMain.h"
#include "addin/startup/ConnectProgram.h"
#include "mainwindow/layout/frmMain.h"
#include "ListingQuery.h"
#include "platform/com/ComObject.h"
#include "platform/forms/App.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/forms/Timer.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Strings.h"
#include "stand-ins/console/ContextFile.h"
#include "stand-ins/console/Site.h"

// The whole start-up, from the timer's tick to the first item shown, on a
// console-made site with 100,000 items, next to the bare sqlite3 C API
// reading the listing's rows and building its entry strings, in the same
// run. Both are timed by the wall clock, since the start-up opens files.

namespace {

namespace fs = std::filesystem;

constexpr int kItems = 100000;

void check(int code, sqlite3* db)
{
    if (code != SQLITE_OK && code != SQLITE_DONE)
        std::abort();
    (void)db;
}

// Written with the bare C API, so building the site costs the start-up's
// peak memory nothing. Identifiers in random order; a few buildings and
// statuses; a tenth retired.
void fill_items(const fs::path& file)
{
    sqlite3* db = nullptr;
    check(sqlite3_open(file.c_str(), &db), db);
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* insert = nullptr;
    check(sqlite3_prepare_v2(db,
              "INSERT INTO Equip (e_ID, e_Desc, e_Cat, e_Bldg, e_Status, e_DateRetired) VALUES (?, ?, ?, ?, ?, ?)",
              -1, &insert, nullptr),
        db);
    std::mt19937 random(7);
    const char* buildings[] = { "MAIN PLANT", "ANNEX", "WAREHOUSE 2", "" };
    for (int i = 0; i < kItems; ++i) {
        const std::string id = "EQ-" + std::to_string(random() % 1000000000);
        const std::string desc = "PUMP STATION " + std::to_string(i);
        sqlite3_bind_text(insert, 1, id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, desc.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, i % 3 ? "GENERAL" : "RETIRED", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 4, buildings[i % 4], -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 5, i % 5 ? "OPERATIONAL" : "NON-OPERATIONAL", -1, SQLITE_STATIC);
        if (i % 10 == 0)
            sqlite3_bind_text(insert, 6, "01/02/2020", -1, SQLITE_STATIC);
        else
            sqlite3_bind_null(insert, 6);
        check(sqlite3_step(insert), db);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

class BenchSite {
public:
    BenchSite()
    {
        vb::set_regional_short_date_format("M/d/yyyy");
        console::create_site(site);
        fill_items(site.data() / "gEInfo.mdb");
        console::open_site(site);
        forms::app().prev_instance = false;
    }
    bench::BenchFolder folder { "keldor-startup-bench" };
    console::SiteLayout site { fs::path(folder.path()) / "site" };
};

// A fresh process's start: the windows dropped, the program wired, the host
// context handed over and the start requested; then the tick is timed.
double start_up_time(const BenchSite& bench_site)
{
    forms::ScopedScriptedDriver driver;
    services::reset_state();
    startup::ConnectProgram();
    auto main = com::create<addin::clsMain>("KELDORAN.clsMain");
    const auto context = console::ContextFile::load(bench_site.site.context_file().string());
    main->R_PATH(context.R_PATH());
    main->R_USER(context.R_USER());
    main->R_FLAG(context.R_FLAG());
    main->M_Execute();

    const double start = bench::wall_seconds();
    driver.fire_timer(mainwindow::main_window().Timer1);
    const double seconds = bench::wall_seconds() - start;

    const auto& f = mainwindow::main_window();
    for (const auto& box : driver.boxes())
        std::fprintf(stderr, "startup_bench: unexpected box \"%s\": %s\n", box.title.c_str(), box.text.c_str());
    if (!f.visible() || f.List1.list_count() != kItems || f.List1.list_index() != 0 || !driver.boxes().empty())
        std::abort();
    return seconds;
}

// The same statement and rows through the bare SQLite API.
double bare_time(const fs::path& file)
{
    const double start = bench::wall_seconds();
    const std::vector<std::string> entries = bare_listing_entries(file.string());
    const double seconds = bench::wall_seconds() - start;
    if (entries.size() != static_cast<std::size_t>(kItems))
        std::abort();
    benchmark::DoNotOptimize(entries);
    return seconds;
}

}

static void BM_StartUp100kItems(benchmark::State& state)
{
    BenchSite bench_site;
    const long before = bench::peak_kib();
    bench::side_by_side(
        state, { "startup_s", "bare_s" }, [&] { return start_up_time(bench_site); },
        [&] { return bare_time(bench_site.site.data() / "gEInfo.mdb"); });
    state.counters["peak_MiB"] = static_cast<double>(bench::peak_kib()) / 1024.0;
    state.counters["site_peak_MiB"] = static_cast<double>(before) / 1024.0;
}
BENCHMARK(BM_StartUp100kItems)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);
