/*
 * Builds the paths of the three database files, opens a file for an attempt, and runs updates that
 * must reach a row. The two openers differ only in whether the attempt's work is declared as
 * reading or writing.
 */
#include "settings/OwnDatabases.h"

#include "services/DataLocations.h"
#include "services/SharedState.h"
#include "services/SiteSecrets.h"
#include "platform/dao/AttemptDatabase.h"
#include "platform/dao/Database.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"

namespace settings {

std::string ConfigDbPath() { return services::ProgramFolderTrimmed() + "\\qMain.mdb"; }
// The separator is added here: a data path of C:\Data gives C:\Data\gESecdf.mdb.
std::string SettingsDbPath() { return services::state().data.gDataPath + "\\gESecdf.mdb"; }
std::string EquipmentDbPath() { return services::state().data.gDataPath + "\\gEInfo.mdb"; }

dao::Database OpenForAttempt(vb::Attempt& attempt, const std::string& path)
{
    return dao::OpenForAttempt(attempt, path, services::ConnectString(), dao::AttemptWork::Reads);
}

dao::Database OpenForWriting(vb::Attempt& attempt, const std::string& path)
{
    return dao::OpenForAttempt(attempt, path, services::ConnectString(), dao::AttemptWork::Writes);
}

void ExecuteStoring(dao::Database& db, const std::string& sql, const dao::Params& params,
    const std::string& setting)
{
    db.Execute(sql, dao::dbFailOnError, params);
    // An update whose condition matches no row is no error to the engine, so dbFailOnError alone
    // would let it pass.
    if (db.RecordsAffected() == 0)
        vb::raise(3021, "No current record: the row of " + setting + " is missing, so nothing was stored.",
            "DAO.Database");
}

}
