/*
 * Runs Jet SQL, recordset opening, saved queries and nested transactions over one Connection that
 * copies of a Database share. Apart from Close and the state queries, calls first pass through
 * open_connection, which turns away Nothing and a closed database. Execute takes a cached
 * statement or translates and stores one, then binds, steps and counts; schema changes leave that
 * path early and run uncached. Transactions rest on the connection's transaction_depth, which each
 * begin raises and each commit or rollback lowers, so the calls must pair up across all copies.
 * Transaction does that pairing by scope.
 */
#include "platform/dao/Database.h"

#include <sqlite3.h>

#include "platform/dao/DaoError.h"
#include "platform/dao/RecordsetOpen.h"
#include "platform/dao/SqlNames.h"
#include "platform/dao/State.h"

namespace dao {

using detail::Connection;

namespace {

// Tells two states apart: a default constructed Database has no connection and raises error 91,
// while one that was closed still has its connection and is left to require_open.
Connection& open_connection(const std::shared_ptr<Connection>& connection, const char* source)
{
    if (!connection)
        detail::raise(errc::kObjectNotSet, "Object variable or With block variable not set.", source);
    connection->require_open(source);
    return *connection;
}

bool changes_schema(StatementKind kind)
{
    return kind == StatementKind::DropTable || kind == StatementKind::CreateIndex || kind == StatementKind::DropIndex;
}

// DROP TABLE, CREATE INDEX and DROP INDEX run once, uncached, and leave the
// file's catalog in step with its tables.
void run_schema_change(Connection& connection, const JetTranslation& translation, const Params& params)
{
    if (!params.empty())
        detail::raise(errc::kSyntaxError, "A statement that changes the design of a table takes no parameters.");
    if (translation.kind == StatementKind::DropTable) {
        std::string actual;
        // A view or a missing name fails here too, as only "table" passes; `actual` then holds the
        // file's own spelling, which drop_table is given instead of the statement's.
        if (connection.object_type(translation.table, &actual) != "table")
            detail::raise(errc::kTableNotFound, "Table '" + translation.table + "' does not exist.");
        detail::drop_table(connection, actual);
        return;
    }
    // Cached statements were prepared against the old schema, so they go before the index is
    // created or dropped.
    connection.clear_cache();
    connection.exec(translation.sql);
}

// The number is the depth before the begin and after the matching end. The second nested begin, at
// depth 2, makes keldor_trans_2 and raises the depth to 3; its commit lowers it to 2 and so
// releases the same name.
std::string savepoint_name(int depth)
{
    return "keldor_trans_" + std::to_string(depth);
}

}

Database::Database(std::shared_ptr<Connection> connection)
    : m_connection(std::move(connection))
{
}

bool Database::IsOpen() const
{
    return m_connection && m_connection->is_open();
}

bool Database::InTransaction() const
{
    // Asks the engine rather than transaction_depth, which can still be above 0 after SQLite has
    // ended the transaction on its own.
    return IsOpen() && !sqlite3_get_autocommit(m_connection->db);
}

std::string Database::Name() const
{
    return open_connection(m_connection, detail::kSourceDatabase).path;
}

void Database::Execute(std::string_view sql, long options, const Params& params)
{
    Connection& connection = open_connection(m_connection, detail::kSourceDatabase);
    const bool fail_on_error = (options & dbFailOnError) != 0;
    // Cleared before anything can fail, and given the real count only after a successful step, so
    // that a failed statement does not show the count of the one before.
    connection.records_affected = 0;
    const detail::CacheKind kind
        = fail_on_error ? detail::CacheKind::ExecuteFailOnError : detail::CacheKind::ExecuteSkipRows;
    // A hit skips the translation and the checks below, since only a statement that passed them is
    // stored. The kind is part of the key because the same text is translated differently with and
    // without dbFailOnError.
    detail::CachedStatement* entry = connection.find_cached(kind, sql);
    if (!entry) {
        JetTranslation translation = TranslateJetStatement(sql, { .skip_rule_breaking_rows = !fail_on_error });
        if (translation.kind == StatementKind::Select)
            detail::raise(errc::kCannotExecuteSelect, "Cannot execute a select query.");
        if (changes_schema(translation.kind)) {
            run_schema_change(connection, translation, params);
            return;
        }
        entry = &connection.store(kind, sql, std::move(translation), detail::kSourceDatabase);
    }
    sqlite3_stmt* statement = entry->statement;
    // Declared before the binding, so that a failure to bind, a failed step and success all reset
    // the cached statement on the way out.
    detail::StatementReset reset(statement);
    detail::bind_params(connection, statement, entry->translation.parameter_count, params, detail::kSourceDatabase);
    // A function error left from an earlier statement would otherwise be reported as the cause of
    // a failure in this one.
    connection.function_error.reset();
    int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE)
        rc = connection.again_with_hidden_tables_mended(rc, detail::kSourceDatabase, [&] {
            // A statement has to be reset before it is stepped afresh; the reset keeps its
            // bindings, so the second attempt runs with the same values.
            sqlite3_reset(statement);
            return sqlite3_step(statement);
        });
    if (rc != SQLITE_DONE)
        connection.raise_last_error(rc, detail::kSourceDatabase);
    // Counts the rows the statement changed itself; rows changed by triggers it set off are not
    // included.
    connection.records_affected = sqlite3_changes(connection.db);
}

