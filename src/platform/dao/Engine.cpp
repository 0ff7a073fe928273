#include "platform/dao/Database.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include "platform/dao/DaoError.h"
#include "platform/dao/FileSystem.h"
#include "platform/dao/JetFunctions.h"
#include "platform/dao/State.h"
#include "platform/vb/FileMode.h"
#include "platform/vb/PathResolver.h"

// Opening, creating and compacting database files.

namespace dao {

using detail::Connection;

namespace {

std::atomic<long> g_busy_timeout_ms { 1000 };
std::atomic<StatementProgress> g_statement_progress { nullptr };
std::atomic<StatementWatch> g_statement_watch { nullptr };
// SQLite's steps between two calls of the progress: some microseconds of
// work, against which the call costs nothing.
constexpr int kStepsPerProgress = 1000;

int on_progress(void*)
{
    if (const StatementProgress progress = g_statement_progress.load())
        progress();
    return 0; // the statement goes on
}

int on_statement(unsigned, void*, void*, void* text)
{
    if (const StatementWatch watch = g_statement_watch.load(); watch && text)
        watch(static_cast<const char*>(text));
    return 0;
}

std::shared_ptr<Connection> connect(const std::string& resolved, const std::string& shown, int flags)
{
    auto connection = std::make_shared<Connection>();
    connection->path = shown;
    connection->read_only = (flags & SQLITE_OPEN_READONLY) != 0;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(resolved.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE, nullptr);
    connection->db = db;
    if (rc != SQLITE_OK)
        connection->raise_last_error(rc, detail::kSourceEngine);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, static_cast<int>(g_busy_timeout_ms.load()));
    if (g_statement_progress.load())
        sqlite3_progress_handler(db, kStepsPerProgress, on_progress, nullptr);
    if (g_statement_watch.load())
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, on_statement, nullptr);
    // A name in double quotes that names no column must fail, not turn
    // into a text constant.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    detail::register_jet_functions(db, connection.get());
    return connection;
}

// A user without write rights on the file or on its folder (a shared folder
// given read-only) can still browse: a read-write open would fail on the
// first read, since the write-ahead log's files cannot be made beside it.
bool writable(const std::string& resolved)
{
    return ::access(resolved.c_str(), W_OK) == 0 && ::access(detail::folder_of(resolved).c_str(), W_OK) == 0;
}

// The read-only name of a file. While another user writes, the log's shared
// index lies beside it and is read as usual; without one nobody is writing,
// and the file is read as it stands, since the index cannot be made.
std::string read_only_uri(const std::string& resolved)
{
    std::string uri = detail::file_uri(resolved) + "?mode=ro";
    if (!detail::file_exists(resolved + "-shm") && ::access(detail::folder_of(resolved).c_str(), W_OK) != 0)
        uri += "&immutable=1";
    return uri;
}

// Reads the file's first bytes through the engine's own handle of it, so no
// second handle is closed under the engine's locks. An empty file, which the
// engine would take for a new database, is no database either.
void check_header(Connection& connection, const std::string& shown)
{
    sqlite3_file* file = nullptr;
    char header[detail::kDatabaseHeaderSize] {};
    const bool read = sqlite3_file_control(connection.db, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK
        && file && file->pMethods && file->pMethods->xRead(file, header, sizeof header, 0) == SQLITE_OK;
    if (!read || !detail::is_database_header(std::string_view(header, sizeof header)))
        detail::raise(errc::kUnrecognizedFormat, "Unrecognized database format '" + shown + "'.", detail::kSourceEngine);
}

std::string journal_mode(Connection& connection)
{
    sqlite3_stmt* statement = connection.prepare("PRAGMA journal_mode", detail::kSourceEngine);
    std::string mode;
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW)
        mode = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    if (rc != SQLITE_ROW)
        connection.raise_last_error(rc, detail::kSourceEngine);
    return mode;
}

// WAL lets readers go on while one connection writes; on a network file
// system the rollback journal is the safe choice. A file that another
// connection holds in the other mode keeps its mode: either works.
void choose_journal(Connection& connection, const std::string& resolved)
{
    const std::string wanted = detail::on_network_file_system(resolved) ? "delete" : "wal";
    if (journal_mode(connection) == wanted)
        return;
    sqlite3_exec(connection.db, ("PRAGMA journal_mode = " + wanted).c_str(), nullptr, nullptr, nullptr);
}

void take_exclusive_lock(Connection& connection)
{
    try {
        connection.exec("PRAGMA locking_mode = EXCLUSIVE");
        connection.exec("BEGIN EXCLUSIVE");
        connection.exec("COMMIT");
    } catch (const vb::Error&) {
        detail::raise(errc::kFileInUse, "Could not use '" + connection.path + "'; file already in use.",
            detail::kSourceEngine);
    }
}

