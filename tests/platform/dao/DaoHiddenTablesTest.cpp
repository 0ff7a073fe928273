// The tables the layer keeps for itself in a file (the change journal and
// the outbox), with something else put under their names or on them by
// another program: a change that writes to both still goes through under a
// running connection, and a start makes them the tables they must be.

#include <gtest/gtest.h>


#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "DaoTestSupport.h"
#include "platform/dao/ChangeJournal.h"
#include "platform/dao/Database.h"
#include "platform/dao/HiddenTables.h"
#include "platform/dao/Outbox.h"
#include "support/StraightSql.h"

using dao_test::error_number;

namespace {

struct Forged {
    const char* what;
    const char* sql;
    // The change made under a running connection fails once, and the next
    // try goes through: the forged object rolled the whole transaction back.
    bool firstTryFails = false;
};

// Each forged with the file's journal and outbox as this build keeps them.
const std::vector<Forged> kInThePlaceOfTheJournal {
    { "a view", "DROP TABLE _keldor_changes; CREATE VIEW _keldor_changes AS SELECT 1 AS seq" },
    { "a view named in capitals", "DROP TABLE _keldor_changes; CREATE VIEW _KELDOR_CHANGES AS SELECT 1 AS seq" },
    { "an index", "DROP TABLE _keldor_changes; CREATE INDEX _keldor_changes ON Equip (e_Desc)" },
    { "a trigger under its name that refuses every change",
        "CREATE TRIGGER _keldor_changes BEFORE UPDATE ON Equip BEGIN SELECT RAISE(ABORT, 'refused'); END" },
    { "a trigger on it that refuses every entry",
        "CREATE TRIGGER refuse BEFORE INSERT ON _keldor_changes BEGIN SELECT RAISE(ABORT, 'refused'); END" },
    { "a trigger on it that rolls the change back",
        "CREATE TRIGGER refuse BEFORE INSERT ON _keldor_changes BEGIN SELECT RAISE(ROLLBACK, 'refused'); END", true },
    { "a unique index on it",
        "DELETE FROM _keldor_changes WHERE tbl <> ''; CREATE UNIQUE INDEX one_each ON _keldor_changes (tbl)" },
    { "a table of another shape", "DROP TABLE _keldor_changes; CREATE TABLE _keldor_changes (seq INTEGER)" },
};

const std::vector<Forged> kInThePlaceOfTheOutbox {
    { "a view", "DROP TABLE IF EXISTS _keldor_outbox; CREATE VIEW _keldor_outbox AS SELECT 1 AS id" },
    { "a view named in capitals", "DROP TABLE IF EXISTS _keldor_outbox; CREATE VIEW _KELDOR_OUTBOX AS SELECT 1 AS id" },
    { "an index", "DROP TABLE IF EXISTS _keldor_outbox; CREATE INDEX _keldor_outbox ON Equip (e_Desc)" },
    { "a trigger under its name that refuses every change",
        "CREATE TRIGGER _keldor_outbox BEFORE UPDATE ON Equip BEGIN SELECT RAISE(ABORT, 'refused'); END" },
};

// What only a start meets: work on the outbox's table itself, and views
// that swallow what is written to them.
const std::vector<Forged> kMetByAStart {
    { "a view of the journal that swallows its entries",
        "DROP TABLE _keldor_changes; CREATE VIEW _keldor_changes AS SELECT 1 AS seq, '' AS tbl, '' AS row_key; "
        "CREATE TRIGGER swallow INSTEAD OF INSERT ON _keldor_changes BEGIN SELECT 1; END" },
    { "a view of the outbox that swallows its entries",
        "CREATE VIEW _keldor_outbox AS SELECT 1 AS id, '' AS kind, '' AS place, '' AS body; "
        "CREATE TRIGGER swallow INSTEAD OF INSERT ON _keldor_outbox BEGIN SELECT 1; END" },
    { "a trigger on the outbox that refuses every entry",
        "CREATE TABLE _keldor_outbox (id INTEGER PRIMARY KEY, kind TEXT NOT NULL, place BLOB NOT NULL, body BLOB NOT "
        "NULL); CREATE TRIGGER refuse BEFORE INSERT ON _keldor_outbox BEGIN SELECT RAISE(ABORT, 'refused'); END" },
    { "a unique index on the outbox",
        "CREATE TABLE _keldor_outbox (id INTEGER PRIMARY KEY, kind TEXT NOT NULL, place BLOB NOT NULL, body BLOB NOT "
        "NULL); CREATE UNIQUE INDEX one_each ON _keldor_outbox (kind)" },
};

class DaoHiddenTables : public ::testing::Test {
protected:
    // A new file: items journaled, no outbox yet.
    void make_file()
    {
        db.Close();
        for (const char* end : { "", "-wal", "-shm" })
            std::remove((path + end).c_str());
        db = dao::CreateDatabase(path);
        dao_test::create_table(db, "Equip", { { "e_ID", 30, true }, { "e_Desc", 50, true } });
        for (const char* id : { "A-1", "B-2" })
            db.Execute("INSERT INTO Equip (e_ID, e_Desc) VALUES (?, 'PUMP')", dao::dbFailOnError, { std::string(id) });
        dao::JournalChanges(db, "Equip", "e_ID");
    }
    void TearDown() override { db.Close(); }

    // Another program's connection, as the sqlite3 shell.
    void other_connection(const std::string& sql) { ASSERT_EQ(test_support::straight_sql(path, sql), "") << sql; }
    std::int64_t number(const std::string& sql) { return test_support::straight_number(path, sql); }

