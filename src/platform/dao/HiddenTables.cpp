/*
 * Finds schema objects that occupy a hidden table's name or sit on that table, drops them, and
 * makes the outbox table again. One schema query serves both the test and the clearing, so the two
 * agree on what is in the way. KeepOutbox runs this without waiting for a failure, while
 * mend_outbox starts from a failed statement and works inside a MendTransaction. In both, dropping
 * and remaking belong to one group of changes.
 */
#include "platform/dao/HiddenTables.h"

#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/dao/Connection.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/OutboxTables.h"
#include "platform/dao/Database.h"
#include "platform/dao/SqlNames.h"

namespace dao {

namespace detail {

namespace {

struct Standing {
    std::string type;
    std::string name;
};

// Under the table's name and not a table (a virtual table is another
// engine's object under that name), then whatever stands on it: dropping a
// view first takes its own triggers with it.
std::vector<Standing> in_the_way(Connection& connection, std::string_view table, std::initializer_list<std::string_view> own)
{
    // Indexes that SQLite makes itself for UNIQUE or PRIMARY KEY have a NULL sql and cannot be
    // dropped, so they are left out. The ORDER BY term is 0 for views and tables and 1 for indexes
    // and triggers, which puts the former first.
    sqlite3_stmt* statement = connection.prepare(
        "SELECT type, name FROM sqlite_master WHERE (name = ?1 COLLATE NOCASE AND (type <> 'table' OR sql LIKE "
        "'CREATE VIRTUAL TABLE%')) OR (tbl_name = ?1 COLLATE NOCASE AND type IN ('index', 'trigger') AND sql IS NOT "
        "NULL) ORDER BY type IN ('index', 'trigger')",
        kSourceDatabase);
    sqlite3_bind_text(statement, 1, table.data(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
    std::vector<Standing> found;
    int stepped = SQLITE_ROW;
    while ((stepped = sqlite3_step(statement)) == SQLITE_ROW) {
        Standing standing { reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
            reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)) };
        bool owned = false;
        for (std::string_view name : own)
            owned = owned || same_name(standing.name, name);
        if (!owned)
            found.push_back(std::move(standing));
    }
    sqlite3_finalize(statement);
    // The loop also ends on an error, and a partial list must not pass for a full one; the
    // statement is finalized first so that raising does not leak it.
    if (stepped != SQLITE_DONE)
        connection.raise_last_error(stepped, kSourceDatabase);
    return found;
}

std::string drop_statement(const Standing& standing)
{
    const std::string kind = standing.type == "view" ? "VIEW"
        : standing.type == "index"                   ? "INDEX"
        : standing.type == "trigger"                 ? "TRIGGER"
                                                     : "TABLE";
    // IF EXISTS matters because an earlier drop in the same list may already have removed this
    // object, as a view does with its triggers.
    return "DROP " + kind + " IF EXISTS " + quote_name(standing.name);
}

bool contains_without_case(std::string_view text, std::string_view part)
{
    // Adding on the left avoids the unsigned wrap that text.size() - part.size() would give when
    // the part is the longer one.
    for (std::size_t at = 0; at + part.size() <= text.size(); ++at)
        if (same_name(text.substr(at, part.size()), part))
            return true;
    return false;
}

}

bool in_the_way_of_table(Connection& connection, std::string_view table, std::initializer_list<std::string_view> own)
{
    return !in_the_way(connection, table, own).empty();
}

bool clear_way_for_table(Connection& connection, std::string_view table, std::initializer_list<std::string_view> own)
{
    // The list is complete before the first drop, so no schema query is still being stepped while
    // the schema changes.
    const std::vector<Standing> found = in_the_way(connection, table, own);
    for (const Standing& standing : found)
        connection.exec(drop_statement(standing));
    return !found.empty();
}

bool may_come_from_the_way_of(const EngineFailure& failure, std::string_view table)
{
    // SQLITE_CONSTRAINT_TRIGGER is an extended result code, so the failure must carry the extended
    // code; plain SQLITE_CONSTRAINT does not match here.
    return failure.code == SQLITE_CONSTRAINT_TRIGGER || contains_without_case(failure.message, table);
}

bool mend_outbox(Connection& connection, const EngineFailure& failure)
{
    // The failure is tested first, so the schema is queried only when it could explain the error.
    if (!may_come_from_the_way_of(failure, kOutboxTable) || !in_the_way_of_table(connection, kOutboxTable, { kOutboxOrderIndex }))
        return false;
    MendTransaction mend(connection);
    clear_way_for_table(connection, kOutboxTable, { kOutboxOrderIndex });
    make_outbox_table(connection);
    mend.commit();
    return true;
}

MendTransaction::MendTransaction(Connection& connection)
    : m_connection(connection)
    , m_own(sqlite3_get_autocommit(connection.db) != 0)
{
    // SQLite refuses a BEGIN inside a transaction, hence the savepoint there. IMMEDIATE takes the
    // write lock at once, so a competing writer is met before anything is dropped.
    m_connection.exec(m_own ? "BEGIN IMMEDIATE" : "SAVEPOINT keldor_mend");
}

MendTransaction::~MendTransaction()
{
    // ROLLBACK TO undoes the changes but leaves the savepoint on the stack, so RELEASE must
    // follow. The result is ignored because a destructor must not throw.
    if (m_open)
        sqlite3_exec(m_connection.db, m_own ? "ROLLBACK" : "ROLLBACK TO keldor_mend; RELEASE keldor_mend", nullptr,
            nullptr, nullptr);
}

void MendTransaction::commit()
{
    m_connection.exec(m_own ? "COMMIT" : "RELEASE keldor_mend");
    // Cleared only after the statement succeeds: if it raises, the destructor still rolls back.
    m_open = false;
}

}

void KeepOutbox(Database& db)
{
    if (!db.IsOpen())
        vb::raise(errc::kObjectClosed, "Object invalid or no longer set.", detail::kSourceDatabase);
    detail::Connection& connection = *db.connection();
    if (!detail::in_the_way_of_table(connection, detail::kOutboxTable, { detail::kOutboxOrderIndex }))
        return; // made by the first change that writes to it, as this build makes it
    detail::Savepoint savepoint(connection);
    detail::clear_way_for_table(connection, detail::kOutboxTable, { detail::kOutboxOrderIndex });
    detail::make_outbox_table(connection);
    savepoint.release();
    connection.clear_cache();
}

}
