#include "settings/LoadAdminOptions.h"

#include "services/SharedState.h"
#include "settings/LoadRights.h"
#include "settings/LoadSteps.h"
#include "settings/LoadedAdminOptions.h"
#include "settings/ReportServices.h"

namespace settings {

void LoadAdminOptions()
{
    bool& loaded = services::state().settings.gSettingsLoaded;
    loaded_admin_options() = {}; // a failed load leaves nothing to save over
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
