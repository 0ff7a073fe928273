/*
 * Builds the paths of three database files and opens them with one connect string. The equipment
 * and settings files lie in the data folder held in shared state, the configuration file in the
 * program folder. The openers of these files run CheckOwnFileBeforeOpen first; OpenDbForAttempt,
 * which takes any path, does not.
 */
#include "services/Databases.h"

#include "services/DataLocations.h"
#include "services/SharedState.h"
#include "services/SiteSecrets.h"
#include "services/UnreadableDatabase.h"

namespace services {

std::string DbPathIn(std::string_view folder, std::string_view file)
{
    std::string path(folder);
    // An empty folder gets no separator, so the result is then the bare file name rather than a
    // path from the root.
    if (!path.empty() && path.back() != '\\' && path.back() != '/')
        path += '\\';
    path += file;
    return path;
}

std::string EquipmentDbPath() { return DbPathIn(state().data.gDataPath, kEquipmentDbName); }
std::string SettingsDbPath() { return DbPathIn(state().data.gDataPath, kSettingsDbName); }
std::string ConfigDbPath() { return DbPathIn(ProgramFolderTrimmed(), kConfigDbName); }

dao::Database OpenDbForAttempt(vb::Attempt& attempt, const std::string& path, dao::AttemptWork work)
{
    return dao::OpenForAttempt(attempt, path, ConnectString(), work);
}

namespace {

dao::Database open_own_file(vb::Attempt& attempt, const std::string& path, dao::AttemptWork work)
{
    CheckOwnFileBeforeOpen(path);
    return OpenDbForAttempt(attempt, path, work);
}

}

dao::Database OpenEquipmentDb(vb::Attempt& attempt, dao::AttemptWork work)
{
    return open_own_file(attempt, EquipmentDbPath(), work);
}

dao::Database OpenSettingsDb(vb::Attempt& attempt, dao::AttemptWork work)
{
    return open_own_file(attempt, SettingsDbPath(), work);
}

dao::Database OpenConfigDb(vb::Attempt& attempt, dao::AttemptWork work)
{
    return open_own_file(attempt, ConfigDbPath(), work);
}

dao::Database OpenEquipmentDb()
{
    // The path is taken once, so the check and the open concern the same file.
    const std::string path = EquipmentDbPath();
    CheckOwnFileBeforeOpen(path);
    return dao::OpenDatabase(path, false, false, ConnectString());
}

}
