#include "services/Compaction.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "services/DataLocations.h"
#include "platform/dao/Database.h"
#include "platform/vb/Error.h"
#include "platform/vb/FileMode.h"
#include "platform/vb/PathResolver.h"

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

// Takes the file for this process alone and leaves it in rollback-journal
// mode: the write-ahead log is checkpointed into the file and removed. A
// connection that holds the file open, even idle, keeps its lock and makes
// this fail; compacting under it would hand it a file it no longer sees.
void release_write_ahead_log(const std::string& path)
{
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, &sqlite3_close);
    if (opened != SQLITE_OK)
        vb::raise(3051, "The Microsoft Jet database engine cannot open the file '" + path + "'.", "DAO.DBEngine");
    sqlite3_busy_timeout(db.get(), static_cast<int>(dao::busy_timeout().count()));

    sqlite3_stmt* raw_statement = nullptr;
    if (sqlite3_prepare_v2(db.get(), "PRAGMA journal_mode=DELETE", -1, &raw_statement, nullptr) != SQLITE_OK)
        vb::raise(3343, "Unrecognized database format '" + path + "'.", "DAO.DBEngine");
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw_statement, &sqlite3_finalize);
    const int stepped = sqlite3_step(statement.get());
    if (stepped == SQLITE_NOTADB)
        vb::raise(3343, "Unrecognized database format '" + path + "'.", "DAO.DBEngine");
    const auto* mode = stepped == SQLITE_ROW ? sqlite3_column_text(statement.get(), 0) : nullptr;
    if (!mode || std::string(reinterpret_cast<const char*>(mode)) != "delete")
        raise_in_use(path);
}

// The rename is only durable once the folder's entry is on disk.
void sync_folder(const std::string& path)
{
    const std::string folder = fs::path(path).parent_path().string();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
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
        vb::raise(75, "Path/File access error", "DAO.DBEngine");
    sync_folder(target);
}

}

void CompactOwnDatabase(const std::string& folder, const std::string& base)
{
    const std::string source = vb::resolve_path(folder + "\\" + base + ".MDB");
    const std::string temporary = vb::resolve_path(folder + "\\" + base + "X.MDB");
    std::error_code not_a_file;
    if (!fs::is_regular_file(source, not_a_file))
        vb::raise(3024, "Could not find file '" + source + "'.", "DAO.DBEngine");
    if (exists(temporary))
        vb::raise(3204, "Database already exists.", "DAO.DBEngine");

    release_write_ahead_log(source);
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
        release_write_ahead_log(target);
    replace_with(replacement, target);
}

std::int16_t RRP()
{
    try {
        const std::string program_folder = ProgramFolderTrimmed();
        const std::string data_folder = DLOC();
        if (data_folder == "ERROR")
            return 0; // no folder to work in: touch nothing
        CompactOwnDatabase(data_folder, "GEINFO");
        CompactOwnDatabase(data_folder, "GESECDF");
        CompactOwnDatabase(SitePathSet() ? data_folder : program_folder, "QMAIN");
        return 1;
    } catch (const vb::Error&) {
        return 0;
    }
}

}
