/*
 * Makes one guarded attempt at a print and, when the caller gives a cleanup, holds the failure
 * report back until that has run.
 */
#include "printing/StoppablePrint.h"

#include "platform/vb/GuardedBlock.h"
#include "services/windows/WorkProgress.h"

namespace printing {

bool RunStoppablePrint(const vb::FailureReport& report, const std::function<void(vb::Attempt&)>& print,
    const std::function<void()>& before_report)
{
    vb::FailureReport held = report;
    if (before_report)
        held.kind = vb::ReportKind::Silent; // reported below, once BEFORE_REPORT has run
    try {
        if (vb::RetryLoop(held, vb::AttemptLimit::OneTry, print))
            return true;
    } catch (const services::WorkStopped&) {
        // A stop skips before_report, so the caller must do that cleanup itself.
        return false;
    }
    // Without before_report, held kept the report's own kind, so reporting is left to the loop.
    if (before_report) {
        before_report();
        vb::ErrorReport(report);
    }
    return false;
}

}
