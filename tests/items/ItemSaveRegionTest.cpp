#include "items/commands/SaveCommand.h"

#include "ItemsFixture.h"
#include "depreciation/DepreciationSchedule.h"
#include "platform/vb/RegionalNumbers.h"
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
        { "P-EXP", "de_DE.UTF-8", "1.23456E+3", "1.23456E+3" },
        { "P-EXP2", "en_US.UTF-8", "123456e-2", "123456E-2" },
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

// Under de_DE "1,5e3" is fifteen hundred and "1,2,3" no number, yet the
// stored form's reader would take them for 15000 and 123. Neither is
// stored: the save is refused with a word, the field shown and focused, and
// edit mode goes on with the typed text. The item keeps its price, and its
// schedule stays that of its stored price; retyped, the price saves.
TEST_F(ItemSaveRegionTest, ATypedNumberTheProgramWouldReadAsAnotherIsRefused)
{
    add_item({ .id = "P-1" });
    execute("UPDATE Equip SET e_Purchase = '1234.56' WHERE e_ID = 'P-1'");
    start_up();
    RealRegion region("de_DE.UTF-8");
    ASSERT_TRUE(region.entered()) << region.why();
    for (const char* typed : { "1,5e3", "1,2,3" }) {
        SCOPED_TRACE(typed);
        driver.clear_boxes();
        save_with_price("P-1", typed);
        ASSERT_EQ(box_titles(), std::vector<std::string> { "Invalid Number" });
        EXPECT_EQ(driver.last_box().text,
            std::string("The PURCHASE PRICE \"") + typed
                + "\" cannot be read as one number. Type it as your region writes numbers, such as 1234,56, or "
                  "as 1234.56.");
        EXPECT_EQ(stored("P-1", "e_Purchase"), "1234.56");
        EXPECT_EQ(mainwindow::edit_mode_state().gEditMode, "EDIT");
        EXPECT_EQ(f.Text11.text(), typed);
        EXPECT_EQ(f.active_control(), &f.Text11);
        f.Command25.fire_click(); // ABORT
        driver.clear_boxes();
        select("P-1");
        EXPECT_EQ(first_period_of_shown_item(), (std::vector<std::int32_t> { 124, 1111, 124 }));
    }
    driver.clear_boxes();
    save_with_price("P-1", "1,5e3");
    f.Text11.set_text("1.500", FireEvents::Yes);
    f.Command26.fire_click();
    EXPECT_EQ(box_titles(), (std::vector<std::string> { "Invalid Number", "Success" }));
    EXPECT_EQ(stored("P-1", "e_Purchase"), "1500");
    select("P-1");
    EXPECT_EQ(first_period_of_shown_item(), (std::vector<std::int32_t> { 150, 1350, 150 }));
}

// The sizes and the weight are numbers a user types as the price is: typed
// the region's way they are stored in the stored form, and one the program
// would read as another number is refused in its own section.
TEST_F(ItemSaveRegionTest, SizesAndWeightTypedTheRegionsWayAreStoredAsThePriceIs)
{
    add_item({ .id = "P-1" });
    start_up();
    RealRegion region("nl_NL.UTF-8");
    ASSERT_TRUE(region.entered()) << region.why();
    select("P-1");
    f.Command4.fire_click();
    f.Text15.set_text("1,5", FireEvents::Yes);
    f.Text16.set_text("2.000", FireEvents::Yes);
    f.Text17.set_text("0.75", FireEvents::Yes);
    f.Text18.set_text("12,5 kg", FireEvents::Yes);
    f.Command26.fire_click();
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Success" });
    const std::vector<std::string> sizes { stored("P-1", "e_Width"), stored("P-1", "e_Height"),
        stored("P-1", "e_Depth"), stored("P-1", "e_Weight") };
    EXPECT_EQ(sizes, (std::vector<std::string> { "1.5", "2000", "0.75", "12,5 KG" }));

    driver.clear_boxes();
    select("P-1");
    f.Command4.fire_click();
    f.Text17.set_text("1,2,3", FireEvents::Yes);
    f.Command26.fire_click();
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Invalid Number" });
    EXPECT_NE(driver.last_box().text.find("The DEPTH \"1,2,3\""), std::string::npos) << driver.last_box().text;
    EXPECT_EQ(f.active_control(), &f.Text17);
    EXPECT_EQ(stored("P-1", "e_Depth"), "0.75");
}

