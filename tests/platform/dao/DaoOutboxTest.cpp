// The outbox: entries of work that follows a commit, written in the
// transaction of the change they follow and let go once their work is done,
// by one drain at a time over every copy that shares the file.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "DaoTestSupport.h"
#include "StraightSql.h"
#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Outbox.h"
#include "platform/dao/OutboxTurn.h"

using dao_test::error_number;
using test_support::straight_sql;

namespace {

class DaoOutbox : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = folder.file("gEInfo.mdb");
        db = dao::CreateDatabase(path);
        dao_test::create_table(db, "Equip", { { "e_ID", 30, true } });
    }
    void TearDown() override { db.Close(); }

    // The entries as "kind:place:body", in order.
    std::vector<std::string> entries()
    {
        std::vector<std::string> shown;
        for (const dao::OutboxEntry& entry : dao::OutboxEntries(db))
            shown.push_back(entry.kind + ":" + entry.place + ":" + dao::OutboxBody(db, entry.key).value_or("<gone>"));
        return shown;
    }
    std::vector<std::string> bodies()
    {
        std::vector<std::string> shown;
        for (const dao::OutboxEntry& entry : dao::OutboxEntries(db))
            shown.push_back(dao::OutboxBody(db, entry.key).value_or("<gone>"));
        return shown;
    }

    // A change of one item with an entry of its work.
    dao::OutboxKey change(const std::string& id, const std::string& kind, const std::string& body,
        const std::string& place = "")
    {
        dao::Transaction transaction(db);
        db.Execute("INSERT INTO Equip (e_ID) VALUES (?)", dao::dbFailOnError, { id });
        const dao::OutboxKey key = dao::PostToOutbox(db, kind, body, place);
        transaction.commit();
        return key;
    }

    dao::OutboxTurnTaken take(const std::string& token, double now = 1000, bool gone = false)
    {
        return dao::TakeOutboxTurn(db, { token, "process of " + token }, now, now + 60,
            [gone](std::string_view) { return gone; });
    }

    dao_test::TempFolder folder;
    std::string path;
    dao::Database db;
};

// An entry commits with the change it is written in, or goes with it; the
// entries are met in the order they were written, bodies read one by one,
// any bytes kept as they were.
TEST_F(DaoOutbox, AnEntryCommitsWithItsChangeAndEntriesComeInOrder)
{
    EXPECT_TRUE(dao::OutboxEntries(db).empty()) << "a file without an outbox has none";
    {
        dao::Transaction rolled_back(db);
        db.Execute("INSERT INTO Equip (e_ID) VALUES ('GONE')", dao::dbFailOnError);
        dao::PostToOutbox(db, "log", "lost");
    }
    EXPECT_TRUE(dao::OutboxEntries(db).empty());

    const std::string bytes("a\0b\n\xff", 5);
    change("A-1", "log", "first", "p1");
    change("A-2", "rows", bytes);
    change("A-3", "log", "third");
    EXPECT_EQ(entries(), (std::vector<std::string> { "log:p1:first", "rows::" + bytes, "log::third" }));
    EXPECT_EQ(dao::OutboxSize(db), 3u);
    EXPECT_TRUE(dao::OutboxHolds(db, "rows"));
    EXPECT_FALSE(dao::OutboxHolds(db, "other"));

    // Outside a transaction nothing is written.
    EXPECT_EQ(error_number([&] { dao::PostToOutbox(db, "log", "alone"); }), dao::errc::kNoTransaction);
    EXPECT_EQ(entries().size(), 3u);
    EXPECT_EQ(dao::OutboxBody(db, { 999, 1 }), std::nullopt);
}

// Another program can put a row at the largest row number, or the largest
// order number, or numbers that are none: no write fails, the entries
// written after it keep the order they were written in, and an entry's key
// never names another entry written later under its row number. The
// outbox stays out of sight of the table list and of a table opened by name.
TEST_F(DaoOutbox, RowsAtTheLargestNumbersKeepTheOrderAndNoKeyIsUsedTwice)
{
    change("A-1", "log", "one");
    ASSERT_EQ(straight_sql(path,
                  "INSERT INTO _keldor_outbox (id, kind, place, body) VALUES (9223372036854775807, 'x', '', 'largest id')"),
        "");
    for (const char* body : { "two", "three", "four", "five" })
        change(std::string("A-") + body, "log", body);
    EXPECT_EQ(bodies(), (std::vector<std::string> { "one", "largest id", "two", "three", "four", "five" }));

    ASSERT_EQ(straight_sql(path, "UPDATE _keldor_outbox SET seq = 9223372036854775807 WHERE body = 'two';"
                                 "UPDATE _keldor_outbox SET seq = 'text' WHERE body = 'three';"
                                 "UPDATE _keldor_outbox SET seq = 2.5 WHERE body = 'four'"),
        "");
    change("A-6", "log", "six");
    change("A-7", "log", "seven");
    const std::vector<std::string> after = bodies();
    ASSERT_EQ(after.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(after.end() - 2, after.end()), (std::vector<std::string> { "six", "seven" }));

    // A key of an entry gone, its row number taken by a later entry, names nothing.
    const dao::OutboxKey gone = dao::OutboxEntries(db).back().key;
    ASSERT_EQ(straight_sql(path, "DELETE FROM _keldor_outbox WHERE id = " + std::to_string(gone.id)), "");
    ASSERT_EQ(straight_sql(path, "INSERT INTO _keldor_outbox (id, kind, place, body, seq, mark) VALUES ("
                                     + std::to_string(gone.id) + ", 'log', '', 'later', 99, 7)"),
        "");
    EXPECT_EQ(dao::OutboxBody(db, gone), std::nullopt);
    EXPECT_EQ(dao::OutboxFateOf(db, gone).state, dao::OutboxFate::State::Done);

    EXPECT_FALSE(db.TableDefs().Exists("_keldor_outbox"));
    for (long table = 0; table < db.TableDefs().Count(); ++table)
        EXPECT_NE(db.TableDefs()(table).Name(), "_keldor_outbox");
    EXPECT_NE(error_number([&] { db.OpenRecordset("_keldor_outbox"); }), 0);
}

