/*
 * Runs the options load as one guarded block: the switches from eSecurity, the closed-system
 * check, the rights, then the Keys options. The order matters, because the check and the rights
 * both use the switches that the first step puts into the shared state. A repeated attempt starts
 * again from the switches.
 */
#include "settings/LoadSteps.h"

#include "services/EndProgram.h"
#include "services/SharedState.h"
#include "platform/dao/Database.h"
#include "platform/forms/Driver.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/GuardedBlock.h"
#include "settings/AdminFlags.h"
#include "settings/LoadRights.h"
#include "settings/LoadedAdminOptions.h"
#include "services/Databases.h"
#include "settings/ValueRules.h"
#include "settings/frmAdmin.h"

namespace settings {

namespace {

const vb::FailureReport kOptionsError { "KD124", "Retrieval Error", "Could not retrieve data from database." };

// Each box edits its flag when clicked, so setting the box keeps the two equal.
void read_flags(vb::Attempt& attempt)
{
    dao::Database db = services::OpenSettingsDb(attempt);
    dao::ReadTransaction one_read(db);
    // The row kept for the save and the values shown come from two separate queries, so both sit
    // inside the one read transaction.
    const services::LoadedRow loaded = services::LoadedRow::ReadTable(db, "eSecurity", AdminFlagColumns());
    dao::Recordset rs = db.OpenRecordset("SELECT *  FROM eSecurity");
    frmAdmin& f = forms::instance<frmAdmin>();
    for (const AdminFlag& flag : kAdminFlags) {
        const bool on = rules::flag(rs[flag.column]);
        services::state().admin.*flag.flag = on;
        f.option_box(flag.box).set_value(on ? forms::vbChecked : forms::vbUnchecked, forms::FireEvents::Yes);
    }
    rs.Close();
    one_read.commit();
    db.Close();
    // Recorded only after the whole read went through, so a failure before this point keeps the
    // former snapshot.
    loaded_admin_options().flags = loaded;
    // The save compares the switches with the snapshot only while this folder is still the current
    // one.
    loaded_admin_options().dataPath = services::state().data.gDataPath;
}

// The level as a number; a level that is none fails the block here.
void refuse_closed_system(const std::string& accessLevel)
{
    const double level = vb::CDbl(vb::Variant(accessLevel));
    // With SysClose set, level "2" passes and "1" is turned away; text such as "abc" has already
    // raised in CDbl, even on an open system.
    if (!services::state().admin.SysClose || level == 2)
        return;
    forms::MsgBox("The System Administrator has closed the \r\nKELDOR from all accounts.\r\n\r\n"
                  "Contact your System Administrator for details.",
        forms::vbCritical + forms::vbOKOnly, "System Closed");
    services::EndProgram();
}

void load_options(vb::Attempt& attempt)
{
    const std::string level = services::state().account.gAccessLevel;
    read_flags(attempt);
    refuse_closed_system(level);
    ApplyLoadRights(level);
    LoadKeyOptions(attempt, level);
}

}

bool LoadOptions() { return vb::RetryLoop(kOptionsError, load_options); }

}
