#include "platform/dao/Outbox.h"

#include <sqlite3.h>

#include "platform/dao/Connection.h"
#include "platform/dao/Database.h"
#include "platform/dao/HiddenTables.h"

namespace dao {

namespace {

constexpr const char* kOutbox = "_keldor_outbox";
constexpr const char* kSource = "DAO.Database";

detail::Connection& connection_of(Database& db)
{
    if (!db.IsOpen())
        vb::raise(errc::kObjectClosed, "Object invalid or no longer set.", kSource);
    return *db.connection();
}

// One statement, finalized with the object.
class Statement {
public:
    Statement(detail::Connection& connection, const std::string& sql)
        : m_connection(connection)
        , m_statement(connection.prepare(sql, kSource))
    {
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int at, std::string_view text)
    {
        sqlite3_bind_text(m_statement, at, text.empty() ? "" : text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind_blob(int at, std::string_view bytes)
    {
        // An empty view may hold no address, which would bind a Null.
        if (bytes.empty())
            sqlite3_bind_zeroblob(m_statement, at, 0);
        else
            sqlite3_bind_blob64(m_statement, at, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int at, std::int64_t number)
    {
        sqlite3_bind_int64(m_statement, at, number);
        return *this;
    }
    // Whether a row came; raises on a failure.
    bool step()
    {
        const int stepped = sqlite3_step(m_statement);
        if (stepped != SQLITE_ROW && stepped != SQLITE_DONE)
            m_connection.raise_last_error(stepped, kSource);
        return stepped == SQLITE_ROW;
    }
    std::int64_t number(int column) const { return sqlite3_column_int64(m_statement, column); }
    // A text or blob column as bytes; a Null (a row written by hand) as none.
    std::string bytes(int column) const
    {
        const void* data = sqlite3_column_blob(m_statement, column);
        const int size = sqlite3_column_bytes(m_statement, column);
        return data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size)) : std::string();
    }

private:
    detail::Connection& m_connection;
    sqlite3_stmt* m_statement;
};

bool outbox_kept(detail::Connection& connection)
{
    return Statement(connection, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1")
        .bind(1, std::string_view(kOutbox))
        .step();
}

// The commit of a removal is not waited for on the disk; the connection's
// own setting is kept for its other work.
class UnflushedCommits {
public:
    explicit UnflushedCommits(detail::Connection& connection)
        : m_connection(connection)
    {
        Statement asked(connection, "PRAGMA synchronous");
        m_kept = asked.step() ? asked.number(0) : 2;
        connection.exec("PRAGMA synchronous = NORMAL");
    }
    ~UnflushedCommits()
    {
        sqlite3_exec(m_connection.db, ("PRAGMA synchronous = " + std::to_string(m_kept)).c_str(), nullptr, nullptr,
            nullptr);
    }
    UnflushedCommits(const UnflushedCommits&) = delete;
    UnflushedCommits& operator=(const UnflushedCommits&) = delete;

private:
    detail::Connection& m_connection;
    std::int64_t m_kept { 2 };
};

}

namespace detail {

void make_outbox_table(Connection& connection)
{
    // No AUTOINCREMENT: its counter would fail every write once a row held
    // the largest number.
    connection.exec(std::string("CREATE TABLE IF NOT EXISTS ") + kOutbox
        + " (id INTEGER PRIMARY KEY, kind TEXT NOT NULL, place BLOB NOT NULL, body BLOB NOT NULL)");
}

}

std::int64_t PostToOutbox(Database& db, std::string_view kind, std::string_view body, std::string_view place)
{
    detail::Connection& connection = connection_of(db);
    if (!db.InTransaction())
        vb::raise(errc::kNoTransaction, "Commit or Rollback without BeginTrans.", kSource);
    detail::make_outbox_table(connection);
    Statement(connection, std::string("INSERT INTO ") + kOutbox + " (kind, place, body) VALUES (?1, ?2, ?3)")
        .bind(1, kind)
        .bind_blob(2, place)
        .bind_blob(3, body)
        .step();
    return sqlite3_last_insert_rowid(connection.db);
}

std::vector<OutboxEntry> OutboxEntries(Database& db)
{
    detail::Connection& connection = connection_of(db);
    std::vector<OutboxEntry> entries;
    if (!outbox_kept(connection))
        return entries;
    Statement listed(connection, std::string("SELECT id, kind, place FROM ") + kOutbox + " ORDER BY id");
    while (listed.step())
        entries.push_back({ listed.number(0), listed.bytes(1), listed.bytes(2) });
    return entries;
}

namespace {

// One column of an entry; none when the entry is gone.
std::optional<std::string> column_of(Database& db, const char* column, std::int64_t id)
{
    detail::Connection& connection = connection_of(db);
    if (!outbox_kept(connection))
        return std::nullopt;
    Statement read(connection, std::string("SELECT ") + column + " FROM " + kOutbox + " WHERE id = ?1");
    if (!read.bind(1, id).step())
        return std::nullopt;
    return read.bytes(0);
}

}

std::optional<std::string> OutboxBody(Database& db, std::int64_t id) { return column_of(db, "body", id); }

std::optional<std::string> OutboxPlace(Database& db, std::int64_t id) { return column_of(db, "place", id); }

void RemoveFromOutbox(Database& db, const OutboxEntry& entry, const std::optional<std::string>& later_place)
{
    detail::Connection& connection = connection_of(db);
    if (!outbox_kept(connection))
        return;
    const UnflushedCommits unflushed(connection);
    Transaction transaction(db);
    Statement(connection, std::string("DELETE FROM ") + kOutbox + " WHERE id = ?1").bind(1, entry.id).step();
    if (later_place)
        Statement(connection, std::string("UPDATE ") + kOutbox + " SET place = ?1 WHERE kind = ?2 AND id > ?3")
            .bind_blob(1, *later_place)
            .bind(2, std::string_view(entry.kind))
            .bind(3, entry.id)
            .step();
    transaction.commit();
}

}
