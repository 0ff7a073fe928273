/*
 * Derives the database paths and the connect string afresh at each call, so a change to the
 * folders or password takes effect at the next open.
 */
#include "schema/DataFiles.h"

namespace schema {

std::string joinPath(std::string_view folder, std::string_view file)
{
    std::string path(folder);
    // Trailing separators of either kind go first: "data\" gives "data/gEInfo.mdb". An empty
    // folder gives "/gEInfo.mdb".
    while (!path.empty() && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    path += '/';
    path += file;
    return path;
}

std::string DataFiles::equipmentDb() const { return joinPath(dataPath, "gEInfo.mdb"); }
std::string DataFiles::settingsDb() const { return joinPath(dataPath, "gESecdf.mdb"); }
std::string DataFiles::configDb() const { return joinPath(programPath, "qMain.mdb"); }
std::string DataFiles::connect() const { return "MS Access;PWD=" + password; }

dao::Database openShared(const DataFiles& files, const std::string& path)
{
    return dao::OpenDatabase(path, false, false, files.connect());
}

}
