// The outbox: entries of work that follows a commit, written in the
// transaction of the change they follow and let go once their work is done.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>
#include <vector>

#include "DaoTestSupport.h"
#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Outbox.h"

using dao_test::error_number;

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

    // Another program's connection, as the sqlite3 shell.
    void other_connection(const std::string& sql)
    {
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(other, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
            << (message ? message : "") << " in " << sql;
        sqlite3_free(message);
        sqlite3_close(other);
    }

    // The entries as "kind:place:body", in order.
    std::vector<std::string> entries()
    {
        std::vector<std::string> shown;
        for (const dao::OutboxEntry& entry : dao::OutboxEntries(db))
            shown.push_back(entry.kind + ":" + entry.place + ":" + dao::OutboxBody(db, entry.id).value_or("<gone>"));
        return shown;
    }

    // A change of one item with an entry of its work.
    void change(const std::string& id, const std::string& kind, const std::string& body, const std::string& place = "")
    {
        dao::Transaction transaction(db);
        db.Execute("INSERT INTO Equip (e_ID) VALUES (?)", dao::dbFailOnError, { id });
        dao::PostToOutbox(db, kind, body, place);
        transaction.commit();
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

    // Outside a transaction nothing is written.
    EXPECT_EQ(error_number([&] { dao::PostToOutbox(db, "log", "alone"); }), dao::errc::kNoTransaction);
    EXPECT_EQ(entries().size(), 3u);
    EXPECT_EQ(dao::OutboxBody(db, 999), std::nullopt);
}

// An entry whose work is done goes, and the later entries of its kind are
// given the place after that work in the same commit; those of other
// kinds, and the earlier ones, keep theirs.
TEST_F(DaoOutbox, ARemovalGivesTheLaterEntriesOfItsKindThePlaceAfterIt)
{
    change("A-1", "log", "one", "p1");
    change("A-2", "log", "two", "p2");
    change("A-3", "rows", "three", "r3");
    change("A-4", "log", "four", "p4");
    std::vector<dao::OutboxEntry> listed = dao::OutboxEntries(db);
    ASSERT_EQ(listed.size(), 4u);

    dao::RemoveFromOutbox(db, listed[1], std::string("after two"));
    EXPECT_EQ(entries(), (std::vector<std::string> { "log:p1:one", "rows:r3:three", "log:after two:four" }));
    // As a drain that listed them before meets them.
    EXPECT_EQ(dao::OutboxPlace(db, listed[3].id), "after two");
    EXPECT_EQ(dao::OutboxPlace(db, listed[1].id), std::nullopt);
    dao::RemoveFromOutbox(db, listed[2]);
    EXPECT_EQ(entries(), (std::vector<std::string> { "log:p1:one", "log:after two:four" }));
    // Met again by a drain that listed it before another let it go.
    dao::RemoveFromOutbox(db, listed[1], std::string("again"));
    EXPECT_EQ(entries(), (std::vector<std::string> { "log:p1:one", "log:again:four" }));
}

// A row another program wrote at the largest row number makes no write
// fail: the entries take the file's own row numbers. The outbox stays out
// of sight of the table list and of a table opened by name.
TEST_F(DaoOutbox, ARowAtTheLargestNumberMakesNoWriteFailAndTheOutboxStaysHidden)
{
    change("A-1", "log", "one");
    other_connection("INSERT INTO _keldor_outbox (id, kind, place, body) VALUES (9223372036854775807, 'x', '', '')");
    change("A-2", "log", "two");
    change("A-3", "log", "three");
    std::vector<std::string> found = entries();
    EXPECT_EQ(found.size(), 4u);
    EXPECT_EQ(found.front(), "log::one");

    EXPECT_FALSE(db.TableDefs().Exists("_keldor_outbox"));
    for (long table = 0; table < db.TableDefs().Count(); ++table)
        EXPECT_NE(db.TableDefs()(table).Name(), "_keldor_outbox");
    EXPECT_NE(error_number([&] { db.OpenRecordset("_keldor_outbox"); }), 0);
}

}
