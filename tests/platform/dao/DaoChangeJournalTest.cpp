// The journal of a table's changes: written by the file's own triggers in
// the transaction of each change, whoever makes it; a reader learns from it
// whether anything changed since its position, and which rows, or that it
// must read the table whole.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

#include "DaoTestSupport.h"
#include "platform/dao/ChangeJournal.h"
#include "platform/dao/Database.h"

using dao_test::error_number;
using Keys = std::vector<std::string>;

namespace {

class DaoChangeJournal : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = folder.file("gEInfo.mdb");
        db = dao::CreateDatabase(path);
        dao_test::create_table(db, "Equip", { { "e_ID", 30, true }, { "e_Desc", 50, true } });
        dao_test::create_table(db, "Class", { { "Class", 30, true } });
        for (const char* id : { "A-1", "B-2", "C-3" })
            db.Execute("INSERT INTO Equip (e_ID, e_Desc) VALUES (?, 'PUMP')", dao::dbFailOnError, { std::string(id) });
        dao::JournalChanges(db, "Equip", "e_ID");
        dao::JournalChanges(db, "Class");
    }
    void TearDown() override { db.Close(); }

    // Another program's connection, as an older copy or the sqlite3 shell.
    void other_connection(const std::string& sql)
    {
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
        sqlite3_busy_timeout(other, 5000);
        char* message = nullptr;
        const int rc = sqlite3_exec(other, sql.c_str(), nullptr, nullptr, &message);
        EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "") << " in " << sql;
        sqlite3_free(message);
        sqlite3_close(other);
    }

    dao::JournalEntries since(const dao::JournalPosition& position, const char* table = "Equip")
    {
        return dao::JournaledSince(db, table, position);
    }
    dao::JournalPosition now(const char* table = "Equip") { return since({}, table).position; }

    dao_test::TempFolder folder;
    std::string path;
    dao::Database db;
};

}

// Each kind of change names the rows it touched, once per row and change;
// a change rolled back leaves no entry; the position a reader took shows
// nothing since.
TEST_F(DaoChangeJournal, EachChangeNamesItsRows)
{
    struct Case {
        const char* what;
        std::string sql;
        Keys keys;
    };
    const std::vector<Case> cases {
        { "nothing", "SELECT 1", {} },
        { "an item added", "INSERT INTO Equip (e_ID, e_Desc) VALUES ('D-4', 'VALVE')", { "D-4" } },
        { "a description", "UPDATE Equip SET e_Desc = 'BIG PUMP' WHERE e_ID = 'B-2'", { "B-2" } },
        { "a rename", "UPDATE Equip SET e_ID = 'A-9' WHERE e_ID = 'A-1'", { "A-1", "A-9" } },
        { "a delete", "DELETE FROM Equip WHERE e_ID = 'C-3'", { "C-3" } },
        { "rolled back", "BEGIN; DELETE FROM Equip; ROLLBACK", {} },
        { "two in one", "BEGIN; DELETE FROM Equip WHERE e_ID = 'D-4'; UPDATE Equip SET e_Desc = 'X' WHERE e_ID = 'B-2'; COMMIT",
            { "D-4", "B-2" } },
    };
    for (const Case& change : cases) {
        SCOPED_TRACE(change.what);
        const dao::JournalPosition before = now();
        ASSERT_NE(before.entry, 0);
        other_connection(change.sql);
        const dao::JournalEntries entries = since(before);
        EXPECT_TRUE(entries.kept);
        EXPECT_TRUE(entries.complete);
        EXPECT_EQ(entries.keys, change.keys);
        EXPECT_EQ(entries.position == before, change.keys.empty());
        EXPECT_TRUE(since(entries.position).keys.empty());
    }
    EXPECT_TRUE(since(now("Class"), "Class").complete) << "another table's changes are not this one's";
}

