/*
 * Checks how a change to an item reaches the holders that follow items, and what a change tells
 * each of them. A test connects followers with FollowItems, one per holder type, then announces a
 * removal or a rename and looks at what the followers recorded and which boxes the driver caught.
 * The registrations outlive a test, so the fixture replaces its followers when it ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/forms/ScriptedDriver.h"
#include "platform/vb/Error.h"
#include "services/ItemRegistry.h"

namespace {

using services::ItemChange;

// Holders of this test only; each test connects them anew, as a program
// connects its windows once.
struct FirstHolder { };
struct FailingHolder { };
struct LastHolder { };

class ItemRegistryTest : public ::testing::Test {
protected:
    // The tests' followers capture their locals and members by reference. Replacing them here
    // keeps a later announcement from calling into a test that no longer exists.
    ~ItemRegistryTest() override
    {
        // The holders stay registered; they follow nothing once the test ends.
        services::FollowItems<FirstHolder>([](const ItemChange&) { });
        services::FollowItems<FailingHolder>([](const ItemChange&) { });
        services::FollowItems<LastHolder>([](const ItemChange&) { });
    }

    forms::ScopedScriptedDriver driver;
    std::vector<std::string> heard;
};

TEST_F(ItemRegistryTest, EveryHolderFollowsOnceInItsOrderAndOneThatFailsStopsNoOther)
{
    // Must never be heard: "stale" in the list would mean that connecting again added a follower
    // instead of replacing this one.
    services::FollowItems<FirstHolder>([&](const ItemChange&) { heard.push_back("stale"); });
    services::FollowItems<FailingHolder>([&](const ItemChange&) {
        heard.push_back("failing");
        // The error must end inside the announcement, which goes on to the last holder.
        vb::raise(91, "Object variable not set");
    });
    services::FollowItems<LastHolder>([&](const ItemChange& change) { heard.push_back("last " + change.id); });
    // Connected again: the first holder's earlier follower is replaced, and
    // keeps its place before the others.
    services::FollowItems<FirstHolder>([&](const ItemChange& change) { heard.push_back("first " + change.id); });

    services::AnnounceItemRemoved(" eq-017 ");

    EXPECT_EQ(heard, (std::vector<std::string> { "first EQ-017", "failing", "last EQ-017" }));
    EXPECT_TRUE(driver.boxes().empty()) << "a change this copy made is confirmed by its command, not here";
}

TEST_F(ItemRegistryTest, AGoneItemIsLetGoOfByEveryHolderBeforeTheOneBoxSaysSo)
{
    // A count no follower would record here, so the 0 expected below shows both that the follower
    // ran and that it ran before the box.
    std::size_t boxesWhenFollowed = 99;
    services::FollowItems<FirstHolder>([&](const ItemChange& change) {
        EXPECT_TRUE(change.removed());
        boxesWhenFollowed = driver.boxes().size();
    });
    driver.answer(forms::vbOK);

    services::LetGoOfDeletedItem("A005");

    EXPECT_EQ(boxesWhenFollowed, 0u);
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.boxes()[0].text, "Equipment ID A005 does not exist.");
    EXPECT_EQ(driver.boxes()[0].title, "ID Not Found");
}

TEST_F(ItemRegistryTest, AChangeConcernsTheHeldIdentifierInAnyCaseAndARenameGivesItsNewName)
{
    std::vector<ItemChange> changes;
    // Copied, because the changes are examined after their announcements have returned.
    services::FollowItems<FirstHolder>([&](const ItemChange& change) { changes.push_back(change); });
    services::AnnounceItemRenamed("pump-1", " Pump-2 ");
    services::AnnounceItemRemoved("PUMP-9");
    // Two items removed together are one change, so the three announcements give three changes for
    // four items.
    services::AnnounceItemsRemoved({ "pump-3", " Pump-4 " });
    ASSERT_EQ(changes.size(), 3u);
    const ItemChange& rename = changes[0];
    const ItemChange& removal = changes[1];
    const ItemChange& together = changes[2];
    EXPECT_TRUE(together.removed());
    std::vector<std::string> ids = together.removedIds();
    // Sorted, so that the test does not depend on the order in which the identifiers are given.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string> { "PUMP-3", "PUMP-4" }));
    EXPECT_EQ(removal.removedIds(), std::vector<std::string> { "PUMP-9" });
    EXPECT_TRUE(rename.removedIds().empty());

    struct Case {
        const ItemChange& change;
        // The identifier as a holder might keep it, with any case and blanks. When it is the
        // renamed one, renamed() gives the new name, so " pump-1" becomes "PUMP-2"; otherwise it
        // gives the held text back untouched, as " PUMP-4 " shows.
        std::string held;
        bool concerns;
        std::string keptInstead;
    };
    // Identifiers are compared whole: a rename of PUMP-1 does not concern PUMP-10. It does not
    // concern a holder of the new name PUMP-2 either, and an empty identifier is concerned by no
    // removal.
    const Case cases[] = {
        { rename, "PUMP-1", true, "PUMP-2" },
        { rename, " pump-1", true, "PUMP-2" },
        { rename, "PUMP-10", false, "PUMP-10" },
        { rename, "PUMP-2", false, "PUMP-2" },
        { removal, "pump-9", true, "pump-9" },
        { removal, "PUMP-1", false, "PUMP-1" },
        { together, "pump-3", true, "pump-3" },
        { together, " PUMP-4 ", true, " PUMP-4 " },
        { together, "PUMP-9", false, "PUMP-9" },
        { together, "", false, "" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.change.concerns(c.held), c.concerns) << c.held;
        EXPECT_EQ(c.change.renamed(c.held), c.keptInstead) << c.held;
    }
}

}
