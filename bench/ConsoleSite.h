#pragma once

#include <filesystem>
#include <string>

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
        , site(std::filesystem::path(folder.path()) / "site")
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

}
