#include "items/IsItemIdFree.h"

#include "services/Databases.h"
#include "platform/vb/GuardedBlock.h"

namespace items {

namespace {

const vb::FailureReport kLookupReport { "KD122", "Retrieval Error", "Could not retrieve data from database." };

}

std::int16_t IsItemIdFree(const std::string& id)
{
    bool free = false;
    const bool looked = vb::RetryLoop(kLookupReport, [&](vb::Attempt& attempt) {
        auto db = services::OpenEquipmentDb(attempt, dao::AttemptWork::Reads);
        free = db.OpenRecordset("SELECT e_id FROM Equip where e_id = ?", { id }).Eof();
    });
    return looked && free ? 1 : 0;
}

}
