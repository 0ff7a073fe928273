/*
 * Opens databases for reading within a guarded attempt and locates the equipment file.
 */
#include "listing/OpenForAttempt.h"

#include "services/SharedState.h"
#include "services/SiteSecrets.h"
#include "platform/dao/AttemptDatabase.h"

namespace listing::detail {

dao::Database openForAttempt(vb::Attempt& attempt, const std::string& path)
{
    return dao::OpenForAttempt(attempt, path, services::ConnectString(), dao::AttemptWork::Reads);
}

// The backslash is added here, so gDataPath should not end in one.
std::string equipmentDb() { return services::state().data.gDataPath + "\\gEInfo.mdb"; }

}
