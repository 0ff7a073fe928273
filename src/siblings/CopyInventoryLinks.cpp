#include "siblings/CopyInventoryLinks.h"

#include "siblings/InventoryFile.h"
#include "platform/dao/Database.h"
#include "platform/forms/Driver.h"
#include "platform/vb/GuardedBlock.h"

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
    if (!vb::RetryLoop(kReport, vb::AttemptLimit::OneTry, [&](vb::Attempt& attempt) {
            auto db = OpenInventoryDb(attempt, dao::AttemptWork::Reads);
            hasRows = !AssociatedInventory(db, sourceId).empty();
        }))
        return;
    if (!hasRows)
        return;
    const int answer = forms::MsgBox(
        "Would you like to associate the same inventory for this item as with Equipment ID# " + sourceId + "?",
        forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton1, "Associate Inventory");
    if (answer != forms::vbYes)
        return;
    // All the associations or none: the attempt is one transaction.
    vb::RetryLoop(kReport, vb::AttemptLimit::OneTry, [&](vb::Attempt& attempt) {
        auto db = OpenInventoryDb(attempt, dao::AttemptWork::Writes);
        AddAssociations(db, AssociatedInventory(db, sourceId), newId);
    });
}

}