long Database::RecordsAffected() const
{
    return open_connection(m_connection, detail::kSourceDatabase).records_affected;
}

Recordset Database::OpenRecordset(std::string_view source, const Params& params)
{
    open_connection(m_connection, detail::kSourceDatabase);
    return Recordset(detail::open_recordset(m_connection, source, params));
}

void Database::ReadRows(std::string_view source, RowReader& reader, const Params& params)
{
    open_connection(m_connection, detail::kSourceDatabase);
    detail::read_rows(m_connection, source, params, reader);
}

TableDef Database::CreateTableDef(std::string_view name) const
{
    open_connection(m_connection, detail::kSourceDatabase);
    auto state = std::make_shared<detail::TableDefState>();
    state->name = std::string(name);
    return TableDef(std::move(state));
}

TableDefs Database::TableDefs() const
{
    open_connection(m_connection, detail::kSourceDatabase);
    // The qualifier is needed because inside the class the plain name means this method, not the
    // type.
    return dao::TableDefs(m_connection);
}

void Database::CreateQueryDef(std::string_view name, std::string_view sql)
{
    Connection& connection = open_connection(m_connection, detail::kSourceDatabase);
    // Tables and views share one set of names, so either kind blocks the new query; an internal
    // name is refused even when object_type finds nothing under it.
    if (!connection.object_type(name).empty() || detail::is_internal_table(name))
        detail::raise(errc::kObjectExists, "Object '" + std::string(name) + "' already exists.");
    const JetTranslation translation = TranslateJetStatement(sql);
    if (translation.kind != StatementKind::Select)
        detail::raise(errc::kNotSupported, "A saved query must be a SELECT query.");
    if (translation.has_top)
        detail::raise(errc::kNotSupported, "The Jet SQL construct TOP is not supported in a saved query.");
    if (translation.parameter_count > 0)
        detail::raise(errc::kNotSupported, "A saved query cannot take parameters.");
    // Comes after all the checks, so a refused query leaves the cache as it was.
    connection.clear_cache();
    connection.exec("CREATE VIEW " + detail::quote_name(name) + " AS " + translation.sql);
}

void Database::DeleteQueryDef(std::string_view name)
{
    QueryDefs().Delete(name);
}

QueryDefs Database::QueryDefs() const
{
    open_connection(m_connection, detail::kSourceDatabase);
    return dao::QueryDefs(m_connection);
}

