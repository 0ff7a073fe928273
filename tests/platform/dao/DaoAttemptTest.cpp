#include <gtest/gtest.h>
#include <sqlite3.h>

#include "DaoTestSupport.h"
#include "WrappingVfs.h"
#include "platform/dao/AttemptDatabase.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/GuardedBlock.h"

namespace {

class DaoAttemptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vb::retry_state() = {};
        vb::retry_state().gRetryLimit = 3;
        auto db = dao::CreateDatabase(path);
        dao_test::create_table(db, "Keys", { { "Key", 50, false }, { "Val", 50, true } });
        db.Execute("Insert into Keys (Key, Val) values ('A', 'old')");
        db.Close();
    }

    std::vector<std::string> values()
    {
        auto db = dao::OpenDatabase(path);
        auto result = dao_test::column_values(db, "Select Val from Keys order by Val", "Val");
        db.Close();
        return result;
    }

    dao_test::TempFolder folder;
    std::string path = folder.file("gEInfo.mdb");
    const vb::FailureReport report { "KD105", "Update Failed", "Could not update database." };
};

}

TEST_F(DaoAttemptTest, FailedAttemptLeavesNothingAndRetryStartsClean)
{
    int runs = 0;
    bool ok = vb::RetryLoop(report, [&](vb::Attempt& attempt) {
        auto db = dao::OpenForAttempt(attempt, path, "");
        db.Execute("Delete * from Keys where Key = 'A'", dao::dbFailOnError);
        db.Execute("Insert into Keys (Key, Val) values ('A', 'new')", dao::dbFailOnError);
        if (++runs < 3)
            vb::raise(3260, "Could not update; currently locked.", "DAO.Database");
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(values(), std::vector<std::string> { "new" }) << "no second row from the failed attempts";
}

TEST_F(DaoAttemptTest, AttemptThatNeverCompletesKeepsTheOldRow)
{
    bool ok = vb::RetryLoop(report, [&](vb::Attempt& attempt) {
        auto db = dao::OpenForAttempt(attempt, path, "");
        db.Execute("Delete * from Keys", dao::dbFailOnError);
        vb::raise(3022, "duplicate", "DAO.Database");
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(values(), std::vector<std::string> { "old" });
}

TEST_F(DaoAttemptTest, ReadingAttemptClosesItsFile)
{
    dao::Database kept;
    vb::RetryLoop(report, [&](vb::Attempt& attempt) {
        kept = dao::OpenForAttempt(attempt, path, "", dao::AttemptWork::Reads);
        auto rs = kept.OpenRecordset("Select Val from Keys");
        EXPECT_FALSE(rs.Eof());
    });
    EXPECT_FALSE(kept.IsOpen());
}

// A snapshot's reads all see the file as the first of them found it, while
// another connection writes in between without waiting; the file may be
// closed before the attempt ends.
TEST_F(DaoAttemptTest, SnapshotReadsSeeOneStateWhileAnotherConnectionWrites)
{
    std::vector<std::string> first, second;
    const bool ok = vb::RetryLoop(report, [&](vb::Attempt& attempt) {
        auto db = dao::OpenForAttempt(attempt, path, "", dao::AttemptWork::Snapshot);
        first = dao_test::column_values(db, "Select Val from Keys order by Val", "Val");
        auto writer = dao::OpenDatabase(path);
        writer.Execute("Insert into Keys (Key, Val) values ('B', 'written')", dao::dbFailOnError);
        writer.Close();
        second = dao_test::column_values(db, "Select Val from Keys order by Val", "Val");
        db.Close();
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(first, std::vector<std::string> { "old" });
    EXPECT_EQ(second, first);
    EXPECT_EQ(values(), (std::vector<std::string> { "old", "written" }));
}

// A disk error in the middle of a transaction makes the engine roll it back
// by itself; rolling back after it is then nothing to do, not a new error.
// The engine's own result goes with the error it became, and the report of
// that error writes it to standard error beside it: raising wrote nothing.
TEST_F(DaoAttemptTest, RollbackAfterTheEngineRolledBackRaisesNothing)
{
    WrappingVfs vfs;
    bool failing = false;
    vfs.hooks.write = [&](const std::string&) { return failing ? SQLITE_IOERR_WRITE : SQLITE_OK; };
    auto db = dao::OpenDatabase(path);
    db.BeginTrans();
    failing = true;
    ::testing::internal::CaptureStderr();
    // More than the page cache holds, so the engine writes before the commit.
    try {
        for (int i = 0; i < 100000; ++i)
            db.Execute("Insert into Keys (Key, Val) values (?, ?)", dao::dbFailOnError,
                { vb::Variant("KEY-" + std::to_string(i) + std::string(40, 'k')), vb::Variant(std::string(50, 'v')) });
        ADD_FAILURE() << "no write failed";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 3043);
        vb::record_last_error(e);
    }
    failing = false;
    EXPECT_NO_THROW(db.Rollback());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ::testing::internal::CaptureStderr();
    vb::WriteLastErrorDetail(); // as the failure report does
    const std::string written = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(written,
        "keldor: SQLite result " + std::to_string(SQLITE_IOERR_WRITE)
            + " (disk I/O error): disk I/O error -> DAO.Database: 3043: Disk or network error.\n");
    EXPECT_FALSE(db.InTransaction());
    db.Close();
    EXPECT_EQ(values(), std::vector<std::string> { "old" });
}
