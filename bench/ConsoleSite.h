#pragma once

#include <filesystem>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchFixture.h"
#include "ListingQuery.h"
#include "platform/vb/Dates.h"
#include "stand-ins/console/Site.h"

// The site the start-up benchmarks run the whole program on: made by the
// console in a fresh temporary folder, its equipment database holding
// `items` items, with the regional date format the items were written in.
namespace bench {

class ConsoleSite {
public:
    ConsoleSite(const std::string& prefix, int items)
        : folder(prefix)
        , site { std::filesystem::path(folder.path()) / "site" }
        , items(items)
    {
        vb::set_regional_short_date_format("M/d/yyyy");
        console::create_site(site);
        fill_items(equipment_db(), items);
    }
    std::string equipment_db() const { return (site.data() / "gEInfo.mdb").string(); }

    BenchFolder folder;
    console::SiteLayout site;
    int items;
};

// The listing's statement and entries for the site's items through the bare
// SQLite API, what the start-up is measured against: the wall seconds it
// took, its CPU time added to `cpu_seconds`. Aborts on a wrong count.
inline double bare_listing_time(const ConsoleSite& site, double& cpu_seconds)
{
    const double start = wall_seconds();
    const double start_cpu = thread_seconds();
    const std::vector<std::string> entries = bare_listing_entries(site.equipment_db());
    const double seconds = wall_seconds() - start;
    cpu_seconds += thread_seconds() - start_cpu;
    if (entries.size() != static_cast<std::size_t>(site.items))
        std::abort();
    benchmark::DoNotOptimize(entries);
    return seconds;
}

}
