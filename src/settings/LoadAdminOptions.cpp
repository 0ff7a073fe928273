/*
 * Loads the folders, then the options, and has the report options follow; a failure in either
 * falls back to rights without settings.
 */
#include "settings/LoadAdminOptions.h"

#include "services/SharedState.h"
#include "settings/LoadRights.h"
#include "settings/LoadSteps.h"
#include "settings/LoadedAdminOptions.h"
#include "settings/LoadedKeys.h"
#include "settings/ReportServices.h"

namespace settings {

void LoadAdminOptions()
{
    bool& loaded = services::state().settings.gSettingsLoaded;
    // A failed load leaves nothing to save over.
    loaded_admin_options() = {};
    loaded_keys() = {};
    // A folder failure ends the load here, before LoadOptions runs.
    if (!LoadFolders() || !LoadOptions()) {
        loaded = false;
        ApplyRightsWithoutSettings();
        return;
    }
    loaded = true;
    if (const auto& load = report_services().LoadReportOptions)
        load();
}

}
