#include "services/Compaction.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "services/DataLocations.h"
#include "services/Databases.h"
#include "platform/dao/Database.h"
#include "platform/dao/DatabaseFiles.h"
#include "platform/vb/Error.h"
#include "platform/vb/FileMode.h"
#include "platform/vb/Files.h"
#include "platform/vb/PathResolver.h"
#include "platform/vb/ReplacingFile.h"

namespace services {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void raise_in_use(const std::string& path)
{
    vb::raise(3045, "Could not use '" + path + "'; file already in use.", "DAO.DBEngine");
}

bool exists(const std::string& path)
{
    std::error_code ignored;
    return fs::exists(path, ignored);
}

// The temporary copy of a compaction: the file's name with an "X" before
// its extension ("gEInfo.mdb" gives "gEInfoX.mdb").
std::string temporary_copy_name(std::string_view file)
{
    const std::string name(file);
    const auto dot = name.rfind('.');
    if (dot == std::string::npos)
        return name + "X";
    return name.substr(0, dot) + "X" + name.substr(dot);
}

void replace_with(const std::string& temporary, const std::string& target)
{
    // A log that appeared since the file was released belongs to whoever
    // opened it meanwhile; it must not end up beside the new file.
    if (exists(target + "-wal") || exists(target + "-shm"))
        raise_in_use(target);
    // The compacted copy takes the original's place for every account of
    // the site, so it takes its mode and group too.
    const int fd = ::open(temporary.c_str(), O_RDONLY);
    if (fd >= 0) {
        vb::keep_mode_and_group(target, fd);
        ::close(fd);
    }
    std::error_code error;
    fs::rename(temporary, target, error);
    if (error)
        vb::raise_write_error(error.value(), 75, "Path/File access error", "DAO.DBEngine");
    dao::SyncFolderOf(target);
}

}

void CompactOwnDatabase(const std::string& folder, std::string_view file)
{
    // Named as every opener names it, so the file compacted is the file
    // opened, also beside one whose name differs only in case. A link is
    // followed: the file it names is replaced, beside itself, and the link
    // stays.
    const std::string source = vb::FileNamedBy(vb::resolve_unambiguous(DbPathIn(folder, file)));
    std::error_code not_a_file;
    if (!fs::is_regular_file(source, not_a_file))
        vb::raise(3024, "Could not find file '" + source + "'.", "DAO.DBEngine");
    const std::string temporary = (fs::path(source).parent_path() / temporary_copy_name(file)).string();
    // A copy left over, in any spelling, may be the only copy of a database
    // an earlier run lost on its way back.
    const vb::FoundPath left_over = vb::find_path(temporary);
    if (left_over.ambiguous || exists(left_over.path))
        vb::raise(3204, "Database already exists.", "DAO.DBEngine");

    dao::ReleaseWriteAheadLog(source);
    dao::CompactDatabase(source, temporary);
    try {
        replace_with(temporary, source);
    } catch (...) {
        std::error_code ignored;
        fs::remove(temporary, ignored); // ours, written just now: the original still stands
        throw;
    }
}

void ReplaceDatabaseFile(const std::string& replacement, const std::string& target)
{
    if (exists(target)) // a lost file is simply put back
        dao::ReleaseWriteAheadLog(target);
    replace_with(replacement, target);
}

std::int16_t RRP()
{
    try {
        const std::string program_folder = ProgramFolderTrimmed();
        const std::string data_folder = DLOC();
        if (data_folder == "ERROR")
            return 0; // no folder to work in: touch nothing
        CompactOwnDatabase(data_folder, kEquipmentDbName);
        CompactOwnDatabase(data_folder, kSettingsDbName);
        CompactOwnDatabase(SitePathSet() ? data_folder : program_folder, kConfigDbName);
        return 1;
    } catch (const vb::Error&) {
        return 0;
    }
}

}
