/*
 * Works on whole SQLite files through connections that last for one call, so no state is carried
 * between calls. open_file hands back a handle and a result code together; the handle is kept even
 * after a failed open, because the engine's error text is read from it. Copying and releasing the
 * log raise vb errors when they fail, while checking returns a verdict.
 */
#include "platform/dao/DatabaseFiles.h"

#include "platform/dao/Database.h"
#include "platform/dao/FileSystem.h"
#include "platform/vb/Error.h"
#include "platform/vb/Files.h"

#include <sqlite3.h>

#include <cerrno>
#include <memory>

namespace dao {

namespace {

using Connection = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

Connection open_file(const std::string& path, int flags, int& opened)
{
    sqlite3* raw = nullptr;
    opened = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    return Connection(raw, &sqlite3_close);
}

// The first column of the first row, or the engine's complaint when the
// statement fails (a file that is not a database, a damaged page).
std::string single_text(sqlite3* db, const char* sql)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK)
        return sqlite3_errmsg(db);
    // Finalised on return, before the caller's connection closes: sqlite3_close refuses while a
    // statement is still open.
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, &sqlite3_finalize);
    const int stepped = sqlite3_step(statement.get());
    if (stepped != SQLITE_ROW)
        return stepped == SQLITE_DONE ? std::string() : std::string(sqlite3_errmsg(db));
    // The text belongs to the statement, so it is copied into the returned string before the
    // finaliser runs; a NULL column comes back as empty.
    const auto* text = sqlite3_column_text(statement.get(), 0);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// The copy could not be written; a full disk is named as such, whether the
// engine says so or the system's error behind its failure does.
[[noreturn]] void raise_copy_failure(sqlite3* to, int result, std::string description, const std::string& source)
{
    // The low byte is the primary code: an extended 778 gives 778 & 0xff = 10, which is not
    // SQLITE_FULL (13), so the system's error is asked for instead.
    const int error = (result & 0xff) == SQLITE_FULL ? ENOSPC : sqlite3_system_errno(to);
    vb::raise_write_error(error, 75, std::move(description), source);
}

}

void BackupToFile(const std::string& source, const std::string& copy, const std::string& errorSource)
{
    int opened = SQLITE_OK;
    Connection from = open_file(source, SQLITE_OPEN_READONLY, opened);
    if (opened != SQLITE_OK)
        vb::raise(3051, "Cannot open '" + source + "' (" + sqlite3_errmsg(from.get()) + ").", errorSource);
    sqlite3_busy_timeout(from.get(), 5000);
    Connection to = open_file(copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, opened);
    if (opened != SQLITE_OK)
        raise_copy_failure(to.get(), opened, "Cannot write '" + copy + "' (" + sqlite3_errmsg(to.get()) + ").",
            errorSource);
    sqlite3_exec(to.get(), "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    // A failure to start is recorded on the destination handle, so its code and message are read
    // from there.
    sqlite3_backup* backup = sqlite3_backup_init(to.get(), "main", from.get(), "main");
    if (!backup)
        raise_copy_failure(to.get(), sqlite3_errcode(to.get()),
            "Cannot copy '" + source + "' (" + sqlite3_errmsg(to.get()) + ").", errorSource);
    int stepped = SQLITE_OK;
    do {
        // -1 asks for all remaining pages in one step, so the source cannot change between parts
        // of the copy. Success ends in SQLITE_DONE; a busy or locked database is tried again after
        // 50 ms, and other failures end the loop.
        stepped = sqlite3_backup_step(backup, -1);
        if (stepped == SQLITE_BUSY || stepped == SQLITE_LOCKED)
            sqlite3_sleep(50);
    } while (stepped == SQLITE_OK || stepped == SQLITE_BUSY || stepped == SQLITE_LOCKED);
    sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE) {
        const std::string description = "Cannot copy '" + source + "' (" + sqlite3_errstr(stepped) + ").";
        if (stepped == SQLITE_NOTADB || stepped == SQLITE_CORRUPT)
            vb::raise(3343, description, errorSource);
        raise_copy_failure(to.get(), stepped, description, errorSource);
    }
    // The copy takes the source's log mode with its pages; as a file on its
    // own it must not leave a log beside itself when it is next opened.
    if (const int result = sqlite3_exec(to.get(), "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
        result != SQLITE_OK)
        raise_copy_failure(to.get(), result, "Cannot write '" + copy + "' (" + sqlite3_errmsg(to.get()) + ").",
            errorSource);
}

FileCheck CheckFile(const std::string& path, bool fullCheck, const std::vector<std::string>& requiredTables)
{
    int opened = SQLITE_OK;
    Connection db = open_file(path, SQLITE_OPEN_READONLY, opened);
    if (opened != SQLITE_OK)
        return { FileCheck::Verdict::Unreadable, sqlite3_errmsg(db.get()) };
    // Opening does not read the pages, so a file that is no database gets this far and the
    // engine's error text becomes the verdict. The limit of 1 is enough, as only the first row is
    // read; a sound file answers ok.
    const std::string verdict = single_text(db.get(), fullCheck ? "PRAGMA integrity_check(1)" : "PRAGMA quick_check(1)");
    if (verdict != "ok")
        return { FileCheck::Verdict::Damaged, verdict };
    sqlite3_stmt* raw = nullptr;
    const char* const table_named = "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?";
    if (sqlite3_prepare_v2(db.get(), table_named, -1, &raw, nullptr) != SQLITE_OK)
        return { FileCheck::Verdict::Unreadable, sqlite3_errmsg(db.get()) };
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, &sqlite3_finalize);
    for (const std::string& table : requiredTables) {
        // A statement that has been stepped refuses new bindings until it is reset; on the first
        // round the reset does nothing.
        sqlite3_reset(statement.get());
        sqlite3_bind_text(statement.get(), 1, table.c_str(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(statement.get()) != SQLITE_ROW)
            return { FileCheck::Verdict::MissingTables, table };
    }
    return {};
}

void ReleaseWriteAheadLog(const std::string& path)
{
    int opened = SQLITE_OK;
    // Without the create flag a missing file fails here instead of becoming a new empty database.
    Connection db = open_file(path, SQLITE_OPEN_READWRITE, opened);
    if (opened != SQLITE_OK)
        vb::raise(3051, "The Microsoft Jet database engine cannot open the file '" + path + "'.", "DAO.DBEngine");
    sqlite3_busy_timeout(db.get(), static_cast<int>(busy_timeout().count()));
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db.get(), "PRAGMA journal_mode=DELETE", -1, &raw, nullptr) != SQLITE_OK)
        vb::raise(3343, "Unrecognized database format '" + path + "'.", "DAO.DBEngine");
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, &sqlite3_finalize);
    const int stepped = sqlite3_step(statement.get());
    if (stepped == SQLITE_NOTADB)
        vb::raise(3343, "Unrecognized database format '" + path + "'.", "DAO.DBEngine");
    // A connection that holds the file open, even idle, keeps its lock and
    // makes this fail; compacting under it would hand it a file it no
    // longer sees.
    const auto* mode = stepped == SQLITE_ROW ? sqlite3_column_text(statement.get(), 0) : nullptr;
    if (!mode || std::string(reinterpret_cast<const char*>(mode)) != "delete")
        vb::raise(3045, "Could not use '" + path + "'; file already in use.", "DAO.DBEngine");
}

// Flushes the folder, not the file at the path, so call it after the rename and flush the file's
// contents beforehand.
void SyncFolderOf(const std::string& path) { detail::sync_path(detail::folder_of(path)); }

}
