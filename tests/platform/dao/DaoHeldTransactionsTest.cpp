// The transactions the process holds, as the check that no test waits for
// the user over one sees them.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "DaoTestSupport.h"
#include "platform/dao/AttemptDatabase.h"
#include "platform/dao/Database.h"
#include "platform/dao/HeldTransactions.h"
#include "platform/forms/Driver.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/vb/GuardedBlock.h"

namespace {

// Each held transaction becomes one string, its kind before its path, so a single comparison
// checks the kind, the file and the count; with none held the list is empty.
std::vector<std::string> held()
{
    std::vector<std::string> listed;
    for (const dao::HeldTransaction& transaction : dao::HeldTransactions())
        listed.push_back((transaction.writes ? "write " : "read ") + transaction.path);
    return listed;
}

TEST(DaoHeldTransactionsTest, WritesAndSnapshotsAreListedUntilTheyEnd)
{
    dao_test::TempFolder folder;
    const std::string path = folder.file("gEInfo.mdb");
    dao::CreateDatabase(path).Close();
    auto db = dao::OpenDatabase(path);
    EXPECT_TRUE(held().empty()) << "an open file holds nothing";

    db.BeginTrans();
    EXPECT_EQ(held(), std::vector<std::string> { "write " + path });
    db.CommitTrans();
    EXPECT_TRUE(held().empty());

    // Filled inside the attempt and compared after the loop, when the snapshot has already ended.
    // It is assigned, not appended to, so a repeated attempt would replace the list.
    std::vector<std::string> in_snapshot;
    vb::RetryLoop({ "KD1", "T", "S", vb::ReportKind::Silent }, [&](vb::Attempt& attempt) {
        auto reads = dao::OpenForAttempt(attempt, path, "", dao::AttemptWork::Snapshot);
        reads.OpenRecordset("SELECT name FROM sqlite_master").Close();
        in_snapshot = held();
    });
    EXPECT_EQ(in_snapshot, std::vector<std::string> { "read " + path });
    EXPECT_TRUE(held().empty());

    {
        dao::ReadTransaction one_read(db);
        db.OpenRecordset("SELECT name FROM sqlite_master").Close();
        // The recordset is already closed here: the read is listed for as long as one_read lives,
        // not the recordset.
        EXPECT_EQ(held(), std::vector<std::string> { "read " + path });
    } // left without a commit
    EXPECT_TRUE(held().empty());

    db.BeginTrans();
    db.Close(); // closing rolls back
    EXPECT_TRUE(held().empty());
}

// A statement of the test's own, since the check fails the test it runs in.
void box_inside_a_transaction()
{
    forms::ScopedScriptedDriver driver;
    dao_test::TempFolder folder;
    dao::CreateDatabase(folder.file("a.mdb")).Close();
    auto db = dao::OpenDatabase(folder.file("a.mdb"));
    // Locals go in reverse order, so this transaction ends before its database closes, and the
    // folder is removed after that. It is still open when the box below is shown.
    dao::Transaction open(db);
    forms::MsgBox("Could not update database.", forms::vbCritical, "KD1 : Update Failed");
}

TEST(DaoHeldTransactionsTest, ABoxShownInsideATransactionFailsTheTest)
{
    // Passes only when the statement adds exactly one nonfatal failure whose message contains this
    // text; the message may go on after it.
    EXPECT_NONFATAL_FAILURE(box_inside_a_transaction(),
        "\"KD1 : Update Failed\" waits for the user while a transaction is held: a write on");
}

}
