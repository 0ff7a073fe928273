/*
 * Works out the folders the program uses. A site path in shared state overrides the configured
 * folders; otherwise a folder comes from the eConfig table of qMain.mdb in the program folder.
 * "ERROR" travels as an ordinary string, even through AsOnDisk, so a caller must compare for it
 * before using the answer as a folder.
 */
#include "services/DataLocations.h"

#include "services/SharedState.h"
#include "services/SiteSecrets.h"
#include "platform/dao/Database.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/PathResolver.h"
#include "platform/vb/Strings.h"

#include <filesystem>
#include <system_error>

namespace services {

namespace {

// On Linux "/" separates folders as "\" does in stored paths.
bool ends_with_separator(std::string_view text)
{
    return !text.empty() && (text.back() == '\\' || text.back() == '/');
}

// The folder a configured value names, before "$APP" is looked at.
std::string folder_of_value(const vb::Variant& value, const std::string& program_folder)
{
    const std::string text = vb::text_of(value);
    if (value.is_null() || vb::Trim(text).empty())
        return program_folder; // its own spelling: in capitals it names no folder here
    // Only a separator that is the very last character goes: "C:\Data\" gives "C:\Data", but with
    // a blank after it the separator stays.
    if (ends_with_separator(text))
        return vb::Trim(text.substr(0, text.size() - 1));
    return vb::Trim(text);
}

std::string read_folder(const std::string& sql)
{
    if (SitePathSet())
        return state().paths.gSitePath;
    const std::string program_folder = ProgramFolderTrimmed();
    // This answer remains when no attempt gets as far as a row.
    std::string result = "ERROR";
    // The host asks for folders and takes "ERROR" for an answer: no report.
    const vb::FailureReport silent { {}, {}, {}, vb::ReportKind::Silent };
    vb::RetryLoop(silent, vb::AttemptLimit::Fixed50, [&](vb::Attempt& attempt) {
        auto db = dao::OpenDatabase(program_folder + "\\qMain.mdb", false, false, ConnectString());
        // Registered straight after the open, so a failure in a later step still finds the closer
        // in place.
        attempt.on_close([db]() mutable { db.Close(); });
        auto rs = db.OpenRecordset(sql);
        attempt.on_close([rs]() mutable { rs.Close(); });
        if (rs.Eof()) {
            // Set again because an earlier attempt could have put a folder here before it failed.
            result = "ERROR";
            return;
        }
        result = folder_of_value(rs.Fields(0L).Value(), program_folder);
        // "$app" matches too. It gives the program folder with any final separator kept, whereas a
        // blank value gives the trimmed form.
        if (vb::UCase(vb::Trim(result)) == "$APP")
            result = ProgramFolder();
    });
    return result;
}

}

std::string ProgramFolder() { return vb::app_path(); }

std::string ProgramFolderTrimmed()
{
    std::string folder = ProgramFolder();
    // At most one separator goes, so "/" becomes an empty string.
    if (ends_with_separator(folder))
        folder.pop_back();
    return folder;
}

bool SitePathSet() { return !vb::Trim(state().paths.gSitePath).empty(); }

std::string ReadConfiguredFolder(std::string_view column)
{
    return read_folder("SELECT " + std::string(column) + "  FROM eConfig");
}

std::string AsOnDisk(const std::string& folder)
{
    if (folder.empty() || folder == "ERROR")
        return folder;
    const std::string found = vb::resolve_path(folder);
    std::error_code error;
    // This overload does not throw; a check that fails counts as not found, and the folder goes
    // back as given.
    return std::filesystem::exists(found, error) ? found : folder;
}

std::string CLOC()
{
    std::string folder;
    // An error leaves the folder empty, which AsOnDisk returns untouched.
    vb::skip_on_error([&] { folder = ProgramFolderTrimmed(); });
    return AsOnDisk(folder);
}

std::string DLOC() { return AsOnDisk(ReadConfiguredFolder("ActiveDB")); }
std::string ELOC() { return AsOnDisk(ReadConfiguredFolder("BackupDB")); }
std::string GetActiveDbPath() { return AsOnDisk(read_folder("SELECT ActiveDB FROM eConfig")); }

}
