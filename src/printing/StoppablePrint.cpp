#include "printing/StoppablePrint.h"

#include "platform/vb/GuardedBlock.h"
#include "services/windows/WorkProgress.h"

namespace printing {

bool RunStoppablePrint(const vb::FailureReport& report, const std::function<void(vb::Attempt&)>& print)
{
    try {
        return vb::RetryLoop(report, vb::AttemptLimit::OneTry, print);
    } catch (const services::WorkStopped&) {
        return false;
    }
}

}
