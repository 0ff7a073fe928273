#include "items/commands/ItemChangedElsewhere.h"

#include "mainwindow/layout/frmMain.h"
#include "platform/vb/Error.h"
#include "services/ItemRegistry.h"
#include "services/LoadedRow.h"

namespace items {

bool MeetItemChangedElsewhere(const std::string& id)
{
    // Renamed elsewhere, it was changed, not deleted: every window holds it
    // under its new identifier.
    switch (services::RenamedByOtherCopy(id) ? services::ItemIdLookup::Taken : services::LookUpOrLetGo(id)) {
    case services::ItemIdLookup::Free:
        return true;
    case services::ItemIdLookup::Failed:
        return false;
    case services::ItemIdLookup::Taken:
        break;
    }
    services::ShowChangedElsewhere("item");
    // The listing's entry is the item's: its click loads the card again.
    vb::skip_on_error([] { mainwindow::main_window().List1.fire_click(); });
    return false;
}

}
