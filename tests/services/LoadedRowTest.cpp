// The kept copy of loaded rows that every save checks before it writes: one
// row by its key, a set of rows by their key, a whole table or some of its
// columns.

#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "services/LoadedRow.h"
#include "schema/DatabaseBuilders.h"
#include "platform/dao/Database.h"
#include "platform/vb/Strings.h"

#include <vector>

namespace services::testing {
namespace {

// Gives each test an open equipment database whose eAttach table holds three known rows, two under
// key A and one under key B.
class LoadedRowTest : public ServicesFixture {
protected:
    LoadedRowTest()
    {
        const std::string file = folder("data") + "/gEInfo.mdb";
        schema::BuildEquipmentDatabase(file);
        db = dao::OpenDatabase(file);
        fill();
    }

    // Empties the table first, so that it can also be called between cases to undo what the last
    // one changed.
    void fill()
    {
        db.Execute("DELETE FROM eAttach");
        for (const char* row : { "('A', '1', 'x')", "('A', '2', 'x')", "('B', '1', 'x')" })
            db.Execute(std::string("INSERT INTO eAttach (eID, AttachName, AttachPath) VALUES ") + row);
    }
    ~LoadedRowTest() override { db.Close(); }

    dao::Database db;
};

// A set is compared by its rows and how often each occurs, not by their order, and only rows under
// its own key count.
TEST_F(LoadedRowTest, ASetIsStillStoredInAnyOrderAndNotAfterAnyChangeToItsRows)
{
    struct Case {
        const char* name;
        std::vector<const char*> change;
        bool stillStored;
    };
    // The repeated row shows that occurrences count: A then holds the rows 1, 1 and 2 against the
    // loaded 1 and 2, although no new value appeared.
    const Case cases[] = {
        { "same rows, rewritten in another order",
            { "DELETE FROM eAttach WHERE eID = 'A'", "INSERT INTO eAttach (eID, AttachName, AttachPath) VALUES ('A', '2', 'x')",
                "INSERT INTO eAttach (eID, AttachName, AttachPath) VALUES ('A', '1', 'x')" },
            true },
        { "another key's row changed", { "UPDATE eAttach SET AttachName = '9' WHERE eID = 'B'" }, true },
        { "a value changed", { "UPDATE eAttach SET AttachName = '9' WHERE eID = 'A' AND AttachName = '2'" }, false },
        { "a row added", { "INSERT INTO eAttach (eID, AttachName, AttachPath) VALUES ('A', '3', 'x')" }, false },
        { "a row repeated", { "INSERT INTO eAttach (eID, AttachName, AttachPath) VALUES ('A', '1', 'x')" }, false },
        { "a row removed", { "DELETE FROM eAttach WHERE AttachName = '1' AND eID = 'A'" }, false },
        { "a value set to Null", { "UPDATE eAttach SET AttachPath = NULL WHERE eID = 'A' AND AttachName = '1'" }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill();
        // Read before the statements run, so that it holds the rows as they were when loaded.
        const LoadedRow set = LoadedRow::ReadSet(db, "eAttach", "eID", "A");
        for (const char* statement : c.change)
            db.Execute(statement);
        EXPECT_EQ(set.StillStored(db), c.stillStored);
    }
}

// A set without rows is a valid state to compare with, while a read of one row counts as loaded
// only when exactly one row matches.
TEST_F(LoadedRowTest, AnEmptySetIsLoadedAndAOneRowReadNeedsExactlyOneRow)
{
    const LoadedRow none = LoadedRow::ReadSet(db, "eAttach", "eID", "C");
    EXPECT_TRUE(none.loaded());
    EXPECT_TRUE(none.StillStored(db));
    EXPECT_FALSE(LoadedRow::Read(db, "eAttach", "eID", "A").loaded()); // two rows: none is the one
    const LoadedRow one = LoadedRow::Read(db, "eAttach", "eID", "B");
    ASSERT_TRUE(one.loaded());
    // Column names are found in any case, and a column that does not exist gives Null instead of
    // an error.
    EXPECT_EQ(vb::text_of(one.value("attachname")), "1");
    EXPECT_TRUE(one.value("missing").is_null());
    // The first row under C ends the match with the set that was loaded empty.
    db.Execute("INSERT INTO eAttach (eID, AttachName, AttachPath) VALUES ('C', '1', 'x')");
    EXPECT_FALSE(none.StillStored(db));
    // A copy that was never loaded does not count as still stored, so it cannot pass for an empty
    // set.
    EXPECT_FALSE(LoadedRow {}.StillStored(db));
}

// Only the listed columns are compared: a new AttachPath in every row goes unnoticed, a new
// AttachName in one row does not.
TEST_F(LoadedRowTest, ATableReadByColumnsIgnoresItsOtherColumns)
{
    const LoadedRow table = LoadedRow::ReadTable(db, "eAttach", "eID, AttachName");
    db.Execute("UPDATE eAttach SET AttachPath = 'y'");
    EXPECT_TRUE(table.StillStored(db));
    db.Execute("UPDATE eAttach SET AttachName = '5' WHERE eID = 'B'");
    EXPECT_FALSE(table.StillStored(db));
}

TEST_F(LoadedRowTest, AOneRowTableGivesItsValuesByColumn)
{
    // Leaves the single row of B, whose values can then be asked for by column as after a read by
    // key.
    db.Execute("DELETE FROM eAttach WHERE eID <> 'B'");
    const LoadedRow table = LoadedRow::ReadTable(db, "eAttach", "eID, AttachName");
    EXPECT_EQ(vb::text_of(table.value("EID")), "B");
    EXPECT_TRUE(table.value("AttachPath").is_null()); // not read
}

}
}
