#include "platform/dao/AttemptDatabase.h"

#include "platform/dao/Connection.h"
#include "platform/vb/GuardedBlock.h"

namespace dao {

namespace {

// On a file just opened: a transaction that takes no write lock at its
// start, unlike BeginTrans's; its reads see the file as the first of them
// found it. Committed and rolled back as BeginTrans's.
void begin_read_transaction(Database& db)
{
    detail::Connection& connection = *db.connection();
    connection.exec("BEGIN");
    ++connection.transaction_depth;
}

}

Database OpenForAttempt(vb::Attempt& attempt, const std::string& path, const std::string& connect,
    AttemptWork work)
{
    Database db = OpenDatabase(path, false, false, connect);
    attempt.on_close([db]() mutable { db.Close(); });
    if (work == AttemptWork::Reads)
        return db;
    if (work == AttemptWork::Snapshot) {
        begin_read_transaction(db);
        // Reads lose nothing when the file is closed before the attempt ends.
        attempt.on_commit([db]() mutable {
            if (db.IsOpen())
                db.CommitTrans();
        });
        attempt.on_rollback([db]() mutable {
            if (db.IsOpen())
                db.Rollback();
        });
        return db;
    }
    db.BeginTrans();
    attempt.on_commit([db]() mutable { db.CommitTrans(); });
    attempt.on_rollback([db]() mutable { db.Rollback(); });
    return db;
}

}
