#include "settings/Repair.h"

#include <string>

#include "addin/Compaction.h"
#include "addin/DataLocations.h"
#include "addin/HostLog.h"
#include "platform/forms/Driver.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"
#include "settings/frmAdmin.h"

namespace settings {

namespace {

const vb::FailureReport kRepairFailed { "KD300", "Repair Failed", "Could not repair databases." };

}

void RepairDatabases(frmAdmin& f)
{
    std::string data;
    std::string config;
    vb::skip_on_error([&] { data = vb::UCase(vb::Trim(f.Text1.text())); });
    vb::skip_on_error([&] { config = addin::ProgramFolderTrimmed(); });
    if (data == "$APP")
        vb::skip_on_error([&] { data = addin::ProgramFolderTrimmed(); });

    const bool repaired = vb::RetryLoop(kRepairFailed, vb::AttemptLimit::OneTry, [&](vb::Attempt&) {
        if (!f.Command8.enabled())
            config = data;
        addin::CompactOwnDatabase(vb::Trim(data), "GEINFO");
        addin::CompactOwnDatabase(vb::Trim(config), "QMAIN");
        addin::CompactOwnDatabase(vb::Trim(data), "GESECDF");
    });
    if (!repaired)
        return;
    addin::WriteHostLog("Repaired Databases.");
    forms::MsgBox("Databases succesfully compacted & repaired.", forms::vbInformation + forms::vbOKOnly, "Success");
}

}
