/*
 * Checks the text that Command58 puts on the clipboard and the printout that Command57 asks for,
 * both taken from the item tree TV1. Items are added, listed and loaded into the tree before a
 * test starts; the test then expands groups, clicks, and reads the outcome from the fake driver or
 * the fake printer. The rendered text passes through the shared hierarchy_buffer(), which the
 * buttons leave empty while a silent CopyHierarchy leaves it filled.
 */
#include "listing/TreeOutline.h"
#include "listing/TreeViews.h"

#include "FakeHierarchyPrinter.h"
#include "TreeFixture.h"

#include "services/windows/frmWorkProgress.h"
#include "platform/forms/Windows.h"
#include "support/StopAtNotice.h"

#include <string>

namespace listing {
namespace {

using testing::FakeHierarchyPrinter;
using testing::TreeFixture;

class TreeOutlineTest : public TreeFixture {
protected:
    void SetUp() override
    {
        // Two items in PLANT 1 and one in PLANT 2 give the counts (2) and (1) that kCollapsed
        // expects.
        add_item({ .id = "FAN-01", .desc = "EXHAUST FAN", .building = "PLANT 1" });
        add_item({ .id = "PUMP-03", .desc = "SUMP PUMP", .building = "PLANT 1" });
        add_item({ .id = "PUMP-07", .desc = "FEED PUMP", .building = "PLANT 2" });
        list_everything();
        LoadItemTree();
    }
    FakeHierarchyPrinter printer;
    // With both groups collapsed the outline is the title and one line per group, each group line
    // after a blank one.
    static constexpr const char* kCollapsed = "ITEM HIERARCHY BY BUILDING\r\n\r\n[]-- PLANT 1 (2)\r\n\r\n[]-- PLANT 2 (1)\r\n";
};

TEST_F(TreeOutlineTest, OutlineListsTheItemsOfExpandedGroupsOnly)
{
    f.Command58.fire_click();
    EXPECT_EQ(driver.clipboard_text(), kCollapsed);

    // Groups are found by "x" plus the building's name. Expanding one changes which items the next
    // copy lists, not the groups or their counts.
    f.TV1.node("xPLANT 1").set_expanded(true);
    f.Command58.fire_click();
    EXPECT_EQ(driver.clipboard_text(),
        "ITEM HIERARCHY BY BUILDING\r\n\r\n[]-- PLANT 1 (2)\r\n      |-- FAN-01: EXHAUST FAN\r\n"
        "      |-- PUMP-03: SUMP PUMP\r\n\r\n[]-- PLANT 2 (1)\r\n");

    f.TV1.node("xPLANT 2").set_expanded(true);
    f.Command58.fire_click();
    // PLANT 1 is still expanded and comes first, so comparing the end of the text is enough here.
    EXPECT_TRUE(driver.clipboard_text().ends_with("\r\n[]-- PLANT 2 (1)\r\n      |-- PUMP-07: FEED PUMP\r\n"));

    ASSERT_EQ(driver.boxes().size(), 3u);
    EXPECT_EQ(driver.boxes()[0].title, "Success");
    EXPECT_EQ(driver.boxes()[0].text, "Hierarchy structure has been copied to your clipboard.");
    EXPECT_EQ(driver.boxes()[0].icon, forms::vbInformation);
    EXPECT_EQ(hierarchy_buffer().gHierarchyText, "");
    // An emptied string may keep its heap block; a capacity no larger than a new string's shows
    // that the block was released too.
    EXPECT_LE(hierarchy_buffer().gHierarchyText.capacity(), std::string().capacity()) << "its memory given back";
    EXPECT_EQ(hierarchy_buffer().gHierarchyIndent, "");
}

TEST_F(TreeOutlineTest, ConfirmationOnlyWhenTheClipboardTookTheTextAndNotWhenBypassed)
{
    services::state().keys.gBypassConfirm = true;
    f.Command58.fire_click();
    EXPECT_EQ(driver.clipboard_text(), kCollapsed);
    EXPECT_TRUE(driver.boxes().empty());

    // The bypass is off again, so a missing box can come only from the refused clipboard.
    services::state().keys.gBypassConfirm = false;
    driver.set_clipboard_refuses(true);
    f.Command58.fire_click();
    EXPECT_TRUE(driver.boxes().empty()) << "no \"Success\" for a text the clipboard lost";
}

TEST_F(TreeOutlineTest, PrintAsksForTheMainTreesPrintoutAndClearsTheText)
{
    f.Command57.fire_click();
    ASSERT_EQ(printer.printouts.size(), 1u);
    EXPECT_FALSE(printer.printouts[0].windowShown);
    EXPECT_EQ(hierarchy_buffer().gHierarchyText, "");
}

// The printout renders the main tree without a message: it replaces the
// clipboard silently.
TEST_F(TreeOutlineTest, TheSilentOutlineReplacesTheClipboardWithoutAMessage)
{
    driver.set_clipboard_text("something else");
    std::uint8_t mode = 0;
    CopyHierarchy(mode);
    EXPECT_EQ(driver.clipboard_text(), kCollapsed);
    // Mode 0 leaves the text in the buffer for its caller, where a click on Command58 empties it.
    EXPECT_EQ(hierarchy_buffer().gHierarchyText, kCollapsed);
    EXPECT_TRUE(driver.boxes().empty());
}

// A tree of many thousand items takes a while to render: the notice counts
// its lines, and the user who stops it finds the clipboard as it was, no
// "Success" and no outline kept.
TEST_F(TreeOutlineTest, AStoppedCopyLeavesTheClipboardAsItWas)
{
    forms::Node& group = f.TV1.node("xPLANT 1");
    for (int i = 0; i < 5000; ++i)
        f.TV1.add(group, forms::tvwChild, "x" + std::to_string(i), "PUMP-" + std::to_string(i) + ": SPARE PUMP");
    group.set_expanded(true);
    driver.set_clipboard_text("kept");
    std::string count;
    // Set up before the click, because the click renders the whole outline before it returns.
    test_support::stop_when_the_notice_shows(driver, count);
    f.Command58.fire_click();
    // rfind with position 0 tests for a prefix; the number after it depends on when the notice
    // appeared.
    EXPECT_EQ(count.rfind("Lines listed: ", 0), 0u) << count;
    EXPECT_EQ(driver.clipboard_text(), "kept");
    EXPECT_TRUE(driver.boxes().empty());
    EXPECT_FALSE(forms::is_loaded<services::frmWorkProgress>());
    EXPECT_LE(hierarchy_buffer().gHierarchyText.capacity(), std::string().capacity());

    // With the fake clock standing still the second copy runs to its end: the last of the 5000
    // added items, number 4999, is in the text.
    driver.set_clock_step(0);
    f.Command58.fire_click();
    EXPECT_NE(driver.clipboard_text().find("|-- PUMP-4999: SPARE PUMP\r\n"), std::string::npos);
}

// A tree of 200,000 items holds groups whose index a 16-bit number cannot
// hold; their items are listed as every other group's.
TEST_F(TreeOutlineTest, GroupsPastIndex32767ListTheirItems)
{
    forms::Node& first = f.TV1.node("xPLANT 1");
    for (int i = 0; i < 32767; ++i)
        f.TV1.add(first, forms::tvwChild, "x" + std::to_string(i), "ITEM-" + std::to_string(i));
    forms::Node& late = f.TV1.add("xPLANT 9", "PLANT 9 (1)");
    f.TV1.add(late, forms::tvwChild, "xLATE", "LATE-1: LAST PUMP");
    // Without this check the test could pass on an index that still fits 16 bits and prove
    // nothing.
    ASSERT_GT(late.index(), 32767);
    late.set_expanded(true);
    f.Command58.fire_click();
    EXPECT_TRUE(driver.clipboard_text().ends_with("[]-- PLANT 9 (1)\r\n      |-- LATE-1: LAST PUMP\r\n"));
}

TEST_F(TreeOutlineTest, EmptyListingLeavesTheClipboardAndATreeWithoutNodesGivesTheTitle)
{
    driver.set_clipboard_text("kept");
    // The buttons go by the count in Label12: at "0" they do nothing, although the tree still
    // holds its nodes.
    f.Label12.set_caption("0");
    f.Command58.fire_click();
    f.Command57.fire_click();
    EXPECT_EQ(driver.clipboard_text(), "kept");
    EXPECT_TRUE(printer.printouts.empty());

    f.Label12.set_caption("3");
    f.TV1.clear();
    f.Command58.fire_click();
    EXPECT_EQ(driver.clipboard_text(), "ITEM HIERARCHY BY BUILDING\r\n");
}

}
}
