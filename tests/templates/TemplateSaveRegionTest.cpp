#include "TemplateFixture.h"

#include "depreciation/DepreciationSchedule.h"
#include "depreciation/TemplateLookups.h"
#include "support/RealRegion.h"

#include <cstdint>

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

// Under de_DE "1,5e3" is fifteen hundred, yet the stored form's reader
// would take it for 15000, and a salvage value of 15000 makes a price of
// 1000 rise with every period. It is refused with a word, its box focused,
// edit mode and the typed text kept; nothing is stored, and the schedule
// stays that of the stored values. Retyped, the value saves.
TEST_F(TemplateSaveRegionTest, ATypedValueTheScheduleWouldReadAsAnotherNumberIsRefused)
{
    define("PUMPS", { { "3", "USEFUL LIFE" }, { "4", "SALVAGE VALUE" } });
    store("PUMPS", "PUMP-01", { { "3", "4" }, { "4", "100" } });
    const Lines stored_before = values_of("PUMP-01");
    const auto first_period = [] {
        depreciation::ScheduleInputs in;
        in.method = "1";
        in.price = "1000";
        in.frequency = "YEAR";
        in.useful_life = depreciation::GetUsefulLife("PUMP-01", "PUMPS");
        in.salvage = [] { return depreciation::GetSalvageValue("PUMP-01", "PUMPS"); };
        in.start_date = "01/15/2024";
        in.date_format = "MM/dd/yyyy";
        in.today = vb::DateSerial(2024, 1, 15);
        const depreciation::Schedule schedule = depreciation::ComputeSchedule(in);
        if (schedule.failure || schedule.rows.empty())
            return std::vector<std::int32_t> {};
        const depreciation::ScheduleRow& row = schedule.rows.front();
        return std::vector<std::int32_t> { row.depreciation, row.current, row.accumulated };
    };
    keldor::testing::RealRegion region("de_DE.UTF-8");
    ASSERT_TRUE(region.entered()) << region.why();
    open(TemplateOpening::View, [&](frmTemplate& w) {
        w.Command4.user_click();
        w.ValueBox(4).set_text("1,5e3", forms::FireEvents::Yes);
        w.Command1.user_click();
        EXPECT_EQ(box_titles(), std::vector<std::string> { "Invalid Number" });
        EXPECT_EQ(driver.last_box().text,
            "The SALVAGE VALUE \"1,5e3\" cannot be read as one number. Type it as your region writes numbers, "
            "such as 1234,56, or as 1234.56.");
        EXPECT_EQ(w.active_control(), &w.ValueBox(4));
        EXPECT_EQ(w.ValueBox(4).text(), "1,5e3");
        EXPECT_TRUE(w.Command5.enabled()) << "still editing";
        EXPECT_EQ(values_of("PUMP-01"), stored_before);
        EXPECT_EQ(first_period(), (std::vector<std::int32_t> { 225, 775, 225 }));

        w.ValueBox(4).set_text("140", forms::FireEvents::Yes);
        w.Command1.user_click();
    });
    EXPECT_EQ(box_titles(), (std::vector<std::string> { "Invalid Number", "Success" }));
    EXPECT_EQ(first_period(), (std::vector<std::int32_t> { 215, 785, 215 }));
}

// A useful life or salvage value written as a number that is none in the
// stored form or the region's ("1.234,56" in Britain or Sweden, "1e309",
// "NaN", "0x10", "1.2.3") is refused as the item's price is; a word stays.
TEST_F(TemplateSaveRegionTest, AValueWrittenAsANumberThatIsNoneIsRefused)
{
    define("PUMPS", { { "3", "USEFUL LIFE" }, { "4", "SALVAGE VALUE" } });
    store("PUMPS", "PUMP-01", { { "3", "4" }, { "4", "100" } });
    const Lines stored_before = values_of("PUMP-01");
    const struct {
        const char* region;
        std::vector<std::string> refused;
        const char* word;
    } cases[] = {
        { "de_DE.UTF-8", { "1e309", "NaN", "0x10", "1.2.3" }, "N/A" },
        { "en_GB.UTF-8", { "1.234,56", "inf", "1.2.3" }, "TBD" },
        { "sv_SE.UTF-8", { "1.234,56", "NaN", "0x10" }, "N/A" },
    };
    for (const auto& c : cases) {
        keldor::testing::RealRegion region(c.region);
        ASSERT_TRUE(region.entered()) << region.why();
        for (const std::string& typed : c.refused) {
            SCOPED_TRACE(std::string(c.region) + " " + typed);
            driver.clear_boxes();
            open(TemplateOpening::View, [&](frmTemplate& w) {
                w.Command4.user_click();
                w.ValueBox(4).set_text(typed, forms::FireEvents::Yes);
                w.Command1.user_click();
                EXPECT_EQ(box_titles(), std::vector<std::string> { "Invalid Number" });
                EXPECT_EQ(w.active_control(), &w.ValueBox(4));
            });
            EXPECT_EQ(values_of("PUMP-01"), stored_before);
        }
        driver.clear_boxes();
        open(TemplateOpening::View, [&](frmTemplate& w) {
            w.Command4.user_click();
            w.ValueBox(3).set_text(c.word, forms::FireEvents::Yes);
            w.Command1.user_click();
        });
        EXPECT_EQ(box_titles(), std::vector<std::string> { "Success" });
        EXPECT_EQ(values_of("PUMP-01")[2], std::string("PUMPS|3|") + c.word);
        execute("DELETE FROM TemplateValue");
        store("PUMPS", "PUMP-01", { { "3", "4" }, { "4", "100" } });
    }
}

// A number pasted into a value box whose title names a number is kept whole,
// not cut to the box's length as another number, and the save refuses it
// with a word; a text value is still cut at its column's length.
TEST_F(TemplateSaveRegionTest, ANumberTooLongForItsFieldIsRefusedNotCut)
{
    define("PUMPS", { { "3", "USEFUL LIFE" }, { "4", "PART NO" } });
    store("PUMPS", "PUMP-01", { { "3", "4" } });
    const Lines stored_before = values_of("PUMP-01");
    const std::string huge(400, '9');
    keldor::testing::RealRegion region("de_DE.UTF-8");
    ASSERT_TRUE(region.entered()) << region.why();
    open(TemplateOpening::View, [&](frmTemplate& w) {
        w.Command4.user_click();
        w.ValueBox(3).user_edit(huge);
        w.ValueBox(4).user_edit(std::string(70, 'P'));
        EXPECT_EQ(w.ValueBox(3).text(), huge);
        EXPECT_EQ(w.ValueBox(4).text(), std::string(60, 'P'));
        w.Command1.user_click();
        EXPECT_EQ(box_titles(), std::vector<std::string> { "Invalid Number" });
        EXPECT_EQ(driver.last_box().text,
            "The USEFUL LIFE \"" + std::string(39, '9') + "\u2026\" is too large to be read as a number.");
        EXPECT_EQ(w.active_control(), &w.ValueBox(3));
    });
    EXPECT_EQ(values_of("PUMP-01"), stored_before);
}

}
}
