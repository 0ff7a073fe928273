#include "admintools/BackupRestore.h"

#include <fcntl.h>
#include <unistd.h>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <future>
#include <memory>

#include "platform/dao/Database.h"
#include "platform/vb/Error.h"
#include "platform/vb/FileMode.h"
#include "platform/vb/PathResolver.h"
#include "platform/vb/Strings.h"
#include "services/Compaction.h"

namespace admintools {

namespace {

namespace fs = std::filesystem;

constexpr const char* kSource = "frmBackup";

// A temporary file of ours beside the target. One left by an earlier run
// that failed is a copy we made, never the only copy of anything: the live
// file and the backup stand under their own names.
std::string temporary_for(const std::string& target, const char* suffix)
{
    std::string temporary = target + suffix;
    std::error_code ignored;
    for (const char* side : { "", "-journal", "-wal", "-shm" })
        fs::remove(temporary + side, ignored);
    return temporary;
}

void remove_quietly(const std::string& path)
{
    std::error_code ignored;
    for (const char* side : { "", "-journal", "-wal", "-shm" })
        fs::remove(path + side, ignored);
}

void require_folder(const std::string& file)
{
    std::error_code ignored;
    const fs::path folder = fs::path(file).parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ignored))
        vb::raise(76, "Path not found: '" + folder.string() + "'.", kSource);
}

using Connection = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

// The first column of the first row, or the engine's complaint when the
// statement fails (a file that is not a database, a damaged page).
std::string single_text(sqlite3* db, const char* sql)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK)
        return sqlite3_errmsg(db);
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, &sqlite3_finalize);
    const int stepped = sqlite3_step(statement.get());
    if (stepped != SQLITE_ROW)
        return stepped == SQLITE_DONE ? std::string() : std::string(sqlite3_errmsg(db));
    const auto* text = sqlite3_column_text(statement.get(), 0);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// A copy is only put in place once it reads back as a sound database that
