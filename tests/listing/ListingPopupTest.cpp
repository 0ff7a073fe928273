/*
 * Drives the listing's right-click menu, its Find key, its font size entries and the clicks on
 * tree nodes through the main window's own controls. The fixture fills the file with three items
 * in two buildings and puts a scripted prompt in place of the real one, so a test sets the typed
 * answer first and then presses the key. The handlers' results are read back from the list, the
 * tree, the item card, the message boxes and a registry file of the test's own. Tests that need
 * the tree have it built first, since Find searches the listing until a tree exists.
 */
#include "listing/ItemViewHooks.h"
#include "listing/ListingPopup.h"

#include "TreeFixture.h"

#include "platform/win/Registry.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace listing {
namespace {

using testing::TreeFixture;

class ListingPopupTest : public TreeFixture {
protected:
    ListingPopupTest()
    {
        win::set_registry_file((root / "registry").string());
        add_item({ .id = "PUMP-07", .desc = "FEED PUMP", .category = "PUMPS", .building = "PLANT 2" });
        add_item({ .id = "FAN-01", .desc = "EXHAUST FAN", .building = "PLANT 1" });
        // The one identifier stored in mixed case: Find upper-cases what is typed, so this item
        // can be listed and clicked but not found by typing its identifier.
        add_item({ .id = "Fan-02", .desc = "LOWER CASE", .building = "PLANT 1" });
        list_everything();
        f.show();
        // The item views' prompt: answers what the test typed, untrimmed.
        item_view_hooks().ShowSearchItemPrompt = [this] {
            ++prompts;
            item_view_hooks().gSearchItemId = typed;
        };
    }
    ~ListingPopupTest() override
    {
        // The prompt set by the constructor captures this test object, so it must not stay in the
        // shared hooks once the object is gone.
        item_view_hooks() = saved_hooks;
        win::set_registry_file("");
    }

    std::string stored_font_size()
    {
        // The read leaves its value in the registry state rather than returning it, so the value
        // has to be fetched from there straight afterwards.
        win::ReadRegistryValue("Software\\MivoConsole", "KD_FntSz");
        return vb::text_of(win::registry().gRegistryValue);
    }

