#include "items/ItemsDatabase.h"

#include "addin/SharedState.h"
#include "addin/SiteSecrets.h"

namespace items::detail {

std::string equipment_db() { return addin::state().data.gDataPath + "\\gEInfo.mdb"; }

dao::Database open_for_attempt(vb::Attempt& attempt, dao::AttemptWork work)
{
    return dao::OpenForAttempt(attempt, equipment_db(), addin::ConnectString(), work);
}

std::string identifier_of_entry(const std::string& entry)
{
    return entry.substr(0, entry.find(':'));
}

}
