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

// Many rows changed at once leave one entry, which asks for a whole read,
// and the triggers as they were; a change that fails leaves nothing of it,
// and a table without a journal, or work outside a transaction, changes
// with an entry per row as any change does.
TEST_F(DaoChangeJournal, ManyRowsChangedAtOnceLeaveOneEntryAskingForAWholeRead)
{
    // Read past the database layer, as the shell reads.
    const auto texts = [&](const std::string& query) {
        Keys found;
        sqlite3* raw = nullptr;
        sqlite3_open(path.c_str(), &raw);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(raw, query.c_str(), -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW)
            found.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        sqlite3_close(raw);
        return found;
    };
    const auto triggers = [&] {
        return texts("SELECT name || ': ' || sql FROM sqlite_master WHERE type = 'trigger' ORDER BY name");
    };
    const auto entries_after = [&](const dao::JournalPosition& position) {
        return texts("SELECT coalesce(row_key, '<whole>') FROM _keldor_changes WHERE tbl = 'Equip' AND seq > "
            + std::to_string(position.entry) + " ORDER BY seq");
    };
    const Keys before = triggers();
    const dao::JournalPosition start = now();
    {
        dao::Transaction transaction(db);
        dao::ChangeManyRows(db, "Equip", [&] {
            db.Execute("UPDATE Equip SET e_Desc = 'VALVE' WHERE e_ID <> 'C-3'", dao::dbFailOnError);
            db.Execute("DELETE FROM Equip WHERE e_ID = 'C-3'", dao::dbFailOnError);
        });
        transaction.commit();
    }
    const dao::JournalEntries after = since(start);
    EXPECT_TRUE(after.kept);
    EXPECT_FALSE(after.complete);
    EXPECT_EQ(entries_after(start), Keys { "<whole>" });
    EXPECT_EQ(triggers(), before);
    const dao::JournalPosition next = after.position;
    db.Execute("UPDATE Equip SET e_Desc = 'PUMP' WHERE e_ID = 'A-1'", dao::dbFailOnError);
    EXPECT_EQ(since(next).keys, Keys { "A-1" }) << "each row is journaled again";

    // A failing change: nothing of it, and no entry.
    const dao::JournalPosition beforeFailure = now();
    {
        dao::Transaction transaction(db);
        EXPECT_NE(error_number([&] {
            dao::ChangeManyRows(db, "Equip", [&] {
                db.Execute("DELETE FROM Equip", dao::dbFailOnError);
                db.Execute("DELETE FROM Nowhere", dao::dbFailOnError);
            });
        }),
            0);
        transaction.commit();
    }
    EXPECT_EQ(dao_test::column_values(db, "SELECT e_ID FROM Equip ORDER BY e_ID", "e_ID"), (Keys { "A-1", "B-2" }));
    EXPECT_EQ(now(), beforeFailure);
    EXPECT_EQ(triggers(), before);

    // Outside a transaction the rows are journaled one by one.
    const dao::JournalPosition outside = now();
    dao::ChangeManyRows(db, "Equip", [&] { db.Execute("UPDATE Equip SET e_Desc = 'FAN'", dao::dbFailOnError); });
    EXPECT_EQ(since(outside).keys, (Keys { "A-1", "B-2" }));
}
