#include <benchmark/benchmark.h>
#include <sqlite3.h>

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
#include "BenchFixture.h"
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

class BenchSite {
public:
    BenchSite()
    {
        schema::BuildEquipmentDatabase(equipment_db());
        fill_items();

        win::SiteSettings settings;
        settings.set(win::SiteSettings::kDatabasePassword, "pw");
        services::set_site_settings(settings);
        services::state().data.gDataPath = m_folder.path();
    }
    std::string equipment_db() const { return m_folder.file("gEInfo.mdb"); }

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

    bench::BenchFolder m_folder { "keldor-listing-bench" };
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
    const double start = bench::thread_seconds();
    listing::RefreshListing();
    const double seconds = bench::thread_seconds() - start;
    if (f.List1.list_count() != kItems)
        std::abort();
    return seconds;
}

// The same statement and rows through the bare SQLite API.
double bare_time(const std::string& path)
{
    const double start = bench::thread_seconds();
    const std::vector<std::string> entries = bare_listing_entries(path);
    const double seconds = bench::thread_seconds() - start;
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
    bench::side_by_side(
        state, { "listing_s", "bare_s" }, [&] { return listing_time(f); },
        [&] { return bare_time(site.equipment_db()); });
}
BENCHMARK(BM_RefreshListing100kItems)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
