/*
 * Runs CopyInventoryLinks on a real inventory file in a temporary site. The fixture links three
 * parts to PUMP-1; each test scripts the user's answer, calls the copy with a source and a target
 * item, and then looks at the boxes shown, the rows in gAssoc and the failure reports. The answer
 * has to be scripted before the call, because the question is asked inside it.
 */
#include "siblings/CopyInventoryLinks.h"

#include "support/StoredItems.h"
#include "SiblingSiteFixture.h"

#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"

#include <filesystem>
#include <functional>
#include <optional>

namespace siblings {
namespace {

using standins::Sibling;
using Rows = std::vector<std::string>;

class CopyInventoryLinksTest : public testing::SiblingSiteFixture {
protected:
    CopyInventoryLinksTest()
    {
        // Only PUMP-1 gets rows, so any other item used as the source has nothing to copy.
        for (const char* part : { "BOLT", "NUT", "WASHER" })
            execute(Sibling::Inventory, "GTOLV.MDB", "INSERT INTO gAssoc (aItem, AssocItem) VALUES (?, 'PUMP-1')", { part });
        test_support::StoreItemsInDataFolder(root / "data", { "PUMP-1", "PUMP-2", "VALVE-2", "VALVE-3" });
    }
    // Sorted by part, so that a comparison does not depend on the order of the inserts.
    Rows of(const char* id)
    {
        return rows(Sibling::Inventory, "GTOLV.MDB",
            std::string("SELECT aItem FROM gAssoc WHERE AssocItem = '") + id + "' ORDER BY aItem");
    }
};

TEST_F(CopyInventoryLinksTest, AsksOnlyWhenTheSourceHasRowsAndCopiesOnYes)
{
    // VALVE-2 is stored but has no associations: no answer is scripted because no question may
    // come.
    CopyInventoryLinks("VALVE-2", "VALVE-3");
    EXPECT_TRUE(driver.boxes().empty());

    driver.answer(forms::vbNo);
    CopyInventoryLinks("PUMP-1", "PUMP-2");
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().title, "Associate Inventory");
    EXPECT_EQ(driver.last_box().text,
        "Would you like to associate the same inventory for this item as with Equipment ID# PUMP-1?");
    EXPECT_EQ(driver.last_box().buttons, forms::vbYesNo);
    EXPECT_EQ(driver.last_box().default_button, 1);
    EXPECT_TRUE(of("PUMP-2").empty());

    // The refused copy left nothing behind, so the same call asks again and this time fills
    // PUMP-2.
    driver.answer(forms::vbYes);
    CopyInventoryLinks("PUMP-1", "PUMP-2");
    EXPECT_EQ(of("PUMP-2"), (Rows { "BOLT", "NUT", "WASHER" }));
    EXPECT_TRUE(sink.events.empty());
}

// The item copied, or the copy itself, deleted by another copy meanwhile:
// it is said not to exist, and no association names it.
TEST_F(CopyInventoryLinksTest, NoAssociationIsAddedForAnItemAnotherCopyDeleted)
{
    test_support::RemoveStoredItem(root / "data", "PUMP-2");
    driver.answer(forms::vbYes);
    CopyInventoryLinks("PUMP-1", "PUMP-2");
    // The question comes first and the missing target is reported after the Yes.
    ASSERT_EQ(driver.boxes().size(), 2u);
    EXPECT_EQ(driver.boxes()[0].title, "Associate Inventory");
    EXPECT_EQ(driver.boxes()[1].text, "Equipment ID PUMP-2 does not exist.");
    EXPECT_TRUE(of("PUMP-2").empty());

    // Its associations left behind by a failed removal are offered for no item.
    driver.clear_boxes();
    // PUMP-1 still has its three rows in gAssoc, and VALVE-3 is stored. A single box therefore
    // shows that a missing source is reported in place of the question.
    test_support::RemoveStoredItem(root / "data", "PUMP-1");
    CopyInventoryLinks("PUMP-1", "VALVE-3");
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().text, "Equipment ID PUMP-1 does not exist.");
    EXPECT_TRUE(of("VALVE-3").empty());
    EXPECT_TRUE(sink.events.empty());
}

TEST_F(CopyInventoryLinksTest, AFailedInsertAddsNothingAndOnlyLogs)
{
    // The third insert is refused.
    raw_sql(Sibling::Inventory, "GTOLV.MDB",
        "CREATE TRIGGER refuse BEFORE INSERT ON gAssoc WHEN NEW.aItem = 'WASHER' AND NEW.AssocItem = 'PUMP-2' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    driver.answer(forms::vbYes);
    CopyInventoryLinks("PUMP-1", "PUMP-2");
    // BOLT and NUT are not refused by the trigger, so an empty result means that the copy is all
    // or nothing.
    EXPECT_TRUE(of("PUMP-2").empty());
    EXPECT_EQ(sink.events, (Rows { "log: ERROR: KD338 : Update Failed" }));
    EXPECT_EQ(driver.boxes().size(), 1u); // the question only
}

}
}
