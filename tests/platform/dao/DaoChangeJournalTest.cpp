// The journal of a table's changes: written by the file's own triggers in
// the transaction of each change, whoever makes it; a reader learns from it
// whether anything changed since its position, and which rows, or that it
// must read the table whole.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "DaoTestSupport.h"
#include "platform/dao/ChangeJournal.h"
#include "platform/dao/Database.h"
#include "support/StraightSql.h"

using dao_test::error_number;
using Keys = std::vector<std::string>;

namespace {

class DaoChangeJournal : public ::testing::Test {
protected:
    void SetUp() override { make_file(); }

    // A new file at the path, with items and categories journaled.
    void make_file()
    {
        db.Close();
        for (const char* end : { "", "-wal", "-shm" })
            std::remove((path + end).c_str());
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

    // A change another copy of this build makes, through a connection of
    // its own.
    void another_copy(const std::string& sql, const dao::Params& params = {})
    {
        dao::Database other = dao::OpenDatabase(path);
        other.Execute(sql, dao::dbFailOnError, params);
        other.Close();
    }
    // `count` items added by another copy, AFTER-1 up; their keys.
    Keys items_added(int count)
    {
        Keys keys;
        for (int i = 1; i <= count; ++i) {
            keys.push_back("AFTER-" + std::to_string(i));
            another_copy("INSERT INTO Equip (e_ID, e_Desc) VALUES (?, 'NEW')", { keys.back() });
        }
        return keys;
    }
    // A number the file holds, asked in the engine's own SQL.
    std::int64_t number(const std::string& sql) { return test_support::straight_number(path, sql); }
    // Every entry gone, and the engine's counter of an older form reset.
    void empty_journal()
    {
        other_connection("DELETE FROM _keldor_changes");
        if (number("SELECT count(*) FROM sqlite_master WHERE name = 'sqlite_sequence'") > 0)
            other_connection("DELETE FROM sqlite_sequence");
    }
    // After whatever happened, a reader that read whole follows one change
    // row by row again.
    void expect_followed_again()
    {
        // Out of order, new entries take random numbers; the first past the
        // order (half of them) makes the journal anew.
        for (int tries = 0; tries < 100 && number("SELECT max(seq) FROM _keldor_changes") >= (std::int64_t { 1 } << 62); ++tries)
            another_copy("UPDATE Equip SET e_Desc = 'ANEW' WHERE e_ID = 'C-3'");
        const dao::JournalPosition position = now();
        another_copy("UPDATE Equip SET e_Desc = 'AGAIN' WHERE e_ID = 'B-2'");
        const dao::JournalEntries entries = since(position);
        EXPECT_TRUE(entries.complete);
        EXPECT_EQ(entries.keys, Keys { "B-2" });
    }

    dao_test::TempFolder folder;
    std::string path = folder.file("gEInfo.mdb");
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

// A row whose key changes in place is told as the one row renamed, also
// where only the letter case changes (the key column's collation holds the
// two keys equal, and names the row once), in the order the renames were
// made; a delete and an insert, or a change of another column, renames
// nothing. A file journaled before renames were kept gets them at the next
// start, and an older copy's key change goes on being journaled beside it.
TEST_F(DaoChangeJournal, ARowRenamedInPlaceIsToldAsRenamed)
{
    using Renamed = std::vector<dao::JournalEntries::Renamed>;
    struct Case {
        const char* what;
        std::string sql;
        Keys keys;
        Renamed renamed;
    };
    const std::vector<Case> cases {
        { "a rename", "UPDATE Equip SET e_ID = 'A-9' WHERE e_ID = 'A-1'", { "A-1", "A-9" }, { { "A-1", "A-9" } } },
        { "letter case only", "UPDATE Equip SET e_ID = 'a-9' WHERE e_ID = 'A-9'", { "A-9" }, { { "A-9", "a-9" } } },
        { "a chain and a swap in one",
            "BEGIN; UPDATE Equip SET e_ID = 'T' WHERE e_ID = 'B-2'; UPDATE Equip SET e_ID = 'B-2' WHERE e_ID = 'C-3'; "
            "UPDATE Equip SET e_ID = 'C-3' WHERE e_ID = 'T'; COMMIT",
            { "B-2", "T", "C-3", "B-2", "T", "C-3" }, { { "B-2", "T" }, { "C-3", "B-2" }, { "T", "C-3" } } },
        { "deleted and stored again", "BEGIN; DELETE FROM Equip WHERE e_ID = 'a-9'; INSERT INTO Equip (e_ID) VALUES ('A-8'); COMMIT",
            { "a-9", "A-8" }, {} },
        { "another column", "UPDATE Equip SET e_Desc = 'X', e_ID = e_ID WHERE e_ID = 'B-2'", { "B-2" }, {} },
    };
    for (const Case& change : cases) {
        SCOPED_TRACE(change.what);
        const dao::JournalPosition before = now();
        other_connection(change.sql);
        const dao::JournalEntries entries = since(before);
        EXPECT_TRUE(entries.complete);
        EXPECT_EQ(entries.keys, change.keys);
        EXPECT_EQ(entries.renamed, change.renamed);
    }

    other_connection("DROP TRIGGER _keldor_renamed_Equip");
    const dao::JournalPosition before = now();
    other_connection("UPDATE Equip SET e_ID = 'D-1' WHERE e_ID = 'A-8'");
    EXPECT_TRUE(since(before).renamed.empty()) << "not journaled: a copy that keeps no renames";
    dao::JournalChanges(db, "Equip", "e_ID");
    const dao::JournalEntries after = since(before);
    EXPECT_TRUE(after.complete) << "the keys were journaled all along";
    EXPECT_EQ(after.keys, (Keys { "A-8", "D-1" }));
    other_connection("UPDATE Equip SET e_ID = 'D-2' WHERE e_ID = 'D-1'");
    EXPECT_EQ(since(after.position).renamed, (Renamed { { "D-1", "D-2" } }));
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
    elsewhere.mark ^= 1;
    EXPECT_FALSE(since(elsewhere).complete) << "another history's entry in its place";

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

// A position is trusted only in the history it was taken in. Another one in
// its place (a backup copied over the file, a journal emptied, or dropped
// and made anew), whose numbers then go on past the reader's, is read
// whole; the same history moved to another file (a backup taken after the
// position, a compacted file) is still followed. After a whole read the
// reader follows row by row again.
TEST_F(DaoChangeJournal, APositionIsTrustedOnlyInTheHistoryItWasTakenIn)
{
    const std::string early = folder.file("early.mdb");
    const std::string late = folder.file("late.mdb");
    struct Case {
        const char* what;
        std::function<void()> disturb;
        bool same;
    };
    const std::vector<Case> cases {
        { "a backup from before the position copied over the file",
            [&] {
                db.Close();
                dao_test::write_file(path, dao_test::file_bytes(early));
                db = dao::OpenDatabase(path);
            },
            false },
        { "the journal emptied, its counter reset", [&] { empty_journal(); }, false },
        { "the journal dropped and made anew by another copy's start",
            [&] {
                other_connection("DROP TABLE _keldor_changes");
                dao::Database starting = dao::OpenDatabase(path);
                dao::JournalChanges(starting, "Equip", "e_ID");
                starting.Close();
            },
            false },
        { "the journal dropped and made anew by the next change", [&] { other_connection("DROP TABLE _keldor_changes"); },
            false },
        { "an entry numbered the largest",
            [&] { other_connection("INSERT INTO _keldor_changes (seq, tbl) VALUES (9223372036854775807, 'Equip')"); },
            false },
        { "a backup from after the position moved over the file",
            [&] {
                db.Close();
                ASSERT_EQ(std::rename(late.c_str(), path.c_str()), 0);
                db = dao::OpenDatabase(path);
            },
            true },
        { "the file compacted in place", [&] {
             db.Close();
             std::remove(late.c_str());
             dao::CompactDatabase(path, late);
             ASSERT_EQ(std::rename(late.c_str(), path.c_str()), 0);
             db = dao::OpenDatabase(path);
         },
            true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make_file();
        std::remove(early.c_str());
        other_connection("VACUUM INTO '" + early + "'");
        for (int i = 0; i < 5; ++i)
            another_copy("UPDATE Equip SET e_Desc = ? WHERE e_ID = 'A-1'", { "PUMP " + std::to_string(i) });
        const dao::JournalPosition position = now();
        std::remove(late.c_str());
        other_connection("VACUUM INTO '" + late + "'");

        c.disturb();
        // Enough changes that the journal's numbers pass the reader's.
        const Keys added = items_added(20);
        ASSERT_GT(number("SELECT max(seq) FROM _keldor_changes"), position.entry);
        const dao::JournalEntries entries = since(position);
        EXPECT_TRUE(entries.kept);
        EXPECT_EQ(entries.complete, c.same);
        if (c.same) {
            EXPECT_EQ(entries.keys, added);
        }
        expect_followed_again();
    }
}

// Nothing about the journal fails a change to a watched table: one dropped
// under a running connection (its statements prepared before), numbered to
// the end, or of the older form whose counter stands at the end. The change
// goes through, inside a transaction with what came before it, and the
// journal is made again where it must be.
TEST_F(DaoChangeJournal, NothingAboutTheJournalFailsAChange)
{
    struct Case {
        const char* what;
        const char* sql;
    };
    const std::vector<Case> cases {
        { "the journal dropped", "DROP TABLE _keldor_changes" },
        { "the journal and its token dropped", "DROP TABLE _keldor_changes; DROP TABLE _keldor_changes_file" },
        { "the letting go dropped", "DROP TRIGGER _keldor_changes_let_go" },
        { "an entry numbered the largest",
            "INSERT INTO _keldor_changes (seq, tbl) VALUES (9223372036854775807, 'Equip')" },
        { "the older form, counted to the end",
            "DROP TABLE _keldor_changes; CREATE TABLE _keldor_changes (seq INTEGER PRIMARY KEY AUTOINCREMENT, "
            "tbl TEXT NOT NULL, row_key TEXT); INSERT INTO _keldor_changes (seq, tbl) VALUES (9223372036854775807, "
            "'Equip')" },
    };
    const std::string update = "UPDATE Equip SET e_Desc = ? WHERE e_ID = ?";
    for (const Case& c : cases) {
        for (const char* how : { "on its own", "in a transaction", "through a recordset" }) {
            SCOPED_TRACE(std::string(c.what) + ", " + how);
            make_file();
            db.Execute(update, dao::dbFailOnError, { std::string("KEPT"), std::string("A-1") }); // prepared before
            other_connection(c.sql);
            const std::string how_done = how;
            const long error = error_number([&] {
                if (how_done == "on its own") {
                    db.Execute(update, dao::dbFailOnError, { std::string("CHANGED"), std::string("B-2") });
                } else if (how_done == "in a transaction") {
                    db.BeginTrans();
                    db.Execute("INSERT INTO Class (Class) VALUES ('PUMPS')", dao::dbFailOnError);
                    db.Execute(update, dao::dbFailOnError, { std::string("CHANGED"), std::string("B-2") });
                    db.CommitTrans();
                } else {
                    auto rs = db.OpenRecordset("Equip");
                    rs.AddNew();
                    rs.Fields("e_ID").SetValue(vb::Variant("D-4"));
                    rs.Fields("e_Desc").SetValue(vb::Variant("VALVE"));
                    rs.Update();
                    rs.Close();
                }
            });
            EXPECT_EQ(error, 0);
            if (how_done == "through a recordset") {
                EXPECT_EQ(number("SELECT count(*) FROM Equip WHERE e_ID = 'D-4'"), 1);
            } else {
                EXPECT_EQ(number("SELECT count(*) FROM Equip WHERE e_Desc = 'CHANGED'"), 1);
            }
            if (how_done == "in a transaction") {
                EXPECT_EQ(number("SELECT count(*) FROM Class"), 1) << "what came before in the transaction";
            }
            // Another copy's change goes through too; a reader reads whole.
            EXPECT_EQ(error_number([&] { another_copy(update, { std::string("OTHER"), std::string("C-3") }); }), 0);
            EXPECT_EQ(number("SELECT count(*) FROM sqlite_master WHERE name = '_keldor_changes'"), 1);
            // Made current at the next start at the latest, then followed.
            dao::JournalChanges(db, "Equip", "e_ID");
            expect_followed_again();
        }
    }
}

// What a start finds missing beside a journal in order (its letting go,
// its making anew, its index, the token older copies read) is made again,
// and its entries stay: a reader goes on following row by row.
TEST_F(DaoChangeJournal, AStartMakesAgainWhatIsMissingAndKeepsTheEntries)
{
    for (const char* sql : { "DROP TRIGGER _keldor_changes_let_go", "DROP TRIGGER _keldor_changes_anew",
             "DROP INDEX _keldor_changes_by_table", "DELETE FROM _keldor_changes_file", "DROP TABLE _keldor_changes_file" }) {
        SCOPED_TRACE(sql);
        make_file();
        const dao::JournalPosition position = now();
        other_connection(sql);
        another_copy("UPDATE Equip SET e_Desc = 'CHANGED' WHERE e_ID = 'B-2'");
        dao::JournalChanges(db, "Equip", "e_ID");
        const dao::JournalEntries entries = since(position);
        EXPECT_TRUE(entries.complete);
        EXPECT_EQ(entries.keys, Keys { "B-2" });
        EXPECT_EQ(number("SELECT count(*) FROM sqlite_master WHERE name IN ('_keldor_changes_let_go', "
                         "'_keldor_changes_anew', '_keldor_changes_by_table', '_keldor_changes_file')"),
            4);
        EXPECT_EQ(number("SELECT count(*) FROM _keldor_changes_file"), 1);
    }
}

// A file kept by the older form of the journal (numbered by the engine's
// counter, entries without marks) is read whole, never trusted; the next
// start moves it over, and a copy of the older build beside it goes on:
// its triggers fill the marks, its own reads and checks find what they
// look for, and it reads whole once, its token drawn anew.
TEST_F(DaoChangeJournal, TheOlderFormIsMovedOverAndOlderCopiesGoOnBesideIt)
{
    other_connection("DROP TABLE _keldor_changes; CREATE TABLE _keldor_changes (seq INTEGER PRIMARY KEY AUTOINCREMENT, "
                     "tbl TEXT NOT NULL, row_key TEXT); CREATE INDEX _keldor_changes_by_table ON _keldor_changes "
                     "(tbl, seq); CREATE TRIGGER _keldor_changes_let_go AFTER INSERT ON _keldor_changes WHEN "
                     "NEW.seq % 512 = 0 BEGIN DELETE FROM _keldor_changes WHERE seq <= NEW.seq - 4096; END; "
                     "INSERT INTO _keldor_changes (tbl, row_key) VALUES ('Equip', NULL)");
    const std::int64_t token = number("SELECT token FROM _keldor_changes_file");
    const dao::JournalPosition before = now();
    other_connection("UPDATE Equip SET e_Desc = 'OLD' WHERE e_ID = 'A-1'");
    EXPECT_TRUE(since(before).kept);
    EXPECT_FALSE(since(before).complete) << "no marks: nothing proves a position";
    EXPECT_FALSE(since(now()).complete);

    dao::JournalChanges(db, "Equip", "e_ID");
    EXPECT_NE(number("SELECT token FROM _keldor_changes_file"), token);
    EXPECT_EQ(number("SELECT count(*) FROM sqlite_sequence WHERE name = '_keldor_changes'"), 0);
    const dao::JournalPosition moved = now();
    // An older copy's triggers name only the table and the row.
    other_connection("INSERT INTO _keldor_changes (tbl, row_key) VALUES ('Equip', 'A-1')");
    EXPECT_EQ(number("SELECT count(*) FROM _keldor_changes WHERE mark IS NULL"), 0);
    EXPECT_EQ(since(moved).keys, Keys { "A-1" });
    // What an older copy asks of the file at its start and at each read.
    EXPECT_EQ(number("SELECT count(*) FROM sqlite_master WHERE (type = 'trigger' AND name LIKE '_keldor_changed_Equip_%') "
                     "OR (type = 'table' AND name IN ('_keldor_changes', '_keldor_changes_file'))"),
        5);
    EXPECT_GT(number("SELECT coalesce(max(seq), 0) FROM _keldor_changes WHERE tbl = 'Equip'"), 0);
    EXPECT_GT(number("SELECT coalesce(min(seq), 1) FROM _keldor_changes"), 0);
    EXPECT_NE(number("SELECT coalesce(max(token), 0) FROM _keldor_changes_file"), 0);

    // Kept as it is now, it is left alone.
    dao::JournalChanges(db, "Equip", "e_ID");
    EXPECT_EQ(now(), since(moved).position);
}

// A file opened read-only, its journal dropped: a reader reads whole, and a
// change fails as any change to a read-only file does.
TEST_F(DaoChangeJournal, AReadOnlyFileWithoutItsJournalIsReadWhole)
{
    other_connection("DROP TABLE _keldor_changes");
    db.Close();
    db = dao::OpenDatabase(path, false, true);
    EXPECT_FALSE(since({}).kept);
    EXPECT_EQ(error_number([&] { db.Execute("UPDATE Equip SET e_Desc = 'X'", dao::dbFailOnError); }), 3027);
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

// A reader that finds the journal missing makes it again in a short write
// transaction of its own, between its look and its reads: its read
// transaction goes on, seeing the journal made, and its position asks for
// one whole read. Where the file is open read-only, or another connection
// holds it for writing, nothing is made and the reader goes on as it was.
TEST_F(DaoChangeJournal, AReaderMakesAMissingJournalAgainBeforeItReads)
{
    const dao::JournalPosition before = now();
    other_connection("DROP TABLE _keldor_changes; DROP TRIGGER \"_keldor_changed_Equip_update\"");
    const auto make = [&] { dao::JournalChanges(db, "Equip", "e_ID"); };

    db.BeginReadTrans();
    ASSERT_FALSE(since(before).kept);
    ASSERT_TRUE(dao::MakeJournalAgain(db, make));
    const dao::JournalEntries found = since(before);
    EXPECT_TRUE(found.kept);
    EXPECT_FALSE(found.complete) << "read whole once";
    EXPECT_EQ(dao_test::column_values(db, "SELECT e_ID FROM Equip ORDER BY e_ID", "e_ID"), (Keys { "A-1", "B-2", "C-3" }));
    db.CommitTrans();
    EXPECT_EQ(number("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'Equip'"), 4)
        << "the three of the changes and the one of the renames";
    const dao::JournalPosition whole = found.position;
    another_copy("UPDATE Equip SET e_Desc = 'VALVE' WHERE e_ID = 'B-2'");
    EXPECT_EQ(since(whole).keys, Keys { "B-2" }) << "followed row by row from there";

    other_connection("DROP TABLE _keldor_changes");
    db.Close();
    db = dao::OpenDatabase(path, false, true);
    db.BeginReadTrans();
    EXPECT_FALSE(dao::MakeJournalAgain(db, make));
    EXPECT_FALSE(since({}).kept);
    db.CommitTrans();
    db.Close();

    db = dao::OpenDatabase(path);
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto kept = dao::busy_timeout();
    dao::set_busy_timeout(std::chrono::milliseconds(0));
    db.Close();
    db = dao::OpenDatabase(path);
    db.BeginReadTrans();
    EXPECT_FALSE(dao::MakeJournalAgain(db, make));
    EXPECT_FALSE(since({}).kept);
    EXPECT_EQ(dao_test::column_values(db, "SELECT count(*) AS n FROM Equip", "n"), Keys { "3" }) << "the read goes on";
    db.CommitTrans();
    dao::set_busy_timeout(kept);
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
    EXPECT_EQ(number("SELECT count(*) FROM sqlite_master WHERE name = '_keldor_changes'"), 0);
}
