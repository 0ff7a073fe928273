#pragma once

#include <string>

#include "BenchFixture.h"
#include "platform/win/SiteSettings.h"
#include "schema/DatabaseBuilders.h"
#include "services/SharedState.h"
#include "services/SiteSecrets.h"

// The site most benchmarks run on: a fresh temporary folder that is the data
// folder, holding the equipment database the benchmark fills, with the
// site's database password set.
namespace bench {

class EquipmentSite {
public:
    // Builds the empty equipment database, hands its path to `fill` for the
    // benchmark's own rows, and only then opens the site to the program.
    template<class Fill>
    EquipmentSite(const std::string& prefix, Fill fill)
        : m_folder(prefix)
    {
        schema::BuildEquipmentDatabase(equipment_db());
        fill(equipment_db());
        win::SiteSettings settings;
        settings.set(win::SiteSettings::kDatabasePassword, "pw");
        services::set_site_settings(settings);
        services::state().data.gDataPath = m_folder.path();
    }

    std::string equipment_db() const { return m_folder.file("gEInfo.mdb"); }
    std::string file(const std::string& name) const { return m_folder.file(name); }

private:
    BenchFolder m_folder;
};

}
