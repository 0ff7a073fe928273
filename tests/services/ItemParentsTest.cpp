// Whether an item may name a parent, judged in the writing transaction by
// the stored parent chain.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/dao/Database.h"
#include "schema/DatabaseBuilders.h"
#include "services/ItemParents.h"
#include "support/CountedStatements.h"
#include "support/TemporarySite.h"

namespace {

using services::ParentCheck;

class ItemParentsTest : public ::testing::Test {
protected:
    ItemParentsTest()
    {
        schema::BuildEquipmentDatabase(path());
        db = dao::OpenDatabase(path());
    }
    ~ItemParentsTest() override { db.Close(); }

    std::string path() const { return (site.root() / "gEInfo.mdb").string(); }

    // Items with their parents, as two copies may have left them.
    void store(const std::vector<std::pair<std::string, std::string>>& items)
    {
        dao::Transaction tx(db);
        for (const auto& [id, parent] : items)
            db.Execute("INSERT INTO Equip (e_ID, e_Cat, ParentItem) VALUES (?, 'GENERAL', ?)", dao::dbFailOnError,
                { id, parent });
        tx.commit();
    }

    test_support::TemporarySite site { "keldor-parents" };
    dao::Database db;
};

TEST_F(ItemParentsTest, AParentIsAcceptedWhenStoredAndNotBelowTheItem)
{
    store({ { "EQ-017", "" }, { "EQ-018", "" }, { "LINE-1", "" }, { "PUMP-1", "LINE-1" }, { "MOTOR-1", "PUMP-1" },
        // A loop another copy stored earlier, away from EQ-017.
        { "LOOP-A", "LOOP-B" }, { "LOOP-B", "LOOP-A" },
        // A chain that ends at an item deleted by a bulk delete.
        { "ORPHAN-1", "GONE-9" },
        // EQ-019 is named as a parent although no longer stored.
        { "STRAY-1", "EQ-019" } });
    struct Case {
        const char* item;
        const char* parent;
        ParentCheck expected;
    };
    const Case cases[] = {
        { "EQ-017", "", ParentCheck::Accepted },
        { "EQ-017", "  ", ParentCheck::Accepted },
        { "EQ-017", "EQ-018", ParentCheck::Accepted },
        { "EQ-017", " motor-1 ", ParentCheck::Accepted },
        { "EQ-017", "LOOP-A", ParentCheck::Accepted },
        { "EQ-017", "ORPHAN-1", ParentCheck::Accepted },
        { "NEW-1", "MOTOR-1", ParentCheck::Accepted },
        { "EQ-017", "ITEM-003", ParentCheck::NotStored },
        { "EQ-017", "GONE-9", ParentCheck::NotStored },
        { "EQ-017", "EQ-017", ParentCheck::Loop },
        { "eq-017", " EQ-017 ", ParentCheck::Loop },
        { "LINE-1", "MOTOR-1", ParentCheck::Loop },
        { "line-1", "PUMP-1", ParentCheck::Loop },
        { "LOOP-A", "LOOP-B", ParentCheck::Loop },
        // A new item that a stored item still names as its parent.
        { "EQ-019", "STRAY-1", ParentCheck::Loop },
    };
    for (const Case& c : cases)
        EXPECT_EQ(services::CheckParentItem(db, c.item, c.parent), c.expected) << c.item << " under " << c.parent;
}

// The first copy set EQ-017 under EQ-018 without saving; the second has
// since stored EQ-018 under EQ-017, through items between them too.
TEST_F(ItemParentsTest, TheSecondHalfOfALoopIsRefusedHoweverLongTheChain)
{
    store({ { "EQ-017", "" }, { "EQ-018", "EQ-017" } });
    EXPECT_EQ(services::CheckParentItem(db, "EQ-017", "EQ-018"), ParentCheck::Loop);

    db.Execute("DELETE FROM Equip", dao::dbFailOnError);
    std::vector<std::pair<std::string, std::string>> chain { { "EQ-017", "" } };
    for (int i = 1; i <= 2000; ++i)
        chain.push_back({ "DEEP-" + std::to_string(i), i == 1 ? "EQ-017" : "DEEP-" + std::to_string(i - 1) });
    store(chain);
    EXPECT_EQ(services::CheckParentItem(db, "EQ-017", "DEEP-2000"), ParentCheck::Loop);
    EXPECT_EQ(services::CheckParentItem(db, "DEEP-1", "DEEP-2000"), ParentCheck::Loop);
    EXPECT_EQ(services::CheckParentItem(db, "DEEP-2000", "DEEP-1"), ParentCheck::Accepted);
}

// A rename keeps the item's parent and gives it every item naming the new
// identifier: the item of the chain above (itself included) that names the
// new identifier closes a loop; an item elsewhere that names it does not.
TEST_F(ItemParentsTest, ARenameLoopsWhereTheChainAboveNamesTheNewIdentifier)
{
    store({ { "EQ-130", "EQ-013" }, { "EQ-001", "GHOST" }, { "EQ-002", "EQ-001" }, { "EQ-003", "EQ-002" },
        { "STRAY-1", "SPARE" }, { "LOOP-A", "LOOP-B" }, { "LOOP-B", "LOOP-A" }, { "EQ-140", "LOOP-A" },
        { "EQ-150", "GONE-1" } });
    struct Case {
        const char* item;
        const char* newId;
        const char* loopsAt; // "" when the rename closes no loop
    };
    const Case cases[] = {
        { "EQ-130", "EQ-013", "EQ-130" },
        { "eq-130", " eq-013 ", "EQ-130" },
        { "EQ-003", "GHOST", "EQ-001" },
        { "EQ-001", "GHOST", "EQ-001" },
        { "EQ-003", "SPARE", "" },
        { "EQ-003", "EQ-999", "" },
        { "EQ-140", "GHOST", "" }, // ends in a loop stored earlier
        { "EQ-150", "NEW-1", "" },
        { "NOT-STORED", "GHOST", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(services::RenameWouldLoopAt(db, c.item, c.newId).value_or(""), c.loopsAt)
            << c.item << " to " << c.newId;
}


// An import checks the parent of one line in ten: the check reads each item
// of the chain above once, the parent's row telling both that it is stored
// and where the chain goes on.
TEST_F(ItemParentsTest, TheCheckReadsEachItemOfTheChainOnce)
{
    store({ { "TOP-1", "" }, { "MID-1", "TOP-1" }, { "LOW-1", "MID-1" }, { "LOOP-A", "LOOP-B" },
        { "LOOP-B", "LOOP-A" } });
    db.Close();
    test_support::CountedStatements reads;
    db = dao::OpenDatabase(path());
    struct Case {
        const char* item;
        const char* parent;
        ParentCheck expected;
        int rows_read;
    };
    const Case cases[] = {
        { "NEW-1", "TOP-1", ParentCheck::Accepted, 1 },
        { "NEW-1", "LOW-1", ParentCheck::Accepted, 3 },
        { "TOP-1", "LOW-1", ParentCheck::Loop, 2 },
        { "NEW-1", "LOOP-A", ParentCheck::Accepted, 2 },
        { "NEW-1", "GONE-1", ParentCheck::NotStored, 1 },
    };
    for (const Case& c : cases) {
        reads.clear();
        EXPECT_EQ(services::CheckParentItem(db, c.item, c.parent), c.expected) << c.item << " under " << c.parent;
        EXPECT_EQ(reads.containing("select parentitem"), c.rows_read) << c.item << " under " << c.parent;
    }
    reads.clear();
    EXPECT_EQ(services::RenameWouldLoopAt(db, "LOW-1", "NEW-1"), std::nullopt);
    EXPECT_EQ(reads.containing("select parentitem"), 3) << "a rename's walk starts at the item";
}

}