// The build before this one made the outbox table without an order or
// marks, and keeps writing and reading it as it did: its table is given
// what it lacks, its rows come after all those written before them, and
// what it reads and writes still works.
TEST_F(DaoOutbox, AnEarlierBuildsTableAndRowsTakeTheirPlaceInTheOrder)
{
    const std::string earlier_table
        = "CREATE TABLE IF NOT EXISTS _keldor_outbox (id INTEGER PRIMARY KEY, kind TEXT NOT NULL, place BLOB NOT "
          "NULL, body BLOB NOT NULL);";
    const auto earlier_build_writes = [&](const std::string& body) {
        return straight_sql(path, earlier_table + "INSERT INTO _keldor_outbox (kind, place, body) VALUES ('log', '', '" + body + "')");
    };
    ASSERT_EQ(earlier_build_writes("old one"), "");
    ASSERT_EQ(earlier_build_writes("old two"), "");
    change("A-1", "log", "new one");
    ASSERT_EQ(earlier_build_writes("old three"), "");
    change("A-2", "log", "new two");
    EXPECT_EQ(bodies(), (std::vector<std::string> { "old one", "old two", "new one", "old three", "new two" }));
    ASSERT_EQ(earlier_build_writes("old four"), "");
    EXPECT_EQ(bodies().back(), "old four") << "unnumbered, after all";
    // What it reads and how it lets an entry go.
    EXPECT_EQ(straight_sql(path, earlier_table + "SELECT id, kind, place FROM _keldor_outbox ORDER BY id;"
                                                 "DELETE FROM _keldor_outbox WHERE id = 1"),
        "");
    EXPECT_EQ(bodies(), (std::vector<std::string> { "old two", "new one", "old three", "new two", "old four" }));
}

// Whatever stands under the outbox's names that is not its table (a view,
// an index, a table of another shape) or a trigger a hand put on it never
// makes an entry's write fail: it is made what it must be, and a table of
// another shape is kept under another name.
TEST_F(DaoOutbox, WhatStandsUnderItsNamesNeverFailsAWrite)
{
    struct Case {
        const char* standing;
        const char* sql;
        const char* kept = nullptr; // what it is kept under
    };
    const Case cases[] = {
        { "a view", "CREATE VIEW _keldor_outbox AS SELECT 1 AS id" },
        { "a view in capitals", "CREATE VIEW _KELDOR_OUTBOX AS SELECT 1 AS id" },
        { "a table of another shape", "CREATE TABLE _keldor_outbox (what TEXT); INSERT INTO _keldor_outbox VALUES ('kept')",
            "SELECT what FROM _keldor_outbox_kept_0" },
        { "a table without rows of its own", "CREATE TABLE _keldor_outbox (id TEXT PRIMARY KEY, kind, place, body) WITHOUT ROWID" },
        { "a trigger that refuses", "CREATE TABLE _keldor_outbox (id INTEGER PRIMARY KEY, kind TEXT NOT NULL, place BLOB NOT "
                                    "NULL, body BLOB NOT NULL); CREATE TRIGGER refuse BEFORE INSERT ON _keldor_outbox BEGIN "
                                    "SELECT RAISE(ABORT, 'refused'); END" },
        { "a view under the turn's name", "CREATE VIEW _keldor_outbox_turn AS SELECT 1 AS slot" },
        { "a table under the order's name", "CREATE TABLE _keldor_outbox_order (x)", "SELECT x FROM _keldor_outbox_order_kept_0" },
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.standing);
        db.Close();
        for (const char* end : { "", "-wal", "-shm" })
            std::remove((path + end).c_str());
        db = dao::CreateDatabase(path);
        dao_test::create_table(db, "Equip", { { "e_ID", 30, true } });
        db.Close();
        ASSERT_EQ(straight_sql(path, c.sql), "");
        db = dao::OpenDatabase(path);
        const std::string id = "B-" + std::to_string(++number);
        EXPECT_NO_THROW(change(id, "log", "written"));
        EXPECT_EQ(bodies(), std::vector<std::string> { "written" });
        EXPECT_EQ(take("drain"), dao::OutboxTurnTaken::Taken);
        EXPECT_TRUE(dao::LeaveOutboxTurnWhenDone(db, "drain", 1));
        if (c.kept) {
            EXPECT_EQ(straight_sql(path, c.kept), "");
        }
    }
}

