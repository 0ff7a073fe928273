#include "settings/SaveAdminOptions.h"

#include "services/DataLocations.h"
#include "services/Databases.h"
#include "services/LoggedChanges.h"
#include "services/LoadedRow.h"
#include "services/SharedState.h"
#include "platform/dao/Database.h"
#include "platform/forms/Driver.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"
#include "settings/AdminFlags.h"
#include "settings/LoadAdminOptions.h"
#include "settings/LoadedAdminOptions.h"
#include "settings/LoadedKeys.h"
#include "settings/frmAdmin.h"

namespace settings {

namespace {

const vb::FailureReport kFoldersError { "KD125", "Update Failed", "Could not update database!" };
const vb::FailureReport kOptionsError { "KD126", "Update Error", "Could not update database!" };

// Runs an action query with its values bound, failing on a rule-breaking
// row, and raises when it changed no row: a setting that was not stored
// must not pass for saved. `setting` names it in the error.
void ExecuteStoring(dao::Database& db, const std::string& sql, const dao::Params& params,
    const std::string& setting)
{
    db.Execute(sql, dao::dbFailOnError, params);
    if (db.RecordsAffected() == 0)
        vb::raise(3021, "No current record: the row of " + setting + " is missing, so nothing was stored.",
            "DAO.Database");
}

bool ticked(const forms::CheckBox& box) { return box.value() == forms::vbChecked; }

struct Folders {
    std::string data;
    std::string backup;
};

// Stores a folder box: "$APP" as the token, any other text as the box
// holds it, in its own spelling. Gives the folder it now stands for.
std::string store_folder(dao::Database& db, const char* column, const std::string& boxText)
{
    const bool app = vb::UCase(vb::Trim(boxText)) == "$APP";
    const std::string value = app ? "$APP" : boxText;
    ExecuteStoring(db, std::string("Update eConfig set ") + column + " = ?", { value }, column);
    return app ? services::ProgramFolder() : value;
}

services::SaveOutcome save_folders(const frmAdmin& f)
{
    auto& data = services::state().data;
    if (services::SitePathSet()) {
        data.gDataPath = services::state().paths.gSitePath;
        data.gBackupPath = services::state().paths.gSitePath;
        return services::SaveOutcome::Stored;
    }
    Folders chosen;
    const services::SaveOutcome outcome = services::SaveOverLoaded(kFoldersError, [&](vb::Attempt& attempt) {
        dao::Database db = services::OpenConfigDb(attempt, dao::AttemptWork::Writes);
        if (!loaded_admin_options().folders.StillStored(db))
            return false;
        chosen.data = store_folder(db, "ActiveDB", f.Text1.text());
        chosen.backup = store_folder(db, "BackupDB", f.Text2.text());
        return true;
    });
    if (outcome == services::SaveOutcome::Stored) {
        data.gDataPath = chosen.data;
        data.gBackupPath = chosen.backup;
    }
    return outcome;
}

struct KeyBox {
    const char* key;
    const char* on;
    const char* off;
};

constexpr KeyBox kMissingMsg { "MISSMSG", "YES", "NO" };
constexpr KeyBox kConfirm { "CNFBYP", "YES", "NO" };
constexpr KeyBox kAutoSize { "FRMAUTO", "1", "0" };

void store_key(dao::Database& db, const KeyBox& key, const forms::CheckBox& box)
{
    ExecuteStoring(db, "Update Keys set [VAL] = ? where KEY = ?", { ticked(box) ? key.on : key.off, key.key },
        key.key);
}

// Whether the switches and keys are still as loaded. Those of another data
// folder than the one they were loaded from were never shown: the window's
// values then go there as they stand.
bool options_as_loaded(dao::Database& equipment, dao::Database& security)
{
    const LoadedAdminOptions& loaded = loaded_admin_options();
    if (loaded.dataPath != services::state().data.gDataPath)
        return true;
    return loaded.flags.StillStored(security) && loaded_keys().StillStored(equipment, AdminOptionKeys());
}

// The data folder is the one just chosen. The two files cannot commit as
// one, and an attempt commits its files in the order it opened them: the
// display switches of the equipment file go first and the rights of the
// settings file last. So a failed last commit can leave only the display
// switches stored (the next attempt stores the same values again), never
// rights that nobody was told were saved.
services::SaveOutcome save_options(frmAdmin& f)
{
    const services::SaveOutcome outcome = services::SaveOverLoaded(kOptionsError, [&](vb::Attempt& attempt) {
        dao::Database equipment = services::OpenEquipmentDb(attempt, dao::AttemptWork::Writes);
        dao::Database security = services::OpenSettingsDb(attempt, dao::AttemptWork::Writes);
        if (!options_as_loaded(equipment, security))
            return false;
        store_key(equipment, kMissingMsg, f.Check8);
        store_key(equipment, kConfirm, f.Check18);
        store_key(equipment, kAutoSize, f.Check19);
        for (const AdminFlag& flag : kAdminFlags)
            ExecuteStoring(security, "Update eSecurity set " + std::string(flag.column) + " = ?",
                { ticked(f.option_box(flag.box)) ? "1" : "0" }, std::string(flag.column));
        services::LogWithChange(attempt, equipment, "Updated administrative options.");
        return true;
    });
    if (outcome == services::SaveOutcome::Stored) {
        auto& k = services::state().keys;
        k.gBypassMissingMsg = ticked(f.Check8);
        k.gBypassConfirm = ticked(f.Check18);
        k.gAutoSizeForms = ticked(f.Check19);
    }
    return outcome;
}

// Runs the two steps in order, the second only after the first stored;
// tells the user when the options could not be loaded, or when another
// copy's change stopped a step.
bool save_steps(frmAdmin& f)
{
    if (!services::SavableAsLoaded(services::state().settings.gSettingsLoaded, "option"))
        return false;
    services::SaveOutcome step = save_folders(f);
    if (step == services::SaveOutcome::Stored)
        step = save_options(f);
    if (step == services::SaveOutcome::ChangedElsewhere)
        services::ShowChangedElsewhere("option");
    return step == services::SaveOutcome::Stored;
}

}

void SaveAdminOptions()
{
    frmAdmin& f = forms::instance<frmAdmin>();
    if (!save_steps(f))
        return;
    if (!services::state().keys.gBypassConfirm)
        forms::MsgBox("Administrative options updated.", forms::vbInformation + forms::vbOKOnly, "Success");
    vb::skip_on_error([&] { f.unload(); });
    LoadAdminOptions();
}

}
