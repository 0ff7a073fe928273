#pragma once

#include <string>

#include "platform/dao/Constants.h"

namespace dao {
class Database;
}
namespace vb {
class Attempt;
}

namespace settings {

// The add-in's own files: qMain.mdb in the program folder, gESecdf.mdb and
// gEInfo.mdb in the data folder (gDataPath as it is at the call).
std::string ConfigDbPath();
std::string SettingsDbPath();
std::string EquipmentDbPath();

// Opens a file shared and read-write with the site's connect string for one
// attempt of a guarded block, which closes it when the attempt ends.
dao::Database OpenForAttempt(vb::Attempt& attempt, const std::string& path);

// The same, and the attempt's writes to the file are one transaction:
// committed when the attempt completes, rolled back when it fails.
dao::Database OpenForWriting(vb::Attempt& attempt, const std::string& path);

// Runs an action query with its values bound, failing on a rule-breaking
// row, and raises when it changed no row: a setting that was not stored
// must not pass for saved. `setting` names it in the error.
void ExecuteStoring(dao::Database& db, const std::string& sql, const dao::Params& params,
    const std::string& setting);

}
