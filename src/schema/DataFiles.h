#pragma once

#include <string>
#include <string_view>

#include "platform/dao/Database.h"

namespace schema {

// Where the add-in's own databases lie and how they are opened. The add-in's
// start-up fills it from its shared state (the data folder, the program
// folder, the shared database password from the site's settings file).
struct DataFiles {
    std::string dataPath;    // folder of gEInfo.mdb and gESecdf.mdb
    std::string programPath; // folder of qMain.mdb
    std::string password;    // the shared database password

    std::string equipmentDb() const; // gEInfo.mdb in the data folder
    std::string settingsDb() const;  // gESecdf.mdb in the data folder
    std::string configDb() const;    // qMain.mdb in the program folder
    std::string connect() const;     // the Jet connect string with the password
};

// `folder` joined with `file`, one separator between them.
std::string joinPath(std::string_view folder, std::string_view file);

// Opens one of the files shared and read-write, as every data routine does.
dao::Database openShared(const DataFiles& files, const std::string& path);

}