void Database::BeginTrans()
{
    Connection& connection = open_connection(m_connection, detail::kSourceDatabase);
    // Only the outermost call can take the write lock: begun inside a read transaction, this is
    // just a savepoint and takes no lock up front.
    if (connection.transaction_depth == 0)
        // Taking the write lock at the start means a transaction never fails
        // halfway because another connection wrote in between.
        connection.exec(connection.read_only ? "BEGIN" : "BEGIN IMMEDIATE");
    else
        connection.exec("SAVEPOINT " + savepoint_name(connection.transaction_depth));
    // Raised only once the engine has accepted the begin, so a failed one, such as a lock not
    // obtained in time, needs no matching rollback.
    ++connection.transaction_depth;
}

void Database::BeginReadTrans()
{
    Connection& connection = open_connection(m_connection, detail::kSourceDatabase);
    if (connection.transaction_depth == 0)
        connection.exec("BEGIN");
    else
        connection.exec("SAVEPOINT " + savepoint_name(connection.transaction_depth));
    ++connection.transaction_depth;
}

void Database::CommitTrans()
{
    Connection& connection = open_connection(m_connection, detail::kSourceDatabase);
    if (connection.transaction_depth == 0)
        detail::raise(errc::kNoTransaction,
            "You tried to commit or roll back a transaction without first beginning a transaction.");
    // Lowered before the engine is called, so that a failed outermost commit, which is rolled back
    // below, leaves the depth at 0 and a new transaction can begin.
    const int depth = --connection.transaction_depth;
    if (depth > 0) {
        connection.exec("RELEASE " + savepoint_name(depth));
        return;
    }
    try {
        connection.exec("COMMIT");
    } catch (...) {
        // A commit that fails leaves nothing half done: the attempt is
        // rolled back and the failure raised.
        sqlite3_exec(connection.db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void Database::Rollback()
{
    Connection& connection = open_connection(m_connection, detail::kSourceDatabase);
    if (connection.transaction_depth == 0)
        detail::raise(errc::kNoTransaction,
            "You tried to commit or roll back a transaction without first beginning a transaction.");
    const int depth = --connection.transaction_depth;
    // The rollback may undo schema changes made inside the transaction, and statements cached
    // since then would no longer fit the file.
    connection.clear_cache();
    if (depth > 0)
        connection.exec("ROLLBACK TO " + savepoint_name(depth) + "; RELEASE " + savepoint_name(depth));
    else if (!sqlite3_get_autocommit(connection.db)) // a disk error has rolled it back already
        connection.exec("ROLLBACK");
}

void Database::KeepSavepointsInMemory()
{
    Connection& connection = open_connection(m_connection, detail::kSourceDatabase);
    // The engine takes the choice up as each transaction begins.
    connection.exec("PRAGMA temp_store = MEMORY");
}

void Database::Close()
{
    // The connection object is kept, so a closed Database is not Nothing.
    if (m_connection)
        m_connection->close();
}

Transaction::Transaction(Database& db)
    : m_db(db)
{
    // When the begin raises, the object is never constructed and no destructor runs, so nothing is
    // rolled back for it.
    m_db.BeginTrans();
    m_active = true;
}

Transaction::Transaction(Database& db, ReadsOnly)
    : m_db(db)
{
    m_db.BeginReadTrans();
    m_active = true;
}

Transaction::~Transaction()
{
    if (!m_active)
        return;
    try {
        m_db.Rollback();
    } catch (...) {
        // Leaving the scope must not raise; a closed database has rolled
        // back already.
    }
}

void Transaction::commit()
{
    // Cleared first because CommitTrans lowers the depth even when it then fails. With the depth
    // at 2, a failed commit leaves 1, and a rollback by the destructor would then end the outer
    // transaction.
    m_active = false;
    m_db.CommitTrans();
}

void Transaction::rollback()
{
    m_active = false;
    m_db.Rollback();
}

}
