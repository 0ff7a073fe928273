/*
 * Compacts the three database files in a single guarded try, after working out which folder each
 * lies in. The folders are settled before the try, each step shielded from errors, and the log
 * line and the message follow only when all three compactions went through.
 */
#include "settings/Repair.h"

#include <string>

#include "services/Compaction.h"
#include "services/DataLocations.h"
#include "services/Databases.h"
#include "services/HostLog.h"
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
    vb::skip_on_error([&] { data = vb::Trim(f.Text1.text()); });
    vb::skip_on_error([&] { config = services::ProgramFolderTrimmed(); });
    // The token is matched in any case and after trimming, so " $app " also stands for the program
    // folder.
    if (vb::UCase(data) == "$APP")
        vb::skip_on_error([&] { data = services::ProgramFolderTrimmed(); });

    const bool repaired = vb::RetryLoop(kRepairFailed, vb::AttemptLimit::OneTry, [&](vb::Attempt&) {
        // Uses the data folder after the token was replaced, so qMain.mdb is never looked for
        // under "$APP" itself.
        if (!f.Command8.enabled())
            config = data;
        services::CompactOwnDatabase(vb::Trim(data), services::kEquipmentDbName);
        services::CompactOwnDatabase(vb::Trim(config), services::kConfigDbName);
        services::CompactOwnDatabase(vb::Trim(data), services::kSettingsDbName);
    });
    if (!repaired)
        return;
    services::WriteHostLog("Repaired Databases.");
    forms::MsgBox("Databases succesfully compacted & repaired.", forms::vbInformation + forms::vbOKOnly, "Success");
}

}
