#pragma once

#include <string>
#include <string_view>

namespace services {

// The program folder as the platform reports it, and without a final
// separator ("C:\" becomes "C:"; a folder that does not end in one is kept).
std::string ProgramFolder();
std::string ProgramFolderTrimmed();

// The site path counts as set when it is not blank.
bool SitePathSet();

// The data or backup folder from eConfig in qMain.mdb ("ActiveDB" or
// "BackupDB"): the site path when set, exactly as stored; "$APP" the program
// folder; a blank value the program folder too; "ERROR" when there
// is no row or the file cannot be read in 50 attempts. Reports nothing.
std::string ReadConfiguredFolder(std::string_view column);

// A folder as it exists on disk, in its real case with "/" separators, for
// answers other programs open: a folder stored upper-cased names none on a
// case-sensitive file system. A folder not found, and "ERROR", stay as given.
std::string AsOnDisk(const std::string& folder);

// The folder members of clsMain and the data folder of the windows opened
// without the main window, as they exist on disk.
std::string CLOC();
std::string DLOC();
std::string ELOC();
std::string GetActiveDbPath();

}
