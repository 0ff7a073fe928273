#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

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

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

long peak_kib()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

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
    ~BenchSite() { fs::remove_all(m_root); }

    fs::path m_root = temporary_folder();
    console::SiteLayout site { m_root / "site" };

private:
    static fs::path temporary_folder()
    {
        std::string pattern = (fs::temp_directory_path() / "keldor-startup-bench-XXXXXX").string();
        return ::mkdtemp(pattern.data());
    }
};

// A fresh process's start: the windows dropped, the program wired, the host
// context handed over and the start requested; then the tick is timed.
double start_up_time(const BenchSite& bench)
{
    forms::ScopedScriptedDriver driver;
    services::reset_state();
    startup::ConnectProgram();
    auto main = com::create<addin::clsMain>("KELDORAN.clsMain");
    const auto context = console::ContextFile::load(bench.site.context_file().string());
    main->R_PATH(context.R_PATH());
    main->R_USER(context.R_USER());
    main->R_FLAG(context.R_FLAG());
    main->M_Execute();

    const auto start = std::chrono::steady_clock::now();
    driver.fire_timer(mainwindow::main_window().Timer1);
    const double seconds = seconds_since(start);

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
    const auto start = std::chrono::steady_clock::now();
    const std::vector<std::string> entries = bare_listing_entries(file.string());
    const double seconds = seconds_since(start);
    if (entries.size() != static_cast<std::size_t>(kItems))
        std::abort();
    benchmark::DoNotOptimize(entries);
    return seconds;
}

}

static void BM_StartUp100kItems(benchmark::State& state)
{
    BenchSite bench;
    const long before = peak_kib();
    double startup = 0;
    double bare = 0;
    int iteration = 0;
    for (auto _ : state) {
        // alternate the order so neither side always runs on a warm cache
        double ours, theirs;
        if (iteration++ % 2) {
            ours = start_up_time(bench);
            theirs = bare_time(bench.site.data() / "gEInfo.mdb");
        } else {
            theirs = bare_time(bench.site.data() / "gEInfo.mdb");
            ours = start_up_time(bench);
        }
        state.SetIterationTime(ours);
        startup += ours;
        bare += theirs;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["startup_s"] = startup / n;
    state.counters["bare_s"] = bare / n;
    state.counters["ratio"] = startup / bare;
    state.counters["peak_MiB"] = static_cast<double>(peak_kib()) / 1024.0;
    state.counters["site_peak_MiB"] = static_cast<double>(before) / 1024.0;
}
BENCHMARK(BM_StartUp100kItems)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);
