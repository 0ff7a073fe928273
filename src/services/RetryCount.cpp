#include "services/RetryCount.h"

#include "services/SharedState.h"
#include "services/SiteSecrets.h"
#include "platform/dao/Database.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"

namespace services {

std::int16_t RetryLimitFromValue(const vb::Variant& value)
{
    // Comparing the value with 0 is what refuses a text that is no number;
    // Null passes and reads as 0 below.
    if (!value.is_null()) {
        if (!vb::IsNumeric(value))
            vb::raise(vb::errc::kTypeMismatch, "Type mismatch");
        if (vb::CDbl(value) == 0)
            return 0;
    }
    // The leading number of "0" & value: a minus sign ends it, so a negative
    // limit gives 0.
    return vb::CInt(vb::Variant(vb::Val("0" + vb::text_of(value))));
}

void LoadRetryCount()
{
    const vb::FailureReport report { "KD317", "Retrieval Error", "Could not retrieve key from Console." };
    std::int16_t limit = 0;
    const bool read = vb::RetryLoop(report, [&](vb::Attempt& attempt) {
        auto db = dao::OpenDatabase(
            state().paths.gSystemDbPath + "\\g_sdat.mdb", false, false, ConnectString());
        attempt.on_close([db]() mutable { db.Close(); });
        auto rs = db.OpenRecordset("Select [Value] from Keys where Key = 'Retry_Count'");
        attempt.on_close([rs]() mutable { rs.Close(); });
        limit = rs.Eof() ? 50 : RetryLimitFromValue(rs.Fields(0L).Value());
    });
    if (read)
        vb::retry_state().gRetryLimit = limit;
}

}
