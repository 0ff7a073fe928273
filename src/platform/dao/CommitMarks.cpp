/*
 * Stores each mark as a row of a table made on first use, so that the mark stands or falls with
 * the transaction that wrote it. Statements naming a mark go through run_with_mark, whose answer
 * serves the existence tests as well as the plain writes. Marking and asking raise on failure,
 * while the two removals swallow vb::Error and wait for no lock.
 */
#include "platform/dao/CommitMarks.h"

#include <sqlite3.h>

#include <vector>

#include "platform/dao/Connection.h"
#include "platform/dao/Database.h"

namespace dao {

namespace {

constexpr const char* kMarks = "_keldor_commit_marks";
constexpr const char* kProgress = "_keldor_mark_progress";
constexpr const char* kSource = "DAO.Database";

detail::Connection& connection_of(Database& db)
{
    if (!db.IsOpen())
        vb::raise(errc::kObjectClosed, "Object invalid or no longer set.", kSource);
    return *db.connection();
}

// Runs one statement about `mark`; answers whether it gave a row.
bool run_with_mark(detail::Connection& connection, const std::string& sql, const std::string& mark)
{
    sqlite3_stmt* statement = connection.prepare(sql, kSource);
    sqlite3_bind_text(statement, 1, mark.data(), static_cast<int>(mark.size()), SQLITE_TRANSIENT);
    // One step is enough: an INSERT or DELETE runs to its end in it, and a SELECT 1 only has to
    // show whether a first row exists. Finalizing comes before the raise, so a failure leaks no
    // statement.
    const int stepped = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (stepped != SQLITE_ROW && stepped != SQLITE_DONE)
        connection.raise_last_error(stepped, kSource);
    return stepped == SQLITE_ROW;
}

bool table_kept(detail::Connection& connection, const char* table)
{
    return run_with_mark(connection, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", table);
}

bool marks_kept(detail::Connection& connection) { return table_kept(connection, kMarks); }

// Copies the marks out and finalizes the statement first, so that no read of the table is still
// open while the caller deletes from it.
std::vector<std::string> all_marks(detail::Connection& connection)
{
    sqlite3_stmt* statement = connection.prepare(std::string("SELECT mark FROM ") + kMarks, kSource);
    std::vector<std::string> marks;
    int stepped = SQLITE_ROW;
    while ((stepped = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        marks.emplace_back(text ? text : "");
    }
    sqlite3_finalize(statement);
    if (stepped != SQLITE_DONE)
        connection.raise_last_error(stepped, kSource);
    return marks;
}

void delete_mark(detail::Connection& connection, const std::string& mark)
{
    run_with_mark(connection, std::string("DELETE FROM ") + kMarks + " WHERE mark = ?1", mark);
    // Nothing here creates the progress table, so it may be absent, and preparing a DELETE on it
    // would then raise.
    if (table_kept(connection, kProgress))
        run_with_mark(connection, std::string("DELETE FROM ") + kProgress + " WHERE mark = ?1", mark);
}

// The connection's waits for another's lock are skipped while it lives:
// letting marks go is never worth keeping the program waiting.
class WithoutWaiting {
public:
    explicit WithoutWaiting(detail::Connection& connection)
        : m_connection(connection)
    {
        sqlite3_busy_timeout(m_connection.db, 0);
    }
    ~WithoutWaiting() { sqlite3_busy_timeout(m_connection.db, static_cast<int>(busy_timeout().count())); }
    WithoutWaiting(const WithoutWaiting&) = delete;
    WithoutWaiting& operator=(const WithoutWaiting&) = delete;

private:
    detail::Connection& m_connection;
};

}

void MarkTransaction(Database& db, const std::string& mark)
{
    detail::Connection& connection = connection_of(db);
    if (!db.InTransaction())
        vb::raise(errc::kNoTransaction, "Commit or Rollback without BeginTrans.", kSource);
    // The table is made inside the caller's transaction, so a rollback takes it away along with
    // the mark. Writing the same mark twice breaks the primary key and raises.
    if (!marks_kept(connection))
        connection.exec(std::string("CREATE TABLE ") + kMarks + " (mark TEXT PRIMARY KEY NOT NULL)");
    run_with_mark(connection, std::string("INSERT INTO ") + kMarks + " (mark) VALUES (?1)", mark);
}

bool IsMarked(Database& db, const std::string& mark)
{
    detail::Connection& connection = connection_of(db);
    // The table test comes first: a file without the table answers false, where preparing the
    // SELECT would raise.
    return marks_kept(connection)
        && run_with_mark(connection, std::string("SELECT 1 FROM ") + kMarks + " WHERE mark = ?1", mark);
}

void RemoveMark(Database& db, const std::string& mark)
{
    if (!db.IsOpen())
        return;
    detail::Connection& connection = *db.connection();
    const WithoutWaiting without_waiting(connection);
    try {
        delete_mark(connection, mark);
    } catch (const vb::Error&) {
    }
}

void RemoveMarksOtherThan(Database& db, const std::function<std::set<std::string>()>& named)
{
    if (!db.IsOpen())
        return;
    detail::Connection& connection = *db.connection();
    const WithoutWaiting without_waiting(connection);
    try {
        if (!marks_kept(connection) || all_marks(connection).empty())
            return; // nothing to let go, and no write for it
        Transaction transaction(db);
        const std::set<std::string> kept = named();
        // The marks are read again inside the transaction, since the first look may be out of date
        // by now. With marks A, B and C and `named` answering only B, A and C go. A vb::Error on
        // the way skips commit().
        for (const std::string& mark : all_marks(connection))
            if (!kept.contains(mark))
                delete_mark(connection, mark);
        transaction.commit();
    } catch (const vb::Error&) {
    }
}

}
