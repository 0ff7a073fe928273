#include "TemplateFixture.h"

#include "support/RealRegion.h"

namespace templates::testing {
namespace {

using Lines = std::vector<std::string>;

class TemplateSaveRegionTest : public TemplateFixture {
protected:
    TemplateSaveRegionTest() { add_item({ .id = "PUMP-01", .desc = "FEED PUMP" }); }
};

// The two values the depreciation schedule reads as numbers, typed the way
// the user's region writes them, are stored in the form every region
// reads; a value left as loaded, and every other field, as it stands.
TEST_F(TemplateSaveRegionTest, AUsefulLifeOrSalvageValueTypedTheRegionsWayIsStoredInTheFormEveryRegionReads)
{
    define("PUMPS", { { "3", "USEFUL LIFE" }, { "4", "Salvage Value" }, { "5", "PART NO" } });
    store("PUMPS", "PUMP-01", { { "3", "1.500" } });
    keldor::testing::RealRegion region("de_DE.UTF-8");
    ASSERT_TRUE(region.entered()) << region.why();
    open(TemplateOpening::View, [&](frmTemplate& w) {
        w.Command4.user_click();
        w.ValueBox(4).set_text("1.100,75", forms::FireEvents::Yes);
        w.ValueBox(5).set_text("1.234,5", forms::FireEvents::Yes);
        w.Command1.user_click();
    });
    Lines expected(kTemplateRows);
    for (int n = 1; n <= kTemplateRows; ++n)
        expected[n - 1] = "PUMPS|" + std::to_string(n) + "|";
    expected[2] += "1.500";
    expected[3] += "1100.75";
    expected[4] += "1.234,5";
    EXPECT_EQ(values_of("PUMP-01"), expected);

    open(TemplateOpening::View, [&](frmTemplate& w) {
        w.Command4.user_click();
        w.ValueBox(3).set_text("2,5", forms::FireEvents::Yes);
        w.Command1.user_click();
    });
    expected[2] = "PUMPS|3|2.5";
    EXPECT_EQ(values_of("PUMP-01"), expected);
}

}
}
