// The siblings' rows an earlier build's run left to do, as the next start
// of this build meets them: an entry of this site's folders is finished,
// and one naming any other folder is done nowhere and holds up no delete
// that follows.

#include "SiblingLinksFixture.h"

#include "services/ItemLinkChanges.h"

namespace startup::testing {
namespace {

class EarlierSiblingLinksStartTest : public SiblingLinksFixture {
protected:
    // The rows that name items as items (not buildings), as "table|item".
    std::vector<std::string> item_rows()
    {
        std::vector<std::string> rows;
        for (const LinkRow& row : link_rows())
            if (row.rest != "BUILDING")
                rows.push_back(row.table + "|" + row.item);
        return rows;
    }
    std::size_t dropped_lines()
    {
        const std::vector<std::string> log = host_log();
        return std::count_if(log.begin(), log.end(),
            [](const std::string& line) { return line.starts_with("Dropped waiting work"); });
    }
};

TEST_F(EarlierSiblingLinksStartTest, AnEntryOfThisSitesFoldersIsFinishedByTheStart)
{
    execute(equipment_db(), "DELETE FROM Equip WHERE e_ID = 'P-2'"); // the earlier build's delete, killed after it
    forge_entry(services::kItemLinksOutboxKind,
        { "remove", site.sibling_data(Sibling::Inventory).string(), site.sibling_data(Sibling::Maintenance).string(),
            site.sibling_data(Sibling::PasswordStore).string(), "P-2" });
    ASSERT_FALSE(start());
    EXPECT_EQ(item_rows(),
        (std::vector<std::string> { "OpenWO|G-1", "OpenWO|P-1", "PDF|G-1", "PDF|P-1", "WOC|G-1", "WOC|P-1", "gAssoc|G-1",
            "gAssoc|P-1", "rTasks|G-1", "rTasks|P-1" }));
    EXPECT_TRUE(outbox_in(equipment_db()).empty());
    EXPECT_EQ(dropped_lines(), 0u);
    EXPECT_TRUE(driver.boxes().empty());
}

// A folder that no longer holds the file (a sibling moved after a kill) and
// the contacts add-in's folder named as the inventory's: neither is this
// site's inventory folder. Each entry goes with one line, and the user's
// delete after them takes its item's rows and says so.
TEST_F(EarlierSiblingLinksStartTest, EntriesNamingOtherFoldersGoWithALineAndHoldUpNoDelete)
{
    fs::create_directories(root / "victim3" / "tolvek");
    forge_entry(services::kItemLinksOutboxKind, { "remove", (root / "victim3" / "tolvek").string(), "", "", "X-9" });
    forge_entry(services::kItemLinksOutboxKind,
        { "remove", site.sibling_data(Sibling::Contacts).string(), "", "", "X-8" });
    ASSERT_FALSE(start());
    EXPECT_EQ(dropped_lines(), 2u);
    EXPECT_TRUE(outbox_in(equipment_db()).empty());

    driver.clear_boxes();
    delete_item("P-1");
    EXPECT_EQ(box_titles(), (std::vector<std::string> { "Confirm", "Success" }));
    EXPECT_EQ(item_rows(),
        (std::vector<std::string> { "OpenWO|G-1", "OpenWO|P-2", "PDF|G-1", "PDF|P-2", "WOC|G-1", "WOC|P-2", "gAssoc|G-1",
            "gAssoc|P-2", "rTasks|G-1", "rTasks|P-2" }));
    ASSERT_FALSE(start());
    EXPECT_EQ(dropped_lines(), 2u) << "said once";
}

}
}
