/*
 * Opens the database and hands its closing, and the commit or rollback of any transaction, to the
 * attempt's hooks, so the caller need end neither.
 */
#include "platform/dao/AttemptDatabase.h"

#include "platform/vb/GuardedBlock.h"

namespace dao {

Database OpenForAttempt(vb::Attempt& attempt, const std::string& path, const std::string& connect,
    AttemptWork work)
{
    Database db = OpenDatabase(path, false, false, connect);
    // Hooked before a transaction begins, so the close is already registered if beginning one
    // raises.
    attempt.on_close([db]() mutable { db.Close(); });
    if (work == AttemptWork::Reads)
        return db;
    if (work == AttemptWork::Snapshot) {
        db.BeginReadTrans();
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
    // No IsOpen test here: skipping the commit would silently lose the writes.
    attempt.on_commit([db]() mutable { db.CommitTrans(); });
    attempt.on_rollback([db]() mutable { db.Rollback(); });
    return db;
}

}
