#include "listing/OpenForAttempt.h"

#include "addin/SharedState.h"
#include "addin/SiteSecrets.h"
#include "platform/vb/GuardedBlock.h"

namespace listing::detail {

dao::Database openForAttempt(vb::Attempt& attempt, const std::string& path)
{
    auto db = dao::OpenDatabase(path, false, false, addin::ConnectString());
    attempt.on_close([db]() mutable { db.Close(); });
    return db;
}

std::string equipmentDb() { return addin::state().data.gDataPath + "\\gEInfo.mdb"; }

}
