#pragma once

#include <sqlite3.h>

#include <string>

#include "BenchFixture.h"
#include "platform/dao/Database.h"
#include "platform/win/SiteSettings.h"
#include "schema/DatabaseBuilders.h"
#include "services/SharedState.h"
#include "services/SiteSecrets.h"

// The site most benchmarks run on: a fresh temporary folder that is the data
// folder, holding the equipment database the benchmark fills, with the
// site's database password set.
namespace bench {

// How many items the file stores, -1 when it cannot be read.
inline int stored_items(const std::string& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM Equip", -1, &count, nullptr);
    const int items = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int(count, 0) : -1;
    sqlite3_finalize(count);
    sqlite3_close(db);
    return items;
}

// The indexes the start-up gives every file: items found by their
// identifier and by their parent, template values by their item.
inline void add_startup_indexes(const std::string& path)
{
    auto db = dao::OpenDatabase(path);
    for (const char* sql : { "CREATE INDEX ixEquipId ON Equip (e_ID)", "CREATE INDEX ixEquipParent ON Equip (ParentItem)",
             "CREATE INDEX ixTemplateValueEId ON TemplateValue (eID)" })
        db.Execute(sql, dao::dbFailOnError);
    db.Close();
}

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
