#include "items/IsItemIdFree.h"

#include "services/Databases.h"
#include "platform/vb/GuardedBlock.h"

namespace items {

namespace {

const vb::FailureReport kLookupReport { "KD122", "Retrieval Error", "Could not retrieve data from database." };

}

ItemIdLookup LookUpItemId(const std::string& id)
{
    bool free = false;
    const bool looked = vb::RetryLoop(kLookupReport, [&](vb::Attempt& attempt) {
        auto db = services::OpenEquipmentDb(attempt, dao::AttemptWork::Reads);
        free = db.OpenRecordset("SELECT e_id FROM Equip where e_id = ?", { id }).Eof();
    });
    if (!looked)
        return ItemIdLookup::Failed;
    return free ? ItemIdLookup::Free : ItemIdLookup::Taken;
}

std::int16_t IsItemIdFree(const std::string& id) { return LookUpItemId(id) == ItemIdLookup::Free ? 1 : 0; }

}
