#include "settings/LoadAdminOptions.h"

#include "services/SharedState.h"
#include "settings/LoadRights.h"
#include "settings/LoadSteps.h"
#include "settings/PendingServices.h"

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
    pending::LoadReportOptions();
}

}
