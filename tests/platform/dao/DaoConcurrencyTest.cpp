#include <gtest/gtest.h>

#include <chrono>

#include "DaoTestSupport.h"
#include "OtherProgram.h"
#include "platform/dao/Database.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"

using dao_test::column_values;
using dao_test::error_number;
using Values = std::vector<std::string>;

namespace {

class DaoTwoConnections : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = folder.file("gEInfo.mdb");
        dao::Database db = dao::CreateDatabase(path);
        dao_test::create_table(db, "Keys", { { "Key", 30, true }, { "Val", 40, true } });
        db.Execute("Insert into Keys(Key,Val) values ('MISSMSG','NO')", dao::dbFailOnError);
        db.Close();
        dao::set_busy_timeout(std::chrono::milliseconds(200));
        reader = dao::OpenDatabase(path);
        writer = dao::OpenDatabase(path);
    }

    void TearDown() override { dao::set_busy_timeout(std::chrono::milliseconds(1000)); }

    dao_test::TempFolder folder;
    std::string path;
    dao::Database reader;
    dao::Database writer;
};

}

TEST_F(DaoTwoConnections, OneReadsWhileTheOtherWrites)
{
    dao::Recordset rs = reader.OpenRecordset("Select * from Keys");
    writer.BeginTrans();
    writer.Execute("Update Keys set [VAL] = 'YES' where KEY = 'MISSMSG'", dao::dbFailOnError);
    // the reader sees the last committed state, and is not held up
    EXPECT_EQ(column_values(reader, "Select Val from Keys", "Val"), Values { "NO" });
    writer.CommitTrans();
    EXPECT_EQ(rs["Val"].text(), "NO"); // read when it opened
    EXPECT_EQ(column_values(reader, "Select Val from Keys", "Val"), Values { "YES" });
}

TEST_F(DaoTwoConnections, AWriterWaitsForTheBusyTimeoutThenFails)
{
    reader.BeginTrans(); // holds the write lock
    reader.Execute("Insert into Keys(Key,Val) values ('A','1')", dao::dbFailOnError);
    const auto start = std::chrono::steady_clock::now();
    try {
        writer.Execute("Insert into Keys(Key,Val) values ('B','2')");
        ADD_FAILURE() << "wrote past a held lock";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 3218);
        EXPECT_EQ(e.format_last_error(), "DAO.Database: 3218: Could not update; currently locked.");
    }
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
    reader.Rollback();
}

// The guarded block's retry catches the lock error; once the other
// connection commits, the next attempt goes through, and the lock that was
// waited out is nobody's concern: nothing is written to standard error.
TEST_F(DaoTwoConnections, TheRetryLoopGetsPastALock)
{
    vb::retry_state().gRetryLimit = 3;
    ::testing::internal::CaptureStderr();
    reader.BeginTrans();
    reader.Execute("Insert into Keys(Key,Val) values ('A','1')", dao::dbFailOnError);
    std::vector<std::string> errors;
    const bool done = vb::RetryLoop({ "KD999", "Update Failed", "Could not update database.", vb::ReportKind::Silent },
        [&](vb::Attempt& attempt) {
            if (attempt.number() == 2)
                reader.CommitTrans();
            dao::Transaction tx(writer);
            writer.Execute("Insert into Keys(Key,Val) values ('B','2')", dao::dbFailOnError);
            tx.commit();
        });
    EXPECT_TRUE(done);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(vb::retry_state().gLastError, "DAO.Database: 3218: Could not update; currently locked.");
    EXPECT_EQ(column_values(writer, "Select Key from Keys order by Key", "Key"), (Values { "A", "B", "MISSMSG" }));
    vb::retry_state().gRetryLimit = 0;
}

// Another program opening and closing the file must not take the log from
// under a connection this process keeps open (a grid's own connection):
// opening a file here never drops the locks held on it.
TEST(DaoOtherProgram, AConnectionKeptOpenOutlivesAnotherProgramsVisit)
{
    dao_test::TempFolder folder;
    const std::string path = folder.file("gEInfo.mdb");
    {
        dao::Database db = dao::CreateDatabase(path);
        dao_test::create_table(db, "Keys", { { "Key", 30, true } });
        db.Close();
    }
    OtherProgram other;
    dao::Database kept = dao::OpenDatabase(path);
    EXPECT_TRUE(column_values(kept, "Select Key from Keys", "Key").empty());
    for (const char* key : { "A", "B" }) {
        dao::Database db = dao::OpenDatabase(path);
        db.Execute(std::string("Insert into Keys(Key) values ('") + key + "')", dao::dbFailOnError);
        db.Close();
        ASSERT_TRUE(other.read(path));
    }
    EXPECT_EQ(column_values(kept, "Select Key from Keys order by Key", "Key"), (Values { "A", "B" }));
    dao::Database db = dao::OpenDatabase(path);
    db.Execute("Insert into Keys(Key) values ('C')", dao::dbFailOnError);
    EXPECT_EQ(column_values(db, "Select Key from Keys order by Key", "Key"), (Values { "A", "B", "C" }));
    db.Close();
    EXPECT_EQ(column_values(kept, "Select Key from Keys order by Key", "Key"), (Values { "A", "B", "C" }));
    kept.Close();
}
