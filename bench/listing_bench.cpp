#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <time.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "services/SharedState.h"
#include "services/SiteSecrets.h"
#include "listing/Filters.h"
#include "listing/RefreshListing.h"
#include "mainwindow/layout/frmMain.h"
#include "ListingQuery.h"
#include "platform/dao/Database.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/vb/Strings.h"
#include "platform/win/SiteSettings.h"
#include "schema/DatabaseBuilders.h"

// The item listing with its four filters on their leading entries, against
// the bare sqlite3 C API reading the same rows of the same gEInfo.mdb and
// building the same entry strings, in the same run: 100,000 items in Equip.

namespace {

constexpr int kItems = 100000;

// Both sides run on this thread; its CPU time is the work done.
double now()
{
    timespec t {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

class BenchSite {
public:
    BenchSite()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "keldor-listing-bench-XXXXXX").string();
        m_folder = ::mkdtemp(pattern.data());
        schema::BuildEquipmentDatabase(equipment_db());
        fill_items();

        win::SiteSettings settings;
        settings.set(win::SiteSettings::kDatabasePassword, "pw");
        services::set_site_settings(settings);
        services::state().data.gDataPath = m_folder;
    }
    ~BenchSite() { std::filesystem::remove_all(m_folder); }

    std::string equipment_db() const { return m_folder + "/gEInfo.mdb"; }

private:
    // Identifiers in random order, so both sides sort; a tenth retired.
    void fill_items()
    {
        std::mt19937 random(7);
        auto db = dao::OpenDatabase(equipment_db());
        dao::Transaction tx(db);
        for (int i = 0; i < kItems; ++i) {
            const std::string id = "EQ-" + std::to_string(random() % 1000000000);
            const vb::Variant desc = i % 50 == 0 ? vb::Variant::null()
                                                  : vb::Variant("PUMP STATION " + std::to_string(i) + "  ");
            const vb::Variant retired = i % 10 == 0 ? vb::Variant("01/02/2020") : vb::Variant::null();
            db.Execute("INSERT INTO Equip (e_ID, e_Desc, e_Cat, e_DateRetired) VALUES (?, ?, 'GENERAL', ?)",
                dao::dbFailOnError, { id, desc, retired });
        }
        tx.commit();
        db.Close();
    }

    std::string m_folder;
};

void leading_entries(mainwindow::frmMain& f)
{
    const std::pair<forms::ComboBox*, const char*> filters[] = { { &f.Combo1, listing::kAllCategories },
        { &f.Combo20, listing::kAllCompanies }, { &f.Combo21, listing::kAllBuildings },
        { &f.Combo22, listing::kAllOperatingStates } };
    for (const auto& [filter, leading] : filters) {
        filter->clear();
        filter->add_item(leading);
        filter->set_text(leading, forms::FireEvents::No);
    }
}

double listing_time(mainwindow::frmMain& f)
{
    const double start = now();
    listing::RefreshListing();
    const double seconds = now() - start;
    if (f.List1.list_count() != kItems)
        std::abort();
    return seconds;
}

// The same statement and rows through the bare SQLite API.
double bare_time(const std::string& path)
{
    const double start = now();
    const std::vector<std::string> entries = bare_listing_entries(path);
    const double seconds = now() - start;
    if (entries.size() != static_cast<std::size_t>(kItems))
        std::abort();
    benchmark::DoNotOptimize(entries);
    return seconds;
}

}

static void BM_RefreshListing100kItems(benchmark::State& state)
{
    forms::ScopedScriptedDriver driver;
    BenchSite site;
    auto& f = mainwindow::main_window();
    leading_entries(f);
    double listing = 0;
    double bare = 0;
    int iteration = 0;
    for (auto _ : state) {
        // alternate the order so neither side always runs on a warm cache
        double ours, theirs;
        if (iteration++ % 2) {
            ours = listing_time(f);
            theirs = bare_time(site.equipment_db());
        } else {
            theirs = bare_time(site.equipment_db());
            ours = listing_time(f);
        }
        state.SetIterationTime(ours);
        listing += ours;
        bare += theirs;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["listing_s"] = listing / n;
    state.counters["bare_s"] = bare / n;
    state.counters["ratio"] = listing / bare;
}
BENCHMARK(BM_RefreshListing100kItems)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