    // Copied by this initializer, which runs before the constructor's body replaces the prompt; a
    // copy taken any later would hold the test's own prompt.
    ItemViewHooks saved_hooks = item_view_hooks();
    std::string typed;
    int prompts = 0;
};

TEST_F(ListingPopupTest, ViewEntriesFollowTheLinksAndHierarchyButtons)
{
    struct Case {
        bool links;
        bool hierarchy;
        bool changes;
    };
    // In the last case both buttons are disabled, and the entries start enabled and must stay so:
    // the click leaves them alone instead of disabling them.
    for (const Case& c : { Case { true, true, true }, Case { false, true, true }, Case { true, false, true },
             Case { false, false, false } }) {
        // Entries set against the expectation, so an untouched one shows.
        for (forms::Menu* entry : { &f.vWO, &f.vAI, &f.vAP, &f.vVR })
            entry->set_enabled(!c.changes);
        f.Command22.set_enabled(c.links);
        f.Command47.set_enabled(c.hierarchy);
        f.List1.user_click(1); // left: no menu
        EXPECT_EQ(f.vWO.enabled(), c.changes ? c.links : true);
        EXPECT_EQ(f.vAI.enabled(), c.changes ? c.links : true);
        EXPECT_EQ(f.vAP.enabled(), c.changes ? c.links : true);
        EXPECT_EQ(f.vVR.enabled(), c.changes ? c.hierarchy : true);
    }
    // The right button opens the menu; with both buttons disabled nothing
    // opens (an unscripted menu would fail the test).
    f.Command22.set_enabled(true);
    // The choice is scripted before the click that opens the menu. Command47 is still disabled
    // from the last case, so one enabled button is enough for the menu to open.
    driver.choose_menu("menFontInc");
    f.List1.user_click(2);
    EXPECT_EQ(f.List1.font().size, 9.0f);
}

TEST_F(ListingPopupTest, NodeClickHidesTheDetailsOnAGroupAndLoadsAnItem)
{
    f.Command53.fire_click();
    // Shown beforehand so that the check below can tell that a group's click hides the card but
    // leaves the scroll bar.
    f.VScroll1.set_visible(true);
    f.TV1.set_selected_item(&f.TV1.node("xPLANT 2"));
    TreeNodeClick();
    EXPECT_FALSE(f.Picture9.visible());
    EXPECT_TRUE(f.VScroll1.visible());
    EXPECT_FALSE(f.Command12.enabled());
    // A group has no row of its own in the list, so the list keeps the entry it had.
    EXPECT_EQ(f.List1.text(), "FAN-01: EXHAUST FAN");

    f.TV1.user_click_node(f.TV1.node("PUMP-07: FEED PUMP (PUMP-07)"));
    EXPECT_EQ(f.List1.text(), "PUMP-07: FEED PUMP");
    EXPECT_EQ(f.Text1.text(), "PUMP-07");
    EXPECT_TRUE(f.Picture9.visible());
    EXPECT_TRUE(f.Command12.enabled() && f.Command14.enabled() && f.Command48.enabled());
}

// Another copy of the program deleted an item after the tree was built: a
// click on its node, or Find to it, says so rather than show an empty
// card, and the tree no longer shows the node; its group is selected in
// its place, its count one lower, with no item shown.
TEST_F(ListingPopupTest, AClickOrFindOnAnItemAnotherCopyDeletedSaysItDoesNotExist)
{
    const std::string fan = "FAN-01: EXHAUST FAN (FAN-01)";
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        { "click", [&] { f.TV1.user_click_node(f.TV1.node(fan)); } },
        { "find", [&] {
             typed = "fan-01";
             f.press_key(70, 2);
         } },
    };
    f.Command53.fire_click();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case deletes the item, so the second has to store it again before the tree is
        // rebuilt with its node.
        if (!f.TV1.find(fan))
            add_item({ .id = "FAN-01", .desc = "EXHAUST FAN", .building = "PLANT 1" });
        LoadItemTree();
        ASSERT_NE(f.TV1.find(fan), nullptr);
        // Another item's card is shown first, so that the hidden card below is the work of the
        // click or of Find.
        f.TV1.user_click_node(f.TV1.node("PUMP-07: FEED PUMP (PUMP-07)"));
        ASSERT_TRUE(f.Picture9.visible());
        execute("DELETE FROM Equip WHERE e_ID = 'FAN-01'");
        driver.clear_boxes();
        c.act();
        ASSERT_EQ(driver.boxes().size(), 1u);
        EXPECT_EQ(driver.boxes()[0].title, "ID Not Found");
        EXPECT_EQ(driver.boxes()[0].text, "Equipment ID FAN-01 does not exist.");
        EXPECT_EQ(f.TV1.find(fan), nullptr);
        ASSERT_NE(f.TV1.selected_item(), nullptr);
        EXPECT_EQ(f.TV1.selected_item()->key(), "xPLANT 1");
        // FAN-01 and Fan-02 made the group's count 2; with FAN-01 gone it is 1.
        EXPECT_EQ(f.TV1.selected_item()->text(), "PLANT 1 (1)");
        EXPECT_NE(f.TV1.find("Fan-02: LOWER CASE (Fan-02)"), nullptr) << "the rest of the tree stays";
        EXPECT_FALSE(f.Picture9.visible()) << "no empty card";
        EXPECT_FALSE(f.Command12.enabled() || f.Command14.enabled() || f.Command48.enabled());
    }
}

TEST_F(ListingPopupTest, FindTakesTheIdentifierUpperCasedAndSearchesTheListingOrTheTree)
{
    struct Case {
        std::string typed;
        std::string selected; // "" : "Item not found."
    };
    // "pump-07 " is trimmed and upper-cased to PUMP-07 and found. A whole entry is not an
    // identifier, and "Fan-02" becomes FAN-02, which differs from the stored letters, so both are
    // reported as not found.
    for (const Case& c : { Case { "pump-07 ", "PUMP-07: FEED PUMP" }, Case { "PUMP-07: FEED PUMP", "" },
             Case { "Fan-02", "" }, Case { "NOPE", "" } }) {
        SCOPED_TRACE(c.typed);
        // Back to the first row, so that a selection left by an earlier case cannot pass for an
        // item found.
        f.List1.set_list_index(0, forms::FireEvents::Yes);
        driver.clear_boxes();
        typed = c.typed;
        f.press_key(70, 2);
        if (c.selected.empty()) {
            ASSERT_EQ(driver.boxes().size(), 1u);
            EXPECT_EQ(driver.boxes()[0].title, "Item Not Found");
            EXPECT_EQ(driver.boxes()[0].text, "Item not found.");
        } else {
            EXPECT_TRUE(driver.boxes().empty());
            EXPECT_EQ(f.List1.text(), c.selected);
            EXPECT_EQ(f.Text1.text(), "PUMP-07");
        }
    }

    // A built tree is searched, in the list view too.
    f.Command53.fire_click();
    // Goes back to the list view while the tree stays built; Find then selects the node, and the
    // list follows it.
    f.Command54.fire_click();
    f.List1.set_list_index(0, forms::FireEvents::Yes);
    typed = "pump-07";
    f.press_key(70, 2 | 1);
    EXPECT_EQ(f.TV1.selected_item(), &f.TV1.node("PUMP-07: FEED PUMP (PUMP-07)"));
    EXPECT_EQ(f.List1.text(), "PUMP-07: FEED PUMP");
}

