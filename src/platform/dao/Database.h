#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dao/Constants.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/RowReader.h"
#include "platform/dao/TableDef.h"

namespace dao {

namespace detail {
struct Connection;
}

// An open database file. Copies share the same connection, as object
// references do; Close closes it for all of them. A default constructed
// Database is Nothing.
class Database {
public:
    Database() = default;
    explicit Database(std::shared_ptr<detail::Connection> connection);

    bool IsNothing() const { return !m_connection; }
    bool IsOpen() const;
    std::string Name() const; // the path as opened

    // Runs an action query (INSERT, UPDATE, DELETE, DROP TABLE, CREATE INDEX)
    // in Jet SQL. "?" placeholders take `params` in order. A statement that
    // matches no row is no error.
    void Execute(std::string_view sql, long options = 0, const Params& params = {});
    long RecordsAffected() const; // rows changed by the last Execute

    // A table name, a saved query's name or a SELECT statement in Jet SQL.
    // A statement that would change data is refused (error 3219), so stored
    // report SQL cannot change the file.
    Recordset OpenRecordset(std::string_view source, const Params& params = {});
    // The rows a recordset of `source` would hold, handed to `reader` one by
    // one as the engine gives them, and kept nowhere: for a result too large
    // to hold twice. The same statements are refused as by OpenRecordset.
    // The reader may let other events run between rows.
    void ReadRows(std::string_view source, RowReader& reader, const Params& params = {});

    TableDef CreateTableDef(std::string_view name) const;
    dao::TableDefs TableDefs() const;

    // Saved queries are stored as views of the same name, holding the
    // statement translated from Jet SQL.
    void CreateQueryDef(std::string_view name, std::string_view sql);
    void DeleteQueryDef(std::string_view name);
    dao::QueryDefs QueryDefs() const;

    // Nested calls nest: the outermost begins and commits the transaction,
    // inner ones are savepoints. Close rolls back what is not committed.
    void BeginTrans();
    // A transaction that only reads: it takes no write lock, so other
    // connections go on writing meanwhile, and its reads see the file as the
    // first of them found it. Committed and rolled back as BeginTrans's.
    void BeginReadTrans();
    void CommitTrans();
    void Rollback();
    // Whether a transaction is open on the file. SQLite ends one on its own
    // after some failures (a full disk, an I/O error), and its savepoints
    // with it: work meant to stay inside it must not go on without it.
    bool InTransaction() const;
    // Keeps what rolls a savepoint back in memory, for the transactions
    // begun on this connection from now on. SQLite writes it to a temporary
    // file once one savepoint of a transaction outgrows 64 KiB, and keeps
    // writing there until the transaction ends: a long transaction of small
    // savepoints (one per imported line) would then write every page each
    // of them changes to that file twice. Only for a connection whose
    // savepoints stay small and whose reads sort little: a savepoint around
    // a large change, and the engine's own temporary tables, are held in
    // memory too.
    void KeepSavepointsInMemory();

    void Close(); // nothing happens when already closed or Nothing

    const std::shared_ptr<detail::Connection>& connection() const { return m_connection; }

private:
    std::shared_ptr<detail::Connection> m_connection;
};

// Rolls back on leaving the scope unless committed:
//   dao::Transaction tx(db); ...; tx.commit();
// Inside another transaction of the same database it is a savepoint.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();

protected:
    struct ReadsOnly { };
    Transaction(Database& db, ReadsOnly);

private:
    Database m_db;
    bool m_active { false };
};

// A transaction that only reads (BeginReadTrans): many reads that see the
// file as the first of them found it, while other connections go on writing.
// Ended on leaving the scope unless committed:
//   dao::ReadTransaction one_read(db); ...; one_read.commit();
class ReadTransaction : public Transaction {
public:
    explicit ReadTransaction(Database& db)
        : Transaction(db, ReadsOnly {})
    {
    }
};

// Opens an existing database file; a missing file is never created (error
// 3024), and a file that is not a database of ours fails with error 3343
// without being changed. `connect` is the Jet connect string ("MS
// Access;PWD=..."); the password part is accepted and not used.
Database OpenDatabase(std::string_view path, bool exclusive = false, bool readOnly = false,
    std::string_view connect = {});

// Creates a new, empty database file (error 3204 when the file exists).
Database CreateDatabase(std::string_view path);

// Writes a compacted copy of `source` to `target`, named as spelt, which
// must not exist (error 3204). The copy is written under a temporary name
// and only then given the target's name, so a failure leaves no partial
// target behind.
void CompactDatabase(std::string_view source, std::string_view target);

// How long a statement waits for another connection's lock before it fails
// with error 3218. Applies to databases opened afterwards.
void set_busy_timeout(std::chrono::milliseconds timeout);
std::chrono::milliseconds busy_timeout();

// Called over and over while a statement runs, for work that must go on
// meanwhile on the same thread (keeping windows painted through a read of a
// million rows); none by default. It must not raise, and must not use the
// database layer. Applies to databases opened afterwards.
using StatementProgress = void (*)();
void set_statement_progress(StatementProgress progress);

// Told the text of every statement as it starts, on databases opened
// afterwards; none by default. For counting what a piece of work reads.
// It must not raise, and must not use the database layer.
using StatementWatch = void (*)(std::string_view sql);
void set_statement_watch(StatementWatch watch);

}
