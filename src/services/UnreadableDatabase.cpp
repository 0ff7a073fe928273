/*
 * Looks at each database file once during start-up, first for room on its disk and then for
 * faults, and on trouble shows one box and ends the program. One static optional is both the
 * switch and the memory: StartUpFileCheck fills it and its destructor empties it, and outside that
 * lifetime CheckOwnFileBeforeOpen() returns at once. Folders are remembered apart from files, so
 * files that share a folder share one look for room.
 */
#include "services/UnreadableDatabase.h"

#include "platform/dao/FileFault.h"
#include "platform/dao/RoomToRead.h"
#include "platform/forms/Driver.h"
#include "platform/vb/PathResolver.h"
#include "services/Databases.h"
#include "services/EndProgram.h"

#include <filesystem>
#include <optional>
#include <set>
#include <system_error>
#include <vector>

namespace services {

namespace {

// The files and folders looked at so far, while a start-up runs.
struct LookedAt {
    // Held as the callers write them, so two spellings of one path count as two files.
    std::set<std::string> files;
    std::set<std::string> folders;
};

std::optional<LookedAt>& looked_at()
{
    static std::optional<LookedAt> seen;
    return seen;
}

std::string folder_of(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

// The own files that lie in `folder`, as found on disk: they are read side
// by side, so the room is looked for once for all of them.
std::vector<std::string> own_files_in(const std::string& folder)
{
    std::vector<std::string> files;
    for (const std::string& own : { EquipmentDbPath(), SettingsDbPath(), ConfigDbPath() }) {
        const vb::FoundPath found = vb::find_path(own);
        std::error_code error;
        // Folders are compared as text, which works because both sides come from find_path(). A
        // failed look counts as no file instead of throwing.
        if (!found.ambiguous && std::filesystem::is_regular_file(found.path, error) && folder_of(found.path) == folder)
            files.push_back(found.path);
    }
    return files;
}

void check_room_in(const std::string& folder)
{
    // The insert both tests and marks the folder, so a second file in it returns without
    // measuring. The optional must be filled here, which the caller has checked.
    if (!looked_at()->folders.insert(folder).second || dao::RoomToRead(own_files_in(folder)))
        return;
    forms::MsgBox(FullDiskText(folder), forms::vbCritical + forms::vbOKOnly, kFullDiskTitle);
    EndProgram();
}

// Gives an empty text for a fault without a wording; None and Missing never get this far from
// CheckOwnFileBeforeOpen().
std::string what_is_wrong(const dao::FileInspection& inspection)
{
    switch (inspection.fault) {
    case dao::FileFault::Folder:
        return "It is a folder, not a database file.";
    case dao::FileFault::Empty:
        return "The file is empty.";
    case dao::FileFault::NotADatabase:
        return "The file is not a database.";
    case dao::FileFault::CutShort:
        return "The file is cut short: it is smaller than the database it holds.";
    case dao::FileFault::Damaged:
        return "The file is damaged (" + inspection.detail + ").";
    default:
        return {};
    }
}

}

// Keep only one alive at a time: a second would empty the memory, and the first to end would
// switch the looking off for both.
StartUpFileCheck::StartUpFileCheck() { looked_at().emplace(); }
StartUpFileCheck::~StartUpFileCheck() { looked_at().reset(); }

std::string UnreadableDatabaseText(const dao::FileInspection& inspection)
{
    return "The Keldor cannot read its database\r\n" + inspection.path + "\r\n\r\n" + what_is_wrong(inspection)
        + "\r\n\r\nThe Keldor will close without changing anything.";
}

std::string FullDiskText(const std::string& folder)
{
    return "The disk holding the Keldor's databases is full\r\n" + folder
        + "\r\n\r\nThey cannot be read until room is made on that disk."
          "\r\n\r\nThe Keldor will close without changing anything.";
}

void CheckOwnFileBeforeOpen(const std::string& path)
{
    auto& seen = looked_at();
    // The path is marked before it is inspected, so a retried open does not look again. A missing
    // file is marked too, and is not inspected if it appears later in the start-up.
    if (!seen || !seen->files.insert(path).second)
        return;
    // The room first: looking into a file whose log another start left
    // behind already writes to that log's index.
    check_room_in(folder_of(vb::find_path(path).path));
    const dao::FileInspection inspection = dao::InspectDatabaseFile(path);
    if (inspection.fault == dao::FileFault::None || inspection.fault == dao::FileFault::Missing)
        return;
    forms::MsgBox(UnreadableDatabaseText(inspection), forms::vbCritical + forms::vbOKOnly, kUnreadableDatabaseTitle);
    EndProgram();
}

}
