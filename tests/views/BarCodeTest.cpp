/*
 * Drives the bar-code window and the item search box as a user would, and checks what they leave
 * behind. Each test starts from five stored items and a main window filtered to one building. A
 * scan first hands the driver a handler, then opens the window; the handler types the code and
 * presses Enter. The results are read afterwards from the main window's list and filter, the
 * message boxes and the log. A code that is found closes the window by itself, while one that
 * fails leaves it open, so those tests pass a further step to end it.
 */
#include "ViewsFixture.h"

namespace views {
namespace {

class BarCodeTest : public testing::ViewsFixture {
protected:
    // The rows come before start_up, so the main window has them to load. Of the five items only
    // ZZ-1 is given the building NORTH, so the other four lie outside the filter set last, and a
    // scan has to reset it to select them.
    BarCodeTest()
    {
        insert({ { "e_ID", "AB-12" }, { "e_Desc", "Scale" } });
        insert({ { "e_ID", "O`NEIL-1" }, { "e_Desc", "Press" } });
        insert({ { "e_ID", "NODESC" } });
        insert({ { "e_ID", "OLD-9" }, { "e_Desc", "Lathe" }, { "e_DateRetired", "01/02/2020" } });
        insert({ { "e_ID", "ZZ-1" }, { "e_Desc", "Drill" }, { "e_Bldg", "NORTH" } });
        execute("INSERT INTO Building (Building) VALUES ('NORTH')"); // the filter offers what is stored
        start_up();
        f.Combo21.set_text("NORTH", forms::FireEvents::Yes);
    }

    // Types the code and the reader's Enter into the bar-code window.
    void scan(const std::string& code, std::function<void(frmBarCode&)> after = {})
    {
        // Registered before the window opens, because this handler does the typing while it is up.
        // The after step runs once Enter has been dealt with, so it sees the outcome of the
        // lookup.
        driver.on_modal("frmBarCode", [code, after](forms::Form& form) {
            auto& b = static_cast<frmBarCode&>(form);
            b.Text1.set_focus();
            b.type_text(code);
            b.press_key(forms::vbKeyReturn);
            if (after)
                after(b);
        });
        ShowBarCodeWindow();
    }
};

TEST_F(BarCodeTest, FoundIdentifiersSelectTheItemWithEveryFilterReset)
{
    // In turn: lower case with a trailing blank, an apostrophe for the stored backtick, an item
    // without a description, whose entry ends at the colon, and a retired item.
    const std::pair<std::string, std::string> cases[] = {
        { "ab-12 ", "AB-12: Scale" },
        { "o'neil-1", "O`NEIL-1: Press" },
        { "nodesc", "NODESC:" },
        { "old-9", "OLD-9: Lathe" },
    };
    for (const auto& [code, entry] : cases) {
        SCOPED_TRACE(code);
        // Shown again in each round, so that the check below proves this scan hid it. The filter
        // is not set again: only the first round starts under NORTH.
        f.Picture39.set_visible(true);
        scan(code);
        EXPECT_FALSE(forms::is_loaded<frmBarCode>());
        EXPECT_EQ(f.List1.text(), entry);
        EXPECT_EQ(f.Combo21.text(), listing::kAllBuildings);
        EXPECT_FALSE(f.Picture39.visible());
        EXPECT_TRUE(f.List1.visible());
        EXPECT_EQ(focused(), &f.List1);
    }
    // The boxes are not cleared between rounds, so this covers all four scans.
    EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(BarCodeTest, AnApostropheShowsAsABacktickInTheBox)
{
    // With the row gone the lookup fails, and the box then quotes the identifier as it was
    // searched for.
    execute("DELETE FROM Equip WHERE e_ID = 'O`NEIL-1'");
    scan("o'neil-1", [](frmBarCode& b) {
        EXPECT_EQ(b.Text1.text(), ""); // emptied for the next scan
        b.Command5.user_click();
    });
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().text, "Equipment ID O`NEIL-1 does not exist.");
}

TEST_F(BarCodeTest, UnknownOrEmptyStaysOpenForTheNextScan)
{
    for (const std::string code : { "nobody", "" }) {
        // Cleared so that the count of one below belongs to this scan alone.
        driver.clear_boxes();
        scan(code, [](frmBarCode& b) {
            EXPECT_TRUE(b.visible());
            EXPECT_EQ(b.active_control(), &b.Text1);
            b.press_key(forms::vbKeyEscape);
        });
        ASSERT_EQ(driver.boxes().size(), 1u);
        EXPECT_EQ(driver.last_box().title, "ID Not Found");
        EXPECT_EQ(driver.last_box().icon, forms::vbCritical);
        // The identifier is quoted in capitals; an empty one leaves two blanks in a row.
        EXPECT_EQ(driver.last_box().text,
            code.empty() ? "Equipment ID  does not exist." : "Equipment ID NOBODY does not exist.");
    }
    EXPECT_EQ(f.Combo21.text(), "NORTH"); // nothing touched
}

// The scanned item is listed, and shown, but another copy deleted it: the
// same one box, and it is let go of as anywhere else; the next scan finds
// the next item as usual.
TEST_F(BarCodeTest, AListedItemAnotherCopyDeletedIsLetGoOfAsItIsSaid)
{
    // AB-12 has no building, so it is listed only once the filter is back on all buildings.
    f.Combo21.set_text(listing::kAllBuildings, forms::FireEvents::Yes);
    f.List1.set_text("AB-12: Scale", forms::FireEvents::Yes);
    // Taken before the row is deleted: the list still holds the entry then, and the scan is what
    // removes it.
    const int count = f.List1.list_count();
    execute("DELETE FROM Equip WHERE e_ID = 'AB-12'");
    scan("ab-12", [](frmBarCode& b) { b.press_key(forms::vbKeyEscape); });
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().title, "ID Not Found");
    EXPECT_EQ(driver.last_box().text, "Equipment ID AB-12 does not exist.");
    EXPECT_EQ(f.List1.list_count(), count - 1);
    EXPECT_EQ(f.Label12.caption(), std::to_string(count - 1));
    EXPECT_FALSE(f.Picture9.visible());