// A text written as a number is a number in the stored form or the
// region's, or refused: typed into the price, a size or the weight in
// Germany, Britain or Sweden, one that is neither ("1.234,56" where the
// point groups nothing, "1e309", "NaN", "inf", "0x10", "1.2.3") gets the
// «Invalid Number» box in its section and is not stored. Digits grouped by
// a blank of any kind are a number in every region; a word stays a word.
TEST_F(ItemSaveRegionTest, ATextWrittenAsANumberThatIsNoneIsRefusedInEveryField)
{
    add_item({ .id = "P-1" });
    execute("UPDATE Equip SET e_Purchase = '1000', e_Width = '2', e_Weight = '3' WHERE e_ID = 'P-1'");
    start_up();
    const std::vector<forms::TextBox*> fields { &f.Text11, &f.Text15, &f.Text16, &f.Text17, &f.Text18 };
    const struct {
        const char* region;
        std::vector<std::string> refused;
        std::vector<std::pair<std::string, std::string>> stored;
    } cases[] = {
        { "de_DE.UTF-8", { "1e309", "NaN", "inf", "0x10", "1.2.3", "1\u2019234.56" },
            { { "1 234,56", "1234.56" }, { "1\u00a0234,56", "1234.56" }, { "N/A", "N/A" }, { "1e3", "1E3" },
                { "2.5E+2", "2.5E+2" }, { "\u22125", "-5" } } },
        { "en_GB.UTF-8", { "1.234,56", "1e309", "NaN", "0x10", "1.2.3" },
            { { "1 234.56", "1234.56" }, { "TBD", "TBD" } } },
        { "sv_SE.UTF-8", { "1.234,56", "1e309", "inf", "1.2.3" }, { { "1 234,56", "1234.56" } } },
    };
    for (const auto& c : cases) {
        RealRegion region(c.region);
        ASSERT_TRUE(region.entered()) << region.why();
        for (forms::TextBox* field : fields)
            for (const std::string& typed : c.refused) {
                SCOPED_TRACE(std::string(c.region) + " " + field->name() + " " + typed);
                driver.clear_boxes();
                select("P-1");
                f.Command4.fire_click();
                field->set_text(typed, FireEvents::Yes);
                f.Command26.fire_click();
                EXPECT_EQ(box_titles(), std::vector<std::string> { "Invalid Number" });
                EXPECT_EQ(f.active_control(), field);
                f.Command25.fire_click(); // ABORT
                EXPECT_EQ(stored("P-1", "e_Purchase"), "1000");
                EXPECT_EQ(stored("P-1", "e_Width"), "2");
                EXPECT_EQ(stored("P-1", "e_Weight"), "3");
            }
        for (const auto& [typed, kept] : c.stored) {
            SCOPED_TRACE(std::string(c.region) + " " + typed);
            driver.clear_boxes();
            save_with_price("P-1", typed);
            EXPECT_EQ(box_titles(), std::vector<std::string> { "Success" });
            EXPECT_EQ(stored("P-1", "e_Purchase"), kept);
        }
        save_with_price("P-1", "1000");
    }
}

// Where the region groups digits with an apostrophe, a price typed with
// the keyboard's one or pasted with the typographic one is stored in the
// stored form and gives every region the same schedule; the box of a
// refused number shows the region's grouping.
TEST_F(ItemSaveRegionTest, APriceGroupedWithAnApostropheIsStoredWhereTheRegionGroupsWithIt)
{
    add_item({ .id = "P-1" });
    add_item({ .id = "P-2" });
    start_up();
    {
        RealRegion region("de_CH.UTF-8");
        if (!region.entered())
            GTEST_SKIP() << region.why();
        save_with_price("P-1", "1'234.56");
        save_with_price("P-2", "1\u2019234.56");
        EXPECT_EQ(box_titles(), (std::vector<std::string> { "Success", "Success" }));
        EXPECT_EQ(stored("P-1", "e_Purchase"), "1234.56");
        EXPECT_EQ(stored("P-2", "e_Purchase"), "1234.56");

        driver.clear_boxes();
        save_with_price("P-1", "1'2'3");
        ASSERT_EQ(box_titles(), std::vector<std::string> { "Invalid Number" });
        EXPECT_NE(driver.last_box().text.find("such as 1" + vb::regional_number_form().grouping + "234.56, or as "
                                              "1234.56."),
            std::string::npos)
            << driver.last_box().text;
        f.Command25.fire_click(); // ABORT
        EXPECT_EQ(stored("P-1", "e_Purchase"), "1234.56");
    }
    RealRegion region("de_DE.UTF-8");
    ASSERT_TRUE(region.entered()) << region.why();
    for (const char* id : { "P-1", "P-2" }) {
        select(id);
        EXPECT_EQ(first_period_of_shown_item(), (std::vector<std::int32_t> { 124, 1111, 124 })) << id;
    }
}

// A number longer than its box's column is kept whole in the box, not cut
// to the box's length as another number, and SAVE refuses it with a word.
TEST_F(ItemSaveRegionTest, ANumberTooLongForItsFieldIsRefusedNotCut)
{
    add_item({ .id = "P-1" });
    execute("UPDATE Equip SET e_Purchase = '1000' WHERE e_ID = 'P-1'");
    start_up();
    RealRegion region("de_DE.UTF-8");
    ASSERT_TRUE(region.entered()) << region.why();
    const std::string huge(400, '9');
    const std::string thirty_one = "1234567890123456789012345678901";
    const struct {
        std::string pasted;
        std::string box;
    } cases[] = {
        { huge, "The PURCHASE PRICE \"" + std::string(39, '9') + "\u2026\" is too large to be read as a number." },
        { thirty_one, "The PURCHASE PRICE \"" + thirty_one + "\" is longer than the 30 characters the field holds." },
    };
    for (const auto& c : cases) {
        driver.clear_boxes();
        select("P-1");
        f.Command4.fire_click();
        f.Text11.user_edit(c.pasted); // as the user pastes it
        EXPECT_EQ(f.Text11.text(), c.pasted);
        f.Command26.fire_click();
        ASSERT_EQ(box_titles(), std::vector<std::string> { "Invalid Number" });
        EXPECT_EQ(driver.last_box().text, c.box);
        EXPECT_EQ(f.Text11.text(), c.pasted);
        f.Command25.fire_click();
        EXPECT_EQ(stored("P-1", "e_Purchase"), "1000");
    }
}

// Where the region writes numbers as they are stored, the box shows the
// one form once.
TEST_F(ItemSaveRegionTest, TheInvalidNumberBoxShowsOneExampleWhereBothFormsAgree)
{
    add_item({ .id = "P-1" });
    start_up();
    RealRegion region("C");
    ASSERT_TRUE(region.entered()) << region.why();
    save_with_price("P-1", "1,2,3");
    ASSERT_EQ(box_titles(), std::vector<std::string> { "Invalid Number" });
    EXPECT_EQ(driver.last_box().text,
        "The PURCHASE PRICE \"1,2,3\" cannot be read as one number. Type it as your region writes numbers, such "
        "as 1234.56.");
}

}
}
