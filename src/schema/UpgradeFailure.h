#pragma once

#include "platform/vb/GuardedBlock.h"

namespace schema {

// The report of the two upgrade steps that retry: a box, no log line.
inline vb::FailureReport upgradeFailedReport()
{
    return { "KD319", "Update Failed", "Attempt to update the system has failed.",
        vb::ReportKind::BoxOnly };
}

}