    scan("zz-1");
    EXPECT_EQ(f.List1.text(), "ZZ-1: Drill");
    EXPECT_TRUE(f.Picture9.visible());
    EXPECT_EQ(f.Text1.text(), "ZZ-1");
}

TEST_F(BarCodeTest, KD170AfterTheLookupsOwnLimitAndTheListShown)
{
    // Even with a retry limit of 3, the failure must come out as one box and one log line.
    vb::retry_state().gRetryLimit = 3;
    break_data_folder();
    scan("ab-12", [](frmBarCode& b) {
        // Unlike after an identifier that is not found, the box is not emptied here.
        EXPECT_EQ(b.Text1.text(), "ab-12"); // kept as it was
        b.Command5.user_click();
    });
    EXPECT_EQ(errors(), std::vector<std::string> { "KD170 : Retrieval Error" });
    EXPECT_EQ(log_lines(), std::vector<std::string> { "ERROR: KD170 : Retrieval Error" });
    EXPECT_TRUE(f.List1.visible());
}

TEST_F(BarCodeTest, TheBoxesTakeTwentyFiveAndSeventyCharacters)
{
    EXPECT_EQ(forms::instance<frmBarCode>().Text1.max_length(), 25);
    EXPECT_EQ(forms::instance<frmSearchItem>().Text1.max_length(), 70);
}

TEST_F(BarCodeTest, TheItemSearchBoxAnswersTheTrimmedTextOrNothing)
{
    driver.on_modal("frmSearchItem", [](forms::Form& form) {
        auto& s = static_cast<frmSearchItem&>(form);
        s.Text1.set_focus();
        s.type_text("  ab-12 ");
        s.press_key(forms::vbKeyReturn);
    });
    // The answer is trimmed but keeps its lower case, unlike a scanned code.
    EXPECT_EQ(AskSearchItemId(), "ab-12");
    driver.on_modal("frmSearchItem", [](forms::Form& form) {
        auto& s = static_cast<frmSearchItem&>(form);
        s.Text1.set_focus();
        s.type_text("x");
        s.press_key(forms::vbKeyEscape);
    });
    // Escape drops the typed x and answers with an empty string.
    EXPECT_EQ(AskSearchItemId(), "");
}

}
}
