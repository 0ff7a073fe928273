/*
 * Runs and caches statements on one SQLite connection and turns the engine's failures into
 * Jet-style errors. When exec, store or prepare fails, again_with_hidden_tables_mended tries to
 * repair the layer's own tables and makes the call once more; what still fails goes through
 * raise_last_error to raise_failure, which picks the error number. Cached statements stay in the
 * connection until clear_cache, except while a LentStatement has one out, and cache_clearings
 * tells it whether the cache was emptied meanwhile. Savepoint undoes a change that was not
 * released.
 */
#include "platform/dao/Connection.h"

#include <sqlite3.h>

#include "platform/dao/DaoError.h"
#include "platform/dao/HiddenTables.h"
#include "platform/dao/SqlNames.h"
#include "platform/dao/SqliteValues.h"
#include "platform/vb/Files.h"

namespace dao::detail {

namespace {

// The cache holds the statements a session repeats (marker tests, lookups,
// bulk inserts); past this size it starts afresh rather than track ages.
constexpr std::size_t kCacheLimit = 64;

bool starts_with(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// "CHECK constraint failed: 3315|Field 'Equip.e_ID' cannot be ..." carries
// the Jet number and text the column's rule was named with.
[[noreturn]] void raise_rule(const EngineResult& engine, const char* source)
{
    const std::string_view message = engine.message;
    const std::size_t colon = message.find(": ");
    const std::string_view name = colon == std::string_view::npos ? message : message.substr(colon + 2);
    // In the example above the name is "3315|Field ...", so the first bar, at index 4, parts
    // number 3315 from the text, which may hold further bars. What stands before the bar must be a
    // number for std::stol.
    const std::size_t bar = name.find('|');
    if (bar == std::string_view::npos)
        raise_mapped(engine, errc::kSyntaxError, "Validation rule failed: " + std::string(name) + ".", source);
    raise_mapped(engine, std::stol(std::string(name.substr(0, bar))), std::string(name.substr(bar + 1)), source);
}

// These failures share SQLite's general error code, so only the message tells them apart. Each
// substr offset is the length of the prefix just matched and must change with it.
[[noreturn]] void raise_error_message(const EngineResult& engine, const char* source)
{
    const std::string_view message = engine.message;
    if (starts_with(message, "no such table: "))
        raise_mapped(engine, errc::kObjectNotFound,
            "Cannot find the input table or query '" + std::string(message.substr(15))
                + "'. Make sure it exists and that its name is spelled correctly.",
            source);
    if (starts_with(message, "no such column: "))
        raise_mapped(engine, errc::kTooFewParameters,
            "Too few parameters. Expected 1. (No field is named '" + std::string(message.substr(16)) + "'.)", source);
    if (starts_with(message, "ambiguous column name: "))
        raise_mapped(engine, errc::kAmbiguousField,
            "The specified field '" + std::string(message.substr(23))
                + "' could refer to more than one table listed in the FROM clause of your SQL statement.",
            source);
    // In "table Orders already exists" the name starts at 6 and " already" at 12, so 12 - 6
    // characters give "Orders".
    if (starts_with(message, "table ") && message.find(" already exists") != std::string_view::npos)
        raise_mapped(engine, errc::kTableExists, "Table " + std::string(message.substr(6, message.find(" already") - 6))
                + " already exists.", source);
    raise_mapped(engine, errc::kSyntaxError, "The database engine refused the statement: " + std::string(message) + ".", source);
}

}

Connection::Connection() { count_connection(*this); }

Connection::~Connection()
{
    close();
    forget_connection(*this);
}

void Connection::require_open(const char* source) const
{
    if (!is_open())
        raise(errc::kObjectClosed, "Object invalid or no longer set.", source);
}

// Pointers and references that find_cached and store handed out are dead after this. A statement
// out with a LentStatement is not in the maps; the raised count makes it finalize its own instead
// of putting it back.
void Connection::clear_cache() noexcept
{
    ++cache_clearings;
    for (StatementCache& statements : cache) {
        for (auto& [key, entry] : statements)
            sqlite3_finalize(entry.statement);
        statements.clear();
    }
}

void Connection::close() noexcept
{
    if (!db)
        return;
    // Cached statements go first, then the open transaction is rolled back, then the handle
    // closes. sqlite3_close_v2 tolerates a statement still lent out and frees the connection once
    // that one is finalized. The null `db` makes a second call do nothing.
    clear_cache();
    if (transaction_depth > 0)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    transaction_depth = 0;
    sqlite3_close_v2(db);
    db = nullptr;
}

void Connection::exec(const std::string& sql)
{
    // Only single statements come here: one that failed did nothing, and
    // may be run again.
    const auto run = [&] { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); };
    int rc = run();
    if (rc != SQLITE_OK)
        rc = again_with_hidden_tables_mended(rc, kSourceDatabase, run);
    if (rc != SQLITE_OK)
        raise_last_error(rc, kSourceDatabase);
}

CachedStatement* Connection::find_cached(CacheKind kind, std::string_view text)
{
    StatementCache& statements = cache[static_cast<int>(kind)];
    const auto hit = statements.find(text);
    return hit == statements.end() ? nullptr : &hit->second;
}

// Expects a text not yet cached for this kind, since emplace would keep the older entry and hand
// that back. A failed prepare raises before the cache is touched. When this kind already holds 64
// entries, the caches of all kinds are emptied and the new entry is the first one in.
CachedStatement& Connection::store(CacheKind kind, std::string_view text, JetTranslation translation, const char* source)
{
    CachedStatement entry { std::move(translation) };
    const std::string& sql = entry.translation.sql;
    const auto make = [&] {
        return sqlite3_prepare_v3(
            db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &entry.statement, nullptr);
    };
    int rc = make();
    if (rc != SQLITE_OK)
        rc = again_with_hidden_tables_mended(rc, source, make);
    if (rc != SQLITE_OK)
        raise_last_error(rc, source);
    StatementCache& statements = cache[static_cast<int>(kind)];
    if (statements.size() >= kCacheLimit)
        clear_cache();
    return statements.emplace(std::string(text), std::move(entry)).first->second;
}

// The statement is not cached: the caller owns it and must finalize it.
sqlite3_stmt* Connection::prepare(const std::string& sql, const char* source)
{
    sqlite3_stmt* statement = nullptr;
    const auto make = [&] { return sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr); };
    int rc = make();
    if (rc != SQLITE_OK)
        rc = again_with_hidden_tables_mended(rc, source, make);
    if (rc != SQLITE_OK)
        raise_last_error(rc, source);
    return statement;
}