    // A change as a save makes one: the item's row, journaled by its
    // trigger, and an entry of the work that follows it, in one
    // transaction; the error it raised, 0 when none.
    long save(const std::string& description)
    {
        return error_number([&] {
            dao::Transaction transaction(db);
            db.Execute("UPDATE Equip SET e_Desc = ? WHERE e_ID = 'A-1'", dao::dbFailOnError, { description });
            dao::PostToOutbox(db, "log", description);
            transaction.commit();
        });
    }

    // Both are tables, and nothing but their own objects stands on them.
    void expect_kept_as_made()
    {
        EXPECT_EQ(number("SELECT count(*) FROM sqlite_master WHERE name IN ('_keldor_changes', '_keldor_outbox') "
                         "COLLATE NOCASE AND type = 'table'"),
            2);
        EXPECT_EQ(number("SELECT count(*) FROM sqlite_master WHERE (name IN ('_keldor_changes', '_keldor_outbox') "
                         "COLLATE NOCASE AND type <> 'table') OR (tbl_name IN ('_keldor_changes', '_keldor_outbox') "
                         "COLLATE NOCASE AND type IN ('index', 'trigger') AND name NOT IN ('_keldor_changes_by_table', "
                         "'_keldor_changes_let_go', '_keldor_changes_anew', '_keldor_outbox_order')) OR (type = "
                         "'trigger' AND tbl_name = 'Equip' AND name NOT LIKE '\\_keldor\\_changed\\_%' ESCAPE '\\' "
                         "AND name <> '_keldor_renamed_Equip')"),
            0);
    }

    // A save after the forgery journals its change and keeps its entry.
    void expect_saved_whole(const std::string& description)
    {
        const dao::JournalPosition before = dao::JournaledSince(db, "Equip", {}).position;
        ASSERT_EQ(save(description), 0);
        const dao::JournalEntries entries = dao::JournaledSince(db, "Equip", before);
        EXPECT_TRUE(entries.complete);
        EXPECT_EQ(entries.keys, std::vector<std::string> { "A-1" });
        const std::vector<dao::OutboxEntry> waiting = dao::OutboxEntries(db);
        ASSERT_FALSE(waiting.empty());
        EXPECT_EQ(dao::OutboxBody(db, waiting.back().key), description);
    }

    dao_test::TempFolder folder;
    std::string path = folder.file("gEInfo.mdb");
    dao::Database db;
};

}

// Under a running connection, whose statements were prepared before, each
// change still goes through (after one failed try where the forgery rolled
// its transaction back): what stood there goes, the table is made again,
// and the change's entries are in both.
TEST_F(DaoHiddenTables, WhateverStandsInTheirPlaceFailsNoChange)
{
    for (const auto* forgeries : { &kInThePlaceOfTheJournal, &kInThePlaceOfTheOutbox }) {
        for (const Forged& forged : *forgeries) {
            SCOPED_TRACE(std::string(forgeries == &kInThePlaceOfTheJournal ? "journal: " : "outbox: ") + forged.what);
            make_file();
            ASSERT_EQ(save("BEFORE"), 0); // the outbox made, and the statements prepared
            other_connection(forged.sql);
            if (forged.firstTryFails) {
                EXPECT_NE(save("REFUSED"), 0);
                EXPECT_EQ(number("SELECT count(*) FROM Equip WHERE e_Desc = 'REFUSED'"), 0);
            }
            EXPECT_EQ(save("SAVED"), 0);
            EXPECT_EQ(number("SELECT count(*) FROM Equip WHERE e_Desc = 'SAVED'"), 1);
            expect_saved_whole("AGAIN");
            expect_kept_as_made();
        }
    }
}

// A start (the journal made current, the outbox kept) makes both the
// tables they must be, whatever stood under their names or on them,
// including what fails no change but swallows its entries.
TEST_F(DaoHiddenTables, AStartMakesThemTheTablesTheyMustBe)
{
    std::vector<Forged> every = kInThePlaceOfTheJournal;
    every.insert(every.end(), kInThePlaceOfTheOutbox.begin(), kInThePlaceOfTheOutbox.end());
    every.insert(every.end(), kMetByAStart.begin(), kMetByAStart.end());
    for (const Forged& forged : every) {
        SCOPED_TRACE(forged.what);
        make_file();
        other_connection(forged.sql);
        db.Close();
        db = dao::OpenDatabase(path);
        dao::JournalChanges(db, "Equip", "e_ID");
        dao::KeepOutbox(db);
        if (number("SELECT count(*) FROM sqlite_master WHERE name = '_keldor_outbox' COLLATE NOCASE") == 0) {
            ASSERT_EQ(save("FIRST"), 0); // a file without an outbox has one made by its first change
        }
        expect_kept_as_made();
        expect_saved_whole("SAVED");
    }
}

// A start over hidden tables as this build keeps them changes nothing in
// the file, and makes no outbox where there is none.
TEST_F(DaoHiddenTables, AStartLeavesThemAsTheyAre)
{
    make_file();
    const std::int64_t schema = number("PRAGMA schema_version");
    dao::KeepOutbox(db);
    EXPECT_EQ(number("SELECT count(*) FROM sqlite_master WHERE name = '_keldor_outbox'"), 0);
    ASSERT_EQ(save("FIRST"), 0);
    const std::int64_t withOutbox = number("PRAGMA schema_version");
    EXPECT_GT(withOutbox, schema);
    dao::JournalChanges(db, "Equip", "e_ID");
    dao::KeepOutbox(db);
    EXPECT_EQ(number("PRAGMA schema_version"), withOutbox);
}
