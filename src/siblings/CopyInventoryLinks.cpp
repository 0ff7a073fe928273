#include "siblings/CopyInventoryLinks.h"

#include "siblings/InventoryFile.h"
#include "platform/dao/Database.h"
#include "platform/forms/Driver.h"
#include "platform/vb/GuardedBlock.h"
#include "services/Databases.h"
#include "services/ItemRegistry.h"

namespace siblings {

namespace {

const vb::FailureReport kReport { .code = "KD338", .title = "Update Failed", .sentence = "",
    .kind = vb::ReportKind::LogOnly };

}

void CopyInventoryLinks(const std::string& sourceId, const std::string& newId)
{
    if (!InventoryInstalled())
        return;
    bool hasRows = false;
    bool sourceStored = true;
    if (!vb::RetryLoop(kReport, vb::AttemptLimit::OneTry, [&](vb::Attempt& attempt) {
            auto db = OpenInventoryDb(attempt, dao::AttemptWork::Reads);
            hasRows = !AssociatedInventory(db, sourceId).empty();
            if (hasRows) {
                auto items = services::OpenEquipmentDb(attempt);
                sourceStored = services::ItemIsStored(items, sourceId);
            }
        }))
        return;
    if (!hasRows)
        return;
    // Another copy deleted or renamed the item copied since: what is left
    // of its associations is offered for no item.
    if (!sourceStored) {
        services::LetGoOfDeletedItem(sourceId);
        return;
    }
    const int answer = forms::MsgBox(
        "Would you like to associate the same inventory for this item as with Equipment ID# " + sourceId + "?",
        forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton1, "Associate Inventory");
    if (answer != forms::vbYes)
        return;
    // All the associations or none: the attempt is one transaction. The new
    // item is checked right before it: another copy may have deleted it
    // while the question waited.
    bool newStored = true;
    const bool done = vb::RetryLoop(kReport, vb::AttemptLimit::OneTry, [&](vb::Attempt& attempt) {
        auto db = OpenInventoryDb(attempt, dao::AttemptWork::Writes);
        auto items = services::OpenEquipmentDb(attempt);
        newStored = services::ItemIsStored(items, newId);
        if (newStored)
            AddAssociations(db, AssociatedInventory(db, sourceId), newId);
    });
    if (done && !newStored)
        services::LetGoOfDeletedItem(newId);
}

}
