#include "listing/OpenForAttempt.h"

#include "addin/SharedState.h"
#include "addin/SiteSecrets.h"
#include "platform/dao/AttemptDatabase.h"

namespace listing::detail {

dao::Database openForAttempt(vb::Attempt& attempt, const std::string& path)
{
    return dao::OpenForAttempt(attempt, path, addin::ConnectString(), dao::AttemptWork::Reads);
}

std::string equipmentDb() { return addin::state().data.gDataPath + "\\gEInfo.mdb"; }

}
