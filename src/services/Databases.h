#pragma once

// The one way to reach each of the add-in's own database files: the path is
// built here from the folders the add-in works in, and a file is opened with
// the site's connect string, through the path resolver of the database layer.

#include <string>
#include <string_view>

#include "platform/dao/AttemptDatabase.h"
#include "platform/dao/Database.h"

namespace vb {
class Attempt;
}

namespace services {

inline constexpr std::string_view kEquipmentDbName = "gEInfo.mdb";
inline constexpr std::string_view kSettingsDbName = "gESecdf.mdb";
inline constexpr std::string_view kConfigDbName = "qMain.mdb";

// A database file in a folder, stored the Windows way ("<folder>\<file>"); a
// trailing separator of the folder is not doubled.
std::string DbPathIn(std::string_view folder, std::string_view file);

// The equipment file and the settings file in the data folder (as it is at
// the call), and the configuration file with the saved queries in the
// program folder.
std::string EquipmentDbPath();
std::string SettingsDbPath();
std::string ConfigDbPath();

// Opens a file for one attempt of a guarded block: closed when the attempt
// ends; a writing attempt is one transaction, committed when the attempt
// completes and rolled back when it fails.
dao::Database OpenEquipmentDb(vb::Attempt& attempt, dao::AttemptWork work = dao::AttemptWork::Reads);
dao::Database OpenSettingsDb(vb::Attempt& attempt, dao::AttemptWork work = dao::AttemptWork::Reads);
dao::Database OpenConfigDb(vb::Attempt& attempt, dao::AttemptWork work = dao::AttemptWork::Reads);

// Any other file of the site or of a sibling, for one attempt.
dao::Database OpenDbForAttempt(vb::Attempt& attempt, const std::string& path,
    dao::AttemptWork work = dao::AttemptWork::Reads);

// Opens the equipment file outside a guarded block, for code that skips a
// failing statement and goes on; the caller closes it.
dao::Database OpenEquipmentDb();

}
