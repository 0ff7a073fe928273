#pragma once

// One open SQLite connection with what the DAO objects share over it;
// private to platform/dao.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/dao/Constants.h"
#include "platform/dao/JetTranslator.h"
#include "platform/vb/Error.h"

struct sqlite3;
struct sqlite3_stmt;

namespace dao::detail {

// A prepared statement kept for reuse with the translation it came from.
struct CachedStatement {
    JetTranslation translation;
    sqlite3_stmt* statement { nullptr };
};

// The same text makes a different statement for each use.
enum class CacheKind { ExecuteFailOnError, ExecuteSkipRows, RecordsetQuery, RecordsetTable, Count };

// Looks statements up by the caller's text without copying it.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view> {}(text); }
};
using StatementCache = std::unordered_map<std::string, CachedStatement, TextHash, std::equal_to<>>;

// A failed call as the engine reported it, kept so that it can still be
// raised after other calls ran on the connection.
struct EngineFailure {
    int code { 0 };     // the extended result code
    std::string message;
    int system_error { 0 };
};

struct Connection {
    sqlite3* db { nullptr };
    std::string path;
    bool read_only { false };
    long records_affected { 0 };
    int transaction_depth { 0 };
    // An error one of the layer's SQL functions raised during the current
    // statement, reported in place of SQLite's plain "function failed".
    std::optional<vb::Error> function_error;
    StatementCache cache[static_cast<int>(CacheKind::Count)];
    // Counts the clearings of the cache: a statement lent out of it is kept
    // again only when none came meanwhile (LentStatement).
    std::uint64_t cache_clearings { 0 };

    Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    bool is_open() const { return db != nullptr; }
    void require_open(const char* source) const;
    void close() noexcept;

    // Runs SQL the layer writes itself (no translation, no parameters).
    void exec(const std::string& sql);
    // Statements kept for reuse under a key of the caller's choice. Only
    // statements that change no schema are kept: a schema change clears the
    // cache, which must not finalize a statement still running.
    CachedStatement* find_cached(CacheKind kind, std::string_view text);
    CachedStatement& store(CacheKind kind, std::string_view text, JetTranslation translation, const char* source);
    void clear_cache() noexcept;
    // A statement for one use; finalize it with sqlite3_finalize.
    sqlite3_stmt* prepare(const std::string& sql, const char* source);

    // Raises the error SQLite reported for the last call on this connection
    // as the matching Jet error.
    [[noreturn]] void raise_last_error(int rc, const char* source);
    EngineFailure last_failure(int rc) const;
    [[noreturn]] void raise_failure(const EngineFailure& failure, const char* source);

    // A prepare or step of a statement fails when one of the layer's hidden
    // tables it writes is broken: the change journal a watched table's
    // triggers write dropped or numbered to the end by hand, or something
    // else standing under the journal's or the outbox's name or on them
    // (HiddenTables.h). After the call that failed with `rc`, they are
    // mended and `again` (the same call) made once more: its result is
    // returned. Any other failure is raised, as raise_last_error does, and
    // so is every failure that ended the transaction the call ran in.
    int again_with_hidden_tables_mended(int rc, const char* source, const std::function<int()>& again);
    bool mending_hidden_tables { false };

    // Whether `name` is a table (not a view) of this file; false when missing.
    bool is_table(std::string_view name);
    // "table", "view" or "" for a name, without regard to case; `actual`
    // receives the name as the file spells it.
    std::string object_type(std::string_view name, std::string* actual = nullptr);
};

// Mends the change journal where `failure` is its being broken, or comes
// from something in its way: true when it was, and is mended now; raises
// when mending it failed (ChangeJournal.cpp).
bool mend_journal(Connection& connection, const EngineFailure& failure);

// Every connection is counted while it lives, so that the transactions the
// process holds can be listed (HeldTransactions.h).
void count_connection(const Connection& connection);
void forget_connection(const Connection& connection) noexcept;

// Rolls a group of the layer's own schema changes back unless released, so
// that a change made of several statements is all or nothing.
class Savepoint {
public:
    explicit Savepoint(Connection& connection);
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;
    void release();

private:
    Connection& m_connection;
    bool m_open { true };
};

// Resets a statement when the scope ends, so that no read transaction stays
// open behind a cached statement.
class StatementReset {
public:
    explicit StatementReset(sqlite3_stmt* statement)
        : m_statement(statement)
    {
    }
    ~StatementReset();
    StatementReset(const StatementReset&) = delete;
    StatementReset& operator=(const StatementReset&) = delete;

private:
    sqlite3_stmt* m_statement;
};

// A kept statement lent out of the cache for a reading that runs other
// work between its rows: that work may read the same text (it then prepares
// a statement of its own, as the lent one is not in the cache) or clear the
// cache (the lent statement is then finalized when the reading ends rather
// than kept, as its translation may no longer hold). Reset and kept again
// when the reading ends, unless the cache holds one for the text by then.
class LentStatement {
public:
    // The statement cached for `text`, which must be in the cache.
    LentStatement(Connection& connection, CacheKind kind, std::string_view text);
    ~LentStatement();
    LentStatement(const LentStatement&) = delete;
    LentStatement& operator=(const LentStatement&) = delete;
    sqlite3_stmt* get() const { return m_node.mapped().statement; }
    const JetTranslation& translation() const { return m_node.mapped().translation; }

private:
    Connection& m_connection;
    CacheKind m_kind;
    StatementCache::node_type m_node;
    std::uint64_t m_clearings;
};

// Binds `params` to the statement's placeholders; raises error 3061 when
// fewer values are given than the statement has placeholders.
void bind_params(Connection& connection, sqlite3_stmt* statement, int expected, const Params& params,
    const char* source);

}
