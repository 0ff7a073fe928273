#include "settings/LoadSteps.h"

#include <optional>

#include "services/DataLocations.h"
#include "services/SharedState.h"
#include "platform/dao/Database.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"
#include "settings/LoadAdminOptions.h"
#include "settings/LoadedAdminOptions.h"
#include "services/Databases.h"
#include "settings/ValueRules.h"
#include "settings/frmAdmin.h"

namespace settings {

namespace {

const vb::FailureReport kFoldersError { "KD123", "Retrieval Error", "Could not retrieve data from database." };
const vb::FailureReport kResetError { "KD318", "Update Failed", "Could not update database." };

const std::string kActiveTip = "The path of the active database.";
const std::string kBackupTip = "The path where the backup database will be saved. ";

struct ConfigRow {
    vb::Variant active;
    vb::Variant backup;
};

std::string raw_text(const vb::Variant& stored) { return stored.is_null() ? std::string() : vb::text_of(stored); }

bool is_app_token(const vb::Variant& stored) { return vb::UCase(vb::Trim(raw_text(stored))) == "$APP"; }

void show_folder(forms::TextBox& box, const std::string& text, const std::string& tip)
{
    vb::skip_on_error([&] { box.set_text(text, forms::FireEvents::Yes); });
    vb::skip_on_error([&] { box.set_tool_tip_text(tip); });
}

// The site path wins over the configured folders; the window then shows it
// read-only and offers no picker.
void take_site_path()
{
    auto& data = services::state().data;
    data.gDataPath = services::state().paths.gSitePath;
    data.gBackupPath = services::state().paths.gSitePath;
    frmAdmin& f = forms::instance<frmAdmin>();
    for (forms::TextBox* box : { &f.Text1, &f.Text2 }) {
        vb::skip_on_error([&] { box->set_text(data.gDataPath, forms::FireEvents::Yes); });
        vb::skip_on_error([&] { box->set_locked(true); });
    }
    for (forms::CommandButton* picker : { &f.Command8, &f.Command9 })
        vb::skip_on_error([&] { picker->set_enabled(false); });
}

// The folders as configured, in their own spelling: the data folder not
// trimmed, the backup folder trimmed, "$APP" in either standing for the
// program folder. In capitals they would name other folders, or none, on a
// disk that tells case apart.
void take_folders(const ConfigRow& row)
{
    auto& data = services::state().data;
    const std::string program = services::ProgramFolder();
    frmAdmin& f = forms::instance<frmAdmin>();

    data.gDataPath = raw_text(row.active);
    data.gBackupPath = rules::blank(row.backup) ? "$APP" : rules::text(row.backup);
    if (is_app_token(row.active)) {
        data.gDataPath = program;
        show_folder(f.Text1, "$APP", kActiveTip + " $APP = " + program);
    } else {
        show_folder(f.Text1, data.gDataPath, kActiveTip);
    }
    if (is_app_token(row.backup)) {
        data.gBackupPath = program;
        show_folder(f.Text2, "$APP", kBackupTip + "$APP = " + program);
    } else {
        show_folder(f.Text2, data.gBackupPath, kBackupTip);
    }
}

std::optional<ConfigRow> read_config_row(vb::Attempt& attempt)
{
    dao::Database db = services::OpenConfigDb(attempt);
    std::optional<ConfigRow> row;
    {
        // The row kept for the save's check and the folders shown come from
        // one read.
        dao::ReadTransaction one_read(db);
        loaded_admin_options().folders = services::LoadedRow::ReadTable(db, "eConfig", "ActiveDB, BackupDB");
        dao::Recordset rs = db.OpenRecordset("SELECT ActiveDB, BackupDB FROM eConfig");
        if (!rs.Eof())
            row = ConfigRow { rs["ActiveDB"], rs["BackupDB"] };
        rs.Close();
    }
    db.Close(); // the reset may rewrite the file next
    return row;
}

void load_folders(vb::Attempt& attempt, bool& reset_done)
{
    for (;;) {
        if (services::SitePathSet()) {
            take_site_path();
            return;
        }
        const std::optional<ConfigRow> row = read_config_row(attempt);
        if (row && !rules::blank(row->active)) {
            take_folders(*row);
            return;
        }
        // One reset per load: a table that stays unusable after it would
        // otherwise be reset and re-read for ever.
        if (reset_done)
            vb::raise(3021, "No current record: eConfig holds no data folder, even after its reset.", "Keldor");
        if (row)
            services::state().data.gDataPath = "$APP";
        reset_done = true;
        ResetDbConfig();
    }
}

}

bool LoadFolders()
{
    bool reset_done = false;
    return vb::RetryLoop(kFoldersError, [&](vb::Attempt& attempt) { load_folders(attempt, reset_done); });
}

void ResetDbConfig()
{
    vb::RetryLoop(kResetError, [](vb::Attempt& attempt) {
        dao::Database db = services::OpenConfigDb(attempt, dao::AttemptWork::Writes);
        db.Execute("DELETE * from eConfig", dao::dbFailOnError);
        db.Execute("INSERT into eCONFIG (ActiveDB, BackupDB) values ('$APP','$APP')", dao::dbFailOnError);
    });
}

}
