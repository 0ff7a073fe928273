#include "platform/dao/CommitMarks.h"

#include <sqlite3.h>

#include "platform/dao/Connection.h"
#include "platform/dao/Database.h"

namespace dao {

namespace {

constexpr const char* kMarks = "_keldor_commit_marks";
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
    const int stepped = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (stepped != SQLITE_ROW && stepped != SQLITE_DONE)
        connection.raise_last_error(stepped, kSource);
    return stepped == SQLITE_ROW;
}

bool marks_kept(detail::Connection& connection)
{
    return run_with_mark(connection, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", kMarks);
}

}

void MarkTransaction(Database& db, const std::string& mark)
{
    detail::Connection& connection = connection_of(db);
    if (!db.InTransaction())
        vb::raise(errc::kNoTransaction, "Commit or Rollback without BeginTrans.", kSource);
    if (!marks_kept(connection))
        connection.exec(std::string("CREATE TABLE ") + kMarks + " (mark TEXT PRIMARY KEY NOT NULL)");
    run_with_mark(connection, std::string("INSERT INTO ") + kMarks + " (mark) VALUES (?1)", mark);
}

bool IsMarked(Database& db, const std::string& mark)
{
    detail::Connection& connection = connection_of(db);
    return marks_kept(connection)
        && run_with_mark(connection, std::string("SELECT 1 FROM ") + kMarks + " WHERE mark = ?1", mark);
}

void RemoveMark(Database& db, const std::string& mark)
{
    if (!db.IsOpen())
        return;
    detail::Connection& connection = *db.connection();
    sqlite3_busy_timeout(connection.db, 0);
    try {
        run_with_mark(connection, std::string("DELETE FROM ") + kMarks + " WHERE mark = ?1", mark);
    } catch (const vb::Error&) {
    }
    sqlite3_busy_timeout(connection.db, static_cast<int>(busy_timeout().count()));
}

}
