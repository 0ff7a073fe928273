/*
 * Looks up a site's number by name in the host's system database and stores it in the shared
 * flags. Opening, querying, reading and closing are guarded one by one, so a failed step is
 * dropped and the later ones still run.
 */
#include "alerts/SiteId.h"

#include "services/SharedState.h"
#include "services/SiteSecrets.h"
#include "platform/dao/Database.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"

namespace alerts {

void LoadSiteId(const std::string& siteName)
{
    auto& flags = services::state().flags;
    dao::Database db;
    dao::Recordset rs;
    vb::skip_on_error([&] {
        db = dao::OpenDatabase(services::state().paths.gSystemDbPath + "\\g_sdat.mdb", false, false,
            services::ConnectString());
    });
    vb::skip_on_error(
        [&] { rs = db.OpenRecordset("Select SiteID from gSites where SiteName = ?", { siteName }); });

    // Stays false when the open or the query failed, so those cases end in 0 just like a missing
    // row.
    bool found = false;
    vb::skip_on_error([&] { found = !rs.Eof(); });
    if (found)
        vb::skip_on_error([&] { flags.gSiteId = vb::CLng(rs["SiteID"]); });
    else
        flags.gSiteId = 0;

    vb::skip_on_error([&] { rs.Close(); });
    vb::skip_on_error([&] { db.Close(); });
}

}