// A temporary name beside `target`, so the final rename stays on one file
// system; the file is created empty, as VACUUM INTO accepts.
std::string temporary_beside(const std::string& target)
{
    std::string pattern = detail::folder_of(target) + "/.keldor-compact-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        detail::raise(errc::kDiskError, "Cannot write a temporary file beside '" + target + "'.", detail::kSourceEngine);
    // mkstemp makes the file private; the copy is a database of the site like
    // any other, so it gets the mode a new file gets.
    ::fchmod(fd, static_cast<mode_t>(vb::new_file_mode()));
    ::close(fd);
    return pattern;
}

void vacuum_into(Connection& source, const std::string& temporary)
{
    sqlite3_stmt* statement = source.prepare("VACUUM INTO ?1", detail::kSourceEngine);
    sqlite3_bind_text(statement, 1, temporary.c_str(), -1, SQLITE_TRANSIENT);
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) {
        try {
            source.raise_last_error(rc, detail::kSourceEngine);
        } catch (...) {
            sqlite3_finalize(statement);
            throw;
        }
    }
    sqlite3_finalize(statement);
}

// Gives the finished copy the target's name; link() refuses a target that
// appeared meanwhile instead of replacing it.
void publish(const std::string& temporary, const std::string& target)
{
    if (!detail::sync_path(temporary))
        detail::raise(errc::kDiskError, "Disk or network error.", detail::kSourceEngine);
    if (::link(temporary.c_str(), target.c_str()) != 0) {
        if (errno == EEXIST)
            detail::raise(errc::kDatabaseExists, "Database already exists: '" + target + "'.", detail::kSourceEngine);
        detail::raise(errc::kDiskError, "Disk or network error.", detail::kSourceEngine);
    }
    ::unlink(temporary.c_str());
    detail::sync_path(detail::folder_of(target));
}

}

Database OpenDatabase(std::string_view path, bool exclusive, bool readOnly, std::string_view connect_string)
{
    // The password of the connect string protects the Jet file; SQLite
    // files here are not encrypted, so it is accepted and not used.
    (void)connect_string;
    const std::string shown(path);
    const vb::FoundPath found = vb::find_path(path);
    if (found.ambiguous)
        detail::raise(errc::kFileNotFound, vb::ambiguous_path_text({ shown }), detail::kSourceEngine);
    const std::string& resolved = found.path;
    // Error texts name the file as found on disk ("/" separators, the real
    // case of every folder that exists), so a person can look for it.
    detail::check_database_file(resolved, resolved);
    readOnly = readOnly || !writable(resolved);
    auto connection = readOnly ? connect(read_only_uri(resolved), shown, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI)
                               : connect(resolved, shown, SQLITE_OPEN_READWRITE);
    check_header(*connection, resolved);
    // Reading the schema finds a damaged file before anything is written.
    try {
        connection->exec("SELECT count(*) FROM sqlite_master");
    } catch (const vb::Error& error) {
        if (error.number() == errc::kLocked)
            throw vb::Error(errc::kFileInUse, detail::kSourceEngine,
                "Could not use '" + resolved + "'; file already in use.", error.detail());
        throw;
    }
    if (!readOnly)
        choose_journal(*connection, resolved);
    if (exclusive)
        take_exclusive_lock(*connection);
    return Database(std::move(connection));
}

Database CreateDatabase(std::string_view path)
{
    const std::string shown(path);
    const std::string resolved = vb::resolve_path(path);
    if (detail::file_exists(resolved))
        detail::raise(errc::kDatabaseExists, "Database already exists: '" + resolved + "'.", detail::kSourceEngine);
    auto connection = connect(resolved, shown, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    choose_journal(*connection, detail::folder_of(resolved));
    detail::ensure_field_catalog(*connection);
    return Database(std::move(connection));
}

void CompactDatabase(std::string_view source, std::string_view target)
{
    // The copy is the file named, as spelt: a file whose name differs only
    // in case is another file and stands in no one's way.
    const std::string resolved_target = vb::resolve_write_path(target);
    if (detail::file_exists(resolved_target))
        detail::raise(errc::kDatabaseExists, "Database already exists: '" + resolved_target + "'.",
            detail::kSourceEngine);
    Database from = OpenDatabase(source, false, true);
    const std::string temporary = temporary_beside(resolved_target);
    try {
        vacuum_into(*from.connection(), temporary);
        from.Close();
        publish(temporary, resolved_target);
    } catch (...) {
        // A failed VACUUM INTO can leave its journal behind as well.
        for (const char* suffix : { "", "-journal", "-wal", "-shm" })
            ::unlink((temporary + suffix).c_str());
        throw;
    }
}

void set_busy_timeout(std::chrono::milliseconds timeout)
{
    g_busy_timeout_ms = static_cast<long>(timeout.count());
}

std::chrono::milliseconds busy_timeout()
{
    return std::chrono::milliseconds(g_busy_timeout_ms.load());
}

void set_statement_progress(StatementProgress progress) { g_statement_progress = progress; }

void set_statement_watch(StatementWatch watch) { g_statement_watch = watch; }

}