// One drain at a time: a turn held by a live holder keeps others out
// until its time is past or its process is gone; its batches settle only
// while it holds it. A drain ends only in the transaction that finds
// nothing more than what it left, so an entry written meanwhile is its.
TEST_F(DaoOutbox, ADrainHoldsTheTurnUntilItFindsNothingMoreAndSettlesOnlyWhileItHoldsIt)
{
    const dao::OutboxKey first = change("A-1", "log", "one");
    const dao::OutboxKey second = change("A-2", "log", "two");
    EXPECT_EQ(take("first"), dao::OutboxTurnTaken::Taken);
    EXPECT_EQ(take("second", 1030), dao::OutboxTurnTaken::HeldByAnother);
    EXPECT_EQ(take("second", 1030, true), dao::OutboxTurnTaken::Taken) << "the first's process is gone";
    dao::OutboxSettlement settlement;
    settlement.done = { first };
    EXPECT_FALSE(dao::SettleOutbox(db, { "first", "" }, 1031, 1091, settlement)) << "its turn is over";
    EXPECT_EQ(bodies(), (std::vector<std::string> { "one", "two" }));
    EXPECT_EQ(take("first", 1061), dao::OutboxTurnTaken::HeldByAnother) << "the second's now";
    EXPECT_EQ(take("first", 1091), dao::OutboxTurnTaken::Taken) << "past its time";

    EXPECT_TRUE(dao::SettleOutbox(db, { "first", "" }, 1092, 1152, settlement));
    change("A-3", "log", "three"); // while it drains
    EXPECT_FALSE(dao::LeaveOutboxTurnWhenDone(db, "first", 1)) << "more than it left";
    EXPECT_EQ(take("second", 1100), dao::OutboxTurnTaken::HeldByAnother);
    settlement.done = { second };
    EXPECT_TRUE(dao::SettleOutbox(db, { "first", "" }, 1101, 1161, settlement));
    EXPECT_TRUE(dao::LeaveOutboxTurnWhenDone(db, "first", 1));
    EXPECT_EQ(take("second", 1102), dao::OutboxTurnTaken::Taken);
}

// What a batch comes to, and what the change that wrote an entry can
// learn of it without waiting: done and gone, waiting with the failure its
// work met (told as met for the first time once), or dropped for good with
// why. A kind's later place moves only forward in the order.
TEST_F(DaoOutbox, ASettlementKeepsEachEntrysFateForItsWriter)
{
    const dao::OutboxKey done = change("A-1", "log", "one");
    const dao::OutboxKey waits = change("A-2", "rows", "two");
    const dao::OutboxKey dropped = change("A-3", "rows", "three");
    const dao::OutboxKey later = change("A-4", "log", "four");
    const std::vector<dao::OutboxEntry> listed = dao::OutboxEntries(db);
    ASSERT_EQ(take("drain"), dao::OutboxTurnTaken::Taken);

    dao::OutboxSettlement settlement;
    settlement.done = { done };
    settlement.failed = { { waits, "locked" } };
    settlement.dropped = { { dropped, "file gone" } };
    settlement.places = { { "log", "after one", listed[0].position } };
    settlement.posted = { { "log", "naming three", "" } };
    std::vector<dao::OutboxKey> first_met;
    ASSERT_TRUE(dao::SettleOutbox(db, { "drain", "" }, 1001, 1061, settlement, &first_met));
    EXPECT_EQ(first_met, std::vector<dao::OutboxKey> { waits });
    EXPECT_EQ(bodies(), (std::vector<std::string> { "two", "four", "naming three" }));

    EXPECT_EQ(dao::OutboxFateOf(db, done).state, dao::OutboxFate::State::Done);
    EXPECT_EQ(dao::OutboxFateOf(db, waits).state, dao::OutboxFate::State::Waiting);
    EXPECT_EQ(dao::OutboxFateOf(db, waits).failure, "locked");
    EXPECT_EQ(dao::OutboxFateOf(db, later).failure, "") << "not tried";
    EXPECT_EQ(dao::OutboxFateOf(db, dropped).state, dao::OutboxFate::State::Dropped);
    EXPECT_EQ(dao::OutboxFateOf(db, dropped).failure, "file gone");

    // Met again with the same failure: not for the first time.
    first_met.clear();
    dao::OutboxSettlement again;
    again.failed = { { waits, "locked" } };
    again.places = { { "log", "lagging", { listed[0].position.seq - 1, 0 } } };
    ASSERT_TRUE(dao::SettleOutbox(db, { "drain", "" }, 1002, 1062, again, &first_met));
    EXPECT_TRUE(first_met.empty());
    EXPECT_EQ(dao::OutboxKindPlace(db, "log", listed[3].position), "after one");
    EXPECT_EQ(dao::OutboxKindPlace(db, "log", listed[0].position), std::nullopt) << "not before its own";
}

}