// holds the equipment tables. The restore checks every page; the backup,
// written just now from a sound file, the structure only.
void check_copy(const std::string& copy, bool full_check)
{
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(copy.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    Connection db(raw, &sqlite3_close);
    if (opened != SQLITE_OK)
        vb::raise(3343, "The copy cannot be read (" + std::string(sqlite3_errmsg(db.get())) + ").", kSource);
    const std::string verdict
        = single_text(db.get(), full_check ? "PRAGMA integrity_check(1)" : "PRAGMA quick_check(1)");
    if (verdict != "ok")
        vb::raise(3343, "The copy is damaged (" + verdict + ").", kSource);
    const std::string tables = single_text(db.get(),
        "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('Equip', 'Class', 'TemplateValue')");
    if (tables != "3")
        vb::raise(3343, "The file is not an equipment database.", kSource);
}

// A page-by-page copy through the database engine: it reads one consistent
// state of the source, its log included. The copy is not flushed here: see
// flush_and_check.
void copy_database(const std::string& source, const std::string& copy)
{
    sqlite3* raw_source = nullptr;
    const int opened = sqlite3_open_v2(source.c_str(), &raw_source, SQLITE_OPEN_READONLY, nullptr);
    Connection from(raw_source, &sqlite3_close);
    if (opened != SQLITE_OK)
        vb::raise(3051, "Cannot open '" + source + "' (" + sqlite3_errmsg(from.get()) + ").", kSource);
    sqlite3_busy_timeout(from.get(), 5000);
    sqlite3* raw_copy = nullptr;
    const int created = sqlite3_open_v2(copy.c_str(), &raw_copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Connection to(raw_copy, &sqlite3_close);
    if (created != SQLITE_OK)
        vb::raise(75, "Cannot write '" + copy + "' (" + sqlite3_errmsg(to.get()) + ").", kSource);
    // A temporary file needs no journal of its own, and no flush of each
    // write: a failed copy is removed whole, and a finished one is flushed
    // once, before it is put in place.
    sqlite3_exec(to.get(), "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    sqlite3_backup* backup = sqlite3_backup_init(to.get(), "main", from.get(), "main");
    if (!backup)
        vb::raise(75, "Cannot copy '" + source + "' (" + sqlite3_errmsg(to.get()) + ").", kSource);
    int stepped = SQLITE_OK;
    do {
        stepped = sqlite3_backup_step(backup, -1);
        if (stepped == SQLITE_BUSY || stepped == SQLITE_LOCKED)
            sqlite3_sleep(50);
    } while (stepped == SQLITE_OK || stepped == SQLITE_BUSY || stepped == SQLITE_LOCKED);
    sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE) {
        const std::string reason = sqlite3_errstr(stepped);
        vb::raise(stepped == SQLITE_NOTADB || stepped == SQLITE_CORRUPT ? 3343 : 75,
            "Cannot copy '" + source + "' (" + reason + ").", kSource);
    }
    // The copy takes the source's log mode with its pages; as a file on its
    // own it must not leave a log beside itself when it is next opened.
    if (sqlite3_exec(to.get(), "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr) != SQLITE_OK)
        vb::raise(75, "Cannot write '" + copy + "' (" + sqlite3_errmsg(to.get()) + ").", kSource);
}

// Flushes a file to disk; answers 0 or the system's error number. Runs on a
// thread of its own, so it reports rather than raises.
int flush_file(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return errno;
    const int flushed = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return flushed;
}

// The copy goes to disk while it is read back and checked: the two take
// about as long as each other, and the copy is put in place only when both
// succeeded.
void flush_and_check(const std::string& copy, bool full_check)
{
    auto flushed = std::async(std::launch::async, flush_file, copy);
    check_copy(copy, full_check);
    if (const int error = flushed.get(); error != 0)
        vb::raise(75, "Cannot write '" + copy + "' (" + std::strerror(error) + ").", kSource);
}

void sync_folder_of(const std::string& path)
{
    const std::string folder = fs::path(path).parent_path().string();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// The copy takes the live file's mode and group: the backup holds the same
// data and the same accounts of the site reach it.
void publish_backup(const std::string& copy, const std::string& original, const std::string& target)
{
    const int fd = ::open(copy.c_str(), O_RDONLY);
    if (fd >= 0) {
        vb::keep_mode_and_group(original, fd);
        ::close(fd);
    }
    std::error_code error;
    fs::rename(copy, target, error);
    if (error)
        vb::raise(75, "Path/File access error: '" + target + "' (" + error.message() + ").", kSource);
    sync_folder_of(target);
}

}

std::string DatabaseFileIn(const std::string& activeFolder) { return vb::UCase(activeFolder + "\\GEINFO.MDB"); }

std::string BackupFileIn(const std::string& backupFolder) { return vb::UCase(backupFolder + "\\GEINFO.BAK"); }

void BackupDatabase(const std::string& activeFolder, const std::string& backupFolder)
{
    const std::string source = vb::resolve_path(DatabaseFileIn(activeFolder));
    const std::string target = vb::resolve_path(BackupFileIn(backupFolder));
    std::error_code ignored;
    if (!fs::is_regular_file(source, ignored))
        vb::raise(3024, "Could not find file '" + source + "'.", kSource);
    require_folder(target);

    // The copy reads through the database engine, so changes still in the
    // live file's log are part of it; it is flushed before it gets its name.
    const std::string copy = temporary_for(target, ".NEW");
    try {
        copy_database(source, copy);
        flush_and_check(copy, false);
        publish_backup(copy, source, target);
    } catch (...) {
        remove_quietly(copy);
        throw;
    }
}

std::string FindBackupFile(const std::string& backupFolder)
{
    const std::string folder = vb::resolve_path(vb::UCase(backupFolder));
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code not_a_file;
        if (vb::UCase(vb::Trim(it->path().filename().string())) == "GEINFO.BAK"
            && it->is_regular_file(not_a_file))
            return it->path().string();
    }
    return {};
}

void RestoreDatabase(const std::string& activeFolder, const std::string& backupFile)
{
    const std::string live = vb::resolve_path(DatabaseFileIn(activeFolder));
    require_folder(live);

    // The backup is copied beside the live file and checked there; only a
    // sound copy takes the live file's place.
    const std::string copy = temporary_for(live, ".RESTORE");
    try {
        copy_database(backupFile, copy);
        flush_and_check(copy, true);
        services::ReplaceDatabaseFile(copy, live);
    } catch (...) {
        remove_quietly(copy);
        throw;
    }
}

}