// The tree is built with every group collapsed: the item found is shown,
// its group opened and the tree scrolled to it.
TEST_F(ListingPopupTest, FindOpensTheFoundItemsGroupAndScrollsTheTreeToIt)
{
    f.Command53.fire_click();
    // The checks below compare addresses with this node, so Find has to work on the tree as built,
    // without rebuilding it.
    forms::Node& pump = f.TV1.node("PUMP-07: FEED PUMP (PUMP-07)");
    ASSERT_FALSE(pump.visible());
    typed = "PUMP-07";
    f.press_key(70, 2);
    EXPECT_EQ(f.TV1.selected_item(), &pump);
    EXPECT_TRUE(pump.visible());
    EXPECT_TRUE(f.TV1.node("xPLANT 2").expanded());
    EXPECT_FALSE(f.TV1.node("xPLANT 1").expanded()) << "only its own group";
    EXPECT_EQ(f.TV1.node_to_show(), &pump);
}

TEST_F(ListingPopupTest, FindAsksNothingForOtherKeysOrWhileEditingAndCancelSaysNothing)
{
    f.press_key(70, 0);
    f.press_key(70, 4);
    f.press_key(71, 2);
    EXPECT_EQ(prompts, 0);

    mainwindow::edit_mode_state().gEditMode = "EDIT";
    f.press_key(70, 2);
    EXPECT_EQ(prompts, 0);
    mainwindow::edit_mode_state().gEditMode = "";

    const std::string selected = f.List1.text();
    // An empty answer and one of blanks both count as a cancel: the prompt is asked each time,
    // hence 2, but there is no search and no message.
    for (const char* answer : { "", "    " }) {
        typed = answer;
        f.press_key(70, 2);
    }
    EXPECT_EQ(prompts, 2);
    EXPECT_TRUE(driver.boxes().empty());
    EXPECT_EQ(f.List1.text(), selected);
}

TEST_F(ListingPopupTest, FontSizeStaysWithinItsLimitsAndIsStored)
{
    struct Case {
        float start;
        forms::Menu* entry;
        float size;
    };
    // Steps land on whole sizes: 8.25 and 8.5 go up to 9, and 9.5 goes down to 9. Going up stops
    // at 30 and going down at 2, yet a size already above the limit comes down by one, 40 to 39,
    // rather than jumping to 30.
    for (const Case& c : { Case { 8.25f, &f.menFontInc, 9 }, Case { 30, &f.menFontInc, 30 },
             Case { 2, &f.menFontDec, 2 }, Case { 40, &f.menFontDec, 39 }, Case { 8.5f, &f.menFontInc, 9 },
             Case { 9.5f, &f.menFontDec, 9 }, Case { 17, &f.menFontReset, 8 } }) {
        SCOPED_TRACE(std::to_string(c.start));
        // Only the list is given the starting size, so the tree's matching size shows that the
        // result is worked out from the list and applied to both.
        f.List1.set_font_size(c.start);
        c.entry->fire_click();
        EXPECT_EQ(f.List1.font().size, c.size);
        EXPECT_EQ(f.TV1.font().size, c.size);
        // Holds at the limits too: 30 stays 30 on screen, but must replace the 9 stored by the
        // case before.
        EXPECT_EQ(stored_font_size(), std::to_string(static_cast<int>(c.size)));
    }
}

}
}