void Connection::raise_last_error(int rc, const char* source)
{
    // An error held in function_error wins over SQLite's own code. It is cleared before the throw,
    // so that it cannot be reported again for a later failure.
    if (function_error) {
        vb::Error error = *function_error;
        function_error.reset();
        throw error;
    }
    raise_failure(last_failure(rc), source);
}

// Copies code and text out of the connection, because the statements that mending runs would
// overwrite them.
EngineFailure Connection::last_failure(int rc) const
{
    if (!db)
        return { rc, sqlite3_errstr(rc), 0 };
    return { sqlite3_extended_errcode(db), sqlite3_errmsg(db), sqlite3_system_errno(db) };
}

int Connection::again_with_hidden_tables_mended(int rc, const char* source, const std::function<int()>& again)
{
    // Mending runs statements on this same connection, and one that fails there may come back
    // here; the flag makes it raise instead of mending without end.
    if (function_error || mending_hidden_tables || !db)
        raise_last_error(rc, source);
    const EngineFailure failure = last_failure(rc);
    // A failure that rolled the caller's transaction back (a full disk, a
    // trigger's ROLLBACK) is raised, and the call is not made again on its
    // own; what stood in the way goes all the same, so the caller's next try
    // goes through.
    const bool transactionLost = transaction_depth > 0 && sqlite3_get_autocommit(db) != 0;
    mending_hidden_tables = true;
    bool mended = false;
    try {
        // The outbox is tried only when the journal was not what needed mending. An error raised
        // by the mending itself goes to the caller, unless the transaction was lost: then the
        // first failure is raised below.
        mended = mend_journal(*this, failure) || mend_outbox(*this, failure);
    } catch (...) {
        mending_hidden_tables = false;
        if (!transactionLost)
            throw;
    }
    mending_hidden_tables = false;
    if (!mended || transactionLost)
        raise_failure(failure, source);
    return again();
}

void Connection::raise_failure(const EngineFailure& failure, const char* source)
{
    const int extended = failure.code;
    const std::string& message = failure.message;
    const EngineResult engine { extended, message };
    // The low byte is the primary code: SQLITE_CONSTRAINT_UNIQUE is 2067, and 2067 & 0xff is 19,
    // SQLITE_CONSTRAINT. Each case ends in a raise, so none needs a break.
    switch (extended & 0xff) {
    case SQLITE_CONSTRAINT:
        if (extended == SQLITE_CONSTRAINT_CHECK)
            raise_rule(engine, source);
        if (extended == SQLITE_CONSTRAINT_UNIQUE || extended == SQLITE_CONSTRAINT_PRIMARYKEY)
            raise_mapped(engine, errc::kDuplicateKey,
                "The changes you requested to the table were not successful because they would create duplicate "
                "values in the index, primary key, or relationship.",
                source);
        raise_mapped(engine, errc::kSyntaxError, "The database engine refused the change: " + message + ".", source);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        raise_mapped(engine, errc::kLocked, "Could not update; currently locked.", source);
    case SQLITE_READONLY:
        raise_mapped(engine, errc::kReadOnly, "Cannot update. Database or object is read-only.", source);
    case SQLITE_FULL:
        raise_mapped(engine, errc::kDiskFull, "Disk full", source);
    case SQLITE_IOERR:
        // A flush or a write the engine reports as an input/output error may
        // still have failed for want of room.
        if (vb::is_disk_full(failure.system_error))
            raise_mapped(engine, errc::kDiskFull, "Disk full", source);
        raise_mapped(engine, errc::kDiskError, "Disk or network error.", source);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        raise_mapped(engine, errc::kUnrecognizedFormat, "Unrecognized database format '" + path + "'.", source);
    case SQLITE_CANTOPEN:
        raise_mapped(engine, errc::kCannotOpenFile, "Cannot open the file '" + path + "'.", source);
    default:
        raise_error_message(engine, source);
    }
}

