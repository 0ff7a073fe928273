#include "settings/LoadAdminOptions.h"

#include "services/SharedState.h"
#include "settings/LoadRights.h"
#include "settings/LoadSteps.h"
#include "settings/ReportServices.h"

namespace settings {

void LoadAdminOptions()
{
    bool& loaded = services::state().settings.gSettingsLoaded;
    if (!LoadFolders() || !LoadOptions()) {
        loaded = false;
        ApplyReadOnlyRights();
        return;
    }
    loaded = true;
    if (const auto& load = report_services().LoadReportOptions)
        load();
}

}
