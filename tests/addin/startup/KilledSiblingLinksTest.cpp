// The rows of the sibling add-ins that name items, when DEL, BULK DELETE or
// RENAME is killed at any sync of a file: whatever the kill left,
// the next start leaves every row naming an item that is stored, and keeps
// every row of those items.

#include "SiblingLinksFixture.h"

#include "KilledRun.h"
#include "items/frmRename.h"
#include "platform/vb/Strings.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace startup::testing {
namespace {

class KilledSiblingLinksTest : public SiblingLinksFixture {
protected:
    // The rows as they must stand with `stored` items: those of the items
    // gone are gone, those of a renamed item name it by its new identifier,
    // and every other row is as it was. Rows of the maintenance add-in of
    // another kind of object than an item stay whatever their identifier.
    static std::vector<LinkRow> rows_for(const std::vector<LinkRow>& before, const std::set<std::string>& stored,
        const std::map<std::string, std::string>& renamed)
    {
        std::vector<LinkRow> rows;
        for (LinkRow row : before) {
            const bool ofAnItem = row.rest != "BUILDING";
            if (ofAnItem && renamed.contains(row.item) && stored.contains(renamed.at(row.item)))
                row.item = renamed.at(row.item);
            if (!ofAnItem || stored.contains(row.item))
                rows.push_back(row);
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    // Kills `change` at each sync of a file in turn, from the
    // first until it runs to its end, each time on the site as it was, and
    // starts the program again after each kill.
    void kill_at_each_call(const std::function<void()>& change, const std::map<std::string, std::string>& renamed = {})
    {
        const fs::path kept = root / "kept";
        fs::copy(site.root, kept, fs::copy_options::recursive);
        const std::vector<LinkRow> before = link_rows();
        ASSERT_EQ(before.size(), 3u * 8);
        int leftHalfDone = 0;
        bool killed = true;
        long at = 1;
        for (; killed; ++at) {
            SCOPED_TRACE("killed at sync " + std::to_string(at));
            fs::remove_all(site.root);
            fs::copy(kept, site.root, fs::copy_options::recursive);
            killed = KilledAtDatabaseCall(at, [this] { start(); }, change);
            const std::set<std::string> stored = stored_items();
            if (link_rows() != rows_for(before, stored, renamed))
                ++leftHalfDone;

            ASSERT_FALSE(start());
            EXPECT_EQ(stored_items(), stored);
            ASSERT_EQ(link_rows(), rows_for(before, stored, renamed));
        }
        EXPECT_NE(stored_items(), (std::set<std::string> { "G-1", "P-1", "P-2" })) << "the change ran to its end";
        // Without the next start, some kills leave rows that name an item
        // that is gone, or the name it had.
        EXPECT_GT(leftHalfDone, 0);
        EXPECT_GT(at, 4);
    }

};

TEST_F(KilledSiblingLinksTest, ADeleteOfOneItem)
{
    kill_at_each_call([this] {
        select_item("P-1");
        driver.answer(forms::vbYes);
        f().Command3.fire_click();
    });
}

TEST_F(KilledSiblingLinksTest, ABulkDeleteOfACategory)
{
    kill_at_each_call([this] { bulk_delete_pumps(); });
}

TEST_F(KilledSiblingLinksTest, ARenameOfAnItem)
{
    kill_at_each_call(
        [this] {
            select_item("P-1");
            driver.on_modal("frmRename", [](forms::Form& form) {
                auto& w = static_cast<items::frmRename&>(form);
                w.Text2.set_text("P-9", forms::FireEvents::Yes);
                w.Command1.user_click();
            });
            f().Command59.fire_click();
        },
        { { "P-1", "P-9" } });
}

// A file that cannot be written now keeps the rows of the items that go,
// and of the changes after them on that file, for a later run: the delete
// is told once, whatever the number of its items (not once for each), the
// items are deleted all the same, the other files lose their rows at once,
// and the next start, with the file free, removes the rest without a word.
TEST_F(KilledSiblingLinksTest, RowsAFileCannotLoseNowAreToldOnceAndTheNextStartRemovesThem)
{
    ASSERT_FALSE(start());
    HeldForWriting held(site.sibling_data(Sibling::Maintenance) / "GWOC.mdb");
    ASSERT_TRUE(held.held());
    driver.clear_boxes();
    bulk_delete_pumps();
    EXPECT_EQ(box_titles(), (std::vector<std::string> { "Confirm", "KD328 : Update Failed", "Success" }));
    EXPECT_EQ(driver.boxes()[1].text.rfind("Error deleting item or associated objects.\r\n(", 0), 0u)
        << driver.boxes()[1].text;
    EXPECT_EQ(stored_items(), std::set<std::string> { "G-1" });
    EXPECT_EQ(associated(), std::vector<std::string> { "G-1" });

    // The next change's rows of that file wait behind, in order; it is told
    // of its own.
    driver.clear_boxes();
    delete_item("G-1");
    EXPECT_EQ(box_titles(), (std::vector<std::string> { "Confirm", "KD328 : Update Failed", "Success" }));
    EXPECT_TRUE(stored_items().empty());
    EXPECT_TRUE(associated().empty());
    std::vector<std::string> left;
    for (const LinkRow& row : link_rows())
        if (row.rest == "EQUIPMENT")
            left.push_back(row.table + "|" + row.item);
    EXPECT_EQ(left, (std::vector<std::string> { "WOC|G-1", "WOC|P-1", "WOC|P-2" }));

    held.release();
    driver.clear_boxes();
    ASSERT_FALSE(start());
    left.clear();
    for (const LinkRow& row : link_rows())
        left.push_back(row.table + "|" + row.item + "|" + row.rest);
    EXPECT_EQ(left,
        (std::vector<std::string> { "OpenWO|G-1|BUILDING", "OpenWO|P-1|BUILDING", "OpenWO|P-2|BUILDING",
            "WOC|G-1|BUILDING", "WOC|P-1|BUILDING", "WOC|P-2|BUILDING", "rTasks|G-1|BUILDING", "rTasks|P-1|BUILDING",
            "rTasks|P-2|BUILDING" }));
    EXPECT_EQ(box_titles(), std::vector<std::string> {});
    const std::vector<std::string> log = host_log();
    EXPECT_EQ(std::count(log.begin(), log.end(), "ERROR: KD328 : Update Failed"), 2) << ::testing::PrintToString(log);
}
}
}
