/*
 * Names the equipment file from the shared data path and opens it with the site's connect string
 * for one guarded attempt.
 */
#include "items/ItemsDatabase.h"

#include "services/SharedState.h"
#include "services/SiteSecrets.h"

namespace items::detail {

// The separator is added here, whatever gDataPath ends with.
std::string equipment_db() { return services::state().data.gDataPath + "\\gEInfo.mdb"; }

dao::Database open_for_attempt(vb::Attempt& attempt, dao::AttemptWork work)
{
    return dao::OpenForAttempt(attempt, equipment_db(), services::ConnectString(), work);
}

std::string identifier_of_entry(const std::string& entry)
{
    return entry.substr(0, entry.find(':'));
}

}
