#include "items/commands/SaveCommand.h"

#include "ItemsFixture.h"
#include "depreciation/DepreciationSchedule.h"
#include "support/RealRegion.h"

#include <string>
#include <vector>

namespace items {
namespace {

using forms::FireEvents;
using keldor::testing::RealRegion;
using testing::ItemsFixture;

constexpr const char* kRegions[] = { "de_DE.UTF-8", "fr_FR.UTF-8", "nl_NL.UTF-8", "en_US.UTF-8" };

class ItemSaveRegionTest : public ItemsFixture {
protected:
    void save_with_price(const std::string& id, const std::string& price)
    {
        select(id);
        f.Command4.fire_click();
        f.Text11.set_text(price, FireEvents::Yes);
        f.Command26.fire_click();
    }

    // The first period of the shown item's schedule at 10 % a month, as the
    // depreciation window reads the shown price: depreciation, current
    // value, accumulated.
    std::vector<std::int32_t> first_period_of_shown_item() const
    {
        depreciation::ScheduleInputs in;
        in.method = "2";
        in.price = f.Text11.text();
        in.percentage = "10%";
        in.frequency = "MONTH";
        in.start_date = "01/15/2024";
        in.date_format = "MM/dd/yyyy";
        in.today = vb::Date();
        const depreciation::Schedule schedule = depreciation::ComputeSchedule(in);
        if (schedule.failure || schedule.rows.empty())
            return {};
        const depreciation::ScheduleRow& row = schedule.rows.front();
        return { row.depreciation, row.current, row.accumulated };
    }
};

// A price typed the way the user's region writes it is stored in the form
// every region reads, so every user of the site, whatever their region,
// gets the schedule the one who typed it meant: 10 % of 1234.56.
TEST_F(ItemSaveRegionTest, APriceTypedTheRegionsWayGivesEveryRegionTheSameSchedule)
{
    const struct {
        const char* id;
        const char* region;
        const char* typed;
        const char* stored;
    } cases[] = {
        { "P-DE", "de_DE.UTF-8", "1234,56", "1234.56" },
        { "P-FR", "fr_FR.UTF-8", "1 234,56", "1234.56" },
        { "P-NL", "nl_NL.UTF-8", "1.234,56", "1234.56" },
        { "P-US", "en_US.UTF-8", "1,234.56", "1,234.56" },
    };
    for (const auto& c : cases)
        add_item({ .id = c.id });
    start_up();
    for (const auto& c : cases) {
        RealRegion region(c.region);
        ASSERT_TRUE(region.entered()) << region.why();
        save_with_price(c.id, c.typed);
        EXPECT_EQ(box_titles(), std::vector<std::string> { "Success" }) << c.region;
        driver.clear_boxes();
        EXPECT_EQ(stored(c.id, "e_Purchase"), c.stored) << c.region;
    }
    for (const char* name : kRegions) {
        RealRegion region(name);
        ASSERT_TRUE(region.entered()) << region.why();
        for (const auto& c : cases) {
            select(c.id);
            EXPECT_EQ(first_period_of_shown_item(), (std::vector<std::int32_t> { 124, 1111, 124 }))
                << "written in " << c.region << ", read in " << name;
        }
    }
}

// Only a typed price is read the region's way: one left as another user's
// region stored it ("1.500", one and a half) is stored again as it stands
// by an edit or a copy, and reads the same in every region afterwards.
TEST_F(ItemSaveRegionTest, APriceLeftAsStoredIsKeptByAnEditAndACopy)
{
    add_item({ .id = "P-1" });
    execute("UPDATE Equip SET e_Purchase = '1.500' WHERE e_ID = 'P-1'");
    start_up();
    RealRegion region("de_DE.UTF-8");
    ASSERT_TRUE(region.entered()) << region.why();
    select("P-1");
    f.Command4.fire_click();
    f.Text2.set_text("FEED PUMP", FireEvents::Yes);
    f.Command26.fire_click();
    EXPECT_EQ(stored("P-1", "e_Purchase"), "1.500");

    select("P-1");
    f.Command1.fire_click(); // COPY
    f.Text1.set_text("P-2", FireEvents::Yes);
    f.Command26.fire_click();
    EXPECT_EQ(stored("P-2", "e_Purchase"), "1.500");

    // Typed by this user, the same text is this region's fifteen hundred.
    save_with_price("P-2", "2");
    save_with_price("P-2", "1.500");
    EXPECT_EQ(stored("P-2", "e_Purchase"), "1500");
}

}
}