// Answers "table", "view", or an empty string for a name that is unknown or internal. `actual`
// receives the stored spelling, since the match ignores ASCII case; it is set before the internal
// test, so it means something only when the answer is not empty.
std::string Connection::object_type(std::string_view name, std::string* actual)
{
    sqlite3_stmt* statement = nullptr;
    const char* sql = "SELECT type, name FROM sqlite_master WHERE type IN ('table', 'view') AND name = ?1 COLLATE NOCASE";
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        raise_last_error(sqlite3_errcode(db), kSourceDatabase);
    sqlite3_bind_text(statement, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    std::string type;
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        type = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        if (actual)
            *actual = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        raise_last_error(rc, kSourceDatabase);
    if (is_internal_table(name))
        return "";
    return type;
}

bool Connection::is_table(std::string_view name)
{
    return object_type(name) == "table";
}

// Savepoints may nest under the one name, as SQLite resolves it to the innermost, so they must end
// in reverse order of their making.
Savepoint::Savepoint(Connection& connection)
    : m_connection(connection)
{
    m_connection.exec("SAVEPOINT keldor_change");
}

Savepoint::~Savepoint()
{
    if (!m_open || !m_connection.db)
        return;
    // ROLLBACK TO undoes the changes but leaves the savepoint standing, hence the RELEASE.
    // Clearing the cache keeps statements prepared during the undone change from being used again.
    sqlite3_exec(m_connection.db, "ROLLBACK TO keldor_change; RELEASE keldor_change", nullptr, nullptr, nullptr);
    m_connection.clear_cache();
}

void Savepoint::release()
{
    m_connection.exec("RELEASE keldor_change");
    // Reached only if RELEASE succeeded; otherwise the destructor still rolls back.
    m_open = false;
}

// Takes the entry out of the cache, so that a nested use of the same text cannot find this
// statement and reset it midway. The text must be cached already, because extracting the end
// iterator is undefined.
LentStatement::LentStatement(Connection& connection, CacheKind kind, std::string_view text)
    : m_connection(connection)
    , m_kind(kind)
    , m_node(connection.cache[static_cast<int>(kind)].extract(connection.cache[static_cast<int>(kind)].find(text)))
    , m_clearings(connection.cache_clearings)
{
}

LentStatement::~LentStatement()
{
    sqlite3_stmt* statement = get();
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    StatementCache& statements = m_connection.cache[static_cast<int>(m_kind)];
    // The statement goes back only if the connection is open, no clearing happened since it was
    // lent, there is room, and no entry of the same text came in meanwhile. Otherwise it is
    // finalized here, as nothing else owns it.
    const bool keep = m_connection.db && m_connection.cache_clearings == m_clearings && statements.size() < kCacheLimit;
    if (!keep || !statements.insert(std::move(m_node)).inserted)
        sqlite3_finalize(statement);
}

// Resetting ends a read still under way but keeps the bound values, so these are cleared
// separately.
StatementReset::~StatementReset()
{
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

// The count must match exactly, since SQLite would read an unbound placeholder as NULL without
// complaint. With 3 expected and 1 given, the message says "Expected 2", the number still missing.
// Placeholders count from 1, the values from 0.
void bind_params(Connection& connection, sqlite3_stmt* statement, int expected, const Params& params,
    const char* source)
{
    const int given = static_cast<int>(params.size());
    if (given < expected)
        raise(errc::kTooFewParameters, "Too few parameters. Expected " + std::to_string(expected - given) + ".", source);
    if (given > expected)
        raise(errc::kTooFewParameters,
            "Too many parameters: the statement has " + std::to_string(expected) + " placeholders, "
                + std::to_string(given) + " values were given.",
            source);
    for (int i = 0; i < given; ++i) {
        const int rc = bind_variant(statement, i + 1, params[static_cast<std::size_t>(i)]);
        if (rc != SQLITE_OK)
            connection.raise_last_error(rc, source);
    }
}

}