// A reader that cannot trust its position reads the table whole: none
// taken yet, entries let go of since, another file in the file's place, a
// table whose changes name no row.
TEST_F(DaoChangeJournal, WhatCannotBeFollowedRowByRowAsksForAWholeRead)
{
    EXPECT_FALSE(since({}).complete) << "no position yet";

    const dao::JournalPosition old = now();
    other_connection("UPDATE Equip SET e_Desc = 'Y' WHERE e_ID = 'A-1'");
    const dao::JournalPosition recent = now();
    // Well past what the journal keeps, in one transaction.
    std::string many = "BEGIN;";
    for (int i = 0; i < dao::kJournalKeeps / 2 + 300; ++i)
        many += "UPDATE Equip SET e_Desc = 'Z' WHERE e_ID IN ('B-2', 'C-3');";
    other_connection(many + "COMMIT");
    EXPECT_FALSE(since(old).complete) << "its entries were let go of";
    EXPECT_FALSE(since(recent).complete);
    EXPECT_TRUE(since(now()).complete);

    dao::JournalPosition elsewhere = now();
    elsewhere.file ^= 1;
    EXPECT_FALSE(since(elsewhere).complete) << "another file";

    const dao::JournalPosition categories = now("Class");
    other_connection("INSERT INTO Class (Class) VALUES ('PUMPS')");
    EXPECT_FALSE(since(categories, "Class").complete);
    EXPECT_NE(now("Class"), categories);
}

// A copy that makes the table anew without the triggers (an older one
// changing its columns) leaves a file whose changes are unknown: nothing is
// kept until the journal is made again, and then a reader's old position
// still asks for a whole read.
TEST_F(DaoChangeJournal, ATableMadeAnewWithoutTheTriggersIsReadWhole)
{
    const dao::JournalPosition before = now();
    other_connection("BEGIN; CREATE TABLE Equip2 AS SELECT * FROM Equip; DROP TABLE Equip; "
                     "ALTER TABLE Equip2 RENAME TO Equip; UPDATE Equip SET e_Desc = 'NEW'; COMMIT");
    EXPECT_FALSE(since(before).kept);

    dao::JournalChanges(db, "Equip", "e_ID");
    const dao::JournalEntries after = since(before);
    EXPECT_TRUE(after.kept);
    EXPECT_FALSE(after.complete);
    EXPECT_TRUE(since(after.position).complete);

    // Made again, the journal is left as it is.
    dao::JournalChanges(db, "Equip", "e_ID");
    EXPECT_EQ(now(), after.position);
}

// A table or key the file lacks, or a file that cannot be written, is
// refused, and the table goes on taking changes.
TEST_F(DaoChangeJournal, AJournalThatCannotBeKeptIsRefusedAndChangesNothing)
{
    EXPECT_NE(error_number([&] { dao::JournalChanges(db, "Nowhere", "e_ID"); }), 0);
    dao_test::create_table(db, "Building", { { "Building", 30, true } });
    EXPECT_NE(error_number([&] { dao::JournalChanges(db, "Building", "Missing"); }), 0);
    db.Execute("INSERT INTO Building (Building) VALUES ('ANNEX')", dao::dbFailOnError);
    EXPECT_FALSE(since({}, "Building").kept);

    dao_test::TempFolder other;
    const std::string plain = other.file("plain.mdb");
    dao::Database made = dao::CreateDatabase(plain);
    dao_test::create_table(made, "Equip", { { "e_ID", 30, true } });
    made.Close();
    dao::Database readOnly = dao::OpenDatabase(plain, false, true);
    EXPECT_NE(error_number([&] { dao::JournalChanges(readOnly, "Equip", "e_ID"); }), 0);
    EXPECT_FALSE(dao::JournaledSince(readOnly, "Equip", {}).kept);
    readOnly.Close();
    dao::Database writable = dao::OpenDatabase(plain);
    writable.Execute("INSERT INTO Equip (e_ID) VALUES ('A-1')", dao::dbFailOnError);
    EXPECT_FALSE(dao::JournaledSince(writable, "Equip", {}).kept);
    writable.Close();
}
